#pragma once

// The saved state of a drawing context: a plain value, copied whole by
// PushState and PopState. Fields are public; callers read and set them
// directly where no accessor exists.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"

namespace Tando {

class Font;
class MemoryImage;

class GraphicsState {
public:
    // Added to every position of every drawing call.
    float mTransX;
    float mTransY;
    // 1 = no scale; used only by the image draws that honour it.
    float mScaleX;
    float mScaleY;
    // The point the scale is about, in absolute (translated) coordinates.
    float mScaleOrigX;
    float mScaleOrigY;
    // In absolute destination pixels; drawing outside it is cut off.
    TRect<int> mClipRect;
    Color mColor;
    Font* mFont;   // not owned; may be null
    int mDrawMode; // 0 normal, 1 additive
    // Images and textured triangles are tinted with mColor when set, drawn
    // untinted (opaque white) otherwise.
    bool mColorizeImages;
    // Stretched image draws sample the nearest texel instead of filtering.
    bool mFastStretch;
    // Text calls interpret "^" colour codes.
    bool mWriteColoredString;
    // Matrix draws and textured triangles filter linearly.
    bool mLinearBlend;
    MemoryImage* mDestImage; // not owned; null = the screen

    // Clip (0, 0, 0, 0) and opaque black; the other fields get the values of
    // a fresh screen context, and the owner sets them as it needs.
    GraphicsState();
    GraphicsState(const GraphicsState& other) = default;
    GraphicsState& operator=(const GraphicsState& other) = default;
    ~GraphicsState() = default;

    void CopyStateFrom(const GraphicsState* other);
};

} // namespace Tando
