/*
 * Pairs a font layer's glyph records with the image they are drawn from, and uses mOwnsImage to
 * decide whether that image is copied and deleted here or merely pointed to.
 */
#include "TandoAppFramework/Text/ActiveFontLayer.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Text/FontLayer.h"

namespace Tando {

ActiveFontLayer::ActiveFontLayer()
    : mBaseFontLayer(nullptr),
      mScaledImage(nullptr),
      mOwnsImage(false)
{
}

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer),
      mScaledImage(other.mScaledImage),
      mOwnsImage(other.mOwnsImage)
{
    // The initialiser list has already taken other's pointer, which two owners would both delete,
    // so an owned image is replaced by its own copy. Without an application object, or when the
    // copy yields null, ownership is dropped too.
    if (mOwnsImage && mScaledImage != nullptr) {
        mScaledImage = gTandoAppBase != nullptr ? gTandoAppBase->CopyImage(other.mScaledImage) : nullptr;
        mOwnsImage = mScaledImage != nullptr;
    }
}

ActiveFontLayer::~ActiveFontLayer()
{
    if (mOwnsImage)
        delete mScaledImage;
}

void ActiveFontLayer::GetRectForChar(wchar_t ch, TRect<int>* out)
{
    if (out == nullptr)
        return;
    // A missing base layer counts as a missing glyph.
    CharData* glyph = mBaseFontLayer != nullptr ? mBaseFontLayer->GetCharData(ch) : nullptr;
    *out = glyph != nullptr ? glyph->mImageRect : TRect<int>(0, 0, 0, 0);
}

} // namespace Tando
