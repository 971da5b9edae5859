// Filling the catalogues from an XML manifest: defaults, attributes, atlases
// with their entries, and the failure texts with line and file.

#include "support/ResourceFixtures.h"

#include "TandoAppFramework/Resources/XMLElement.h"
#include "TandoAppFramework/Resources/XMLParser.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ResourceFixtures;
using Tando::ResourceManager;

namespace {

// Feeds small XML fragments to the manager's ParseResources and then inspects the catalogues
// directly. Parse sets up by hand the state that call works on, namely the parser, the current
// group and that group's list, and Find and GroupIds read back what was filed. No resource is
// loaded; paths are only resolved.
class ManifestTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // Parsing looks up the file of each path and fails with "File not found" if there is none.
        // The content does not matter, so one byte is written.
        for (const char* file : {"images/foo.png", "images/bar.png", "images/at.png", "sounds/pop.caf", "fonts/f.txt"})
            WriteFile(mResourceDir + file, Bytes{1});
    }

    // Reads the content of the manifest's one group element, "G".
    bool Parse(const std::string& groupContent, const std::string& fileName = "")
    {
        std::string text = "<Resources id=\"G\">" + groupContent + "</Resources>";
        Tando::XMLParser parser;
        if (fileName.empty()) {
            parser.SetStringSource(text);
        } else {
            // The temporary stream is closed at the end of this statement, so the text is
            // completely on disk before the parser opens the file.
            std::ofstream(fileName) << text;
            EXPECT_TRUE(parser.OpenFile(fileName));
        }
        // Takes the opening Resources element off the parser, because ParseResources expects to
        // begin with the content of the group.
        Tando::XMLElement group;
        EXPECT_TRUE(parser.NextElement(&group));
        mManager->mXMLParser = &parser;
        mManager->mCurGroup = "G";
        // Creates the list for "G" if there is none yet. New records are added to it through this
        // pointer, in addition to their catalogue.
        mManager->mCurGroupList = &mManager->mGroupLists["G"];
        bool ok = mManager->ParseResources();
        // The parser is a local of this helper, so the manager must not keep the pointer past the
        // return.
        mManager->mXMLParser = nullptr;
        return ok;
    }
    // Gives null for an unknown id, so that a test can assert on it before reading fields. The
    // cast is unchecked: T must be the record type that the given map holds.
    template <typename T>
    T* Find(ResourceManager::ResMap& map, const std::string& id)
    {
        auto found = map.find(id);
        return found == map.end() ? nullptr : static_cast<T*>(found->second);
    }
    // Lists the ids in filing order across all kinds, which the separate catalogues cannot show.
    std::vector<std::string> GroupIds()
    {
        std::vector<std::string> ids;
        for (ResourceManager::BaseRes* res : mManager->mGroupLists["G"])
            ids.push_back(res->mId);
        return ids;
    }
};

} // namespace

TEST_F(ManifestTest, AGroupFillsEveryKindWithDefaultsAndAttributes)
{
    ASSERT_TRUE(Parse("\n<SetDefaults path=\"images\" idprefix=\"A_\"/>\n"
                      "<image path=\"foo.png\" format=\"R5G6B5\" alphacolor=\"ff0000\" variant=\"v\" nopal=\"\""
                      " rows=\"2\" cols=\"4\" anim=\"Loop\" framedelay=\"4\" perframedelay=\"10,20,,30\""
                      " alphaimage=\"m.png\"/>\n"
                      "<image id=\"PLAIN\" path=\"bar.png\"/>\n"
                      "<image path=\"!program\" id=\"PROG\"/>\n"
                      "<sound path=\"../sounds/pop\" volume=\"0.5\" pan=\"-10\"/>\n"
                      "<font path=\"../fonts/f.txt\" image=\"strip.png\" tags=\"X Y\"/>\n"
                      "<atlas path=\"at.png\">\n"
                      "  <atlas-entry id=\"E1\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>\n"
                      "  <SetDefaults idprefix=\"B_/\" path=\"ignored\"/>\n"
                      "  <atlas-entry id=\"E2\" x=\"5\" y=\"6\" width=\"7\" height=\"8\" cols=\"2\" anim=\"once\""
                      " framedelay=\"9\" begindelay=\"1\" enddelay=\"2\" framemap=\"3\"/>\n"
                      "</atlas>\n"
                      "<image id=\"AFTER\" path=\"bar.png\"/>\n"))
        << mManager->GetErrorText();
    EXPECT_FALSE(mManager->HadError()) << mManager->GetErrorText();

    // Without an id, the name comes from the file: "foo.png" gives "foo", and the default prefix
    // makes it "A_foo".
    auto* foo = Find<ResourceManager::ImageRes>(mManager->mImageMap, "A_foo");
    ASSERT_NE(foo, nullptr);
    EXPECT_EQ(foo->mPath, "images/foo.png");
    EXPECT_EQ(foo->mGroup, "G");
    EXPECT_TRUE(foo->mR5G6B5);
    EXPECT_FALSE(foo->mA4R4G4B4 || foo->mA8R8G8B8 || foo->mA1R5G5B5);
    EXPECT_EQ(foo->mAlphaColor, 0x00FF0000u);
    EXPECT_EQ(foo->mVariant, "v");
    // The attribute is present but empty, which does not switch this option on. The style
    // attributes of a system font behave differently, as a later test shows.
    EXPECT_FALSE(foo->mNoPalette);
    EXPECT_TRUE(foo->mNoAlpha);
    // The default path is put in front of the alpha image, whereas the font's image further down
    // keeps its path as written.
    EXPECT_EQ(foo->mAlphaImage, "images/m.png");
    EXPECT_EQ(foo->mRows, 2);
    EXPECT_EQ(foo->mCols, 4);
    EXPECT_EQ(foo->mAnimInfo.mType, 3);
    EXPECT_EQ(foo->mAnimInfo.mFrameDelay, 4);
    // The empty item reads 0, which completing the animation fills with the frame delay.
    EXPECT_EQ(foo->mAnimInfo.mPerFrameDelays, (std::vector<int>{10, 20, 4, 30}));
    // With 2 rows and 4 columns the count is 4, which is also the number of delays given.
    EXPECT_EQ(foo->mAnimInfo.mFrameCount, 4) << "completed over the larger of rows and columns";
    EXPECT_EQ(foo->mXMLAttributes.at(L"variant"), L"v");

    auto* plain = Find<ResourceManager::ImageRes>(mManager->mImageMap, "A_PLAIN");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mAnimInfo.mType, 0);
    EXPECT_EQ(plain->mAlphaColor, 0x00FFFFFFu);
    EXPECT_EQ(plain->mRows, 1);
    auto* prog = Find<ResourceManager::ImageRes>(mManager->mImageMap, "A_PROG");
    ASSERT_NE(prog, nullptr);
    // A path starting with "!program" marks an image the program will supply. It gets neither the
    // default path in front nor a search for a file.
    EXPECT_TRUE(prog->mFromProgram);
    EXPECT_EQ(prog->mPath, "!program");

    auto* sound = Find<ResourceManager::SoundRes>(mManager->mSoundMap, "A_pop");
    ASSERT_NE(sound, nullptr);
    // The default path is joined as plain text, so the ".." stays in the result. The ending was
    // absent in the manifest and was added from the file that was found.
    EXPECT_EQ(sound->mPath, "images/../sounds/pop.caf");
    // No sound id is taken until the sound is really loaded.
    EXPECT_EQ(sound->mSoundId, -1);
    EXPECT_EQ(sound->mVolume, 0.5);
    EXPECT_EQ(sound->mPanning, -10);

    auto* font = Find<ResourceManager::FontRes>(mManager->mFontMap, "A_f");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->mPath, "images/../fonts/f.txt");
    EXPECT_EQ(font->mImagePath, "strip.png");
    EXPECT_EQ(font->mTags, "X Y");
    EXPECT_FALSE(font->mSysFont);

    auto* atlas = Find<ResourceManager::AtlasRes>(mManager->mAtlasMap, "A_at");
    ASSERT_NE(atlas, nullptr);
    auto* e1 = Find<ResourceManager::AtlasImageRes>(mManager->mAtlasImageMap, "A_E1");
    // A SetDefaults inside an atlas changes the prefix from that point on, so E1 keeps "A_" and E2
    // gets the new one. The slash at the end of "B_/" is dropped.
    auto* e2 = Find<ResourceManager::AtlasImageRes>(mManager->mAtlasImageMap, "B_E2");
    ASSERT_NE(e1, nullptr);
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(e1->mAtlas, atlas);
    EXPECT_EQ(e1->mPath, "");
    // Checks the four values as one sum: 1 + 2 + 3 + 4.
    EXPECT_EQ(e1->mX + e1->mY + e1->mWidth + e1->mHeight, 10);
    EXPECT_EQ(e2->mCols, 2);
    EXPECT_EQ(e2->mAnimType, 1);
    EXPECT_EQ(e2->mFrameDelay, 9);
    EXPECT_EQ(e2->mBeginDelay, 1);
    EXPECT_EQ(e2->mEndDelay, 2);
    EXPECT_EQ(e2->mFrameMap, std::vector<int>{3});
    EXPECT_EQ(atlas->mEntries, (std::list<ResourceManager::AtlasImageRes*>{e1, e2}));
    // AFTER also shows that the path given inside the atlas had no effect: "bar.png" exists under
    // images and was found there.
    EXPECT_NE(Find<ResourceManager::ImageRes>(mManager->mImageMap, "A_AFTER"), nullptr)
        << "the group-level prefix is back after the atlas";

    // Entries are filed right after their atlas, in document order, and so belong to the group
    // like every other record.
    EXPECT_EQ(GroupIds(), (std::vector<std::string>{"A_foo", "A_PLAIN", "A_PROG", "A_pop", "A_f", "A_at", "A_E1",
                                                    "B_E2", "A_AFTER"}));
    // The prefix is put aside while an atlas is read, and the saved copy is emptied once it has
    // been restored.
    EXPECT_EQ(mManager->mSavedIdPrefix, "");
}

// Here the prefix to restore is an empty one. It has to be put back all the same, or the image
// after the atlas would be filed as "B_I".
TEST_F(ManifestTest, WithoutAGroupLevelPrefixTheAtlasPrefixEndsWithTheAtlas)
{
    ASSERT_TRUE(Parse("<atlas path=\"images/at.png\"><SetDefaults idprefix=\"B_\"/>"
                      "<atlas-entry id=\"E\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></atlas>"
                      "<image id=\"I\" path=\"images/foo.png\"/>"));
    EXPECT_EQ(mManager->mAtlasImageMap.count("B_E"), 1u);
    EXPECT_EQ(mManager->mImageMap.count("I"), 1u);
}

// Both spellings must join with exactly one slash, giving "images/foo.png" and "images/bar.png".
TEST_F(ManifestTest, ASetDefaultsPathWithOrWithoutItsSlashIsTheSame)
{
    ASSERT_TRUE(Parse("<SetDefaults path=\"images/\"/><image id=\"A\" path=\"foo.png\"/>"
                      "<SetDefaults path=\"images\"/><image id=\"B\" path=\"bar.png\"/>"));
    EXPECT_EQ(mManager->mImageMap.at("A")->mPath, "images/foo.png");
    EXPECT_EQ(mManager->mImageMap.at("B")->mPath, "images/bar.png");
}

TEST_F(ManifestTest, FailuresGiveTheirTextsWithTheLine)
{
    struct Case {
        std::string content;
        std::string text;
    };
    // An empty path counts as no path, and a point size of 0 as no size. For an atlas, the kind of
    // child decides the text: a foreign element, a nested atlas and no entries at all are told
    // apart.
    std::vector<Case> cases = {
        {"<image path=\"images/foo.png\"><x/></image>", "Unexpected element found."},
        {"<SetDefaults><x/></SetDefaults>", "Unexpected element found."},
        {"<bogus/>", "Invalid Section 'bogus'"},
        {"hello", "Element Not Expected 'hello'"},
        {"<atlas path=\"images/at.png\"></atlas>", "Atlas should contain AtlasEntry elements."},
        {"<atlas path=\"images/at.png\"><image path=\"x\"/></atlas>",
         "Atlas group should only contain AtlasEntry and SetDefaults elements."},
        {"<atlas path=\"images/at.png\"><atlas-entry x=\"1\" y=\"1\" width=\"1\" height=\"1\"/><atlas path=\"b\"/>"
         "</atlas>",
         "Atlas end element not found."},
        {"<image/>", "No path specified."},
        {"<sound path=\"\"/>", "No path specified."},
        {"<image id=\"D\" path=\"images/foo.png\"/><image id=\"D\" path=\"images/bar.png\"/>",
         "Resource already defined."},
        {"<font path=\"!sys:Arial\"/>", "SysFont needs point size"},
        {"<font path=\"!sys:Arial\" size=\"0\"/>", "SysFont needs point size"},
        {"<atlas path=\"images/at.png\"><atlas-entry y=\"1\" width=\"1\" height=\"1\"/></atlas>",
         "AtlasEntry needs a 'x' attribute."},
        {"<atlas path=\"images/at.png\"><atlas-entry x=\"1\" width=\"1\" height=\"1\"/></atlas>",
         "AtlasEntry needs a 'y' attribute."},
        {"<atlas path=\"images/at.png\"><atlas-entry x=\"1\" y=\"1\" height=\"1\"/></atlas>",
         "AtlasEntry needs a 'width' attribute."},
        {"<atlas path=\"images/at.png\"><atlas-entry x=\"1\" y=\"1\" width=\"1\"/></atlas>",
         "AtlasEntry needs a 'height' attribute."},
        {"<image path=\"images/foo.png\" anim=\"spin\"/>", "Invalid animation type."},
        {"<image path=\"images/none.png\"/>", "File not found: images/none.png"},
    };
    for (const Case& c : cases) {
        // A new manager for every case drops the ids already filed and the first error text, which
        // would hide the later ones.
        mManager = std::make_unique<ResourceManager>(mApp.get());
        // Parse runs first, so HadError is asked about this content. The case fails only if
        // parsing succeeds and no error was recorded.
        EXPECT_FALSE(Parse(c.content) && mManager->HadError() == false) << c.content;
        EXPECT_EQ(mManager->GetErrorText(), c.text + " on Line 1") << c.content;
    }
}

TEST_F(ManifestTest, FailuresNameTheFile)
{
    std::string file = mResourceDir + "manifest.xml";
    EXPECT_FALSE(Parse("\n\n<bogus/>", file));
    EXPECT_EQ(mManager->GetErrorText(), "Invalid Section 'bogus' on Line 3 in File '" + file + "'");
}

TEST_F(ManifestTest, FailedRecordsStayFiledAndTheFirstOfTwoIdsStays)
{
    // The entry lacks its x attribute, yet it is found in the catalogue: a record is filed before
    // all its attributes have been read, and a failure does not take it out again.
    EXPECT_FALSE(Parse("<atlas path=\"images/at.png\"><atlas-entry id=\"E\" y=\"1\"/></atlas>"));
    EXPECT_EQ(mManager->mAtlasImageMap.count("E"), 1u);

    mManager = std::make_unique<ResourceManager>(mApp.get());
    // The second D must replace neither the first record's path nor add itself to the group list,
    // so one id still stands for one record.
    EXPECT_FALSE(Parse("<image id=\"D\" path=\"images/foo.png\"/><image id=\"D\" path=\"images/bar.png\"/>"));
    EXPECT_EQ(mManager->mImageMap.at("D")->mPath, "images/foo.png");
    EXPECT_EQ(GroupIds(), std::vector<std::string>{"D"});
}

TEST_F(ManifestTest, ASystemFontKeepsItsNameAndStyle)
{
    // Style attributes count by being present, whatever their value: bold="no" makes the font bold
    // and the empty underline turns underlining on. The "!sys:" prefix is cut off, and no font
    // file is looked for.
    ASSERT_TRUE(Parse("<font id=\"S\" path=\"!sys:Arial\" size=\"12\" bold=\"no\" underline=\"\"/>"));
    auto* font = Find<ResourceManager::FontRes>(mManager->mFontMap, "S");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->mSysFont);
    EXPECT_EQ(font->mPath, "Arial");
    EXPECT_EQ(font->mSize, 12);
    EXPECT_TRUE(font->mBold);
    EXPECT_TRUE(font->mUnderline);
    EXPECT_FALSE(font->mItalic);
    EXPECT_FALSE(mManager->HadError());
}

TEST(ReadIntVector, ReadsANumberAtTheStartAndAfterEveryComma)
{
    struct Case {
        std::wstring text;
        std::vector<int> list;
    };
    for (const Case& c :
         std::vector<Case>{{L"10,20,,30", {10, 20, 0, 30}}, {L"", {0}}, {L" 7 , x,-3", {7, 0, -3}}, {L"1,", {1, 0}}}) {
        // Starts with a value in it to show that the list is replaced and not added to. Each item
        // without a number gives 0, so "1," yields two values and an empty text yields one; blanks
        // around a number are ignored.
        std::vector<int> list = {99};
        Tando::ReadIntVector(c.text, list);
        EXPECT_EQ(list, c.list);
    }
}

TEST(ReadIntVector, ReadsALongListWhole)
{
    // Long enough that copying the rest of the text per number would crawl.
    std::wstring text;
    const int count = 200000;
    // Every number is followed by a comma, the last one too. The empty item after it reads as 0,
    // which makes the list one longer than count.
    for (int i = 0; i < count; ++i)
        text += std::to_wstring(i % 1000) + L",";
    std::vector<int> list;
    Tando::ReadIntVector(text, list);
    ASSERT_EQ(list.size(), static_cast<size_t>(count + 1));
    // The last real number is 199999 % 1000, which is 999.
    EXPECT_EQ(list[count - 1], (count - 1) % 1000);
    EXPECT_EQ(list[count], 0);
}

// A broken document stops the group; its text stays with the XML parser.
TEST_F(ManifestTest, AnXMLErrorEndsTheGroupWithoutAManagerText)
{
    // The second image is closed by the wrong tag, which is an error of the document itself. The
    // manager records nothing for it, so a caller has to go by the false result and ask the XML
    // parser for the reason.
    EXPECT_FALSE(Parse("<image id=\"A\" path=\"images/foo.png\"/><image path=\"images/bar.png\"></sound>"));
    EXPECT_EQ(mManager->GetErrorText(), "");
    EXPECT_FALSE(mManager->HadError());
    EXPECT_EQ(mManager->mImageMap.count("A"), 1u) << "records filed before the error stay";
}
