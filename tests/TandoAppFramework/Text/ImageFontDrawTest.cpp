// Measuring and drawing with the layered bitmap font: widths with spacing,
// kerning, scale and character mapping; where glyphs land; the order buckets;
// layer colours and draw modes; strings longer than the command pool; the
// lock order; and the same pixels from a descriptor font and a binary one.

#include "TandoAppFramework/Text/ImageFont.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/RenderCommand.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "support/BlockedThread.h"
#include "support/FontFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Tando::CharData;
using Tando::Color;
using Tando::FontLayer;
using Tando::Graphics;
using Tando::ImageFont;
using Tando::KernPair;
using Tando::TRect;
using TandoTest::Pixel;

namespace {

CharData Glyph(wchar_t ch, TRect<int> rect, int offsetX, int offsetY, int width, int order = 0)
{
    return FontFixtures::Glyph(ch, rect.mX, rect.mY, rect.mWidth, rect.mHeight, offsetX, offsetY, width, order);
}

// A font whose data is filled in memory instead of read from a file.
std::unique_ptr<ImageFont> MakeFont()
{
    auto font = std::make_unique<ImageFont>(static_cast<Tando::TandoAppBase*>(nullptr), std::string("in-memory"));
    font->mFontData->mInitialized = true;
    return font;
}

FontLayer& AddLayer(ImageFont& font, std::vector<CharData> glyphs, std::vector<KernPair> kerns = {})
{
    Tando::FontData* data = font.mFontData;
    data->mFontLayerList.emplace_back(data);
    FontLayer& layer = data->mFontLayerList.back();
    std::sort(glyphs.begin(), glyphs.end(), Tando::CompareCharData);
    layer.mCharData = new CharData[glyphs.size()];
    std::copy(glyphs.begin(), glyphs.end(), layer.mCharData);
    layer.mCharDataCount = static_cast<uint16_t>(glyphs.size());
    std::sort(kerns.begin(), kerns.end(), Tando::CompareKerningPairs);
    layer.mKerningPairs = new KernPair[kerns.size()];
    std::copy(kerns.begin(), kerns.end(), layer.mKerningPairs);
    layer.mKerningPairCount = static_cast<uint16_t>(kerns.size());
    font.mActiveListValid = false;
    return layer;
}

void SetCharMap(ImageFont& font, std::vector<Tando::CharMapping> map)
{
    std::sort(map.begin(), map.end(), Tando::CompareCharMap);
    Tando::FontData* data = font.mFontData;
    delete[] data->mCharMap;
    data->mCharMap = new Tando::CharMapping[map.size()];
    std::copy(map.begin(), map.end(), data->mCharMap);
    data->mCharMapCount = static_cast<int32_t>(map.size());
}

// Draws every active layer from the image (layers of in-memory fonts have
// none of their own).
void UseImage(ImageFont& font, Tando::Image* image)
{
    font.Prepare();
    for (Tando::ActiveFontLayer& active : font.mActiveLayerList)
        active.mScaledImage = image;
}

// A, 10 wide and B, 12 wide, spacing 1, the pair (A, B) -3.
std::unique_ptr<ImageFont> KernedFont()
{
    auto font = MakeFont();
    FontLayer& layer = AddLayer(*font,
                                {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 10), Glyph(L'B', {10, 0, 12, 10}, 0, 0, 12),
                                 Glyph(L' ', {0, 0, 0, 0}, 0, 0, 4)},
                                {FontFixtures::Kern(L'A', L'B', -3)});
    layer.mSpacing = 1;
    layer.mAscent = 10;
    return font;
}

TEST(ImageFontMeasureTest, WidthsWithSpacingAndKerning)
{
    auto font = KernedFont();
    const struct {
        const wchar_t* text;
        int width;
    } cases[] = {
        {L"A", 10}, {L"B", 12},    {L"AB", 20}, {L"BA", 23},           {L"ABA", 31},
        {L"", 0},   {L"A\tB", 23}, {L"\t", 0},  {L"A B", 10 + 5 + 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(font->StringWidth(c.text), c.width) << c.text;
    EXPECT_EQ(font->CharWidth(L'B'), 12);
    EXPECT_EQ(font->CharWidthKern(L'B', L'A'), 10);
    EXPECT_EQ(font->CharWidthKern(L'A', L'B'), 11);
    EXPECT_EQ(font->CharWidthKern(L'A', L'\t'), 11);
    // Only the low 16 bits of a character are looked up.
    EXPECT_EQ(font->CharWidth(static_cast<wchar_t>(0x10041)), 10);
}

TEST(ImageFontMeasureTest, MappedCharactersMeasureAsTheirSubstitutes)
{
    auto font = KernedFont();
    SetCharMap(*font, {{L'a', L'A'}, {L'b', L'B'}});
    EXPECT_EQ(font->StringWidth(L"ab"), 20);
    EXPECT_EQ(font->CharWidthKern(L'b', L'a'), 10);
}

TEST(ImageFontMeasureTest, TheWidestLayerGivesTheAdvance)
{
    auto font = MakeFont();
    AddLayer(*font, {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 10), Glyph(L'B', {0, 0, 9, 9}, 0, 0, 9)});
    FontLayer& outline = AddLayer(*font, {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 12)});
    outline.mSpacing = 2;
    EXPECT_EQ(font->CharWidth(L'A'), 12);
    // B is only in the first layer; after A the outline's spacing does not
    // apply to it.
    EXPECT_EQ(font->StringWidth(L"AB"), 12 + 9);
    EXPECT_EQ(font->StringWidth(L"AA"), 12 + 14);
    // A negative advance counts as 0.
    auto negative = MakeFont();
    AddLayer(*negative, {Glyph(L'A', {0, 0, 1, 1}, 0, 0, -5)});
    EXPECT_EQ(negative->StringWidth(L"AAA"), 0);
}

TEST(ImageFontMeasureTest, ScaledWidthsAndAscent)
{
    auto font = MakeFont();
    FontLayer& layer = AddLayer(*font, {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 11), Glyph(L'V', {0, 0, 10, 10}, 0, 0, 10)},
                                {FontFixtures::Kern(L'A', L'V', -3)});
    layer.mSpacing = 1;
    layer.mAscent = 11;
    layer.mHeight = 14;
    font->SetScale(1.5);
    // 16.5 rounds to 17; the kerned spacing is trunc(1 - 4.5) = -3.
    EXPECT_EQ(font->CharWidth(L'A'), 17);
    EXPECT_EQ(font->CharWidthKern(L'V', L'A'), 15 - 3);
    EXPECT_EQ(font->GetAscent(), 17);
    EXPECT_EQ(font->GetHeight(), 21);

    // A layer designed at 20 points, used at 10: half size.
    font->SetScale(1.0);
    layer.mPointSize = 20;
    font->SetPointSize(10);
    EXPECT_EQ(font->CharWidth(L'A'), 6);
    // The kerned spacing is trunc(1 - 1.5) = 0.
    EXPECT_EQ(font->CharWidthKern(L'V', L'A'), 5);
}

TEST(ImageFontMeasureTest, UnloadedFontMeasuresAndDrawsNothing)
{
    ImageFont font(static_cast<Tando::TandoAppBase*>(nullptr), std::string("missing.dat"));
    EXPECT_EQ(font.StringWidth(L"ABC"), 0);
    Graphics g;
    g.SetColor(Color(1, 2, 3, 4));
    std::list<TRect<int>> rects{TRect<int>(1, 1, 1, 1)};
    int width = 99;
    font.DrawStringEx(&g, 0, 20, L"ABC", Color::White, nullptr, &rects, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST(ImageFontMeasureTest, DrawnWidthAndGlyphPlacesWithoutImages)
{
    auto font = KernedFont();
    FontLayer& layer = font->mFontData->mFontLayerList.front();
    layer.mOffset = Tando::TPoint<int>(2, 3);
    Graphics g;
    std::list<TRect<int>> rects;
    int width = 0;
    font->DrawStringEx(&g, 100, 50, L"AB", Color::White, nullptr, &rects, &width);
    EXPECT_EQ(width, 20);
    ASSERT_EQ(rects.size(), 2u);
    // A at pen 100 + layer offset 2; top at 50 - (ascent 10 - 3).
    EXPECT_EQ(rects.front(), TRect<int>(102, 43, 10, 10));
    // B after A's 10, spacing 1 and kerning -3.
    EXPECT_EQ(rects.back(), TRect<int>(110, 43, 12, 10));

    // Scaled: positions are floored, advances truncated.
    font->SetScale(1.5);
    font->DrawStringEx(&g, 100, 50, L"AB", Color::White, nullptr, &rects, &width);
    // A: 100 + floor(2 * 1.5) = 103, 50 - floor(7 * 1.5) = 40; advance 15,
    // spacing 1 + trunc(-4.5) = -3.
    EXPECT_EQ(rects.front(), TRect<int>(103, 40, 10, 10));
    EXPECT_EQ(rects.back(), TRect<int>(115, 40, 12, 10));
    EXPECT_EQ(width, 15 - 3 + 18);
}

TEST(ImageFontMeasureTest, LongStringsAreDrawnAndMeasuredWhole)
{
    // More glyph layers than the command pool holds, one and three layers.
    for (int layers : {1, 3}) {
        auto font = MakeFont();
        for (int l = 0; l < layers; ++l)
            AddLayer(*font, {Glyph(L'A', {0, 0, 2, 2}, 0, 0, 3), Glyph(L'B', {0, 0, 2, 2}, 0, 0, 4)});
        std::wstring text;
        for (int i = 0; i < 10000; ++i)
            text += i % 3 == 0 ? L'B' : L'A';
        Graphics g;
        std::list<TRect<int>> rects;
        int width = 0;
        font->DrawStringEx(&g, 0, 10, text, Color::White, nullptr, &rects, &width);
        EXPECT_EQ(width, font->StringWidth(text));
        EXPECT_EQ(rects.size(), static_cast<size_t>(10000 * layers));
        EXPECT_EQ(rects.back().mX, width - (text.back() == L'B' ? 4 : 3));
    }
}

// The GL fixture: the font fixture's context, application and resource
// folder, with the renderer set up as a frame finds it and the graphics lock
// held, as in a frame.
class ImageFontDrawTest : public FontFixtures::FontTest {
protected:
    void SetUp() override
    {
        FontFixtures::FontTest::SetUp();
        if (HasFatalFailure())
            return;
        Tando::gRenderCritSec.Lock();
        Tando::GraphicsCritSect.Lock();
        mLocked = true;
        Tando::VertexCount = 0;
        Tando::ColorsCount = 0;
        Tando::CurrentPrimitive = -1;
        Tando::LastDrawTarget = 0;
        Tando::gTransformStack.clear();
        Tando::SetWorldRotation(90.0f);
        Tando::InitGraphics();
        Tando::BeginFrame();
        std::vector<uint32_t> white(64 * 16, 0xFFFFFFFFu);
        mWhite = std::make_unique<Tando::Image>(PIXEL_FORMAT_RGBA8888, 64, 16, white.data());
        mG.SetColor(Color::White);
    }

    void TearDown() override
    {
        mWhite.reset();
        if (mLocked) {
            Tando::FlushGraphics();
            Tando::GraphicsCritSect.Unlock();
            Tando::gRenderCritSec.Unlock();
        }
        FontFixtures::FontTest::TearDown();
    }

    Pixel At(int x, int y)
    {
        Tando::FlushGraphics();
        return sGL->ReadLogicalPixel(x, y);
    }

    bool mLocked = false;
    std::unique_ptr<Tando::Image> mWhite;
    Graphics mG;
};

const Pixel kClear{0, 0, 0, 0};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

TEST_F(ImageFontDrawTest, GlyphsLandOnTheBaselineInTheDrawingColour)
{
    auto font = KernedFont();
    UseImage(*font, mWhite.get());
    mG.SetColor(Color(0, 0, 255, 255));
    mG.Translate(5, 0);
    font->DrawString(&mG, 100, 50, L"AB", mG.GetColor(), TRect<int>());
    // A covers 105..114 x 40..49, B 115..126 (after 10 + 1 - 3 = 8: 113..124).
    EXPECT_EQ(At(105, 40), kBlue);
    EXPECT_EQ(At(112, 49), kBlue);
    EXPECT_EQ(At(124, 45), kBlue);
    EXPECT_EQ(At(125, 45), kClear);
    EXPECT_EQ(At(104, 45), kClear);
    EXPECT_EQ(At(110, 50), kClear);
    EXPECT_EQ(At(110, 39), kClear);
}

TEST_F(ImageFontDrawTest, ShadowGlyphsLieUnderEveryFillGlyph)
{
    auto font = MakeFont();
    // Fill, then a shadow reaching 5 pixels to the left, under the previous
    // character's fill.
    FontLayer& fill = AddLayer(*font, {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 10)});
    fill.mAscent = 10;
    fill.mColorMult = Color(0, 255, 0, 255);
    FontLayer& shadow = AddLayer(*font, {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 10)});
    shadow.mAscent = 10;
    shadow.mOffset = Tando::TPoint<int>(-5, 0);
    shadow.mBaseOrder = -1;
    shadow.mColorMult = Color(255, 0, 0, 255);
    UseImage(*font, mWhite.get());
    font->DrawString(&mG, 200, 50, L"AA", Color::White, TRect<int>());
    EXPECT_EQ(At(196, 45), kRed);   // the first shadow, alone
    EXPECT_EQ(At(207, 45), kGreen); // the second shadow under the first fill
    EXPECT_EQ(At(215, 45), kGreen);
}

TEST_F(ImageFontDrawTest, OrdersPickBucketsClampedToTheEnds)
{
    // Two layers draw the same glyph at the same place: the one drawn last
    // shows. Equal buckets keep the layers' list order.
    const struct {
        int firstOrder;
        int secondOrder;
        Pixel shown;
    } cases[] = {
        {0, 0, kRed},        {300, -200, kGreen}, {0, -1, kGreen},    {1000, 300, kRed},
        {-200, -1000, kRed}, {127, 128, kRed},    {-128, -129, kRed}, {-127, -128, kGreen},
    };
    for (const auto& c : cases) {
        auto font = MakeFont();
        FontLayer& first = AddLayer(*font, {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 10, c.firstOrder)});
        first.mAscent = 10;
        first.mColorMult = Color(0, 255, 0, 255);
        FontLayer& second = AddLayer(*font, {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 10)});
        second.mAscent = 10;
        second.mBaseOrder = c.secondOrder;
        second.mColorMult = Color(255, 0, 0, 255);
        UseImage(*font, mWhite.get());
        font->DrawString(&mG, 300, 50, L"A", Color::White, TRect<int>());
        EXPECT_EQ(At(305, 45), c.shown) << c.firstOrder << " " << c.secondOrder;
    }
}

TEST_F(ImageFontDrawTest, LayerColoursTintTheDrawingColour)
{
    const struct {
        Color draw;
        Color mult;
        Color add;
        Pixel shown;
    } cases[] = {
        {Color::White, Color(255, 0, 0, 255), Color(0, 0, 0, 0), kRed},
        {Color(200, 100, 50, 255), Color::White, Color(100, 0, 0, 0), Pixel{255, 100, 50, 255}},
        {Color(200, 100, 50, 255), Color(128, 255, 255, 255), Color(0, 10, 0, 0), Pixel{100, 110, 50, 255}},
        // Alpha too: half the drawing alpha, premultiplied on the screen.
        {Color::White, Color(255, 255, 255, 128), Color(0, 0, 0, 0), Pixel{128, 128, 128, 128}},
    };
    int x = 10;
    for (const auto& c : cases) {
        auto font = MakeFont();
        FontLayer& layer = AddLayer(*font, {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 10)});
        layer.mAscent = 10;
        layer.mColorMult = c.mult;
        layer.mColorAdd = c.add;
        UseImage(*font, mWhite.get());
        mG.SetColor(c.draw);
        font->DrawString(&mG, x, 100, L"A", c.draw, TRect<int>());
        Pixel p = At(x + 5, 95);
        EXPECT_NEAR(p.r, c.shown.r, 1) << x;
        EXPECT_NEAR(p.g, c.shown.g, 1) << x;
        EXPECT_NEAR(p.b, c.shown.b, 1) << x;
        EXPECT_NEAR(p.a, c.shown.a, 1) << x;
        // The context's colour is given back.
        EXPECT_EQ(mG.GetColor(), c.draw);
        x += 20;
    }
}

TEST_F(ImageFontDrawTest, LayerDrawModeAppliesToItsGlyphsOnly)
{
    auto font = MakeFont();
    FontLayer& layer = AddLayer(*font, {Glyph(L'A', {0, 0, 10, 10}, 0, 0, 10)});
    layer.mAscent = 10;
    layer.mDrawMode = 1;
    layer.mColorMult = Color(255, 0, 0, 255);
    UseImage(*font, mWhite.get());
    mG.SetColor(Color(0, 0, 255, 255));
    mG.FillRect(400, 40, 20, 10);
    mG.SetColor(Color::White);
    font->DrawString(&mG, 400, 50, L"A", Color::White, TRect<int>());
    EXPECT_EQ(At(405, 45), (Pixel{255, 0, 255, 255}));
    EXPECT_EQ(mG.GetDrawMode(), 0);
    EXPECT_FALSE(mG.GetColorizeImages());
}

TEST_F(ImageFontDrawTest, EmptyStringLeavesTheContextAsItWas)
{
    auto font = KernedFont();
    UseImage(*font, mWhite.get());
    mG.SetColor(Color(1, 2, 3, 4));
    mG.SetDrawMode(1);
    int width = 7;
    int before = Tando::VertexCount;
    font->DrawStringEx(&mG, 0, 50, L"", Color::White, nullptr, nullptr, &width);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(Tando::VertexCount, before);
    EXPECT_EQ(mG.GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(mG.GetDrawMode(), 1);
    EXPECT_FALSE(mG.GetColorizeImages());
}

TEST_F(ImageFontDrawTest, GlyphsPastTheFirstPoolFullAreDrawn)
{
    // Three layers of 1-pixel-wide glyphs: 9000 glyph layers, drawn in
    // pieces. The pen starts far left so that the last characters land on
    // the screen; the clip keeps the rest out.
    auto font = MakeFont();
    for (int l = 0; l < 3; ++l) {
        FontLayer& layer = AddLayer(*font, {Glyph(L'A', {0, 0, 1, 10}, 0, 0, 1)});
        layer.mAscent = 10;
        layer.mBaseOrder = l;
        layer.mColorMult = l == 2 ? Color(0, 255, 0, 255) : Color(255, 0, 0, 255);
    }
    UseImage(*font, mWhite.get());
    std::wstring text(3000, L'A');
    int width = 0;
    font->DrawStringEx(&mG, 10 - 2990, 50, text, Color::White, nullptr, nullptr, &width);
    EXPECT_EQ(width, 3000);
    for (int x = 10; x < 20; ++x)
        EXPECT_EQ(At(x, 45), kGreen) << x;
    EXPECT_EQ(At(20, 45), kClear);
}

TEST_F(ImageFontDrawTest, DescriptorAndBinaryFontsDrawTheSamePixels)
{
    FontFixtures::SampleFiles files = FontFixtures::WriteSampleFonts(mResourceDir);
    ImageFont descriptor(mApp.get(), files.descriptorPath);
    ImageFont binary(mApp.get(), files.datPath);
    ASSERT_TRUE(descriptor.mFontData->mInitialized);
    ASSERT_TRUE(binary.mFontData->mInitialized);
    ASSERT_TRUE(descriptor.AddTag("shadow"));
    ASSERT_TRUE(binary.AddTag("shadow"));

    const std::wstring text = L"AVB ab vAV";
    EXPECT_EQ(descriptor.StringWidth(text), binary.StringWidth(text));
    EXPECT_GT(descriptor.StringWidth(text), 0);

    auto draw = [&](ImageFont& font) {
        sGL->ClearMainFrameBuffer(kClear);
        Tando::InitGraphics();
        Tando::BeginFrame();
        Graphics g;
        g.SetColor(Color(255, 255, 255, 255));
        g.SetFont(&font);
        g.DrawString(text, 20, 40);
        Tando::FlushGraphics();
        return sGL->ReadLogicalImage();
    };
    TandoTest::PixelImage a = draw(descriptor);
    TandoTest::PixelImage b = draw(binary);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int drawn = 0;
    int differing = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (a.At(x, y) != kClear)
                ++drawn;
            if (a.At(x, y) != b.At(x, y))
                ++differing;
        }
    }
    EXPECT_GT(drawn, 200);
    EXPECT_EQ(differing, 0);
    // Nothing outside the text's box.
    for (int y = 0; y < a.height; y += 7) {
        for (int x = 0; x < a.width; x += 7) {
            if (x < 200 && y < 80)
                continue;
            ASSERT_EQ(a.At(x, y), kClear) << x << "," << y;
        }
    }
}

// Runs the body on a thread; a deadlock fails the program instead of hanging
// it.
void RunWithin(std::chrono::seconds limit, const std::function<void()>& body, const char* what)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        body();
        done = true;
    });
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!done) {
        std::fprintf(stderr, "deadlock: %s\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
    worker.join();
}

TEST(ImageFontLockTest, DrawingTakesTheFontLockBeforeTheGraphicsLock)
{
    auto font = KernedFont(); // no images: nothing reaches GL
    std::atomic<bool> drawDone{false};
    std::atomic<bool> fontLockTaken{false};

    RunWithin(
        std::chrono::seconds(60),
        [&] {
            Tando::GraphicsCritSect.Lock();
            std::atomic<pid_t> drawer{0};
            std::thread drawing([&] {
                Graphics g;
                drawer = TandoTest::CurrentThreadId();
                font->DrawString(&g, 0, 20, L"AB", Color::White, TRect<int>());
                drawDone = true;
            });
            while (!drawer)
                std::this_thread::yield();
            // The drawer waits for the graphics lock while it holds the font
            // lock: a thread that asks for the font lock then waits too.
            TandoTest::WaitUntilAsleepInALockOr(drawer, [&] { return drawDone.load(); });
            std::atomic<pid_t> prober{0};
            std::thread probing([&] {
                prober = TandoTest::CurrentThreadId();
                Tando::AutoCrit lock(Tando::gRenderCritSec);
                fontLockTaken = true;
            });
            while (!prober)
                std::this_thread::yield();
            TandoTest::WaitUntilAsleepInALockOr(prober, [&] { return fontLockTaken.load(); });
            EXPECT_FALSE(drawDone);
            EXPECT_FALSE(fontLockTaken);
            Tando::GraphicsCritSect.Unlock();
            drawing.join();
            probing.join();
            EXPECT_TRUE(drawDone);
            EXPECT_TRUE(fontLockTaken);
        },
        "font lock order");
}

TEST(ImageFontLockTest, FrameAndLoadingThreadDrawingTextNeverDeadlock)
{
    // The frame holds the font lock and then the graphics lock for its whole
    // draw, and draws text inside; the loading thread draws text and takes
    // the graphics lock alone for its textures.
    auto frameFont = KernedFont();
    auto loaderFont = KernedFont();
    RunWithin(
        std::chrono::seconds(60),
        [&] {
            std::thread loader([&] {
                Graphics g;
                for (int i = 0; i < 2000; ++i) {
                    loaderFont->DrawString(&g, 0, 20, L"ABAB", Color::White, TRect<int>());
                    Tando::AutoCrit textures(Tando::GraphicsCritSect);
                }
            });
            Graphics g;
            g.SetFont(frameFont.get());
            for (int i = 0; i < 2000; ++i) {
                Tando::AutoCrit fontLock(Tando::gRenderCritSec);
                Tando::AutoCrit frameLock(Tando::GraphicsCritSect);
                frameFont->DrawString(&g, 0, 20, L"BABA", Color::White, TRect<int>());
                g.WriteString(L"A^FF0000^B", 0, 40, -1, -1, true, 0, -1, -1);
            }
            loader.join();
        },
        "frame and loading thread");
}

} // namespace
