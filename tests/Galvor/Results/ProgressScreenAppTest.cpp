// The second pack's trophy room as the application opens it from the pack
// chooser, on the generated bundle, for a player with new portraits and a
// new trophy: the spotlight darkens the room but for its light, the
// portraits hang in their places, and their bubbles speak. Pictures of the
// visit and of the room afterwards are written for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Results/ProgressScreen.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/GalvorAppStaging.h"
#include "support/PlayBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

class SecondTrophyRoom : public TandoTest::PlayBundleTest {
protected:
    ProgressScreen* Room() { return dynamic_cast<ProgressScreen*>(GalvorAppStaging::CurProgressScreen(*sApp)); }
};

TEST_F(SecondTrophyRoom, AVisitLightsThePortraitsAndTheyHangAndSpeak)
{
    // Six stages of the pack reached, three portraits already presented,
    // the adventure trophy won and not yet shown.
    sApp->SetLevelPack(1);
    mProfile->SetmMaxStage(ProgressScreen::FIRST_STAGE + 6);
    mProfile->mProgressPortrait = 3;
    mProfile->mQuorlsTrophies = {1, 0, 0, 0};
    mProfile->mQuorlsTrophiesShown = {0, 0, 0, 0};
    sApp->ShowProgressScreen(ProgressScreen::CLOSE_TO_MAIN_MENU);
    ProgressScreen* room = Room();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->mState, ProgressScreen::STATE_SEEK_PORTRAIT);

    // The light comes to rest on the fourth portrait, which fades in under it.
    ASSERT_TRUE(RunUntil([room] {
        return room->mState == ProgressScreen::STATE_INTRODUCE_PORTRAIT && room->mSpotlight.IsPaused() &&
               room->mUpdateCount > 150;
    }));
    const PixelImage lit = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(lit, "SecondTrophyRoomSpotlight").empty());
    int cx = 0, cy = 0;
    ProgressScreen::GetPortraitCenterLoc(3, cx, cy, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_GT(TandoTest::CountBright(lit, cx - 30, cy - 30, 60, 60, 150), 1200) << "the portrait in the light";
    // Everywhere far from the light the room is dark.
    for (const auto& corner : {std::pair{0, 0}, std::pair{964, 0}, std::pair{0, 708}, std::pair{964, 708}}) {
        if (std::abs(corner.first + 30 - cx) < 300 && std::abs(corner.second + 30 - cy) < 300)
            continue;
        EXPECT_LT(TandoTest::CountBright(lit, corner.first, corner.second, 60, 60, 150), 40)
            << "dark at " << corner.first << "," << corner.second;
    }

    // The visit goes on to the trophy and ends; the light fades, the
    // portraits hang, the last ones still speak.
    ASSERT_TRUE(RunUntil([room] { return room->mState == ProgressScreen::STATE_DONE; }, 6000));
    Step(300);
    EXPECT_EQ(mProfile->mProgressPortrait, 6);
    const PixelImage after = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(after, "SecondTrophyRoomAfterVisit").empty());
    // The portraits, drawn with and without them, bubbles set aside.
    const int introduced = mProfile->mProgressPortrait;
    SpeechBubble* slots[ProgressScreen::PORTRAIT_COUNT];
    std::copy(std::begin(room->mPortraitBubbles), std::end(room->mPortraitBubbles), slots);
    std::fill(std::begin(room->mPortraitBubbles), std::end(room->mPortraitBubbles), nullptr);
    std::list<SpeechBubble*> hiding;
    hiding.swap(room->mHidingBubbles);
    const PixelImage hung = DrawScreen();
    mProfile->mProgressPortrait = 0;
    const PixelImage bare = DrawScreen();
    mProfile->mProgressPortrait = introduced;
    std::copy(std::begin(slots), std::end(slots), room->mPortraitBubbles);
    hiding.swap(room->mHidingBubbles);
    for (int p = 0; p < introduced; ++p) {
        const int character = GetCharacterForStage(p, 1);
        Image* portrait = GetImageById(IMAGE_TR_QUORLS_PORTRAIT_01_ID + character);
        ASSERT_NE(portrait, nullptr) << p;
        int x = 0, y = 0;
        ProgressScreen::GetPortraitCenterLoc(p, x, y, nullptr, nullptr, nullptr, nullptr, nullptr);
        const int w = portrait->GetWidth(), h = portrait->GetHeight();
        EXPECT_GT(TandoTest::CountChanged(hung, bare, x - w / 4, y - h / 4, w / 2, h / 2), w * h / 16)
            << "portrait " << p;
    }
    int bubbles = 0;
    for (SpeechBubble* bubble : room->mPortraitBubbles) {
        if (bubble == nullptr || bubble->IsHidden())
            continue;
        const TRect<int> e = bubble->GetExtents();
        ++bubbles;
        EXPECT_GT(TandoTest::CountBright(after, e.mX, e.mY, e.mWidth, e.mHeight, 600), e.mWidth * e.mHeight / 3)
            << "a bubble at " << e.mX << "," << e.mY;
    }
    EXPECT_GE(bubbles, 1);
    // The adventure trophy stands on its table.
    int tx = 0, ty = 0;
    ProgressScreen::GetTrophyDrawLoc(TROPHY_QUORLS_ADVENTURE, tx, ty, nullptr, nullptr, nullptr, nullptr);
    EXPECT_GT(TandoTest::CountBright(after, tx + 50, ty + 40, 100, 100, 300), 2000);
}

} // namespace
