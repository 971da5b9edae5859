#pragma once

#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace ImageLib {
class Image;
}

namespace Tando {

class Image;

// One frame of a character's figure: where it sits in the strip, where its
// eye area was cut out to, and where its pupils may move. The pictures it
// points at belong to the character manager, which makes a strip's texture
// only while a screen draws the figure.
class CharacterImage {
public:
    int mStrip = -1;                     // the strip's index in the manager's table
    Image* mCutImage = nullptr;          // texture of the cut-out eye areas
    ImageLib::Image* mEyeMask = nullptr; // the area a pupil may move in; null without a second mask
    TRect<int> mFrameRect;               // this frame in the strip
    TRect<int> mCutRect;                 // this frame's eye area in mCutImage
    TRect<int> mEyeMaskRect;             // (0, 0) and the size of mEyeMask
    TRect<int> mMaskRect;                // the eye area in strip coordinates
    TPoint<int> mMaskOffset;             // the eye area inside the frame
    TPoint<int> mEyeMaskOffset;          // the pupil area inside the frame
    TandoVector2 mEyeCentre;             // in frame pixels
    TandoVector2 mEyeCentre2;            // x below 0: the figure has one eye
    int mCharOffX = 0;
    int mCharOffY = 0;
};

} // namespace Tando
