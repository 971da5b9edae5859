/*
 * Owns the game view, creating it on request and deleting it at the end, and reports finished
 * rotations to a delegate. A rotation takes two calls: the first stores the target orientation,
 * and the last hands it on together with the old one.
 */
#include "LinuxShell/GameViewController.h"

#include "TandoAppFramework/App/TandoAppBridge.h"

GameViewController::GameViewController()
    : mView(nullptr),
      mRotationDelegate(nullptr),
      mToOrientation(UI_ORIENTATION_UNKNOWN)
{
}

GameViewController::~GameViewController()
{
    delete mView;
}

bool GameViewController::LoadView(int windowWidth, int windowHeight, const char* title, Uint32 extraFlags)
{
    // A second call succeeds at once and ignores its arguments; the existing window stays.
    if (mView)
        return true;
    GameView* view = new GameView();
    if (!view->InitWithFrame(windowWidth, windowHeight, title, extraFlags)) {
        delete view;
        return false;
    }
    // Stored only after success, so a failed load leaves mView null and can be tried again.
    mView = view;
    mView->SetAutoresizesSurface(true);
    // Locked after it is made, so the view keeps the bounds it was made with.
    mView->SetLockBounds(true);
    return true;
}

bool GameViewController::ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation)
{
    return TandoAppBridge_ShouldAutorotateToInterfaceOrientation(orientation);
}

void GameViewController::WillRotateToInterfaceOrientation(UI_ORIENTATION orientation, double)
{
    mToOrientation = orientation;
}

void GameViewController::WillAnimateFirstHalfOfRotationToInterfaceOrientation(UI_ORIENTATION, double) {}

void GameViewController::WillAnimateSecondHalfOfRotationFromInterfaceOrientation(UI_ORIENTATION, double) {}

void GameViewController::DidRotateFromInterfaceOrientation(UI_ORIENTATION from)
{
    // Without an earlier WillRotateToInterfaceOrientation the target passed on is still
    // UI_ORIENTATION_UNKNOWN.
    if (mRotationDelegate)
        mRotationDelegate->RotateOrientationFrom(from, mToOrientation);
}

void GameViewController::DidReceiveMemoryWarning() {}
