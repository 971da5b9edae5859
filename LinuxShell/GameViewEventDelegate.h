#pragma once

// What the game view hands its touches and motions to: the shell's
// application delegate. Locations are the view's portrait points.

#include "TandoAppFramework/App/Touch.h"

#include <vector>

class GameViewEventDelegate {
public:
    virtual ~GameViewEventDelegate() = default;
    // All touches of one call came with one event, stamped eventTimestamp
    // (seconds on the SDL tick clock).
    virtual void TouchesBegan(std::vector<_Touch>& touches, double eventTimestamp) = 0;
    virtual void TouchesMoved(std::vector<_Touch>& touches, double eventTimestamp) = 0;
    virtual void TouchesEnded(std::vector<_Touch>& touches, double eventTimestamp) = 0;
    virtual void TouchesCancelled(std::vector<_Touch>& touches, double eventTimestamp) = 0;
    // The mouse's right button went down or up; it makes no touch.
    virtual void SecondaryButton(bool down) { (void)down; }
    // subtype 1 is a shake.
    virtual void MotionBegan(int subtype, double timestamp) = 0;
    virtual void MotionEnded(int subtype, double timestamp) = 0;
    virtual void MotionCancelled(int subtype, double timestamp) = 0;
};
