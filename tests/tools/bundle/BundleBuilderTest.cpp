// A whole bundle made by the tool and used by the framework: the maps load
// every group through the real resource manager, every file they name is
// there, fonts have their layers, sounds decode and the properties parse;
// the same plan gives the same bytes; a folder the tool did not make is never
// replaced.

#include "tools/bundle/BundleBuilder.h"

#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "support/ResourceFixtures.h"
#include "tools/bundle/ProvisionalPlan.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using ZindleBundle::BuildBundle;
using ZindleBundle::BuildResult;
using ZindleBundle::BundlePlan;

namespace {

// The provisional plan with one short music loop, to keep the tests quick.
BundlePlan SmallPlan()
{
    // Only the first piece of music is kept, so the plan has to bring at least one. It is the
    // piece the tests later open as music/01.caf.
    BundlePlan plan = ZindleBundle::ProvisionalPlan();
    ZindleBundle::MusicSpec loop = plan.mMusic.front();
    loop.mBars = 1;
    plan.mMusic = {loop};
    return plan;
}

// A file that can't be opened reads as an empty string, not as a failure, so a comparison of two
// files says nothing about whether they exist. Binary mode keeps the bytes as they are on disk.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BundleBuilderTest : public ResourceFixtures::ResourceTest {
protected:
    // Builds the small plan into a folder under the test's resource directory. The builder gets
    // the path without a closing slash, and callers get it back with one so that they can append
    // relative names. A failed build is only recorded with EXPECT, since ASSERT can't be used in a
    // function that returns a value; the path comes back either way.
    std::string Build(const std::string& name, BuildResult* result)
    {
        std::string dir = mResourceDir + name;
        std::string error;
        EXPECT_TRUE(BuildBundle(SmallPlan(), dir, result, &error)) << error;
        return dir + "/";
    }
};

} // namespace

TEST_F(BundleBuilderTest, EveryGroupLoadsThroughTheResourceManager)
{
    BuildResult result;
    std::string bundle = Build("bundle", &result);
    // The resource directory has to point at the bundle before the maps are read, as the manager
    // is given no other path to it.
    Tando::SetResourceDirOption(bundle);
    std::string console = Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(console, "");

    const ZindleBundle::ResourceMapWriter& maps = result.mMaps;
    // The manager's containers are keyed, while the writer's are plain lists. An id written twice
    // would collapse into one key and show up here as a smaller count.
    EXPECT_EQ(mManager->mImageMap.size(), maps.Images().size());
    EXPECT_EQ(mManager->mAtlasMap.size(), maps.Atlases().size());
    EXPECT_EQ(mManager->mAtlasImageMap.size(), maps.Entries().size());
    EXPECT_EQ(mManager->mFontMap.size(), maps.Fonts().size());
    EXPECT_EQ(mManager->mSoundMap.size(), maps.Sounds().size());

    // A set, because many resources share a group and each group should be loaded once. Atlas
    // entries are not in the list below; they are fetched one by one after the groups are loaded.
    std::set<std::string> groups;
    for (const auto* list : {&mManager->mImageMap, &mManager->mSoundMap, &mManager->mFontMap, &mManager->mAtlasMap})
        for (const auto& entry : *list) {
            groups.insert(entry.second->mGroup);
            EXPECT_TRUE(fs::is_regular_file(bundle + entry.second->mPath)) << entry.first;
        }
    for (const std::string& group : groups) {
        EXPECT_TRUE(mManager->LoadResources(group)) << group << ": " << mManager->GetErrorText();
        EXPECT_FALSE(mManager->HadError()) << mManager->GetErrorText();
    }

    // The size and the grid of cels are compared with what the writer put in the map, so a column
    // lost or swapped between writer and reader shows here. The pointer returned is owned by this
    // loop.
    for (const ZindleBundle::MapAtlasEntry& entry : maps.Entries()) {
        std::unique_ptr<Tando::Image> image(mManager->GetAtlasImageThrow(entry.mId));
        ASSERT_NE(image, nullptr) << entry.mId;
        EXPECT_EQ(image->mWidth, entry.mWidth) << entry.mId;
        EXPECT_EQ(image->mHeight, entry.mHeight) << entry.mId;
        EXPECT_EQ(image->mRows, entry.mRows) << entry.mId;
        EXPECT_EQ(image->mColumns, entry.mCols) << entry.mId;
    }

    auto* button = dynamic_cast<Tando::ImageFont*>(mManager->GetFont("FONT_BUTTON"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mFontData->mFontLayerList.size(), 3u);
    // A width above zero for a real word shows that the font has usable glyphs, which a successful
    // load alone would not.
    for (const ZindleBundle::MapFont& font : maps.Fonts()) {
        Tando::Font* loaded = mManager->GetFont(font.mId);
        ASSERT_NE(loaded, nullptr) << font.mId;
        EXPECT_GT(loaded->StringWidth(L"Zindle"), 0) << font.mId;
    }

    for (const ZindleBundle::MapSound& sound : maps.Sounds()) {
        SF_INFO info{};
        SNDFILE* file = sf_open((bundle + sound.mPath).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sound.mId;
        // The whole format word is compared, with no mask, so a file written with an explicit byte
        // order would fail as well as one with another container or encoding.
        EXPECT_EQ(info.format, SF_FORMAT_CAF | SF_FORMAT_PCM_16) << sound.mId;
        EXPECT_GT(info.frames, 0) << sound.mId;
        sf_close(file);
    }
    SF_INFO info{};
    SNDFILE* music = sf_open((bundle + "music/01.caf").c_str(), SFM_READ, &info);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_CAF | SF_FORMAT_ALAC_16);
    sf_close(music);

    ASSERT_TRUE(mApp->LoadProperties());
    // The fallback of -12345 makes a missing integer property differ from its default instead of
    // passing by chance. Properties of other kinds than integer and string are not looked at.
    for (const ZindleBundle::PropertyValue& value : ZindleBundle::DefaultProperties()) {
        if (value.mKind == ZindleBundle::PropertyKind::INTEGER) {
            EXPECT_EQ(mApp->GetInteger(value.mId, -12345), std::stoi(value.mValue)) << value.mId;
        } else if (value.mKind == ZindleBundle::PropertyKind::STRING) {
            EXPECT_FALSE(mApp->GetString(value.mId).empty()) << value.mId;
        }
    }

    // The root holds the folders and the tool's marker: no launch picture,
    // which nothing shows (the loading screen is the first thing drawn).
    for (const fs::directory_entry& entry : fs::directory_iterator(bundle))
        EXPECT_TRUE(entry.is_directory() || entry.path().filename() == ZindleBundle::BUNDLE_MARKER) << entry.path();
}

TEST_F(BundleBuilderTest, SamePlanSameBytes)
{
    // The two builds go to folders of different names, so any output path that leaked into a file
    // would also break the equality.
    BuildResult first, second;
    std::string a = Build("a", &first);
    std::string b = Build("b", &second);
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(a))
        if (entry.is_regular_file())
            names.insert(fs::relative(entry.path(), a).string());
    // The names come from the first bundle alone, so a file found only in the second would go
    // unnoticed without this count. Together with the byte comparison it shows that both hold the
    // same files. The floor of 30 keeps two nearly empty bundles from passing.
    size_t inB = 0;
    for (const auto& entry : fs::recursive_directory_iterator(b))
        inB += entry.is_regular_file();
    EXPECT_EQ(names.size(), inB);
    EXPECT_GT(names.size(), 30u);
    for (const std::string& name : names)
        EXPECT_EQ(ReadAll(fs::path(a) / name), ReadAll(fs::path(b) / name)) << name;
}

TEST_F(BundleBuilderTest, ReplacesOnlyAFolderItMade)
{
    std::string foreign = mResourceDir + "foreign";
    fs::create_directories(foreign);
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the builder looks at the folder.
        std::ofstream(foreign + "/keep.txt") << "mine";
    }
    BuildResult result;
    std::string error;
    EXPECT_FALSE(BuildBundle(SmallPlan(), foreign, &result, &error));
    // The wording is matched, so a change to the builder's message has to be made here too.
    EXPECT_NE(error.find("not made by this tool"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(foreign + "/keep.txt"), "mine");
    // A refusal must leave nothing beside the folder either.
    EXPECT_FALSE(fs::exists(foreign + ".partial"));

    // Its own folder is replaced whole: files of an older run go.
    std::string own = Build("own", &result);
    {
        std::ofstream(own + "stale.png") << "old";
    }
    BuildResult again;
    // The same folder as Build used above, named without the closing slash.
    ASSERT_TRUE(BuildBundle(SmallPlan(), mResourceDir + "own", &again, &error)) << error;
    EXPECT_FALSE(fs::exists(own + "stale.png"));
    EXPECT_TRUE(fs::exists(own + "data_res/1024x768/imageMap.dat"));
}

TEST_F(BundleBuilderTest, ContactSheetShowsEveryPicture)
{
    BuildResult result;
    std::string bundle = Build("sheet", &result);
    // A copy, because the file names are relative to the bundle and are made into full paths below
    // for the sheet writer.
    std::vector<ZindleBundle::SheetItem> items = result.mPictures;
    std::set<std::string> ids;
    for (ZindleBundle::SheetItem& item : items) {
        ids.insert(item.mId);
        item.mFile = bundle + item.mFile;
    }
    // Every image, atlas and entry of the maps is on the sheet.
    for (const auto& image : result.mMaps.Images())
        EXPECT_EQ(ids.count(image.mId), 1u) << image.mId;
    for (const auto& entry : result.mMaps.Entries())
        EXPECT_EQ(ids.count(entry.mId), 1u) << entry.mId;
    std::string sheet = mResourceDir + "contact-sheet.png";
    std::string error;
    ASSERT_TRUE(ZindleBundle::WriteContactSheet(items, sheet, &error)) << error;
    std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(sheet, false));
    ASSERT_NE(picture, nullptr);
    // Eight pictures to a row, rounded up: 9 items give (9 + 7) / 8 = 2 rows, and at 180 + 24
    // pixels a row the sheet is 408 high.
    int rows = (static_cast<int>(items.size()) + 7) / 8;
    EXPECT_EQ(picture->mHeight, rows * (180 + 24));
}

// The tool reports which pictures are still labelled panels: images and atlas
// entries alike, and nothing drawn in a style of its own.
TEST_F(BundleBuilderTest, ListsThePicturesStillLabelledPanels)
{
    BundlePlan plan = SmallPlan();
    // The front and back elements are used below, so an empty list must stop the test here.
    ASSERT_FALSE(plan.mImages.empty());
    ASSERT_FALSE(plan.mAtlases.empty());
    ASSERT_FALSE(plan.mAtlases.front().mEntries.empty());
    // Any style other than PANEL will do. Every picture gets one, so that the first build has no
    // panels to report.
    for (ZindleBundle::PlannedImage& image : plan.mImages)
        image.mPicture.mStyle = ZindleBundle::PictureStyle::FRAME;
    for (ZindleBundle::PlannedAtlas& atlas : plan.mAtlases)
        for (ZindleBundle::PlannedAtlasEntry& entry : atlas.mEntries)
            entry.mPicture.mStyle = ZindleBundle::PictureStyle::STAR;
    BuildResult result;
    std::string error;
    ASSERT_TRUE(BuildBundle(plan, mResourceDir + "drawn", &result, &error)) << error;
    EXPECT_TRUE(result.mPlaceholders.empty());

    // One image from the end of its list and one entry from the start of the first atlas. The
    // vectors are compared in order, so images have to be reported before atlas entries.
    plan.mImages.back().mPicture.mStyle = ZindleBundle::PictureStyle::PANEL;
    plan.mAtlases.front().mEntries.front().mPicture.mStyle = ZindleBundle::PictureStyle::PANEL;
    ASSERT_TRUE(BuildBundle(plan, mResourceDir + "panels", &result, &error)) << error;
    EXPECT_EQ(result.mPlaceholders,
              (std::vector<std::string>{plan.mImages.back().mRecord.mId, plan.mAtlases.front().mEntries.front().mId}));
}
