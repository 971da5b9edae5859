#pragma once

// FreeType over the DejaVu fonts: coverage bitmaps of single glyphs, plain or
// grown by an outline, with their metrics and the fonts' kerning. Used by the
// bitmap-font baker and by every picture that carries text.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace ZindleBundle {

// The folder Debian installs the DejaVu fonts into.
extern const char* const DEJAVU_FOLDER;

struct RasterGlyph {
    bool mPresent = false; // the face has a glyph for the character
    int mWidth = 0;        // bitmap size in pixels
    int mHeight = 0;
    int mLeft = 0;                  // bitmap left edge relative to the pen
    int mTop = 0;                   // bitmap top edge above the baseline
    int mAdvance = 0;               // whole pixels
    std::vector<uint8_t> mCoverage; // mWidth * mHeight bytes, rows top down
};

struct FaceMetrics {
    int mAscent = 0;  // whole pixels above the baseline
    int mDescent = 0; // whole pixels below it, positive
    int mLineHeight = 0;
};

class GlyphRasterizer {
public:
    // Faces are files below DEJAVU_FOLDER, such as "DejaVuSans-Bold.ttf".
    GlyphRasterizer();
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    // False when FreeType or the face file is missing.
    bool HasFace(const std::string& face);
    // The glyph at a pixel size; outline > 0 grows it by that many pixels all
    // round (a stroke of the glyph's outline, merged with its fill).
    RasterGlyph Render(const std::string& face, int pixelSize, uint32_t ch, int outline = 0);
    // Kerning of the pair in whole pixels (negative pulls closer).
    int Kerning(const std::string& face, int pixelSize, uint32_t left, uint32_t right);
    FaceMetrics Metrics(const std::string& face, int pixelSize);

private:
    FT_Face Face(const std::string& face, int pixelSize);

    FT_Library mLibrary;
    std::map<std::string, FT_Face> mFaces;
};

// One rasteriser a thread, for the whole run.
GlyphRasterizer& SharedRasterizer();

} // namespace ZindleBundle
