// Drawing of the in-game overlay, in two layers: the back one (frame, tube
// panel, button covers, fever meter, score-pod highlights) and the front one
// (free-ball meter, ball count, free-ball flash, the panel's sliding cover).
// Drawing changes no overlay state.

#include "Galvor/Board/InterfaceMgr.h"

#include <algorithm>
#include <cmath>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/BoardTiming.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// A design position of the 600-unit-high board in pixels.
int Design(double value)
{
    // Scales by the display's height alone and cuts off the fraction: 113 becomes 226 on a display
    // 1200 pixels high and 169 on one 900 high.
    return static_cast<int>(value * static_cast<double>(Tando::PhysicalDisplayHeight()) / 600.0);
}

// A missing picture counts as 0 wide, so positions reckoned from it, as in DrawBack, move up to
// the edge and nothing is dereferenced.
int Width(Image* image)
{
    return image ? image->GetWidth() : 0;
}

void Draw(Graphics* g, Image* image, int x, int y)
{
    if (image)
        g->DrawImage(image, x, y);
}

} // namespace

void DrawButtonImage(Graphics* g, GalvorButton* button, bool)
{
    if (!button)
        return;
    // The origin moves to the button's top left for its own Draw and back again afterwards, since
    // the caller goes on with the same Graphics. The draw flag is raised just around the call and
    // left off.
    g->Translate(button->Left(), button->Top());
    button->SetDraw(true);
    button->Draw(g);
    button->SetDraw(false);
    g->Translate(-button->Left(), -button->Top());
}

// Draws a cover closing from both sides towards the middle, state 0 being open and 10 or more
// closed. The two parts do not slide: each is uncovered in place from its outer edge. At state 5 a
// cover 80 wide shows its outer 20 pixels on each side and leaves the middle 40 open.
void InterfaceMgr::DrawSplitCover(Graphics* g, Image* image, int x, int y, int state)
{
    if (!image)
        return;
    if (state >= 10) {
        g->DrawImage(image, x, y);
        return;
    }
    const float t = static_cast<float>(state) / 10.0f;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    const int leftW = static_cast<int>(static_cast<float>(w / 2) * t);
    // The right half takes the odd pixel, so the halves of a picture 81 wide are 40 and 41 and
    // leave no gap when closed. At state 0 both widths are 0 and nothing is drawn.
    const int rightW = static_cast<int>(static_cast<float>(w - w / 2) * t);
    if (leftW > 0)
        g->DrawImage(image, x, y, TRect<int>(0, 0, leftW, h));
    if (rightW > 0)
        g->DrawImage(image, x + w - rightW, y, TRect<int>(w - rightW, 0, rightW, h));
}

namespace {

// The slots of the skin's columns: the left one holds the speed-up key, the
// right one the camera; the key's top left on the screen.
TPoint<int> LeftSlot()
{
    return TPoint<int>(Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_X, Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_Y);
}

TPoint<int> RightSlot()
{
    return TPoint<int>(Tando::Layout().INTERFACE_MGR_BTN_COVER_X - 2, Tando::Layout().INTERFACE_MGR_BTN_COVER_Y - 2);
}

// Draws the part of the picture at src whose pixels lie inside the rounded
// rectangle of that size and corner radius, so a key moved onto other metal
// brings none of its own metal's corners along.
void DrawRounded(Graphics* g, Image* image, int x, int y, const TRect<int>& src, int radius)
{
    // A radius above half the size would make the top and bottom corner rows overlap and the
    // middle band's height negative.
    const int r = std::min({radius, src.mWidth / 2, src.mHeight / 2});
    for (int row = 0; row < r; ++row) {
        const double dy = r - (row + 0.5);
        // Counts the pixels at the row's end whose centres lie outside the corner's circle. With r
        // = 13, row 0 has dy = 12.5 and an inset of 9; row 12 has dy = 0.5 and an inset of 0.
        const int inset = static_cast<int>(std::ceil(r - std::sqrt(r * r - dy * dy) - 0.5));
        const int w = src.mWidth - 2 * inset;
        // The corners are symmetric, so one inset serves a row counted from the top and its mirror
        // counted from the bottom.
        for (int top : {row, src.mHeight - 1 - row})
            g->DrawImage(image, x + inset, y + top, TRect<int>(src.mX + inset, src.mY + top, w, 1));
    }
    // The rows between the corners have full width and go in one piece: 36 rows for a key 62 high
    // with a radius of 13.
    g->DrawImage(image, x, y + r, TRect<int>(src.mX, src.mY + r, src.mWidth, src.mHeight - 2 * r));
}

} // namespace

// Returns the top left of the speed-up key's cover; the width and height stay 0 and carry no
// meaning. The left-hand layout is recognised by the replay area lying left of the speed-up area,
// the same test that ReplayCoverAt and DrawBack make, so the three must change together.
TRect<int> InterfaceMgr::FfwdCoverAt() const
{
    const TRect<int> area = mBoard ? mBoard->SpeedUpRect() : TRect<int>();
    const bool leftHand = mBoard && mBoard->ReplayRect().mX < area.mX;
    // The area's corner sets the slot: the top right one is the right
    // column's, as far into the area as the camera stands in the right
    // hand's replay area.
    const TPoint<int> slot = leftHand ? RightSlot() : LeftSlot();
    // The right slot is a screen position, so the left edge of the area at the screen's right is
    // taken off to get the offset inside the area. If the screen were 800 wide, the area 100 and
    // the slot at 710, the cover would start 10 pixels into the area.
    const int corner = leftHand ? Tando::Layout().SCREEN_WIDTH - Tando::Layout().BOARD_FFWD_RECT_W : 0;
    return TRect<int>(area.mX + slot.mX - corner, area.mY + slot.mY, 0, 0);
}

// Returns the top left of the camera's cover, again without a size. Without a board, or with the
// replay area not left of the speed-up area, it is the right column's slot itself.
TRect<int> InterfaceMgr::ReplayCoverAt() const
{
    if (!mBoard || mBoard->ReplayRect().mX >= mBoard->SpeedUpRect().mX)
        return TRect<int>(RightSlot().mX, RightSlot().mY, 0, 0);
    // The left hand's replay area holds the camera in the left column's
    // slot, as far into the area as the right hand's does.
    const int inRect = RightSlot().mX - (Tando::Layout().SCREEN_WIDTH - Tando::Layout().BOARD_FFWD_RECT_W);
    return TRect<int>(mBoard->ReplayRect().mX + inRect, mBoard->ReplayRect().mY + LeftSlot().mY, 0, 0);
}

// Repaints the keys for the left-hand layout. It works from the column pictures and not from the
// screen, so wiping the old keys first loses nothing. It has to run after the columns are drawn
// and before the covers, which it would otherwise paint over.
void InterfaceMgr::SwapSkinKeys(Graphics* g, Image* leftColumn, Image* rightColumn, const TRect<int>& replayCover)
{
    if (!leftColumn || !rightColumn || !mBoard)
        return;
    // The skin's columns hold the speed-up key at the top left and the
    // camera at the top right. The left hand's areas swap corners, so the
    // keys are taken from the columns to sit under their covers and glows;
    // the columns' own keys are first covered with the plain metal below
    // them (the brushed lines repeat every 4 rows).
    const int band = 32;
    const int leftPlain = 67, rightPlain = 68; // first plain row under each key
    // Two copies of the 32 rows below the key go above them, covering rows 3 to 66 on the left and
    // 4 to 67 on the right. The band is a multiple of 4, so the brushed lines run on without a
    // seam.
    for (int k = 0; k < 2; ++k) {
        g->DrawImage(leftColumn, 0, leftPlain - 2 * band + k * band, TRect<int>(0, leftPlain, Width(leftColumn), band));
        g->DrawImage(rightColumn, Tando::Layout().BOARD_W - Width(rightColumn), rightPlain - 2 * band + k * band,
                     TRect<int>(0, rightPlain, Width(rightColumn), band));
    }
    // Each key with its one-pixel rim, as drawn in its column; the rim's
    // corners are round.
    const int keyW = 66, keyH = 62, radius = 13;
    // This is the position DrawBack uses for the cover, so key and cover stay aligned.
    const TRect<int> ffwd = FfwdCoverAt();
    const int columnRight = Tando::Layout().BOARD_W - Width(rightColumn);
    // In the right column the key stops at the column's edge, as the camera
    // does there.
    const int cut = std::max(0, columnRight - (ffwd.mX - 1));
    // The cut comes off the left of source and target alike, so the rest of the key keeps its
    // place. If the rim began 2 pixels left of the column, cut would be 2 and a piece 64 wide
    // would start at the column's edge.
    DrawRounded(g, leftColumn, ffwd.mX - 1 + cut, ffwd.mY - 1,
                TRect<int>(LeftSlot().mX - 1 + cut, LeftSlot().mY - 1, keyW - cut, keyH), radius);
    // Turns the slot's screen position into one inside the right column's picture, which is drawn
    // from columnRight on.
    const int cameraX = RightSlot().mX - columnRight;
    const int cameraY = RightSlot().mY;
    const int srcX = std::max(0, cameraX - 1); // the camera may stand at the column's edge
    // Normally srcX is cameraX - 1 and the full 66 pixels go one pixel left of the cover. With
    // cameraX at 0 there is no rim on the left: srcX is 0, the width 65, and the piece starts at
    // the cover itself.
    DrawRounded(g, rightColumn, replayCover.mX + srcX - cameraX, replayCover.mY - 1,
                TRect<int>(srcX, cameraY - 1, keyW - (srcX - (cameraX - 1)), keyH), radius);
}

// Paints the back layer from the bottom up: skin frames and badges, the tube panel, the menu
// button, the covers, the fever meter, and last the score highlights. Later steps lie over earlier
// ones, so their order matters. It runs without a board too, leaving out what needs one.
void InterfaceMgr::DrawBack(Graphics* g)
{
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    Image* frame = GetSkinImage(SKIN_BALLOFRAME);
    Draw(g, frame, 0, 0);
    Draw(g, Res().IMAGE_IP_FEVERMETER_BADGE, 0, Tando::Layout().INTERFACE_BALLOTRON_BADGE_OFFSET_Y + 20);
    Draw(g, GetSkinImage(SKIN_LEFT_WINDOW_FRAME), Width(frame), 0);
    Image* feverFrame = GetSkinImage(SKIN_FEVERMETER_FRAME);
    Draw(g, feverFrame, Tando::Layout().BOARD_W - Width(feverFrame), 0);
    Draw(g, Res().IMAGE_IP_BALLOTRON_BADGE, Tando::Layout().BOARD_W - Width(Res().IMAGE_IP_FEVERMETER_BADGE),
         Tando::Layout().INTERFACE_FEVERMETER_BADGE_OFFSET_Y + 20);
    Image* rightFrame = GetSkinImage(SKIN_RIGHT_WINDOW_FRAME);
    Draw(g, rightFrame, Tando::Layout().BOARD_W - Width(feverFrame) - Width(rightFrame), 0);
    Draw(g, Res().IMAGE_IP_SHOOTERORB, (Tando::Layout().BOARD_W - Width(Res().IMAGE_IP_SHOOTERORB)) / 2, 0);
    if (Image* backing = GetSkinImage(SKIN_B))
        g->DrawImageRotatedF(backing, static_cast<float>(Width(frame) - 42),
                             static_cast<float>(Tando::Layout().SCREEN_HEIGHT), static_cast<double>(HALF_PI_F), 0.0f,
                             0.0f, nullptr);

    // The tube shows one panel at a time: the balls, the dial or the replay controls. Another
    // value leaves it empty. DrawFront looks at the same field and draws the free-ball meter just
    // for panel 0.
    switch (mTubePanel) {
    case 0: DrawBalls(g); break;
    case 1: DrawDial(g); break;
    case 2: DrawReplayCtrls(g); break;
    default: break;
    }

    if (mBoard && mBoard->MenuButton()) {
        // These two calls change the button and the board, not the overlay, and come first so that
        // the button is drawn with its over flag already cleared.
        if (mBoard->IsZindleZoom()) {
            mBoard->MenuButton()->mIsOver = false;
            mBoard->HoldReplayRect(false);
        }
        DrawButtonImage(g, static_cast<GalvorButton*>(mBoard->MenuButton()), false);
    }

    const TRect<int> replayCover = ReplayCoverAt();
    // Moves the keys before the covers are drawn, because the plain metal and the moved keys would
    // hide covers already in place.
    if (mBoard && mBoard->ReplayRect().mX < mBoard->SpeedUpRect().mX)
        SwapSkinKeys(g, frame, feverFrame, replayCover);
    if (mReplayCoverState > 0)
        DrawSplitCover(g, Res().IMAGE_INT_BUTTONCOVER, replayCover.mX, replayCover.mY, mReplayCoverState);
    const bool slowZoom = mBoard && mBoard->IsSlowZoom();
    // A slow zoom hides the speed-up cover, but the replay controls override that: while they are
    // up the cover is drawn fully closed, whatever its own state.
    if ((mFfwdCoverState > 0 && !slowZoom) || mTubePanel == 2) {
        const TRect<int> ffwdCover = FfwdCoverAt();
        DrawSplitCover(g, Res().IMAGE_INT_BUTTONCOVER, ffwdCover.mX, ffwdCover.mY,
                       mTubePanel == 2 ? 10 : mFfwdCoverState);
    }

    DrawFeverLights(g);

    // DrawTwoPlayer uses the board and its logic without checking them; a logic that is not null
    // here means that both exist.
    if (logic && logic->IsDuel())
        DrawTwoPlayer(g);
    else
        DrawScoreBlink(g);
}

// Draws the plunger, the waiting balls over it and the glass over both. Positions are kept in
// units of the 600-high board and scaled here.
void InterfaceMgr::DrawBalls(Graphics* g)
{
    // The clip is set on a copy, so the caller's Graphics keeps its own and nothing has to be
    // restored.
    Graphics clipped(*g);
    clipped.ClipRect(Tando::Layout().INTERFACE_MGR_BALLS_CLIP_X, Tando::Layout().INTERFACE_MGR_BALLS_CLIP_Y,
                     Tando::Layout().INTERFACE_MGR_BALLS_CLIP_W, Tando::Layout().INTERFACE_MGR_BALLS_CLIP_H);
    Draw(&clipped, Res().IMAGE_INT_PLUNGER, Design(GetBallX() - 2), Design(GetBallBottom() + 17));
    Image* ball = GetBallImage();
    const int visible = GetNumVisibleBalls();
    if (ball) {
        const int x = Design(GetBallX());
        for (int i = 0; i < visible; ++i) {
            // The index is not checked, so GetNumVisibleBalls must not exceed the number of
            // entries in mBalls. Each ball has its own height, while x is shared.
            const float y =
                mBalls[static_cast<size_t>(i)].mY * static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
            clipped.DrawImage(ball, x, static_cast<int>(y));
        }
    }
    Draw(&clipped, Res().IMAGE_INT_BALLGLASS, Design(Tando::Layout().INTERFACE_MGR_DRAWBALLS_X),
         Design(Tando::Layout().INTERFACE_MGR_DRAWBALLS_Y));
}

// Shows a part of the turning wheel through a window as large as the shadow picture, which is laid
// over it last. Both pictures are needed, or nothing is drawn.
void InterfaceMgr::DrawDial(Graphics* g)
{
    if (!Res().IMAGE_INT_WHEEL || !Res().IMAGE_INT_WHEELSHADOW)
        return;
    Graphics clipped(*g);
    clipped.ClipRect(Tando::Layout().BOARD_DIAL_RECT_X, Tando::Layout().BOARD_DIAL_RECT_Y,
                     Res().IMAGE_INT_WHEELSHADOW->GetWidth(), Res().IMAGE_INT_WHEELSHADOW->GetHeight());
    const int scroll = mBoard && mBoard->Dial() ? mBoard->Dial()->mScroll : 0;
    const int h = Res().IMAGE_INT_WHEEL->GetCelHeight();
    // Stacks four copies of the wheel upwards from scroll + 330, one cel height apart, so the
    // window stays filled while the wheel turns. With a cel 150 high and scroll 0 they start at
    // 330, 180, 30 and -120 below the window's top.
    for (int k = 0; k < 4; ++k)
        clipped.DrawImageCel(Res().IMAGE_INT_WHEEL, Tando::Layout().BOARD_DIAL_RECT_X,
                             Tando::Layout().BOARD_DIAL_RECT_Y + scroll + 330 - k * h, 0);
    clipped.DrawImageCel(Res().IMAGE_INT_WHEELSHADOW, Tando::Layout().BOARD_DIAL_RECT_X,
                         Tando::Layout().BOARD_DIAL_RECT_Y, 0);
}

void InterfaceMgr::DrawReplayCtrls(Graphics* g)
{
    Draw(g, Res().IMAGE_INT_REPLAY_BGD, Tando::Layout().BOARD_DIAL_RECT_X, Tando::Layout().BOARD_DIAL_RECT_Y);
    if (!mBoard || !mBoard->GetReplayDialog())
        return;
    // The bar's buttons draw nothing themselves: each is drawn here at its
    // place, pressed while held, and Save only while it is offered.
    const ReplayDialog* bar = mBoard->GetReplayDialog();
    // The bar's position becomes relative to the board, whose origin the drawing uses; the
    // buttons' positions are relative to the bar and are added below.
    const int barX = bar->mX - mBoard->mX;
    const int barY = bar->mY - mBoard->mY;
    // Indexed by button id, so the order here must match that of the ids in ReplayDialog.
    Image* images[ReplayDialog::NUM_BUTTONS] = {Res().IMAGE_IP_PLAYBUTTON, Res().IMAGE_IP_SAVEBUTTON,
                                                Res().IMAGE_IP_STOPBUTTON};
    for (int id = 0; id < ReplayDialog::NUM_BUTTONS; ++id) {
        const GalvorButton* button = bar->mButtons[id];
        if (!button || !button->mVisible || !images[id])
            continue;
        // A button held while the pointer has moved off it shows its normal cel again.
        const int cel = button->mIsDown && button->mIsOver ? 1 : 0;
        g->DrawImageCel(images[id], barX + button->mX, barY + button->mY, cel);
    }
}

// Draws the meter's column of up to 25 lights, the four marks beside it, and during fever the
// pulsing glows. The number of goals gone sets the column's height; the tick fields just vary what
// is shown, so a frame depends on the current fields alone.
void InterfaceMgr::DrawFeverLights(Graphics* g)
{
    // The clamp keeps i within the 25 lights that the loop and mFeverLights are indexed by.
    const int n = std::clamp(GoalsGone(), 0, 25);
    const bool blinking = mFeverBlinkTick != 0;
    int c = n;
    // In every other phase of the blink the column falls back to its earlier level. With a blink
    // level of 10 and n = 13, lights 10 to 12 go off and come back, and firstBright shows them
    // bright while they are on. During fever the column keeps its full height.
    if (blinking && mFeverBlinkLevel >= 0 && mFeverBlinkLevel < n &&
        (mFeverBlinkTick / OVERLAY_FEVER_BLINK_PHASE) % 2 == 0 && mFeverTick == 0)
        c = mFeverBlinkLevel;
    const int chase = (mFeverChaseTick < 0 || blinking) ? -1 : mFeverChasePos;
    // 1000 lies beyond the last light, so without a fever level no light is bright for this
    // reason.
    int firstBright = mFeverLevel != -1 ? mFeverLevel : 1000;
    if (blinking)
        firstBright = mFeverBlinkLevel;

    int y = Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_Y;
    const int x = Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_X;
    for (int i = 0; i < c && i < 25; ++i) {
        Image* light = i == 0 ? Res().IMAGE_INT_FEVERMETERBOTTOM
                              : (i == 24 ? Res().IMAGE_INT_FEVERMETERTOP : Res().IMAGE_INT_FEVERMETER);
        if (!light)
            continue;
        // The column grows upwards: y rises by the light's height before drawing and drops by the
        // overlap afterwards, so the next light covers the edge of this one. A missing picture is
        // skipped without leaving a gap.
        y -= light->GetHeight();
        g->DrawImage(light, x, y);
        int b = 0;
        if (i == chase || (firstBright >= 0 && i >= firstBright))
            b = 170;
        else if (mFeverTick != 0 && mFeverLights[i] > 0)
            b = mFeverLights[i] * 170 / 20;
        // The glow is a second pass of the same picture in draw mode 1, tinted grey by b. Mode and
        // tint are reset at once, because the next light's first pass needs them off.
        if (b > 0) {
            g->SetDrawMode(1);
            g->SetColorizeImages(true);
            g->SetColor(Color(b, b, b, 255));
            g->DrawImage(light, x, y);
            g->SetDrawMode(0);
            g->SetColorizeImages(false);
        }
        y += i == 0 ? Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_BTM_Y
                    : Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_MID_Y;
    }

    const int marksY[4] = {
        Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y,
        Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT3_Y, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y};
    // Despite the names these are not positions but the numbers of goals gone at which each mark
    // lights up. They have to rise from first to last for the search for the highest mark below.
    const int marksT[4] = {
        Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG1_Y, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG2_Y,
        Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG3_Y, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG4_Y};
    for (int k = 0; k < 4; ++k) {
        if (Res().IMAGE_INT_FEVERBARS)
            g->DrawImageCel(Res().IMAGE_INT_FEVERBARS, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT_X, marksY[k], k);
        if (n < marksT[k])
            continue;
        bool lit = true;
        if (mFeverTick != 0) {
            // During fever the marks reached take turns, the first and last in even phases and the
            // middle two in odd ones.
            const bool outer = k == 0 || k == 3;
            lit = ((mFeverTick / OVERLAY_FEVER_MARK_FLASH) % 2 == 1) ? !outer : outer;
        } else {
            // Just the highest mark reached blinks; the lower ones stay lit. Testing k == 3 first
            // keeps marksT[k + 1] inside the array.
            const bool highest = k == 3 || marksT[k + 1] > n;
            if (highest && (mFeverMultBlinkTick / OVERLAY_FEVER_MULT_BLINK_PHASE) % 2 == 1)
                lit = false;
        }
        if (lit && Res().IMAGE_INT_FEVERBARLITES)
            g->DrawImageCel(Res().IMAGE_INT_FEVERBARLITES,
                            Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_BAR_X +
                                Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT_X,
                            marksY[k] + Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_BAR_Y, k);
    }

    if (mFeverTick == 0)
        return;
    // Each entry is a set of bits, one for each glow picture, so the glows run through none,
    // first, first two, all, last two, last. The + 5 starts the cycle at its final entry: step 0
    // shows the last glow, step 1 none.
    static const int PATTERN[6] = {0, 1, 3, 7, 6, 4};
    const int p = PATTERN[((mFeverTick / OVERLAY_FEVER_LIGHT_STEP) + 5) % 6];
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    g->SetColor(Color(150, 150, 150, 255));
    Image* glows[3] = {Res().IMAGE_INT_FEVERGLOW3, Res().IMAGE_INT_FEVERGLOW2, Res().IMAGE_INT_FEVERGLOW1};
    const int bits[3] = {4, 2, 1};
    const int cx = Design(Tando::Layout().INTERFACE_MGR_FEVER_GLOW_X);
    const int cy = Design(Tando::Layout().INTERFACE_MGR_FEVER_GLOW_Y);
    for (int i = 0; i < 3; ++i) {
        if ((p & bits[i]) != 0 && glows[i])
            g->DrawImage(glows[i], cx - glows[i]->GetWidth() / 2, cy - glows[i]->GetHeight() / 2);
    }
    // The wide glow follows the pattern's number as its brightness: 7 gives 255 and the colour
    // 255, 128, 80, while 3 gives 109 and 0 gives black.
    const int b = p * 255 / 7;
    g->SetColor(Color(b, b * 128 / 255, b * 80 / 255, 255));
    Draw(g, Res().IMAGE_INT_FEVERGLOW, Design(Tando::Layout().INTERFACE_MGR_FEVER_ALPHA_GLOW_X),
         Design(Tando::Layout().INTERFACE_MGR_FEVER_ALPHA_GLOW_Y));
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

// Blinks each side's highlight in periods of 15 ticks, beginning lit: ticks 1 to 14 show it, 15 to
// 29 do not. A tick of 0 or less means no blink.
void InterfaceMgr::DrawScoreBlink(Graphics* g)
{
    if (mScoreBlinkTick[0] >= 1 && (mScoreBlinkTick[0] / 15) % 2 == 0)
        Draw(g, Res().IMAGE_INT_SCOREHILIGHT, Design(113), Design(2));
    if (mScoreBlinkTick[1] >= 1 && (mScoreBlinkTick[1] / 15) % 2 == 0)
        Draw(g, Res().IMAGE_INT_SCOREHILIGHT, Design(492), Design(2));
}

void InterfaceMgr::DrawTwoPlayer(Graphics* g)
{
    LogicMgr* logic = mBoard->GetLogicMgr();
    bool hidden = false;
    // As a turn begins the current player's highlight blinks, starting with a hidden phase, and
    // stays on after OVERLAY_SCORE_BLINK frames. In the other states it is steady and the score
    // blinks are drawn as well.
    if (logic->State() == LOGICSTATE_PRESHOT)
        hidden =
            logic->StateFrame() < OVERLAY_SCORE_BLINK && (logic->StateFrame() / OVERLAY_SCORE_BLINK_PHASE) % 2 == 0;
    else
        DrawScoreBlink(g);
    if (hidden)
        return;
    if (logic->CurPlayer() == 0)
        Draw(g, Res().IMAGE_INT_SCOREHILIGHT, Tando::Layout().INTERFACE_LEFT_SCORE_POD_DRAW_X,
             Tando::Layout().INTERFACE_LEFT_SCORE_POD_DRAW_Y);
    else
        Draw(g, Res().IMAGE_INT_SCOREHILIGHT, Tando::Layout().INTERFACE_RIGHT_SCORE_POD_DRAW_X,
             Tando::Layout().INTERFACE_RIGHT_SCORE_POD_DRAW_Y);
}

void InterfaceMgr::DrawFront(Graphics* g)
{
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    if (mTubePanel == 0)
        DrawShotMeter(g);
    // The text below needs the plain mode whatever the layers before left set, and
    // DrawFreeBallFlash relies on colorizing being off unless it fades.
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
    // The ball count and the free-ball flash share the tick as a switch, so they are never drawn
    // together.
    if (mFreeBallBlinkTick < 1 && Res().FONT_SCORE_DISP && logic) {
        const std::wstring text = StrFormat(L"%d", logic->Balls(logic->CurPlayer()));
        g->SetFont(Res().FONT_SCORE_DISP);
        g->SetColor(Color(255, 255, 0, 255));
        const int x = Tando::Layout().INTERFACE_MGR_NUM_BALL_X - Res().FONT_SCORE_DISP->StringWidth(text) / 2;
        g->DrawString(text, x, Tando::Layout().INTERFACE_MGR_NUM_BALL_Y + Res().FONT_SCORE_DISP->GetCenteredHeight());
    }
    if (mFreeBallBlinkTick >= 1)
        DrawFreeBallFlash(g, mFreeBallBlinkTick);
    // Drawn last, so the closing cover hides the parts of the front layer that lie under it.
    DrawBallotronCover(g);
}

// Draws one frame of the flash from its tick b alone: a fade-in over 10 ticks, pictures that
// alternate, then a hold and a fade-out. The highest value reached, mFreeBallPeak, picks the row
// of pictures and the glow's colour.
void InterfaceMgr::DrawFreeBallFlash(Graphics* g, int b)
{
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    const int p = b / 15;
    const bool possible = !(mBoard && mBoard->GetTrophy() && mBoard->GetTrophy()->mNoFreeballs);
    // The pictures change every 4 steps of 15 ticks: free ball for b = 0 to 59, points for 60 to
    // 119. When the trophy rules free balls out, points stay up.
    Image* picture = (!possible || (p / 4) % 2 == 1) ? Res().IMAGE_INT_FBPOINTS : Res().IMAGE_INT_FBFREEBALL;
    int level = 2;
    Color color(0xFF, 0xFF, 0x44, 255);
    if (mFreeBallPeak <= 74999) {
        level = 0;
        color = Color(0x88, 0xFF, 0x88, 255);
    } else if (mFreeBallPeak <= 124999) {
        level = 1;
        color = Color(0xFF, 0x44, 0xFF, 255);
    }
    // r first counts steps of 15 ticks. Once b reaches 300 and a free ball is possible, it counts
    // single ticks from there, and picture and column stop alternating. Otherwise it goes on in
    // steps, so the fade starts much later.
    int r = p - 20;
    int column = p % 2;
    if (possible && r >= 0) {
        r = b - 300;
        picture = Res().IMAGE_INT_FBFREEBALL;
        column = 1;
    }
    if (logic && logic->IsDuel())
        picture = Res().IMAGE_INT_FBPOINTS;
    int a = 255;
    if (b <= 9) {
        a = b * 255 / 10;
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, a));
    } else if (r > 60) {
        // The fade-out takes 20 counts of r: 70 gives 128 and 80 gives 0. From 81 on the value is
        // negative and the method leaves before it has changed any drawing state.
        a = 255 - (r - 60) * 255 / 20;
        if (a < 0)
            return;
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, a));
    }
    const Transform identity;
    const float cx = static_cast<float>(Tando::Layout().INTERFACE_MGR_FREEBALL_CENTER_X);
    const float cy = static_cast<float>(Tando::Layout().INTERFACE_MGR_FREEBALL_CENTER_Y);
    if (Res().IMAGE_INT_FBLIGHTUP) {
        const int cw = Res().IMAGE_INT_FBLIGHTUP->GetCelWidth();
        const int ch = Res().IMAGE_INT_FBLIGHTUP->GetCelHeight();
        // Finds the cel by its number in whatever grid the picture has, a row, a column or both.
        // The inner max prevents a division by zero, the outer one a modulo by zero.
        const int cols = std::max(1, Res().IMAGE_INT_FBLIGHTUP->GetWidth() / std::max(1, cw));
        g->DrawImageTransform(Res().IMAGE_INT_FBLIGHTUP, identity,
                              TRect<int>((level % cols) * cw, (level / cols) * ch, cw, ch), cx, cy);
    }
    if (picture) {
        const int cw = picture->GetCelWidth();
        const int ch = picture->GetCelHeight();
        g->DrawImageTransform(picture, identity, TRect<int>(column * cw, level * ch, cw, ch), cx, cy);
    }
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    // Squaring the alpha makes the glow fade faster than the picture. At a = 128 it is 64 with
    // column 1 and 32 with column 0.
    const int glowAlpha = ((a * a / 255) * (column == 1 ? 255 : 128)) / 255;
    g->SetColor(Color(color.mRed, color.mGreen, color.mBlue, glowAlpha));
    Draw(g, Res().IMAGE_INT_FBGLOW, Tando::Layout().INTERFACE_MGR_FREEBALL_GLOW_X,
         Tando::Layout().INTERFACE_MGR_FREEBALL_GLOW_Y);
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

// Draws the free-ball meter on both sides of the board. Each of its three stages has its own cel:
// the last finished stage is drawn whole, and the current one rises over it from the bottom.
void InterfaceMgr::DrawShotMeter(Graphics* g)
{
    Image* meter = Res().IMAGE_INT_FREEBALLMETER;
    if (!meter)
        return;
    const int columns[2] = {Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIPL_X,
                            Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIPR_X};
    const int v = mFreeBallShown;
    int completed = -1;
    int filling = 0;
    int base = 0;
    int range = 25000;
    // A limit belongs to the stage it ends: 25000 fills the first stage completely, and 25001
    // makes it the finished one and starts the second. Above 125000 all are finished and none is
    // filling.
    if (v > 125000) {
        completed = 2;
        filling = -1;
    } else if (v > 75000) {
        completed = 1;
        filling = 2;
        base = 75000;
        range = 50000;
    } else if (v > 25000) {
        completed = 0;
        filling = 1;
        base = 25000;
        range = 50000;
    }
    const int cw = meter->GetCelWidth();
    const int h = meter->GetCelHeight();
    const int y0 = Tando::Layout().INTERFACE_MGR_FREE_BALL_MTR_Y;
    const bool hideCompleted = mFreeBallBlinkTick != 0 && mFreeBallBlinkTick < OVERLAY_FREE_BALL_MARKS_BLINK &&
                               (mFreeBallBlinkTick / OVERLAY_FREE_BALL_BLINK_PHASE) % 2 == 1;
    int f = 0;
    // Gives the filled rows: v = 50000 is halfway through the second stage, 25000 of 50000, so f
    // is half of h. The product is taken in long long so that it cannot overflow an int.
    if (filling >= 0)
        f = std::min(h, static_cast<int>(static_cast<long long>(h) * (v - base) / range));
    for (int side = 0; side < 2; ++side) {
        Graphics clipped(*g);
        clipped.SetClipRect(columns[side], Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIP_Y,
                            Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIP_W, Tando::Layout().SCREEN_HEIGHT);
        if (completed >= 0 && !hideCompleted)
            clipped.DrawImageMirror(meter, columns[side], y0, TRect<int>(completed * cw, 0, cw, h), side == 1);
        if (f > 0) {
            // Takes the lowest f rows of the cel and puts them at the meter's foot, so the picture
            // stays still while its edge rises.
            clipped.DrawImage(meter, columns[side], y0 + h - f, TRect<int>(filling * cw, h - f, cw, f));
            if (Res().IMAGE_INT_FREEBALLMETERTOP) {
                const int capH = Res().IMAGE_INT_FREEBALLMETERTOP->GetHeight();
                // The cap sits on top of the fill once f reaches capH. Below that it is raised by
                // just f, so it comes up gradually: with f = 4 and capH = 10 it starts 8 rows
                // above the foot.
                clipped.DrawImage(Res().IMAGE_INT_FREEBALLMETERTOP, columns[side], y0 + h - f - std::min(f, capH),
                                  TRect<int>(filling * cw, 0, cw, capH));
            }
        }
    }
}

// Slides two halves in from the sides until they meet. mCoverTick below 0 means no cover, and the
// animation speed is the number of ticks the slide takes.
void InterfaceMgr::DrawBallotronCover(Graphics* g)
{
    if (mCoverTick < 0)
        return;
    Image* left = Res().IMAGE_INT_BALLOTRON_COVER_LEFT;
    Image* right = Res().IMAGE_INT_BALLOTRON_COVER_RIGHT;
    if (!left || !right)
        return;
    Graphics clipped(*g);
    clipped.ClipRect(Tando::Layout().BOARD_BALLOTRON_COVER_RECT_X, Tando::Layout().BOARD_BALLOTRON_COVER_RECT_Y,
                     Tando::Layout().BOARD_BALLOTRON_COVER_RECT_W, Tando::Layout().BOARD_BALLOTRON_COVER_RECT_H);
    const int x0 = Tando::Layout().BOARD_BALLOTRON_COVER_RECT_X;
    const int y0 = Tando::Layout().BOARD_BALLOTRON_COVER_RECT_Y;
    const float speed = Tando::Layout().INTERFACE_MGR_BALLOTRON_COVER_ANIM_SPEED;
    // Leaving here also keeps f below 1 and keeps a speed of 0 from reaching the division.
    if (static_cast<float>(mCoverTick) >= speed) {
        clipped.DrawImage(left, x0, y0);
        clipped.DrawImage(right, x0 + Tando::Layout().BOARD_DIAL_RECT_W - right->GetWidth(), y0);
        return;
    }
    const float f = static_cast<float>(mCoverTick) / speed;
    const int lw = left->GetCelWidth();
    const int lh = left->GetCelHeight();
    // The left half enters with its right end first, so the source starts at lw - leftShown; the
    // right half enters with its left end first. With a left half 51 wide at f = 0.5, 26 pixels
    // show, since the fraction is rounded up here and down on the right.
    const int leftShown = lw - static_cast<int>(static_cast<float>(lw) - static_cast<float>(lw) * f);
    if (leftShown > 0)
        clipped.DrawImage(left, x0, y0, TRect<int>(lw - leftShown, 0, leftShown, lh));
    const int rw = right->GetCelWidth();
    const int rightShown = static_cast<int>(static_cast<float>(rw) * f);
    if (rightShown > 0)
        clipped.DrawImage(right, x0 + Tando::Layout().BOARD_BALLOTRON_COVER_RECT_W - rightShown, y0,
                          TRect<int>(0, 0, rightShown, right->GetCelHeight()));
}

} // namespace Tando
