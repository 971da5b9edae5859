// Font data from ".txt" descriptors (the commands and their messages), from
// binary ".dat" files (including malformed and hostile ones) and from the
// legacy strip-and-widths pair.

#include "TandoAppFramework/Text/FontData.h"

#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/SharedImage.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using FontFixtures::Bytes;
using FontFixtures::DatFont;
using FontFixtures::DatLayer;
using FontFixtures::DatWriter;
using Tando::Color;
using Tando::FontData;
using Tando::FontLayer;

namespace {

// Counts matches by moving the search on one character after each hit, so overlapping ones count
// too: "aa" is found twice in "aaa". An empty part matches at each position and gives the text's
// length plus one.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Each test gets a fresh fixture with its own sample files. LoadText and LoadDat put a new
// FontData in mData and its printed output in mOutput, and the tests then read the public fields
// directly or through Layer().
class FontDataTest : public FontFixtures::FontTest {
protected:
    void SetUp() override
    {
        // The base class comes first because mResourceDir and mApp, used here and in the loaders,
        // belong to it.
        FontFixtures::FontTest::SetUp();
        mFiles = FontFixtures::WriteSampleFonts(mResourceDir);
        // Just the path is set here; the file appears when LoadText or a test writes it.
        mPath = mResourceDir + "fonts/T.txt";
    }

    void TearDown() override
    {
        // Layers hold cached images, which must go before the application.
        mData.reset();
        // The base goes last because it takes down what mData was loaded with.
        FontFixtures::FontTest::TearDown();
    }

    // Writes the descriptor and loads it into a new font data; the printed
    // output goes to mOutput. Answers whether the descriptor ran cleanly.
    bool LoadText(const std::string& text)
    {
        // The same path is overwritten on each call, so a test can load several descriptors in
        // turn. References taken from Layer() before a second call dangle, because the old
        // FontData is destroyed.
        FontFixtures::WriteText(mPath, text);
        mData = std::make_unique<FontData>();
        TandoTest::CaptureLog();
        // For descriptors, Load answers true even when a statement fails or the file cannot be
        // opened; the outcome is in mInitialized. That is why this is a fixed expectation and the
        // helper returns the flag instead.
        EXPECT_TRUE(mData->Load(mApp.get(), mPath));
        mOutput = TandoTest::GetCapturedLog();
        return mData->mInitialized;
    }

    // Writes the bytes as a binary font and loads them into a new FontData, which replaces the one
    // from any earlier call.
    bool LoadDat(const Bytes& bytes)
    {
        const std::string path = mResourceDir + "fonts/T.dat";
        FontFixtures::WriteFile(path, bytes);
        mData = std::make_unique<FontData>();
        TandoTest::CaptureLog();
        bool ok = mData->LoadBinary(mApp.get(), path);
        mOutput = TandoTest::GetCapturedLog();
        // Unlike Load, LoadBinary reports failure through its return value, and that value must
        // agree with mInitialized. Checking it here covers every malformed and truncated file that
        // passes through this helper.
        EXPECT_EQ(ok, mData->mInitialized);
        return ok;
    }

    // One printed descriptor message, word for word.
    std::string Message(const std::string& message, int line, const std::string& statement)
    {
        // The path is mPath, so this fits just the descriptors written by LoadText. The statement
        // must be given without its closing semicolon, as the report leaves it out.
        return "FontData: Error: Font Descriptor Error in " + mPath + "\r\n" + message + " on Line " +
               std::to_string(line) + ":\r\n\r\n" + statement + "\n";
    }

    // Finds a layer by its key in the map, which is the upper-case form of the name: "Main" in a
    // descriptor is found as "MAIN". When two layers share a name, the answer is whichever one the
    // map holds, not both.
    FontLayer& Layer(const std::string& name)
    {
        // A missing key throws, so the test fails with the layer's name instead of following an
        // end iterator.
        auto it = mData->mFontLayerMap.find(name);
        if (it == mData->mFontLayerMap.end())
            throw std::runtime_error("no layer " + name);
        return *it->second;
    }

    // Paths of the sample descriptor and its binary counterpart, both written anew by SetUp.
    FontFixtures::SampleFiles mFiles;
    std::string mPath;
    // Null until a test loads something; Layer() must not be called before that.
    std::unique_ptr<FontData> mData;
    std::string mOutput;
};

// Run before each message case and by many other tests. It gives them a layer with a 32 by 16
// image, so rectangles can be checked against its edges, and a defined name with an integer value,
// so tests can tell a name from a literal.
const char* const kPreamble = "CreateLayer Main;\n"
                              "LayerSetImage Main 'glyphs';\n"
                              "Define Two 2;\n";
// Must equal the number of lines in kPreamble, since the expected line numbers are counted from
// it.
const int kPreambleLines = 3;

struct MessageCase {
    // Empty for none; otherwise exactly one line, because the test adds one to the line number
    // whatever the content.
    const char* setup;     // statements before, each on its own line
    const char* statement; // the statement that reports, on the last line
    // In the order they are printed. A failed lookup reports its own message first and the command
    // then adds its own, both with the same line and statement.
    std::vector<std::string> messages;
};

// Compared letter for letter with the printed output, so the spelling has to match that of the
// font code.
const char* const kBadType = "Invalid Paramater Type";

// Each case runs in a font of its own, after kPreamble. "LayerSetHeight Nope 5" prints "Undefined
// Layer" and then the parameter message, so it lists two; a character list and a value list of
// different lengths print one. The rectangle starting at 2147483647 with width 2 has a right edge
// beyond the int range, so it must be refused without relying on a wrapped sum.
const MessageCase kMessageCases[] = {
    {"", "'LayerSetHeight' Main 5", {"Unknown Command"}},
    {"", "NoSuchCommand 1", {"Unknown Command"}},
    {"", "LayerSetHeight Main", {"Invalid Number of Parameters"}},
    {"", "LayerSetHeight Main 5 6", {"Invalid Number of Parameters"}},
    {"", "LayerSetHeight Main Two", {kBadType}},
    {"", "LayerSetHeight Main '5'", {kBadType}},
    {"", "LayerSetHeight Main (5)", {kBadType}},
    {"", "LayerSetHeight Nope 5", {"Undefined Layer", kBadType}},
    {"", "LayerSetHeight main2 5", {"Undefined Layer", kBadType}},
    {"", "LayerSetDrawMode Main 2", {kBadType}},
    {"", "LayerSetDrawMode Main -1", {kBadType}},
    {"", "LayerSetColorMult Main (1 0.5 0)", {kBadType}},
    {"", "LayerSetColorMult Main Two", {kBadType}},
    {"", "LayerSetColorAdd Main (10000000000 0 0 1)", {kBadType}},
    {"", "LayerSetOffset Main (1)", {kBadType}},
    {"", "LayerSetAlphaCorrection Main x1", {kBadType}},
    {"", "Define 5x 1", {kBadType}},
    {"", "Define 'x' 1", {kBadType}},
    {"", "Define -x 1", {kBadType}},
    {"", "Define +x 1", {kBadType}},
    {"", "Define (x) 1", {kBadType}},
    {"", "Define L (Undefined1)", {"Unable to Dereference \"Undefined1\""}},
    {"", "CreateHorzSpanRectList R (1 2 3) (4)", {kBadType}},
    {"", "SetCharMap ('a' 'b') ('A')", {"List Size Mismatch"}},
    {"", "SetCharMap ('ab') ('A')", {kBadType}},
    {"", "SetDefaultPointSize big", {kBadType}},
    {"", "CreateLayer (x)", {kBadType}},
    {"", "CreateLayerFrom Copy Nope", {"Undefined Layer", kBadType}},
    {"", "LayerRequireTags Main Nope", {"Unable to Dereference \"Nope\"", kBadType}},
    {"", "LayerExcludeTags Main (('a'))", {kBadType}},
    {"", "LayerSetKerningPairs Main ('A') (1)", {kBadType}},
    {"", "LayerSetKerningPairs Main ('ABC') (1)", {kBadType}},
    {"", "LayerSetKerningPairs Main ('AB' 'CD') (1)", {"List Size Mismatch"}},
    {"", "LayerSetExInfo Main ('a' 'b') ('x')", {"List Size Mismatch"}},
    {"", "LayerSetCharWidths Main ('A' 'B') (5)", {"List Size Mismatch"}},
    {"", "LayerSetCharWidths Main ('AB') (5)", {kBadType}},
    {"", "LayerSetCharOffsets Main ('A') ((1 2 3))", {kBadType}},
    {"", "LayerSetImageMap Main ('A' 'B') ((0 0 1 1))", {"List Size Mismatch"}},
    {"", "LayerSetImageMap Main ('A') ((0 0 1))", {kBadType}},
    {"", "LayerSetImageMap Main ('A') ((0 0 33 1))", {"Image rectangle out of bounds"}},
    {"", "LayerSetImageMap Main ('A') ((0 0 32 17))", {"Image rectangle out of bounds"}},
    {"", "LayerSetImageMap Main ('A') ((-1 0 1 1))", {"Image rectangle out of bounds"}},
    {"", "LayerSetImageMap Main ('A') ((2147483647 0 2 1))", {"Image rectangle out of bounds"}},
    {"CreateLayer Other;", "LayerSetImageMap Other ('A') ((0 0 1 1))", {"Layer image not set"}},
    {"", "LayerSetImage Main 'missing'", {"Failed to Load Image"}},
    {"", "LayerSetImage Main '../fonts/glyphs'", {"Image path must stay inside the font's folder"}},
    {"", "LayerSetImage Main 'x/../../glyphs'", {"Image path must stay inside the font's folder"}},
    {"", "LayerSetImage Main '/etc/glyphs'", {"Image path must stay inside the font's folder"}},
    {"", "LayerSetImage Main 'C:glyphs'", {"Image path must stay inside the font's folder"}},
    // Characters outside the set fixed by the first per-character command.
    {"LayerSetCharWidths Main ('A') (5);", "LayerSetCharWidths Main ('A' 'Z') (6 7)", {kBadType}},
    {"LayerSetCharWidths Main ('A') (5);", "LayerSetCharOrders Main ('Z') (1)", {kBadType}},
    {"LayerSetCharWidths Main ('A') (5);", "LayerSetCharOffsets Main ('Z') ((1 1))", {kBadType}},
    {"LayerSetCharWidths Main ('A') (5);", "LayerSetImageMap Main ('Z' 'A') ((0 0 1 1) (0 0 2 2))", {kBadType}},
    {"", "LayerSetHeight Main (1", {"Unterminated List"}},
};

} // namespace

TEST_F(FontDataTest, CommandMessagesAreReportedWordForWord)
{
    for (const MessageCase& c : kMessageCases) {
        SCOPED_TRACE(c.statement);
        // The statement gets no semicolon or newline, so these cases also show that the end of the
        // file closes a statement.
        std::string text = std::string(kPreamble) + c.setup + (c.setup[0] != '\0' ? "\n" : "") + c.statement;
        int line = kPreambleLines + (c.setup[0] != '\0' ? 2 : 1);
        EXPECT_FALSE(LoadText(text));
        std::string expected;
        // Joining the messages into one string makes the search below demand that they follow each
        // other directly, in this order.
        for (const std::string& message : c.messages)
            expected += Message(message, line, c.statement);
        EXPECT_NE(mOutput.find(expected), std::string::npos) << mOutput;
        // The search would still succeed with extra errors around the expected ones; the count
        // rules them out.
        EXPECT_EQ(CountOf(mOutput, "FontData: Error: "), c.messages.size()) << mOutput;
    }
}

TEST_F(FontDataTest, ACharacterOutsideTheSetIsReportedAndTheOthersTakeEffect)
{
    // The first command fixes the character set as 'A' plus a space. In the second, 'Z' is refused
    // but the loop goes on to 'A', so its width changes from 5 to 7 although the descriptor counts
    // as failed.
    EXPECT_FALSE(LoadText(std::string(kPreamble) + "LayerSetCharWidths Main ('A') (5);\n"
                                                   "LayerSetCharWidths Main ('Z' 'A') (6 7);\n"));
    FontLayer& main = Layer("MAIN");
    EXPECT_EQ(main.GetCharData(L'Z'), nullptr);
    ASSERT_NE(main.GetCharData(L'A'), nullptr);
    EXPECT_EQ(main.GetCharData(L'A')->mWidth, 7);
    // The two entries are 'A' and the space that is added by itself; 'Z' must not have made a
    // third.
    EXPECT_EQ(main.mCharDataCount, 2);
}

TEST_F(FontDataTest, MessagesWithoutAStatementCarryOnlyTheHeader)
{
    mData = std::make_unique<FontData>();
    const std::string missing = mResourceDir + "fonts/none.txt";
    TandoTest::CaptureLog();
    // A file that cannot be opened is treated like a failed statement: the call answers true and
    // mInitialized stays false. No statement was being run, so the message has no line number or
    // statement text.
    EXPECT_TRUE(mData->Load(mApp.get(), missing));
    std::string output = TandoTest::GetCapturedLog();
    EXPECT_FALSE(mData->mInitialized);
    EXPECT_EQ(output,
              "FontData: Error: Font Descriptor Error in " + missing + "\r\nUnable to open file: " + missing + "\n");
}

TEST_F(FontDataTest, FailureStopsTheDescriptorAndKeepsWhatRan)
{
    // The second of these statements fails on a parameter that is not a number. The ascent of 3
    // from before it stays and the 9 after it is not reached; nothing is rolled back.
    EXPECT_FALSE(LoadText(std::string(kPreamble) + "LayerSetAscent Main 3;\n"
                                                   "LayerSetHeight Main x;\n"
                                                   "LayerSetAscent Main 9;\n"));
    EXPECT_EQ(Layer("MAIN").mAscent, 3);
    // The preamble defines "Two"; it is found in lower case because defined names ignore case.
    EXPECT_NE(mData->Dereference(L"two"), nullptr);
}

TEST_F(FontDataTest, SampleDescriptorFillsTheLayers)
{
    mData = std::make_unique<FontData>();
    ASSERT_TRUE(mData->Load(mApp.get(), mFiles.descriptorPath));
    // Load's own result does not show whether the statements succeeded, so the flag is needed as
    // well.
    ASSERT_TRUE(mData->mInitialized);
    EXPECT_EQ(mData->mSourceFile, mFiles.descriptorPath);
    EXPECT_EQ(mData->mDefaultPointSize, 20);
    ASSERT_EQ(mData->mCharMapCount, 3);
    EXPECT_EQ(mData->mCharMap[0].mSrcChar, L'a');
    EXPECT_EQ(mData->mCharMap[2].mSrcChar, L'v');
    EXPECT_EQ(mData->mCharMap[2].mDestChar, L'V');

    ASSERT_EQ(mData->mFontLayerList.size(), 2u);
    FontLayer& fill = Layer("FILL");
    // The map refers to the very objects in the list, so a change made through one is seen through
    // the other. The list keeps the order of creation.
    EXPECT_EQ(&fill, &mData->mFontLayerList.front());
    EXPECT_EQ(fill.mImageFileName, mResourceDir + "fonts/glyphs");
    ASSERT_NE(static_cast<Tando::Image*>(fill.mImage), nullptr);
    EXPECT_EQ(fill.mImage->mFormat, PIXEL_FORMAT_RGBA4444);
    EXPECT_EQ(fill.mImage->GetWidth(), 32);
    ASSERT_EQ(fill.mCharDataCount, 4);
    const Tando::CharData& b = *fill.GetCharData(L'B');
    EXPECT_EQ(b.mImageRect.mX, 6);
    EXPECT_EQ(b.mImageRect.mHeight, 12);
    EXPECT_EQ(b.mOffset, Tando::TPoint<int>(0, -2));
    EXPECT_EQ(b.mWidth, 8);
    EXPECT_EQ(b.mOrder, 1);
    EXPECT_EQ(fill.GetCharData(L' ')->mWidth, 4);
    // The tallest glyph is B, second in the image map; its offset came later.
    EXPECT_EQ(fill.mMaxCharHeight, 12);
    EXPECT_EQ(fill.mTallestCharIndex, 1);
    EXPECT_EQ(fill.mTallestCharLayerName, "FILL");
    EXPECT_EQ(fill.mTallestCharOffsetY, -2);
    // B's rectangle is 12 high and its offset is -2. The default height was worked out when the
    // image map ran, before that offset was set, so it is 12 and not 10.
    EXPECT_EQ(fill.mDefaultHeight, 12);
    // The character on the right comes first and the one before it second: this looks up the pair
    // written 'AV'.
    ASSERT_NE(fill.LookupKerningInfo(L'V', L'A'), nullptr);
    EXPECT_EQ(fill.LookupKerningInfo(L'V', L'A')->mOffset, -2);

    FontLayer& shadow = Layer("SHADOW");
    EXPECT_EQ(shadow.mBaseOrder, -1);
    EXPECT_EQ(shadow.mColorMult, Color(0, 0, 0, 127));
    EXPECT_EQ(shadow.mColorAdd, Color(0x20, 0x30, 0x40, 0x10));
    EXPECT_EQ(shadow.mRequiredTags, std::vector<std::string>{"SHADOW"});
    EXPECT_EQ(shadow.mExcludedTags, std::vector<std::string>{"FLAT"});
    EXPECT_EQ(shadow.mMinPointSize, 10);
    EXPECT_EQ(shadow.mMaxPointSize, -1);
    EXPECT_FALSE(shadow.mUseAlphaCorrection);
    // The glyph tables are separate objects, so each layer can be changed alone, while both layers
    // share one cached image entry.
    EXPECT_NE(shadow.mCharData, fill.mCharData);
    EXPECT_EQ(shadow.mImage.mEntry, fill.mImage.mEntry);
}

TEST_F(FontDataTest, CommandNamesIgnoreCaseAndLayerNamesAreComparedAsWritten)
{
    // Layer names are folded to upper case, but quotes stay part of the name. CreateLayer 'Quoted'
    // is stored as 'QUOTED' with its quotes, and 'quoted' in another case still finds it.
    ASSERT_TRUE(LoadText(std::string(kPreamble) + "layersetheight MAIN 5;\n"
                                                  "CreateLayer 'Quoted';\n"
                                                  "LAYERSETASCENT 'quoted' 7;\n"));
    EXPECT_EQ(Layer("MAIN").mHeight, 5);
    EXPECT_EQ(Layer("'QUOTED'").mAscent, 7);

    // The same name without quotes is a different key, so the lookup fails.
    EXPECT_FALSE(LoadText(std::string(kPreamble) + "CreateLayer 'Quoted';\nLayerSetAscent Quoted 7"));
    EXPECT_EQ(CountOf(mOutput, "Undefined Layer"), 1u);
}

TEST_F(FontDataTest, LayerNamesThatCannotBeNarrowedAreRefused)
{
    // Without a byte-order mark each byte is one character; these two names
    // would both narrow to nothing and name the same layer.
    EXPECT_FALSE(LoadText("CreateLayer Main;\nCreateLayer \xC3\x84;\n"));
    // The leading line break and the trailing line number tie the match to the second statement.
    EXPECT_EQ(CountOf(mOutput, "\r\nInvalid Paramater Type on Line 2:"), 1u) << mOutput;
    // The refused name leaves no half-made layer behind.
    EXPECT_EQ(mData->mFontLayerList.size(), 1u);
    // A name that cannot be narrowed must also fail when looked up, rather than turn into an empty
    // name that might match something.
    EXPECT_FALSE(LoadText("CreateLayer Main;\nLayerSetHeight \xC3\x96 5;\n"));
    EXPECT_EQ(CountOf(mOutput, "\r\nUndefined Layer on Line 2:"), 1u) << mOutput;
}

TEST_F(FontDataTest, IntegerKindsDifferInWhatTheyAccept)
{
    // The alpha correction flag takes a quoted number, a defined name or a negative literal, and
    // any value but zero means true. Draw mode accepts 0 and 1, while the message cases refuse 2
    // and -1. Height needs a literal, which may be hexadecimal: 0x10 is 16.
    ASSERT_TRUE(LoadText(std::string(kPreamble) + "CreateLayer B;\nCreateLayer C;\n"
                                                  "LayerSetAlphaCorrection Main '0';\n"
                                                  "LayerSetAlphaCorrection B Two;\n"
                                                  "LayerSetAlphaCorrection C -3;\n"
                                                  "LayerSetDrawMode Main 1;\n"
                                                  "LayerSetDrawMode B 0;\n"
                                                  "LayerSetHeight Main 0x10;\n"));
    EXPECT_FALSE(Layer("MAIN").mUseAlphaCorrection);
    EXPECT_TRUE(Layer("B").mUseAlphaCorrection);
    EXPECT_TRUE(Layer("C").mUseAlphaCorrection);
    EXPECT_EQ(Layer("MAIN").mDrawMode, 1);
    EXPECT_EQ(Layer("B").mDrawMode, 0);
    // No command set the draw mode of C, so this is the value a new layer starts with.
    EXPECT_EQ(Layer("C").mDrawMode, -1);
    EXPECT_EQ(Layer("MAIN").mHeight, 16);
}

TEST_F(FontDataTest, ColoursFromListsAndPackedIntegers)
{
    ASSERT_TRUE(LoadText(std::string(kPreamble) + "CreateLayer B;\n"
                                                  "LayerSetColorMult Main (1, 0.5, 0, 1);\n"
                                                  "LayerSetColorAdd Main 0x00FF0000;\n"
                                                  "LayerSetColorAdd B 0x80FF0000;\n"
                                                  "LayerSetColorMult B (2 -1 0 1);\n"));
    // List components are scaled by 255 and cut to whole numbers: 0.5 gives 127.5 and so 127.
    EXPECT_EQ(Layer("MAIN").mColorMult, Color(255, 127, 0, 255));
    // In a packed integer the alpha is the top byte, followed by red, green and blue. A zero top
    // byte is read as opaque, so 0x00FF0000 gives alpha 255, while 0x80FF0000 below keeps its 128.
    EXPECT_EQ(Layer("MAIN").mColorAdd, Color(255, 0, 0, 255));
    EXPECT_EQ(Layer("B").mColorAdd, Color(255, 0, 0, 128));
    // List values are not clamped to the usual range: 2 becomes 510 and -1 becomes -255.
    EXPECT_EQ(Layer("B").mColorMult, Color(510, -255, 0, 255));
}

TEST_F(FontDataTest, DefinesAreReplacedAndCannotReferToThemselves)
{
    EXPECT_FALSE(LoadText("Define X (1 2);\nDefine x (3);\nDefine S 1;\nDefine S S;\nDefine Q 'a b';\n"
                          "Define L (4);\nDefine L (L 5)"));
    ASSERT_NE(mData->Dereference(L"X"), nullptr);
    EXPECT_EQ(Tando::DescParser::DataElementToString(mData->Dereference(L"X"), true), L"(3)");
    EXPECT_EQ(Tando::DescParser::DataElementToString(mData->Dereference(L"S"), true), L"S");
    EXPECT_EQ(Tando::DescParser::DataElementToString(mData->Dereference(L"Q"), true), L"'a b'");
    // The failed statement had already dropped the earlier "(4)", so L ends up undefined instead
    // of keeping its old value.
    EXPECT_EQ(mData->Dereference(L"L"), nullptr);
    EXPECT_EQ(mOutput, Message("Unable to Dereference \"L\"", 7, "Define L (L 5)"));
}

TEST_F(FontDataTest, HorizontalSpanRectangles)
{
    // The x position advances by each width in turn while y and height come from the first list:
    // 10 with width 5, then 10 + 5 = 15 with width 7. The width in the first list, here 0, does
    // not appear in the result.
    ASSERT_TRUE(LoadText("CreateHorzSpanRectList Row (10, 20, 0, 30) (5, 7);\n"
                         "CreateHorzSpanRectList Empty (0 0 0 0) ();\n"));
    EXPECT_EQ(Tando::DescParser::DataElementToString(mData->Dereference(L"row"), true),
              L"((10, 20, 5, 30), (15, 20, 7, 30))");
    // An empty list of widths still defines the name, as an empty list.
    EXPECT_EQ(Tando::DescParser::DataElementToString(mData->Dereference(L"EMPTY"), true), L"()");
}

TEST_F(FontDataTest, LayersGetTheirIndexAsBaseOrderAndDuplicatesStayInTheList)
{
    ASSERT_TRUE(LoadText("CreateLayer A;\nCreateLayer B;\nCreateLayer a;\nLayerSetAscent A 4;\n"
                         "CreateLayer C;\nLayerSetBaseOrder C 9;\n"));
    // "a" and "A" fold to the same name. The duplicate is printed like an error, but LoadText
    // answered true, so the descriptor carries on.
    EXPECT_EQ(mOutput, Message("Layer Already Exists", 3, "CreateLayer a"));
    ASSERT_EQ(mData->mFontLayerList.size(), 4u);
    std::vector<int> orders;
    for (const FontLayer& layer : mData->mFontLayerList)
        orders.push_back(layer.mBaseOrder);
    // Each layer starts with its index in the list, and the duplicate uses up index 2. C would
    // have had 3 until its command set 9.
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 9}));
    EXPECT_EQ(&Layer("A"), &mData->mFontLayerList.front());
    EXPECT_EQ(Layer("A").mAscent, 4);
    // The map keeps the first A, so the later ascent of 4 went there and the duplicate, which no
    // name reaches, still has 0.
    EXPECT_EQ(std::next(mData->mFontLayerList.begin(), 2)->mAscent, 0);
}

TEST_F(FontDataTest, CopiedLayersDoNotFollowTheirSource)
{
    // B copies A's glyph data at that moment. The later width of 8 and ascent of 5 reach A alone,
    // which would fail if the two shared a table. The name and base order are B's own.
    ASSERT_TRUE(LoadText("CreateLayer A;\nLayerSetCharWidths A ('x') (3);\nCreateLayerFrom B A;\n"
                         "LayerSetCharWidths A ('x') (8);\nLayerSetAscent A 5;\n"));
    EXPECT_EQ(Layer("B").GetCharData(L'x')->mWidth, 3);
    EXPECT_EQ(Layer("B").mAscent, 0);
    EXPECT_EQ(Layer("B").mLayerName, "B");
    EXPECT_EQ(Layer("B").mBaseOrder, 1);
}

TEST_F(FontDataTest, ImageMapAcceptsRectanglesUpToTheEdge)
{
    // The limit is inclusive at the far edge: 0 + 32 and 31 + 1 both equal the image's width, 0 +
    // 16 and 15 + 1 its height.
    ASSERT_TRUE(LoadText(std::string(kPreamble) + "LayerSetCharOffsets Main ('A' 'B') ((0 3) (0 0));\n"
                                                  "LayerSetImageMap Main ('A' 'B') ((0 0 32 16) (31 15 1 1));\n"));
    FontLayer& main = Layer("MAIN");
    EXPECT_EQ(main.GetCharData(L'A')->mImageRect.mWidth, 32);
    EXPECT_EQ(main.GetCharData(L'B')->mImageRect.mX, 31);
    // Offsets set before the image map count in the default height.
    EXPECT_EQ(main.mDefaultHeight, 19);
    // This is the height of the rectangle alone. The default height above adds the vertical offset
    // of 'A': 16 + 3 = 19.
    EXPECT_EQ(main.mMaxCharHeight, 16);
    EXPECT_EQ(main.mTallestCharIndex, 0);
    // The entry before a rectangle out of bounds keeps its rectangle.
    EXPECT_FALSE(LoadText(std::string(kPreamble) + "LayerSetImageMap Main ('A' 'B') ((1 2 3 4) (0 0 33 1));\n"));
    EXPECT_EQ(Layer("MAIN").GetCharData(L'A')->mImageRect.mHeight, 4);
}

TEST_F(FontDataTest, KerningPairsAreSortedAndKeepLow16Bits)
{
    ASSERT_TRUE(LoadText("CreateLayer A;\nLayerSetKerningPairs A ('zz' 'AV' 'Ab') (1 70000 -70000);\n"));
    FontLayer& layer = Layer("A");
    ASSERT_EQ(layer.mKerningPairCount, 3);
    // The descriptor names 'zz' first, so ascending keys show that the loader sorted the pairs.
    EXPECT_LT(layer.mKerningPairs[0].mKey, layer.mKerningPairs[1].mKey);
    EXPECT_LT(layer.mKerningPairs[1].mKey, layer.mKerningPairs[2].mKey);
    // The offset is stored in 16 signed bits: 70000 - 65536 = 4464, and -70000 wraps to -4464 in
    // the same way.
    EXPECT_EQ(layer.LookupKerningInfo(L'V', L'A')->mOffset, 4464);
    EXPECT_EQ(layer.LookupKerningInfo(L'b', L'A')->mOffset, -4464);
    EXPECT_EQ(layer.LookupKerningInfo(L'z', L'z')->mOffset, 1);
}

TEST_F(FontDataTest, ExtendedInfoKeepsTheFirstValueAndCharMapIsSorted)
{
    // The repeated key 'k' is no error, but its second value is dropped. The character map is
    // given in descending order and has to come out ascending.
    ASSERT_TRUE(LoadText("CreateLayer A;\nLayerSetExInfo A ('k' 'k' 'm') ('one' 'two' 'three');\n"
                         "SetCharMap ('z' 'b') ('Z' 'B');\n"));
    EXPECT_EQ(Layer("A").mExInfo.at(L"k"), L"one");
    EXPECT_EQ(Layer("A").mExInfo.at(L"m"), L"three");
    ASSERT_EQ(mData->mCharMapCount, 2);
    EXPECT_EQ(mData->mCharMap[0].mSrcChar, L'b');
    // The target moved together with its source character when the map was sorted.
    EXPECT_EQ(mData->mCharMap[1].mDestChar, L'Z');
}

TEST_F(FontDataTest, PerCharacterListWithoutASpaceStillGivesOne)
{
    ASSERT_TRUE(LoadText("CreateLayer A;\nLayerSetCharOrders A ('q') (3);\n"));
    // The descriptor lists just 'q'; the space entry is added by the loader, so a layer with any
    // per-character data has one.
    ASSERT_NE(Layer("A").GetCharData(L' '), nullptr);
    EXPECT_EQ(Layer("A").GetCharData(L'q')->mOrder, 3);
}

TEST_F(FontDataTest, FullColourImageIsChosenByName)
{
    // File names are case-sensitive here; the choice of format is not.
    FontFixtures::WriteFile(mResourceDir + "fonts/OVERLOAD24-gradient.tga", FontFixtures::MakeGlyphPicture());
    // One character longer than the special name, so it shows that the whole name must match and
    // not just its beginning.
    FontFixtures::WriteFile(mResourceDir + "fonts/Overload24-Gradient2.tga", FontFixtures::MakeGlyphPicture());
    ASSERT_TRUE(LoadText("CreateLayer A;\nLayerSetImage A 'OVERLOAD24-gradient';\n"
                         "CreateLayer B;\nLayerSetImage B 'Overload24-Gradient2';\n"));
    EXPECT_EQ(Layer("A").mImage->mFormat, PIXEL_FORMAT_RGBA8888);
    EXPECT_EQ(Layer("B").mImage->mFormat, PIXEL_FORMAT_RGBA4444);
}

TEST_F(FontDataTest, SecondLoadIsRefused)
{
    ASSERT_TRUE(LoadText("CreateLayer A;\n"));
    // The new content names another layer, so a load that was not refused would show up as a
    // second entry in the list.
    FontFixtures::WriteText(mPath, "CreateLayer B;\n");
    EXPECT_FALSE(mData->Load(mApp.get(), mPath));
    EXPECT_EQ(mData->mFontLayerList.size(), 1u);
    // The refusal holds across all three loaders, not just for repeating the same one.
    EXPECT_FALSE(mData->LoadBinary(mApp.get(), mFiles.datPath));
    EXPECT_FALSE(mData->LoadLegacy(nullptr, mPath));
    EXPECT_EQ(mData->mFontLayerList.size(), 1u);
}

TEST_F(FontDataTest, ReferenceCountDeletesWithTheLastHolder)
{
    // On the heap because the last DeRef deletes the object. The count starts at 0: two Refs and
    // one DeRef leave 1.
    FontData* data = new FontData();
    data->Ref();
    data->Ref();
    data->DeRef();
    EXPECT_EQ(data->mRefCount, 1);
    data->DeRef(); // deleted here; the leak checker sees it otherwise
}

// ---------------------------------------------------------------------------
// Binary fonts

TEST_F(FontDataTest, BinaryAndDescriptorFormsOfTheSampleAreEqual)
{
    FontData text;
    ASSERT_TRUE(text.Load(mApp.get(), mFiles.descriptorPath));
    ASSERT_TRUE(text.mInitialized);
    FontData binary;
    ASSERT_TRUE(binary.LoadBinary(mApp.get(), mFiles.datPath));
    EXPECT_TRUE(binary.mInitialized);
    EXPECT_EQ(binary.mSourceFile, mFiles.datPath);
    // Both forms describe the same sample, so a change to one loader or to one of the sample files
    // has to be matched in the other.
    FontFixtures::ExpectSameFontData(text, binary);
    ASSERT_NE(static_cast<Tando::Image*>(binary.mFontLayerList.front().mImage), nullptr);
}

TEST_F(FontDataTest, EmptyBinaryFontLoads)
{
    DatFont empty;
    EXPECT_TRUE(LoadDat(FontFixtures::MakeDat(empty)));
    EXPECT_TRUE(mData->mFontLayerList.empty());
    EXPECT_EQ(mData->mCharMapCount, 0);
    EXPECT_EQ(mOutput, "");

    // A layer count of 0x8000 or more reads as negative: no layers.
    DatWriter negative;
    // The fields are the start marker, default point size, character-map count, 16-bit layer count
    // and end marker. Read as signed, 0x8000 is -32768, which is accepted as no layers, whereas a
    // negative character-map count is an error.
    negative.U32(0xFF0000BB).I32(12).I32(0).U16(0x8000).U32(0xFF0000BB);
    EXPECT_TRUE(LoadDat(negative.mBytes));
    EXPECT_TRUE(mData->mFontLayerList.empty());
    EXPECT_EQ(mData->mDefaultPointSize, 12);
}

TEST_F(FontDataTest, EveryTruncationOfABinaryFontFailsCleanly)
{
    // The sample, and a font whose strings are all empty (a string of length
    // 0 may be the last thing before the cut).
    DatFont blank;
    blank.layers.resize(1);
    blank.layers[0].required = {""};
    for (const DatFont& font : {FontFixtures::SampleDat(), blank}) {
        const Bytes whole = FontFixtures::MakeDat(font);
        // Starts at zero bytes and stops one short of the whole file, so each cut falls at a
        // different point in some field.
        for (size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_FALSE(LoadDat(Bytes(whole.begin(), whole.begin() + static_cast<long>(length))));
        }
        // The uncut file must load; otherwise the failures above would prove nothing about the
        // cuts.
        EXPECT_TRUE(LoadDat(whole));
    }
}

TEST_F(FontDataTest, CutInsideTheLastLayerKeepsTheLayersBeforeIt)
{
    const Bytes whole = FontFixtures::MakeDat(FontFixtures::SampleDat());
    // Ten bytes are the four of the end marker and the last six of the second layer.
    EXPECT_FALSE(LoadDat(Bytes(whole.begin(), whole.end() - 10)));
    EXPECT_EQ(mOutput, "FontData: Error: " + mResourceDir + "fonts/T.dat: file ends early\n");
    // The list still has two entries: the layer being read when the data ran out stays in it,
    // though the load as a whole failed.
    ASSERT_EQ(mData->mFontLayerList.size(), 2u);
    EXPECT_EQ(mData->mFontLayerList.front().mCharDataCount, 4);
    EXPECT_NE(static_cast<Tando::Image*>(mData->mFontLayerList.front().mImage), nullptr);
}

namespace {

// One broken binary font and what the reader is expected to print for it.
struct MalformedCase {
    // Used as the trace text, and for the image path cases also as the path expected in the
    // message.
    const char* what;
    Bytes bytes;
    // Null means that the message ends with the image path, so the test builds it from the "what"
    // field.
    const char* message; // what the reader prints; "" for nothing
};

// Ends right after the character-map count, so any count above zero asks for data that is not
// there.
Bytes Header(int32_t mapCount)
{
    DatWriter out;
    out.U32(0xFF0000BB).I32(20).I32(mapCount);
    return out.mBytes;
}

// A complete file with an empty character map and one layer, so a failure can come only from the
// layer itself.
Bytes WithLayer(const DatLayer& layer)
{
    DatWriter out;
    out.U32(0xFF0000BB).I32(20).I32(0).I16(1);
    FontFixtures::WriteDatLayer(out, layer);
    out.U32(0xFF0000BB);
    return out.mBytes;
}

// A layer record whose name claims `length` bytes and has `present` of them.
Bytes LayerNamed(uint16_t length, size_t present)
{
    DatWriter out;
    out.U32(0xFF0000BB).I32(20).I32(0).I16(1).U16(length);
    // Added as raw bytes, so the claimed length and the real one can differ. With 256 and 300 the
    // data is there and only the limit is broken; with 200 and 10 the limit is kept and the data
    // runs out; with 65535 and 10 both apply and the limit is what gets reported.
    out.mBytes.insert(out.mBytes.end(), present, 'N');
    return out.mBytes;
}

std::vector<MalformedCase> MalformedCases()
{
    std::vector<MalformedCase> cases;
    // Data that does not begin with the start marker fails silently. Messages come only once the
    // marker has been accepted.
    cases.push_back({"empty file", {}, ""});
    cases.push_back({"wrong start marker", {0xBB, 0x00, 0x00, 0xFE, 0, 0, 0, 0}, ""});
    {
        DatWriter out;
        out.U32(0xFF0000BB).I32(0).I32(0).I16(0).U32(0xFF0000BA);
        cases.push_back({"wrong end marker", out.mBytes, "bad end marker"});
    }
    cases.push_back({"negative map count", Header(-1), "negative character-map count"});
    // The negative of INT_MIN does not fit in an int, so this value is tried apart from -1.
    cases.push_back({"most negative map count", Header(INT_MIN), "negative character-map count"});
    // A count like this must end as a plain read failure, not in an overflowing size calculation
    // or a huge allocation.
    cases.push_back({"map count beyond the file", Header(INT_MAX), "file ends early"});
    cases.push_back({"name longer than 255 bytes", LayerNamed(256, 300), "string longer than 255 bytes"});
    cases.push_back({"name of the largest length", LayerNamed(65535, 10), "string longer than 255 bytes"});
    cases.push_back({"name longer than the file", LayerNamed(200, 10), "file ends early"});
    {
        DatWriter out;
        // After the name comes the count of required tags, so 65535 tags are claimed and one
        // follows.
        out.U32(0xFF0000BB).I32(20).I32(0).I16(1).String("L").U16(65535).String("x");
        cases.push_back({"tag count beyond the file", out.mBytes, "file ends early"});
    }
    {
        DatWriter out;
        // The two zeros are the required and excluded tag counts; the third number is the glyph
        // count.
        out.U32(0xFF0000BB).I32(20).I32(0).I16(1).String("L").U16(0).U16(0).U16(65535);
        // Some data follows, so the reader gets past the count and runs short within the entries.
        out.mBytes.insert(out.mBytes.end(), 100, 0);
        cases.push_back({"glyph count beyond the file", out.mBytes, "file ends early"});
    }
    {
        DatWriter out;
        // One more zero than in the glyph case, for no glyphs, which moves the large value to the
        // kerning count.
        out.U32(0xFF0000BB).I32(20).I32(0).I16(1).String("L").U16(0).U16(0).U16(0).U16(65535);
        out.mBytes.insert(out.mBytes.end(), 100, 0);
        cases.push_back({"kerning count beyond the file", out.mBytes, "file ends early"});
    }
    {
        DatWriter out;
        DatLayer layer;
        layer.image = "fonts/glyphs";
        // Three layers are claimed and one is written. Only the four bytes of the end marker
        // remain after it, too few for a second layer.
        out.U32(0xFF0000BB).I32(20).I32(0).I16(3);
        FontFixtures::WriteDatLayer(out, layer);
        out.U32(0xFF0000BB);
        cases.push_back({"more layers than there are", out.mBytes, "file ends early"});
    }
    {
        DatLayer layer;
        layer.required = {std::string(256, 'T')};
        cases.push_back({"tag longer than 255 bytes", WithLayer(layer), "string longer than 255 bytes"});
    }
    // Parent steps at the start, in the middle and alone, an absolute path and a drive prefix.
    // Each is refused as text, whether or not such a file exists.
    for (const char* image : {"../glyphs", "fonts/../../glyphs", "/etc/hostname", "C:glyphs", ".."}) {
        DatLayer layer;
        layer.image = image;
        cases.push_back({image, WithLayer(layer), nullptr});
    }
    return cases;
}

} // namespace

TEST_F(FontDataTest, MalformedBinaryFontsFailWithoutHarm)
{
    for (const MalformedCase& c : MalformedCases()) {
        SCOPED_TRACE(c.what);
        // LoadDat also checks that mInitialized stayed false.
        EXPECT_FALSE(LoadDat(c.bytes));
        const std::string prefix = "FontData: Error: " + mResourceDir + "fonts/T.dat: ";
        if (c.message == nullptr) {
            EXPECT_EQ(mOutput, prefix + "layer image path leaves the resource folder: " + c.what + "\n");
        } else if (c.message[0] == '\0') {
            EXPECT_EQ(mOutput, "");
        } else {
            // Compared in full, so one failure may print just one message.
            EXPECT_EQ(mOutput, prefix + c.message + "\n");
        }
    }
}

TEST_F(FontDataTest, BinaryStringsUpTo255BytesAndUpToAZeroByte)
{
    DatLayer layer;
    layer.name = std::string(255, 'N');
    // The length is passed explicitly because a string built from the bare literal would end at
    // the zero byte. All five bytes go into the file, and the reader keeps the two before the
    // zero.
    layer.excluded = {std::string("AB\0CD", 5)};
    EXPECT_TRUE(LoadDat(WithLayer(layer)));
    EXPECT_EQ(mData->mFontLayerList.front().mLayerName, std::string(255, 'N'));
    EXPECT_EQ(mData->mFontLayerList.front().mExcludedTags, std::vector<std::string>{"AB"});
}

TEST_F(FontDataTest, FileLargerThanTheLimitIsRefused)
{
    const std::string path = mResourceDir + "fonts/Big.dat";
    FontFixtures::WriteFile(path, FontFixtures::MakeDat(DatFont()));
    // The file begins as a valid empty font and is only made longer, so its size is the reason for
    // the refusal.
    std::filesystem::resize_file(path, FontData::MAX_BINARY_SIZE + 1);
    FontData data;
    TandoTest::CaptureLog();
    EXPECT_FALSE(data.LoadBinary(mApp.get(), path));
    EXPECT_EQ(TandoTest::GetCapturedLog(), "FontData: Error: " + path + ": file too large\n");
}

TEST_F(FontDataTest, MissingBinaryFileFailsQuietly)
{
    FontData data;
    TandoTest::CaptureLog();
    // A missing binary file gives false and prints nothing, unlike a missing descriptor, which is
    // reported while Load answers true.
    EXPECT_FALSE(data.LoadBinary(mApp.get(), mResourceDir + "fonts/none.dat"));
    EXPECT_EQ(TandoTest::GetCapturedLog(), "");
    EXPECT_FALSE(data.mInitialized);
}

TEST_F(FontDataTest, UnsortedBinaryTablesAreSortedBeforeUse)
{
    DatFont font = FontFixtures::SampleDat();
    // Reverses the character map, and the loop below each layer's glyphs and kerning pairs, so the
    // loader meets the entries in the opposite order.
    std::reverse(font.charMap.begin(), font.charMap.end());
    for (DatLayer& layer : font.layers) {
        std::reverse(layer.glyphs.begin(), layer.glyphs.end());
        std::reverse(layer.kerns.begin(), layer.kerns.end());
    }
    EXPECT_TRUE(LoadDat(FontFixtures::MakeDat(font)));
    FontData sorted;
    ASSERT_TRUE(sorted.LoadBinary(mApp.get(), mFiles.datPath));
    // The sample read in its usual order is the reference; the reversed file must give the same
    // data.
    FontFixtures::ExpectSameFontData(sorted, *mData);
    FontLayer& fill = Layer("FILL");
    // Looking up every glyph catches a table that was left unsorted, where a search may still find
    // some characters by luck.
    for (wchar_t c : {L' ', L'A', L'B', L'V'})
        EXPECT_NE(fill.GetCharData(c), nullptr) << static_cast<char>(c);
    EXPECT_NE(fill.LookupKerningInfo(L'V', L'A'), nullptr);
    EXPECT_NE(fill.LookupKerningInfo(L'A', L'V'), nullptr);
}

TEST_F(FontDataTest, BinaryLayerOfTheSameNameTakesOverTheMapEntry)
{
    DatFont font;
    DatLayer first;
    first.name = "L";
    first.ascent = 1;
    DatLayer second = first;
    second.ascent = 2;
    font.layers = {first, second};
    EXPECT_TRUE(LoadDat(FontFixtures::MakeDat(font)));
    EXPECT_EQ(mData->mFontLayerList.size(), 2u);
    // The later layer wins the name here. In a descriptor it is the other way round: there the
    // first layer keeps it.
    EXPECT_EQ(Layer("L").mAscent, 2);
}

TEST_F(FontDataTest, BinaryFullColourImageIsChosenByName)
{
    FontFixtures::WriteFile(mResourceDir + "FONTS/1024x768/overload24-GRADIENT.tga", FontFixtures::MakeGlyphPicture());
    // The last letter is missing, so this name must not count as the special one. The other file
    // matches it in a different mix of cases.
    FontFixtures::WriteFile(mResourceDir + "fonts/1024x768/Overload24-Gradien.tga", FontFixtures::MakeGlyphPicture());
    DatFont font;
    DatLayer full;
    full.name = "FULL";
    full.image = "FONTS/1024x768/overload24-GRADIENT";
    DatLayer other;
    other.name = "OTHER";
    other.image = "fonts/1024x768/Overload24-Gradien";
    DatLayer missing;
    missing.name = "MISSING";
    missing.image = "fonts/none";
    font.layers = {full, other, missing};
    // The load succeeds although the third image does not exist. In a descriptor the same failure
    // reports an error and stops.
    EXPECT_TRUE(LoadDat(FontFixtures::MakeDat(font)));
    ASSERT_NE(static_cast<Tando::Image*>(Layer("FULL").mImage), nullptr);
    EXPECT_EQ(Layer("FULL").mImage->mFormat, PIXEL_FORMAT_RGBA8888);
    ASSERT_NE(static_cast<Tando::Image*>(Layer("OTHER").mImage), nullptr);
    EXPECT_EQ(Layer("OTHER").mImage->mFormat, PIXEL_FORMAT_RGBA4444);
    // A layer image that does not load leaves the layer without one.
    EXPECT_EQ(static_cast<Tando::Image*>(Layer("MISSING").mImage), nullptr);
    EXPECT_EQ(Layer("MISSING").mImageFileName, mResourceDir + "fonts/none");
}

// ---------------------------------------------------------------------------
// Legacy fonts

namespace {

// Makes an opaque white image on the heap. The tests pass it to LoadLegacy and do not delete it,
// since the font data takes it over.
Tando::DDImage* Strip(int width, int height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFFFFu);
    return new Tando::DDImage(PIXEL_FORMAT_RGBA8888, width, height, pixels.data());
}

} // namespace

TEST_F(FontDataTest, LegacyFontFromWidthsAndAStrip)
{
    const std::string path = mResourceDir + "fonts/legacy.txt";
    // The first two numbers are the width of the space and the ascent; after them come pairs of a
    // character and its width.
    FontFixtures::WriteText(path, "5 20\na 7\nb 9\n");
    mData = std::make_unique<FontData>();
    Tando::DDImage* strip = Strip(16, 11);
    ASSERT_TRUE(mData->LoadLegacy(strip, path));
    EXPECT_TRUE(mData->mInitialized);
    EXPECT_EQ(mData->mSourceFile, path);
    ASSERT_EQ(mData->mFontLayerList.size(), 1u);
    FontLayer& main = Layer("MAIN");
    // The layer is filed in the map under MAIN, but its own name stays empty.
    EXPECT_EQ(main.mLayerName, "");
    EXPECT_EQ(static_cast<Tando::Image*>(main.mImage), strip);
    EXPECT_EQ(main.mAscent, 20);
    // The file gives no height, so it is taken from the strip, which is 11 pixels high.
    EXPECT_EQ(main.mDefaultHeight, 11);
    ASSERT_EQ(main.mCharDataCount, 3);
    EXPECT_EQ(main.GetCharData(L' ')->mWidth, 5);
    const Tando::CharData& a = *main.GetCharData(L'a');
    EXPECT_EQ(a.mImageRect.mX, 0);
    EXPECT_EQ(a.mImageRect.mWidth, 7);
    EXPECT_EQ(a.mImageRect.mHeight, 11);
    EXPECT_EQ(a.mWidth, 7);
    const Tando::CharData& b = *main.GetCharData(L'b');
    // Glyphs lie side by side in the order of the file, so 'b' starts where 'a' ends, at 7. Its
    // width of 9 brings it to the strip's right edge, 7 + 9 = 16.
    EXPECT_EQ(b.mImageRect.mX, 7);
    EXPECT_EQ(b.mWidth, 9);
    // The file lists only small letters, so the capitals are mapped to them and text in capitals
    // finds a glyph.
    ASSERT_EQ(mData->mCharMapCount, 2);
    EXPECT_EQ(mData->mCharMap[0].mSrcChar, L'A');
    EXPECT_EQ(mData->mCharMap[0].mDestChar, L'a');
    EXPECT_EQ(mData->mCharMap[1].mSrcChar, L'B');
    EXPECT_EQ(mData->mCharMap[1].mDestChar, L'b');
}

TEST_F(FontDataTest, LegacyEntriesEndAtTheFirstThatDoesNotParse)
{
    struct Case {
        const char* text;
        std::vector<std::pair<char, int>> glyphs; // character, x
    };
    // A repeated character takes its later place: the second 'a' starts at 2, and 'B' at 2 + 4 =
    // 6. A width that is missing, not a number or too large for an int ends the list. So does a
    // position that would overflow: after 'a' with 2147483647, adding the width of 'b' passes the
    // int range, and 'c' is not read either.
    const Case cases[] = {
        {"3 8 a 2 a 4 B 1", {{'a', 2}, {'B', 6}}},
        {"3 8 a 2 b x c 3", {{'a', 0}}},
        {"3 8 a 2 b", {{'a', 0}}},
        {"3 8 a 2 b 99999999999 c 1", {{'a', 0}}},
        {"3 8 a 2147483647 b 1 c 1", {{'a', 0}}},
        {"3", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = mResourceDir + "fonts/legacy.txt";
        FontFixtures::WriteText(path, c.text);
        mData = std::make_unique<FontData>();
        // Loading succeeds in every case, even for an empty file. The widths are not held against
        // the strip either, as the case with 2147483647 and an 8-pixel strip shows.
        ASSERT_TRUE(mData->LoadLegacy(Strip(8, 8), path));
        FontLayer& main = Layer("MAIN");
        // The extra entry is the space, which is there even when the file gives no width for it.
        EXPECT_EQ(main.mCharDataCount, c.glyphs.size() + 1);
        for (const auto& glyph : c.glyphs) {
            ASSERT_NE(main.GetCharData(glyph.first), nullptr) << glyph.first;
            EXPECT_EQ(main.GetCharData(glyph.first)->mImageRect.mX, glyph.second) << glyph.first;
        }
    }
    // A file without entries maps no letters.
    EXPECT_EQ(mData->mCharMapCount, 0);
}

TEST_F(FontDataTest, LegacyWithoutAWidthFileStaysUnloaded)
{
    mData = std::make_unique<FontData>();
    // The layer is made and given the strip before the width file is opened, so a failed load
    // still leaves a MAIN entry in the map.
    EXPECT_FALSE(mData->LoadLegacy(Strip(4, 4), mResourceDir + "fonts/none.txt"));
    EXPECT_FALSE(mData->mInitialized);
    // The strip went to the layer all the same, and goes with the data.
    EXPECT_NE(static_cast<Tando::Image*>(Layer("MAIN").mImage), nullptr);
}

TEST_F(FontDataTest, SafeRelativePaths)
{
    EXPECT_TRUE(FontData::IsSafeRelativePath("glyphs"));
    EXPECT_TRUE(FontData::IsSafeRelativePath("fonts/./glyphs.png"));
    // Only a path component that is exactly ".." is refused; a name that merely begins with two
    // dots is accepted.
    EXPECT_TRUE(FontData::IsSafeRelativePath("fonts/..glyphs"));
    EXPECT_TRUE(FontData::IsSafeRelativePath(""));
    EXPECT_FALSE(FontData::IsSafeRelativePath("/glyphs"));
    EXPECT_FALSE(FontData::IsSafeRelativePath(".."));
    // Refused although it would end up in the starting folder: the check looks at the components
    // and does not work out where the path leads.
    EXPECT_FALSE(FontData::IsSafeRelativePath("a/.."));
    EXPECT_FALSE(FontData::IsSafeRelativePath("a/../b"));
    // A colon would let a drive letter lead out of the folder on Windows.
    EXPECT_FALSE(FontData::IsSafeRelativePath("x:glyphs"));
}
