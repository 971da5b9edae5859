// The play field's drawing: layers, balls, guide, overlay passes, shake,
// the level intro's fade-in, pause dimming and the camera zoom.

#include <algorithm>
#include <cstdlib>
#include <map>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/BoardTiming.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/SlotMachineDialog.h"
#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "TandoAppFramework/Base/TandoMatrix3.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// A background object counts as the backdrop in SetShowBackground only if its picture is larger
// than this on both sides, so one of 280 by 400 is left alone.
const int BACKGROUND_MAX_SIDE = 280;
// Intro frames up to and including 10 are black, 11 to 29 fade the background in, and from 30 on
// it is drawn normally. The fade divides by 20, the distance between these two values, so a change
// to either must be carried into that formula.
const int INTRO_BLACK_FRAMES = 10;
const int INTRO_FADE_END = 30;

// A picture's size; a missing picture measures 0.
int PictureWidth(Image* image)
{
    return image ? image->mWidth : 0;
}

int PictureHeight(Image* image)
{
    return image ? image->mHeight : 0;
}

// Nothing is drawn for a missing picture.
void DrawPicture(Graphics* g, Image* image, int x, int y)
{
    if (image)
        g->DrawImage(image, x, y);
}

// The offset sits in the third column, so these matrices act on a point written to their right,
// and in a product the rightmost one acts first.
TandoMatrix3 Translation(float x, float y)
{
    TandoMatrix3 m;
    m.LoadIdentity();
    m.m[0][2] = x;
    m.m[1][2] = y;
    return m;
}

TandoMatrix3 Scaling(float s)
{
    TandoMatrix3 m;
    m.LoadIdentity();
    m.m[0][0] = s;
    m.m[1][1] = s;
    return m;
}

// Scales by s about (cx, cy), after whatever transform is already pushed.
void PushScaleAbout(float s, float cx, float cy)
{
    // Read from the right: the centre moves to the origin, the scale is applied, and the centre
    // moves back. With s = 2 and cx = 100, x = 130 becomes 30, then 60, then 160. Each call needs
    // a matching Graphics::PopTransform.
    Graphics::PushTransform(Translation(cx, cy) * Scaling(s) * Translation(-cx, -cy), true);
}

} // namespace

// Board units count 600 to the display's height, and the width uses the same factor, so shapes
// keep their proportions. At a height of 1200, 50 units give 100 pixels; fractions are cut off
// toward zero.
int Board::ToDrawing(float units) const
{
    return static_cast<int>(units * static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f);
}

TPoint<int> Board::BoardOrigin() const
{
    return TPoint<int>(ToDrawing(static_cast<float>(mBoardRect.mX)), ToDrawing(static_cast<float>(mBoardRect.mY)));
}

// Sorts the objects into drawing layers from scratch. The layers hold plain pointers borrowed from
// mObjects, so they must be rebuilt after objects are removed and before anything is drawn from
// them.
void Board::CreateLayers()
{
    for (std::vector<PhysObj*>& layer : mLayers)
        layer.clear();
    // A multimap, because objects may share a height: a plain map would drop the second one. Equal
    // heights keep the order of mObjects.
    std::multimap<float, PhysObj*> sorted;
    for (SmartPtr<PhysObj>& ref : mObjects) {
        PhysObj* obj = ref.get();
        if (ZidInfo* info = obj->mZidInfo.get()) {
            // Tested before visibility, so a hidden object still gets its light drawn. The light
            // layer comes on top of the object's ordinary layer and does not replace it.
            if (info->mHitAge != 0 || info->mFlashCounter != 0 || info->mZidType == ZIDTYPE_SCORE ||
                info->mZidType == ZIDTYPE_POWERUP)
                mLayers[LAYER_LIGHT].push_back(obj);
        }
        if (!obj->IsVisible())
            continue;
        // The first match decides: the background flag beats the foreground flags, and
        // mForeground2 counts only together with mForeground. A ball with none of these flags
        // enters no layer here, since DrawPlayScreen draws the balls from mBalls.
        if (obj->mBackground)
            mLayers[LAYER_BACKGROUND].push_back(obj);
        else if (obj->mForeground && obj->mForeground2)
            mLayers[LAYER_FRONT].push_back(obj);
        else if (obj->mForeground)
            mLayers[LAYER_FOREGROUND].push_back(obj);
        else if (obj->mDrawSort)
            sorted.emplace(obj->GetYPos(), obj);
        else if (obj->mType != PHYSOBJ_TYPE_BALL)
            mLayers[LAYER_MIDDLE].push_back(obj);
    }
    // Height-sorted objects go in after the unsorted ones, so they cover them, and a larger Y
    // covers a smaller one.
    for (auto& entry : sorted)
        mLayers[LAYER_MIDDLE].push_back(entry.second);
}

void Board::DrawLayer(Graphics& g, int layer)
{
    for (PhysObj* obj : mLayers[layer])
        obj->Draw(&g);
}

void Board::DrawEffects(Graphics& g, int priority)
{
    if (mEffectMgr)
        mEffectMgr->Draw(&g, priority);
}

void Board::DrawFloatingTexts(Graphics& g, int layer)
{
    if (mFloatingTextMgr)
        mFloatingTextMgr->Draw(&g, layer);
}

// Stays true after the zoom amount has reached 0, until mZoomSteps has also counted down, so the
// pods and side columns do not return while the frame is still closing.
bool Board::CameraShown() const
{
    return (mZoomAmount > 0.0f && mZoomEnabled) || mZoomSteps > 0;
}

// Returns true when it has pushed the zoom transform, and the caller must then pop it; on false
// nothing was pushed. DrawPlayScreen and DrawOverlay each call it, so both passes are magnified
// alike.
bool Board::DoZoom(Graphics*)
{
    // The score pods are the board's children, drawn after it and outside
    // the zoom: they would stand over the magnified field, or under the
    // zoom's frame while it closes or opens.
    const bool zoomed = mZoomAmount > 0.0f && mZoomEnabled;
    for (MarqueeWidget* pod : {mLeftPod, mRightPod})
        if (pod != nullptr)
            pod->SetVisible(!CameraShown());
    if (zoomed) {
        // The amount runs from 0 to 1, so the field is drawn at one to two times its size.
        const float s = 1.0f + mZoomAmount;
        const float h = static_cast<float>(Tando::PhysicalDisplayHeight());
        const float cx = mZoomCenterX * h / 600.0f + static_cast<float>(mX);
        const float cy = mZoomCenterY * h / 600.0f;
        PushScaleAbout(s, cx, cy);
        mZoomDrawn = true;
        return true;
    }
    mZoomDrawn = false;
    return false;
}

// Chooses between the end-of-level screen, the level notice and the play field, then asks for the
// overlay pass. The shake offset picked here is kept in mShakeX and mShakeY so that DrawOverlay
// moves by the same amount.
void Board::Draw(Graphics* g)
{
    // While the zoom's frame shows, the fire key is drawn over it (in the
    // overlay pass) rather than under it with the other widgets: the frame's
    // right band would cut its letters.
    if (auto* fire = dynamic_cast<GalvorButton*>(mFireButton))
        fire->SetDraw(mZoomSteps == 0);
    if (mShakeTime > 0) {
        const int s = mShakeSmall ? Tando::Layout().BOARD_SHAKE_SMALL : Tando::Layout().BOARD_SHAKE_LARGE;
        // With s = 10 the offset runs from -5 to 4. The layout value must not be 0, as it is the
        // divisor.
        mShakeX = std::rand() % s - s / 2;
        mShakeY = std::rand() % s - s / 2;
        g->Translate(mShakeX, mShakeY);
    } else {
        // The small shake lasts for one shake only: once the time is up, the next is large unless
        // the flag is set again.
        mShakeSmall = false;
        mShakeX = 0;
        mShakeY = 0;
    }
    const TPoint<int> origin = BoardOrigin();
    const TRect<int> clip(origin.mX, origin.mY, ToDrawing(static_cast<float>(mBoardRect.mWidth)),
                          ToDrawing(static_cast<float>(mBoardRect.mHeight)));
    // Copied after the shake was applied, so it moves with the field, while its later translation
    // leaves g untouched.
    Graphics gFx(*g);
    const TRect<int> fill(Tando::Layout().BOARD_CHAR_DIALOG_FILL_X, Tando::Layout().BOARD_CHAR_DIALOG_FILL_Y,
                          Tando::Layout().BOARD_CHAR_DIALOG_FILL_W, Tando::Layout().BOARD_CHAR_DIALOG_FILL_H);

    if (IsEndLevelDialogShown()) {
        DrawDialogFill(g, fill, 0x120952, 0x170B64);
        DrawShadow(g);
        if (mCharacterMgr) {
            mCharacterMgr->DrawBack(&gFx, g, this);
            mCharacterMgr->Draw(g, this);
        }
        mInterfaceMgr->DrawBack(g);
        mInterfaceMgr->DrawFront(g);
    } else if ((mLogicMgr->State() == LOGICSTATE_INITLEVEL || mLogicMgr->State() == LOGICSTATE_CHARACTERDIALOG) &&
               (HasAppDialog(DIALOG_DUEL_NOTICE) || HasAppDialog(DIALOG_LEVEL_INTRO))) {
        CreateLayers();
        // A copy of its own, so the clip and the offset do not reach the fill and characters drawn
        // next.
        Graphics gPegs(*g);
        gPegs.ClipRect(clip);
        gPegs.Translate(origin.mX, origin.mY);
        for (PhysObj* obj : mLayers[LAYER_MIDDLE])
            if (obj->mType == PHYSOBJ_TYPE_ZIDBALL && obj->mMover && obj->mMoving)
                obj->Draw(&gPegs);
        DrawDialogFill(g, fill, 0x120952, 0x170B64);
        DrawShadow(g);
        if (mCharacterMgr) {
            mCharacterMgr->DrawBack(&gFx, g, this);
            mCharacterMgr->Draw(g, this);
        }
        mInterfaceMgr->DrawBack(g);
        mInterfaceMgr->DrawFront(g);
    } else {
        DrawPlayScreen(g, gFx, clip);
    }
    // The caller goes on using g, so the shake is taken back by exactly the amount added.
    g->Translate(-mShakeX, -mShakeY);
    if (mManager)
        mManager->DeferOverlay(this, 0);
}

// Paints the field from back to front, so the order of calls decides what covers what. gObj
// carries board objects clipped to the field; gFx has the field's origin but not that clip, so
// effects can reach past the edges.
void Board::DrawPlayScreen(Graphics* g, Graphics& gFx, const TRect<int>& clip)
{
    const TPoint<int> origin = BoardOrigin();
    Graphics gObj(*g);
    gObj.ClipRect(clip);
    gObj.Translate(origin.mX, origin.mY + 1);
    gFx.Translate(origin.mX, origin.mY);
    CreateLayers();
    // While the camera is on (zoomed, or its frame still showing) it shows
    // the field alone: the side columns and the top bar would show magnified
    // past the field's edges, or cut by the frame, so they go with the score
    // pods and what lies past the field stays black.
    const bool camera = CameraShown();
    if (camera) {
        // Painted before DoZoom pushes its transform, so the black covers the board's whole area
        // at normal size.
        g->SetColor(Color(0, 0, 0));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    const bool zoomed = DoZoom(g);
    // The magnified field is larger than its usual rectangle, so the clip is opened wide;
    // otherwise the objects would be cut at the old edges.
    if (zoomed)
        gObj.SetClipRect(-10000, -10000, 20000, 20000);

    // Background: black under the level intro's first frames, then faded in.
    const LogicMgr* l = mLogicMgr;
    const bool intro = l->State() == LOGICSTATE_INITLEVEL;
    g->SetColor(Color(0, 0, 0));
    if (intro && l->StateFrame() <= INTRO_BLACK_FRAMES) {
        g->FillRect(clip);
    } else if (intro && l->StateFrame() < INTRO_FADE_END) {
        g->FillRect(clip);
        gObj.SetColorizeImages(true);
        // Frame 11 gives an alpha of 12, frame 20 gives 127 and frame 29 gives 242. Colorizing and
        // the white colour are reset below, as gObj goes on to draw the other layers.
        gObj.SetColor(Color(255, 255, 255, (l->StateFrame() - INTRO_BLACK_FRAMES) * 255 / 20));
        DrawLayer(gObj, LAYER_BACKGROUND);
        gObj.SetColorizeImages(false);
        gObj.SetColor(Color(255, 255, 255));
    } else {
        // With no backdrop to cover the field, black has to clear it first.
        if (!mBackgroundShown || GetGameServices().mOutlineMode == 2)
            g->FillRect(clip);
        DrawLayer(gObj, LAYER_BACKGROUND);
    }

    mLogicMgr->DrawBack(g);
    DrawEffects(gFx, -1);
    DrawShadow(g);
    DrawLayer(gObj, LAYER_MIDDLE);
    DrawEffects(gFx, 0);
    DrawFloatingTexts(gFx, -1);
    const BallDrawContext ballDrawing = BallDrawing();
    for (SmartPtr<Ball>& ball : mBalls)
        if (ball->IsVisible())
            ball->Draw(&gObj, ballDrawing);

    const bool computer = l->IsComputerTurn();
    const bool showAim = l->State() == LOGICSTATE_PRESHOT || l->State() == LOGICSTATE_ZENSHOT;
    bool guideDrawn = false;
    if (mGun && !mGun->mGuidePath.empty() && (mInputEnabled || computer)) {
        // A guide ending near a side wall is drawn now, beneath the foreground layer and the
        // characters; others wait until after them. An end at x = 12 is drawn here, one at 300
        // later, and guideDrawn prevents a second drawing.
        const float gx = mGun->mGuidePath.back().x;
        if (gx < 20.0f || gx > 630.0f) {
            mGun->DrawGuide(&gFx, showAim);
            guideDrawn = true;
        }
    }
    mLogicMgr->DrawFore(&gObj);
    DrawLayer(gObj, LAYER_FOREGROUND);
    for (PhysObj* obj : mLayers[LAYER_LIGHT])
        obj->DrawLight(&gObj);
    DrawEffects(gFx, 1);

    if (mCharacterMgr) {
        mCharacterMgr->DrawBack(&gFx, g, this);
        // While the intro closes with characters in motion, DrawOverlay draws them instead, so
        // they are left out here.
        if (mIntroCloseTimer > 0 && mCharacterMgr->CharMoving()) {
            if (mManager)
                mManager->DeferOverlay(this, 2);
        } else {
            mCharacterMgr->Draw(g, this);
        }
    }
    if (mLogicMgr->IsDuel() && computer && mBallotronPanel != 2)
        mBallotronPanel = 0;
    if (!camera) {
        mInterfaceMgr->DrawBack(g);
        mInterfaceMgr->DrawFront(g);
    } else {
        // The overlay draws the menu key (a board that starts zoomed, from a
        // save, has not drawn it yet): it stays hidden with the overlay.
        if (auto* menu = dynamic_cast<GalvorButton*>(mMenuButton))
            menu->SetDraw(false);
        // What the overlay's drawing does to the keys under the double-tap zoom.
        if (mZindleZoom) {
            if (mMenuButton != nullptr)
                mMenuButton->mIsOver = false;
            HoldReplayRect(false);
        }
    }
    if (mCharacterMgr)
        mCharacterMgr->DrawFront(&gFx, g, this);
    if (!guideDrawn && mGun && (mInputEnabled || computer))
        mGun->DrawGuide(&gFx, showAim);

    for (PhysObj* obj : mLayers[LAYER_FRONT]) {
        // A fresh copy for each object, so a colour, clip or offset set by one does not carry over
        // to the next.
        Graphics gFront(gObj);
        obj->Draw(&gFront);
    }
    DrawFloatingTexts(gFx, 0);
    DrawFloatingTexts(gFx, 1);
    mAIMgr->Draw(&gFx);
    mLogicMgr->Draw(g);

    // Balls just below the launcher show above the overlay.
    for (SmartPtr<Ball>& ball : mBalls) {
        // Tests the ball's bounding square against x 225 to 425 and y -73 to 127, so touching the
        // area is enough: a ball of radius 6 at x = 220 reaches 226 and counts. gFx lacks the
        // field's clip, so the part above the top edge shows as well.
        const Ball& b = *ball;
        if (b.mX + b.mRadius >= 225.0f && b.mX - b.mRadius <= 425.0f && b.mY + b.mRadius >= -73.0f &&
            b.mY - b.mRadius <= 127.0f && b.IsVisible())
            ball->Draw(&gFx, ballDrawing);
    }
    if (mLogicMgr->ZenFlag() && Res().IMAGE_YINYANG) {
        gFx.SetDrawMode(1);
        // The angle restarts every 100 updates. 100 times 0.0628 is 6.28, almost exactly a full
        // turn, so the restart does not show as a jump.
        const double angle = (mUpdateCount % 100) * 0.0628;
        for (SmartPtr<Ball>& ball : mBalls) {
            // The ball's position is scaled from 600-unit space to pixels, then half the picture's
            // size is taken off to centre the picture on it.
            const float x = ball->mDrawX * static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
            const float y = ball->mDrawY * static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
            gFx.DrawImageRotatedF(Res().IMAGE_YINYANG, x - static_cast<float>(PictureWidth(Res().IMAGE_YINYANG)) / 2.0f,
                                  y - static_cast<float>(PictureHeight(Res().IMAGE_YINYANG)) / 2.0f, angle, nullptr);
        }
        gFx.SetDrawMode(0);
    }
    if (mWasCleared && !camera)
        DrawPicture(g, Res().IMAGE_TINYBLUERIBBON, Tando::Layout().BOARD_CLEARED_RIBBON_OFFSET_X,
                    Tando::Layout().BOARD_RIBBON_OFFSET_Y);
    if (mWasAced && !camera)
        DrawPicture(g, Res().IMAGE_TINYACEDRIBBON, Tando::Layout().BOARD_ACED_RIBBON_OFFSET_X, 1);
    // Ends the magnification begun by DoZoom; left on the stack, it would also enlarge whatever is
    // drawn next.
    if (zoomed)
        Graphics::PopTransform();
}

// The second pass, above the board and its widgets: late effects, the zoom's frame, the pause
// dimming and the key glows. It relies on the shake offset that Draw has chosen.
void Board::DrawOverlay(Graphics* g)
{
    if (GalvorButton* fire = dynamic_cast<GalvorButton*>(mFireButton)) {
        const LogicMgr* l = mLogicMgr;
        // The flip face shows only outside the aiming state and while flipper turns remain.
        mFireButtonFlip = l->State() != LOGICSTATE_PRESHOT && l->HasPowerTurns(POWERUP_FLIPPERS);
        fire->mButtonImage = mFireButtonFlip ? Res().IMAGE_INT_FIRE_BUTTON_FLIP_TEXT : Res().IMAGE_INT_FIRE;
    }
    g->Translate(mShakeX, mShakeY);
    Graphics gB(*g);
    const TPoint<int> origin = BoardOrigin();
    gB.Translate(origin.mX, origin.mY);
    const bool zoomed = DoZoom(g);
    DrawEffects(gB, 2);
    DrawFloatingTexts(gB, 2);
    if (mCharacterMgr && mCharacterMgr->CharMoving())
        mCharacterMgr->Draw(g, this);
    // Cleared on every pass, so the hint arrow cannot outlive the zoom or the aiming state that
    // called for it.
    mGuideEndOffScreen = false;
    if (zoomed) {
        if (mLogicMgr->State() == LOGICSTATE_PRESHOT && mGun && !mGun->mGuidePath.empty()) {
            const TandoVector2 end = mGun->mGuidePath.back();
            const float h = static_cast<float>(Tando::PhysicalDisplayHeight());
            TandoVector2 p((end.x + static_cast<float>(mBoardRect.mX)) * h / 600.0f,
                           (end.y + static_cast<float>(mBoardRect.mY)) * h / 600.0f);
            // The top of the stack is the zoom just pushed, so this finds where the guide's end
            // really lands on screen. It has to come before the pop below.
            p = Graphics::GetTransformStack().back() * p;
            const float right =
                static_cast<float>(mBoardRect.mX + mBoardRect.mWidth) * h / 600.0f * (1.0f + mZoomAmount);
            // Leaving by the top, left or right counts as off screen; the bottom is not tested.
            mGuideEndOffScreen = p.y < 0.0f || p.x < 0.0f || p.x >= right;
            mGuideEndX = static_cast<int>(p.x);
        }
        Graphics::PopTransform();
    }
    DrawEffects(gB, 3);
    DrawFloatingTexts(gB, 3);

    if (mZoomSteps > 0) {
        // The frame closes in from outside: at step 1 the scale is 1.095, at step 10 it is 1.05,
        // and at step 20 it is exactly 1 and no transform is pushed.
        const float s = 1.0f + static_cast<float>(20 - mZoomSteps) * 0.1f / 20.0f;
        const bool pushed = s > 1.0f;
        if (pushed)
            PushScaleAbout(s, static_cast<float>(mWidth) / 2.0f, static_cast<float>(mHeight) / 2.0f);
        DrawScreenFrame(g, mFireButton && mFireButton->mIsDown, mSpeedUpHeld);
        if (mSlowZoom)
            DrawPicture(g, Res().IMAGE_FEVERCAM, 0, 0);
        if (pushed)
            Graphics::PopTransform();
        if (auto* fire = dynamic_cast<GalvorButton*>(mFireButton); fire != nullptr && fire->mVisible) {
            // Where the widgets stand: not shaken.
            Graphics gFire(*g);
            gFire.Translate(fire->mX - mShakeX, fire->mY - mShakeY);
            // Draw switched the key's own drawing off while the frame shows, so it is switched on
            // for this one call and off again.
            fire->SetDraw(true);
            fire->Draw(&gFire);
            fire->SetDraw(false);
        }
    } else {
        // The double-tap zoom lasts no longer than its frame: the first overlay pass with
        // mZoomSteps at 0 clears it.
        EndZindleZoom();
    }

    // The wheel hides itself while the board is paused; it is drawn here
    // instead, under the dimming.
    SlotMachineDialog* wheel = ShownSlotMachineDialog();
    if (mPauseFade > 0 && wheel && wheel->mManager) {
        Graphics gWheel(*g);
        gWheel.Translate(wheel->mX - mX - mShakeX, wheel->mY - mY - mShakeY);
        gWheel.ClipRect(0, 0, wheel->mWidth, wheel->mHeight);
        const int fade = mPauseFade;
        // A wheel that sees a paused board draws nothing, so the fade is set to 0 for this call.
        // It must be restored straight after, because the dimming below reads it.
        mPauseFade = 0;
        wheel->Draw(&gWheel);
        mPauseFade = fade;
    }
    if (mPauseFade > 0 && !HasAnyAppDialog() && !IsEndLevelDialogShown()) {
        // The dimming deepens by 10 of 255 for each fade step, so step 5 gives 50, while the
        // caption's alpha reaches full at PAUSE_FADE_MAX.
        g->SetColor(Color(0, 0, 0, 10 * mPauseFade));
        g->FillRect(0, 0, mWidth, mHeight);
        if (Res().IMAGE_PAUSED) {
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, 255 * mPauseFade / PAUSE_FADE_MAX));
            g->DrawImage(Res().IMAGE_PAUSED, (mWidth - PictureWidth(Res().IMAGE_PAUSED)) / 2,
                         (mHeight - PictureHeight(Res().IMAGE_PAUSED)) / 2);
            g->SetColorizeImages(false);
        }
    }
    // The glows and hints below belong to keys that do not shake, so the offset is removed before
    // them.
    g->Translate(-mShakeX, -mShakeY);

    const LogicMgr* l = mLogicMgr;
    if ((l->State() == LOGICSTATE_PRESHOT || (l->InFever() && mZoomSteps == 0)) && !mZindleZoom) {
        // Each glow lies on its key as in the right hand's layout, wherever
        // the key stands.
        if (mSpeedUpHeld) {
            const TRect<int> key = mInterfaceMgr->FfwdCoverAt();
            DrawPicture(
                g, Res().IMAGE_IP_FFWD_GLOW_BUTTON,
                key.mX + Tando::Layout().BOARD_FFWD_RECT_EXTRA_X - Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_X,
                key.mY + Tando::Layout().BOARD_FFWD_RECT_EXTRA_Y - Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_Y);
        }
        if (mReplayRectHeld && mInterfaceMgr->IsReplayCoverOpen()) {
            const TRect<int> key = mInterfaceMgr->ReplayCoverAt();
            const int cameraX = Tando::Layout().INTERFACE_MGR_BTN_COVER_X - 2;
            const int cameraY = Tando::Layout().INTERFACE_MGR_BTN_COVER_Y - 2;
            DrawPicture(g, Res().IMAGE_IP_INSTANTREPLAY_GLOW,
                        key.mX + Tando::Layout().SCREEN_WIDTH - Tando::Layout().BOARD_FFWD_RECT_W +
                            Tando::Layout().BOARD_REPLAY_RECT_EXTRA_X - cameraX,
                        key.mY + Tando::Layout().BOARD_REPLAY_RECT_EXTRA_Y - cameraY);
        }
        if (mGuideEndOffScreen && Res().IMAGE_GUIDEHINT) {
            const int w = PictureWidth(Res().IMAGE_GUIDEHINT);
            // Keeps the whole picture on the board: with w = 40 and a width of 800, x stays within
            // 20 to 780. The inner max is needed because std::clamp requires its upper bound not
            // to lie below the lower, which a very narrow board would break.
            const int x = std::clamp(mGuideEndX, w / 2, std::max(w / 2, mWidth - w / 2));
            g->DrawImage(Res().IMAGE_GUIDEHINT, x - w / 2, 10);
        }
    }
    if (mZindleZoom && mZoomHintShown && Res().FONT_OVERLOAD12OUTLINE) {
        g->SetFont(Res().FONT_OVERLOAD12OUTLINE);
        g->SetColor(Color(255, 255, 0));
        g->DrawString(RulesText(38, L"Double-tap to exit Zoom"), Tando::Layout().BOARD_ZOOM_HINT_X,
                      Tando::Layout().BOARD_ZOOM_HINT_Y);
    }
}

// Advances the camera by one update: first its centre, then the zoom amount, then the frame's
// steps, which depend on the new amount.
void Board::UpdateZoom()
{
    // The camera follows the first ball. In the double-tap zoom the centre chosen by the tap is
    // kept.
    if (!mZindleZoom && !mBalls.empty()) {
        const Ball& ball = *mBalls.front();
        mZoomCenterX = ball.mDrawX + static_cast<float>(mBoardRect.mX);
        mZoomCenterY = ball.mDrawY + static_cast<float>(mBoardRect.mY);
    }
    // Below 400 the centre runs ahead of the ball at double rate: a ball at 450 gives 500, one at
    // 550 gives 700, which is cut to 610.
    if (mZoomCenterY > 400.0f)
        mZoomCenterY = std::min(2.0f * mZoomCenterY - 400.0f, 610.0f);

    if (mSlowMo && mZoomRequest) {
        // With a second ball in play there is no single one to follow, so the request is dropped.
        // The zoom already reached shrinks again from the next update.
        if (mBalls.size() > 1) {
            mZoomRequest = false;
        } else {
            // From 0 to full takes about 50 updates at the slow rate and 17 at the fast one.
            mZoomAmount += mSlowZoom ? 0.02f : 0.06f;
            if (mZoomAmount >= 1.0f) {
                mZoomAmount = 1.0f;
                mZoomHold = 10;
                mZoomRequest = false;
            }
        }
    } else if (mZoomAmount > 0.0f) {
        // Without slow motion the hold is cut short and the zoom falls at once. Otherwise the hold
        // counts from 10 down to -1, which is 11 updates at full size, and then the zoom shrinks,
        // slowest in fever.
        if (!mSlowMo) {
            mZoomHold = 0;
            mZoomAmount -= 0.01f;
        } else if (mZoomHold >= 0) {
            --mZoomHold;
        } else if (mLogicMgr->InFever()) {
            mZoomAmount -= 0.003f;
        } else {
            mZoomAmount -= mSlowZoom ? 0.01f : 0.06f;
        }
        // The last subtraction can overshoot, and a negative amount would be carried into the next
        // zoom.
        mZoomAmount = std::max(mZoomAmount, 0.0f);
    }

    // The frame opens at the first sign of a requested zoom, but on the way out it starts closing
    // once the amount is down to 0.1, so it does not wait for the zoom to finish.
    const bool in = mZoomEnabled && (mZoomAmount > 0.1f || (mZoomAmount > 0.0f && mZoomRequest));
    const int oldSteps = mZoomSteps;
    mZoomSteps = in ? std::min(mZoomSteps + 1, 20) : std::max(mZoomSteps - 1, 0);
    // The replay dialog is placed again at each step the frame takes, so it keeps up with the
    // movement.
    if (mZoomSteps != oldSteps && IsReplayDialogShown() && mReplayDialog->mVisible)
        PositionReplayDialog();
}

// A call during a running double-tap zoom is ignored, so the first tap's centre stays. The zoom
// amount is not touched here; UpdateZoom raises it.
void Board::BeginZindleZoom()
{
    if (mZindleZoom)
        return;
    mZindleZoom = true;
    const float h = static_cast<float>(Tando::PhysicalDisplayHeight());
    // The reverse of ToDrawing: at a display height of 1200, a tap at pixel 500 becomes 250 units.
    mZoomCenterX = static_cast<float>(mZoomTapX) * 600.0f / h;
    mZoomCenterY = static_cast<float>(mZoomTapY) * 600.0f / h;
    mSlowZoom = false;
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    // Without a profile no hint is shown; otherwise the answer from SetTip decides.
    mZoomHintShown = profile && profile->SetTip(12);
}

// Clears only the flag. The amount and the frame's steps are left to UpdateZoom, which then
// follows the first ball again.
void Board::EndZindleZoom()
{
    mZindleZoom = false;
}

// Stores the choice even when no object is large enough to be a backdrop; mBackgroundShown then
// keeps its old value.
void Board::SetShowBackground(bool show)
{
    mShowBackground = show;
    for (SmartPtr<PhysObj>& obj : mObjects) {
        Image* image = obj->mImage;
        if (obj->mBackground && image && image->mWidth > BACKGROUND_MAX_SIDE && image->mHeight > BACKGROUND_MAX_SIDE) {
            obj->mVisible = show;
            mBackgroundShown = show;
        }
    }
}

// Works out the backdrop state anew from the present objects and the stored choice. With no large
// background picture mBackgroundShown stays false, and DrawPlayScreen then clears the field to
// black.
void Board::CheckForBackground()
{
    mBackgroundShown = false;
    mInterfaceMgr->SyncStageNum();
    for (SmartPtr<PhysObj>& obj : mObjects) {
        Image* image = obj->mImage;
        if (obj->mBackground && image && image->mWidth > Tando::Layout().BOARD_BACKGROUND_OBJ_SIZE &&
            image->mHeight > Tando::Layout().BOARD_BACKGROUND_OBJ_SIZE) {
            mBackgroundShown = mShowBackground;
            obj->mVisible = mShowBackground;
        }
    }
}

} // namespace Tando
