#include "Galvor/Board/EditDialog.h"

#include <algorithm>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/EditWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// Between the text box and the buttons, as the dialogs keep between parts.
constexpr int EDIT_BUTTON_GAP = 8;

} // namespace

EditDialog::EditDialog(int id, const std::wstring& header, const std::wstring& prompt, bool filter)
    : GalvorDialog(id, true, header, L"", L"", 2),
      mEditWidget(nullptr),
      mFilter(filter),
      mPrompt(prompt)
{
    mEditWidget = CreateEditWidget(0, this, false);
    mEditWidget->mMaxChars = filter ? FILTERED_MAX_CHARS : MAX_CHARS;
    mFocusPending = true;
    // The first update starts the glide to the top edge.
    mScrollTarget = 0;
    mScrollDir = -1;
    mEditOffsetY = 0;
}

EditDialog::~EditDialog()
{
    if (mEditWidget && mEditWidget->mManager)
        mEditWidget->mManager->RemoveWidget(mEditWidget);
    delete mEditWidget;
}

void EditDialog::SetString(const std::wstring& text)
{
    mEditWidget->SetText(text);
}

std::wstring EditDialog::GetString() const
{
    return mEditWidget->mText;
}

void EditDialog::AddedToManager(WidgetManager* manager)
{
    GalvorDialog::AddedToManager(manager);
    manager->AddWidget(mEditWidget);
}

void EditDialog::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
    if (mEditWidget->mManager)
        manager->RemoveWidget(mEditWidget);
}

void EditDialog::Update()
{
    // The keyboard comes up only once the dialog stands at the top.
    if (mFocusPending && !IsScrolling() && mEditWidget->mManager) {
        mEditWidget->mManager->SetFocus(mEditWidget);
        mFocusPending = false;
    }
    GalvorDialog::Update();
    // The field follows the dialog's glide.
    mEditWidget->Resize(GetLeft() + Tando::Layout().EDIT_DIALOG_OFFSET_X,
                        GetTop() + Tando::Layout().EDIT_DIALOG_OFFSET_Y + mEditOffsetY, mEditWidget->mWidth,
                        mEditWidget->mHeight);
}

void EditDialog::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    DrawEditBox(g, mEditWidget, 0);
    if (Res().FONT_PLAINOUTLINE) {
        g->SetFont(Res().FONT_PLAINOUTLINE);
        WriteCenteredLine(
            g, Tando::Layout().EDIT_DIALOG_PROMT_TEXT_Y - Tando::Layout().DIALOG_SAVE_REPLAY_EDIT_EXT_CHAR_OFFSET_FIX2,
            mPrompt);
    }
}

void EditDialog::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
    mEditWidget->Resize(GetLeft() + Tando::Layout().EDIT_DIALOG_OFFSET_X,
                        GetTop() + Tando::Layout().EDIT_DIALOG_OFFSET_Y + mEditOffsetY,
                        GetWidth() + Tando::Layout().EDIT_DIALOG_OFFSET_W, mEditWidget->mHeight);
}

int EditDialog::GetPreferredHeight(int)
{
    // The layout's height was made for other pictures and fonts: with the
    // field's drop, its text box could run under the buttons. Grow until the
    // buttons stand below the box.
    const int fieldTop = GetTop() - mY + Tando::Layout().EDIT_DIALOG_OFFSET_Y + mEditOffsetY;
    const TRect<int> box = EditBoxRect(mEditWidget, 0);
    const int boxBottom = fieldTop + box.mY + box.mHeight - mEditWidget->mY;
    const int below = EDIT_BUTTON_GAP + mButtonHeight + mContentInsets.mBottom + mBackgroundInsets.mBottom;
    return std::max(Tando::Layout().EDIT_DIALOG_H, boxBottom + below);
}

bool EditDialog::AllowChar(int, wchar_t ch)
{
    return !mFilter || isalnum(ch) || ch == L' ';
}

void EditDialog::EditWidgetText(int, const std::wstring&)
{
    ButtonDepress(ButtonIdYes);
}

} // namespace Tando
