#pragma once

// The widget base: per-widget state (visible, disabled, focus, finger over or
// down), colours by number, a touch-area inset, tab links, the mouse-style
// input hooks that touches are mapped to, layout by flag bits, and a few text
// and number drawing conveniences. A finger arrives as the first mouse button
// with click count 1. Main thread only.

#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/KeyCode.h"
#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Insets.h"
#include "TandoAppFramework/Widgets/WidgetContainer.h"

#include <string>
#include <vector>

namespace Tando {

class Graphics;
class Image;

// Bits of Widget::Layout's flags. l, t, w, h are the new left, top, width and
// height; rl, rt, rw, rh the reference's. Bits apply from the lowest up, each
// seeing the results of the ones before.
enum LayoutFlags {
    LayoutMatchWidth = 0x1,          // w = rw + width
    LayoutMatchHeight = 0x2,         // h = rh + height
    LayoutSetLeft = 0x10,            // l = left
    LayoutSetTop = 0x20,             // t = top
    LayoutSetWidth = 0x40,           // w = width
    LayoutSetHeight = 0x80,          // h = height
    LayoutAbove = 0x100,             // t = rt - h + top
    LayoutBelow = 0x200,             // t = rt + rh + top
    LayoutRightOf = 0x400,           // l = rl + rw + left
    LayoutLeftOf = 0x800,            // l = rl - w + left
    LayoutAlignLeft = 0x1000,        // l = rl + left
    LayoutAlignRight = 0x2000,       // l = rl + rw - w + left
    LayoutAlignTop = 0x4000,         // t = rt + top
    LayoutAlignBottom = 0x8000,      // t = rt + rh - h + top
    LayoutStretchToRight = 0x10000,  // w = rl + rw - l + width
    LayoutStretchToLeft = 0x20000,   // w = rl - l + width
    LayoutStretchToTop = 0x40000,    // h = rt - t + height
    LayoutStretchToBottom = 0x80000, // h = rt + rh - t + height
    LayoutCenterH = 0x100000,        // l = rl + (rw - w) / 2 + left
    LayoutCenterV = 0x200000,        // t = rt + (rh - h) / 2 + top
};

class Widget : public WidgetContainer {
public:
    // Whether the text-writing calls read colour codes.
    static bool mWriteColoredString;

    bool mVisible;      // drawn and hit-tested
    bool mMouseVisible; // the widget itself can be touched (its children regardless)
    bool mDisabled;     // never a touch target, yet hides what lies below it
    bool mHasFocus;
    bool mIsDown; // a touch that began on the widget is still held
    bool mIsOver; // the touch is over the widget; the manager keeps it
    std::vector<Color> mColors;
    Insets mMouseInsets; // shrinks (negative: grows) the touch area inside the bounds
    bool mShowFinger;    // the manager calls ShowFinger on enter and leave
    bool mWantsFocus;
    Widget* mTabPrev; // focus target for Shift+Tab; not owned
    Widget* mTabNext; // focus target for Tab; not owned

    Widget();
    ~Widget() override;

    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;

    // Called after BringToFront, BringToBack, PutBehind or PutInfront moved it.
    virtual void OrderInManagerChanged();
    virtual void SetVisible(bool visible);
    // Rows of red, green, blue (alpha 255), or red, green, blue, alpha;
    // replace every colour, each through SetColor.
    virtual void SetColors(const int (*colors)[3], int count);
    virtual void SetColors(const int (*colors)[4], int count);
    // Grows the list with opaque black as needed.
    virtual void SetColor(int index, const Color& color);
    // Opaque black past the end of the list.
    virtual const Color& GetColor(int index);
    virtual Color GetColor(int index, const Color& fallback);
    virtual void SetDisabled(bool disabled);
    virtual void ShowFinger(bool on);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Resize(const TRect<int>& rect);
    virtual void Move(int x, int y);
    virtual bool WantsFocus();
    virtual void DrawOverlay(Graphics* g);
    virtual void DrawOverlay(Graphics* g, int priority);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t ch);
    // Tab moves the focus to mTabNext, Shift+Tab to mTabPrev.
    virtual void KeyDown(KeyCode key);
    virtual void KeyUp(KeyCode key);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    // Click count 1 is the first button, a negative count the second, 3 the
    // third; these forms pass on to the four-argument ones.
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseDown(int x, int y, int button, int clickCount);
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int button, int clickCount);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(int delta);
    // The touch is already in this widget's coordinates.
    virtual void TouchBegan(_Touch* touch);
    virtual void TouchMoved(_Touch* touch);
    virtual void TouchEnded(_Touch* touch);
    virtual void TouchesCanceled();
    // False where the widget is see-through: hit-testing then looks below it.
    virtual bool IsPointVisible(int x, int y);
    // A line centred across the widget with its baseline at y, in g's font
    // and colour; returns the rectangle it covers.
    virtual TRect<int> WriteCenteredLine(Graphics* g, int y, const std::wstring& line);
    // The same over a shadow drawn first at the offset; the rectangle covers
    // both. g is left in the text colour.
    virtual TRect<int> WriteCenteredLine(Graphics* g, int y, const std::wstring& line, Color textColor,
                                         Color shadowColor, const TPoint<int>& shadowOffset);
    // The drawing context's text calls, reading colour codes as
    // mWriteColoredString says. Justification -1 left, 0 centred, 1 right.
    // Returns the width written.
    virtual int WriteString(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
                            bool draw, int offset, int length);
    // Returns the height of the text.
    virtual int WriteWordWrapped(Graphics* g, const TRect<int>& rect, const std::wstring& text, int lineSpacing,
                                 int justification);
    virtual int GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing);
    // Decimal digits of n; 1 for anything below 10, negatives included.
    virtual int GetNumDigits(int number);
    // Draws the number with digits cut from a strip image holding 0 to 9 side
    // by side (each a tenth of its width), spacing pixels apart.
    virtual void WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* numberStrip, int spacing);
    // Whether the point, in the parent's coordinates, lies in the bounds.
    virtual bool Contains(int x, int y);
    // The touch area: the bounds shrunk by mMouseInsets, in the parent's coordinates.
    virtual TRect<int> GetInsetRect();

    int Left() const { return mX; }
    int Top() const { return mY; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Places and sizes the widget relative to a reference widget (its own
    // parent counts as the area (0, 0, its width, its height)).
    void Layout(int flags, Widget* reference, int left, int top, int width, int height);
    // Asks the manager to draw this widget's overlay after the frame, in
    // order of priority. Attached widgets only.
    void DeferOverlay(int priority);
    // Detaches the widget and its subtree from the manager: drops it as the
    // hovered, held, focused or base-modal widget, and from the saved layers.
    void WidgetRemovedHelper();
};

} // namespace Tando
