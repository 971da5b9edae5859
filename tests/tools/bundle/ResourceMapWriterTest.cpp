// The resource maps written by the bundle tool, read back by the real
// resource manager: every field of every kind arrives, and records that the
// format or the bundle cannot hold are refused before anything is written.

#include "tools/bundle/ResourceMapWriter.h"

#include "TandoAppFramework/Resources/ResourceManager.h"
#include "support/ResourceFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using Tando::ResourceManager;
using ZindleBundle::MapAtlasEntry;
using ZindleBundle::MapFont;
using ZindleBundle::MapImage;
using ZindleBundle::MapSound;
using ZindleBundle::ResourceMapWriter;

namespace {

// Both fixture tests start from Sample(), a writer holding one valid record of each kind. The
// first writes it under MapDir() and compares what mManager reads back. The second adds one bad
// record to a fresh Sample() per case. Changing a value in Sample() therefore means changing the
// expectations that repeat it, and the cases that build on its ids and sizes.
class ResourceMapWriterTest : public ResourceFixtures::ResourceTest {
protected:
    // The subfolder is appended without a separator, so mResourceDir has to end in a slash.
    std::string MapDir() { return mResourceDir + "data_res/1024x768/"; }

    // One record of each kind, every field away from its default.
    static ResourceMapWriter Sample()
    {
        ResourceMapWriter writer;
        MapImage image;
        image.mId = "IMAGE_CELS";
        image.mGroup = "Game";
        image.mPath = "images/1024x768/CELS.png";
        // Two rows of three cels make six frames. At a frame delay of 4 that gives the total time
        // of 24 expected after reading back.
        image.mRows = 2;
        image.mCols = 3;
        image.mA8R8G8B8 = true;
        image.mAnimType = 3;
        image.mFrameDelay = 4;
        writer.AddImage(image);
        MapImage atlas;
        atlas.mId = "IMAGE_SHEET";
        atlas.mGroup = "Dialog";
        atlas.mPath = "images/1024x768/Sheet.png";
        // These dimensions bound the entries: IMAGE_PIECE spans x 10 to 40 and y 20 to 35, well
        // inside, while a refusal case below reaches just past the width.
        atlas.mWidth = 100;
        atlas.mHeight = 50;
        writer.AddAtlas(atlas);
        MapAtlasEntry entry;
        entry.mId = "IMAGE_PIECE";
        entry.mGroup = "Dialog";
        entry.mAtlasId = "IMAGE_SHEET";
        entry.mX = 10;
        entry.mY = 20;
        entry.mWidth = 30;
        entry.mHeight = 15;
        entry.mCols = 2;
        entry.mAnimType = 3;
        entry.mFrameDelay = 5;
        // One value for each of the entry's two columns. The values differ and the frame map is
        // reversed, so a list read back in the wrong order would show.
        entry.mPerFrameDelay = {1, 2};
        entry.mFrameMap = {1, 0};
        writer.AddAtlasEntry(entry);
        MapFont font;
        font.mId = "FONT_MAIN";
        font.mGroup = "Dialog";
        font.mPath = "fonts/1024x768/Main.dat";
        font.mTags = "SHADOW, FLAT";
        font.mSize = 24;
        writer.AddFont(font);
        MapSound sound;
        sound.mId = "SOUND_POP";
        sound.mGroup = "Game";
        sound.mPath = "sounds/POP.caf";
        sound.mVolume = 0.5;
        sound.mPanning = 20;
        writer.AddSound(sound);
        return writer;
    }
};

} // namespace

TEST_F(ResourceMapWriterTest, EveryFieldReadsBackThroughTheManager)
{
    std::string error;
    // The maps must be on disk before the manager reads them, so a failed write ends the test here
    // with the writer's own message.
    ASSERT_TRUE(Sample().Write(MapDir(), &error)) << error;
    std::string console = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(console, ""); // no wrong marker, duplicate or missing atlas
    EXPECT_FALSE(mManager->HadError());

    // The count is asserted first because indexing a map with a missing key inserts an empty
    // value, and the lines below dereference the pointer they get.
    ASSERT_EQ(mManager->mImageMap.count("IMAGE_CELS"), 1u);
    auto* image = static_cast<ResourceManager::ImageRes*>(mManager->mImageMap["IMAGE_CELS"]);
    EXPECT_EQ(image->mGroup, "Game");
    EXPECT_EQ(image->mPath, "images/1024x768/CELS.png");
    EXPECT_EQ(image->mRows, 2);
    EXPECT_EQ(image->mCols, 3);
    EXPECT_TRUE(image->mA8R8G8B8);
    EXPECT_FALSE(image->mA4R4G4B4);
    // Sample() sets no alpha colour, so this is the value an image reads back with when none is
    // chosen.
    EXPECT_EQ(image->mAlphaColor, 0x00FFFFFFu);
    EXPECT_EQ(image->mAnimInfo.mType, 3);
    EXPECT_EQ(image->mAnimInfo.mFrameDelay, 4);
    EXPECT_EQ(image->mAnimInfo.mFrameCount, 6);
    EXPECT_EQ(image->mAnimInfo.mTotalTime, 24);

    ASSERT_EQ(mManager->mAtlasMap.count("IMAGE_SHEET"), 1u);
    auto* atlas = static_cast<ResourceManager::AtlasRes*>(mManager->mAtlasMap["IMAGE_SHEET"]);
    // The atlas was given no animation, so it reads back as type 0 with a single frame.
    EXPECT_EQ(atlas->mAnimInfo.mType, 0);
    EXPECT_EQ(atlas->mAnimInfo.mFrameCount, 1);
    ASSERT_EQ(atlas->mEntries.size(), 1u);

    auto* entry = static_cast<ResourceManager::AtlasImageRes*>(mManager->mAtlasImageMap["IMAGE_PIECE"]);
    ASSERT_NE(entry, nullptr);
    // Comparing pointers shows that the atlas id written with the entry was resolved to the very
    // record held in mAtlasMap.
    EXPECT_EQ(entry->mAtlas, atlas);
    EXPECT_EQ(entry->mGroup, "Dialog");
    EXPECT_EQ(entry->mX, 10);
    EXPECT_EQ(entry->mY, 20);
    EXPECT_EQ(entry->mWidth, 30);
    EXPECT_EQ(entry->mHeight, 15);
    EXPECT_EQ(entry->mRows, 1);
    EXPECT_EQ(entry->mCols, 2);
    EXPECT_EQ(entry->mAnimType, 3);
    EXPECT_EQ(entry->mFrameDelay, 5);
    EXPECT_EQ(entry->mPerFrameDelay, (std::vector<int>{1, 2}));
    EXPECT_EQ(entry->mFrameMap, (std::vector<int>{1, 0}));

    auto* font = static_cast<ResourceManager::FontRes*>(mManager->mFontMap["FONT_MAIN"]);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->mPath, "fonts/1024x768/Main.dat");
    EXPECT_EQ(font->mImagePath, "");
    EXPECT_EQ(font->mTags, "SHADOW, FLAT");
    EXPECT_FALSE(font->mSysFont);
    EXPECT_EQ(font->mSize, 24);

    auto* sound = static_cast<ResourceManager::SoundRes*>(mManager->mSoundMap["SOUND_POP"]);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->mSoundId, -1);
    EXPECT_DOUBLE_EQ(sound->mVolume, 0.5);
    EXPECT_EQ(sound->mPanning, 20);

    // Dialog holds the atlas, its entry and the font, so an atlas and its entries count
    // separately. Game holds the image and the sound.
    EXPECT_EQ(mManager->GetNumResources("Dialog"), 3);
    EXPECT_EQ(mManager->GetNumResources("Game"), 2);
}

TEST_F(ResourceMapWriterTest, RecordsTheFormatCannotHoldAreRefusedBeforeWriting)
{
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each changes
        // only the writer it is handed.
        void (*spoil)(ResourceMapWriter&);
    } cases[] = {
        {"id of 256 bytes",
         [](ResourceMapWriter& w) {
             MapImage i;
             i.mId = std::string(256, 'A');
             i.mGroup = "G";
             i.mPath = "images/a.png";
             w.AddImage(i);
         }},
        {"group of 256 bytes",
         [](ResourceMapWriter& w) {
             MapSound s;
             s.mId = "SOUND_X";
             s.mGroup = std::string(256, 'g');
             s.mPath = "sounds/x.caf";
             w.AddSound(s);
         }},
        {"duplicate id",
         [](ResourceMapWriter& w) {
             MapSound s;
             // Sample() already holds a sound with this id; the rest of the record is valid.
             s.mId = "SOUND_POP";
             s.mGroup = "G";
             s.mPath = "sounds/y.caf";
             w.AddSound(s);
         }},
        {"absolute path",
         [](ResourceMapWriter& w) {
             MapFont f;
             f.mId = "FONT_X";
             f.mGroup = "G";
             f.mPath = "/etc/x.dat";
             w.AddFont(f);
         }},
        {"path leaving the bundle",
         [](ResourceMapWriter& w) {
             MapImage i;
             i.mId = "IMAGE_X";
             i.mGroup = "G";
             // The first step up returns to the bundle's root and the second leaves it.
             i.mPath = "images/../../x.png";
             w.AddImage(i);
         }},
        {"path without extension",
         [](ResourceMapWriter& w) {
             MapImage i;
             i.mId = "IMAGE_X";
             i.mGroup = "G";
             i.mPath = "images/x";
             w.AddImage(i);
         }},
        {"no group",
         [](ResourceMapWriter& w) {
             MapImage i;
             i.mId = "IMAGE_X";
             i.mPath = "images/x.png";
             w.AddImage(i);
         }},
        {"entry of a missing atlas",
         [](ResourceMapWriter& w) {
             MapAtlasEntry e;
             e.mId = "IMAGE_E";
             e.mGroup = "G";
             e.mAtlasId = "IMAGE_NONE";
             // A real size keeps the missing atlas the only fault, as each case must yield exactly
             // one complaint.
             e.mWidth = e.mHeight = 4;
             w.AddAtlasEntry(e);
         }},
        {"entry past its atlas",
         [](ResourceMapWriter& w) {
             MapAtlasEntry e;
             e.mId = "IMAGE_E";
             e.mGroup = "G";
             e.mAtlasId = "IMAGE_SHEET";
             // 90 + 11 = 101, one pixel past the 100 wide atlas.
             e.mX = 90;
             e.mWidth = 11;
             e.mHeight = 4;
             w.AddAtlasEntry(e);
         }},
        {"empty entry",
         [](ResourceMapWriter& w) {
             // Width and height are left unset, while the atlas named below does exist.
             MapAtlasEntry e;
             e.mId = "IMAGE_E";
             e.mGroup = "G";
             e.mAtlasId = "IMAGE_SHEET";
             w.AddAtlasEntry(e);
         }},
        {"empty cel grid",
         [](ResourceMapWriter& w) {
             MapImage i;
             i.mId = "IMAGE_X";
             i.mGroup = "G";
             i.mPath = "images/x.png";
             i.mRows = 0;
             w.AddImage(i);
         }},
    };
    for (const auto& c : cases) {
        ResourceMapWriter writer = Sample();
        c.spoil(writer);
        // Exactly one complaint means the added record is reported once and Sample()'s own records
        // not at all.
        EXPECT_EQ(writer.Check().size(), 1u) << c.name;
        std::string error;
        // All cases share this folder, since none may create a file in it; a map wrongly written
        // by one case would also fail those after it.
        std::string dir = MapDir() + "case/";
        EXPECT_FALSE(writer.Write(dir, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir + "imageMap.dat")) << c.name;
    }
    // A string of exactly 255 bytes fits.
    ResourceMapWriter writer = Sample();
    MapImage longest;
    // Six characters of prefix plus 249 make 255, one below the refused length above.
    longest.mId = "IMAGE_" + std::string(249, 'L');
    longest.mGroup = "G";
    longest.mPath = "images/x.png";
    writer.AddImage(longest);
    EXPECT_TRUE(writer.Check().empty());
}

TEST(ResourceMapWriterPaths, BundlePathsAreRelativeInsideWithAnExtension)
{
    // The refused paths include a ".." that would still stay inside the bundle, a dot with nothing
    // before or after it in the file name, and a dot found only in a folder's name, which doesn't
    // count as an extension.
    const struct {
        const char* path;
        bool ok;
    } cases[] = {
        {"images/1024x768/BALL.png", true},
        {"sounds/POP.caf", true},
        {"contact-sheet.png", true},
        {"", false},
        {"/images/a.png", false},
        {"images/a", false},
        {"images/.png", false},
        {"images/a.", false},
        {"images/../a.png", false},
        {"./a.png", false},
        {"images//a.png", false},
        {"images\\a.png", false},
        {"images.d/a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceMapWriter::IsBundlePath(c.path), c.ok) << c.path;
}
