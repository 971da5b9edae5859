// The bitmap font's object side: loading constructors, the choice of active
// layers by point size, scale and tags, the font metrics they give, copies,
// character mapping and defines.

#include "TandoAppFramework/Text/ImageFont.h"

#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Tando::FontLayer;
using Tando::ImageFont;

namespace {

// Shared set-up for the font tests: sample files on disk, and a list that owns the fonts a test
// loads. Tests reach straight into font members such as mActiveLayerList and mFontData, so they
// depend on the font's inner state as well as on its getters.
class ImageFontTest : public FontFixtures::FontTest {
protected:
    void SetUp() override
    {
        FontFixtures::FontTest::SetUp();
        mFiles = FontFixtures::WriteSampleFonts(mResourceDir);
    }

    void TearDown() override
    {
        // Fonts hold cached images, which must go before the application.
        mFonts.clear();
        FontFixtures::FontTest::TearDown();
    }

    // Does not check that the load worked, so tests can also pass files that must fail. The font
    // belongs to mFonts, and the returned pointer stays good when the vector grows because only
    // the unique_ptr moves, not the font.
    ImageFont* Load(const std::string& path)
    {
        mFonts.push_back(std::make_unique<ImageFont>(mApp.get(), path));
        return mFonts.back().get();
    }

    // A descriptor font from the text; layers need no image.
    ImageFont* FromText(const std::string& text)
    {
        // The number of fonts loaded so far makes the name unique within a test: the first font
        // gives T0.txt, and a call after one Load gives T1.txt.
        const std::string path = mResourceDir + "fonts/T" + std::to_string(mFonts.size()) + ".txt";
        FontFixtures::WriteText(path, text);
        ImageFont* font = Load(path);
        // A failed load is reported together with its text, but the font is still returned and the
        // test goes on.
        EXPECT_TRUE(font->mFontData->mInitialized) << text;
        return font;
    }

    // Gives the layer names in list order, which the tests compare exactly. It is not a pure read:
    // Prepare rebuilds a stale list and marks it valid, so check mActiveListValid before calling
    // this.
    static std::vector<std::string> ActiveNames(ImageFont& font)
    {
        font.Prepare();
        std::vector<std::string> names;
        for (const Tando::ActiveFontLayer& layer : font.mActiveLayerList)
            names.push_back(layer.mBaseFontLayer->mLayerName);
        return names;
    }

    // The name must be in upper case, as layer names are stored that way; at() throws for an
    // unknown one. The layer lies in the font data that copies share, and a change to it shows in
    // the metrics only after the active list is rebuilt.
    static FontLayer& Layer(ImageFont& font, const std::string& name)
    {
        return *font.mFontData->mFontLayerMap.at(name);
    }

    FontFixtures::SampleFiles mFiles;
    std::vector<std::unique_ptr<ImageFont>> mFonts;
};

typedef std::vector<std::string> Names;

} // namespace

TEST_F(ImageFontTest, DescriptorAndBinaryFormsLoadTheSameFont)
{
    ImageFont* text = Load(mFiles.descriptorPath);
    ImageFont* binary = Load(mFiles.datPath);
    ASSERT_TRUE(text->mFontData->mInitialized);
    ASSERT_TRUE(binary->mFontData->mInitialized);
    FontFixtures::ExpectSameFontData(*text->mFontData, *binary->mFontData);

    for (ImageFont* font : {text, binary}) {
        EXPECT_EQ(font->GetPointSize(), 20);
        EXPECT_EQ(font->GetDefaultPointSize(), 20);
        // The constructor already built the list, so the metrics below can be read without a call
        // to Prepare.
        EXPECT_TRUE(font->mActiveListValid);
        EXPECT_EQ(font->GetAscent(), 10);
        EXPECT_EQ(font->GetAscentPadding(), 1);
        EXPECT_EQ(font->GetHeight(), 14);
        EXPECT_EQ(font->GetLineSpacingOffset(), 2);
        EXPECT_EQ(font->GetMaxCharHeight(), 12);
        EXPECT_EQ(font->mTallestCharOffsetY, -2);
        EXPECT_EQ(ActiveNames(*font), Names{"FILL"});
        EXPECT_NE(font->mActiveLayerList.front().mScaledImage, nullptr);
        // The binary form must carry the character map too, not only the layers.
        EXPECT_EQ(font->GetMappedChar(L'b'), L'B');
        // SHADOW is missing from the list until this tag is set. The mixed case checks that tags
        // match regardless of case.
        font->AddTag("Shadow");
        EXPECT_EQ(ActiveNames(*font), (Names{"FILL", "SHADOW"}));
    }
    // The strings take in mapped lower-case letters, a space and repeated letter pairs. The two
    // forms are compared with each other, so no widths are fixed here.
    for (const std::wstring s : {L"AVB", L"ab v", L"VAVA"})
        EXPECT_EQ(text->StringWidth(s), binary->StringWidth(s));
}

TEST_F(ImageFontTest, ExtensionChoosesTheReaderInAnyCase)
{
    namespace fs = std::filesystem;
    struct Case {
        std::string file;
        const std::string* source;
        bool loads;
    };
    // E and F hold contents that do not fit their extension and must fail, which shows that the
    // extension picks the reader and the contents do not. H shows that only the last extension
    // counts.
    const Case cases[] = {
        {"fonts/A.TXT", &mFiles.descriptorPath, true},  {"fonts/B.Txt", &mFiles.descriptorPath, true},
        {"fonts/C.DAT", &mFiles.datPath, true},         {"fonts/D.dAt", &mFiles.datPath, true},
        {"fonts/E.dat", &mFiles.descriptorPath, false}, {"fonts/F.txt", &mFiles.datPath, false},
        {"fonts/G.bin", &mFiles.datPath, false},        {"fonts/H.txt.bak", &mFiles.descriptorPath, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::copy_file(*c.source, mResourceDir + c.file);
        // Capture starts before Load because the constructor does the reading, and anything it
        // logs would otherwise be missed.
        TandoTest::CaptureLog();
        ImageFont* font = Load(mResourceDir + c.file);
        std::string output = TandoTest::GetCapturedLog();
        EXPECT_EQ(font->mFontData->mInitialized, c.loads);
        EXPECT_EQ(font->mFontData->mFontLayerList.empty(), !c.loads || c.file == "fonts/F.txt");
        // With an extension that has no reader the font stays unloaded without a word in the log.
        if (c.file == "fonts/G.bin" || c.file == "fonts/H.txt.bak") {
            EXPECT_EQ(output, "");
        }
    }
}

TEST_F(ImageFontTest, UnloadedFontHasTheMetricsOfANewFont)
{
    ImageFont* font = Load(mResourceDir + "fonts/none.dat");
    EXPECT_FALSE(font->mFontData->mInitialized);
    // The data object exists even after a failed load, with this font as its one holder, so tests
    // may read mFontData without a null check.
    EXPECT_EQ(font->mFontData->mRefCount, 1);
    EXPECT_EQ(font->GetAscent(), 0);
    EXPECT_EQ(font->GetHeight(), 0);
    // The height of the tallest character starts at -1 rather than 0, and no layer has raised it.
    EXPECT_EQ(font->GetMaxCharHeight(), -1);
    EXPECT_EQ(font->GetDefaultPointSize(), 0);
    EXPECT_TRUE(font->mActiveLayerList.empty());
    EXPECT_EQ(font->StringWidth(L"AB"), 0);

    // Rebuilding an unloaded font changes nothing.
    font->mAscent = 5;
    // The 5 set above is a marker: a rebuild that reset the metrics first would bring the ascent
    // back to 0.
    font->GenerateActiveFontLayers();
    EXPECT_EQ(font->GetAscent(), 5);
}

TEST_F(ImageFontTest, EmptyBinaryFontMeasuresEverythingAsZero)
{
    const std::string path = mResourceDir + "fonts/Empty.dat";
    // A default DatFont gives a well-formed file with no layers. Unlike a missing file it counts
    // as loaded, yet it measures the same.
    FontFixtures::WriteFile(path, FontFixtures::MakeDat(FontFixtures::DatFont()));
    ImageFont* font = Load(path);
    EXPECT_TRUE(font->mFontData->mInitialized);
    EXPECT_TRUE(font->mActiveLayerList.empty());
    EXPECT_EQ(font->StringWidth(L"anything"), 0);
    EXPECT_EQ(font->GetMaxCharHeight(), -1);
}

TEST_F(ImageFontTest, LayersAreChosenByPointSize)
{
    ImageFont* font = FromText("CreateLayer Open;\nLayerPointRange Open 10 -1;\n"
                               "CreateLayer Closed;\nLayerPointRange Closed 10 20;\n"
                               "CreateLayer Any;\n");
    // Both ends of a range are included, and an upper end of -1 means no limit. So 10 and 20 still
    // choose CLOSED while 9 and 21 do not, and OPEN is chosen even at 400. A layer without a range
    // fits each size.
    const std::pair<int, Names> cases[] = {
        {9, {"ANY"}},          {10, {"OPEN", "CLOSED", "ANY"}}, {20, {"OPEN", "CLOSED", "ANY"}},
        {21, {"OPEN", "ANY"}}, {400, {"OPEN", "ANY"}},
    };
    for (const auto& c : cases) {
        font->SetPointSize(c.first);
        // Setting the size only marks the list as stale; the rebuild waits for the Prepare inside
        // ActiveNames.
        EXPECT_FALSE(font->mActiveListValid);
        EXPECT_EQ(ActiveNames(*font), c.second) << c.first;
        EXPECT_TRUE(font->mActiveListValid);
    }
}

TEST_F(ImageFontTest, LayersAreChosenByTags)
{
    ImageFont* font = FromText("CreateLayer Req;\nLayerRequireTags Req ('bold');\n"
                               "CreateLayer Exc;\nLayerExcludeTags Exc ('Bold');\n"
                               "CreateLayer Both;\nLayerRequireTags Both ('bold' 'italic');\n"
                               "CreateLayer None;\n");
    // With no tags set, REQ and BOTH lack what they require, while EXC has nothing to exclude it.
    EXPECT_EQ(ActiveNames(*font), (Names{"EXC", "NONE"}));
    EXPECT_TRUE(font->AddTag("bold"));
    // BOLD lets REQ in and shuts EXC out. BOTH still lacks ITALIC, as a layer needs all of its
    // required tags.
    EXPECT_EQ(ActiveNames(*font), (Names{"REQ", "NONE"}));
    EXPECT_TRUE(font->AddTag("ITALIC"));
    EXPECT_EQ(ActiveNames(*font), (Names{"REQ", "BOTH", "NONE"}));
    EXPECT_TRUE(font->RemoveTag("Bold"));
    // Only ITALIC is left, which is not enough for BOTH and no longer bars EXC.
    EXPECT_EQ(ActiveNames(*font), (Names{"EXC", "NONE"}));
}

TEST_F(ImageFontTest, TagsAreUpperCasedAndKeptOnce)
{
    ImageFont* font = FromText("CreateLayer A;\n");
    EXPECT_TRUE(font->AddTag("bold"));
    EXPECT_FALSE(font->mActiveListValid);
    EXPECT_EQ(font->mTags, Names{"BOLD"});
    // Makes the list valid again, so that the next check can tell whether a repeated tag disturbs
    // it.
    font->Prepare();
    // A tag already present in another case is refused and leaves the list valid, which spares a
    // needless rebuild.
    EXPECT_FALSE(font->AddTag("Bold"));
    EXPECT_TRUE(font->mActiveListValid);
    EXPECT_TRUE(font->HasTag("bold"));
    EXPECT_TRUE(font->RemoveTag("bold"));
    EXPECT_FALSE(font->HasTag("BOLD"));
    EXPECT_TRUE(font->mTags.empty());
    EXPECT_FALSE(font->RemoveTag("bold"));
}

TEST_F(ImageFontTest, MetricsCombineAcrossActiveLayers)
{
    ImageFont* font = FromText("CreateLayer A;\nLayerSetAscentPadding A 3;\nLayerSetLineSpacingOffset A 2;\n"
                               "LayerSetAscent A 12;\nLayerSetHeight A 15;\n"
                               "CreateLayer B;\nLayerSetAscentPadding B 1;\nLayerSetLineSpacingOffset B 5;\n"
                               "LayerSetAscent B 10;\n");
    // The layers are changed behind the font's back, which does not mark the list as stale. That
    // is why this test calls GenerateActiveFontLayers itself instead of Prepare.
    FontLayer& a = Layer(*font, "A");
    FontLayer& b = Layer(*font, "B");
    b.mDefaultHeight = 17; // B's height is 0, so its default height counts
    a.mMaxCharHeight = 9;
    a.mTallestCharOffsetY = 4;
    b.mMaxCharHeight = 9;
    b.mTallestCharOffsetY = 6;
    font->GenerateActiveFontLayers();
    // Padding takes the smallest value, 1 out of 3 and 1. The other metrics take the largest:
    // spacing 5 out of 2 and 5, ascent 12 out of 12 and 10, height 17 out of 15 and 17.
    EXPECT_EQ(font->GetAscentPadding(), 1);
    EXPECT_EQ(font->GetLineSpacingOffset(), 5);
    EXPECT_EQ(font->GetAscent(), 12);
    EXPECT_EQ(font->GetHeight(), 17);
    // Equal heights: the first layer's glyph stays the tallest.
    EXPECT_EQ(font->GetMaxCharHeight(), 9);
    EXPECT_EQ(font->mTallestCharOffsetY, 4);

    // At 10 against 9, B now has the tallest character, and the offset must come from the same
    // layer as the height: 6, not 4.
    b.mMaxCharHeight = 10;
    font->GenerateActiveFontLayers();
    EXPECT_EQ(font->mTallestCharOffsetY, 6);

    // A single active layer gives its own values, even where they are lower
    // than the starting ones.
    a.mRequiredTags = {"X"};
    b.mAscentPadding = -4;
    b.mMaxCharHeight = -7;
    // The tag X required above is not set on the font, so A drops out and B is left alone. Its -7
    // lies below the -1 of a font without layers, so a plain maximum against that start would lose
    // it.
    font->GenerateActiveFontLayers();
    EXPECT_EQ(font->GetAscentPadding(), -4);
    EXPECT_EQ(font->GetMaxCharHeight(), -7);
}

TEST_F(ImageFontTest, ScaleRoundsTheMetricsAndLeavesLayersWithoutImages)
{
    ImageFont* font = Load(mFiles.descriptorPath);
    Layer(*font, "FILL").mAscent = 11;
    Layer(*font, "FILL").mAscentPadding = -3;
    font->AddTag("shadow");
    font->SetScale(1.5);
    EXPECT_FALSE(font->mActiveListValid);
    TandoTest::CaptureLog();
    font->Prepare();
    // One line for each active layer, FILL and SHADOW, since neither gets an image at this scale.
    EXPECT_EQ(TandoTest::GetCapturedLog(), "**** UNSUPPORTED ****\n**** UNSUPPORTED ****\n");
    // The rounding goes away from zero on both sides, hence an ascent and a padding that both end
    // in a half: 11 * 1.5 and -3 * 1.5.
    EXPECT_EQ(font->GetAscent(), 17);        // 16.5 + 0.501, truncated
    EXPECT_EQ(font->GetAscentPadding(), -5); // -4.5 - 0.501, truncated
    // 14 * 1.5 is already whole, as are 12 * 1.5 and -2 * 1.5 below, so rounding must not push
    // them further.
    EXPECT_EQ(font->GetHeight(), 21);
    EXPECT_EQ(font->GetMaxCharHeight(), 18);
    EXPECT_EQ(font->mTallestCharOffsetY, -3);
    // Layers without an image stay in the list, so code that walks it must expect a null
    // mScaledImage.
    ASSERT_EQ(font->mActiveLayerList.size(), 2u);
    for (const Tando::ActiveFontLayer& layer : font->mActiveLayerList)
        EXPECT_EQ(layer.mScaledImage, nullptr);
}

TEST_F(ImageFontTest, LayerDesignedForAnotherPointSizeHasNoImage)
{
    ImageFont* font = Load(mFiles.descriptorPath);
    font->AddTag("shadow");
    font->Prepare();
    ASSERT_EQ(font->mActiveLayerList.size(), 2u);
    // At the font's default size of 20 SHADOW does have its image, so the null further down comes
    // from the change of size.
    EXPECT_NE(font->mActiveLayerList.back().mScaledImage, nullptr);

    font->SetPointSize(30);
    TandoTest::CaptureLog();
    font->Prepare();
    // A single line, for SHADOW alone.
    EXPECT_EQ(TandoTest::GetCapturedLog(), "**** UNSUPPORTED ****\n");
    // FILL is drawn at any size, SHADOW only at its own.
    EXPECT_EQ(font->mActiveLayerList.front().mScaledImage, static_cast<Tando::Image*>(Layer(*font, "FILL").mImage));
    EXPECT_EQ(font->mActiveLayerList.back().mScaledImage, nullptr);
}

TEST_F(ImageFontTest, CopiesShareTheDataAndOutliveTheOriginal)
{
    auto original = std::make_unique<ImageFont>(mApp.get(), mFiles.descriptorPath);
    original->AddTag("shadow");
    // Leaves the active list stale, which the first copy relies on below.
    original->SetPointSize(25);
    original->SetScale(1.0);
    std::unique_ptr<Tando::Font> copy(original->Duplicate());
    ImageFont* font = static_cast<ImageFont*>(copy.get());
    EXPECT_EQ(font->mFontData, original->mFontData);
    // The count follows the holders: 2 with this copy, 3 once second exists, and 2 again when the
    // original goes.
    EXPECT_EQ(font->mFontData->mRefCount, 2);
    EXPECT_EQ(font->mTags, Names{"SHADOW"});
    EXPECT_EQ(font->GetPointSize(), 25);
    // The active list was not valid, so the copy builds its own.
    EXPECT_FALSE(font->mActiveListValid);
    EXPECT_TRUE(font->mActiveLayerList.empty());

    original->Prepare();
    // Copied from a prepared font, so the list and the metrics come along and no rebuild is
    // needed.
    ImageFont second(*original);
    EXPECT_TRUE(second.mActiveListValid);
    EXPECT_EQ(second.mActiveLayerList.size(), 2u);
    EXPECT_EQ(second.GetAscent(), original->GetAscent());
    EXPECT_EQ(font->mFontData->mRefCount, 3);

    original.reset();
    EXPECT_EQ(font->mFontData->mRefCount, 2);
    // The list is first built here, after the original has gone, so it can rest only on the shared
    // data.
    EXPECT_EQ(ActiveNames(*font), (Names{"FILL", "SHADOW"}));
    EXPECT_EQ(font->GetAscent(), 10);
    EXPECT_GT(font->StringWidth(L"AB"), 0);
    copy.reset(); // the last holder deletes the data; the leak checker sees it otherwise
}

TEST_F(ImageFontTest, CopiedActiveLayersOwnCopiesOfOwnedImages)
{
    ImageFont* font = Load(mFiles.descriptorPath);
    std::vector<uint32_t> pixels(8 * 4, 0xFFFFFFFFu);
    Tando::ActiveFontLayer& active = font->mActiveLayerList.front();
    // Puts in an image that the layer owns, by setting the flag along with the pointer. A copy
    // that took over just the pointer would have both fonts delete the same image.
    active.mScaledImage = new Tando::DDImage(PIXEL_FORMAT_RGBA8888, 8, 4, pixels.data());
    active.mOwnsImage = true;

    auto copy = std::make_unique<ImageFont>(*font);
    Tando::ActiveFontLayer& copied = copy->mActiveLayerList.front();
    ASSERT_NE(copied.mScaledImage, nullptr);
    EXPECT_NE(copied.mScaledImage, active.mScaledImage);
    EXPECT_TRUE(copied.mOwnsImage);
    EXPECT_EQ(copied.mScaledImage->GetWidth(), 8);

    {
        // The copy is drawn through the batch; draw it before its source goes.
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        Tando::FlushGraphics();
    }
    // From here on font and active dangle. Only copied may still be used, as it lies in copy,
    // which mFonts does not hold.
    mFonts.clear(); // the original and its image go
    EXPECT_EQ(copied.mScaledImage->GetHeight(), 4);
}

TEST_F(ImageFontTest, CharacterMapSubstitutes)
{
    ImageFont* font = Load(mFiles.descriptorPath);
    EXPECT_EQ(font->GetMappedChar(L'a'), L'A');
    EXPECT_EQ(font->GetMappedChar(L'v'), L'V');
    EXPECT_EQ(font->GetMappedChar(L'A'), L'A');
    // A character without a mapping comes back as it is, and so does 0.
    EXPECT_EQ(font->GetMappedChar(L'x'), L'x');
    EXPECT_EQ(font->GetMappedChar(0), 0);

    ImageFont* plain = FromText("CreateLayer A;\n");
    EXPECT_EQ(plain->GetMappedChar(L'a'), L'a');
}

TEST_F(ImageFontTest, DefinesReadBackAsText)
{
    ImageFont* font = Load(mFiles.descriptorPath);
    // A list reads back in parentheses with a comma and a space between elements, nested lists
    // likewise. An unknown name gives an empty string, not an error.
    EXPECT_EQ(font->GetDefine(L"chars"), L"(A, B, V)");
    EXPECT_EQ(font->GetDefine(L"RECTS"), L"((0, 0, 6, 10), (6, 0, 7, 12), (13, 0, 6, 10))");
    EXPECT_EQ(font->GetDefine(L"nothing"), L"");
    ImageFont* binary = Load(mFiles.datPath);
    // The binary form does not bring the descriptor's defines along, so a name the text form knows
    // reads as empty here.
    EXPECT_EQ(binary->GetDefine(L"chars"), L"");
}

TEST_F(ImageFontTest, LegacyConstructorBuildsOneLayer)
{
    const std::string widths = mResourceDir + "fonts/legacy.txt";
    FontFixtures::WriteText(widths, "5 20\na 7\nb 9\n");
    std::vector<uint32_t> pixels(16 * 11, 0xFFFFFFFFu);
    // The strip goes to the font as a raw pointer, and the test does not delete it.
    Tando::DDImage* strip = new Tando::DDImage(PIXEL_FORMAT_RGBA8888, 16, 11, pixels.data());
    mFonts.push_back(std::make_unique<ImageFont>(strip, widths));
    ImageFont* font = mFonts.back().get();
    ASSERT_TRUE(font->mFontData->mInitialized);
    EXPECT_EQ(font->GetPointSize(), 0);
    // The ascent is the 20 from the first line of the widths file, while the height is the strip's
    // own 11 rows.
    EXPECT_EQ(font->GetAscent(), 20);
    EXPECT_EQ(font->GetHeight(), 11);
    ASSERT_EQ(font->mActiveLayerList.size(), 1u);
    EXPECT_EQ(font->mActiveLayerList.front().mScaledImage, strip);
    // The mapping runs the other way from the sample font's: this file lists lower-case letters,
    // so upper case maps down to them.
    EXPECT_EQ(font->GetMappedChar(L'A'), L'a');
    // The widths of a and b from the file, 7 + 9.
    EXPECT_EQ(font->StringWidth(L"ab"), 16);
}

TEST_F(ImageFontTest, PrepareRebuildsOnlyWhenSomethingChanged)
{
    ImageFont* font = Load(mFiles.descriptorPath);
    // Writing to the layer directly does not mark the list as stale, so Prepare must keep the old
    // ascent of 10.
    Layer(*font, "FILL").mAscent = 30;
    font->Prepare();
    EXPECT_EQ(font->GetAscent(), 10);
    // Even the same size marks the list as stale, so this serves to force a rebuild.
    font->SetPointSize(font->GetPointSize());
    font->Prepare();
    EXPECT_EQ(font->GetAscent(), 30);
    font->WriteToCache("any", "thing");
    EXPECT_EQ(font->GetAscent(), 30);
}
