#pragma once

// A layer of a bitmap font that takes part at the font's current point size,
// scale and tags, with the image its glyphs are drawn from.

#include "TandoAppFramework/Base/TRect.h"

namespace Tando {

class FontLayer;
class Image;

class ActiveFontLayer {
public:
    ActiveFontLayer();
    // An owned image is copied through the application's CopyImage; a shared
    // one stays shared.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    // The glyph's rectangle in the layer image; (0, 0, 0, 0) without a glyph.
    void GetRectForChar(wchar_t ch, TRect<int>* out);

    FontLayer* mBaseFontLayer; // not owned; lives as long as the font data
    Image* mScaledImage;       // null: glyphs are measured but not drawn
    bool mOwnsImage;
};

} // namespace Tando
