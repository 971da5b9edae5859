#pragma once

// A card turning about its vertical axis, in perspective, from one picture to
// another while it travels and resizes from one rectangle to another. The
// owner holds it by value, steps it once an update and draws it. Idle (never
// started) it reads as finished.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class Graphics;
class Image;

class ImageFlipper {
public:
    enum FlipDirection { FLIP_FORWARD = 0, FLIP_REVERSED = 1 };

    Image* mFromImage = nullptr; // not owned; shown in the first half
    Image* mToImage = nullptr;   // not owned; shown in the second half
    TRect<int> mFromRect;
    TRect<int> mToRect;
    int mDuration = 0; // ticks
    int mElapsed = 0;
    FlipDirection mDirection = FLIP_FORWARD;
    TandoVector2 mCenterDelta;  // start centre to end centre
    TandoVector2 mCenterOffset; // the card centre's offset from the start centre

    void StartFlip(Image* from, const TRect<int>& fromRect, Image* to, const TRect<int>& toRect,
                   FlipDirection direction, int ticks);
    void Update();
    // Nothing while either picture is missing.
    void Draw(Graphics* g);
    // 100 when idle or done.
    float GetPercentComplete() const;
};

} // namespace Tando
