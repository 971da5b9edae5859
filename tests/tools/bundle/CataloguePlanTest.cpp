// The catalogue plan: one record per catalogued resource in the group that
// binds it, pictures, sounds and fonts chosen by their names; and the whole
// bundle it makes, loaded and bound through the real resource manager and
// the game's bindings.

#include "tools/bundle/CataloguePlan.h"

#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "support/ResourceFixtures.h"
#include "tools/bundle/BundleBuilder.h"
#include "tools/bundle/PicturePainter.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace Tando::ResourceTable;
using ZindleBundle::BundlePlan;
using ZindleBundle::CatalogueFont;
using ZindleBundle::CataloguePicture;
using ZindleBundle::CatalogueSound;
using ZindleBundle::PictureStyle;
using ZindleBundle::SoundStyle;

namespace {

// Every planned resource by id, with its group.
std::map<std::string, std::string> PlannedGroups(const BundlePlan& plan)
{
    // An atlas counts once for its sheet and once for each picture in it, and those pictures take
    // the group of their sheet.
    std::map<std::string, std::string> groups;
    auto add = [&](const std::string& id, const std::string& group) {
        // emplace keeps the first group when an id comes back, so a second plan entry is reported
        // here and cannot hide the earlier one. The failure does not stop the gathering.
        EXPECT_TRUE(groups.emplace(id, group).second) << id << " planned twice";
    };
    for (const auto& image : plan.mImages)
        add(image.mRecord.mId, image.mRecord.mGroup);
    for (const auto& atlas : plan.mAtlases) {
        add(atlas.mRecord.mId, atlas.mRecord.mGroup);
        for (const auto& entry : atlas.mEntries)
            add(entry.mId, atlas.mRecord.mGroup);
    }
    for (const auto& font : plan.mFonts)
        add(font.mId, font.mGroup);
    for (const auto& sound : plan.mSounds)
        add(sound.mId, sound.mGroup);
    return groups;
}

} // namespace

// Compares table and plan in both directions. The loop finds each table name among the planned
// ids, and the equal totals afterwards leave no room for a planned id the table does not know:
// with all 633 names found, one stray would make the map 634 long.
TEST(CataloguePlan, PlansEveryCataloguedResourceInItsGroup)
{
    BundlePlan plan = ZindleBundle::CataloguePlan();
    std::map<std::string, std::string> groups = PlannedGroups(plan);
    int catalogued = 0;
    for (const ResourceInfo& res : RESOURCES) {
        // Reserved entries are table slots with nothing planned for them, so they stay out of the
        // total too.
        if (res.kind == Kind::Reserved)
            continue;
        ++catalogued;
        auto found = groups.find(res.name);
        // This has to stop the test, because the next line reads through the iterator.
        ASSERT_NE(found, groups.end()) << res.name;
        // The table holds the group as an index into GROUPS, while the plan holds it by name.
        EXPECT_EQ(found->second, GROUPS[res.group].name) << res.name;
    }
    // The literal totals also catch a change in the table itself, which a comparison of the two
    // sides would let through. Fonts and sounds make up 108 of the 633, leaving 525 for pictures,
    // atlas sheets and atlas entries. Music is not gathered by PlannedGroups, so its 14 loops come
    // on top.
    EXPECT_EQ(catalogued, 633);
    EXPECT_EQ(groups.size(), 633u);
    EXPECT_EQ(plan.mFonts.size(), 26u);
    EXPECT_EQ(plan.mSounds.size(), 82u);
    EXPECT_EQ(plan.mMusic.size(), 14u);

    // Atlases and their entries in the table's order.
    ASSERT_EQ(plan.mAtlases.size(), static_cast<size_t>(ATLAS_COUNT));
    // The entries of all atlases lie in one flat array, where an atlas owns entryCount places
    // starting at firstEntry. With firstEntry 10, its entry k = 2 is ATLAS_ENTRIES[12], and that
    // value is in turn an index into RESOURCES.
    for (int a = 0; a < ATLAS_COUNT; ++a) {
        const auto& atlas = plan.mAtlases[a];
        EXPECT_EQ(atlas.mRecord.mId, RESOURCES[ATLASES[a].imageId].name);
        // A wrong length must end the test here, since the loop below indexes mEntries by the
        // table's count.
        ASSERT_EQ(atlas.mEntries.size(), static_cast<size_t>(ATLASES[a].entryCount));
        for (int k = 0; k < ATLASES[a].entryCount; ++k)
            EXPECT_EQ(atlas.mEntries[k].mId, RESOURCES[ATLAS_ENTRIES[ATLASES[a].firstEntry + k]].name);
    }

    // Plain pictures carry their grid in the record as well as in the drawing.
    std::set<std::string> paths;
    // The set of paths is shared with the atlas loop below, so a plain picture and an atlas sheet
    // cannot claim the same file either.
    for (const auto& image : plan.mImages) {
        EXPECT_EQ(image.mRecord.mRows, image.mPicture.mRows) << image.mRecord.mId;
        EXPECT_EQ(image.mRecord.mCols, image.mPicture.mCols) << image.mRecord.mId;
        EXPECT_TRUE(paths.insert(image.mRecord.mPath).second) << image.mRecord.mPath;
    }
    for (const auto& atlas : plan.mAtlases)
        EXPECT_TRUE(paths.insert(atlas.mRecord.mPath).second) << atlas.mRecord.mPath;
}

// Asks the name rules directly, without building a plan. Near neighbours are listed on purpose:
// CATCHERC differs in style from CATCHERA and CATCHERB, and BUTTON_ZINDLE from BUTTON_ZINDLE_BIG,
// so a rule that matches too short a part of a name fails here.
TEST(CataloguePlan, PicturesAreChosenByName)
{
    struct Case {
        const char* mName;
        PictureStyle mStyle;
        // Rows times columns, which leaves the layout open: 8 accepts one row of eight as well as
        // two rows of four.
        int mCels;
    };
    const Case CASES[] = {
        {"IMAGE_BALLPEG0", PictureStyle::PEG, 1},
        {"IMAGE_BALLPEGCB3_LARGE", PictureStyle::PEG, 1},
        {"IMAGE_BRICK6", PictureStyle::BRICK, 1},
        {"IMAGE_BALL", PictureStyle::BALL, 1},
        {"IMAGE_BALLSHADOW", PictureStyle::BALL_SHADOW, 1},
        {"IMAGE_IP_SHOOTER", PictureStyle::ARTWORK, 3},
        {"IMAGE_LEVEL_CATCHERA", PictureStyle::ARTWORK, 1},
        {"IMAGE_LEVEL_CATCHERB", PictureStyle::ARTWORK, 1},
        {"IMAGE_LEVEL_CATCHERC", PictureStyle::BUCKET, 1},
        {"IMAGE_GUIDERECT", PictureStyle::ARTWORK, 1},
        {"IMAGE_LOAD_BACK", PictureStyle::SCENE, 1},
        {"IMAGE_DLG_DIALOGBOX", PictureStyle::ARTWORK, 1},
        {"IMAGE_DLG_BULLET", PictureStyle::ARTWORK, 1},
        {"IMAGE_DLG_BUTTON3", PictureStyle::BUTTON, 1},
        {"IMAGE_DLG_BUTTON1", PictureStyle::CHECKBOX4, 1},
        {"IMAGE_DLG_BUTTON2", PictureStyle::CHECKBOX3, 1},
        {"IMAGE_DLG_SLIDER", PictureStyle::SLIDER_TRACK, 1},
        {"IMAGE_DLG_SLIDERHILIGHT", PictureStyle::SLIDER_FILL, 1},
        {"IMAGE_DLG_SLIDERORB", PictureStyle::SLIDER_ORB, 1},
        {"IMAGE_01_PULSE_NORMAL", PictureStyle::GLOW, 8},
        {"IMAGE_FEVERSTAR03", PictureStyle::STAR, 1},
        {"IMAGE_LEVEL_BUMPERA", PictureStyle::PEG, 1},
        {"IMAGE_HELP_ICONS", PictureStyle::ARTWORK, 1},
        {"IMAGE_DLG_INSTRUCTIONS", PictureStyle::OVERLAY, 1},
        {"IMAGE_DLG_SCROLLSHADOW_TOP", PictureStyle::SHADE, 1},
        {"IMAGE_DLG_SCROLLSHADOW_BOTTOM", PictureStyle::SHADE, 1},
        {"IMAGE_DLG_SCROLL_INDICATOR", PictureStyle::INDICATOR, 1},
        {"IMAGE_DLG_BUTTON_ZINDLE_BIG", PictureStyle::PACK_BUTTON, 1},
        {"IMAGE_DLG_BUTTON_QUORLS_BIG", PictureStyle::PACK_BUTTON, 1},
        {"IMAGE_DLG_BUTTON_ZINDLE", PictureStyle::ARTWORK, 2},
        {"IMAGE_WEXU_LARGE", PictureStyle::FIGURE, 1},
    };
    for (const Case& c : CASES) {
        ZindleBundle::PictureSpec design = CataloguePicture(c.mName);
        EXPECT_EQ(design.mStyle, c.mStyle) << c.mName;
        EXPECT_EQ(design.mRows * design.mCols, c.mCels) << c.mName;
        EXPECT_GT(design.mWidth, 0) << c.mName;
        EXPECT_GT(design.mHeight, 0) << c.mName;
    }
    // Pegs and bricks take the kind colours; 4-7 are the same kinds lit and
    // the colour-blind set carries a mark.
    EXPECT_EQ(CataloguePicture("IMAGE_BALLPEG1").mColor, ZindleBundle::KindColor(2, false));
    // Taking 4 from the digit gives the kind, so BALLPEG5 is the lit form of BALLPEG1.
    EXPECT_TRUE(CataloguePicture("IMAGE_BALLPEG5").mLit);
    EXPECT_FALSE(CataloguePicture("IMAGE_BALLPEG1").mLit);
    // KindColor counts from one while the names count from zero: BALLPEG1 asks for kind 2,
    // BALLPEGCB2 for 3 and BRICK3 for 4. The second argument selects the colour-blind set, and the
    // mark follows the same count from one.
    EXPECT_EQ(CataloguePicture("IMAGE_BALLPEGCB2").mColor, ZindleBundle::KindColor(3, true));
    EXPECT_EQ(CataloguePicture("IMAGE_BALLPEGCB2").mMark, 3);
    EXPECT_EQ(CataloguePicture("IMAGE_BRICK3").mColor, ZindleBundle::KindColor(4, false));
    EXPECT_GT(CataloguePicture("IMAGE_BALLPEG0_LARGE").mWidth, CataloguePicture("IMAGE_BALLPEG0").mWidth);
    // Nine-part frames need at least three pixels each way.
    ZindleBundle::PictureSpec frame = CataloguePicture("IMAGE_DLG_DIALOGBOX");
    // The frame is cut into three columns and three rows, so a side under three pixels would leave
    // a part with no pixels.
    EXPECT_GE(frame.mWidth, 3);
    EXPECT_GE(frame.mHeight, 3);
    // The scroll shadows fade towards the content; the pack buttons carry
    // their pack's name and colour; the large portrait is its character's.
    EXPECT_EQ(CataloguePicture("IMAGE_DLG_SCROLLSHADOW_TOP").mParam, 0);
    // mParam is read according to the style: for a shade it tells the top one from the bottom one,
    // for a figure it picks the character.
    EXPECT_EQ(CataloguePicture("IMAGE_DLG_SCROLLSHADOW_BOTTOM").mParam, 1);
    // The label is in mixed case although the resource name is all capitals, so it cannot be a
    // plain cut from the name.
    EXPECT_EQ(CataloguePicture("IMAGE_DLG_BUTTON_QUORLS_BIG").mLabel, "Quorls");
    EXPECT_EQ(CataloguePicture("IMAGE_DLG_BUTTON_ZINDLE_BIG").mLabel, "Zindle");
    EXPECT_NE(CataloguePicture("IMAGE_DLG_BUTTON_QUORLS_BIG").mColor,
              CataloguePicture("IMAGE_DLG_BUTTON_ZINDLE_BIG").mColor);
    EXPECT_EQ(CataloguePicture("IMAGE_WEXU_LARGE").mParam, 9);
}

// Pictures that share a style must still differ in the value that sets them apart: the parameter
// for figures, the colour for logos, backdrops and skins. Collecting those values in a set makes a
// repeat show as a smaller size.
TEST(CataloguePlan, CharactersPacksAndSkinsLookApart)
{
    // Each portrait is its own character's figure.
    std::set<int> figures;
    for (int c = 1; c <= 11; ++c) {
        char name[64];
        // Character numbers are padded to two digits, 01 to 11, unlike the skin numbers further
        // down, which run 1 to 10 unpadded.
        std::snprintf(name, sizeof name, "IMAGE_CHR_QUORLS_CHARACTER%02d", c);
        ZindleBundle::PictureSpec design = CataloguePicture(name);
        EXPECT_EQ(design.mStyle, ZindleBundle::PictureStyle::FIGURE) << name;
        figures.insert(design.mParam);
    }
    // Two characters with the same figure would leave 10 here.
    EXPECT_EQ(figures.size(), 11u);
    EXPECT_NE(CataloguePicture("IMAGE_LOAD_LOGO").mColor, CataloguePicture("IMAGE_LOAD_QUORLS_LOGO").mColor);
    EXPECT_NE(CataloguePicture("IMAGE_LOAD_BACK").mColor, CataloguePicture("IMAGE_LOAD_QUORLS_BACK").mColor);
    // So do the in-game panel's ten skins.
    std::set<uint32_t> skins;
    for (int skin = 1; skin <= 10; ++skin)
        skins.insert(CataloguePicture("IMAGE_IP_" + std::to_string(skin) + "_BALLOFRAME").mColor);
    EXPECT_EQ(skins.size(), 10u);
}

// Checks the planned grids against the facts table before anything is painted; the bundle test
// below repeats the cel, row and column checks on the loaded images.
TEST(CataloguePlan, ImageFactsHoldInThePlan)
{
    BundlePlan plan = ZindleBundle::CataloguePlan();
    std::map<std::string, ZindleBundle::PictureSpec> pictures;
    // Plain pictures and atlas entries go into one map, because a fact names its picture by
    // resource id and does not say which of the two it is.
    for (const auto& image : plan.mImages)
        pictures[image.mRecord.mId] = image.mPicture;
    for (const auto& atlas : plan.mAtlases)
        for (const auto& entry : atlas.mEntries)
            pictures[entry.mId] = entry.mPicture;
    for (const ImageFact& fact : IMAGE_FACTS) {
        // at() throws for a picture that is not planned, which the test framework reports as a
        // failure.
        const ZindleBundle::PictureSpec& design = pictures.at(RESOURCES[fact.id].name);
        // The fact gives the fewest cels that will do, so a larger grid passes.
        EXPECT_GE(design.mRows * design.mCols, fact.cels) << design.mId;
        // Zero means the fact leaves the rows open; the columns work the same way.
        if (fact.rows > 0) {
            EXPECT_EQ(design.mRows, fact.rows) << design.mId;
        }
        if (fact.cols > 0) {
            EXPECT_EQ(design.mCols, fact.cols) << design.mId;
        }
        // The size covers the whole grid, so it must divide evenly into cels. A width of 256 in 8
        // columns gives cels of 32, while 250 would leave 2 pixels over and put the cuts off the
        // drawing.
        EXPECT_EQ(design.mWidth % design.mCols, 0) << design.mId;
        EXPECT_EQ(design.mHeight % design.mRows, 0) << design.mId;
    }
}

// The last name in the table matches no rule and shows the fallback: an unknown sound becomes a
// click.
TEST(CataloguePlan, SoundsAreChosenByName)
{
    struct Case {
        const char* mName;
        SoundStyle mStyle;
    };
    const Case CASES[] = {
        {"SOUND_PEGHIT", SoundStyle::TONE},        {"SOUND_CANNONSHOT", SoundStyle::CANNON},
        {"SOUND_APPLAUSE", SoundStyle::APPLAUSE},  {"SOUND_GONG", SoundStyle::GONG},
        {"SOUND_DRUMROLL", SoundStyle::DRUM_ROLL}, {"SOUND_FIREWORKS2", SoundStyle::FIREWORKS},
        {"SOUND_SIGH", SoundStyle::SIGH},          {"SOUND_WHISTLE", SoundStyle::WHISTLE},
        {"SOUND_TEXT_WOOSH", SoundStyle::WHOOSH},  {"SOUND_LEVELLOST", SoundStyle::SAD},
        {"SOUND_FLIPPERUP", SoundStyle::KNOCK},    {"SOUND_NO_SUCH_SOUND", SoundStyle::CLICK},
    };
    for (const Case& c : CASES)
        EXPECT_EQ(CatalogueSound(c.mName).mStyle, c.mStyle) << c.mName;
    // Peg hits are tones of different heights.
    std::set<double> pitches;
    // The set compares pitches exactly, so two names given the same number would leave fewer than
    // five.
    for (const char* name : {"SOUND_PEGHIT", "SOUND_PEGHIT2", "SOUND_PEGHIT3", "SOUND_PEGHIT_LOW", "SOUND_PEGHIT_HIGH"})
        pitches.insert(CatalogueSound(name).mPitch);
    EXPECT_EQ(pitches.size(), 5u);
    // The file name is the id without its SOUND_ prefix, with the capitals kept.
    EXPECT_EQ(CatalogueSound("SOUND_GONG").mPath, "sounds/GONG.caf");
}

TEST(CataloguePlan, FontsHaveTheLayersTheirNamesAskFor)
{
    EXPECT_EQ(CatalogueFont("FONT_BUTTON").mLayers.size(), 3u);
    ZindleBundle::FontSpec outlined = CatalogueFont("FONT_OVERLOAD16OUTLINE");
    // Both layers are indexed below, so a different count must stop the test.
    ASSERT_EQ(outlined.mLayers.size(), 2u);
    EXPECT_EQ(outlined.mLayers[0].mKind, ZindleBundle::FontLayerKind::OUTLINE);
    // The lower base order is drawn first, which puts the outline under the fill.
    EXPECT_LT(outlined.mLayers[0].mBaseOrder, outlined.mLayers[1].mBaseOrder);
    ZindleBundle::FontSpec gradient = CatalogueFont("FONT_OVERLOAD24GRAD_BLUE");
    // The fill is the last layer, and a gradient is simply a layer whose top and bottom colours
    // differ.
    EXPECT_NE(gradient.mLayers.back().mTopColor, gradient.mLayers.back().mBottomColor);
    EXPECT_EQ(CatalogueFont("FONT_OVERLOADMONO12").mFace, "DejaVuSansMono.ttf");
    EXPECT_GT(CatalogueFont("FONT_OVERLOAD24").mPixelSize, CatalogueFont("FONT_OVERLOAD10").mPixelSize);

    // The baker names a font's files after mName, so two fonts with one stem would write over each
    // other.
    std::set<std::string> stems;
    for (const ResourceInfo& res : RESOURCES)
        if (res.kind == Kind::Font) {
            EXPECT_TRUE(stems.insert(CatalogueFont(res.name).mName).second) << res.name;
        }
    EXPECT_EQ(stems.size(), 26u);
}

namespace {

// Lets the bundle test bind the game's globals and gives them up again afterwards, so later tests
// do not start with them set.
class CatalogueBundleTest : public ResourceFixtures::ResourceTest {
protected:
    void TearDown() override
    {
        // The groups are cleared before the base class takes its own fixtures down, while what the
        // globals refer to is still in place.
        for (const GroupInfo& group : GROUPS)
            Tando::ClearResourcesByName(group.name);
        ResourceTest::TearDown();
    }
};

} // namespace

// Runs the whole chain in order: build the bundle on disk, point the resource directory at it,
// read the maps, load and bind each group, then look at the images, fonts and sounds that came
// out. Each stage uses what the one before left behind.
TEST_F(CatalogueBundleTest, EveryGroupLoadsAndBindsEveryGlobal)
{
    // One short loop instead of fourteen keeps the test quick; the music has
    // tests of its own.
    BundlePlan plan = ZindleBundle::CataloguePlan();
    // A copy, because the list it comes from is replaced two lines below.
    ZindleBundle::MusicSpec loop = plan.mMusic.front();
    loop.mBars = 1;
    plan.mMusic = {loop};
    // The closing slash matters: file paths are made below by plain joining of this string and the
    // map's path.
    std::string bundle = mResourceDir + "catalogue/";
    ZindleBundle::BuildResult result;
    std::string error;
    ASSERT_TRUE(ZindleBundle::BuildBundle(plan, bundle, &result, &error)) << error;

    // Must come before the maps are read, since it decides where they are read from.
    Tando::SetResourceDirOption(bundle);
    EXPECT_EQ(Console([&] { mManager->ReadAllMaps(); }), "");

    // The maps hold exactly the catalogue.
    std::set<std::string> mapped;
    // One set runs across these four maps and the atlas image map, so an id listed in two of them
    // fails as well as an unknown one.
    for (const auto* list : {&mManager->mImageMap, &mManager->mSoundMap, &mManager->mFontMap, &mManager->mAtlasMap})
        for (const auto& entry : *list) {
            EXPECT_NE(Tando::ResourceTable::FindResourceId(entry.first), Tando::NO_RESOURCE_ID) << entry.first;
            EXPECT_TRUE(mapped.insert(entry.first).second) << entry.first;
            EXPECT_TRUE(fs::is_regular_file(bundle + entry.second->mPath)) << entry.first;
        }
    // Pictures inside an atlas have no file check of their own; the sheet's file was checked
    // above.
    for (const auto& entry : mManager->mAtlasImageMap) {
        EXPECT_NE(Tando::ResourceTable::FindResourceId(entry.first), Tando::NO_RESOURCE_ID) << entry.first;
        EXPECT_TRUE(mapped.insert(entry.first).second) << entry.first;
    }
    // The other direction: the loops above showed that nothing mapped is unknown, this one shows
    // that nothing catalogued is left out.
    for (const ResourceInfo& res : RESOURCES)
        if (res.kind != Kind::Reserved) {
            EXPECT_TRUE(mapped.count(res.name)) << res.name << " is in no map";
        }

    // Every group loads, and binding it with its atlases unpacked fills every
    // global it owns.
    for (int g = 0; g < GROUP_COUNT; ++g) {
        const char* name = GROUPS[g].name;
        // The return value and the error flag are both checked, so an error noted during a load
        // that still returned true is seen too.
        ASSERT_TRUE(mManager->LoadResources(name)) << name << ": " << mManager->GetErrorText();
        EXPECT_FALSE(mManager->HadError()) << name << ": " << mManager->GetErrorText();
        ASSERT_TRUE(Tando::ExtractResourcesByName(mManager.get(), name, true)) << name;
        for (const ResourceInfo& res : RESOURCES) {
            // res.group is the index of the owning group, so this picks out the resources just
            // bound.
            if (res.group != g || res.kind == Kind::Reserved)
                continue;
            if (res.kind == Kind::Font) {
                EXPECT_NE(Tando::GetFontById(res.id), nullptr) << res.name;
            } else if (res.kind == Kind::Image) {
                EXPECT_NE(Tando::GetImageById(res.id), nullptr) << res.name;
            }
            // Sound ids start at 0, so a sound's global is checked by decoding below.
        }
    }

    // The cel facts the drawing relies on hold in what was loaded.
    for (const ImageFact& fact : IMAGE_FACTS) {
        // The groups stay bound after the loop above, until TearDown, which is why images of
        // different groups can be looked up together here.
        Tando::Image* image = Tando::GetImageById(fact.id);
        ASSERT_NE(image, nullptr) << RESOURCES[fact.id].name;
        EXPECT_GE(image->mRows * image->mColumns, fact.cels) << RESOURCES[fact.id].name;
        if (fact.rows > 0) {
            EXPECT_EQ(image->mRows, fact.rows) << RESOURCES[fact.id].name;
        }
        if (fact.cols > 0) {
            EXPECT_EQ(image->mColumns, fact.cols) << RESOURCES[fact.id].name;
        }
    }

    // Fonts have their layers and draw their glyphs.
    auto* button = dynamic_cast<Tando::ImageFont*>(Tando::GetFontById(Tando::FONT_BUTTON_ID));
    // Null covers two cases, a font that was not bound and one that is not an ImageFont.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mFontData->mFontLayerList.size(), 3u);
    for (const ZindleBundle::PlannedFont& planned : plan.mFonts) {
        auto* font =
            dynamic_cast<Tando::ImageFont*>(Tando::GetFontById(Tando::ResourceTable::FindResourceId(planned.mId)));
        ASSERT_NE(font, nullptr) << planned.mId;
        // The loaded font is held against the plan that built it, so this keeps working when a
        // font's design gains a layer.
        EXPECT_EQ(font->mFontData->mFontLayerList.size(), planned.mFont.mLayers.size()) << planned.mId;
        EXPECT_GT(font->StringWidth(L"Zindle \u00e9\u00df!"), 0) << planned.mId;
    }

    // Every sound decodes.
    for (const ZindleBundle::MapSound& sound : result.mMaps.Sounds()) {
        // libsndfile wants the format field zero when a file is opened for reading, hence the
        // empty braces.
        SF_INFO info{};
        SNDFILE* file = sf_open((bundle + sound.mPath).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sound.mId;
        // Room is needed for frames times channels, while sf_readf_short counts in frames: 1000
        // stereo frames fill 2000 shorts and the call returns 1000.
        std::vector<short> samples(static_cast<size_t>(info.frames * info.channels));
        EXPECT_EQ(sf_readf_short(file, samples.data(), info.frames), info.frames) << sound.mId;
        // Without this an empty file would pass, as reading 0 of 0 frames matches.
        EXPECT_GT(info.frames, 0) << sound.mId;
        sf_close(file);
    }
}
