#pragma once

// The game's list box: a column of text rows with a highlighted row (the one
// under the finger), a selected row drawn on a tinted box, per-row text
// colours, sorting by a padded text key and a fixed vertical scroll position.
// Lists chained side by side through the parent and child links form the
// columns of one table: every change of rows, highlight, selection or colour
// reaches every list of the chain, so the rows stay aligned. Owners set the
// tuning fields directly. Main thread only.
//
// Colours by index: 0 background, 1 outline, 2 text of a new row, 3 text of
// the highlighted row, 4 tint of the selection box, 5 text of the selected
// row (only while the table has more than five entries).

#include "TandoAppFramework/Widgets/Widget.h"

#include <string>
#include <vector>

namespace Tando {

class Font;
class Graphics;
class ListListener;
class WidgetManager;

class GalvorListWidget : public Widget {
public:
    int mId;          // passed to the listener
    Font* mFont;      // owned copy; null without a font
    int mJustify = 0; // 0 left, 1 centred, other values right
    std::vector<std::wstring> mLines;
    std::vector<Color> mLineColors; // one per row
    double mPosition = 0;           // the row at the top; may be fractional
    double mPageSize = 0;           // rows that fit, set by Resize
    int mHiliteIdx = -1;
    int mSelectIdx = -1;
    ListListener* mListener; // not owned; may be null
    GalvorListWidget* mParentList = nullptr;
    GalvorListWidget* mChildList = nullptr;
    bool mSortFromChild = false; // the child's key comes first
    bool mFrame = true;          // one-pixel outline in colour 1
    int mKeyWidth = 0;           // sort keys are padded with leading '0' to this
    int mRowHeight;              // -1: the font's height
    bool mBoxWhenHilited = false;

    GalvorListWidget(int id, Font* font, ListListener* listener);
    ~GalvorListWidget() override;

    GalvorListWidget(const GalvorListWidget&) = delete;
    GalvorListWidget& operator=(const GalvorListWidget&) = delete;

    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    using Widget::SetColor;
    void SetColor(int index, const Color& color) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    void MouseLeave() override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;

    virtual std::wstring GetSortKey(int index);
    virtual void Sort(bool ascending);
    virtual std::wstring GetStringAt(int index);
    // Chain-wide. Sorted: before the first row it compares below, else at
    // the end. The other lists of the chain get "-" at the same index.
    // Returns the new row's index.
    virtual int AddLine(const std::wstring& text, bool sorted);
    // This list only; the index must be a row.
    virtual void SetLine(int index, const std::wstring& text);
    virtual int GetLineCount();
    // The first row equal to the text, or -1.
    virtual int GetLineIdx(const std::wstring& text);
    virtual void SetColor(const std::wstring& text, const Color& color);
    // Chain-wide; other indices do nothing.
    virtual void SetLineColor(int index, const Color& color);
    // Chain-wide; the highlight and selection indices stay as they are.
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    // The child first, then this list.
    virtual void ScrollPosition(int id, double position);
    // Chain-wide, unchecked; no listener is told.
    virtual void SetSelect(int index);

    // This list only; with notify the listener hears of a change.
    void SetHilite(int index, bool notify);

private:
    // The height of one row: the set one, or the font's; 0 without either.
    int RowHeight() const;
    template <typename F>
    void ForChain(F f);
};

} // namespace Tando
