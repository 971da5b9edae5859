// Fonts baked from the DejaVu faces, loaded through the framework's binary
// font reader and drawn on Mesa: the layers their users need, Latin-1 and
// punctuation, kerning, the full-colour picture name, and glyphs that land
// inside the text's box in the fill and outline colours.

#include "tools/bundle/FontBaker.h"

#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "support/FontFixtures.h"
#include "tools/bundle/ProvisionalPlan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using Tando::Color;
using Tando::FontLayer;
using Tando::ImageFont;
using TandoTest::Pixel;
using ZindleBundle::BakedFont;
using ZindleBundle::BakeFont;
using ZindleBundle::FontSpec;

namespace {

class FontBakerTest : public FontFixtures::FontTest {
protected:
    std::unique_ptr<ImageFont> Bake(const FontSpec& design, BakedFont* baked)
    {
        std::string error;
        EXPECT_TRUE(BakeFont(design, mResourceDir, baked, &error)) << error;
        auto font = std::make_unique<ImageFont>(mApp.get(), mResourceDir + baked->mDatPath);
        EXPECT_TRUE(font->mFontData->mInitialized);
        return font;
    }

    static std::vector<const FontLayer*> Layers(const ImageFont& font)
    {
        std::vector<const FontLayer*> layers;
        for (const FontLayer& layer : font.mFontData->mFontLayerList)
            layers.push_back(&layer);
        return layers;
    }

    TandoTest::PixelImage Draw(ImageFont& font, const std::wstring& text, int x, int y)
    {
        sGL->ClearMainFrameBuffer(Pixel{0, 0, 0, 0});
        Tando::VertexCount = 0;
        Tando::ColorsCount = 0;
        Tando::CurrentPrimitive = -1;
        Tando::LastDrawTarget = 0;
        Tando::gTransformStack.clear();
        Tando::SetWorldRotation(90.0f);
        Tando::InitGraphics();
        Tando::BeginFrame();
        Tando::Graphics g;
        g.SetColor(Color(255, 255, 255, 255));
        g.SetFont(&font);
        g.DrawString(text, x, y);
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
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0]->mLayerName, "OUTLINE");
    EXPECT_EQ(layers[1]->mLayerName, "MAIN");
    EXPECT_EQ(layers[2]->mLayerName, "GLOSS");
    // The outline lies under the fill and the gloss over it.
    EXPECT_LT(layers[0]->mBaseOrder, layers[1]->mBaseOrder);
    EXPECT_GT(layers[2]->mBaseOrder, layers[1]->mBaseOrder);

    EXPECT_GE(baked.mGlyphCount, 191);
    for (const FontLayer* layer : layers) {
        EXPECT_EQ(layer->mCharDataCount, baked.mGlyphCount);
        EXPECT_NE(static_cast<Tando::DDImage*>(layer->mImage), nullptr) << layer->mLayerName;
        for (wchar_t ch : std::wstring(L"Az09 !?.,'\"-:;()é€…–—“”‘’©ÿ¿"))
            EXPECT_NE(const_cast<FontLayer*>(layer)->GetCharData(ch), nullptr)
                << layer->mLayerName << " U+" << std::hex << static_cast<unsigned>(ch);
    }
    // Outline glyphs are larger than the fill's, with the same advance.
    FontLayer* outline = const_cast<FontLayer*>(layers[0]);
    FontLayer* fill = const_cast<FontLayer*>(layers[1]);
    EXPECT_GT(outline->GetCharData(L'H')->mImageRect.mWidth, fill->GetCharData(L'H')->mImageRect.mWidth);
    EXPECT_EQ(outline->GetCharData(L'H')->mWidth, fill->GetCharData(L'H')->mWidth);
}

TEST_F(FontBakerTest, KerningPairsPullLettersTogether)
{
    BakedFont baked;
    auto font = Bake(ZindleBundle::PlainFont("Kerned", "DejaVuSans.ttf", 28, 0xFFFFFF), &baked);
    EXPECT_GT(baked.mKernCount, 0);
    FontLayer& layer = font->mFontData->mFontLayerList.front();
    Tando::KernPair* pair = layer.LookupKerningInfo(L'V', L'A');
    ASSERT_NE(pair, nullptr);
    EXPECT_LT(pair->mOffset, 0);
    EXPECT_LT(font->StringWidth(L"AV"), font->CharWidth(L'A') + font->CharWidth(L'V'));
    EXPECT_EQ(font->StringWidth(L"HH"), 2 * font->CharWidth(L'H'));
}

TEST_F(FontBakerTest, GradientFillKeepsFullColourThroughItsPictureName)
{
    BakedFont baked;
    auto font = Bake(ZindleBundle::GradientHeadlineFont("Grad", 0xFFFF00, 0xFF0000, true), &baked);
    std::vector<const FontLayer*> layers = Layers(*font);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[1]->mImageFileName, mResourceDir + "fonts/1024x768/Overload24-Gradient");
    EXPECT_TRUE(std::filesystem::exists(mResourceDir + "fonts/1024x768/Overload24-Gradient.png"));
    Tando::DDImage* image = layers[1]->mImage;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mFormat, PIXEL_FORMAT_RGBA8888);
    Tando::DDImage* outline = layers[0]->mImage;
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->mFormat, PIXEL_FORMAT_RGBA4444);

    // Drawn, the top of a tall letter is yellower than its foot.
    TandoTest::PixelImage shown = Draw(*font, L"I", 100, 100);
    int top = -1, bottom = -1;
    for (int y = 40; y < 120; ++y)
        for (int x = 95; x < 130; ++x) {
            Pixel p = shown.At(x, y);
            if (p.a == 255 && p.r > 200 && p.g > 0) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
    ASSERT_GT(bottom, top);
    auto greenAt = [&](int y) {
        int best = 0;
        for (int x = 95; x < 130; ++x)
            if (shown.At(x, y).a == 255 && shown.At(x, y).r > 200)
                best = std::max(best, static_cast<int>(shown.At(x, y).g));
        return best;
    };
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
    for (int py = 0; py < 240; ++py)
        for (int px = 150; px < 350; ++px) {
            Pixel p = shown.At(px, py);
            if (p.a == 0)
                continue;
            bool inBox = px >= x - 3 && px <= x + width + 3 && py >= y - font->GetAscent() - 3 &&
                         py <= y + font->GetDescent() + 3;
            if (!inBox)
                ++outside;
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
    EXPECT_NE(error.find("NoSuchFace"), std::string::npos);

    FontSpec twice = ZindleBundle::PlainFont("Twice", "DejaVuSans.ttf", 20, 0xFFFFFF);
    twice.mLayers.push_back(twice.mLayers.front());
    error.clear();
    EXPECT_FALSE(BakeFont(twice, mResourceDir, &baked, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(mResourceDir + "fonts/1024x768/Twice.dat"));
}
