/*
 * Builds one small bitmap font in two forms, a text descriptor and a binary file, over a shared
 * generated glyph picture, and compares loaded fonts field by field. Binary data flows from a
 * DatFont through MakeDat and WriteDatLayer into a DatWriter, whose byte vector WriteSampleFonts
 * puts on disk beside the picture and the descriptor. SampleDescriptor and SampleDat state the
 * same font by hand, so a change to one needs the same change in the other. The FontTest fixture
 * supplies what loading needs: a GL context shared by a suite's tests, then for each test a
 * resource folder and an application, set up in that order.
 */
#include "support/FontFixtures.h"

#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/FontLayer.h"
#include "support/ImageFixtures.h"

#include <filesystem>
#include <fstream>

namespace FontFixtures {

DatWriter& DatWriter::U8(uint8_t value)
{
    mBytes.push_back(value);
    return *this;
}

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
DatWriter& DatWriter::U16(uint16_t value)
{
    mBytes.push_back(static_cast<uint8_t>(value & 0xFF));
    mBytes.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

DatWriter& DatWriter::U32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        mBytes.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
    return *this;
}

// The count is 16 bits wide and there is no terminator, so the text must stay below 65536 bytes
// for the count to match what follows.
DatWriter& DatWriter::String(const std::string& text)
{
    U16(static_cast<uint16_t>(text.size()));
    mBytes.insert(mBytes.end(), text.begin(), text.end());
    return *this;
}

DatWriter& DatWriter::StringList(const std::vector<std::string>& texts)
{
    U16(static_cast<uint16_t>(texts.size()));
    for (const std::string& text : texts)
        String(text);
    return *this;
}

// A record is 36 bytes: the character and a zero filler as 16-bit fields, then eight 32-bit
// fields. The filler keeps the 32-bit fields on a four-byte step within the record.
DatWriter& DatWriter::Glyph(const Tando::CharData& glyph)
{
    U16(glyph.mChar).U16(0);
    I32(glyph.mImageRect.mX).I32(glyph.mImageRect.mY).I32(glyph.mImageRect.mWidth).I32(glyph.mImageRect.mHeight);
    I32(glyph.mOffset.mX).I32(glyph.mOffset.mY).I32(glyph.mWidth).I32(glyph.mOrder);
    return *this;
}

// Eight bytes: the 32-bit key, the signed 16-bit offset and a 16-bit zero filler.
DatWriter& DatWriter::Kern(const Tando::KernPair& pair)
{
    return U32(pair.mKey).I16(pair.mOffset).U16(0);
}

// Each channel takes a full 32-bit field, so a colour is 16 bytes, in the order red, green, blue,
// alpha.
DatWriter& DatWriter::ColorValue(const Tando::Color& color)
{
    return I32(color.mRed).I32(color.mGreen).I32(color.mBlue).I32(color.mAlpha);
}

// The fields carry no names or tags, so their order and widths are the format: moving one shifts
// the meaning of what comes after it. Lists are preceded by a 16-bit count, and alphaCorrection is
// the lone single byte, which leaves the two fields behind it unaligned.
void WriteDatLayer(DatWriter& out, const DatLayer& layer)
{
    out.String(layer.name).StringList(layer.required).StringList(layer.excluded);
    out.U16(static_cast<uint16_t>(layer.glyphs.size()));
    for (const Tando::CharData& glyph : layer.glyphs)
        out.Glyph(glyph);
    out.U16(static_cast<uint16_t>(layer.kerns.size()));
    for (const Tando::KernPair& pair : layer.kerns)
        out.Kern(pair);
    out.ColorValue(layer.mult).ColorValue(layer.add).String(layer.image);
    out.I32(layer.drawMode).I32(layer.offsetX).I32(layer.offsetY).I32(layer.spacing);
    out.I32(layer.minPointSize).I32(layer.maxPointSize).I32(layer.pointSize);
    out.I32(layer.ascent).I32(layer.ascentPadding).I32(layer.height).I32(layer.defaultHeight);
    out.I32(layer.lineSpacingOffset).I32(layer.baseOrder).U8(layer.alphaCorrection);
    out.I32(layer.maxCharHeight).I32(layer.tallestOffsetY);
}

// The same 32-bit word opens and closes the data. The character map's count is 32 bits wide while
// the layer count is 16.
Bytes MakeDat(const DatFont& font)
{
    DatWriter out;
    out.U32(0xFF0000BB).I32(font.defaultPointSize).I32(static_cast<int32_t>(font.charMap.size()));
    for (const Tando::CharMapping& mapping : font.charMap)
        out.U16(mapping.mSrcChar).U16(mapping.mDestChar);
    out.I16(static_cast<int16_t>(font.layers.size()));
    for (const DatLayer& layer : font.layers)
        WriteDatLayer(out, layer);
    out.U32(0xFF0000BB);
    return out.mBytes;
}

Tando::CharData Glyph(wchar_t ch, int x, int y, int w, int h, int offsetX, int offsetY, int width, int order)
{
    Tando::CharData glyph;
    glyph.mChar = static_cast<uint16_t>(ch);
    glyph.mImageRect = Tando::TRect<int>(x, y, w, h);
    glyph.mOffset = Tando::TPoint<int>(offsetX, offsetY);
    glyph.mWidth = width;
    glyph.mOrder = order;
    return glyph;
}

Tando::KernPair Kern(wchar_t left, wchar_t right, int16_t adjustment)
{
    Tando::KernPair pair;
    pair.mKey = Tando::KernPair::MakeKey(left, right);
    pair.mOffset = adjustment;
    return pair;
}

// Creates the missing parent folders first, so a path such as "fonts/glyphs.tga" below a new
// resource folder can be written; folders that already exist are left as they are.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ImageFixtures::WriteFile(path, bytes);
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteFile(path, Bytes(text.begin(), text.end()));
}

// A namespace-scope const is local to its source file by default; the extern declarations in the
// included header are what let other sources link to these two.
const int kGlyphImageWidth = 32;
const int kGlyphImageHeight = 16;

namespace {

// A filled rectangle in picture pixels; the colour is 0xRRGGBB, and GlyphPictureColor adds the
// alpha.
struct GlyphBox {
    int x, y, w, h;
    uint32_t color;
};

// A, B and V of the sample picture.
const GlyphBox kBoxes[] = {
    {0, 0, 6, 10, 0xFF2040},
    {6, 0, 7, 12, 0x20FF40},
    {13, 0, 6, 10, 0x4020FF},
};

} // namespace

// Returns 0xAARRGGBB. Right and bottom edges are exclusive, so the touching boxes don't overlap:
// at y = 0, x = 5 belongs to A and x = 6 to B. Pixel (0, 10) lies just below A and gives 0, fully
// transparent.
uint32_t GlyphPictureColor(int x, int y)
{
    for (const GlyphBox& box : kBoxes) {
        if (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h)
            return box.color | 0xFF000000u;
    }
    return 0;
}

Bytes MakeGlyphPicture()
{
    Bytes pixels;
    for (int y = 0; y < kGlyphImageHeight; ++y) {
        for (int x = 0; x < kGlyphImageWidth; ++x) {
            uint32_t argb = GlyphPictureColor(x, y);
            // Stored as blue, green, red, alpha: A's 0xFFFF2040 becomes 40 20 FF FF.
            pixels.push_back(static_cast<uint8_t>(argb & 0xFF));
            pixels.push_back(static_cast<uint8_t>((argb >> 8) & 0xFF));
            pixels.push_back(static_cast<uint8_t>((argb >> 16) & 0xFF));
            pixels.push_back(static_cast<uint8_t>(argb >> 24));
        }
    }
    // 32 bits, 8 of them alpha, rows from the top.
    return ImageFixtures::MakeTGA(kGlyphImageWidth, kGlyphImageHeight, 32, 0x28, pixels);
}

// The shadow is created from Fill only after Fill's settings are complete, so it starts with its
// glyphs, kerning and metrics; the later lines change just what differs. SampleDat copies its
// layer at the same point.
std::string SampleDescriptor()
{
    return "# The sample font: a fill layer and a shadow made from it.\n"
           "Define Chars ('A', 'B', 'V');\n"
           "Define Rects ((0 0 6 10) (6 0 7 12) (13 0 6 10));\n"
           "SetDefaultPointSize 20;\n"
           "SetCharMap ('v' 'a' 'b') ('V' 'A' 'B');\n"
           "CreateLayer Fill;\n"
           "LayerSetImage Fill 'glyphs';\n"
           "LayerSetImageMap Fill Chars Rects;\n"
           "LayerSetCharOffsets Fill Chars ((0 0) (0 -2) (1 0));\n"
           "LayerSetCharWidths Fill ('A' 'B' 'V' ' ') (7 8 7 4);\n"
           "LayerSetCharOrders Fill Chars (0 1 0);\n"
           "LayerSetKerningPairs Fill ('VA' 'AV') (-1 -2);\n"
           "LayerSetAscent Fill 10;\n"
           "LayerSetAscentPadding Fill 1;\n"
           "LayerSetLineSpacingOffset Fill 2;\n"
           "LayerSetSpacing Fill 1;\n"
           "LayerSetHeight Fill 14;\n"
           "CreateLayerFrom Shadow Fill;\n"
           "LayerSetOffset Shadow (1 1);\n"
           "LayerSetBaseOrder Shadow -1;\n"
           "LayerSetColorMult Shadow (0 0 0 0.5);\n"
           "LayerSetColorAdd Shadow 0x10203040;\n"
           "LayerSetDrawMode Shadow 0;\n"
           "LayerRequireTags Shadow ('shadow');\n"
           "LayerExcludeTags Shadow ('flat');\n"
           "LayerPointRange Shadow 10 -1;\n"
           "LayerSetPointSize Shadow 20;\n"
           "LayerSetAlphaCorrection Shadow 0;\n";
}

DatFont SampleDat()
{
    DatLayer fill;
    fill.name = "FILL";
    // ExpectSameLayer compares glyphs by index, so order counts: these run by ascending character
    // code, with the space first. The space has an empty rectangle and only its advance of 4.
    fill.glyphs = {Glyph(L' ', 0, 0, 0, 0, 0, 0, 4, 0), Glyph(L'A', 0, 0, 6, 10, 0, 0, 7, 0),
                   Glyph(L'B', 6, 0, 7, 12, 0, -2, 8, 1), Glyph(L'V', 13, 0, 6, 10, 1, 0, 7, 0)};
    // Also ordered by left character, unlike the descriptor, which names VA before AV.
    fill.kerns = {Kern(L'A', L'V', -2), Kern(L'V', L'A', -1)};
    // The path from the resource folder, where the descriptor says just 'glyphs'.
    fill.image = "fonts/glyphs";
    fill.spacing = 1;
    fill.ascent = 10;
    fill.ascentPadding = 1;
    fill.height = 14;
    // The descriptor sets neither this nor the two tallest-character values below. B is the
    // tallest glyph, 12 pixels high with a vertical offset of -2, which gives maxCharHeight and
    // tallestOffsetY.
    fill.defaultHeight = 12;
    fill.lineSpacingOffset = 2;
    fill.baseOrder = 0;
    fill.maxCharHeight = 12;
    fill.tallestOffsetY = -2;

    // Copied once fill is complete; a fill setting added below this line would not reach the
    // shadow.
    DatLayer shadow = fill;
    shadow.name = "SHADOW";
    shadow.required = {"SHADOW"};
    shadow.excluded = {"FLAT"};
    // The descriptor's alpha of 0.5 is 127.5 on the 0 to 255 scale, cut down to 127.
    shadow.mult = Tando::Color(0, 0, 0, 127);
    // The descriptor's 0x10203040 with alpha in the top byte: red 0x20, green 0x30, blue 0x40,
    // alpha 0x10.
    shadow.add = Tando::Color(0x20, 0x30, 0x40, 0x10);
    shadow.drawMode = 0;
    shadow.offsetX = 1;
    shadow.offsetY = 1;
    // maxPointSize keeps its default of -1, matching the descriptor's range "10 -1".
    shadow.minPointSize = 10;
    shadow.pointSize = 20;
    shadow.baseOrder = -1;
    shadow.alphaCorrection = 0;

    DatFont font;
    font.defaultPointSize = 20;
    font.charMap = {Tando::CharMapping(L'a', L'A'), Tando::CharMapping(L'b', L'B'), Tando::CharMapping(L'v', L'V')};
    font.layers = {fill, shadow};
    return font;
}

// The names are simply appended, so resourceDir must already end in '/', as the result of
// UseFreshResourceDir does.
SampleFiles WriteSampleFonts(const std::string& resourceDir)
{
    SampleFiles files;
    files.resourceDir = resourceDir;
    files.picturePath = resourceDir + "fonts/glyphs.tga";
    files.descriptorPath = resourceDir + "fonts/Sample.txt";
    files.datPath = resourceDir + "fonts/Sample.dat";
    WriteFile(files.picturePath, MakeGlyphPicture());
    WriteText(files.descriptorPath, SampleDescriptor());
    WriteFile(files.datPath, MakeDat(SampleDat()));
    return files;
}

void ExpectSameLayer(const Tando::FontLayer& a, const Tando::FontLayer& b)
{
    SCOPED_TRACE("layer " + a.mLayerName);
    EXPECT_EQ(a.mLayerName, b.mLayerName);
    EXPECT_EQ(a.mRequiredTags, b.mRequiredTags);
    EXPECT_EQ(a.mExcludedTags, b.mExcludedTags);
    // Fatal, unlike the field checks, because the loop indexes b's glyphs with a's count. It
    // leaves only this function: ExpectSameFontData still goes on to the next layer.
    ASSERT_EQ(a.mCharDataCount, b.mCharDataCount);
    for (int i = 0; i < a.mCharDataCount; ++i) {
        const Tando::CharData& x = a.mCharData[i];
        const Tando::CharData& y = b.mCharData[i];
        SCOPED_TRACE("glyph " + std::to_string(i));
        EXPECT_EQ(x.mChar, y.mChar);
        EXPECT_EQ(x.mImageRect.mX, y.mImageRect.mX);
        EXPECT_EQ(x.mImageRect.mY, y.mImageRect.mY);
        EXPECT_EQ(x.mImageRect.mWidth, y.mImageRect.mWidth);
        EXPECT_EQ(x.mImageRect.mHeight, y.mImageRect.mHeight);
        EXPECT_EQ(x.mOffset, y.mOffset);
        EXPECT_EQ(x.mWidth, y.mWidth);
        EXPECT_EQ(x.mOrder, y.mOrder);
    }
    ASSERT_EQ(a.mKerningPairCount, b.mKerningPairCount);
    for (int i = 0; i < a.mKerningPairCount; ++i) {
        EXPECT_EQ(a.mKerningPairs[i].mKey, b.mKerningPairs[i].mKey);
        EXPECT_EQ(a.mKerningPairs[i].mOffset, b.mKerningPairs[i].mOffset);
    }
    EXPECT_EQ(a.mColorMult, b.mColorMult);
    EXPECT_EQ(a.mColorAdd, b.mColorAdd);
    EXPECT_EQ(a.mImageFileName, b.mImageFileName);
    EXPECT_EQ(a.mImage.mEntry, b.mImage.mEntry);
    EXPECT_EQ(a.mDrawMode, b.mDrawMode);
    EXPECT_EQ(a.mOffset, b.mOffset);
    EXPECT_EQ(a.mSpacing, b.mSpacing);
    EXPECT_EQ(a.mMinPointSize, b.mMinPointSize);
    EXPECT_EQ(a.mMaxPointSize, b.mMaxPointSize);
    EXPECT_EQ(a.mPointSize, b.mPointSize);
    EXPECT_EQ(a.mAscent, b.mAscent);
    EXPECT_EQ(a.mAscentPadding, b.mAscentPadding);
    EXPECT_EQ(a.mHeight, b.mHeight);
    EXPECT_EQ(a.mDefaultHeight, b.mDefaultHeight);
    EXPECT_EQ(a.mLineSpacingOffset, b.mLineSpacingOffset);
    EXPECT_EQ(a.mBaseOrder, b.mBaseOrder);
    EXPECT_EQ(a.mUseAlphaCorrection, b.mUseAlphaCorrection);
    EXPECT_EQ(a.mMaxCharHeight, b.mMaxCharHeight);
    EXPECT_EQ(a.mTallestCharOffsetY, b.mTallestCharOffsetY);
}

void ExpectSameFontData(const Tando::FontData& a, const Tando::FontData& b)
{
    EXPECT_EQ(a.mDefaultPointSize, b.mDefaultPointSize);
    ASSERT_EQ(a.mCharMapCount, b.mCharMapCount);
    for (int i = 0; i < a.mCharMapCount; ++i) {
        EXPECT_EQ(a.mCharMap[i].mSrcChar, b.mCharMap[i].mSrcChar);
        EXPECT_EQ(a.mCharMap[i].mDestChar, b.mCharMap[i].mDestChar);
    }
    // Equal sizes let the loop below test only a's iterator while it advances both.
    ASSERT_EQ(a.mFontLayerList.size(), b.mFontLayerList.size());
    auto ia = a.mFontLayerList.begin();
    auto ib = b.mFontLayerList.begin();
    for (; ia != a.mFontLayerList.end(); ++ia, ++ib)
        ExpectSameLayer(*ia, *ib);
    // With equal sizes, finding each of a's names in b proves that both maps hold the same names.
    ASSERT_EQ(a.mFontLayerMap.size(), b.mFontLayerMap.size());
    for (const auto& entry : a.mFontLayerMap) {
        auto other = b.mFontLayerMap.find(entry.first);
        ASSERT_NE(other, b.mFontLayerMap.end()) << entry.first;
        // Checks that a name leads to the matching layer; in the sample the base orders, 0 for
        // FILL and -1 for SHADOW, tell the two apart.
        EXPECT_EQ(entry.second->mBaseOrder, other->second->mBaseOrder);
    }
}

// The folder is created before it is resolved, since canonical() fails on a path that does not
// exist.
std::string UseFreshResourceDir()
{
    std::filesystem::path dir = std::filesystem::path(ImageFixtures::ScratchDir()) / "res";
    std::filesystem::create_directories(dir);
    // As the resource folder is named: resolved, with a trailing '/'.
    std::string resolved = std::filesystem::canonical(dir).string() + "/";
    Tando::SetResourceDirOption(resolved);
    return resolved;
}

TandoTest::GLTestContext* FontTest::sGL = nullptr;

void FontTest::SetUpTestSuite()
{
    // Googletest calls this once per suite, and suites derived from FontTest share the one
    // pointer.
    if (sGL == nullptr)
        sGL = new TandoTest::GLTestContext();
}

void FontTest::TearDownTestSuite()
{
    delete sGL;
    // Cleared so that a later suite in the same program builds a new context instead of using the
    // deleted one.
    sGL = nullptr;
}

void FontTest::SetUp()
{
    // On failure the test body is skipped but TearDown still runs; mApp is then null, and
    // resetting it does nothing.
    ASSERT_TRUE(sGL->IsReady()) << sGL->Failure();
    sGL->MakeMainFrameBufferCurrent();
    mResourceDir = UseFreshResourceDir();
    mApp = std::make_unique<TandoTest::TestApplication>();
}

void FontTest::TearDown()
{
    // The application goes while the GL context still exists, as that is deleted only after the
    // suite's last test.
    mApp.reset();
    Tando::SetResourceDirOption(std::string());
}

} // namespace FontFixtures
