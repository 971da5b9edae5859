/*
 * Turns single characters of a font file into 8-bit coverage bitmaps with whole-pixel metrics,
 * through FreeType. Rendering, kerning and metrics queries all get their handle from one lookup,
 * which opens a file at first use, keeps it open, and sets the requested size anew, since one
 * handle serves different sizes. Where the library, face or glyph can't be had, callers get zeros
 * or an empty glyph instead of an error.
 */
#include "tools/bundle/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZindleBundle {

const char* const DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu/";

namespace {

// Copies an 8-bit grey FreeType bitmap into a glyph.
void TakeBitmap(const FT_Bitmap& bitmap, RasterGlyph* out)
{
    out->mWidth = static_cast<int>(bitmap.width);
    out->mHeight = static_cast<int>(bitmap.rows);
    out->mCoverage.assign(static_cast<size_t>(out->mWidth) * out->mHeight, 0);
    for (int y = 0; y < out->mHeight; ++y) {
        // Rows are stepped by pitch, which can exceed the width through padding; the copy is
        // packed without it.
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        std::memcpy(&out->mCoverage[static_cast<size_t>(y) * out->mWidth], row, out->mWidth);
    }
}

} // namespace

GlyphRasterizer::GlyphRasterizer()
    : mLibrary(nullptr)
{
    if (FT_Init_FreeType(&mLibrary) != 0)
        mLibrary = nullptr;
}

GlyphRasterizer::~GlyphRasterizer()
{
    // Faces go before the library that owns them, as closing the library first would leave these
    // handles dangling.
    for (auto& entry : mFaces)
        FT_Done_Face(entry.second);
    if (mLibrary != nullptr)
        FT_Done_FreeType(mLibrary);
}

FT_Face GlyphRasterizer::Face(const std::string& face, int pixelSize)
{
    if (mLibrary == nullptr)
        return nullptr;
    auto found = mFaces.find(face);
    FT_Face handle = nullptr;
    if (found != mFaces.end()) {
        handle = found->second;
    } else {
        std::string path = std::string(DEJAVU_FOLDER) + face;
        if (FT_New_Face(mLibrary, path.c_str(), 0, &handle) != 0)
            return nullptr;
        // Only successful opens are kept, so a missing file is tried again on the next call.
        mFaces[face] = handle;
    }
    FT_Set_Pixel_Sizes(handle, 0, static_cast<FT_UInt>(std::max(1, pixelSize)));
    return handle;
}

bool GlyphRasterizer::HasFace(const std::string& face)
{
    return Face(face, 12) != nullptr;
}

RasterGlyph GlyphRasterizer::Render(const std::string& face, int pixelSize, uint32_t ch, int outline)
{
    RasterGlyph out;
    FT_Face handle = Face(face, pixelSize);
    if (handle == nullptr)
        return out;
    FT_UInt index = FT_Get_Char_Index(handle, ch);
    // Index 0 means the font lacks the character; returning here keeps its placeholder box from
    // being drawn.
    if (index == 0 || FT_Load_Glyph(handle, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        return out;
    out.mPresent = true;
    // Advances are in 1/64 pixel, rounded to nearest: 610 gives 642 >> 6 = 10. An outline doesn't
    // widen it.
    out.mAdvance = static_cast<int>((handle->glyph->advance.x + 32) >> 6);

    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(handle->glyph, &glyph) != 0)
        return out;
    if (outline > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(mLibrary, &stroker) == 0) {
            FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // Keeps the outer border only and replaces the glyph, freeing the old one, so the
            // position read below includes the growth.
            FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        out.mLeft = bitmapGlyph->left;
        out.mTop = bitmapGlyph->top;
        TakeBitmap(bitmapGlyph->bitmap, &out);
    }
    // Frees the bitmap glyph, or the unconverted one if rendering failed.
    FT_Done_Glyph(glyph);
    return out;
}

int GlyphRasterizer::Kerning(const std::string& face, int pixelSize, uint32_t left, uint32_t right)
{
    FT_Face handle = Face(face, pixelSize);
    if (handle == nullptr || !FT_HAS_KERNING(handle))
        return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(handle, FT_Get_Char_Index(handle, left), FT_Get_Char_Index(handle, right), FT_KERNING_DEFAULT,
                       &delta) != 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(delta.x) / 64.0));
}

FaceMetrics GlyphRasterizer::Metrics(const std::string& face, int pixelSize)
{
    FaceMetrics out;
    FT_Face handle = Face(face, pixelSize);
    if (handle == nullptr)
        return out;
    // These round up so that no partial pixel is lost: 700/64 becomes 11. The descender is
    // negative below the baseline, hence the sign change.
    out.mAscent = static_cast<int>((handle->size->metrics.ascender + 63) >> 6);
    out.mDescent = static_cast<int>((-handle->size->metrics.descender + 63) >> 6);
    out.mLineHeight = static_cast<int>((handle->size->metrics.height + 63) >> 6);
    return out;
}

GlyphRasterizer& SharedRasterizer()
{
    // Pictures are painted on several threads; each has its own faces and cache.
    thread_local GlyphRasterizer rasterizer;
    return rasterizer;
}

} // namespace ZindleBundle
