// Touches, keys and buttons on the play field, and the layout of its touch
// areas for either hand.

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/Widgets/ButtonWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// Turns touches, keys and buttons into calls on the rules, or into zoom, slow motion and replay.
// TouchBegan notes whether the dial, the replay area or the speed-up area took the finger, and
// TouchMoved and TouchEnded act on those notes and areas. The replay area ends in ButtonDepress,
// so touch and button share one path. The input handlers return at once while IsHeldStill, and
// SetPadLayout places the areas they test.
const int BUTTON_MENU = 0;
const int BUTTON_REPLAY = 1;
const int BUTTON_FIRE = 2;
const int KEY_LEFT_ARROW = 37;
const int KEY_RIGHT_ARROW = 39;

// Screen pixels to the play field's 600-unit design space; truncates toward 0.
int BoardInputDesignUnits(int v)
{
    // A height of 0 would divide by zero below. At a height of 1200, a touch at 300 becomes 150.
    if (Tando::PhysicalDisplayHeight() <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(v) * 600.0 / static_cast<double>(Tando::PhysicalDisplayHeight()));
}

} // namespace

TPoint<int> Board::TouchOnBoard() const
{
    const WidgetManager* screen = mHost ? mHost->WidgetMgr() : nullptr;
    const TPoint<int> touch = screen ? TPoint<int>(screen->mMouseX, screen->mMouseY) : NO_TOUCH_MOUSE_POS;
    // mBoardRect is in design units, so it is taken off after the scaling.
    return TPoint<int>(BoardInputDesignUnits(touch.mX) - mBoardRect.mX,
                       BoardInputDesignUnits(touch.mY) - mBoardRect.mY);
}

void Board::TouchBegan(_Touch* touch)
{
    if (IsHeldStill())
        return;
    const int x = static_cast<int>(touch->location.mX);
    const int y = static_cast<int>(touch->location.mY);
    // A touch in the same update as the unpausing is dropped, so it does not also act on the play.
    // Tick 0 does not count as an unpausing.
    if (mUnpauseTick == mUpdateCount && mUnpauseTick != 0)
        return;
    // The touch that resumes play does nothing else.
    if (IsPaused()) {
        Pause(false);
        return;
    }
    LogicMgr* l = mLogicMgr;
    // There is no return here: the same touch goes on to the areas below.
    if (l->WantTapsAnywhere())
        l->MouseDown(0, 0, 1, false, false);
    if (mInputEnabled && mDial->mRect.Contains(x, y) && mZoomSteps == 0) {
        // Gives TouchMoved a starting point, so the first move is measured from where the finger
        // landed.
        mDial->mLastY = y;
        mDial->mDelta = 0;
        mDial->mHeld = true;
        return;
    }
    // Panel 2 is up while a replay started by ButtonDepress plays, and the area does not take the
    // touch then.
    if (mReplayRect.Contains(x, y) && mBallotronPanel != 2) {
        mReplayRectHeld = true;
        return;
    }
    if (mSpeedUpRect.Contains(x, y) && l->State() != LOGICSTATE_LEVELDONE) {
        mSpeedUpHeld = true;
        return;
    }
    // Slow motion lasts while the finger is down; TouchEnded switches it off.
    if (IsReplayPlaying() && !mSlowMo)
        SetSlowMo(true, 250);
    // A double tap toggles the zoom, but only before a shot and on a human player's turn.
    if (!IsReplayPlaying() && !l->IsComputerTurn() && l->State() == LOGICSTATE_PRESHOT && touch->tapCount == 2) {
        if (!mZindleZoom) {
            mZoomTapX = x;
            mZoomTapY = y;
            BeginZindleZoom();
        } else {
            EndZindleZoom();
        }
    }
    if (touch->tapCount == 1 && !mZindleZoom)
        l->MouseMove(x, y);
}

void Board::TouchMoved(_Touch* touch)
{
    if (IsHeldStill())
        return;
    // A finger that began on one of these areas does not aim when it slides off.
    if (mSpeedUpHeld || mReplayRectHeld)
        return;
    const int x = static_cast<int>(touch->location.mX);
    const int y = static_cast<int>(touch->location.mY);
    LogicMgr* l = mLogicMgr;
    if (mDial->mRect.Contains(x, y) && mZoomSteps == 0) {
        // -1 means no earlier position: a finger sliding onto the dial only records its height, so
        // the aim does not jump. Moving from 200 to 190 turns the wheel by 10, or by 2 when
        // zoomed.
        if (mDial->mLastY >= 0) {
            mDial->mDelta = mDial->mLastY - y;
            l->MouseWheel(mZindleZoom ? static_cast<float>(mDial->mDelta) * 0.2f : static_cast<float>(mDial->mDelta));
            // Small moves still turn the wheel above; only the stored delta is zeroed.
            if (mDial->mDelta >= -3 && mDial->mDelta <= 3)
                mDial->mDelta = 0;
        }
        mDial->mLastY = y;
        return;
    }
    // When zoomed, a sideways drag turns the aim finely instead of pointing it: 9 units make 2
    // wheel steps.
    if (mZindleZoom)
        l->MouseWheel((touch->location.mX - touch->previousLocation.mX) / 4.5f);
    else
        l->MouseDrag(x, y);
}

void Board::TouchEnded(_Touch* touch)
{
    if (IsHeldStill())
        return;
    const int x = static_cast<int>(touch->location.mX);
    const int y = static_cast<int>(touch->location.mY);
    if (IsReplayPlaying() && mSlowMo)
        SetSlowMo(false, 250);
    if (mReplayRect.Contains(x, y)) {
        ButtonDepress(BUTTON_REPLAY);
        return;
    }
    if (mDial->mRect.Contains(x, y)) {
        mDial->mLastY = -1;
        mDial->mHeld = false;
        mLogicMgr->MouseUp(0, 0, 1, false);
        return;
    }
    mSpeedUpHeld = false;
    mReplayRectHeld = false;
    if (!IsPaused())
        mLogicMgr->MouseUp(x, y, 1, false);
}

void Board::ButtonPress(int id)
{
    if (IsHeldStill())
        return;
    if (id == BUTTON_FIRE && mInputEnabled)
        mLogicMgr->MouseDown(0, 0, 1, false, false);
}

void Board::ButtonDepress(int id)
{
    if (IsHeldStill())
        return;
    // While the zoom is still stepping, fire is the one button that works.
    if (mZoomSteps > 0 && id != BUTTON_FIRE)
        return;
    switch (id) {
    case BUTTON_MENU:
        // The application's in-game options dialog holds the board paused
        // while it is open; closing it lets play go on.
        if (mHost)
            mHost->OpenOptions();
        break;
    case BUTTON_REPLAY: {
        const LogicState state = mLogicMgr->State();
        // A replay can start before a shot or after the level, and needs a recorded sync point.
        if ((state == LOGICSTATE_PRESHOT || state == LOGICSTATE_LEVELDONE) && !mSyncPoints.empty() &&
            !IsReplayDialogShown()) {
            if (state == LOGICSTATE_LEVELDONE)
                PlayMusic();
            mReplayShown = true;
            // The bar comes with the replay; a sync point that fails to load
            // brings its error instead.
            ShowReplay(-1, false);
            if (IsReplayPlaying())
                mBallotronPanel = 2;
        }
        break;
    }
    case BUTTON_FIRE:
        if (mInputEnabled)
            mLogicMgr->MouseUp(0, 0, 1, false);
        break;
    default: break;
    }
}

void Board::KeyDown(KeyCode key)
{
    if (IsHeldStill())
        return;
    if (mDialogUp)
        return;
    if (IsPaused())
        return;
    if (static_cast<int>(key) == KEY_LEFT_ARROW)
        mLogicMgr->MouseWheel(-1.0f);
    else if (static_cast<int>(key) == KEY_RIGHT_ARROW)
        mLogicMgr->DoDunro(false);
}

void Board::MouseWheel(int delta)
{
    if (IsHeldStill())
        return;
    if (!IsPaused())
        mLogicMgr->MouseWheel(static_cast<float>(delta));
}

void Board::SetPadLayout(bool rightHanded)
{
    const int w = Tando::Layout().BOARD_FFWD_RECT_W;
    const int h = Tando::Layout().BOARD_FFWD_RECT_H;
    if (rightHanded) {
        Resize(0, 0, Tando::Layout().BOARD_W, Tando::Layout().SCREEN_HEIGHT);
        mSpeedUpRect = TRect<int>(0, 0, w, h);
        mReplayRect = TRect<int>(Tando::Layout().SCREEN_WIDTH - w, 0, w, h);
    } else {
        // The speed-up area takes the top right, where the right hand's
        // replay area was; the replay area takes the freed top left, so
        // neither covers the other. It holds the camera key where the
        // speed-up key stood, as the right hand's holds it at the right.
        Resize(Tando::Layout().SCREEN_WIDTH - Tando::Layout().BOARD_W, 0, Tando::Layout().BOARD_W,
               Tando::Layout().SCREEN_HEIGHT);
        // Measured from the board's left edge, which Resize has just moved: (SCREEN_WIDTH -
        // BOARD_W) + (BOARD_W - w) puts it at SCREEN_WIDTH - w on the screen.
        mSpeedUpRect = TRect<int>(Tando::Layout().BOARD_W - w, 0, w, h);
        // The camera key's distance from the left edge of the right-handed area. Were it 18 and
        // the cover offset 50, the area would start at 32 and the key would again lie 18 inside
        // it.
        const int cameraInRect = Tando::Layout().INTERFACE_MGR_BTN_COVER_X - 2 - (Tando::Layout().SCREEN_WIDTH - w);
        mReplayRect = TRect<int>(Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_X - cameraInRect, 0, w, h);
    }
}

} // namespace Tando
