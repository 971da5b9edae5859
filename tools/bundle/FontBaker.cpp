/*
 * Renders the glyphs of a face, packs them into one picture per layer and writes a binary font
 * file that tells where each glyph lies and how pairs are kerned. BakeFont checks the design,
 * settles one character list and one kerning table for all layers, then renders, packs, paints and
 * records each layer in turn. The file's fields carry no tags, so the order and width of the
 * writes are the format. A map passed in by the caller lets several fonts share equal layer
 * pictures.
 */
#include "tools/bundle/FontBaker.h"

#include "DataLib/DataWriter.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/GlyphRasterizer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace ZindleBundle {

namespace {

// Written as both the first and the last value of the font file.
const uint32_t FONT_MARKER = 0xFF0000BB;
const int STRIP_WIDTH = 512;
// Added to the right of and below each glyph, so that neighbours in the picture do not touch.
const int GLYPH_PADDING = 1;

struct PlacedGlyph {
    uint32_t mChar = 0;
    RasterGlyph mRaster;
    int mX = 0, mY = 0; // place in the layer picture
};

uint8_t BakerChannel(uint32_t rgb, int shift)
{
    return static_cast<uint8_t>((rgb >> shift) & 0xFF);
}

// Shelf packing in character order: same input, same picture.
int PackGlyphs(std::vector<PlacedGlyph>* glyphs)
{
    // Example: widths 300, 200 and 40 take 301, 201 and 41 with padding. The first two go to x 0
    // and 301; the third would end at 543, past 512, so it opens a new shelf below the tallest
    // glyph so far.
    int x = 0, y = 0, shelf = 0;
    for (PlacedGlyph& glyph : *glyphs) {
        int w = glyph.mRaster.mWidth + GLYPH_PADDING;
        // The test for x > 0 keeps a wide first glyph from opening another shelf below an empty
        // one.
        if (x + w > STRIP_WIDTH && x > 0) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        glyph.mX = x;
        glyph.mY = y;
        x += w;
        shelf = std::max(shelf, glyph.mRaster.mHeight + GLYPH_PADDING);
    }
    // An empty glyph list would give height 0; the picture still gets one row.
    return std::max(1, y + shelf);
}

// Paints the layer's glyphs: colour by line position, alpha by coverage.
Canvas PaintLayer(const FontLayerSpec& layer, const std::vector<PlacedGlyph>& glyphs, int height, int ascent,
                  int lineHeight)
{
    Canvas canvas(STRIP_WIDTH, height);
    cairo_surface_t* surface = canvas.Surface();
    // Cairo must finish its pending drawing before the pixels are touched directly.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (const PlacedGlyph& glyph : glyphs) {
        const RasterGlyph& r = glyph.mRaster;
        for (int row = 0; row < r.mHeight; ++row) {
            // Position of the row in the line: 0 at the top, 1 at the bottom.
            double v = static_cast<double>(ascent - r.mTop + row) / std::max(1, lineHeight);
            // Example: ascent 20, line height 25 and a glyph top 15 above the baseline put row 0
            // at 0.2 and row 10 at 0.6. Grown glyphs can reach outside the line, hence the clamp.
            v = std::clamp(v, 0.0, 1.0);
            double fade = 1.0;
            // The gloss is at full strength down to 0.30 of the line, at half at 0.425 and gone
            // from 0.55 on.
            if (layer.mKind == FontLayerKind::GLOSS)
                fade = std::clamp((0.55 - v) / 0.25, 0.0, 1.0);
            uint8_t red = static_cast<uint8_t>(
                std::lround(BakerChannel(layer.mTopColor, 16) * (1 - v) + BakerChannel(layer.mBottomColor, 16) * v));
            uint8_t green = static_cast<uint8_t>(
                std::lround(BakerChannel(layer.mTopColor, 8) * (1 - v) + BakerChannel(layer.mBottomColor, 8) * v));
            uint8_t blue = static_cast<uint8_t>(
                std::lround(BakerChannel(layer.mTopColor, 0) * (1 - v) + BakerChannel(layer.mBottomColor, 0) * v));
            // The stride counts bytes, so the row is found on the byte pointer before the cast to
            // whole pixels.
            uint32_t* out = reinterpret_cast<uint32_t*>(data + (glyph.mY + row) * stride) + glyph.mX;
            for (int col = 0; col < r.mWidth; ++col) {
                uint32_t a =
                    static_cast<uint32_t>(std::lround(r.mCoverage[static_cast<size_t>(row) * r.mWidth + col] * fade));
                if (a == 0)
                    continue;
                // Cairo's ARGB32 pixels hold colours already multiplied by alpha. Adding 127
                // rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
                auto mul = [a](uint8_t c) { return (static_cast<uint32_t>(c) * a + 127) / 255; };
                out[col] = (a << 24) | (mul(red) << 16) | (mul(green) << 8) | mul(blue);
            }
        }
    }
    // Tells cairo that the pixels changed behind its back, so that later use of the surface sees
    // them.
    cairo_surface_mark_dirty(surface);
    return canvas;
}

// A 16-bit byte count, then the bytes without a terminator; the text must therefore stay below
// 65536 bytes.
void WriteString(Tando::DataWriter& out, const std::string& text)
{
    out.WriteShort(static_cast<uint16_t>(text.size()));
    if (!text.empty())
        out.WriteBytes(text.data(), text.size());
}

// Negative values go out as two's complement, so -1 becomes 0xFFFFFFFF.
void WriteInt(Tando::DataWriter& out, int value)
{
    out.WriteLong(static_cast<uint32_t>(value));
}

// The picture's size and pixels, as the key of a written picture.
std::string PixelKey(const Canvas& picture)
{
    cairo_surface_flush(picture.Surface());
    const int stride = cairo_image_surface_get_stride(picture.Surface());
    // The size comes first, so equal bytes in another shape do not match and the key is never
    // empty, which BakeFont relies on.
    std::string key = std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) + ":";
    key.append(reinterpret_cast<const char*>(cairo_image_surface_get_data(picture.Surface())),
               static_cast<size_t>(stride) * static_cast<size_t>(picture.Height()));
    return key;
}

// Four 32-bit values in the order red, green, blue, alpha: 0x80FF4000 is written as 255, 64, 0,
// 128.
void WriteColor(Tando::DataWriter& out, uint32_t argb)
{
    WriteInt(out, (argb >> 16) & 0xFF);
    WriteInt(out, (argb >> 8) & 0xFF);
    WriteInt(out, argb & 0xFF);
    WriteInt(out, (argb >> 24) & 0xFF);
}

} // namespace

// The gap from 0x7F to 0x9F leaves out the control codes. The whole set is 95 + 96 + 10 = 201
// characters.
std::u32string DefaultCharacters()
{
    std::u32string chars;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        chars.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        chars.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122})
        chars.push_back(c);
    return chars;
}

// The face and layer names are checked before any file is made. *out is filled before the font
// file is opened, so after a failure it may hold values for a font that was not finished.
bool BakeFont(const FontSpec& design, const std::string& bundleDir, BakedFont* out, std::string* error,
              WrittenLayerPictures* written)
{
    GlyphRasterizer& raster = SharedRasterizer();
    if (!raster.HasFace(design.mFace)) {
        *error = "font " + design.mName + ": no face " + design.mFace;
        return false;
    }
    std::set<std::string> names;
    for (const FontLayerSpec& layer : design.mLayers) {
        if (layer.mName.empty() || !names.insert(layer.mName).second) {
            *error = "font " + design.mName + ": layer names must be set and distinct";
            return false;
        }
    }

    std::u32string chars = design.mChars.empty() ? DefaultCharacters() : design.mChars;
    // Sorting puts duplicates side by side for unique, and makes the pictures and tables
    // independent of the order in which the design lists its characters.
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    // Characters the face lacks are left out rather than drawn as boxes.
    std::u32string present;
    // Code points above 0xFFFF are dropped too, because the file stores a character in 16 bits and
    // a kerning key packs two of them.
    for (char32_t c : chars)
        if (raster.Render(design.mFace, design.mPixelSize, c).mPresent && c <= 0xFFFF)
            present.push_back(c);

    FaceMetrics metrics = raster.Metrics(design.mFace, design.mPixelSize);
    int ascent = metrics.mAscent;
    int lineHeight = metrics.mAscent + metrics.mDescent;

    // The left character is in the key's upper half: A (0x41) before V (0x56) gives 0x00410056.
    struct Pair {
        uint32_t mKey;
        int16_t mAdjust;
    };
    std::vector<Pair> kerns;
    for (char32_t left : present)
        for (char32_t right : present) {
            int adjust = raster.Kerning(design.mFace, design.mPixelSize, left, right);
            if (adjust != 0)
                kerns.push_back(
                    {(static_cast<uint32_t>(left) << 16) | static_cast<uint32_t>(right), static_cast<int16_t>(adjust)});
        }
    // The file counts pairs in 16 bits. The default set has at most 201 x 201 = 40401 pairs, so
    // only a larger set can reach the cap, which drops the pairs with the highest keys.
    if (kerns.size() > 0xFFFF)
        kerns.resize(0xFFFF);

    const std::string folder = "fonts/1024x768/";
    out->mDatPath = folder + design.mName + ".dat";
    out->mImagePaths.clear();
    out->mGlyphCount = static_cast<int>(present.size());
    out->mKernCount = static_cast<int>(kerns.size());
    out->mAscent = ascent;
    out->mLineHeight = lineHeight;

    // An empty folder stays empty, which keeps the paths relative to the working directory instead
    // of the root.
    std::string dir = bundleDir.empty() || bundleDir.back() == '/' ? bundleDir : bundleDir + "/";
    std::error_code ec;
    std::filesystem::create_directories(dir + folder, ec);

    Tando::DataWriter dat;
    if (!dat.OpenFile(dir + out->mDatPath)) {
        *error = "cannot create " + dir + out->mDatPath;
        return false;
    }
    dat.WriteLong(FONT_MARKER);
    WriteInt(dat, design.mPixelSize); // default point size
    WriteInt(dat, 0);                 // no character substitutions
    dat.WriteShort(static_cast<uint16_t>(design.mLayers.size()));

    for (const FontLayerSpec& layer : design.mLayers) {
        // Only outline layers grow, so each layer renders its glyphs anew: size and bearings can
        // differ between layers.
        int grow = layer.mKind == FontLayerKind::OUTLINE ? std::max(0, layer.mOutline) : 0;
        std::vector<PlacedGlyph> glyphs;
        for (char32_t c : present) {
            PlacedGlyph glyph;
            glyph.mChar = c;
            glyph.mRaster = raster.Render(design.mFace, design.mPixelSize, c, grow);
            glyphs.push_back(std::move(glyph));
        }
        int height = PackGlyphs(&glyphs);

        std::string imageName =
            layer.mImageName.empty() ? folder + design.mName + "_" + layer.mName + ".png" : layer.mImageName;
        Canvas picture = PaintLayer(layer, glyphs, height, ascent, lineHeight);
        // A name given by the design may carry a meaning (the full-colour
        // picture), so only default-named layers share.
        std::string pixels;
        bool shared = false;
        if (written != nullptr && layer.mImageName.empty()) {
            // The key stays empty when sharing is off or the design names the picture; the test
            // after writing uses that to decide whether to record it.
            pixels = PixelKey(picture);
            auto found = written->find(pixels);
            shared = found != written->end();
            if (shared)
                imageName = found->second;
        }
        // The font file gets the name as it stands, and only the name on disk gains the extension.
        std::string imageFile = imageName;
        if (std::filesystem::path(imageName).extension().empty())
            imageFile += ".png";
        if (!shared) {
            if (!picture.WritePng(dir + imageFile, error))
                return false;
            if (!pixels.empty())
                written->emplace(std::move(pixels), imageName);
        }
        out->mImagePaths.push_back(imageFile);

        // The tallest glyph among the plain ASCII ones gives the centring height.
        int tallest = -1, tallestOffset = 0;
        // On equal heights the first character wins. With no plain ASCII glyph the height stays -1
        // and the offset 0.
        for (const PlacedGlyph& glyph : glyphs)
            if (glyph.mChar < 0x7F && glyph.mRaster.mHeight > tallest) {
                tallest = glyph.mRaster.mHeight;
                tallestOffset = ascent - glyph.mRaster.mTop;
            }

        WriteString(dat, layer.mName);
        dat.WriteShort(0); // required tags
        dat.WriteShort(0); // excluded tags
        dat.WriteShort(static_cast<uint16_t>(glyphs.size()));
        for (const PlacedGlyph& glyph : glyphs) {
            dat.WriteShort(static_cast<uint16_t>(glyph.mChar));
            dat.WriteShort(0);
            WriteInt(dat, glyph.mX);
            WriteInt(dat, glyph.mY);
            WriteInt(dat, glyph.mRaster.mWidth);
            WriteInt(dat, glyph.mRaster.mHeight);
            WriteInt(dat, glyph.mRaster.mLeft);
            // Turns the height above the baseline into a distance down from the line's top: ascent
            // 20 and top 15 give 5.
            WriteInt(dat, ascent - glyph.mRaster.mTop);
            WriteInt(dat, glyph.mRaster.mAdvance);
            WriteInt(dat, 0); // order
        }
        // The same kerning table is repeated in each layer's record.
        dat.WriteShort(static_cast<uint16_t>(kerns.size()));
        for (const Pair& pair : kerns) {
            dat.WriteLong(pair.mKey);
            dat.WriteShort(static_cast<uint16_t>(pair.mAdjust));
            dat.WriteShort(0);
        }
        WriteColor(dat, layer.mMultiply);
        WriteColor(dat, 0x00000000); // nothing added
        WriteString(dat, imageName);
        WriteInt(dat, -1); // the caller's draw mode
        WriteInt(dat, layer.mOffsetX);
        WriteInt(dat, layer.mOffsetY);
        WriteInt(dat, design.mSpacing);
        WriteInt(dat, -1); // every point size
        WriteInt(dat, -1);
        WriteInt(dat, 0); // designed for any point size
        WriteInt(dat, ascent);
        WriteInt(dat, 0); // ascent padding
        WriteInt(dat, lineHeight);
        WriteInt(dat, lineHeight);
        WriteInt(dat, design.mLineSpacingOffset);
        WriteInt(dat, layer.mBaseOrder);
        dat.WriteByte(1); // alpha correction
        WriteInt(dat, tallest);
        WriteInt(dat, tallestOffset);
    }
    dat.WriteLong(FONT_MARKER);
    // The single writes above are not checked; the result of Close decides whether the font counts
    // as written.
    if (!dat.Close()) {
        *error = "cannot write " + dir + out->mDatPath;
        return false;
    }
    return true;
}

} // namespace ZindleBundle
