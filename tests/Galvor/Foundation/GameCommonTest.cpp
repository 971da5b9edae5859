// The game's shared tables (colours, stages and characters, style shots and
// powers) and the helpers that reach the application: board coordinates,
// dialog sizing, player names.

#include "Galvor/Foundation/GameCommon.h"

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "TandoAppFramework/Base/MTRand.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/FixedMetricsFont.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

using namespace Tando;

TEST(GameTables, CharacterColours)
{
    const int expected[] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                            0xFEB0E0, 0xF55E57, 0xFED811, 0x938F8E, 0xAD3EFD};
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(GetColorForCharacter(c, 0, false), expected[c]) << c;
        // The last two arguments change nothing.
        EXPECT_EQ(GetColorForCharacter(c, 1, true), expected[c]) << c;
    }
    // Character 11 is a valid result of GetCharacterForStage but has no colour of its own, so it
    // gets the same white as numbers outside the table.
    for (int c : {11, -1, 12, 1000})
        EXPECT_EQ(GetColorForCharacter(c, 0, false), 0xFFFFFF) << c;
}

TEST(GameTables, StageColoursFollowEachPacksStageOrder)
{
    struct Row {
        int stage, a, b;
    };
    // Column b is the colour of the character that the second pack puts on the stage: stage 2 has
    // character 5 there, hence 0x7C2C45. Stage 9 breaks the pattern in both columns, with 0xDFF7F9
    // where character 9 has 0x938F8E.
    const Row rows[] = {
        {0, 0x65AAF5, 0x65AAF5},  {1, 0x9BD54D, 0x9BD54D},  {2, 0xF3C13E, 0x7C2C45},  {3, 0xCB43FF, 0xF3C13E},
        {4, 0x28E5FF, 0xCB43FF},  {5, 0x7C2C45, 0x28E5FF},  {6, 0xFEB0E0, 0xFEB0E0},  {7, 0xF55E57, 0xFED811},
        {8, 0xFED811, 0xF55E57},  {9, 0xDFF7F9, 0xDFF7F9},  {10, 0xAD3EFD, 0xAD3EFD}, {11, 0xFFFFFF, 0xFFFFFF},
        {-1, 0xFFFFFF, 0xFFFFFF}, {99, 0xFFFFFF, 0xFFFFFF},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetColorForStage(row.stage, 0, false), row.a) << row.stage;
        EXPECT_EQ(GetColorForStage(row.stage, 0, true), row.a) << row.stage;
        EXPECT_EQ(GetColorForStage(row.stage, 1, true), row.a) << row.stage; // the flag picks column A
        EXPECT_EQ(GetColorForStage(row.stage, 1, false), row.b) << row.stage;
        EXPECT_EQ(GetColorForStage(row.stage, 7, false), row.b) << row.stage; // any pack but 0
    }
}

TEST(GameTables, CharacterOfEachStage)
{
    struct Row {
        int stage, pack, character;
    };
    // The packs treat a stage past their end differently: 11 in pack 0 falls back to character 0,
    // while 15 in pack 1 is read as 11. Negative stages give 0 in both.
    const Row rows[] = {
        // The base pack: stage 10 is the final stage's character.
        {0, 0, 0},
        {1, 0, 1},
        {2, 0, 2},
        {3, 0, 3},
        {4, 0, 4},
        {5, 0, 5},
        {6, 0, 6},
        {7, 0, 7},
        {8, 0, 8},
        {9, 0, 9},
        {10, 0, 11},
        {11, 0, 0},
        {-1, 0, 0},
        // The second pack, with stages above 11 read as 11.
        {0, 1, 0},
        {1, 1, 1},
        {2, 1, 5},
        {3, 1, 2},
        {4, 1, 3},
        {5, 1, 4},
        {6, 1, 6},
        {7, 1, 8},
        {8, 1, 7},
        {9, 1, 9},
        {10, 1, 10},
        {11, 1, 11},
        {15, 1, 11},
        {-3, 1, 0},
        // No table for another pack.
        {3, 2, 0},
        {3, -1, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetCharacterForStage(row.stage, row.pack), row.character) << row.stage << " of pack " << row.pack;
}

TEST(GameTables, StageOfEachCharacterInvertsTheSecondPack)
{
    // Characters 2 to 5 and the pair 7 and 8 are the ones that move: character 2 is on stage 3,
    // and stage 3 of the second pack gives character 2 back. A change to either table has to be
    // matched in the other, or the round trip below fails.
    const int expected[] = {0, 1, 3, 4, 5, 2, 6, 8, 7, 9, 10, 11};
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(GetStageForCharacter(c), expected[c]) << c;
        EXPECT_EQ(GetCharacterForStage(GetStageForCharacter(c), 1), c) << c;
    }
    // Outside the table nothing is read out of bounds.
    for (int c : {-1, 12, 1 << 30})
        EXPECT_EQ(GetStageForCharacter(c), 0) << c;
}

TEST(GameTables, StyleShotNamesAndPoints)
{
    struct Row {
        const wchar_t* name;
        int points, duelPoints;
    };
    // Rows stand in enum order, since the index is cast to StyleShot below. The array takes its
    // size from NUM_STYLESHOTS, so a new kind without a row here leaves a null name and fails the
    // comparison.
    const Row rows[NUM_STYLESHOTS] = {
        {L"LongShot", 25000, 5000},        {L"FlipperManiac", 25000, 5000}, {L"ExtremeSlide", 50000, 5000},
        {L"OrangeAttack", 50000, 5000},    {L"CoolClear", 50000, 5000},     {L"MultiballMadness", 25000, 5000},
        {L"HatTrick", 10000, 2500},        {L"HotStuff", 25000, 5000},      {L"FreeballFrenzy", 100000, 10000},
        {L"SkillShot", 5000, 2500},        {L"DoublePowerup", 25000, 2500}, {L"BucketFever", 25000, 5000},
        {L"LuckyBounce", 25000, 2500},     {L"MadSkills", 25000, 5000},     {L"CrazyMadSkills", 100000, 10000},
        {L"ExtraLongShot", 50000, 10000},  {L"PyramidShot", 10000, 5000},   {L"DuelShot", 0, 2500},
        {L"DuelShotBonus", 0, 2500},       {L"MegaShot", 0, 2500},          {L"PyramidEyeShot", 10000, 5000},
        {L"DoubleLongShot", 25000, 10000}, {L"WallShot", 25000, 5000},      {L"ShockItToMe", 25000, 5000},
    };
    for (int k = 0; k < NUM_STYLESHOTS; ++k) {
        const StyleShot kind = static_cast<StyleShot>(k);
        EXPECT_STREQ(styleshot_names[k], rows[k].name) << k;
        EXPECT_EQ(GetStyleShotScore(kind, false, 0), rows[k].points) << rows[k].name;
        // The odd third argument, 12345, does not show in the result: the duel points come
        // straight from the table.
        EXPECT_EQ(GetStyleShotScore(kind, true, 12345), rows[k].duelPoints) << rows[k].name;
    }
    // With 24 kinds, 24 is the first value past the table. The far values on both sides check that
    // the index is tested before the table is read.
    for (int k : {24, -1, 1000, -1000})
        for (bool duel : {false, true})
            EXPECT_EQ(GetStyleShotScore(static_cast<StyleShot>(k), duel, 0), 0) << k;
}

TEST(GameTables, PowerNames)
{
    // The position is the power's number, so inserting a name in the middle shifts every later
    // one; the check for 14 below pins the last.
    const wchar_t* expected[NUM_POWERUPS] = {L"None",         L"Guide",       L"Flippers",      L"Multiball",
                                             L"Pyramid",      L"SpaceBlast",  L"SpookyBall",    L"ZenBall",
                                             L"ShotExtender", L"FlowerPower", L"Nudge",         L"TimeBomb",
                                             L"Fireball",     L"LuckySpin",   L"Chainlightning"};
    for (int p = 0; p < NUM_POWERUPS; ++p)
        EXPECT_STREQ(powerup_names[p], expected[p]) << p;
    EXPECT_EQ(POWERUP_CHAINLIGHTNING, 14);
    EXPECT_EQ(GetAngleConstraint(), 85.5f);
}

TEST(GameHelpers, IsAlnumTakesLatinOneLetters)
{
    struct Row {
        wchar_t c;
        bool expected;
    };
    // The punctuation rows are the direct neighbours of the digit and letter ranges, such as '/'
    // and ':' around the digits. From 192 to 255 the whole block counts, which is why the
    // multiplication sign 0x00D7 is accepted though it is no letter. The negative rows need a
    // signed wchar_t, as on Linux.
    const Row rows[] = {
        {L'0', true},  {L'9', true},  {L'a', true},  {L'z', true},  {L'A', true},    {L'Z', true},
        {191, false},  {192, true},   {233, true},   {255, true},   {256, false},    {L'_', false},
        {L' ', false}, {L'/', false}, {L':', false}, {L'@', false}, {L'[', false},   {L'`', false},
        {L'{', false}, {0, false},    {-1, false},   {-233, false}, {0x4E2D, false}, {0x00D7, true},
    };
    // Qualified, because the C library has an isalnum of its own with different rules.
    for (const Row& row : rows)
        EXPECT_EQ(Tando::isalnum(row.c), row.expected) << static_cast<int>(row.c);
}

TEST(GameHelpers, ClampRangeTestsTheLowBoundFirst)
{
    struct Row {
        int value, low, high, expected;
    };
    // Two rows have their bounds reversed to show the order of the tests. With 10 and 0, the value
    // 5 is below the low bound and gives 10 before the high bound is looked at; 12 passes the low
    // test, is above 0 and gives 0.
    const Row rows[] = {
        {5, 10, 0, 10}, {-3, 0, 7, 0},  {9, 0, 7, 7},     {4, 0, 7, 4},         {0, 0, 7, 0},
        {7, 0, 7, 7},   {12, 10, 0, 0}, {-5, -5, -5, -5}, {INT32_MIN, 0, 1, 0}, {INT32_MAX, 0, 1, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClampRange(row.value, row.low, row.high), row.expected)
            << row.value << " in " << row.low << ".." << row.high;
}

TEST(GameHelpers, RandomFloatComesFromThePlayGenerator)
{
    // A copy of the generator's state. The replay starts from the same state, so the values match
    // only while each GetRandFloat takes exactly one number from the generator.
    const MTRand before = GetGameServices().Random();
    MTRand replay = before;
    std::set<float> seen;
    for (int i = 0; i < 2000; ++i) {
        const float f = GetRandFloat();
        const int r = static_cast<int>(replay.Next()) % 1000;
        // The division is done in double and then rounded to float, and the comparison is exact,
        // so doing it in float here could differ in the last bit. The remainder 0 gives -1 and 999
        // gives 0.998, which is why 1 is never reached.
        EXPECT_EQ(f, static_cast<float>(static_cast<float>(r - 500) / 500.0));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 0.998f);
        // Steps of 0.002: 500 * f is a whole number.
        EXPECT_NEAR(f * 500.0f, std::nearbyint(f * 500.0f), 1e-3f);
        seen.insert(f);
    }
    // There are 1000 possible values and 2000 draws, so more than 500 different ones is a loose
    // bound that a stuck or short-cycled generator would miss.
    EXPECT_GT(seen.size(), 500u);
    // Puts the shared generator back, so that tests running later do not depend on the draws made
    // here.
    GetGameServices().Random() = before;
}

TEST(GameHelpers, WithoutTheGamesApplication)
{
    // Everything below relies on no application being alive, so a test that leaked one would stop
    // this one here.
    ASSERT_EQ(gTandoAppBase, nullptr);
    EXPECT_EQ(GetBoard(), nullptr);
    EXPECT_EQ(GetImageMgr(), nullptr);
    // No one to ask for a translation: the names stay as they are.
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Computer")), L"Computer");
    EXPECT_EQ(GetLocalizedPlayerName(std::wstring(L"Player 1")), L"Player 1");
    // With neither a dialog nor an application to measure against, the call has to return without
    // doing anything; the same goes for the title below.
    PositionDialog(nullptr, 100, false, 0);
    SetAppTitle(L"Zindle");

    ImageMgr cache;
    GameServices services;
    services.mPictures = &cache;
    EXPECT_EQ(GameServices::Install(&services), nullptr);
    EXPECT_EQ(GetImageMgr(), &cache);
    EXPECT_EQ(&GetGameServices(), &services);
    // The installed services are a local object reached by pointer, so they have to be removed
    // before the test ends.
    GameServices::Install(nullptr);
    EXPECT_EQ(GetImageMgr(), nullptr);

    // An application that is not the game's has neither board nor cache.
    TandoTest::TestApplication app;
    EXPECT_EQ(GetBoard(), nullptr);
    EXPECT_EQ(GetImageMgr(), nullptr);
}

namespace {

class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override { mApp = std::make_unique<GalvorApp>(); }
    // The application is told to forget the board before the board is destroyed, and the board
    // goes before the application whose pointer it was built with.
    void TearDown() override
    {
        mApp->SetCurBoard(nullptr);
        mBoard.reset();
        mApp.reset();
    }
    // The fixture keeps ownership and the application gets just the raw pointer, which is why
    // TearDown has to clear it.
    Board* MakeBoard()
    {
        mBoard = std::make_unique<Board>(mApp.get());
        mApp->SetCurBoard(mBoard.get());
        return mBoard.get();
    }

    std::unique_ptr<GalvorApp> mApp;
    std::unique_ptr<Board> mBoard;
};

} // namespace

TEST_F(GameAppTest, BoardAndImageCacheComeFromTheApplication)
{
    EXPECT_EQ(GetBoard(), nullptr);
    // The image cache exists as soon as the application does, whereas the board is null until one
    // is set.
    ASSERT_NE(GetImageMgr(), nullptr);
    EXPECT_EQ(GetImageMgr(), mApp->GetImageMgr());
    Board* board = MakeBoard();
    EXPECT_EQ(GetBoard(), board);

    // Installed services win over the application's.
    EXPECT_EQ(&GetGameServices(), &mApp->Services());
    ImageMgr cache;
    GameServices services;
    services.mPictures = &cache;
    GameServices::Install(&services);
    EXPECT_EQ(GetImageMgr(), &cache);
    // Has to happen before the local services go out of scope, since TearDown still runs with the
    // application afterwards.
    GameServices::Install(nullptr);
    EXPECT_EQ(GetImageMgr(), mApp->GetImageMgr());
}

TEST(GameServicesOrder, InstalledOverTheApplicationsOverPlain)
{
    // Services left installed by an earlier test would hide both other levels, so the order could
    // not be tested.
    ASSERT_EQ(GameServices::Installed(), nullptr);
    // None: plain services, the same each time.
    const GameServices* plain = &GetGameServices();
    EXPECT_EQ(plain->mPictures, nullptr);
    EXPECT_EQ(&GetGameServices(), plain);

    // Declared outside the blocks so that it outlives the applications and can stay installed
    // across them.
    GameServices installed;
    {
        auto app = std::make_unique<GalvorApp>();
        // The application's, from the moment it is made.
        EXPECT_EQ(GameServices::Application(), &app->Services());
        EXPECT_EQ(&GetGameServices(), &app->Services());
        // Installed over the application's, then removed.
        GameServices::Install(&installed);
        EXPECT_EQ(&GetGameServices(), &installed);
        GameServices::Install(nullptr);
        EXPECT_EQ(&GetGameServices(), &app->Services());

        // A second application takes over; the first one's end leaves it.
        auto second = std::make_unique<GalvorApp>();
        EXPECT_EQ(&GetGameServices(), &second->Services());
        // The older application is destroyed first on purpose: its destructor may withdraw only
        // its own services, not those the second has put in place.
        app.reset();
        EXPECT_EQ(&GetGameServices(), &second->Services());
        second.reset();
        // Once the second is gone there is no return to the first, which no longer exists; the
        // entry is simply empty.
        EXPECT_EQ(GameServices::Application(), nullptr);
    }
    // Installed while no application runs, and still after one came and went.
    GameServices::Install(&installed);
    EXPECT_EQ(&GetGameServices(), &installed);
    {
        // Neither making an application nor destroying it may displace services that were
        // installed by hand.
        GalvorApp app;
        EXPECT_EQ(&GetGameServices(), &installed);
    }
    EXPECT_EQ(&GetGameServices(), &installed);
    GameServices::Install(nullptr);
    EXPECT_EQ(&GetGameServices(), plain);
}

TEST_F(GameAppTest, PositionDialogSizesToTheHeaderAndCentres)
{
    // The expected positions below use 512 and 384, the centre of this screen size, so a different
    // size should fail here first.
    ASSERT_EQ(mApp->mWidth, 1024);
    ASSERT_EQ(mApp->mHeight, 768);
    TandoTest::FixedMetricsFont font(10);

    struct Row {
        std::wstring header;
        int minWidth;
        int expectedWidth;
    };
    // Background insets 5 + 7, content insets 9 + 11, and 20.
    const Row rows[] = {
        {std::wstring(30, L'x'), 100, 300 + 12 + 20 + 20}, // measured width wins
        {std::wstring(30, L'x'), 500, 500},                // the minimum wins
        {L"", 0, 12 + 20 + 20},                            // no header: the insets alone
        {std::wstring(3, L'x'), 111, 111},                 // odd widths centre with truncation
    };
    for (const Row& row : rows) {
        Dialog dialog(nullptr, nullptr, 7, false, row.header, L"Some lines of text for the body.");
        dialog.SetHeaderFont(&font);
        dialog.SetLinesFont(&font);
        // All four sides differ, so adding top and bottom (6 + 8) in place of left and right (5 +
        // 7) would give a wrong width.
        dialog.mBackgroundInsets = Insets(5, 6, 7, 8);
        dialog.mContentInsets = Insets(9, 2, 11, 3);
        PositionDialog(&dialog, row.minWidth, true, 99);
        // The height depends on how the body wraps at the final width, so it is asked for at the
        // expected width instead of being written out as a number.
        const int height = dialog.GetPreferredHeight(row.expectedWidth);
        EXPECT_EQ(dialog.mWidth, row.expectedWidth) << row.minWidth;
        EXPECT_EQ(dialog.mX, 512 - row.expectedWidth / 2) << row.minWidth;
        EXPECT_EQ(dialog.mHeight, height) << row.minWidth;
        EXPECT_EQ(dialog.mY, 384 - height / 2) << row.minWidth;
    }
}

TEST_F(GameAppTest, PositionDialogWithoutHeaderFont)
{
    // Nothing to measure the header with: it counts as no width.
    Dialog dialog(nullptr, nullptr, 7, false, L"", L"");
    dialog.mBackgroundInsets = Insets(24, 24, 24, 24);
    dialog.mContentInsets = Insets(0, 0, 0, 0);
    PositionDialog(&dialog, 0, false, 0);
    // Left and right insets of 24 plus the fixed 20 make 68, half of which is the 34 below. The
    // height is the two insets alone, as the empty header and body add nothing.
    EXPECT_EQ(dialog.mWidth, 48 + 20);
    EXPECT_EQ(dialog.mX, 512 - 34);
    EXPECT_EQ(dialog.mHeight, 48);
    EXPECT_EQ(dialog.mY, 384 - 24);
}

TEST_F(GameAppTest, LocalisedPlayerNames)
{
    struct Row {
        const char* name;
        int wideId, narrowId;
    };
    // Each name has two string ids, one for the wide overload and one for the narrow, with the
    // narrow id 5 lower in each row.
    const Row rows[] = {
        {"Computer", 476, 471}, {"Player2", 477, 472},  {"Player 2", 478, 473},
        {"Player1", 479, 474},  {"Player 1", 480, 475},
    };
    // Untranslated, a name is its own text.
    for (const Row& row : rows) {
        // This loop has to run before the strings are set, because the table of the application
        // keeps them for the rest of the test.
        EXPECT_EQ(GetLocalizedPlayerName(std::string(row.name)), StringToWString(row.name)) << row.name;
        EXPECT_EQ(GetLocalizedPlayerName(StringToWString(row.name)), StringToWString(row.name)) << row.name;
    }
    for (const Row& row : rows) {
        // The id is part of the text, so a lookup through the wrong overload or row gives a
        // visibly different string.
        mApp->mLocTable.SetString(row.wideId, L"wide " + std::to_wstring(row.wideId), true);
        mApp->mLocTable.SetString(row.narrowId, L"narrow " + std::to_wstring(row.narrowId), true);
    }
    for (const Row& row : rows) {
        EXPECT_EQ(GetLocalizedPlayerName(StringToWString(row.name)), L"wide " + std::to_wstring(row.wideId));
        EXPECT_EQ(GetLocalizedPlayerName(std::string(row.name)), L"narrow " + std::to_wstring(row.narrowId));
    }
    // Case counts; other names pass through, the narrow form byte by byte.
    EXPECT_EQ(GetLocalizedPlayerName(std::string("computer")), L"computer");
    EXPECT_EQ(GetLocalizedPlayerName(std::wstring(L"PLAYER1")), L"PLAYER1");
    EXPECT_EQ(GetLocalizedPlayerName(std::string("")), L"");
    EXPECT_EQ(GetLocalizedPlayerName(std::wstring()), L"");
    // The byte 0xE9 has to widen to U+00E9. Where char is signed, a plain conversion would extend
    // the sign and give another character.
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Ren\xE9")), L"Ren\u00E9");
    EXPECT_EQ(GetLocalizedPlayerName(std::wstring(L"Comput\u00E9r")), L"Comput\u00E9r");
}
