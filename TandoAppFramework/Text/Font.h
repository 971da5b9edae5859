#pragma once

// The abstract font every text-drawing and text-measuring caller works with.
// It holds the vertical metrics that layout code reads; a concrete font fills
// them from its own data and supplies measuring, drawing and Duplicate.
// Widgets that keep a font keep their own Duplicate of it and delete that.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"

#include <string>

namespace Tando {

class Graphics;

class Font {
public:
    Font();
    Font(const Font& other);
    virtual ~Font();

    virtual int GetAscent();
    virtual int GetAscentPadding();
    // Height minus ascent; negative when the ascent is larger.
    virtual int GetDescent();
    virtual int GetHeight();
    virtual int GetLineSpacingOffset();
    // Distance from one baseline to the next.
    virtual int GetLineSpacing();
    // Half the ascent above the tallest glyph's offset, or half the tallest
    // glyph's height when there is none.
    virtual int GetCenteredHeight();
    virtual int GetMaxCharHeight();
    virtual int GetDecorationOffset();
    // Widths in whole pixels. The base measures every string as 0 wide.
    virtual int StringWidth(const std::wstring& text);
    virtual int CharWidth(wchar_t ch);
    // Width of ch after prev (0: no preceding character), kerning included.
    virtual int CharWidthKern(wchar_t ch, wchar_t prev);
    // Draws text with its baseline at y and the pen starting at x. The base
    // draws nothing.
    virtual void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                            const TRect<int>& clipRect);
    // A new font equal to this one, owned by the caller.
    virtual Font* Duplicate() = 0;

    // Metrics in pixels. Sums and differences of them wrap instead of
    // overflowing, since they come from font files.
    int mAscent;             // top of a line to the baseline
    int mAscentPadding;      // empty space at the top of the ascent
    int mHeight;             // height of one line
    int mLineSpacingOffset;  // extra space between two lines
    int mMaxCharHeight;      // height of the tallest glyph image; -1 none
    int mTallestCharOffsetY; // vertical offset of that glyph

protected:
    Font& operator=(const Font&) = default;
};

} // namespace Tando
