// The base pack's trophy room on the game's content: the badge count, the
// reveal timeline of new badges, trophies and the aced trophy with the
// profile saved as they are counted, where the button leads, and pictures
// of the room written for a person to look at.

#include "Galvor/Results/TrophyRoom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/PlayerInfo.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelImage;

namespace {

// Profiles are staged with a stage, a stored badge count and sets of finished levels or
// challenges, then a room is opened on them, stepped by hand with Update and judged by its fields,
// the saved details, the screen it leads to and sampled pixels. The fixture lends its own mProfile
// to the app, so what the room changes shows in mProfile itself. Tests fill the profile before
// calling Open, because the stored count is compared and brought up to date by the time Open
// returns. One tick is one Update call, so no timing depends on the clock.
constexpr uint32_t ROOM_PROFILE_ID = 4343;

class TrophyRoomTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_TROPHYROOM_ID, IMAGE_SPACESTAR_ID, IMAGE_FEVERRAY_ID, IMAGE_STORY_TROPHYREVEAL_ID,
                    IMAGE_DLG_TROPHY_ACED_ID, FONT_OVERLOAD16OUTLINE_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it touches the app.
        if (HasFatalFailure())
            return;
        ResourceManager* manager = sApp->mResourceManager;
        // An earlier test may have loaded the group into the shared app already; the images are
        // extracted only after a load that succeeded.
        if (!manager->IsGroupLoaded("TrophyRoom")) {
            ASSERT_TRUE(manager->LoadResources("TrophyRoom"));
            ASSERT_TRUE(ExtractTrophyRoomResources(manager, true));
        }
        sApp->SetLevelPack(0);
        mProfile.mId = ROOM_PROFILE_ID;
        // Details left on disk by an earlier test or run could pass for a save made by this one. A
        // missing file is no error here: remove just returns false.
        std::filesystem::remove(mProfile.GetDetailsPath());
        sApp->SetCurProfile(&mProfile);
    }

    void TearDown() override
    {
        // The room goes while the app still has its profile, and the app drops its pointer before
        // mProfile dies with the fixture.
        mRoom.reset();
        sApp->SetCurProfile(nullptr);
        RendererTest::TearDown();
    }

    void Open(TrophyRoom::DESTINATION destination)
    {
        mRoom = std::make_unique<TrophyRoom>(sApp, destination);
        mRoom->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    }

    // Reads the details from disk into a fresh PlayerInfo, so a change that reached mProfile but
    // was not written fails the check.
    static PlayerInfo Saved()
    {
        PlayerInfo saved;
        saved.mId = ROOM_PROFILE_ID;
        saved.LoadDetails();
        return saved;
    }

    // Inserts level0 to level54, 55 distinct names, the same number that completes the cleared
    // levels in the badge count test.
    static void AceEveryLevel(PlayerInfo& profile)
    {
        for (int i = 0; i < 55; ++i)
            profile.mPacks[0].mAcedLevelSet.insert("level" + std::to_string(i));
    }

    PixelImage Draw()
    {
        Wipe();
        mRoom->Draw(&mG);
        return Capture();
    }

    PlayerInfo mProfile;
    std::unique_ptr<TrophyRoom> mRoom;
};

TEST_F(TrophyRoomTest, TheBadgeCountIsTheStageThenTheChallengesThenTheLevels)
{
    struct Case {
        const char* name;
        int stage, challenges, cleared;
        int count;
    };
    // The parts count in order: stage 11 gives 11, all 40 challenges make it 12, and all 55 levels
    // make it 13. A later part adds nothing while an earlier one is short, so 55 levels with 10
    // challenges stay at 11. A stage of 500 is held to 11, which again gives 11 + 1 + 1 = 13.
    const Case cases[] = {
        {"stages only", 6, 39, 55, 6},
        {"every challenge", 11, 40, 54, 12},
        {"every challenge and level", 11, 40, 55, 13},
        {"levels alone count nothing", 11, 10, 55, 11},
        {"a damaged stage stays on the shelf", 500, 40, 55, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerInfo profile;
        profile.mPacks[0].mMaxStage = c.stage;
        for (int i = 0; i < c.challenges; ++i)
            profile.mPacks[0].mTrophySet.insert(i);
        for (int i = 0; i < c.cleared; ++i)
            profile.mPacks[0].mClearedLevelSet.insert("level" + std::to_string(i));
        sApp->SetCurProfile(&profile);
        EXPECT_EQ(TrophyRoom::ComputeBadgeCount(sApp), c.count);
    }
}

TEST_F(TrophyRoomTest, RevealsNewBadgesOneByOneThenTheAcedTrophyThenTheButton)
{
    struct Step {
        int tick;
        int index;
        bool aced;
        bool trophy; // the rising reveal rather than the star ring
        // Lets the recorded and expected timelines be compared as whole vectors, so an extra or
        // missing step fails too.
        bool operator==(const Step&) const = default;
    };
    struct Case {
        const char* name;
        int stage, stored;
        bool acedLevels;
        std::vector<Step> steps; // each reveal step: the update it came on
        int buttonTick;          // the update the button appears on; 0 at once
    };
    // Indices count from zero, so a stored 4 and a stage of 7 reveal 4, 5 and 6. A badge takes 351
    // updates (1, 352, 703, 1054) and the rising trophy 501 (1 to 502). The closing step with
    // index -1 comes on the update that shows the button; the aced reveal also lasts 351 updates
    // but ends without such a step.
    const Case cases[] = {
        {"nothing new", 5, 5, false, {}, 0},
        {"three badges from 4",
         7,
         4,
         false,
         {{1, 4, false, false}, {352, 5, false, false}, {703, 6, false, false}, {1054, -1, false, false}},
         1054},
        {"the stages trophy rises", 11, 10, false, {{1, 10, false, true}, {502, -1, false, false}}, 502},
        {"the aced trophy last", 3, 3, true, {{1, -1, true, false}}, 352},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning in place keeps the address the app holds, but it clears the id, which must be
        // set again for the save to land where Saved looks.
        mProfile = PlayerInfo();
        mProfile.mId = ROOM_PROFILE_ID;
        mProfile.mPacks[0].mMaxStage = c.stage;
        mProfile.mBadgeCount = c.stored;
        if (c.acedLevels)
            AceEveryLevel(mProfile);
        Open(TrophyRoom::TO_MAIN_MENU);
        EXPECT_EQ(mRoom->mLeaveButton->mLabel, L"Back");
        EXPECT_EQ(mRoom->mLeaveButton->mVisible, c.buttonTick == 0);
        // The new count is saved as the room opens.
        if (c.stage != c.stored) {
            EXPECT_EQ(Saved().mBadgeCount, c.stage);
        }

        std::vector<Step> steps;
        int buttonTick = mRoom->mLeaveButton->mVisible ? 0 : -1;
        // 1500 updates outlast the longest timeline, which ends at 1054, so a stray reveal after
        // the button would still be recorded.
        for (int tick = 1; tick <= 1500; ++tick) {
            mRoom->Update();
            // The wait stands at its full value just on the update that starts a step, which is
            // why a step is recorded once and not on every tick it lasts.
            if (mRoom->mWait == TrophyRoom::REVEAL_WAIT)
                steps.push_back({tick, mRoom->mRevealIndex, mRoom->mAcedReveal,
                                 mRoom->mTrophyDuration > 0 && mRoom->mTrophyTick == 0});
            // Keeps the first update on which the button shows; -1 remains if it never does.
            if (buttonTick < 0 && mRoom->mLeaveButton->mVisible)
                buttonTick = tick;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(buttonTick, c.buttonTick);
        if (c.acedLevels) {
            EXPECT_TRUE(mProfile.mAceAwardShown);
            EXPECT_TRUE(Saved().mAceAwardShown);
        }
        // Without this, Open would build the second room while the first was still alive, as
        // make_unique runs before the old pointer is released.
        mRoom.reset();
        // Opened again, nothing is revealed twice.
        Open(TrophyRoom::TO_MAIN_MENU);
        EXPECT_TRUE(mRoom->mLeaveButton->mVisible);
        EXPECT_EQ(mRoom->mRevealIndex, -1);
        mRoom.reset();
    }
}

TEST_F(TrophyRoomTest, TheButtonLeadsToTheDestination)
{
    struct Case {
        const char* name;
        TrophyRoom::DESTINATION destination;
        bool story;
        const wchar_t* label;
        bool adventureScreen, storyScreen;
    };
    const Case cases[] = {
        {"adventure screen", TrophyRoom::TO_ADVENTURE_SCREEN, false, L"Continue", true, false},
        {"on to the story", TrophyRoom::TO_GAME, true, L"Continue", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stage and stored count agree, so there is no reveal to sit through and the button is
        // there at once.
        mProfile.mPacks[0].mMaxStage = 2;
        mProfile.mBadgeCount = 2;
        mProfile.SetmNeedShowStory(c.story);
        Open(c.destination);
        EXPECT_EQ(mRoom->mLeaveButton->mLabel, c.label);
        EXPECT_EQ(mRoom->mLeaveButton->mX, (Tando::Layout().SCREEN_WIDTH - mRoom->mLeaveButton->mWidth) / 2);
        EXPECT_EQ(mRoom->mLeaveButton->mY, Tando::Layout().TROPHY_ROOM_CONT_BUTTON_Y);
        mRoom->ButtonDepress(TrophyRoom::LEAVE_BUTTON_ID);
        EXPECT_EQ(sApp->CurAdventureScreen() != nullptr, c.adventureScreen);
        EXPECT_EQ(sApp->CurStoryScreen() != nullptr, c.storyScreen);
        // The adventure screen of the first case must be gone before the second, which expects
        // none. Cleanup may leave deletions on the list, so that is emptied as well.
        sApp->CleanupScreens(false, false);
        sApp->ProcessSafeDeleteList();
        mRoom.reset();
    }
}

TEST_F(TrophyRoomTest, TheRoomIsDrawnAndWrittenAsPictures)
{
    // A full shelf: every badge, both trophies, the grand master and the ace.
    mProfile.mPacks[0].mMaxStage = 11;
    for (int i = 0; i < 40; ++i)
        mProfile.mPacks[0].mTrophySet.insert(i);
    for (int i = 0; i < 55; ++i)
        mProfile.mPacks[0].mClearedLevelSet.insert("level" + std::to_string(i));
    AceEveryLevel(mProfile);
    // Thirteen is the full count, 11 + 1 + 1, and the ace is marked as shown, so the room opens at
    // rest with no reveal over the shelf.
    mProfile.mBadgeCount = 13;
    mProfile.mAceAwardShown = true;
    Open(TrophyRoom::TO_MAIN_MENU);
    PixelImage full = Draw();
    TandoTest::WriteScreenPicture(full, "TrophyRoom-full");
    // A badge and its mirrored twin; the ace on its plinth.
    Image* badge = GetImageById(IMAGE_TR_BADGE00_ID);
    ASSERT_NE(badge, nullptr);
    // The sample lies on the badge's middle column, which mirroring leaves in place, slightly
    // above its lower edge. For a 100 by 100 badge r is 36, so the row is 100 - 9 - 3 = 88.
    const int r = std::min(badge->GetWidth(), badge->GetHeight()) * 36 / 100;
    const TandoTest::Pixel left =
        full.At(Tando::Layout().TROPHY_ROOM_BADGE_LOCATION_X[0] + badge->GetWidth() / 2,
                Tando::Layout().TROPHY_ROOM_BADGE_LOCATION_Y[0] + badge->GetHeight() - r / 4 - 3);
    const TandoTest::Pixel right =
        full.At(Tando::Layout().TROPHY_ROOM_BADGE_LOCATION_XFLIP[0] + badge->GetWidth() / 2,
                Tando::Layout().TROPHY_ROOM_BADGE_LOCATION_Y[0] + badge->GetHeight() - r / 4 - 3);
    // The twin is drawn flipped, so neighbouring columns may swap; a tolerance of 10 allows for
    // that.
    EXPECT_NEAR(left.r, right.r, 10);
    EXPECT_NEAR(left.g, right.g, 10);
    EXPECT_GT(left.r + left.g + left.b, 150); // the medal, not the dark wall
    mRoom.reset();

    // Before the trophies the case is covered; a stage badge rises in stars.
    mProfile = PlayerInfo();
    mProfile.mId = ROOM_PROFILE_ID;
    mProfile.mPacks[0].mMaxStage = 5;
    mProfile.mBadgeCount = 4;
    Open(TrophyRoom::TO_MAIN_MENU);
    // 260 updates fall inside the 351 of the single new badge, index 4, so the picture catches it
    // mid-reveal.
    for (int i = 0; i < 100 + 160; ++i)
        mRoom->Update();
    PixelImage reveal = Draw();
    TandoTest::WriteScreenPicture(reveal, "TrophyRoom-badge-reveal");
    const TandoTest::Pixel cover =
        reveal.At(Tando::Layout().TROPHY_ROOM_TROPHY_COVER_X + 40, Tando::Layout().TROPHY_ROOM_TROPHY_COVER_Y + 150);
    EXPECT_GT(cover.r, cover.b + 40); // the red curtain
    mRoom.reset();

    // A trophy rising with its halo, rays and stars.
    mProfile = PlayerInfo();
    mProfile.mId = ROOM_PROFILE_ID;
    mProfile.mPacks[0].mMaxStage = 11;
    mProfile.mBadgeCount = 10;
    Open(TrophyRoom::TO_MAIN_MENU);
    // 250 updates are about halfway through the 501 that the trophy's reveal lasts.
    for (int i = 0; i < 100 + 150; ++i)
        mRoom->Update();
    PixelImage rising = Draw();
    TandoTest::WriteScreenPicture(rising, "TrophyRoom-trophy-reveal");
    EXPECT_NE(rising.pixels, reveal.pixels);
}

} // namespace
