// The adventure's first level as a new player meets it, through the
// application's own update and draw on the generated bundle: the level's
// intro on the first try (and not on a retry), the overlay around the real
// level with every frame filled with its picture and every control whole
// inside the screen, and a game continued after leaving it with its balls in
// the tube. Each writes a picture for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Characters/CharacterDialog.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/BoardStaging.h"
#include "support/InterfaceMgrStaging.h"
#include "support/OverlayBlock.h"
#include "support/PlayBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::ChangedExtent;
using TandoTest::Extent;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// Where a picture's first cel paints anything, relative to its corner, in
// a picture of it drawn alone on black at (margin, margin).
Extent PaintedExtent(const PixelImage& drawn, int margin)
{
    Extent e;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (TandoTest::Brightness(drawn.At(x, y)) <= 24)
                continue;
            e.left = std::min(e.left, x - margin);
            e.right = std::max(e.right, x - margin);
            e.top = std::min(e.top, y - margin);
            e.bottom = std::max(e.bottom, y - margin);
        }
    }
    return e;
}

class FirstLevel : public TandoTest::PlayBundleTest {
protected:
    // The first level up to its first aim, the intro closed.
    Board* AimFirstShot()
    {
        if (!StartToFirstAim())
            return nullptr;
        // The covers open while aiming; the score pods come to rest.
        Step(120);
        return sApp->CurBoard();
    }

    // The picture's first cel alone on black at (margin, margin).
    static PixelImage DrawAlone(Image* image, int margin)
    {
        sGL->MakeMainFrameBufferCurrent();
        Tando::BeginFrame();
        Graphics g;
        g.SetColor(Color(0, 0, 0, 255));
        g.FillRect(0, 0, 1024, 768);
        g.SetColor(Color(255, 255, 255, 255));
        g.DrawImageCel(image, margin, margin, 0);
        Tando::FlushGraphics();
        return sGL->ReadLogicalImage();
    }
};

TEST_F(FirstLevel, TheIntroShowsOnANewPlayersFirstTryAndNotOnARetry)
{
    Board* board = StartAdventure();
    ASSERT_NE(board, nullptr);
    const LevelInfo* level = sApp->GetCurLevelInfo();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(sApp->CurStage(), 0);
    EXPECT_EQ(sApp->CurLevel(), 0);
    ASSERT_FALSE(level->mIntroText.empty()) << "the bundle's first level has an intro";

    // The pegs come in, then the intro opens instead of the character choice.
    ASSERT_TRUE(RunUntil([] { return Rules() && Rules()->State() == LOGICSTATE_CHARACTERDIALOG; }));
    StageDialog* intro = Intro();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(sApp->GetDialog(CharacterDialog::DIALOG_ID), nullptr);
    EXPECT_TRUE(board->IsDialogUp());
    // It slides in to where the board puts it, whole on the screen, its
    // hint page first with its button.
    EXPECT_EQ(intro->mPagesLeft, 1);
    Step(100);
    EXPECT_EQ(intro->mX, board->mX + Tando::Layout().BOARD_STAGE_DIALOG_X);
    EXPECT_EQ(intro->mY, Tando::Layout().BOARD_STAGE_DIALOG_Y);
    EXPECT_LE(intro->mX + intro->mWidth, 1024);
    EXPECT_LE(intro->mY + intro->mHeight, 768);
    ASSERT_NE(intro->mYesButton, nullptr);
    EXPECT_TRUE(intro->mYesButton->mVisible);
    // The button's rectangle is the screen's, inside the dialog's.
    const TRect<int> button = intro->mYesButton->GetRect();
    std::cout << "intro button: " << button.mX << ", " << button.mY << ", " << button.mWidth << " x " << button.mHeight
              << "\n";
    EXPECT_GE(button.mX, intro->mX);
    EXPECT_LE(button.mX + button.mWidth, intro->mX + intro->mWidth);
    EXPECT_GE(button.mY, intro->mY);
    EXPECT_LE(button.mY + button.mHeight, intro->mY + intro->mHeight);
    const PixelImage shown = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "FirstLevelIntro").empty());
    // The hint's picture in its frame, the text beside it.
    const int ix = intro->mX + Tando::Layout().STAGE_DIALOG_ICON_CLIP_X;
    const int iy = intro->mY + Tando::Layout().STAGE_DIALOG_ICON_CLIP_Y;
    EXPECT_GT(TandoTest::CountBright(shown, ix, iy, Tando::Layout().STAGE_DIALOG_ICON_CLIP_W,
                                     Tando::Layout().STAGE_DIALOG_ICON_CLIP_H, 150),
              2000);
    EXPECT_GT(TandoTest::CountBright(shown, intro->mX + Tando::Layout().STAGE_DIALOG_TEXT_RECT_X,
                                     intro->mY + Tando::Layout().STAGE_DIALOG_TEXT_RECT_Y,
                                     Tando::Layout().STAGE_DIALOG_TEXT_RECT_W, 150, 600),
              200);

    // Next, then Ok: the level goes on to its first aim.
    ASSERT_TRUE(CloseIntro());
    EXPECT_FALSE(board->IsDialogUp());
    ASSERT_TRUE(RunToAiming());

    // A retry of the level opens no intro and comes back to the aim.
    board->Reset();
    ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_PRESHOT; }));
    EXPECT_EQ(Intro(), nullptr);
    EXPECT_EQ(sApp->GetDialog(CharacterDialog::DIALOG_ID), nullptr);
}

TEST_F(FirstLevel, TheOverlayAroundARealLevelIsWholeWithItsPictures)
{
    Board* board = AimFirstShot();
    ASSERT_NE(board, nullptr);
    InterfaceMgr& overlay = *board->GetInterfaceMgr();
    ASSERT_EQ(InterfaceMgrStaging::TubePanel(overlay), 0);
    ASSERT_EQ(InterfaceMgrStaging::FfwdCover(overlay), 0);
    // Before the first shot there is nothing to replay: the camera's cover
    // stays shut. Drawn as it is once a shot can be replayed.
    EXPECT_EQ(InterfaceMgrStaging::ReplayCover(overlay), 10);
    overlay.SetReplayCover(0);
    const PixelImage screen = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(screen, "FirstLevelOverlay").empty());

    // The skin's four frames are pictures of the sizes their places need,
    // and the screen shows them there: the columns beside the field and the
    // strip above it are covered, not empty frames on black.
    struct Frame {
        const char* name;
        int slot, x, y, w, h;
    };
    const Frame frames[] = {
        {"left column", InterfaceMgr::SKIN_BALLOFRAME, 0, 0, 96, 768},
        {"right column", InterfaceMgr::SKIN_FEVERMETER_FRAME, 928, 0, 96, 768},
        {"top strip, left", InterfaceMgr::SKIN_LEFT_WINDOW_FRAME, 96, 0, 416, 51},
        {"top strip, right", InterfaceMgr::SKIN_RIGHT_WINDOW_FRAME, 512, 0, 416, 51},
    };
    for (const Frame& f : frames) {
        Image* image = overlay.GetSkinImage(f.slot);
        ASSERT_NE(image, nullptr) << f.name;
        EXPECT_EQ(image->GetWidth(), f.w) << f.name;
        EXPECT_EQ(image->GetHeight(), f.h) << f.name;
        EXPECT_GT(TandoTest::CountBright(screen, f.x, f.y, f.w, f.h, 12), f.w * f.h * 8 / 10) << f.name;
    }

    // MENU and FIRE paint their plates inside the screen, where the layout
    // hangs their pictures over its edges.
    struct Control {
        const char* name;
        Image* image;
        ButtonWidget* button;
    };
    const Control controls[] = {{"MENU", Res().IMAGE_IP_MENU, board->MenuButton()},
                                {"FIRE", Res().IMAGE_INT_FIRE, BoardStaging::FireButton(*board)}};
    for (const Control& c : controls) {
        ASSERT_NE(c.image, nullptr) << c.name;
        ASSERT_NE(c.button, nullptr) << c.name;
        const Extent e = PaintedExtent(DrawAlone(c.image, 40), 40);
        ASSERT_FALSE(e.Empty()) << c.name;
        const int left = board->mX + c.button->mX;
        EXPECT_GE(left + e.left, 0) << c.name;
        EXPECT_LT(left + e.right, 1024) << c.name;
        EXPECT_GE(board->mY + c.button->mY + e.top, 0) << c.name;
        EXPECT_LT(board->mY + c.button->mY + e.bottom, 768) << c.name;
        // And on the level's screen the plate is there.
        EXPECT_GT(TandoTest::CountBright(screen, left + e.left, board->mY + c.button->mY + e.top, e.right - e.left,
                                         e.bottom - e.top, 150),
                  100)
            << c.name;
    }
    // The covers of the speed-up key and the replay camera fit the screen,
    // and with them open the two keys show under them.
    ASSERT_NE(Res().IMAGE_INT_BUTTONCOVER, nullptr);
    const int coverW = Res().IMAGE_INT_BUTTONCOVER->GetWidth();
    const int coverH = Res().IMAGE_INT_BUTTONCOVER->GetHeight();
    const int ffwdX = board->SpeedUpRect().mX + Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_X;
    const int ffwdY = board->SpeedUpRect().mY + Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_Y;
    const int replayX = Tando::Layout().INTERFACE_MGR_BTN_COVER_X - 2;
    const int replayY = Tando::Layout().INTERFACE_MGR_BTN_COVER_Y - 2;
    EXPECT_GE(ffwdX, 0);
    EXPECT_LE(replayX + coverW, 1024) << "the replay cover";
    EXPECT_LE(std::max(ffwdY, replayY) + coverH, 768);
    EXPECT_TRUE(board->ReplayRect().Contains(replayX + coverW / 2, replayY + coverH / 2));
    EXPECT_TRUE(board->SpeedUpRect().Contains(ffwdX + coverW / 2, ffwdY + coverH / 2));
    EXPECT_GT(TandoTest::CountBright(screen, ffwdX, ffwdY, coverW, coverH, 500), 150) << "the speed-up key's arrows";
    EXPECT_GT(TandoTest::CountBright(screen, replayX, replayY, coverW, coverH, 500), 150) << "the replay camera";
    InterfaceMgrStaging::SetFfwdCover(overlay, 10);
    overlay.SetReplayCover(10);
    const PixelImage covered = DrawScreen();
    EXPECT_GT(TandoTest::CountChanged(screen, covered, ffwdX, ffwdY, coverW, coverH), coverW * coverH / 3);
    EXPECT_GT(TandoTest::CountChanged(screen, covered, replayX, replayY, coverW, coverH), coverW * coverH / 3);

    // The score pods' first lines stand whole in their windows, below the
    // screen's top edge.
    for (MarqueeWidget* pod : {board->LeftPod(), board->RightPod()}) {
        ASSERT_NE(pod, nullptr);
        const int x = board->mX + pod->mX;
        const int top = Tando::Layout().BOARD_SCORE_POD_Y + Tando::Layout().BOARD_SCORE_POD_CLIP_OFFSET_Y;
        int first = -1, last = -1;
        for (int y = 0; y < 60; ++y) {
            int bright = 0;
            for (int dx = 0; dx < pod->mWidth; ++dx)
                bright += TandoTest::Brightness(screen.At(x + dx, y)) > 600;
            if (bright > 2) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        ASSERT_GE(first, 0) << "no text in the pod at " << x;
        EXPECT_GT(first, top) << "the text starts in the window, not cut at its top";
        EXPECT_LT(last, top + Tando::Layout().BOARD_SCORE_POD_CLIP_HEIGHT - 1) << "the text ends inside the window";
    }

    // The fever meter stands in its housing: beside the stack of lights
    // (40 wide from x 17, from y 645 up to about 240) the housing's rims run
    // on both sides, and its four multiplier marks are on it.
    const int lightsX = Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_X, lightsW = 40;
    const int lightsTop = 240, lightsBottom = Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_Y;
    auto rimIn = [&screen](int x0, int x1, int y) {
        for (int x = x0; x < x1; ++x)
            if (TandoTest::Brightness(screen.At(x, y)) > 300)
                return true;
        return false;
    };
    int framed = 0;
    for (int y = lightsTop; y < lightsBottom; ++y)
        framed += rimIn(lightsX - 10, lightsX, y) && rimIn(lightsX + lightsW, lightsX + lightsW + 10, y);
    EXPECT_GT(framed, (lightsBottom - lightsTop) * 9 / 10);
    ASSERT_NE(Res().IMAGE_INT_FEVERBARS, nullptr);
    const int marks[4] = {
        Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y,
        Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT3_Y, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y};
    for (int y : marks)
        EXPECT_GT(TandoTest::CountBright(screen, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT_X, y,
                                         Res().IMAGE_INT_FEVERBARS->GetCelWidth(),
                                         Res().IMAGE_INT_FEVERBARS->GetCelHeight(), 150),
                  20)
            << "the mark at " << y;
}

TEST_F(FirstLevel, AGameContinuedAfterLeavingOpensOnTheAimingDial)
{
    Board* board = AimFirstShot();
    ASSERT_NE(board, nullptr);
    // One shot, then out to the main menu, which keeps the game.
    board->ButtonPress(2);
    board->ButtonDepress(2);
    ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }));
    ASSERT_TRUE(RunToAiming());
    const int balls = sApp->CurBoard()->GetInterfaceMgr()->GetNumBalls();
    ASSERT_GT(balls, 0);
    sApp->ShowMainMenu();
    sApp->ProcessSafeDeleteList();
    ASSERT_EQ(sApp->CurBoard(), nullptr);

    // The adventure asks, Continue brings the board back.
    ASSERT_TRUE(sApp->CheckSaveGame(true, false));
    sApp->KillDialog(25);
    sApp->FinishContinueDialog(true);
    ASSERT_NE(sApp->CurBoard(), nullptr);
    ASSERT_TRUE(RunToAiming());
    Step(120);
    InterfaceMgr& overlay = *sApp->CurBoard()->GetInterfaceMgr();
    EXPECT_EQ(overlay.GetNumBalls(), balls);
    EXPECT_EQ(sApp->CurBoard()->BallotronPanel(), 1);
    EXPECT_EQ(InterfaceMgrStaging::TubePanel(overlay), 1);
    EXPECT_LT(InterfaceMgrStaging::CoverTick(overlay), 0) << "the cover has opened on the dial";
    const PixelImage continued = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(continued, "ContinuedBoard").empty());
    // The board left behind went only after this one was made, wearing the
    // same skin: the skin stays on this one.
    EXPECT_EQ(sApp->CurBoard()->GetCharacterMgr()->GetCurCharacter(), 0);
    for (int slot : {InterfaceMgr::SKIN_BALLOFRAME, InterfaceMgr::SKIN_FEVERMETER_FRAME,
                     InterfaceMgr::SKIN_LEFT_WINDOW_FRAME, InterfaceMgr::SKIN_RIGHT_WINDOW_FRAME})
        EXPECT_NE(overlay.GetSkinImage(slot), nullptr) << "skin picture " << slot;
    EXPECT_GT(TandoTest::CountBright(continued, 0, 0, 96, 768, 12), 96 * 768 * 8 / 10) << "the left column";

    // The dial's wheel is what the tube's place shows: with the ball tube
    // in its place the screen differs across most of the dial.
    InterfaceMgrStaging::ShowTubePanel(overlay, 0);
    const PixelImage tube = DrawScreen();
    InterfaceMgrStaging::ShowTubePanel(overlay, 1);
    Image* wheel = Res().IMAGE_INT_WHEELSHADOW;
    ASSERT_NE(wheel, nullptr);
    const int dx = Tando::Layout().BOARD_DIAL_RECT_X, dy = Tando::Layout().BOARD_DIAL_RECT_Y;
    EXPECT_GT(TandoTest::CountChanged(continued, tube, dx, dy, wheel->GetWidth(), wheel->GetHeight()),
              wheel->GetWidth() * wheel->GetHeight() / 4);
}

// The level's own pictures, its background first, go with the board that
// brought them in, instead of staying cached under the menu.
TEST_F(FirstLevel, TheLevelsPicturesGoWithItsBoard)
{
    Board* board = AimFirstShot();
    ASSERT_NE(board, nullptr);
    std::string background;
    for (const SmartPtr<PhysObj>& obj : board->Objects())
        if (obj->IsBackground() && !obj->mImageName.empty())
            background = GetResourceDir() + obj->mImageName;
    ASSERT_FALSE(background.empty()) << "the first level has a background picture";
    ImageMgr* cache = sApp->GetImageMgr();
    bool cached = false;
    const Image* held = cache->GetImage(background, &cached, false);
    EXPECT_EQ(held, board->GetBackgroundImage());
    EXPECT_TRUE(cached);

    // The board slides off under the menu and goes at the slide's end.
    sApp->ShowMainMenu();
    Step(120);
    sApp->ProcessSafeDeleteList();
    ASSERT_EQ(sApp->CurBoard(), nullptr);
    EXPECT_EQ(cache->GetImage(background, &cached, false), nullptr);
    EXPECT_FALSE(cached) << "the background stayed cached past its board";
}

TEST_F(FirstLevel, TheLeftHandsKeysFollowTheirAreas)
{
    Board* board = AimFirstShot();
    ASSERT_NE(board, nullptr);
    InterfaceMgr& overlay = *board->GetInterfaceMgr();
    // The skin's slots, each key with its rim: the speed-up key's in the
    // left column, the camera's in the right one.
    const int keyW = 66, keyH = 62;
    const int leftX = Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_X - 1;
    const int leftY = Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_Y - 1;
    const int rightX = Tando::Layout().INTERFACE_MGR_BTN_COVER_X - 3;
    const int rightY = Tando::Layout().INTERFACE_MGR_BTN_COVER_Y - 3;
    // A key with its rim is a rounded square: its slot's corners show the
    // column's metal.
    // With `pad`, the key grown by that many pixels all round.
    const int radius = 13;
    auto inKey = [&](int x, int y, int slotX, int slotY, int pad = 0) {
        const int i = x - slotX + pad, j = y - slotY + pad;
        const int w = keyW + 2 * pad, h = keyH + 2 * pad, r = radius + pad;
        if (i < 0 || i >= w || j < 0 || j >= h)
            return false;
        const double cx = std::clamp(i + 0.5, static_cast<double>(r), static_cast<double>(w - r));
        const double cy = std::clamp(j + 0.5, static_cast<double>(r), static_cast<double>(h - r));
        return std::hypot(i + 0.5 - cx, j + 0.5 - cy) <= r;
    };
    // Pixels of the key in the slot at (ax, ay) of `a` whose brightness
    // differs clearly from the key in the slot at (bx, by) of `b`.
    auto KeyChanges = [&](const PixelImage& a, int ax, int ay, const PixelImage& b, int bx, int by) {
        int n = 0;
        for (int j = 0; j < keyH; ++j) {
            for (int i = 0; i < keyW; ++i) {
                if (!inKey(ax + i, ay + j, ax, ay))
                    continue;
                n += std::abs(TandoTest::Brightness(a.At(ax + i, ay + j)) -
                              TandoTest::Brightness(b.At(bx + i, by + j))) > 36;
            }
        }
        return n;
    };
    // The columns' tops around the keys: metal, edges and the top bar's
    // corners. The rims' smoothed outer pixels blend with the metal under
    // them, which differs between the columns.
    const int cornerW = 130, cornerH = 75;
    auto aroundKeys = [&](const PixelImage& a, const PixelImage& b) {
        int n = 0;
        for (int y = 0; y < cornerH; ++y) {
            for (int x = 0; x < 1024; ++x) {
                if ((x >= cornerW && x < 1024 - cornerW) || inKey(x, y, leftX, leftY, 1) ||
                    inKey(x, y, rightX, rightY, 1))
                    continue;
                n += std::abs(TandoTest::Brightness(a.At(x, y)) - TandoTest::Brightness(b.At(x, y))) > 24;
            }
        }
        return n;
    };
    // Open and shut, each key of the left hand's layout stands in the other
    // column's slot, looking as it does in its own slot in the right hand's
    // layout; around the keys nothing changes.
    for (int state : {0, 10}) {
        overlay.SetReplayCover(state);
        InterfaceMgrStaging::SetFfwdCover(overlay, state);
        board->SetPadLayout(true);
        const PixelImage right = DrawScreen();
        const TRect<int> rightFfwd = overlay.FfwdCoverAt();
        const TRect<int> rightCamera = overlay.ReplayCoverAt();
        board->SetPadLayout(false);
        const PixelImage left = DrawScreen();
        if (state == 0) {
            EXPECT_FALSE(TandoTest::WriteScreenPicture(right, "RightHandedKeys").empty());
            EXPECT_FALSE(TandoTest::WriteScreenPicture(left, "LeftHandedKeys").empty());
        }
        // Each layout's keys stand in their own corner's slot.
        EXPECT_EQ(rightFfwd.mX - 1, leftX);
        EXPECT_EQ(rightFfwd.mY - 1, leftY);
        EXPECT_EQ(rightCamera.mX - 1, rightX);
        EXPECT_EQ(rightCamera.mY - 1, rightY);
        EXPECT_EQ(overlay.FfwdCoverAt().mX - 1, rightX) << "the speed-up key in the right column's slot";
        EXPECT_EQ(overlay.FfwdCoverAt().mY - 1, rightY);
        EXPECT_EQ(overlay.ReplayCoverAt().mX - 1, leftX) << "the camera in the left column's slot";
        EXPECT_EQ(overlay.ReplayCoverAt().mY - 1, leftY);
        const int allowed = keyW * keyH / 50;
        EXPECT_LT(KeyChanges(left, rightX, rightY, right, leftX, leftY), allowed)
            << "the speed-up key, cover " << state;
        EXPECT_LT(KeyChanges(left, leftX, leftY, right, rightX, rightY), allowed) << "the camera, cover " << state;
        EXPECT_LT(aroundKeys(left, right), 20) << "the columns' tops around the keys, cover " << state;

        // The areas a finger presses hold their keys and do not overlap.
        const TRect<int> speed = board->SpeedUpRect();
        const TRect<int> replay = board->ReplayRect();
        EXPECT_FALSE(speed.Intersects(replay));
        EXPECT_GE(replay.mX + replay.mWidth, 64) << "the replay area reaches into the screen";
        EXPECT_TRUE(speed.Contains(rightX + keyW / 2, rightY + keyH / 2));
        EXPECT_TRUE(replay.Contains(leftX + keyW / 2, leftY + keyH / 2));
    }

    // The speed-up key's glow lies on the key as in the right hand's layout
    // (at the right edge the screen cuts it).
    auto glowAround = [&](bool rightHanded) {
        board->SetPadLayout(rightHanded);
        const PixelImage plain = DrawScreen();
        Tando::PlayFieldStaging::HoldSpeedUp(*board, true);
        const PixelImage held = DrawScreen();
        Tando::PlayFieldStaging::HoldSpeedUp(*board, false);
        const Extent glow = ChangedExtent(plain, held);
        const TRect<int> key = board->GetInterfaceMgr()->FfwdCoverAt();
        return std::make_pair(glow, key);
    };
    const auto [rightGlow, rightKey] = glowAround(true);
    const auto [leftGlow, leftKey] = glowAround(false);
    ASSERT_FALSE(rightGlow.Empty());
    ASSERT_FALSE(leftGlow.Empty());
    EXPECT_EQ(leftGlow.left - leftKey.mX, rightGlow.left - rightKey.mX);
    EXPECT_EQ(leftGlow.top - leftKey.mY, rightGlow.top - rightKey.mY);
    board->SetPadLayout(true);
}

// Held, the speed-up key lights up where it stands, in either hand's
// layout: the glow covers the key and reaches no further than its rim.
TEST_F(FirstLevel, TheSpeedUpGlowStandsOnItsKey)
{
    Board* board = AimFirstShot();
    ASSERT_NE(board, nullptr);
    InterfaceMgr& overlay = *board->GetInterfaceMgr();
    ASSERT_EQ(InterfaceMgrStaging::FfwdCover(overlay), 0);
    // The key with its rim, and the glow's soft edge.
    const int keyW = 66, keyH = 62, edge = 2;
    for (bool rightHanded : {true, false}) {
        board->SetPadLayout(rightHanded);
        const PixelImage plain = DrawScreen();
        Tando::PlayFieldStaging::HoldSpeedUp(*board, true);
        const PixelImage held = DrawScreen();
        Tando::PlayFieldStaging::HoldSpeedUp(*board, false);
        EXPECT_FALSE(
            TandoTest::WriteScreenPicture(held, rightHanded ? "SpeedUpHeldRightHanded" : "SpeedUpHeldLeftHanded")
                .empty());
        const TRect<int> key = overlay.FfwdCoverAt();
        const int keyX = key.mX - 1, keyY = key.mY - 1;
        const Extent glow = ChangedExtent(plain, held);
        ASSERT_FALSE(glow.Empty()) << rightHanded;
        EXPECT_GE(glow.left, keyX - edge) << rightHanded;
        EXPECT_GE(glow.top, keyY - edge) << rightHanded;
        EXPECT_LT(glow.right, keyX + keyW + edge) << rightHanded;
        EXPECT_LT(glow.bottom, keyY + keyH + edge) << rightHanded;
        // And it lights most of the key.
        EXPECT_GT(TandoTest::CountChanged(plain, held, keyX, keyY, keyW, keyH), keyW * keyH / 2) << rightHanded;
    }
    board->SetPadLayout(true);
}

TEST_F(FirstLevel, ALeftHandedPlayersBoardStartsLeftHanded)
{
    const int keyArea = Tando::Layout().BOARD_FFWD_RECT_W;
    for (bool leftHanded : {true, false}) {
        mProfile->SetLeftHanded(leftHanded);
        Board* board = StartAdventure();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->SpeedUpRect().mX, leftHanded ? Tando::Layout().BOARD_W - keyArea : 0) << leftHanded;
        EXPECT_EQ(board->ReplayRect().mX < board->SpeedUpRect().mX, leftHanded) << leftHanded;
        sApp->ShowMainMenu();
        Step(120);
        sApp->ProcessSafeDeleteList();
    }
}

TEST_F(FirstLevel, ALevelClearedOrAcedBeforeWearsItsRibbons)
{
    const StageInfo* stage = sApp->Stages()->GetStageInfo(0);
    ASSERT_TRUE(stage && !stage->mLevels.empty());
    const std::string name = stage->mLevels[0]->mFileName;
    mProfile->GetmClearedLevelSet().insert(name);
    mProfile->GetmAcedLevelSet().insert(name);
    Board* board = AimFirstShot();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(BoardStaging::WasCleared(*board));
    EXPECT_TRUE(BoardStaging::WasAced(*board));
    const PixelImage both = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(both, "RibbonsOfAClearedAcedLevel").empty());

    // Played again once the profile has forgotten each, the level shows
    // neither ribbon: where each stood, the picture changes.
    Image* cleared = Res().IMAGE_TINYBLUERIBBON;
    Image* aced = Res().IMAGE_TINYACEDRIBBON;
    ASSERT_TRUE(cleared && aced);
    const int clearedX = Tando::Layout().BOARD_CLEARED_RIBBON_OFFSET_X;
    const int acedX = Tando::Layout().BOARD_ACED_RIBBON_OFFSET_X;
    const int ribbonY = Tando::Layout().BOARD_RIBBON_OFFSET_Y;
    mProfile->GetmClearedLevelSet().clear();
    mProfile->GetmAcedLevelSet().clear();
    board->Reset();
    ASSERT_TRUE(RunToAiming());
    Step(120);
    EXPECT_FALSE(BoardStaging::WasCleared(*board));
    EXPECT_FALSE(BoardStaging::WasAced(*board));
    const PixelImage neither = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(neither, "NoRibbonsOnANewLevel").empty());
    const int clearedArea = cleared->GetWidth() * cleared->GetHeight();
    const int acedArea = aced->GetWidth() * aced->GetHeight();
    EXPECT_GT(TandoTest::CountChanged(both, neither, clearedX, ribbonY, cleared->GetWidth(), cleared->GetHeight()),
              clearedArea / 4);
    EXPECT_GT(TandoTest::CountChanged(both, neither, acedX, 1, aced->GetWidth(), aced->GetHeight()), acedArea / 4);
}

} // namespace
