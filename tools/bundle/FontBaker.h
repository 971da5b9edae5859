#pragma once

// Bakes a bitmap font from a DejaVu face: for each layer a glyph picture
// (PNG) and, for the whole font, a binary ".dat" file in the layout the
// framework's font reader takes. Layers are drawn over each other in their
// base order: a shadow or an outline under the fill, a gloss over it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZindleBundle {

enum class FontLayerKind {
    FILL,    // the glyphs, in a flat colour or a top-to-bottom gradient
    OUTLINE, // the glyphs grown by mOutline pixels
    GLOSS,   // the upper part of the glyphs, fading out downwards
};

struct FontLayerSpec {
    std::string mName; // upper case, unique in the font
    FontLayerKind mKind = FontLayerKind::FILL;
    int mOutline = 0;                 // pixels an OUTLINE layer grows by
    uint32_t mTopColor = 0xFFFFFF;    // colour at the top of the line
    uint32_t mBottomColor = 0xFFFFFF; // colour at its bottom
    // The layer's colour multiplier, 0xAARRGGBB: white keeps the picture's
    // colours; callers may recolour white pictures through it.
    uint32_t mMultiply = 0xFFFFFFFF;
    int mOffsetX = 0, mOffsetY = 0; // where the layer sits against the others
    int mBaseOrder = 0;             // lower draws first
    // The picture's name in the font file, relative to the bundle; empty for
    // "fonts/1024x768/<font>_<layer>.png". A name without an extension is
    // written as that name plus ".png", which the image loader finds.
    std::string mImageName;
};

struct FontSpec {
    std::string mName; // file stem: fonts/1024x768/<name>.dat
    std::string mFace; // a DejaVu file, such as "DejaVuSans-Bold.ttf"
    int mPixelSize = 16;
    int mSpacing = 0; // extra pixels between characters
    int mLineSpacingOffset = 0;
    std::u32string mChars; // empty: DefaultCharacters()
    std::vector<FontLayerSpec> mLayers;
};

struct BakedFont {
    std::string mDatPath;                 // relative to the bundle
    std::vector<std::string> mImagePaths; // relative, one per layer, as written
    int mGlyphCount = 0;                  // per layer
    int mKernCount = 0;                   // per layer
    int mAscent = 0;
    int mLineHeight = 0;
};

// Latin-1 printable characters and the punctuation texts use (quotes,
// dashes, ellipsis, bullet, euro, trade mark).
std::u32string DefaultCharacters();

// Layer pictures a bundle already holds, by their pixels, and the names they
// were written under. Fonts that differ only in their other layers (a plain
// font and its outlined twin) paint the same fill; naming one file for both
// lets the game's shared-image cache load it as one texture.
using WrittenLayerPictures = std::map<std::string, std::string>;

// Writes the font below the bundle folder. False with *error set when the
// face is missing, a layer name repeats or a file cannot be written. With
// `written`, a layer under the default name whose picture is already there
// names that picture instead of writing its own (and new pictures are added).
bool BakeFont(const FontSpec& design, const std::string& bundleDir, BakedFont* out, std::string* error,
              WrittenLayerPictures* written = nullptr);

} // namespace ZindleBundle
