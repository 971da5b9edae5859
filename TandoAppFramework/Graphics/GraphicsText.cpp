// Text calls of the drawing context: single strings, strings with colour
// codes, and word-wrapped text. Glyph drawing itself is the font's.
//
// Texts come from data files and players, so nothing here trusts a length,
// an offset or a font metric: indices are kept inside the text, runs of any
// length fit the run buffer, and sums are formed in 64 bits and clamped.

#include "TandoAppFramework/Graphics/Graphics.h"

#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Text/Font.h"

#include <climits>
#include <cstdint>
#include <cwchar>
#include <string>

namespace Tando {

// The run being gathered between two colour codes. One per thread, so a
// thread that measures text (a layout made on the loading thread) never
// shares it with the frame; it grows to the longest run and is trimmed back
// after an unusually long one.
thread_local std::wstring SharedCharBuf;

namespace {

constexpr size_t kRunBufferKeep = 4096;

// trunc(value + translation) in single precision, as the drawing calls place
// integer positions; out-of-range sums are clamped instead of undefined.
int TranslatedPos(int value, float translation)
{
    float sum = static_cast<float>(value) + translation;
    if (!(sum == sum))
        return 0;
    if (sum >= 2147483520.0f)
        return INT_MAX;
    if (sum <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(sum);
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return 0;
}

// The red, green and blue of the code starting at code[0] == '^' (eight
// characters available), packed 0xRRGGBB; "^oldclr^" gives the old colour.
int CodeColor(const wchar_t* code, int oldColor)
{
    if (code[1] == L'o') {
        if (std::wcsncmp(code + 1, L"oldclr", 6) == 0)
            return oldColor & 0xFFFFFF;
        return 0;
    }
    int rgb = 0;
    for (int k = 1; k <= 6; ++k)
        rgb = (rgb << 4) | HexDigit(code[k]);
    return rgb;
}

// Releases the memory of an unusually long run once the call is done.
struct RunBufferTrim {
    ~RunBufferTrim()
    {
        if (SharedCharBuf.capacity() > kRunBufferKeep) {
            SharedCharBuf.clear();
            SharedCharBuf.shrink_to_fit();
        }
    }
};

// The writer behind WriteString and the wrapping calls: the text is given as
// characters and a length, so a line of a long text is written without
// copying the whole text.
int WriteChars(Graphics* g, const wchar_t* text, size_t textLength, int x, int y, int width, int justification,
               bool draw, int offset, int length, int oldColor)
{
    Font* font = g->GetFont();
    if (oldColor == -1)
        oldColor = g->GetColor().ToInt();
    if (draw && (justification == 0 || justification == 1)) {
        int w = WriteChars(g, text, textLength, x, y, width, -1, false, offset, length, -1);
        int64_t room = static_cast<int64_t>(width) - w;
        x = ClampInt(static_cast<int64_t>(x) + (justification == 0 ? room / 2 : room));
    }

    const int64_t textEnd = static_cast<int64_t>(textLength);
    int64_t i = offset < 0 ? 0 : offset;
    int64_t end = i + length;
    if (length < 0 || end > textEnd)
        end = textEnd;
    const bool codes = g->mWriteColoredString;

    std::wstring& run = SharedCharBuf;
    run.clear();
    RunBufferTrim trim;
    int64_t advance = 0;
    while (i < end) {
        wchar_t c = text[i];
        if (c != L'^' || !codes) {
            run.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < end && text[i + 1] == L'^') {
            run.push_back(L'^');
            i += 2;
            continue;
        }
        if (end - i < 8)
            break;
        int rgb = CodeColor(text + i, oldColor);
        if (draw) {
            if (!run.empty())
                g->DrawString(run, ClampInt(x + advance), y);
            g->SetColor(Color(rgb, g->GetColor().mAlpha));
        }
        advance += font->StringWidth(run);
        run.clear();
        i += 8;
    }
    if (!run.empty()) {
        if (draw)
            g->DrawString(run, ClampInt(x + advance), y);
        advance += font->StringWidth(run);
    }
    run.clear();
    return ClampInt(advance);
}

int WriteLine(Graphics* g, const wchar_t* text, size_t textLength, int x, int y, int width, int justification,
              bool draw, int offset, int length, int oldColor, int limit)
{
    if (static_cast<int64_t>(offset) + length > limit)
        length = ClampInt(static_cast<int64_t>(limit) - offset);
    if (length <= 0)
        return -1;
    return WriteChars(g, text, textLength, x, y, width, justification, draw, offset, length, oldColor);
}

} // namespace

int WriteWordWrappedHelper(Graphics* g, const wchar_t* text, int x, int y, int width, int justification, bool draw,
                           int offset, int length, int oldColor, int limit)
{
    if (text == nullptr)
        return -1;
    return WriteLine(g, text, std::wcslen(text), x, y, width, justification, draw, offset, length, oldColor, limit);
}

void Graphics::DrawString(const wchar_t* text, int x, int y)
{
    if (text == nullptr)
        return;
    DrawString(std::wstring(text), x, y);
}

void Graphics::DrawString(const std::wstring& text, int x, int y)
{
    if (mFont == nullptr)
        return;
    // Nothing can show through an empty clip, and measuring contexts (an
    // empty clip) then never take the font's or the graphics lock.
    if (mClipRect.mWidth <= 0 || mClipRect.mHeight <= 0)
        return;
    int64_t sy = TranslatedPos(y, mTransY);
    if (sy < mClipRect.mY)
        return;
    if (sy - mFont->mAscent >= static_cast<int64_t>(mClipRect.mY) + mClipRect.mHeight)
        return;
    // The characters before a zero, as the pointer form would pass them.
    size_t zero = text.find(L'\0');
    if (zero == std::wstring::npos)
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
    else
        mFont->DrawString(this, x, y, text.substr(0, zero), mColor, mClipRect);
}

int Graphics::WriteString(const std::wstring& text, int x, int y, int width, int justification, bool draw, int offset,
                          int length, int oldColor)
{
    return WriteChars(this, text.data(), text.size(), x, y, width, justification, draw, offset, length, oldColor);
}

int Graphics::DrawStringColor(const std::wstring& text, int x, int y, int oldColor)
{
    return WriteString(text, x, y, -1, -1, true, 0, -1, oldColor);
}

int Graphics::WriteWordWrapped(const TRect<int>& rect, const std::wstring& text, int lineSpacing, int justification,
                               int* maxWidth, int limit, int* lastWidth, int* lineCount)
{
    const wchar_t* chars = text.data();
    const int64_t length = static_cast<int64_t>(text.size());
    const int textLength = ClampInt(length);
    const Color savedColor = mColor;
    int oldColor = mColor.ToInt();
    // A packed opaque white would read as -1, "the colour at the call".
    if (((static_cast<uint32_t>(oldColor) >> 24) & 0xFF) == 0xFF)
        oldColor &= 0x00FFFFFF;
    if (limit < 0)
        limit = textLength;
    if (lineSpacing == -1)
        lineSpacing = mFont->GetLineSpacing();

    int64_t baseline = static_cast<int64_t>(mFont->GetAscent()) - mFont->GetAscentPadding();
    int64_t indent = lastWidth != nullptr ? *lastWidth : 0;
    int64_t lineWidth = indent;
    int64_t lineStart = 0;
    int64_t breakPoint = -1;
    wchar_t prev = 0;
    wchar_t lastScanned = 0;
    int64_t widest = 0;
    int breaks = 0;
    const bool codes = mWriteColoredString;

    int64_t i = 0;
    bool stopped = false;
    while (i < length) {
        const int64_t charStart = i;
        wchar_t c = chars[i];
        lastScanned = c;
        if (c == L'^' && codes && i + 1 < length) {
            if (chars[i + 1] == L'^') {
                ++i;
            } else {
                // A colour code takes no room.
                i += 8;
                continue;
            }
        }
        if (c == L' ') {
            breakPoint = i;
        } else if (c == L'\n') {
            breakPoint = i;
            lineWidth = static_cast<int64_t>(rect.mWidth) + 1;
            ++i;
        }
        lineWidth += mFont->CharWidthKern(c, prev);
        prev = c;
        if (lineWidth <= rect.mWidth) {
            if (c != L'\n')
                ++i;
            continue;
        }

        if (i < limit)
            ++breaks;
        const int lineX = ClampInt(static_cast<int64_t>(rect.mX) + indent);
        const int lineY = ClampInt(static_cast<int64_t>(rect.mY) + baseline);
        if (breakPoint >= 0) {
            int64_t y = TranslatedPos(lineY, mTransY);
            if (y >= mClipRect.mY && y < static_cast<int64_t>(mClipRect.mY) + mClipRect.mHeight + lineSpacing) {
                WriteLine(this, chars, text.size(), lineX, lineY, rect.mWidth, justification, true, ClampInt(lineStart),
                          ClampInt(breakPoint - lineStart), oldColor, limit);
            }
            if (lineWidth + indent > widest)
                widest = lineWidth + indent;
            int64_t next = breakPoint + 1;
            if (chars[breakPoint] == L' ') {
                while (next < length && chars[next] == L' ')
                    ++next;
            }
            lineStart = next;
        } else {
            // One word wider than the line: cut it before the character that
            // did not fit, keeping at least one character.
            int64_t cut = charStart;
            if (cut <= lineStart)
                cut = i + 1;
            int w = WriteLine(this, chars, text.size(), lineX, lineY, rect.mWidth, justification, true,
                              ClampInt(lineStart), ClampInt(cut - lineStart), oldColor, limit);
            if (w == -1) {
                stopped = true;
                break;
            }
            if (w > widest)
                widest = w;
            if (lastWidth != nullptr)
                *lastWidth = w;
            lineStart = cut;
        }
        i = lineStart;
        breakPoint = -1;
        lineWidth = 0;
        prev = 0;
        indent = 0;
        baseline += lineSpacing;
    }

    if (!stopped) {
        if (lineStart < length) {
            const int lineX = ClampInt(static_cast<int64_t>(rect.mX) + indent);
            const int lineY = ClampInt(static_cast<int64_t>(rect.mY) + baseline);
            int w = WriteLine(this, chars, text.size(), lineX, lineY, rect.mWidth, justification, true,
                              ClampInt(lineStart), ClampInt(length - lineStart), oldColor, limit);
            if (w != -1) {
                if (w > widest)
                    widest = w;
                if (lastWidth != nullptr)
                    *lastWidth = w;
                baseline += lineSpacing;
            }
        } else if (lastScanned == L'\n') {
            baseline += lineSpacing;
            if (lastWidth != nullptr)
                *lastWidth = 0;
        }
    }

    mColor = savedColor;
    if (maxWidth != nullptr)
        *maxWidth = ClampInt(widest);
    if (lineCount != nullptr)
        *lineCount = ClampInt(static_cast<int64_t>(breaks) + 1);
    return ClampInt(static_cast<int64_t>(mFont->GetDescent()) + baseline - lineSpacing);
}

int Graphics::GetWordWrappedHeight(int width, const std::wstring& text, int lineSpacing, int* maxWidth, int limit)
{
    Graphics g(nullptr);
    g.SetFont(mFont);
    g.SetClipRect(0, 0, 0, 0);
    return g.WriteWordWrapped(TRect<int>(0, 0, width, 0), text, lineSpacing, -1, maxWidth, limit, nullptr, nullptr);
}

int Graphics::StringWidth(const std::wstring& text)
{
    return mFont->StringWidth(text);
}

} // namespace Tando
