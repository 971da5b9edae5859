// The shot: the rules' step and the launch it asks for. The rules say what
// leaves the launcher; the board fires it onto the field and begins the shot
// in every part that keeps one, so nothing below calls back up.

#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// The host screen's last mouse point, where a shot asked for is remembered.
TPoint<int> BoardShotScreenTouch(const PlayHost* host)
{
    const WidgetManager* widgets = host ? host->WidgetMgr() : nullptr;
    return widgets ? TPoint<int>(widgets->mMouseX, widgets->mMouseY) : TPoint<int>(0, 0);
}

} // namespace

void Board::UpdateRules()
{
    switch (mLogicMgr->UpdateAim(BoardShotScreenTouch(mHost))) {
    case LogicMgr::Launch::Ball: LaunchBall(); break;
    case LogicMgr::Launch::ZenAim:
        HandGunPlay();
        mGun->UpdateBouncyGuide();
        break;
    case LogicMgr::Launch::None: break;
    }
    if (mLogicMgr->UpdateTurn()) {
        LaunchZenBall();
        mLogicMgr->UpdateTips();
    }
}

void Board::LaunchBall()
{
    SmartPtr<Ball> ball = mGun->Fire(true);
    AddObj(ball.get());
    BeginShot();
    mLogicMgr->BeginShot();
    mInterfaceMgr->BeginShot();
    GetReplayPoint();
    mLogicMgr->BallLaunched(ball.get());
}

void Board::LaunchZenBall()
{
    SmartPtr<Ball> ball = mGun->Fire(true);
    if (!ball)
        return;
    mLogicMgr->ZenBallLaunched(ball.get());
    AddObj(ball.get());
    BeginShot();
    mLogicMgr->BeginShot();
    mInterfaceMgr->BeginShot();
    GetReplayPoint();
}

} // namespace Tando
