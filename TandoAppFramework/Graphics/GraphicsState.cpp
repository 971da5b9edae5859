/*
 * Sets a drawing state's starting values and copies one state over another.
 */
#include "TandoAppFramework/Graphics/GraphicsState.h"

namespace Tando {

// The empty clip makes DrawString return early until a clip is set.
GraphicsState::GraphicsState()
    : mTransX(0.0f),
      mTransY(0.0f),
      mScaleX(1.0f),
      mScaleY(1.0f),
      mScaleOrigX(0.0f),
      mScaleOrigY(0.0f),
      mClipRect(0, 0, 0, 0),
      mColor(0, 0, 0, 255),
      mFont(nullptr),
      mDrawMode(0),
      mColorizeImages(false),
      mFastStretch(false),
      mWriteColoredString(true),
      mLinearBlend(false),
      mDestImage(nullptr)
{
}

// Dereferences other, so it must not be null; font and image pointers end up shared.
void GraphicsState::CopyStateFrom(const GraphicsState* other)
{
    *this = *other;
}

} // namespace Tando
