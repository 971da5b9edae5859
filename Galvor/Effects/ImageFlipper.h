#pragma once

// A card flip: one image turns about the card's vertical axis, in
// perspective, into another, while the card moves and resizes in a straight
// line from one rectangle to another. Ticks are the owner's updates.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class Graphics;
class Image;

class ImageFlipper {
public:
    // Forward turns the card from 0 to 180 degrees, reversed from 180 to 0.
    enum FlipDirection { FLIP_FORWARD = 0, FLIP_REVERSED = 1 };

    ImageFlipper() = default;

    void StartFlip(Image* from, const TRect<int>& fromRect, Image* to, const TRect<int>& toRect,
                   FlipDirection direction, int duration);
    void Update();
    // A 16 x 16 grid of textured cells; nothing unless both images are set.
    void Draw(Graphics* g);
    // 100 when idle or finished.
    float GetPercentComplete() const;

    Image* mFromImage = nullptr; // not owned
    Image* mToImage = nullptr;   // not owned
    TRect<int> mFromRect{0, 0, 0, 0};
    TRect<int> mToRect{0, 0, 0, 0};
    int mDuration = 0;
    int mElapsed = 0;
    FlipDirection mDirection = FLIP_FORWARD;
    TandoVector2 mCenterDelta;
    TandoVector2 mCenterOffset;
};

} // namespace Tando
