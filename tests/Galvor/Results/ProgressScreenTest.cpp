// The Quorls trophy room on the game's content: a scripted visit that
// presents new portraits and then a trophy with a save after each, the
// award's non-overlapping lines, the close rules, touches, remarks and
// trophy lines; pictures of the room written for a person to look at.

#include "Galvor/Results/ProgressScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/DisplayHeightServices.h"
#include "support/GalvorAppStaging.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelImage;

namespace {

// Drives the trophy room tick by tick without the application's loop and reads its state, bubbles,
// particles and saved file directly. A test fills the profile first and then opens the room,
// because the room settles its starting state from the profile as it is built. Update then moves
// the visit on, and Draw captures a frame where pixels matter. The application is shared by the
// suite, so the fixture installs its own profile and level pack before each test and takes them
// out again afterwards.
constexpr uint32_t PROFILE_ID = 4242;

class ProgressScreenTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle(
            {IMAGE_TR_QUORLS_TROPHYROOM_SCREEN_ID, IMAGE_CATCHERGLOW_ID, FONT_STAGE_ID, FONT_OVERLOAD16OUTLINE_ID});
        if (sApp != nullptr)
            sApp->Characters()->Load();
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the application is used.
        if (HasFatalFailure())
            return;
        // The room lets its group go when it closes.
        ResourceManager* manager = sApp->mResourceManager;
        // The suite opens its bundle once, so after a test whose room has closed, the group must
        // be loaded and its images extracted again.
        if (!manager->IsGroupLoaded("TrophyRoomQuorls")) {
            ASSERT_TRUE(manager->LoadResources("TrophyRoomQuorls"));
            ASSERT_TRUE(ExtractTrophyRoomQuorlsResources(manager, true));
        }
        // A fixed seed makes the draws from random() repeat from run to run.
        srandom(5);
        sApp->SetLevelPack(1);
        mProfile.mId = PROFILE_ID;
        // Each test starts without a saved file.
        std::filesystem::remove(mProfile.GetDetailsPath());
        // Each trophy needs its entry, since tests set single ones by index.
        mProfile.mQuorlsTrophies.assign(NUM_QUORLS_TROPHIES, 0);
        mProfile.mQuorlsTrophiesShown.assign(NUM_QUORLS_TROPHIES, 0);
        // The application is handed a pointer to the fixture's own member, so TearDown must clear
        // it before the fixture goes.
        sApp->SetCurProfile(&mProfile);
        GalvorAppStaging::SetCurAdventureScreen(*sApp, nullptr);
    }

    void TearDown() override
    {
        // The room goes first, while its profile is still the current one.
        mScreen.reset();
        sApp->SetCurProfile(nullptr);
        sApp->SetLevelPack(0);
        RendererTest::TearDown();
    }

    void Open(ProgressScreen::ECloseTo closeTo)
    {
        // The new room is built before the assignment destroys an old one. Tests that open a
        // second room therefore reset mScreen first, so that the old room has closed by then.
        mScreen = std::make_unique<ProgressScreen>(sApp, closeTo);
        mScreen->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    }

    // What the profile's file says now.
    static PlayerInfo Saved()
    {
        // A fresh object is filled from the file found by the id, so the result shows what was
        // really written and not what mProfile holds in memory. With no file the portrait count
        // reads 0.
        PlayerInfo saved;
        saved.mId = PROFILE_ID;
        saved.LoadDetails();
        return saved;
    }

    PixelImage Draw()
    {
        Wipe();
        mScreen->Draw(&mG);
        return Capture();
    }

    // Ticks a bubble still has to wait before it appears.
    static int Pending(SpeechBubble* bubble) { return bubble->mPendingTicks; }

    PlayerInfo mProfile;
    std::unique_ptr<ProgressScreen> mScreen;
};

TEST_F(ProgressScreenTest, AVisitPresentsNewPortraitsThenTheTrophySavingAfterEach)
{
    // Three stages reached, one portrait already introduced; the all-clear
    // trophy won and not yet shown.
    mProfile.mPacks[1].mMaxStage = ProgressScreen::FIRST_STAGE + 3;
    // With three stages reached and one portrait introduced, portraits 1 and 2 are left to
    // present.
    mProfile.mProgressPortrait = 1;
    mProfile.mQuorlsTrophies[TROPHY_QUORLS_CLEARED] = 1;
    Open(ProgressScreen::CLOSE_TO_STORY);
    EXPECT_EQ(mScreen->mState, ProgressScreen::STATE_SEEK_PORTRAIT);
    EXPECT_EQ(mScreen->mUpdateCount, -150);
    EXPECT_FALSE(mScreen->mCloseButton->mVisible);
    EXPECT_EQ(mScreen->mCloseButton->mLabel, L"Continue");

    std::vector<int> states;
    std::vector<std::pair<float, float>> restingOn; // where the light rests in each presentation
    std::vector<std::pair<int, std::vector<int>>> saves;
    ProgressScreen::EState last = mScreen->mState;
    bool linesChecked = false;
    // The bound ends a visit that never finishes; the comparison of states below then fails.
    for (int tick = 0; tick < 5000 && mScreen->mState != ProgressScreen::STATE_DONE; ++tick) {
        mScreen->Update();
        // This is the tick on which the lines are handed out. The exact delays can only be read
        // now, as they shrink with each update.
        if (mScreen->mState == ProgressScreen::STATE_AWARD_TROPHY && mScreen->mUpdateCount == 375) {
            // Only lines whose bubbles keep clear of each other, staggered
            // after a first delay of 100 ticks (one already counted down).
            std::vector<SpeechBubble*> said;
            for (SpeechBubble* bubble : mScreen->mPortraitBubbles)
                if (bubble != nullptr)
                    said.push_back(bubble);
            ASSERT_FALSE(said.empty());
            for (size_t i = 0; i < said.size(); ++i) {
                EXPECT_TRUE(said[i]->IsHidden());
                EXPECT_TRUE(said[i]->IsStatePending());
                EXPECT_EQ(said[i]->mExpireTicks, -1);
                // Starting at i + 1 compares each pair once.
                for (size_t j = i + 1; j < said.size(); ++j)
                    EXPECT_FALSE(said[i]->GetExtents().Intersects(said[j]->GetExtents()));
            }
            // The bubbles were gathered in portrait order, which says nothing about who speaks
            // first.
            std::sort(said.begin(), said.end(),
                      [](SpeechBubble* a, SpeechBubble* b) { return Pending(a) < Pending(b); });
            EXPECT_EQ(Pending(said.front()), 99);
            // Successive lines start 20 to 34 ticks apart: after 99, the next delay lies between
            // 119 and 133.
            for (size_t i = 1; i < said.size(); ++i) {
                EXPECT_GE(Pending(said[i]) - Pending(said[i - 1]), 20);
                EXPECT_LE(Pending(said[i]) - Pending(said[i - 1]), 34);
            }
            linesChecked = true;
        }
        if (mScreen->mState == last)
            continue;
        // Here last is still the state just left. Reading the file on the very tick a presentation
        // ends shows that the save was not put off until later.
        if (last == ProgressScreen::STATE_INTRODUCE_PORTRAIT || last == ProgressScreen::STATE_AWARD_TROPHY) {
            const PlayerInfo saved = Saved();
            saves.push_back({saved.mProgressPortrait, saved.mQuorlsTrophiesShown});
        }
        // On entering a presentation the light's target is the spot it has come to, so it can be
        // compared with the portrait or trophy centre.
        if (mScreen->mState == ProgressScreen::STATE_INTRODUCE_PORTRAIT ||
            mScreen->mState == ProgressScreen::STATE_AWARD_TROPHY)
            restingOn.push_back({mScreen->mSpotlight.mTargetX, mScreen->mSpotlight.mTargetY});
        last = mScreen->mState;
        states.push_back(last);
    }
    // The opening seek isn't in the list, since only changes are recorded. 4 is an introduction, 3
    // the seek between the two portraits, 5 the step towards the trophy, 6 the award and 1 the
    // end.
    EXPECT_EQ(states, (std::vector<int>{4, 3, 4, 5, 6, 1}));
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, tx = 0, ty = 0;
    ProgressScreen::GetPortraitCenterLoc(1, x1, y1, nullptr, nullptr, nullptr, nullptr, nullptr);
    ProgressScreen::GetPortraitCenterLoc(2, x2, y2, nullptr, nullptr, nullptr, nullptr, nullptr);
    ProgressScreen::GetTrophyCenterParticleData(TROPHY_QUORLS_CLEARED, tx, ty, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(restingOn, (std::vector<std::pair<float, float>>{{static_cast<float>(x1), static_cast<float>(y1)},
                                                               {static_cast<float>(x2), static_cast<float>(y2)},
                                                               {static_cast<float>(tx), static_cast<float>(ty)}}));
    // A save after each presentation: a quit in between loses nothing.
    ASSERT_EQ(saves.size(), 3u);
    // The saved portrait count goes from 1 to 2 and then 3; the last save leaves it at 3 and marks
    // the trophy at index 1 as shown.
    EXPECT_EQ(saves[0], (std::pair<int, std::vector<int>>{2, {0, 0, 0, 0}}));
    EXPECT_EQ(saves[1], (std::pair<int, std::vector<int>>{3, {0, 0, 0, 0}}));
    EXPECT_EQ(saves[2], (std::pair<int, std::vector<int>>{3, {0, 1, 0, 0}}));
    EXPECT_TRUE(linesChecked);

    // A room that awarded a trophy closes to the main menu, whatever its label.
    EXPECT_EQ(mScreen->GetCloseTo(), ProgressScreen::CLOSE_TO_MAIN_MENU_AFTER_TROPHY);
    EXPECT_EQ(mScreen->mCloseButton->mLabel, L"Continue");
    // The button stays hidden for 20 more updates and appears on the 21st.
    for (int i = 0; i < 20; ++i)
        mScreen->Update();
    EXPECT_FALSE(mScreen->mCloseButton->mVisible);
    mScreen->Update();
    EXPECT_TRUE(mScreen->mCloseButton->mVisible);

    // The next visit has nothing new.
    mScreen.reset();
    // The first visit brought mProfile itself up to date, so the new room starts idle with its
    // button showing at once.
    Open(ProgressScreen::CLOSE_TO_STORY);
    EXPECT_EQ(mScreen->mState, ProgressScreen::STATE_IDLE);
    EXPECT_TRUE(mScreen->mCloseButton->mVisible);
}

TEST_F(ProgressScreenTest, TheButtonClosesByTargetAndMarksEverythingPresented)
{
    // The target a room is opened with, the label its button must carry, and which of the two
    // screens must exist after the press.
    struct Case {
        const char* name;
        ProgressScreen::ECloseTo closeTo;
        const wchar_t* label;
        bool adventureScreen, storyScreen;
    };
    const Case cases[] = {
        {"story", ProgressScreen::CLOSE_TO_STORY, L"Continue", false, true},
        {"story too", ProgressScreen::CLOSE_TO_STORY_ALT, L"Continue", false, true},
        {"adventure screen", ProgressScreen::CLOSE_TO_ADVENTURE, L"Back", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one profile file. A file left by the case before would already hold 4
        // portraits and spoil the check that an ignored press saves nothing.
        std::filesystem::remove(mProfile.GetDetailsPath());
        mProfile.mPacks[1].mMaxStage = ProgressScreen::FIRST_STAGE + 4;
        mProfile.mProgressPortrait = 0;
        mProfile.mQuorlsTrophies = {1, 0, 1, 0};
        mProfile.mQuorlsTrophiesShown = {0, 0, 0, 0};
        Open(c.closeTo);
        EXPECT_EQ(mScreen->mCloseButton->mLabel, c.label);
        // Thirty updates are too few for a presentation to finish, so what the file holds later
        // comes from the press.
        for (int i = 0; i < 30; ++i)
            mScreen->Update();
        ASSERT_EQ(mScreen->mState, ProgressScreen::STATE_SEEK_PORTRAIT);

        // Ignored while the adventure statistics screen is up.
        Widget cover;
        // Any widget will do to make the application report an adventure screen. The pointer is
        // cleared again before the local object goes out of scope.
        GalvorAppStaging::SetCurAdventureScreen(*sApp, &cover);
        mScreen->ButtonDepress(0);
        GalvorAppStaging::SetCurAdventureScreen(*sApp, nullptr);
        EXPECT_EQ(sApp->CurStoryScreen(), nullptr);
        EXPECT_EQ(Saved().mProgressPortrait, 0);

        // The handler is called directly, so it doesn't matter whether the button is visible.
        mScreen->ButtonDepress(0);
        EXPECT_EQ(sApp->CurAdventureScreen() != nullptr, c.adventureScreen);
        EXPECT_EQ(sApp->CurStoryScreen() != nullptr, c.storyScreen);
        // The screen opened by the press is removed here, so the next case starts with neither
        // screen up.
        sApp->CleanupScreens(false, false);
        sApp->ProcessSafeDeleteList();
        const PlayerInfo saved = Saved();
        // Closing early counts everything earned as presented: all 4 reached portraits, and
        // trophies 0 and 2. Trophies 1 and 3 were not won and stay unmarked.
        EXPECT_EQ(saved.mProgressPortrait, 4);
        EXPECT_EQ(saved.mQuorlsTrophiesShown, (std::vector<int>{1, 0, 1, 0}));
        mScreen.reset();
        Open(c.closeTo);
        EXPECT_EQ(mScreen->mState, ProgressScreen::STATE_IDLE);
        mScreen.reset();
    }
}

TEST_F(ProgressScreenTest, ATouchRevealsTheButtonOnlyAfterTheRunUpAndHidesATappedBubble)
{
    mProfile.mPacks[1].mMaxStage = ProgressScreen::FIRST_STAGE + 2;
    Open(ProgressScreen::CLOSE_TO_STORY);
    mScreen->MouseDown(10, 10, 1);
    EXPECT_FALSE(mScreen->mCloseButton->mVisible);
    // A touch after 155 updates still does nothing; one more update and the same touch brings up
    // the button.
    for (int i = 0; i < 155; ++i)
        mScreen->Update();
    mScreen->MouseDown(10, 10, 1);
    EXPECT_FALSE(mScreen->mCloseButton->mVisible);
    mScreen->Update();
    mScreen->MouseDown(10, 10, 1);
    EXPECT_TRUE(mScreen->mCloseButton->mVisible);

    SpeechBubble* bubble = mScreen->ShowSpeech(3, L"Tap me", -1, 0, true);
    ASSERT_NE(bubble, nullptr);
    // Still appearing, the portrait's bubble cannot be replaced.
    EXPECT_EQ(mScreen->ShowSpeech(3, L"Another", -1, 0, true), nullptr);
    // Only the bubble is updated, which lets it finish appearing without moving the room on.
    for (int i = 0; i < 40; ++i)
        bubble->Update();
    const TRect<int> extents = bubble->GetExtents();
    mScreen->MouseDown(extents.mX + 5, extents.mY + 5, 1);
    // The tap frees the portrait's slot at once, while the bubble moves to a separate list to play
    // out its hiding.
    EXPECT_EQ(mScreen->mPortraitBubbles[3], nullptr);
    ASSERT_EQ(mScreen->mHidingBubbles.size(), 1u);
    EXPECT_EQ(mScreen->mHidingBubbles.front()->mState, SpeechBubble::STATE_HIDING);
}

TEST_F(ProgressScreenTest, IdleRemarksComeOnlyFromReachedPortraitsOneAtATime)
{
    // Two stages reached and two portraits introduced leave nothing to present, so the room is
    // idle from the start and only portraits 0 and 1 may speak.
    mProfile.mPacks[1].mMaxStage = ProgressScreen::FIRST_STAGE + 2;
    mProfile.mProgressPortrait = 2;
    Open(ProgressScreen::CLOSE_TO_MAIN_MENU);
    ASSERT_EQ(mScreen->mState, ProgressScreen::STATE_IDLE);
    std::set<int> speakers;
    for (int tick = 0; tick < 6000; ++tick) {
        mScreen->Update();
        int up = 0;
        for (int p = 0; p < ProgressScreen::PORTRAIT_COUNT; ++p) {
            if (mScreen->mPortraitBubbles[p] != nullptr) {
                speakers.insert(p);
                ++up;
            }
        }
        ASSERT_LE(up, 1);
    }
    // Without this check a room that never spoke would pass the test.
    EXPECT_FALSE(speakers.empty());
    for (int p : speakers)
        EXPECT_LT(p, 2);
}

TEST_F(ProgressScreenTest, HoldingAShownTrophyMakesItGlowAndBringsUpItsLines)
{
    mProfile.mPacks[1].mMaxStage = ProgressScreen::FIRST_STAGE + 11;
    mProfile.mProgressPortrait = 11;
    mProfile.mQuorlsTrophies = {1, 1, 0, 0};
    mProfile.mQuorlsTrophiesShown = {1, 1, 0, 0};
    Open(ProgressScreen::CLOSE_TO_MAIN_MENU);
    ASSERT_EQ(mScreen->mState, ProgressScreen::STATE_IDLE);
    mScreen->mIdleTimer = 100000; // no remark of its own meanwhile

    // A finger on the trophy not yet shown does nothing.
    int x = 0, y = 0, tx = 0, ty = 0, w = 0, h = 0;
    // The touch area is asked for separately from the drawing position, and the finger is put in
    // its middle.
    ProgressScreen::GetTrophyDrawLoc(TROPHY_QUORLS_CHALLENGES, x, y, &tx, &ty, &w, &h);
    mScreen->MouseDown(tx + w / 2, ty + h / 2, 1);
    for (int i = 0; i < 60; ++i)
        mScreen->Update();
    EXPECT_FLOAT_EQ(mScreen->mTrophyGlow[TROPHY_QUORLS_CHALLENGES], 0.0f);
    mScreen->MouseUp(0, 0, 1);

    ProgressScreen::GetTrophyDrawLoc(TROPHY_QUORLS_CLEARED, x, y, &tx, &ty, &w, &h);
    mScreen->MouseDown(tx + w / 2, ty + h / 2, 1);
    int glowTicks = 0;
    // The glow climbs by about a fiftieth per update. The range of 49 to 51 leaves room for float
    // rounding, and the limit of 100 ends the loop if it never fills.
    while (mScreen->mTrophyGlow[TROPHY_QUORLS_CLEARED] < 1.0f && glowTicks < 100) {
        mScreen->Update();
        ++glowTicks;
    }
    EXPECT_GE(glowTicks, 49);
    EXPECT_LE(glowTicks, 51);
    ProgressScreen::Lines all;
    // The full set of lines for this trophy serves as the measure for the deck below.
    mScreen->getTrophyWinDialogue(TROPHY_QUORLS_CLEARED, all);
    ASSERT_FALSE(all.empty());
    int said = 0;
    // Stops at the first tick with a bubble up, so exactly one line has been taken.
    for (int i = 0; i < 400 && said == 0; ++i) {
        mScreen->Update();
        for (SpeechBubble* bubble : mScreen->mPortraitBubbles)
            said += bubble != nullptr ? 1 : 0;
    }
    EXPECT_EQ(said, 1);
    EXPECT_EQ(mScreen->mHeldTrophy, TROPHY_QUORLS_CLEARED);
    // The deck was filled with the trophy's lines, and the spoken one was drawn from it.
    EXPECT_EQ(mScreen->mTrophyLineDeck.size(), all.size() - 1);

    // Lifting the finger lets the glow fall.
    mScreen->MouseUp(0, 0, 1);
    // The trophy's glow is back at 0 within these 60 updates.
    for (int i = 0; i < 60; ++i)
        mScreen->Update();
    EXPECT_FLOAT_EQ(mScreen->mTrophyGlow[TROPHY_QUORLS_CLEARED], 0.0f);
}

TEST_F(ProgressScreenTest, SparklePointsFollowTheDisplayHeightOfTheMoment)
{
    mProfile.mQuorlsTrophies[TROPHY_QUORLS_CLEARED] = 1;
    Open(ProgressScreen::CLOSE_TO_MAIN_MENU);
    // Read before the services below replace the display height, as both rounds are multiples of
    // it.
    const int saved = Tando::PhysicalDisplayHeight();
    float offset[2][2] = {};
    for (int round = 0; round < 2; ++round) {
        // The same draws each round: the same trophy and point.
        TandoTest::DisplayHeightServices display(saved * (round + 1));
        srandom(5);
        mScreen->mSparkles.clear();
        // Whether a call adds a sparkle is left to chance, so it is repeated until one appears.
        // The same seed takes both rounds through the same draws.
        for (int i = 0; i < 10000 && mScreen->mSparkles.empty(); ++i)
            mScreen->CheckAddRandomTrophySparkle();
        ASSERT_EQ(mScreen->mSparkles.size(), 1u);
        int x = 0, y = 0;
        ProgressScreen::GetTrophyDrawLoc(TROPHY_QUORLS_CLEARED, x, y, nullptr, nullptr, nullptr, nullptr);
        // Subtracting the trophy's drawing position leaves the sparkle's offset within the
        // picture, which is the part that scales.
        offset[round][0] = mScreen->mSparkles.front().mX - static_cast<float>(x);
        offset[round][1] = mScreen->mSparkles.front().mY - static_cast<float>(y);
    }
    // An offset of zero would satisfy the doubling below without showing anything.
    ASSERT_TRUE(offset[0][0] != 0.0f || offset[0][1] != 0.0f);
    // Twice the height must give twice the offset, within one unit: 40 would have to become 79 to
    // 81.
    EXPECT_NEAR(offset[1][0], 2.0f * offset[0][0], 1.0f);
    EXPECT_NEAR(offset[1][1], 2.0f * offset[0][1], 1.0f);
}

TEST_F(ProgressScreenTest, WithoutAProfileTheRoomIsEmptyAndIdle)
{
    // Takes out the profile that SetUp installed, before the room is built.
    sApp->SetCurProfile(nullptr);
    Open(ProgressScreen::CLOSE_TO_MAIN_MENU);
    EXPECT_EQ(mScreen->mState, ProgressScreen::STATE_IDLE);
    EXPECT_TRUE(mScreen->mCloseButton->mVisible);
    for (int i = 0; i < 2000; ++i)
        mScreen->Update();
    for (SpeechBubble* bubble : mScreen->mPortraitBubbles)
        EXPECT_EQ(bubble, nullptr);
    EXPECT_TRUE(mScreen->mSparkles.empty());
}

// The sum of the colour channels over a rectangle.
long Brightness(const PixelImage& image, int x0, int y0, int w, int h)
{
    long sum = 0;
    // The rectangle is cut to the image, so a burst near an edge never reads outside it. With y0 =
    // -5 and h = 20, rows 0 to 14 are summed.
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
            const TandoTest::Pixel p = image.At(x, y);
            sum += p.r + p.g + p.b;
        }
    return sum;
}

TEST_F(ProgressScreenTest, PresentationsBurstParticlesOverThePortraitAndTheTrophy)
{
    // One new portrait, then the all-clear trophy.
    mProfile.mPacks[1].mMaxStage = ProgressScreen::FIRST_STAGE + 1;
    mProfile.mProgressPortrait = 0;
    mProfile.mQuorlsTrophies[TROPHY_QUORLS_CLEARED] = 1;
    Open(ProgressScreen::CLOSE_TO_MAIN_MENU);
    EXPECT_TRUE(mScreen->mParticles.mParticles.empty());

    // A presenting state and how many ticks its burst is to run.
    struct Burst {
        ProgressScreen::EState state;
        int run;
    };
    // The order must be that of the visit, because the loop only moves forward: the portrait comes
    // before the trophy.
    const Burst bursts[] = {{ProgressScreen::STATE_INTRODUCE_PORTRAIT, 200}, {ProgressScreen::STATE_AWARD_TROPHY, 400}};
    for (const Burst& burst : bursts) {
        SCOPED_TRACE(burst.state);
        for (int i = 0; i < 20000 && mScreen->mState != burst.state; ++i)
            mScreen->Update();
        ASSERT_EQ(mScreen->mState, burst.state);
        int x = 0, y = 0, cx = 0, cy = 0, w = 0, h = 0;
        // Both calls give the particle area in cx, cy, w and h, with the centre and not a corner
        // as its reference point.
        if (burst.state == ProgressScreen::STATE_INTRODUCE_PORTRAIT)
            ProgressScreen::GetPortraitCenterLoc(0, x, y, &cx, &cy, &w, &h, nullptr);
        else
            ProgressScreen::GetTrophyCenterParticleData(TROPHY_QUORLS_CLEARED, x, y, &cx, &cy, &w, &h);
        const AreaParticleEffect& effect = mScreen->mParticles;
        EXPECT_EQ(effect.mCenter.x, static_cast<float>(cx));
        EXPECT_EQ(effect.mCenter.y, static_cast<float>(cy));
        EXPECT_EQ(effect.mWidth, w);
        EXPECT_EQ(effect.mHeight, h);
        EXPECT_EQ(effect.mDuration, burst.run);
        EXPECT_FALSE(effect.mCircular);
        EXPECT_TRUE(effect.mAdditive);
        EXPECT_EQ(effect.mImageIds.size(), 6u);

        // Sixty updates lie well within both runs, so particles are alive when they are examined.
        for (int i = 0; i < 60; ++i)
            mScreen->Update();
        ASSERT_FALSE(effect.mParticles.empty());
        for (const ParticleData* p : effect.mParticles) {
            EXPECT_NE(p->mImage, nullptr);
            // The area is centred, so a particle may lie at most half the width or height away
            // from the middle.
            EXPECT_GE(p->mX, cx - w / 2.0f);
            EXPECT_LE(p->mX, cx + w / 2.0f);
            EXPECT_GE(p->mY, cy - h / 2.0f);
            EXPECT_LE(p->mY, cy + h / 2.0f);
        }
        // Drawn over the spotlight's dark, additively: the burst lights its area.
        const PixelImage with = Draw();
        std::vector<ParticleData*> kept;
        // Swapping the particles out and drawing again gives the same moment without the burst, as
        // no update runs in between. The second swap hands them back to the effect.
        kept.swap(mScreen->mParticles.mParticles);
        const PixelImage without = Draw();
        kept.swap(mScreen->mParticles.mParticles);
        EXPECT_GT(Brightness(with, cx - w / 2, cy - h / 2, w, h),
                  Brightness(without, cx - w / 2, cy - h / 2, w, h) + 1000);
    }

    // The run ends, and the last particles live out their life.
    for (int i = 0; i < 20000 && mScreen->mState != ProgressScreen::STATE_DONE; ++i)
        mScreen->Update();
    ASSERT_EQ(mScreen->mState, ProgressScreen::STATE_DONE);
    // By 110 updates after the visit has ended, the last particles must be gone.
    for (int i = 0; i < 110; ++i)
        mScreen->Update();
    EXPECT_TRUE(mScreen->mParticles.mParticles.empty());
}

TEST_F(ProgressScreenTest, TheRoomIsDrawnAndWrittenAsPictures)
{
    // Mid-visit: the darkened room with the light on a portrait.
    mProfile.mPacks[1].mMaxStage = ProgressScreen::FIRST_STAGE + 11;
    mProfile.mProgressPortrait = 5;
    mProfile.mQuorlsTrophies = {1, 1, 1, 1};
    // Trophies 0 and 3 are still to be shown, and with 11 stages reached the next portrait is
    // number 5.
    mProfile.mQuorlsTrophiesShown = {0, 1, 1, 0};
    Open(ProgressScreen::CLOSE_TO_MAIN_MENU);
    for (int i = 0; i < 2000 && mScreen->mState != ProgressScreen::STATE_INTRODUCE_PORTRAIT; ++i)
        mScreen->Update();
    // Gives the introduction time to bring up the portrait under the light.
    for (int i = 0; i < 120; ++i)
        mScreen->Update();
    PixelImage seeking = Draw();
    TandoTest::WriteScreenPicture(seeking, "ProgressScreen-portrait");
    int px = 0, py = 0;
    ProgressScreen::GetPortraitCenterLoc(5, px, py, nullptr, nullptr, nullptr, nullptr, nullptr);
    const TandoTest::Pixel lit = seeking.At(px, py);
    // A point near the top right corner stands for the unlit room. The portrait's centre must
    // exceed it by more than 60, summed over the three channels.
    const TandoTest::Pixel dark = seeking.At(Tando::Layout().SCREEN_WIDTH - 5, 5);
    EXPECT_GT(lit.r + lit.g + lit.b, dark.r + dark.g + dark.b + 60);

    // The adventure trophy rising through the table, the screen shaking.
    for (int i = 0; i < 20000 && mScreen->mState != ProgressScreen::STATE_AWARD_TROPHY; ++i)
        mScreen->Update();
    ASSERT_EQ(mScreen->mState, ProgressScreen::STATE_AWARD_TROPHY);
    // By this count in the award the screen shakes and the helix has particles, which the checks
    // after the drawing confirm.
    while (mScreen->mUpdateCount < 300)
        mScreen->Update();
    PixelImage award = Draw();
    EXPECT_TRUE(mScreen->mShake);
    EXPECT_FALSE(mScreen->mHelix.mParticles.empty());
    TandoTest::WriteScreenPicture(award, "ProgressScreen-award");

    // Idle after the visit: every portrait and trophy, a remark on screen.
    mScreen.reset();
    // Marking everything as presented by hand skips the rest of the visit, so the new room opens
    // idle.
    mProfile.mProgressPortrait = 11;
    mProfile.mQuorlsTrophiesShown = {1, 1, 1, 1};
    Open(ProgressScreen::CLOSE_TO_MAIN_MENU);
    SpeechBubble* bubble = mScreen->ShowSpeech(3, L"Four trophies on one shelf. Not bad at all!", 400, 0, true);
    ASSERT_NE(bubble, nullptr);
    // The remark needs some updates to appear before the picture is taken.
    for (int i = 0; i < 40; ++i)
        mScreen->Update();
    PixelImage idle = Draw();
    TandoTest::WriteScreenPicture(idle, "ProgressScreen-idle");
    // A portrait and a trophy are drawn over the room.
    int tx = 0, ty = 0;
    ProgressScreen::GetTrophyDrawLoc(TROPHY_QUORLS_ADVENTURE, tx, ty, nullptr, nullptr, nullptr, nullptr);
    // A point inside the trophy's picture. Strong red with less blue tells the trophy's warm
    // colour from a missing picture.
    const TandoTest::Pixel cup = idle.At(tx + 104, ty + 60);
    EXPECT_GT(cup.r, 120);
    EXPECT_GT(cup.r, cup.b);
}

} // namespace
