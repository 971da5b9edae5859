// Fonts baked from the DejaVu faces, loaded through the framework's binary
// font reader and drawn on Mesa: the layers their users need, Latin-1 and
// punctuation, kerning, the full-colour picture name, glyphs that land
// inside the text's box in the fill and outline colours, and one picture for
// the layers fonts paint alike (in the game's bundle too).

#include "tools/bundle/FontBaker.h"

#include "ImageLib/Image.h"
#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "support/FontFixtures.h"
#include "tools/bundle/ProvisionalPlan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

using Tando::Color;
using Tando::FontLayer;
using Tando::ImageFont;
using TandoTest::Pixel;
using ZindleBundle::BakedFont;
using ZindleBundle::BakeFont;
using ZindleBundle::FontSpec;

namespace {

// Gives the tests the round trip: Bake writes a design's files and loads them back as a font, Draw
// puts a string on a cleared screen and reads the pixels, and the small helpers find layers and
// pictures by name.
class FontBakerTest : public FontFixtures::FontTest {
protected:
    std::unique_ptr<ImageFont> Bake(const FontSpec& design, BakedFont* baked)
    {
        std::string error;
        // EXPECT is used because the framework's ASSERT macros return without a value and cannot
        // stand in a function that returns one. A failed bake is therefore reported and the load
        // still attempted.
        EXPECT_TRUE(BakeFont(design, mResourceDir, baked, &error)) << error;
        // The baker gives paths relative to the resource directory, so the directory is put in
        // front.
        auto font = std::make_unique<ImageFont>(mApp.get(), mResourceDir + baked->mDatPath);
        EXPECT_TRUE(font->mFontData->mInitialized);
        return font;
    }

    // Returns a pointer into the font's own layer list, valid as long as the font lives, or null
    // when no layer has that name.
    static const FontLayer* Layer(const ImageFont& font, const std::string& name)
    {
        for (const FontLayer& layer : font.mFontData->mFontLayerList)
            if (layer.mLayerName == name)
                return &layer;
        return nullptr;
    }

    // The baked picture of the font's layer, as its file is named.
    static std::string PicturePath(const FontSpec& design, const BakedFont& baked, const std::string& layer)
    {
        // mImagePaths runs parallel to the design's layers: the path at index i belongs to layer
        // i. A name the design lacks gives an empty string.
        for (size_t i = 0; i < design.mLayers.size(); ++i)
            if (design.mLayers[i].mName == layer)
                return baked.mImagePaths[i];
        return std::string();
    }

    // Turns the layer's image holder into a plain pointer, so tests can tell by address whether
    // two layers use the same image.
    static Tando::DDImage* Picture(const FontLayer* layer) { return layer->mImage; }

    static std::vector<const FontLayer*> Layers(const ImageFont& font)
    {
        // Keeps the order of the font's list and allows indexing. The pointers lead into the font,
        // which must outlive them.
        std::vector<const FontLayer*> layers;
        for (const FontLayer& layer : font.mFontData->mFontLayerList)
            layers.push_back(&layer);
        return layers;
    }

    // Starts from a known state each time, because one test draws twice and compares the pictures.
    TandoTest::PixelImage Draw(ImageFont& font, const std::wstring& text, int x, int y)
    {
        // Clearing to transparent lets the tests take alpha 0 to mean that nothing was drawn
        // there.
        sGL->ClearMainFrameBuffer(Pixel{0, 0, 0, 0});
        // Vertices, colours, draw target and transforms are globals of the batch; anything left
        // from an earlier draw would end up in this picture.
        Tando::VertexCount = 0;
        Tando::ColorsCount = 0;
        Tando::CurrentPrimitive = -1;
        Tando::LastDrawTarget = 0;
        Tando::gTransformStack.clear();
        Tando::SetWorldRotation(90.0f);
        Tando::InitGraphics();
        Tando::BeginFrame();
        Tando::Graphics g;
        // White, so the colours read back are those of the layers themselves.
        g.SetColor(Color(255, 255, 255, 255));
        g.SetFont(&font);
        g.DrawString(text, x, y);
        // Drawing is batched, so the string reaches the frame buffer for certain only after the
        // flush; reading earlier could miss it.
        Tando::FlushGraphics();
        return sGL->ReadLogicalImage();
    }
};

} // namespace

TEST_F(FontBakerTest, ButtonFontHasItsThreeLayersAndEveryCharacter)
{
    BakedFont baked;
    auto font = Bake(ZindleBundle::ButtonFont(), &baked);
    std::vector<const FontLayer*> layers = Layers(*font);
    // Stops here on a wrong count, since the three layers are indexed below.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0]->mLayerName, "OUTLINE");
    EXPECT_EQ(layers[1]->mLayerName, "MAIN");
    EXPECT_EQ(layers[2]->mLayerName, "GLOSS");
    // The outline lies under the fill and the gloss over it.
    EXPECT_LT(layers[0]->mBaseOrder, layers[1]->mBaseOrder);
    // Base orders must rise as outline, fill, gloss, because the higher one is painted later and
    // covers the lower.
    EXPECT_GT(layers[2]->mBaseOrder, layers[1]->mBaseOrder);

    // A lower bound, so the baker may add characters without breaking the test. The loop then
    // holds each layer to the count actually baked.
    EXPECT_GE(baked.mGlyphCount, 191);
    for (const FontLayer* layer : layers) {
        EXPECT_EQ(layer->mCharDataCount, baked.mGlyphCount);
        EXPECT_NE(static_cast<Tando::DDImage*>(layer->mImage), nullptr) << layer->mLayerName;
        // A sample from plain ASCII, Latin-1 and typographic punctuation, looked up in each layer,
        // because a character missing from one layer would be drawn incomplete.
        for (wchar_t ch : std::wstring(L"Az09 !?.,'\"-:;()é€…–—“”‘’©ÿ¿"))
            EXPECT_NE(const_cast<FontLayer*>(layer)->GetCharData(ch), nullptr)
                << layer->mLayerName << " U+" << std::hex << static_cast<unsigned>(ch);
    }
    // Outline glyphs are larger than the fill's, with the same advance.
    FontLayer* outline = const_cast<FontLayer*>(layers[0]);
    // GetCharData is not const, hence the casts; the test does not change the layers.
    FontLayer* fill = const_cast<FontLayer*>(layers[1]);
    // mImageRect is the size of the picture and mWidth the step to the next letter. The outline
    // needs a wider picture, but with a different step it would drift away from its fill along the
    // string.
    EXPECT_GT(outline->GetCharData(L'H')->mImageRect.mWidth, fill->GetCharData(L'H')->mImageRect.mWidth);
    EXPECT_EQ(outline->GetCharData(L'H')->mWidth, fill->GetCharData(L'H')->mWidth);
}

// Checks kerning twice: as a stored pair with a negative offset, and by its effect on a measured
// string.
TEST_F(FontBakerTest, KerningPairsPullLettersTogether)
{
    BakedFont baked;
    auto font = Bake(ZindleBundle::PlainFont("Kerned", "DejaVuSans.ttf", 28, 0xFFFFFF), &baked);
    EXPECT_GT(baked.mKernCount, 0);
    FontLayer& layer = font->mFontData->mFontLayerList.front();
    Tando::KernPair* pair = layer.LookupKerningInfo(L'V', L'A');
    ASSERT_NE(pair, nullptr);
    EXPECT_LT(pair->mOffset, 0);
    // With advances of 19 each and an offset of -2, the pair would measure 36 instead of 38.
    EXPECT_LT(font->StringWidth(L"AV"), font->CharWidth(L'A') + font->CharWidth(L'V'));
    // The control case: two letters without kerning measure exactly the sum of their advances.
    EXPECT_EQ(font->StringWidth(L"HH"), 2 * font->CharWidth(L'H'));
}

// The last argument asks for full colour, which is carried by the picture's name. The test follows
// that name from the file to the loaded format, and then to the drawn pixels.
TEST_F(FontBakerTest, GradientFillKeepsFullColourThroughItsPictureName)
{
    BakedFont baked;
    auto font = Bake(ZindleBundle::GradientHeadlineFont("Grad", 0xFFFF00, 0xFF0000, true), &baked);
    std::vector<const FontLayer*> layers = Layers(*font);
    ASSERT_EQ(layers.size(), 2u);
    // The layer stores the name without its extension, and the name comes from the design, not
    // from the font's own name, Grad.
    EXPECT_EQ(layers[1]->mImageFileName, mResourceDir + "fonts/1024x768/Overload24-Gradient");
    EXPECT_TRUE(std::filesystem::exists(mResourceDir + "fonts/1024x768/Overload24-Gradient.png"));
    Tando::DDImage* image = layers[1]->mImage;
    ASSERT_NE(image, nullptr);
    // Eight bits a channel for the gradient against four for the outline. Four bits allow 16
    // steps, too few for a smooth run of colour, while a flat outline loses nothing.
    EXPECT_EQ(image->mFormat, PIXEL_FORMAT_RGBA8888);
    Tando::DDImage* outline = layers[0]->mImage;
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->mFormat, PIXEL_FORMAT_RGBA4444);

    // Drawn, the top of a tall letter is yellower than its foot.
    TandoTest::PixelImage shown = Draw(*font, L"I", 100, 100);
    // -1 marks that no row has been found yet.
    int top = -1, bottom = -1;
    for (int y = 40; y < 120; ++y)
        for (int x = 95; x < 130; ++x) {
            Pixel p = shown.At(x, y);
            // Looks for solid fill pixels. The colours run from FFFF00 to FF0000, so red stays
            // high all the way down, while the dark outline fails the red test.
            if (p.a == 255 && p.r > 200 && p.g > 0) {
                if (top < 0)
                    top = y;
                // Overwritten by each later match, so it ends as the lowest row.
                bottom = y;
            }
        }
    ASSERT_GT(bottom, top);
    auto greenAt = [&](int y) {
        // Takes the strongest green of the row, because pixels at the letter's side are mixed with
        // the outline and would read too dark.
        int best = 0;
        for (int x = 95; x < 130; ++x)
            if (shown.At(x, y).a == 255 && shown.At(x, y).r > 200)
                best = std::max(best, static_cast<int>(shown.At(x, y).g));
        return best;
    };
    // Red is the same at both ends, so green alone tells the height. Two rows in from each end
    // avoids the blended edge, and the margin of 40 asks for a clear difference: 220 over 30
    // passes, 60 over 30 does not.
    EXPECT_GT(greenAt(top + 2), greenAt(bottom - 2) + 40);
}

TEST_F(FontBakerTest, OutlinedGlyphsDrawInsideTheTextBoxInBothColours)
{
    BakedFont baked;
    auto font = Bake(ZindleBundle::OutlinedFont("Outlined", "DejaVuSans-Bold.ttf", 32, 0xFFFFFF, 2), &baked);
    const std::wstring text = L"Hé!";
    int width = font->StringWidth(text);
    ASSERT_GT(width, 20);
    const int x = 200, y = 120;
    TandoTest::PixelImage shown = Draw(*font, text, x, y);
    int fill = 0, outline = 0, outside = 0;
    // The scanned area is wider than the text box on all sides, so that stray pixels can be found
    // at all.
    for (int py = 0; py < 240; ++py)
        for (int px = 150; px < 350; ++px) {
            Pixel p = shown.At(px, py);
            if (p.a == 0)
                continue;
            // y is the baseline, with the ascent above it and the descent below. The three spare
            // pixels leave room for the outline: a width of 60 from x = 200 accepts columns 197 to
            // 263.
            bool inBox = px >= x - 3 && px <= x + width + 3 && py >= y - font->GetAscent() - 3 &&
                         py <= y + font->GetDescent() + 3;
            if (!inBox)
                ++outside;
            // Only fully opaque, nearly pure pixels count for either colour; blended edge pixels
            // count for neither, but still have to lie inside the box.
            if (p.a == 255 && p.r > 240 && p.g > 240 && p.b > 240)
                ++fill;
            if (p.a == 255 && p.r < 20 && p.g < 20 && p.b < 20)
                ++outline;
        }
    EXPECT_GT(fill, 50);
    EXPECT_GT(outline, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(FontBakerTest, BadSpecsAreRefused)
{
    BakedFont baked;
    std::string error;
    FontSpec missing = ZindleBundle::PlainFont("Missing", "NoSuchFace.ttf", 20, 0xFFFFFF);
    EXPECT_FALSE(BakeFont(missing, mResourceDir, &baked, &error));
    // The message has to name the missing face, so that whoever wrote the design can find it.
    EXPECT_NE(error.find("NoSuchFace"), std::string::npos);

    FontSpec twice = ZindleBundle::PlainFont("Twice", "DejaVuSans.ttf", 20, 0xFFFFFF);
    // Repeats the first layer with its name, which would leave two layers claiming one name.
    twice.mLayers.push_back(twice.mLayers.front());
    // Emptied so that the check below speaks of this refusal and not of the one before.
    error.clear();
    EXPECT_FALSE(BakeFont(twice, mResourceDir, &baked, &error));
    EXPECT_FALSE(error.empty());
    // The refused font must not leave a data file that a later load could pick up.
    EXPECT_FALSE(std::filesystem::exists(mResourceDir + "fonts/1024x768/Twice.dat"));
}

TEST_F(FontBakerTest, FontsThatPaintALayerAlikeShareOnePicture)
{
    const char* face = "DejaVuSans-Bold.ttf";
    const std::wstring text = L"Shared Ag";
    // The outlined font baked on its own, as the reference picture.
    BakedFont alone;
    // Baked through the helper, which passes no record of written pictures, so this font shares
    // nothing and can serve as the reference. Its separate name keeps its files apart from the
    // twin's.
    auto aloneFont = Bake(ZindleBundle::OutlinedFont("Alone", face, 20, 0xFFFFFF, 2), &alone);
    const TandoTest::PixelImage expected = Draw(*aloneFont, text, 100, 100);

    // A plain font and the same font outlined paint the same fill.
    ZindleBundle::WrittenLayerPictures written;
    std::string error;
    const FontSpec plainSpec = ZindleBundle::PlainFont("Plain", face, 20, 0xFFFFFF);
    const FontSpec twinSpec = ZindleBundle::OutlinedFont("PlainOutline", face, 20, 0xFFFFFF, 2);
    BakedFont plain, twin;
    // Order matters: the plain font is baked first and writes the fill, and the twin, given the
    // same record, finds it there and names that file instead of writing its own.
    ASSERT_TRUE(BakeFont(plainSpec, mResourceDir, &plain, &error, &written)) << error;
    ASSERT_TRUE(BakeFont(twinSpec, mResourceDir, &twin, &error, &written)) << error;
    EXPECT_EQ(PicturePath(twinSpec, twin, "MAIN"), PicturePath(plainSpec, plain, "MAIN"));
    EXPECT_FALSE(std::filesystem::exists(mResourceDir + "fonts/1024x768/PlainOutline_MAIN.png"));
    // The outline has no counterpart in the plain font, so it is written under the twin's own
    // name.
    EXPECT_EQ(PicturePath(twinSpec, twin, "OUTLINE"), "fonts/1024x768/PlainOutline_OUTLINE.png");
    EXPECT_TRUE(std::filesystem::exists(mResourceDir + "fonts/1024x768/PlainOutline_OUTLINE.png"));

    // Loaded, both fills draw from one texture, and the twin looks as it
    // does on its own.
    auto plainFont = std::make_unique<ImageFont>(mApp.get(), mResourceDir + plain.mDatPath);
    auto twinFont = std::make_unique<ImageFont>(mApp.get(), mResourceDir + twin.mDatPath);
    const FontLayer* plainFill = Layer(*plainFont, "MAIN");
    const FontLayer* twinFill = Layer(*twinFont, "MAIN");
    const FontLayer* twinOutline = Layer(*twinFont, "OUTLINE");
    ASSERT_TRUE(plainFill && twinFill && twinOutline);
    ASSERT_NE(Picture(plainFill), nullptr);
    // The same address means one image in memory, not two equal ones.
    EXPECT_EQ(Picture(twinFill), Picture(plainFill));
    EXPECT_NE(Picture(twinOutline), Picture(plainFill));
    const TandoTest::PixelImage shown = Draw(*twinFont, text, 100, 100);
    int differ = 0, drawn = 0;
    for (int y = 60; y < 130; ++y)
        for (int x = 90; x < 300; ++x) {
            // Counting drawn pixels guards the comparison: two blank pictures would also differ
            // nowhere.
            drawn += shown.At(x, y).a != 0;
            differ += !(shown.At(x, y) == expected.At(x, y));
        }
    EXPECT_GT(drawn, 200);
    EXPECT_EQ(differ, 0);
}

TEST_F(FontBakerTest, APictureNamedByTheDesignIsNeverShared)
{
    // The full-colour gradient and a 16-bit one of the same colours paint the
    // same fill; the full-colour name means a format, so the other keeps its
    // own picture. Their outlines are alike and shared.
    ZindleBundle::WrittenLayerPictures written;
    std::string error;
    // The two designs differ in name and in the last argument, so the colours give no reason to
    // keep the fills apart.
    const FontSpec fullSpec = ZindleBundle::GradientHeadlineFont("Full", 0xFFFF00, 0xFF0000, true);
    const FontSpec plainSpec = ZindleBundle::GradientHeadlineFont("Sixteen", 0xFFFF00, 0xFF0000, false);
    BakedFont full, sixteen;
    ASSERT_TRUE(BakeFont(fullSpec, mResourceDir, &full, &error, &written)) << error;
    // Baked second and with the same record, so it could have taken over the full-colour fill if
    // sharing went by looks alone.
    ASSERT_TRUE(BakeFont(plainSpec, mResourceDir, &sixteen, &error, &written)) << error;
    EXPECT_EQ(PicturePath(fullSpec, full, "MAIN"), "fonts/1024x768/Overload24-Gradient.png");
    EXPECT_EQ(PicturePath(plainSpec, sixteen, "MAIN"), "fonts/1024x768/Sixteen_MAIN.png");
    EXPECT_EQ(PicturePath(plainSpec, sixteen, "OUTLINE"), PicturePath(fullSpec, full, "OUTLINE"));

    auto fullFont = std::make_unique<ImageFont>(mApp.get(), mResourceDir + full.mDatPath);
    auto sixteenFont = std::make_unique<ImageFont>(mApp.get(), mResourceDir + sixteen.mDatPath);
    ASSERT_TRUE(Layer(*fullFont, "MAIN") && Layer(*sixteenFont, "MAIN"));
    Tando::DDImage* fullFill = Picture(Layer(*fullFont, "MAIN"));
    Tando::DDImage* sixteenFill = Picture(Layer(*sixteenFont, "MAIN"));
    ASSERT_TRUE(fullFill && sixteenFill);
    EXPECT_EQ(fullFill->mFormat, PIXEL_FORMAT_RGBA8888);
    // Had the fill been shared, this font would have loaded it in the full-colour format.
    EXPECT_EQ(sixteenFill->mFormat, PIXEL_FORMAT_RGBA4444);
}

// Every font picture is a texture while the game runs, so none of the game's
// is written twice: fonts that paint a layer alike name one picture.
TEST(GameFonts, NoTwoPicturesAreAlike)
{
    // Reads the game's built bundle, not a test directory. A missing folder makes the iterator
    // throw, which fails the test.
    const std::filesystem::path folder = std::filesystem::path(ZINDLE_BUNDLE_DIR) / "fonts/1024x768";
    std::map<std::string, std::string> seen; // size and pixels -> file
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".png")
            continue;
        // The loaded picture belongs to the caller, so the pointer goes straight into a
        // unique_ptr.
        std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(entry.path().string(), true));
        ASSERT_NE(picture, nullptr) << entry.path();
        ++pictures;
        // The size goes in front because equal bytes can belong to different shapes: 16 by 32 and
        // 32 by 16 both take 2048 bytes at four a pixel.
        std::string key = std::to_string(picture->mWidth) + "x" + std::to_string(picture->mHeight) + ":";
        key.append(reinterpret_cast<const char*>(picture->GetBits()),
                   static_cast<size_t>(picture->mWidth) * static_cast<size_t>(picture->mHeight) * 4);
        // The whole pixel data is the key, so a match means identical pictures. On a repeat,
        // emplace hands back the earlier entry, whose file name goes into the message.
        auto inserted = seen.emplace(std::move(key), entry.path().filename().string());
        EXPECT_TRUE(inserted.second) << entry.path().filename().string() << " is " << inserted.first->second
                                     << " again";
    }
    // Guards against passing on a folder with few or no pictures in it.
    EXPECT_GT(pictures, 20);
}
