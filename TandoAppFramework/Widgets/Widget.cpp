/*
 * Supplies the default behaviour that widgets inherit: setters that record state, mark the widget
 * dirty and keep its manager informed, input hooks, flag-driven layout and drawing helpers.
 * Touches become single-click mouse calls, which the three-argument forms translate into a button
 * number and a count, so a subclass can override at either level. Move, Layout and the rectangle
 * form of Resize all end in the four-number Resize. The manager pointer is null while a widget is
 * detached, and Tab handling and DeferOverlay need an attached one.
 */
#include "TandoAppFramework/Widgets/Widget.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Tando {

// Static, so changing it affects text written by every widget, not just one.
bool Widget::mWriteColoredString = true;

namespace {

// What GetColor answers past the end of a widget's colours.
const Color kMissingColor(0, 0, 0, 255);

} // namespace

Widget::Widget()
    : mVisible(true),
      mMouseVisible(true),
      mDisabled(false),
      mHasFocus(false),
      mIsDown(false),
      mIsOver(false),
      mShowFinger(false),
      mWantsFocus(false),
      mTabPrev(nullptr),
      mTabNext(nullptr)
{
}

Widget::~Widget()
{
    // Owners remove a widget before deleting it; one deleted while still in
    // the tree leaves it here, so neither its parent's list nor the manager's
    // hover, capture or focus keeps a pointer to it.
    if (mParent)
        mParent->RemoveWidget(this);
}

void Widget::Update()
{
    WidgetContainer::Update();
}

void Widget::UpdateF(float) {}

void Widget::Draw(Graphics*) {}

void Widget::OrderInManagerChanged() {}

void Widget::SetVisible(bool visible)
{
    if (mVisible == visible)
        return;
    // Set before RehupMouse is called, so the manager already sees the new visibility.
    mVisible = visible;
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    if (mManager)
        mManager->RehupMouse();
}

void Widget::SetColors(const int (*colors)[3], int count)
{
    // Clearing first means a shorter table leaves none of the old colours behind its end.
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2]));
    MarkDirty();
}

void Widget::SetColors(const int (*colors)[4], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    // Skipped entries become opaque black: setting index 3 on an empty list also creates 0, 1 and
    // 2.
    if (static_cast<size_t>(index) >= mColors.size())
        mColors.resize(static_cast<size_t>(index) + 1, kMissingColor);
    mColors[static_cast<size_t>(index)] = color;
    MarkDirty();
}

const Color& Widget::GetColor(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return kMissingColor;
    // This refers into mColors, so a later SetColor that grows the list, or a SetColors, can
    // invalidate it. Copy the colour if it must outlive such a call.
    return mColors[static_cast<size_t>(index)];
}

Color Widget::GetColor(int index, const Color& fallback)
{
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return fallback;
    return mColors[static_cast<size_t>(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
        return;
    mDisabled = disabled;
    // The flag is already true here, so handlers run by the manager see the widget as disabled.
    if (disabled && mManager)
        mManager->DisableWidget(this);
    MarkDirty();
    // A finger resting on a widget that comes back to life enters it.
    if (!disabled && mManager && Contains(mManager->mMouseX, mManager->mMouseY))
        mManager->MousePosition(mManager->mMouseX, mManager->mMouseY);
}

void Widget::ShowFinger(bool) {}

void Widget::Resize(int x, int y, int width, int height)
{
    if (x == mX && y == mY && width == mWidth && height == mHeight)
        return;
    // Marked once with the old bounds still in place and again after the change, so both the area
    // left behind and the new one are covered.
    MarkDirtyFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
    if (mManager)
        mManager->RehupMouse();
}

void Widget::Resize(const TRect<int>& rect)
{
    // Goes through the virtual four-number form, so a subclass that overrides that one also sees
    // these calls.
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Move(int x, int y)
{
    Resize(x, y, mWidth, mHeight);
}

bool Widget::WantsFocus()
{
    return mWantsFocus;
}

void Widget::DrawOverlay(Graphics*) {}

void Widget::DrawOverlay(Graphics* g, int)
{
    // The priority is dropped here; a subclass that needs it overrides this form, and others only
    // the one-argument form.
    DrawOverlay(g);
}

void Widget::GotFocus()
{
    mHasFocus = true;
}

void Widget::LostFocus()
{
    mHasFocus = false;
}

void Widget::KeyChar(wchar_t) {}

void Widget::KeyDown(KeyCode key)
{
    if (key != KEYCODE_TAB)
        return;
    // Shift is read from the manager's key table at the moment Tab arrives. A null link on that
    // side leaves the focus where it is.
    Widget* target = mManager->mKeyDown[KEYCODE_SHIFT] ? mTabPrev : mTabNext;
    if (target)
        mManager->SetFocus(target);
}

void Widget::KeyUp(KeyCode) {}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(int, int) {}

void Widget::MouseDown(int x, int y, int clickCount)
{
    // A count of 3 becomes button 2 with one click, -2 becomes button 1 with two clicks, and 1
    // stays button 0 with one click.
    if (clickCount == 3)
        MouseDown(x, y, 2, 1);
    else if (clickCount < 0)
        MouseDown(x, y, 1, -clickCount);
    else
        MouseDown(x, y, 0, clickCount);
}

void Widget::MouseDown(int, int, int, int) {}

void Widget::MouseUp(int x, int y, int clickCount)
{
    if (clickCount == 3)
        MouseUp(x, y, 2, 1);
    else if (clickCount < 0)
        MouseUp(x, y, 1, -clickCount);
    else
        MouseUp(x, y, 0, clickCount);
}

void Widget::MouseUp(int, int, int, int) {}

void Widget::MouseDrag(int, int) {}

void Widget::MouseWheel(int) {}

void Widget::TouchBegan(_Touch* touch)
{
    // The cast drops the fraction towards zero, so 12.9 becomes 12 and -0.5 becomes 0.
    MouseDown(static_cast<int>(touch->location.mX), static_cast<int>(touch->location.mY), 1);
}

void Widget::TouchMoved(_Touch* touch)
{
    MouseDrag(static_cast<int>(touch->location.mX), static_cast<int>(touch->location.mY));
}

void Widget::TouchEnded(_Touch* touch)
{
    MouseUp(static_cast<int>(touch->location.mX), static_cast<int>(touch->location.mY), 1);
}

void Widget::TouchesCanceled() {}

bool Widget::IsPointVisible(int, int)
{
    return true;
}

bool Widget::Contains(int x, int y)
{
    // The right and bottom edges are outside: at mX 10 and width 20, x from 10 to 29 is inside.
    // The touch insets play no part here.
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

TRect<int> Widget::GetInsetRect()
{
    // With width 100, a left inset of 10 and a right inset of -20, the area starts 10 pixels in
    // and is 110 wide, reaching 20 past the right edge.
    return TRect<int>(mX + mMouseInsets.mLeft, mY + mMouseInsets.mTop,
                      mWidth - mMouseInsets.mLeft - mMouseInsets.mRight,
                      mHeight - mMouseInsets.mTop - mMouseInsets.mBottom);
}

void Widget::Layout(int flags, Widget* reference, int left, int top, int width, int height)
{
    // The parent is laid out against from the inside.
    int rl = 0;
    int rt = 0;
    // A child's position is relative to its parent, so the parent's own origin must not be added;
    // it stays 0, 0. Any other reference is taken to share this widget's coordinate space.
    if (static_cast<WidgetContainer*>(reference) != mParent) {
        rl = reference->mX;
        rt = reference->mY;
    }
    int rw = reference->mWidth;
    int rh = reference->mHeight;

    int l = mX;
    int t = mY;
    int w = mWidth;
    int h = mHeight;

    // Ascending order lets sizes settle before the positions that use them. With a parent 320
    // wide, LayoutSetWidth and LayoutCenterH with width 100 and left 0 give w = 100, then l = 110.
    for (int bit = 1; bit <= LayoutCenterV; bit <<= 1) {
        if (!(flags & bit))
            continue;
        switch (bit) {
        case LayoutMatchWidth: w = rw + width; break;
        case LayoutMatchHeight: h = rh + height; break;
        case LayoutSetLeft: l = left; break;
        case LayoutSetTop: t = top; break;
        case LayoutSetWidth: w = width; break;
        case LayoutSetHeight: h = height; break;
        case LayoutAbove: t = rt - h + top; break;
        case LayoutBelow: t = rt + rh + top; break;
        case LayoutRightOf: l = rl + rw + left; break;
        case LayoutLeftOf: l = rl - w + left; break;
        case LayoutAlignLeft: l = rl + left; break;
        case LayoutAlignRight: l = rl + rw - w + left; break;
        case LayoutAlignTop: t = rt + top; break;
        case LayoutAlignBottom: t = rt + rh - h + top; break;
        // Uses the left edge set by lower bits: LayoutAlignLeft with left 10 and a width argument
        // of -10 in a parent 320 wide gives l = 10 and w = 300, a margin of 10 on both sides.
        case LayoutStretchToRight: w = rl + rw - l + width; break;
        case LayoutStretchToLeft: w = rl - l + width; break;
        case LayoutStretchToTop: h = rt - t + height; break;
        case LayoutStretchToBottom: h = rt + rh - t + height; break;
        case LayoutCenterH: l = rl + (rw - w) / 2 + left; break;
        case LayoutCenterV: t = rt + (rh - h) / 2 + top; break;
        default: break; // 0x4 and 0x8 mean nothing
        }
    }
    // Applied once at the end, so an overridden Resize never sees the intermediate values.
    Resize(l, t, w, h);
}

void Widget::DeferOverlay(int priority)
{
    mManager->DeferOverlay(this, priority);
}

void Widget::WidgetRemovedHelper()
{
    if (!mManager)
        return;
    // A copy: the leave, release and focus handlers run on the way may
    // change the list.
    WidgetList children = mChildren;
    // Children detach before their parent, while this widget still has its manager.
    for (Widget* child : children)
        child->WidgetRemovedHelper();
    WidgetManager* manager = mManager;
    manager->DisableWidget(this);
    // A release or leave handler that removed the widget again has already
    // detached it.
    if (mManager != manager)
        return;
    manager->ForgetRemovedWidget(this);
    // The manager pointer is cleared last, so this hook and the dirty marking below still run with
    // it set.
    RemovedFromManager(manager);
    MarkDirtyFull(this);
    mManager = nullptr;
}

TRect<int> Widget::WriteCenteredLine(Graphics* g, int y, const std::wstring& line)
{
    Font* font = g->GetFont();
    int width = font->StringWidth(line);
    // A line wider than the widget gets a negative x and overhangs both sides about equally.
    int x = (mWidth - width) / 2;
    g->DrawString(line, x, y);
    return TRect<int>(x, y - font->GetAscent(), width, font->GetHeight());
}

TRect<int> Widget::WriteCenteredLine(Graphics* g, int y, const std::wstring& line, Color textColor, Color shadowColor,
                                     const TPoint<int>& shadowOffset)
{
    Font* font = g->GetFont();
    int width = font->StringWidth(line);
    int x = (mWidth - width) / 2;
    g->SetColor(shadowColor);
    g->DrawString(line, x + shadowOffset.mX, y + shadowOffset.mY);
    g->SetColor(textColor);
    g->DrawString(line, x, y);
    // Grows the text's rectangle towards the shadow: an offset of (2, -1) keeps the left edge,
    // adds 2 to the width, raises the top by 1 and adds 1 to the height.
    return TRect<int>(x + std::min(0, shadowOffset.mX), y - font->GetAscent() + std::min(0, shadowOffset.mY),
                      width + std::abs(shadowOffset.mX), font->GetHeight() + std::abs(shadowOffset.mY));
}

int Widget::WriteString(Graphics* g, const std::wstring& text, int x, int y, int width, int justification, bool draw,
                        int offset, int length)
{
    bool colorCodes = g->mWriteColoredString;
    // The context's own flag is put back after the call, so other drawing with the same context is
    // unaffected.
    g->mWriteColoredString = mWriteColoredString;
    int written = g->WriteString(text, x, y, width, justification, draw, offset, length, -1);
    g->mWriteColoredString = colorCodes;
    return written;
}

int Widget::WriteWordWrapped(Graphics* g, const TRect<int>& rect, const std::wstring& text, int lineSpacing,
                             int justification)
{
    // The setting is lent to the context for this call only, as in WriteString.
    bool colorCodes = g->mWriteColoredString;
    g->mWriteColoredString = mWriteColoredString;
    int height = g->WriteWordWrapped(rect, text, lineSpacing, justification, nullptr, -1, nullptr, nullptr);
    g->mWriteColoredString = colorCodes;
    return height;
}

int Widget::GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing)
{
    return g->GetWordWrappedHeight(width, text, lineSpacing, nullptr, -1);
}

int Widget::GetNumDigits(int number)
{
    // Starts at 1 so that 0 still takes one digit; 250 passes 10 and 100 and gives 3.
    int digits = 1;
    // Counted in 64 bits so the last power of ten cannot overflow.
    for (long long power = 10; power <= number; power *= 10)
        ++digits;
    return digits;
}

void Widget::WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* numberStrip, int spacing)
{
    int digitWidth = numberStrip->GetWidth() / 10;
    int count = GetNumDigits(number);
    // Becomes the power of ten of the leading digit, so digits come out left to right: 305 starts
    // at 100 and yields 3, 0 and 5. With at most ten digits it reaches 1000000000, which still
    // fits a 32-bit int.
    int divisor = 1;
    for (int i = 1; i < count; ++i)
        divisor *= 10;
    for (int i = 0; i < count; ++i, divisor /= 10) {
        int digit = (number / divisor) % 10;
        int cellX = x + i * (digitWidth + spacing);
        // Each digit is the whole strip seen through a one-digit window.
        Graphics cell(*g);
        // Clipping a fresh copy for each digit leaves g's clip alone and keeps the windows from
        // narrowing one another. For digit 3 at 12 pixels a digit, the strip is drawn 36 pixels
        // left of the cell, which brings the 3 into view.
        cell.ClipRect(cellX, y, digitWidth, numberStrip->GetHeight());
        cell.DrawImage(numberStrip, cellX - digitWidth * digit, y);
    }
}

} // namespace Tando
