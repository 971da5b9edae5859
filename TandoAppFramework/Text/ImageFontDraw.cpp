// Measuring and drawing of the layered bitmap font. Drawing takes two passes:
// the first lays out every glyph of every active layer and queues it in the
// bucket of its order; the second draws the buckets from the lowest order up,
// so all shadow glyphs of a string lie under all fill glyphs.
//
// Font files and texts are untrusted: every sum of metrics is formed in 64
// bits and every conversion to int is clamped, and a string of any length is
// drawn whole, in pieces that fit the fixed command pool.

#include "TandoAppFramework/Text/ImageFont.h"

#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Text/RenderCommand.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace Tando {

RenderCommand gRenderCommandPool[RENDER_COMMAND_POOL_SIZE];
RenderCommand* gRenderHead[RENDER_ORDER_BUCKETS];
RenderCommand* gRenderTail[RENDER_ORDER_BUCKETS];
CritSect gRenderCritSec;

namespace {

// A double already cut to a whole number, as an int64 that cannot overflow
// the sums it takes part in.
int64_t WholeToInt(double whole)
{
    if (!(whole == whole))
        return 0;
    if (whole > static_cast<double>(INT_MAX))
        return INT_MAX;
    if (whole < static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int64_t>(whole);
}

int64_t Truncate(double value)
{
    return WholeToInt(std::trunc(value));
}

int64_t Floor(double value)
{
    return WholeToInt(std::floor(value));
}

// Widths are rounded half away from zero with a small bias.
int64_t RoundWidth(double value)
{
    return WholeToInt(value >= 0.0 ? std::trunc(value + 0.501) : std::trunc(value - 0.501));
}

void ClearBuckets()
{
    for (int b = 0; b < RENDER_ORDER_BUCKETS; ++b) {
        gRenderHead[b] = nullptr;
        gRenderTail[b] = nullptr;
    }
}

// The second pass over what is queued: buckets from the lowest order up,
// each first-in first-drawn. Empties the buckets.
void DrawQueued(Graphics* g)
{
    AutoCrit graphicsLock(GraphicsCritSect);
    for (int b = 0; b < RENDER_ORDER_BUCKETS; ++b) {
        for (RenderCommand* cmd = gRenderHead[b]; cmd != nullptr; cmd = cmd->mNext) {
            int oldMode = g->GetDrawMode();
            if (cmd->mDrawMode != -1)
                g->SetDrawMode(cmd->mDrawMode);
            g->SetColor(cmd->mColor);
            if (cmd->mImage != nullptr)
                g->DrawImage(cmd->mImage, cmd->mX, cmd->mY, cmd->mSrc);
            g->SetDrawMode(oldMode);
        }
    }
    ClearBuckets();
}

// color x mult / 255 + add, at most 255 and without a lower bound.
int TintChannel(int color, int mult, int add)
{
    int64_t v = static_cast<int64_t>(color) * mult / 255 + add;
    return ClampInt(v > 255 ? 255 : v);
}

// The scale a layer's glyphs are laid out with: the font's extra scale, and
// the ratio of the point size to the layer's design size when it has one.
double LayerScale(const ImageFont& font, const FontLayer& layer)
{
    if (layer.mPointSize != 0)
        return font.mScale * (static_cast<double>(font.mPointSize) / layer.mPointSize);
    return font.mScale;
}

} // namespace

int ImageFont::CharWidthKern(wchar_t ch, wchar_t prev)
{
    Prepare();
    ch = GetMappedChar(ch);
    if (prev != 0)
        prev = GetMappedChar(prev);
    int64_t widest = 0;
    for (ActiveFontLayer& active : mActiveLayerList) {
        FontLayer* layer = active.mBaseFontLayer;
        if (layer == nullptr)
            continue;
        const CharData* glyph = layer->GetCharData(ch);
        if (glyph == nullptr)
            continue;
        const double s = LayerScale(*this, *layer);
        int64_t advance = RoundWidth(glyph->mWidth * s);
        if (prev != 0) {
            const KernPair* pair = layer->LookupKerningInfo(ch, prev);
            if (pair != nullptr)
                advance += Truncate(layer->mSpacing + pair->mOffset * s);
            else
                advance += layer->mSpacing;
        }
        if (advance > widest)
            widest = advance;
    }
    return ClampInt(widest);
}

int ImageFont::CharWidth(wchar_t ch)
{
    return CharWidthKern(ch, 0);
}

int ImageFont::StringWidth(const std::wstring& text)
{
    int64_t width = 0;
    wchar_t prev = 0;
    for (wchar_t c : text) {
        width += CharWidthKern(c, prev);
        prev = c;
    }
    return ClampInt(width);
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                           const TRect<int>& clipRect)
{
    DrawStringEx(g, x, y, text, color, &clipRect, nullptr, nullptr);
}

void ImageFont::DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                             const TRect<int>* /*clipRect*/, std::list<TRect<int>>* glyphRects, int* width)
{
    AutoCrit fontLock(gRenderCritSec);
    ClearBuckets();
    if (glyphRects != nullptr)
        glyphRects->clear();
    if (mFontData == nullptr || !mFontData->mInitialized) {
        if (width != nullptr)
            *width = 0;
        return;
    }

    Prepare();
    const bool oldColorize = g->GetColorizeImages();
    const Color oldColor = g->GetColor();
    // Glyph images are tinted by the drawing colour.
    g->SetColorizeImages(true);

    const int64_t layerCount = static_cast<int64_t>(mActiveLayerList.size());
    int64_t pen = x;
    int queued = 0;
    const size_t length = text.size();
    for (size_t j = 0; j < length; ++j) {
        const wchar_t m = GetMappedChar(text[j]);
        const wchar_t n = j + 1 < length ? GetMappedChar(text[j + 1]) : 0;
        // The layers of one character stay in one piece.
        if (queued > 0 && queued + layerCount > RENDER_COMMAND_POOL_SIZE) {
            DrawQueued(g);
            queued = 0;
        }
        int64_t furthest = pen;
        for (ActiveFontLayer& active : mActiveLayerList) {
            FontLayer* layer = active.mBaseFontLayer;
            if (layer == nullptr)
                continue;
            const CharData* glyph = layer->GetCharData(m);
            if (glyph == nullptr)
                continue;

            const double s = LayerScale(*this, *layer);
            const int64_t offsetX = static_cast<int64_t>(layer->mOffset.mX) + glyph->mOffset.mX;
            const int64_t rise = static_cast<int64_t>(layer->mAscent) - layer->mOffset.mY - glyph->mOffset.mY;
            int64_t destX;
            int64_t destY;
            int64_t advance;
            if (s == 1.0) {
                destX = offsetX + pen;
                destY = y - rise;
                advance = glyph->mWidth;
            } else {
                destX = Floor(static_cast<double>(offsetX) * s) + pen;
                destY = y - Floor(static_cast<double>(rise) * s);
                advance = Truncate(glyph->mWidth * s);
            }

            int64_t spacing = 0;
            if (n != 0) {
                spacing = layer->mSpacing;
                const KernPair* pair = layer->LookupKerningInfo(n, m);
                if (pair != nullptr)
                    spacing += s == 1.0 ? pair->mOffset : Truncate(pair->mOffset * s);
            }

            const Color& mult = layer->mColorMult;
            const Color& add = layer->mColorAdd;
            const Color tint(
                TintChannel(color.mRed, mult.mRed, add.mRed), TintChannel(color.mGreen, mult.mGreen, add.mGreen),
                TintChannel(color.mBlue, mult.mBlue, add.mBlue), TintChannel(color.mAlpha, mult.mAlpha, add.mAlpha));

            int64_t bucket = static_cast<int64_t>(layer->mBaseOrder) + glyph->mOrder + 128;
            if (bucket < 0)
                bucket = 0;
            if (bucket > RENDER_ORDER_BUCKETS - 1)
                bucket = RENDER_ORDER_BUCKETS - 1;

            // Only a font with more layers than the pool gets here full.
            if (queued == RENDER_COMMAND_POOL_SIZE) {
                DrawQueued(g);
                queued = 0;
            }
            RenderCommand* cmd = &gRenderCommandPool[queued++];
            cmd->mImage = active.mScaledImage;
            cmd->mX = ClampInt(destX);
            cmd->mY = ClampInt(destY);
            cmd->mSrc = glyph->mImageRect;
            cmd->mDrawMode = layer->mDrawMode;
            cmd->mColor = tint;
            cmd->mNext = nullptr;
            if (gRenderTail[bucket] != nullptr)
                gRenderTail[bucket]->mNext = cmd;
            else
                gRenderHead[bucket] = cmd;
            gRenderTail[bucket] = cmd;

            if (glyphRects != nullptr) {
                glyphRects->push_back(
                    TRect<int>(cmd->mX, cmd->mY, glyph->mImageRect.mWidth, glyph->mImageRect.mHeight));
            }
            const int64_t reach = pen + advance + spacing;
            if (reach > furthest)
                furthest = reach;
        }
        pen = furthest;
    }
    if (width != nullptr)
        *width = ClampInt(pen - x);

    DrawQueued(g);
    g->SetColor(oldColor);
    g->SetColorizeImages(oldColorize);
}

} // namespace Tando
