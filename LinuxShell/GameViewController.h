#pragma once

// Owns the game view and answers rotation questions through the core; tells
// its rotation delegate when an interface rotation has finished.

#include "LinuxShell/GameView.h"
#include "LinuxShell/GameViewRotationDelegate.h"
#include "TandoAppFramework/App/UIOrientation.h"

class GameViewController {
public:
    GameViewController();
    ~GameViewController();

    GameViewController(const GameViewController&) = delete;
    GameViewController& operator=(const GameViewController&) = delete;

    // Makes the game view over a window of windowWidth x windowHeight pixels
    // and locks its bounds. False when the window or context cannot be made.
    bool LoadView(int windowWidth, int windowHeight, const char* title = "Zindle", Uint32 extraFlags = 0);
    // Null until LoadView.
    GameView* View() const { return mView; }

    bool ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation);
    void WillRotateToInterfaceOrientation(UI_ORIENTATION orientation, double duration);
    void WillAnimateFirstHalfOfRotationToInterfaceOrientation(UI_ORIENTATION orientation, double duration);
    void WillAnimateSecondHalfOfRotationFromInterfaceOrientation(UI_ORIENTATION orientation, double duration);
    void DidRotateFromInterfaceOrientation(UI_ORIENTATION from);
    void DidReceiveMemoryWarning();

    // Not owned.
    void SetRotationDelegate(GameViewRotationDelegate* rotationDelegate) { mRotationDelegate = rotationDelegate; }
    UI_ORIENTATION ToOrientation() const { return mToOrientation; }

private:
    GameView* mView; // owned
    GameViewRotationDelegate* mRotationDelegate;
    UI_ORIENTATION mToOrientation;
};
