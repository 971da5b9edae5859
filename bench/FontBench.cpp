// Text with the layered bitmap font on the real GL view (headless: SDL's
// offscreen driver and Mesa's software rasteriser): a screen of 40 lines of
// 80 characters in a three-layer font (shadow, outline, fill), and the
// word-wrapped height of a 10 KB text, which measures every character.

#include "LinuxShell/GameViewController.h"
#include "LinuxShell/HeapSettings.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "TandoAppFramework/Text/RenderCommand.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The allocator thresholds the game runs with, so the figures are the game's.
const bool gHeapConfigured = [] {
    Tando::ConfigureHeap();
    return true;
}();

constexpr int kLines = 40;
constexpr int kColumns = 80;
constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;

// Printable ASCII glyphs, 9 x 14 each, side by side in one white texture.
Tando::FontLayer& AddLayer(Tando::ImageFont& font, int offset, int baseOrder, const Tando::Color& mult)
{
    Tando::FontData* data = font.mFontData;
    data->mFontLayerList.emplace_back(data);
    Tando::FontLayer& layer = data->mFontLayerList.back();
    // 126 - 32 + 1 = 95 glyphs; a character's slot is its code minus 32.
    const int count = kLastChar - kFirstChar + 1;
    layer.mCharData = new Tando::CharData[count];
    layer.mCharDataCount = static_cast<uint16_t>(count);
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        Tando::CharData& glyph = layer.mCharData[c - kFirstChar];
        glyph.mChar = static_cast<uint16_t>(c);
        // Cells start every 10 pixels and are 9 wide, which leaves a one-pixel gap between
        // neighbours. The last glyph starts at 94 * 10 = 940 and ends at 949, inside the
        // 1024-pixel texture.
        glyph.mImageRect = Tando::TRect<int>((c - kFirstChar) * 10, 0, 9, 14);
        glyph.mWidth = c == ' ' ? 5 : 10;
    }
    // A few kerning pairs, sorted by key.
    static const wchar_t kPairs[][2] = {{L'A', L'V'}, {L'T', L'o'}, {L'V', L'A'}, {L'W', L'a'}};
    layer.mKerningPairs = new Tando::KernPair[4];
    layer.mKerningPairCount = 4;
    for (int i = 0; i < 4; ++i) {
        layer.mKerningPairs[i].mKey = Tando::KernPair::MakeKey(kPairs[i][0], kPairs[i][1]);
        layer.mKerningPairs[i].mOffset = -1;
    }
    // The table above is in letter order; sorting with the framework's own comparison gives key
    // order whatever way MakeKey packs the two characters.
    std::sort(layer.mKerningPairs, layer.mKerningPairs + 4, Tando::CompareKerningPairs);
    layer.mOffset = Tando::TPoint<int>(offset, offset);
    layer.mBaseOrder = baseOrder;
    layer.mColorMult = mult;
    layer.mAscent = 12;
    layer.mHeight = 16;
    layer.mSpacing = 1;
    return layer;
}

// The GL view, a white glyph texture and the font, made once.
struct Setup {
    // Members are destroyed in reverse order: the font, whose active layers point at the glyph
    // image, goes first, then the image, then the controller whose view was set up before the
    // texture was made.
    GameViewController controller;
    std::unique_ptr<Tando::Image> glyphs;
    std::unique_ptr<Tando::ImageFont> font;
    bool ready = false;

    Setup()
    {
        // The font comes before the view, so it is there for measuring text even when one of the
        // returns below leaves the view unmade.
        font =
            std::make_unique<Tando::ImageFont>(static_cast<Tando::TandoAppBase*>(nullptr), std::string("bench-font"));
        font->mFontData->mInitialized = true;
        AddLayer(*font, 2, -1, Tando::Color(0, 0, 0, 160));      // shadow
        AddLayer(*font, 1, 0, Tando::Color(40, 40, 120, 255));   // outline
        AddLayer(*font, 0, 1, Tando::Color(255, 255, 255, 255)); // fill
        font->SetPointSize(0);
        font->Prepare();

        // The last argument 0 keeps a driver already chosen in the environment. The variable has
        // to be in place before LoadView, where the view is brought up.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!controller.LoadView(1024, 768, "Zindle bench"))
            return;
        if (!controller.View()->CreateSurface(Tando::GetPhysicalDisplayWidth(), Tando::GetPhysicalDisplayHeight()))
            return;
        std::vector<uint32_t> white(1024 * 16, 0xFFFFFFFFu);
        glyphs = std::make_unique<Tando::Image>(PIXEL_FORMAT_RGBA8888, 1024, 16, white.data());
        for (Tando::ActiveFontLayer& active : font->mActiveLayerList)
            active.mScaledImage = glyphs.get();
        Tando::SetWorldRotation(90.0f);
        Tando::InitGraphics();
        ready = true;
    }
};

Setup& GetSetup()
{
    // Built on the first call and shared by both benchmarks; a failed view is not tried again.
    static Setup setup;
    return setup;
}

std::vector<std::wstring> ScreenLines()
{
    std::vector<std::wstring> lines;
    for (int l = 0; l < kLines; ++l) {
        std::wstring line;
        for (int c = 0; c < kColumns; ++c)
            line += static_cast<wchar_t>(kFirstChar + (l * 7 + c * 13) % (kLastChar - kFirstChar + 1));
        lines.push_back(line);
    }
    return lines;
}

void BM_TextScreen(benchmark::State& state)
{
    Setup& s = GetSetup();
    if (!s.ready) {
        state.SkipWithError("no GL view");
        return;
    }
    const std::vector<std::wstring> lines = ScreenLines();
    uint64_t drawCalls = 0;
    double milliseconds = 0.0;
    for (auto _ : state) {
        // gBatchDrawCalls is a running total, so the frame's own count is the difference across
        // it.
        uint64_t before = Tando::gBatchDrawCalls;
        auto start = std::chrono::steady_clock::now();
        {
            // A frame: the font lock first, then the graphics lock.
            Tando::AutoCrit fontLock(Tando::gRenderCritSec);
            Tando::AutoCrit frameLock(Tando::GraphicsCritSect);
            Tando::BeginFrame();
            Tando::Graphics g;
            g.SetFont(s.font.get());
            g.SetColor(Tando::Color(255, 230, 160, 255));
            // Lines sit 19 apart; the last is drawn at 16 + 39 * 19 = 757, within the 768-high
            // view.
            for (int l = 0; l < kLines; ++l)
                g.DrawString(lines[l], 4, 16 + l * 19);
            Tando::EndFrame();
            // GL may still be drawing when the calls return; waiting here puts the pixel work
            // inside the measured time.
            glFinish();
        }
        auto end = std::chrono::steady_clock::now();
        milliseconds += std::chrono::duration<double, std::milli>(end - start).count();
        drawCalls += Tando::gBatchDrawCalls - before;
    }
    // Worked out, not measured: one quad per character and layer, spaces included, 40 * 80 * 3 =
    // 9600.
    state.counters["glyph_quads_per_frame"] = kLines * kColumns * 3;
    state.counters["draw_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["ms_per_frame"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
}

// Wall time, so that work the rasteriser does on other threads counts as well as this thread's.
BENCHMARK(BM_TextScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

// Needs only the font, so it does not look at ready.
void BM_WrappedHeight10KB(benchmark::State& state)
{
    Setup& s = GetSetup();
    // Words of 2 to 9 letters, with a colour code now and then: 10 KB.
    std::wstring text;
    // The length is checked between words, so the text can run a few characters past 10240; the
    // counter below reports the real length.
    for (int i = 0; text.size() < 10240; ++i) {
        if (i % 25 == 24)
            text += L"^FF8000^";
        // Lengths run 2, 7, 4, 9 and so on: word 3 is 2 + 15 % 8 = 9 letters 'd'.
        text += std::wstring(2 + (i * 5) % 8, static_cast<wchar_t>(L'a' + i % 26));
        text += i % 40 == 39 ? L'\n' : L' ';
    }
    Tando::Graphics g;
    g.SetFont(s.font.get());
    int height = 0;
    for (auto _ : state) {
        height = g.GetWordWrappedHeight(600, text, -1, nullptr, -1);
        benchmark::DoNotOptimize(height);
    }
    state.counters["characters"] = static_cast<double>(text.size());
    state.counters["height"] = height;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_WrappedHeight10KB)->Unit(benchmark::kMicrosecond);

} // namespace
