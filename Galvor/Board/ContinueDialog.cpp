/*
 * Puts two answer buttons above the base dialog's Cancel footer and sends the player's choice to
 * the host. The constructor makes the buttons, AddedToManager and RemovedFromManager put them into
 * the widget tree and take them out together with the dialog, and the destructor frees them.
 * Resize lays them out from the place the base class has given the footer, so the base call has to
 * come first. ButtonDepress is where the dialog ends, by an answer or by sliding off.
 */
#include "Galvor/Board/ContinueDialog.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

std::wstring Text(PlayHost* host, int id, const wchar_t* fallback)
{
    return host ? host->LocText(id, fallback) : std::wstring(fallback);
}

const int BUTTON_GAP = 5;

} // namespace

ContinueDialog::ContinueDialog(PlayHost* host, const std::wstring& description)
    : GalvorDialog(DIALOG_ID, true, Text(host, 64, L"Continue Game?"), description, Text(host, 65, L"Cancel"),
                   ButtonsFooter),
      mHost(host)
{
    mTextAlign = -1;
    const bool adventure = host && IsAdventureMode(host->GameMode());
    mContinueButton = MakeButton(BUTTON_CONTINUE, this,
                                 adventure ? Text(host, 66, L"Continue") : Text(host, 68, L"Continue"), nullptr);
    mNewGameButton = MakeButton(BUTTON_NEW_GAME, this,
                                adventure ? Text(host, 67, L"Restart Level") : Text(host, 69, L"New Game"), nullptr);
}

ContinueDialog::~ContinueDialog()
{
    for (GalvorButton* button : {mContinueButton, mNewGameButton}) {
        // A button still in the tree is taken out before it is deleted, or the manager would keep
        // a pointer to freed memory.
        if (button->mManager)
            button->mManager->RemoveWidget(button);
        delete button;
    }
}

void ContinueDialog::AddedToManager(WidgetManager* manager)
{
    GalvorDialog::AddedToManager(manager);
    manager->AddWidget(mContinueButton);
    manager->AddWidget(mNewGameButton);
}

void ContinueDialog::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mContinueButton);
    manager->RemoveWidget(mNewGameButton);
}

int ContinueDialog::GetPreferredHeight(int)
{
    return Tando::Layout().SCREEN_HEIGHT;
}

void ContinueDialog::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
    // Two equal buttons share what the insets, side paddings and middle gap leave. With a width of
    // 400, four insets summing to 60, paddings of 10 and a gap of 10, each gets (400 - 60 - 20 -
    // 10) / 2 = 155.
    const int w = (width - mBackgroundInsets.mLeft - mBackgroundInsets.mRight - mContentInsets.mLeft -
                   mContentInsets.mRight - 2 * mButtonSidePadding - mButtonHorzSpacing) /
                  2;
    Image* image = mContinueButton->mButtonImage;
    const int h = image ? image->GetHeight() / 3 : mContinueButton->mHeight;
    int footerY = y + height;
    if (mYesButton) {
        // Cancel takes the same width, centred, and its top becomes the line the answer buttons
        // stand on. Without it they stand on the dialog's lower edge.
        mYesButton->Resize(x + width / 2 - w / 2, mYesButton->mY, w, mYesButton->mHeight);
        footerY = mYesButton->mY;
    }
    const int left = x + mBackgroundInsets.mLeft + mContentInsets.mLeft + mButtonSidePadding;
    mContinueButton->Resize(left, footerY - h - BUTTON_GAP, w, h);
    mNewGameButton->Resize(left + w + mButtonHorzSpacing, footerY - h - BUTTON_GAP, w, h);
}

void ContinueDialog::ButtonDepress(int id)
{
    if (!mHost)
        return;
    if (id == BUTTON_CONTINUE || id == BUTTON_NEW_GAME) {
        // Gone before the application acts, so it cannot answer twice.
        mHost->CloseDialog(this);
        mHost->AnswerContinue(id == BUTTON_CONTINUE);
        return;
    }
    mHost->SlideDialogOff(DIALOG_ID);
}
} // namespace Tando
