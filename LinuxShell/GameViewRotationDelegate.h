#pragma once

// Told by the view controller when an interface rotation has finished: the
// shell's application delegate, which then animates the world rotation.

#include "TandoAppFramework/App/UIOrientation.h"

class GameViewRotationDelegate {
public:
    virtual ~GameViewRotationDelegate() = default;
    virtual void RotateOrientationFrom(UI_ORIENTATION from, UI_ORIENTATION to) = 0;
};
