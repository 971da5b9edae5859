// The display classes, what each gives the application, its services and the
// resource paths, and the layout table of each scale.

#include "Galvor/Foundation/LayoutConstants.h"

#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "support/ResourceFixtures.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Tando;

namespace {

// The fixture holds no state. Tests that need an application or services build them as locals, so
// each starts from a default table and not from what an earlier test chose.
class DisplayClass : public ::testing::Test {};

// Values for the `scaling` argument of the checking macros below. Only SCALE is tested for, so
// KEEP and READER both mean a factor of 1 here. The names have to match the words used in the
// constant list, because the macros paste them in as expressions.
enum Scaling { SCALE, KEEP, READER };

// Every member of the table against its listed value times the factor it
// should have taken: `factor` for the scaled ones, 1 for the rest. Returns
// the names that differ.
std::vector<std::string> ConstantsOff(const LayoutTable& table, int factor)
{
    // An empty result means the table matches. A scalar is listed at most once, but an array adds
    // its name once for each element that differs.
    std::vector<std::string> off;
    // clang-format off
#define CHECK_INT(name, value, scaling) \
    if (table.name != (scaling == SCALE ? factor : 1) * (value)) off.push_back(#name);
// The size check makes a list that is shorter or longer than its member fail to compile, so the
// loop covers the whole array. With factor 2, a listed 168 must read 336 if marked SCALE and 168
// if marked KEEP or READER.
#define CHECK_INTS(name, scaling, ...) \
    { \
        const int32_t listed[] = {__VA_ARGS__}; \
        static_assert(sizeof(listed) == sizeof(LayoutTable::name)); \
        for (size_t i = 0; i < std::size(listed); ++i) \
            if (table.name[i] != (scaling == SCALE ? factor : 1) * listed[i]) off.push_back(#name); \
    }
// The comparison is exact, with no tolerance, so a table value that differs from this product in
// its last bit is already reported.
#define CHECK_FLOAT(name, value, scaling) \
    if (table.name != static_cast<float>(scaling == SCALE ? factor : 1) * (value)) off.push_back(#name);
#define CHECK_FLOATS(name, scaling, ...) \
    { \
        const float listed[] = {__VA_ARGS__}; \
        static_assert(sizeof(listed) == sizeof(LayoutTable::name)); \
        for (size_t i = 0; i < std::size(listed); ++i) \
            if (table.name[i] != static_cast<float>(scaling == SCALE ? factor : 1) * listed[i]) \
                off.push_back(#name); \
    }
    // One expansion of the list runs the macro that fits each constant's type. A constant added to
    // the list is therefore checked with no change here.
    ZINDLE_LAYOUT_CONSTANTS(CHECK_INT, CHECK_INTS, CHECK_FLOAT, CHECK_FLOATS)
#undef CHECK_INT
#undef CHECK_INTS
#undef CHECK_FLOAT
#undef CHECK_FLOATS
    // clang-format on
    return off;
}

} // namespace

TEST_F(DisplayClass, EachLongSideHasItsClassFactorAndPrefix)
{
    struct Case {
        int longSide;
        int displayClass;
        int factor;
        const char* prefix;
    };
    // 1136 and 0 are the long side of no class and fall back to class 0, the same as 480. Only 960
    // has a factor other than 1.
    for (const Case& c : {Case{480, 0, 1, "480x320/"}, Case{1024, 1, 1, "1024x768/"}, Case{960, 2, 2, "960x640/"},
                          Case{1136, 0, 1, "480x320/"}, Case{0, 0, 1, "480x320/"}}) {
        // The class is used as an index into both arrays below, so it has to stay within them for
        // an unknown length too.
        int displayClass = DisplayClassForLongSide(c.longSide);
        EXPECT_EQ(displayClass, c.displayClass) << c.longSide;
        EXPECT_EQ(RESOLUTION_SCALE_FACTOR[displayClass], c.factor) << c.longSide;
        EXPECT_EQ(PATH_RESOLUTION_PREFIX[displayClass], c.prefix) << c.longSide;
    }
}

TEST_F(DisplayClass, PlainServicesHoldThe1024TableAndAHeightOf320)
{
    // These services never pass through ChooseDisplayClass. Their height of 320 is therefore not
    // the 768 that goes with the same table once the 1024 class is chosen.
    const GameServices services;
    EXPECT_EQ(services.mPhysicalDisplayHeight, 320);
    EXPECT_EQ(ConstantsOff(services.mLayout, 1), std::vector<std::string>{});
    EXPECT_EQ(ConstantsOff(kLayout1024, 1), std::vector<std::string>{});
}

TEST_F(DisplayClass, TheListHolds653Constants)
{
    // Counts list entries, not elements: an array adds one whatever its length. COUNT_ONE takes
    // the name and swallows the other arguments, so it can stand in for all four macros.
    int count = 0;
#define COUNT_ONE(name, ...) ++count;
    ZINDLE_LAYOUT_CONSTANTS(COUNT_ONE, COUNT_ONE, COUNT_ONE, COUNT_ONE)
#undef COUNT_ONE
    EXPECT_EQ(count, 653);
    // The count above does not see array lengths, so a few are fixed here.
    EXPECT_EQ(std::size(kLayout1024.CHARACTER_IMAGE_STORY_SCREEN_SCALE), 11u);
    EXPECT_EQ(std::size(kLayout1024.TROPHY_ROOM_BADGE_LOCATION_X), 14u);
    EXPECT_EQ(std::size(kLayout1024.SLOT_MACHINE_LIGHTS_X), 40u);
    EXPECT_EQ(std::size(kLayout1024.END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_W), 6u);
}

// The table of each factor against the listed values, every member, the
// READER and KEEP ones included.
TEST_F(DisplayClass, TheTableOfAFactorScalesWhatItScalesAndNothingElse)
{
    // The class table above has only the factors 1 and 2. The 3 shows that the table is multiplied
    // by the factor and not merely doubled.
    for (int factor : {1, 2, 3})
        EXPECT_EQ(ConstantsOff(LayoutTableForFactor(factor), factor), std::vector<std::string>{}) << factor;
}

TEST_F(DisplayClass, The1024ClassKeepsTheListedValues)
{
    TandoTest::TestApplication app;
    GameServices services;
    // Starting from a doubled table shows that factor 1 still replaces the table. If choosing the
    // class just skipped the scaling, SCREEN_WIDTH would stay at 2048.
    services.mLayout = LayoutTableForFactor(2);
    // The short side comes first and the long side second: 768 becomes the height and 1024 the
    // width.
    ChooseDisplayClass(app, services, 768, 1024);
    EXPECT_EQ(app.mResoultionType, 1);
    EXPECT_EQ(app.mLayoutScaleFactor, 1);
    EXPECT_EQ(app.mResPathPrefix, "1024x768/");
    EXPECT_EQ(services.mLayoutScaleFactor, 1);
    EXPECT_EQ(services.mResPathPrefix, "1024x768/");
    EXPECT_EQ(services.mPhysicalDisplayHeight, 768);
    EXPECT_EQ(app.mWidth, 1024);
    EXPECT_EQ(app.mHeight, 768);
    EXPECT_EQ(ConstantsOff(services.mLayout, 1), std::vector<std::string>{});
    // Numbers written out by hand, because ConstantsOff compares the table with the very list that
    // names its constants.
    EXPECT_EQ(services.mLayout.SCREEN_WIDTH, 1024);
    EXPECT_EQ(services.mLayout.DIALOG_SAPCE_AFTER_HEADER, 48);
}

TEST_F(DisplayClass, The960ClassDoublesWhatItScalesAndNothingElse)
{
    TandoTest::TestApplication app;
    GameServices services;
    ChooseDisplayClass(app, services, 640, 960);
    EXPECT_EQ(app.mResoultionType, 2);
    EXPECT_EQ(app.mLayoutScaleFactor, 2);
    EXPECT_EQ(app.mResPathPrefix, "960x640/");
    EXPECT_EQ(services.mLayoutScaleFactor, 2);
    EXPECT_EQ(services.mResPathPrefix, "960x640/");
    EXPECT_EQ(services.mPhysicalDisplayHeight, 640);
    EXPECT_EQ(app.mWidth, 960);
    EXPECT_EQ(app.mHeight, 640);
    EXPECT_EQ(ConstantsOff(services.mLayout, 2), std::vector<std::string>{});

    const LayoutTable& layout = services.mLayout;
    // The factor applies to the 1024 values, so 1024 becomes 2048 although the display itself is
    // 960 long.
    EXPECT_EQ(layout.SCREEN_WIDTH, 2048);
    EXPECT_EQ(layout.MAIN_MENU_SUN_X, -540);
    EXPECT_FLOAT_EQ(layout.LOAD_BAR_X_END, 25.0f);
    EXPECT_EQ(layout.CHARACTER_IMAGE_DUEL_OFFSET_X[0], -100);
    EXPECT_EQ(layout.BUTTON_BLUE_INDEX, 2);
    EXPECT_EQ(layout.RATE_NOTE_FLAG, 2);
    EXPECT_EQ(layout.BOARD_FLOATING_TEXT_POS_Y, 426);
    EXPECT_EQ(layout.INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, 944);
    // Left alone: the float array, counts, a few offsets, and the arrays
    // whose readers scale them.
    EXPECT_FLOAT_EQ(layout.CHARACTER_IMAGE_STORY_SCREEN_SCALE[5], 1.25f);
    EXPECT_EQ(layout.EFFECT_MGR_NUM_CRACKLES, 12);
    EXPECT_EQ(layout.EFFECT_MGR_NUM_STREAKS, 12);
    EXPECT_EQ(layout.INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG1_Y, 10);
    EXPECT_EQ(layout.INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG4_Y, 22);
    EXPECT_EQ(layout.BACKGROUND_IMAGE_WIDTH, 827);
    EXPECT_EQ(layout.BACKGROUND_IMAGE_HEIGHT, 696);
    // Scaling is set for each constant, not for a pair: this X stays as listed while
    // BOARD_FLOATING_TEXT_POS_Y above is among the scaled ones.
    EXPECT_EQ(layout.BOARD_FLOATING_TEXT_POS_X, 330);
    EXPECT_EQ(layout.LOGICMGR_STYLESHOT_SCORE_OFFSET_Y, 30);
    EXPECT_EQ(layout.LOGICMGR_ZID_HIT_TEXT_OFFSET_Y, 12);
    EXPECT_EQ(layout.SLOT_MACHINE_LIGHTS_X[0], 168);
    EXPECT_EQ(layout.TROPHY_ROOM_BADGE_LOCATION_XFLIP[6], -1);
    EXPECT_EQ(layout.PROGRESS_PORTRAIT_MIDX[0], 86);
    EXPECT_EQ(RESOLUTION_SCALE_FACTOR[2], 2);
}

TEST_F(DisplayClass, ChoosingTheClassAgainDoesNotScaleTwice)
{
    // The services outlive the first application, so the second choice meets a table that is
    // already doubled. Multiplying it in place would give a SCREEN_WIDTH of 4096 instead of 2048.
    GameServices services;
    {
        TandoTest::TestApplication first;
        ChooseDisplayClass(first, services, 640, 960);
    }
    TandoTest::TestApplication second;
    ChooseDisplayClass(second, services, 640, 960);
    EXPECT_EQ(services.mLayout.SCREEN_WIDTH, 2048);
    EXPECT_EQ(ConstantsOff(services.mLayout, 2), std::vector<std::string>{});
}

TEST_F(DisplayClass, OtherLengthsTakeThe480ClassUnscaled)
{
    // The class goes by exact lengths, not by the nearest or next smaller one: 2048 falls back to
    // class 0 just as 0 does.
    for (int longSide : {480, 1136, 2048, 0}) {
        TandoTest::TestApplication app;
        GameServices services;
        ChooseDisplayClass(app, services, 320, longSide);
        EXPECT_EQ(app.mResoultionType, 0) << longSide;
        EXPECT_EQ(app.mLayoutScaleFactor, 1) << longSide;
        EXPECT_EQ(app.mResPathPrefix, "480x320/") << longSide;
        EXPECT_EQ(services.mResPathPrefix, "480x320/") << longSide;
        EXPECT_EQ(ConstantsOff(services.mLayout, 1), std::vector<std::string>{}) << longSide;
    }
}

TEST_F(DisplayClass, TheDevicesDisplayIsOfThe1024Class)
{
    TandoTest::TestApplication app;
    GameServices services;
    // No lengths are passed here, so the call has to find the 768 and 1024 by itself.
    ChooseDisplayClass(app, services);
    EXPECT_EQ(app.mResPathPrefix, "1024x768/");
    EXPECT_EQ(services.mPhysicalDisplayHeight, 768);
}

// The readers' table, display height, scale factor and folder prefix are the
// installed services' while some are, the plain ones' otherwise.
TEST_F(DisplayClass, TheReadersFollowTheInstalledServices)
{
    TandoTest::TestApplication app;
    GameServices services;
    ChooseDisplayClass(app, services, 640, 960);
    // Install returns the services that were current before, to be put back below. The checks in
    // between are EXPECT and not ASSERT, since an early return would leave a pointer to this local
    // installed.
    const GameServices* saved = GameServices::Install(&services);
    // The addresses are compared: the reader hands out the installed table itself, not a copy.
    EXPECT_EQ(&Layout(), &services.mLayout);
    EXPECT_EQ(Layout().SCREEN_WIDTH, 2048);
    EXPECT_EQ(PhysicalDisplayHeight(), 640);
    EXPECT_EQ(LayoutScaleFactor(), 2);
    EXPECT_EQ(ResPathPrefix(), "960x640/");
    GameServices::Install(saved);
    // These are the plain values, so the test relies on no services having been installed when it
    // began.
    EXPECT_EQ(Layout().SCREEN_WIDTH, 1024);
    EXPECT_EQ(PhysicalDisplayHeight(), 320);
    EXPECT_EQ(LayoutScaleFactor(), 1);
    EXPECT_EQ(ResPathPrefix(), "");
}

// With the class chosen, the resource maps are read from the class's folder.
class DisplayClassMaps : public ResourceFixtures::ResourceTest {};

TEST_F(DisplayClassMaps, TheResourceMapsAreReadFromTheClassFolder)
{
    ResourceFixtures::WriteBundle(mResourceDir);
    // With the prefix emptied, only ChooseDisplayClass can supply the folder. If it did not, the
    // maps would be looked for elsewhere and the group below would hold no image.
    mApp->mResPathPrefix.clear();
    GameServices services;
    ChooseDisplayClass(*mApp, services, 768, 1024);
    Console([&] { mManager->ReadAllMaps(); });
    EXPECT_EQ(mManager->GetNumImages("Common"), 1); // IMAGE_RED
    EXPECT_TRUE(mManager->LoadResources("Common")) << mManager->GetErrorText();
}
