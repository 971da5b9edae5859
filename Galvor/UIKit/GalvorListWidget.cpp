/*
 * Keeps and draws a scrolling column of coloured text lines, which can be linked with other lists
 * into the columns of one table. Adding, removing, sorting, colouring, highlighting and selecting
 * run through ForChain over every linked list, so that a line number means the same row in all of
 * them, while SetLine changes the text of one column only. Resize works out the page size and
 * ScrollPosition sets the first line; Draw uses both to choose its rows. Touches and highlight
 * changes are reported to the listener.
 */
#include "Galvor/UIKit/GalvorListWidget.h"

#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/ListListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>
#include <cwchar>

namespace Tando {

namespace {

// By index: background, frame, text of newly added lines, highlighted text, tint of the row box,
// selected text.
const int LIST_DEFAULT_COLORS[6][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 192, 0}, {0, 0, 128}, {255, 255, 255},
};

const int MARGIN = 4;

} // namespace

// The list works on its own duplicate of the font and deletes it in the destructor; the caller
// keeps the one it passed. A row height of -1 means that the font's height is used.
GalvorListWidget::GalvorListWidget(int id, Font* font, ListListener* listener)
    : mId(id),
      mFont(font != nullptr ? font->Duplicate() : nullptr),
      mListener(listener),
      mRowHeight(font != nullptr ? font->GetHeight() : -1)
{
    SetColors(LIST_DEFAULT_COLORS, 6);
}

GalvorListWidget::~GalvorListWidget()
{
    delete mFont;
}

template <typename F>
void GalvorListWidget::ForChain(F f)
{
    // Climbs to the topmost parent first, so the whole chain is visited from top to bottom
    // whichever list the call was made on.
    GalvorListWidget* list = this;
    while (list->mParentList != nullptr)
        list = list->mParentList;
    for (; list != nullptr; list = list->mChildList)
        f(list);
}

int GalvorListWidget::RowHeight() const
{
    if (mRowHeight != -1)
        return mRowHeight;
    return mFont != nullptr ? mFont->GetHeight() : 0;
}

void GalvorListWidget::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mListener != nullptr)
        mListener->ListClosed(mId);
}

void GalvorListWidget::OrderInManagerChanged()
{
    // The linked child is put in front again whenever this list changes its place in the order.
    Widget::OrderInManagerChanged();
    if (mChildList != nullptr && mManager != nullptr)
        mManager->PutInfront(mChildList, this);
}

void GalvorListWidget::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
}

void GalvorListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const int row = RowHeight();
    // The page size is in rows and may be fractional: height 118 with rows of 20 gives 110 / 20 =
    // 5.5. A list too low for more than one row, or one without a row height, counts as one row,
    // which also avoids dividing by zero.
    if (row > 0 && row + 2 * MARGIN < height)
        mPageSize = static_cast<double>(height - 2 * MARGIN) / row;
    else
        mPageSize = 1;
}

void GalvorListWidget::MouseLeave()
{
    ForChain([](GalvorListWidget* list) {
        list->SetHilite(-1, true);
        list->MarkDirty();
    });
}

void GalvorListWidget::MouseDown(int, int y, int clickCount)
{
    const int row = RowHeight();
    int line = -1;
    if (row > 0)
        line = static_cast<int>(static_cast<double>(y - MARGIN) / row + mPosition);
    if (line < 0 || line >= GetLineCount())
        line = -1;
    // The highlight moves before the click is reported, so the listener finds it in place. A touch
    // below the last line clears it and reports no click.
    if (line != mHiliteIdx) {
        ForChain([line](GalvorListWidget* list) {
            list->SetHilite(line, true);
            list->MarkDirty();
        });
    }
    if (mHiliteIdx != -1 && mListener != nullptr)
        mListener->ListClicked(mId, mHiliteIdx, clickCount);
}

std::wstring GalvorListWidget::GetSortKey(int index)
{
    std::wstring key = GetStringAt(index);
    // Zeros in front make numbers of different length compare properly as text: with a key width
    // of 5, "42" becomes "00042". Longer texts stay whole.
    if (static_cast<int>(key.size()) < mKeyWidth)
        key.insert(0, static_cast<size_t>(mKeyWidth) - key.size(), L'0');
    if (mChildList == nullptr)
        return key;
    // The child adds its own key in turn, so the columns further down break ties, or lead when
    // mSortFromChild is set.
    if (mSortFromChild)
        return mChildList->GetSortKey(index) + key;
    return key + mChildList->GetSortKey(index);
}

void GalvorListWidget::Sort(bool ascending)
{
    const int count = GetLineCount();
    std::vector<std::wstring> keys;
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        keys.push_back(GetSortKey(i));
        order.push_back(i);
    }
    // Bubble sort: each pass carries the last key in order to the end, so the next pass stops one
    // earlier. Only strictly misplaced neighbours are swapped, which keeps equal rows in their old
    // order.
    for (int pass = 0; pass + 1 < count; ++pass) {
        for (int k = 0; k + 1 < count - pass; ++k) {
            const int cmp = keys[static_cast<size_t>(k)].compare(keys[static_cast<size_t>(k) + 1]);
            if ((ascending && cmp > 0) || (!ascending && cmp < 0)) {
                std::swap(keys[static_cast<size_t>(k)], keys[static_cast<size_t>(k) + 1]);
                std::swap(order[static_cast<size_t>(k)], order[static_cast<size_t>(k) + 1]);
            }
        }
    }
    // order[k] now holds the old number of the row that belongs at k; lines c, a, b sorted upwards
    // give 1, 2, 0. Applying it to every list keeps the rows together.
    ForChain([&order](GalvorListWidget* list) {
        std::vector<std::wstring> lines;
        std::vector<Color> colors;
        for (int from : order) {
            // A list of the chain that fell short keeps what it has.
            if (from >= static_cast<int>(list->mLines.size()) || from >= static_cast<int>(list->mLineColors.size()))
                return;
            lines.push_back(list->mLines[static_cast<size_t>(from)]);
            colors.push_back(list->mLineColors[static_cast<size_t>(from)]);
        }
        list->mLines.swap(lines);
        list->mLineColors.swap(colors);
        list->MarkDirty();
    });
}

std::wstring GalvorListWidget::GetStringAt(int index)
{
    if (index < 0 || index >= GetLineCount())
        return std::wstring();
    return mLines[static_cast<size_t>(index)];
}

int GalvorListWidget::AddLine(const std::wstring& text, bool sorted)
{
    // Unsorted lines go to the end. A sorted one goes before the first greater line, hence after
    // equal ones: "b" added to a, b, c lands at 2. This expects the lines to be in ascending order
    // already.
    int at = GetLineCount();
    if (sorted) {
        for (int i = 0; i < GetLineCount(); ++i) {
            if (std::wcscmp(text.c_str(), mLines[static_cast<size_t>(i)].c_str()) < 0) {
                at = i;
                break;
            }
        }
    }
    const Color color = GetColor(2);
    // The other columns get "-" in the new row, to be replaced through their own SetLine with the
    // returned index. A shorter list takes the row at its end. The colour comes from the list that
    // was called, for the whole row.
    ForChain([this, at, &text, &color](GalvorListWidget* list) {
        const size_t place = std::min(static_cast<size_t>(at), list->mLines.size());
        list->mLines.insert(list->mLines.begin() + static_cast<long>(place), list == this ? text : L"-");
        const size_t colorPlace = std::min(static_cast<size_t>(at), list->mLineColors.size());
        list->mLineColors.insert(list->mLineColors.begin() + static_cast<long>(colorPlace), color);
        list->MarkDirty();
    });
    return at;
}

void GalvorListWidget::SetLine(int index, const std::wstring& text)
{
    if (index < 0 || index >= GetLineCount())
        return;
    mLines[static_cast<size_t>(index)] = text;
    MarkDirty();
}

int GalvorListWidget::GetLineCount()
{
    return static_cast<int>(mLines.size());
}

int GalvorListWidget::GetLineIdx(const std::wstring& text)
{
    for (int i = 0; i < GetLineCount(); ++i) {
        if (std::wcscmp(text.c_str(), mLines[static_cast<size_t>(i)].c_str()) == 0)
            return i;
    }
    return -1;
}

void GalvorListWidget::SetColor(const std::wstring& text, const Color& color)
{
    // An unknown text gives -1, which SetLineColor ignores; of several equal lines only the first
    // is coloured.
    SetLineColor(GetLineIdx(text), color);
}

void GalvorListWidget::SetLineColor(int index, const Color& color)
{
    if (index < 0 || index >= GetLineCount())
        return;
    ForChain([index, &color](GalvorListWidget* list) {
        if (index < static_cast<int>(list->mLineColors.size()))
            list->mLineColors[static_cast<size_t>(index)] = color;
        list->MarkDirty();
    });
}

void GalvorListWidget::RemoveLine(int index)
{
    if (index < 0 || index >= GetLineCount())
        return;
    // Lines and colours are checked separately but erased together, as Draw looks up both with the
    // same index.
    ForChain([index](GalvorListWidget* list) {
        if (index < static_cast<int>(list->mLines.size()))
            list->mLines.erase(list->mLines.begin() + index);
        if (index < static_cast<int>(list->mLineColors.size()))
            list->mLineColors.erase(list->mLineColors.begin() + index);
        list->MarkDirty();
    });
}

void GalvorListWidget::RemoveAll()
{
    ForChain([](GalvorListWidget* list) {
        list->mLines.clear();
        list->mLineColors.clear();
        // Set directly and not through SetHilite, so the listener hears nothing about the lost
        // highlight.
        list->mHiliteIdx = -1;
        list->mSelectIdx = -1;
        list->MarkDirty();
    });
}

int GalvorListWidget::GetOptimalWidth()
{
    int widest = 0;
    if (mFont != nullptr) {
        for (const std::wstring& line : mLines)
            widest = std::max(widest, mFont->StringWidth(line));
    }
    return widest + 16;
}

int GalvorListWidget::GetOptimalHeight()
{
    // Ten rows of 20 need 208; Resize turns that height back into a page of exactly 10 rows.
    return RowHeight() * GetLineCount() + 2 * MARGIN;
}

void GalvorListWidget::ScrollPosition(int id, double position)
{
    // Passed down to children only, never up, so a table has to be scrolled through its topmost
    // list. The position counts lines and may lie between two.
    if (mChildList != nullptr)
        mChildList->ScrollPosition(id, position);
    mPosition = position;
    MarkDirty();
}

void GalvorListWidget::SetSelect(int index)
{
    ForChain([index](GalvorListWidget* list) {
        list->mSelectIdx = index;
        list->MarkDirty();
    });
}

void GalvorListWidget::SetHilite(int index, bool notify)
{
    const int old = mHiliteIdx;
    // Stored before the listener is called, so that reading the highlight back gives the new line.
    // Only this list changes; callers go through ForChain for the rest.
    mHiliteIdx = index;
    if (old != index && notify && mListener != nullptr)
        mListener->ListHiliteChanged(mId, old, index);
}

void GalvorListWidget::Draw(Graphics* g)
{
    const Color savedColor = g->GetColor();
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);

    // Copies carry the clips, the font and the box tint, so g keeps its own.
    Graphics text(*g);
    text.ClipRect(MARGIN, MARGIN, mWidth - 2 * MARGIN, mHeight - 2 * MARGIN);
    text.SetFont(mFont);
    Graphics boxes(*g);
    // Row boxes may reach the left and right edges, unlike the text, but both stop at the top and
    // bottom margins.
    boxes.ClipRect(0, MARGIN, mWidth, mHeight - 2 * MARGIN);
    boxes.SetColorizeImages(true);
    boxes.SetColor(GetColor(4));

    int row = mRowHeight;
    int shift = 0;
    if (row == -1)
        row = mFont != nullptr ? mFont->GetHeight() : 0;
    else if (mFont != nullptr)
        shift = (row - mFont->GetHeight()) / 2;

    const int count = GetLineCount();
    const int first = std::max(0, static_cast<int>(mPosition));
    // One row more than the page holds, for a page that starts inside a row: position 2.5 with
    // page size 5.5 draws rows 2 to 8.
    const int last = std::min(count - 1, static_cast<int>(mPosition) + static_cast<int>(mPageSize) + 1);
    for (int i = first; i <= last && row > 0; ++i) {
        // A partly scrolled row starts above the margin and is cut by the clip: row 2 at position
        // 2.5, 20 high, starts at -6.
        const int y = static_cast<int>((i - mPosition) * row) + MARGIN;
        if (i == mSelectIdx || (i == mHiliteIdx && mBoxWhenHilited)) {
            if (Res().IMAGE_DLG_GROUPRECT != nullptr)
                MyDrawImageBox(&boxes, TRect<int>(0, y, mWidth, row), Res().IMAGE_DLG_GROUPRECT);
        }
        if (mFont == nullptr)
            continue;
        // Needs a colour for every line, which is why lines and colours are added and removed in
        // step.
        Color color = mLineColors[static_cast<size_t>(i)];
        // The highlight wins over the selection, and a list given fewer than six colours shows a
        // selected line in its own colour.
        if (i == mHiliteIdx)
            color = GetColor(3);
        else if (i == mSelectIdx && mColors.size() > 5)
            color = GetColor(5);
        const std::wstring& line = mLines[static_cast<size_t>(i)];
        const int width = mFont->StringWidth(line);
        int x = MARGIN;
        // 0 is left, 1 is centred, and other values align to the right margin.
        if (mJustify == 1)
            x = (mWidth - width) / 2;
        else if (mJustify != 0)
            x = mWidth - width - MARGIN;
        text.SetColor(color);
        text.DrawString(line, x, y + mFont->GetAscent() + shift);
    }

    if (mFrame) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
    g->SetColor(savedColor);
}

} // namespace Tando
