#pragma once

// Bitmap-font files made by the font tests themselves: a glyph picture (TGA),
// ".txt" descriptors, binary ".dat" fonts assembled field by field, and the
// legacy strip-and-widths pair. The sample font exists in both the descriptor
// and the binary form with the same glyphs, so loaders can be compared.
//
// FontTest gives each test a GL context (layer images are textures), an
// application for the shared-image cache, and a fresh resource folder.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Text/CharData.h"
#include "TandoAppFramework/Text/CharMapping.h"
#include "TandoAppFramework/Text/KernPair.h"
#include "support/GLTestContext.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tando {
class FontData;
class FontLayer;
} // namespace Tando

namespace FontFixtures {

typedef std::vector<uint8_t> Bytes;

// Little-endian fields of a binary font.
class DatWriter {
public:
    Bytes mBytes;

    DatWriter& U8(uint8_t value);
    DatWriter& U16(uint16_t value);
    DatWriter& I16(int16_t value) { return U16(static_cast<uint16_t>(value)); }
    DatWriter& U32(uint32_t value);
    DatWriter& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    // A u16 length and the bytes.
    DatWriter& String(const std::string& text);
    DatWriter& StringList(const std::vector<std::string>& texts);
    DatWriter& Glyph(const Tando::CharData& glyph);
    DatWriter& Kern(const Tando::KernPair& pair);
    DatWriter& ColorValue(const Tando::Color& color);
};

// One layer record; the defaults are those of a new layer.
struct DatLayer {
    std::string name;
    std::vector<std::string> required, excluded;
    std::vector<Tando::CharData> glyphs; // written in this order
    std::vector<Tando::KernPair> kerns;  // written in this order
    Tando::Color mult{255, 255, 255, 255};
    Tando::Color add{0, 0, 0, 0};
    std::string image;
    int drawMode = -1;
    int offsetX = 0, offsetY = 0;
    int spacing = 0;
    int minPointSize = -1, maxPointSize = -1, pointSize = 0;
    int ascent = 0, ascentPadding = 0, height = 0, defaultHeight = 0, lineSpacingOffset = 0, baseOrder = 0;
    uint8_t alphaCorrection = 1;
    int maxCharHeight = -1, tallestOffsetY = 0;
};

struct DatFont {
    int defaultPointSize = 0;
    std::vector<Tando::CharMapping> charMap; // written in this order
    std::vector<DatLayer> layers;
};

Bytes MakeDat(const DatFont& font);
void WriteDatLayer(DatWriter& out, const DatLayer& layer);

Tando::CharData Glyph(wchar_t ch, int x, int y, int w, int h, int offsetX, int offsetY, int width, int order);
Tando::KernPair Kern(wchar_t left, wchar_t right, int16_t adjustment);

void WriteFile(const std::string& path, const Bytes& bytes);
void WriteText(const std::string& path, const std::string& text);

// The sample glyph picture: 32 x 16, each glyph rectangle filled with its own
// opaque colour, transparent elsewhere.
extern const int kGlyphImageWidth;
extern const int kGlyphImageHeight;
Bytes MakeGlyphPicture();
// The colour (not premultiplied, opaque) of the picture at a pixel.
uint32_t GlyphPictureColor(int x, int y);

// The sample font: layers FILL and SHADOW (copied from FILL; needs the tag
// SHADOW, refused by FLAT, from point size 10, designed at 20) over glyphs
// A, B, V and space cut from "fonts/glyphs", kerning AV -2 and VA -1,
// characters a, b, v mapped to A, B, V, default point size 20.
std::string SampleDescriptor();
DatFont SampleDat();

struct SampleFiles {
    std::string resourceDir;    // ends in '/'
    std::string descriptorPath; // <res>fonts/Sample.txt
    std::string datPath;        // <res>fonts/Sample.dat
    std::string picturePath;    // <res>fonts/glyphs.tga
};
// Writes the picture, the descriptor and the binary font below the folder.
SampleFiles WriteSampleFonts(const std::string& resourceDir);

// Field-by-field comparison of two layers, leaving out what binary files do
// not store (extended info, the tallest glyph's index and layer name).
void ExpectSameLayer(const Tando::FontLayer& a, const Tando::FontLayer& b);
// Character map, default point size and every layer, in order.
void ExpectSameFontData(const Tando::FontData& a, const Tando::FontData& b);

// Makes a fresh scratch "res" folder, names it as the resource folder and
// returns it resolved, ending in '/'.
std::string UseFreshResourceDir();

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // A fresh resource folder (mResourceDir, ending in '/') named as the
    // resource folder, and a new application.
    void SetUp() override;
    // Destroys the application; fonts made by the test must be gone by then.
    void TearDown() override;

    std::unique_ptr<TandoTest::TestApplication> mApp;
    std::string mResourceDir;
    static TandoTest::GLTestContext* sGL;
};

} // namespace FontFixtures
