/*
 * Shows the challenges as a scrolling list of thumbnails and opens one reusable details card over
 * it. A selection copies the challenge's data into the card, stops the list from scrolling, adds
 * the card to the widget manager and starts its flip. The card then calls back: for the
 * thumbnail's place at both flips, for Closed after BACK, and for PlayPressed, which leads on to
 * the board or the level picker. The card is never a child of this screen, so each way out has to
 * take it from the manager separately.
 */
#include "Galvor/Menus/TrophyScreen.h"

#include <algorithm>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/TrophyDetailsDialog.h"
#include "Galvor/Menus/TrophyThumbnailsWidget.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyPage.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

std::wstring TrophyScreenText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

} // namespace

TrophyScreen::TrophyScreen(MenuApp* app, bool fromTop)
    : GalvorDialog(DIALOG_ID, true, TrophyScreenText(484, L"MASTER CHALLENGES"), L"", TrophyScreenText(485, L""),
                   ButtonsFooter),
      mApp(app)
{
    // The other screens' resources are released before this screen's own are loaded, so the sets
    // need not be held together.
    if (mApp != nullptr) {
        mApp->UnloadMainMenuResources();
        mApp->UnloadGameResources();
        mApp->LoadQuickplayResources();
    }
    mThumbnails = new TrophyThumbnailsWidget(app, this);
    mScroll = new GalvorScrollWidget();
    mScroll->SetScrollMode(ScrollWidget::SCROLL_MODE_VERTICAL);
    mScroll->AddWidget(mThumbnails);
    AddWidget(mScroll);
    // Returns the list to the position DoPlay stored; fromTop leaves it at its start.
    if (!fromTop && mApp != nullptr)
        mScroll->SetScrollOffset(TPoint<float>(0.0f, static_cast<float>(mApp->ChallengeScrollOffset())), false);
    if (mYesButton != nullptr)
        mYesButton->mLabel = TrophyScreenText(486, L"Main Menu");
    mFitFooterButton = true;
    // Owned here but not added as a child: it joins the widget manager only while it is open.
    mDetailsCard = new TrophyDetailsDialog(app, this);
}

TrophyScreen::~TrophyScreen()
{
    // Its thumbnails kept the level pictures while it slid off: they go
    // with it, unless a picker still shows them. An application going away
    // deletes its dialogs when it is no longer the game's: nothing to
    // release then.
    TandoAppBase* base = mApp;
    if (MenuApp* app = dynamic_cast<MenuApp*>(base))
        app->UnloadQuickplayResources();
    // The card must leave the manager before it is deleted below, or the manager would keep a
    // dangling pointer.
    RemoveCard();
    RemoveAllWidgets(true, false);
    delete mDetailsCard;
}

void TrophyScreen::RemoveCard()
{
    // A card with a manager is an open one; otherwise there is nothing to do, so repeated calls do
    // no harm.
    if (mDetailsCard != nullptr && mDetailsCard->mManager != nullptr)
        mDetailsCard->mManager->RemoveWidget(mDetailsCard);
}

int TrophyScreen::GetPreferredHeight(int)
{
    return Tando::Layout().SCREEN_HEIGHT;
}

void TrophyScreen::Resize(int x, int y, int width, int height)
{
    // The base class goes first, because the insets and the footer button's position are read
    // right after it.
    GalvorDialog::Resize(x, y, width, height);
    const int top = mContentInsets.mTop + Tando::Layout().TROPHY_SCR_SCROLL_OFFSET_TOP;
    const int footerY = mYesButton != nullptr ? mYesButton->mY : height;
    const int bottom = footerY - Tando::Layout().TROPHY_SCR_SCROLL_OFFSET_BOTTOM;
    const int rows = mThumbnails->GetNumRows();
    const int rowWidth = TrophyThumbnailsWidget::RowWidth();
    // The last row has no gap below it: 5 rows at a pitch of 100 with a gap of 10 make 490. With
    // no rows the result would be negative and is raised to 0. Passing the current position back
    // keeps the list where it was scrolled to.
    mThumbnails->Resize(mThumbnails->mX, mThumbnails->mY, rowWidth,
                        std::max(0, rows * TrophyThumbnailsWidget::RowPitch() - Tando::Layout().TROPHY_SCR_ROW_GAP_W));
    mScroll->Resize(width / 2 - rowWidth / 2, top, rowWidth, bottom - top);
    mScroll->ClientSizeChanged();
}

void TrophyScreen::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    DrawBackdropInFrame(g, mScroll->GetRect(), Tando::Layout().TROPHY_SCR_SCROLL_ALPHA_EXTRA_PIX);
}

void TrophyScreen::ButtonDepress(int id)
{
    if (id != ButtonIdYes)
        return;
    RemoveCard();
    if (mApp != nullptr) {
        mApp->KillDialog(this);
        mApp->DoToMenu();
    }
}

void TrophyScreen::SelectionChanged()
{
    // An open card ignores further selections, so its contents cannot change under it.
    if (mDetailsCard->mManager != nullptr)
        return;
    const TrophyThumbnailsWidget::TrophyDisplayInfo* info = mThumbnails->GetSelectedInfo();
    if (info == nullptr || mApp == nullptr)
        return;
    TrophyInfo* trophy = info->mTrophy;
    // A challenge without a description of its own shows its page's, if it has a page.
    mDetailsCard->mText = trophy->mDesc.empty() && info->mPage != nullptr ? info->mPage->mDesc : trophy->mDesc;
    // The card keeps only this pointer, so the name must not change or go away while the card is
    // shown.
    mDetailsCard->SetCaption(trophy->mName.c_str());
    mDetailsCard->mNumLevels = static_cast<int>(trophy->mLevels.size());
    mDetailsCard->mIsRandom = info->mIsRandom;
    mDetailsCard->mIsSolved = info->mIsSolved;
    mDetailsCard->mBadgeDelay = BADGE_DELAY;
    // The card is reused, so levels of the previous challenge are cleared. For a random one the
    // slots stay empty.
    for (LevelInfo*& slot : mDetailsCard->mLevels)
        slot = nullptr;
    if (!info->mIsRandom) {
        // The card has three slots; further levels are not shown.
        const int slots = std::min(mDetailsCard->mNumLevels, static_cast<int>(TrophyDetailsDialog::LEVEL_SLOTS));
        for (int i = 0; i < slots; ++i)
            mDetailsCard->mLevels[i] = mApp->Stages()->GetLevelInfoByName(trophy->mLevels[static_cast<size_t>(i)]);
    }
    // Scrolling would move the thumbnail that the card has to flip back into.
    mScroll->SetScrollMode(ScrollWidget::SCROLL_MODE_NONE);
    // The card's size must be set before Show, which renders the face from it. A screen 1000 wide
    // with a SCREEN_WIDTH of 960 puts the card at x 20.
    mDetailsCard->Resize(mWidth / 2 - Tando::Layout().SCREEN_WIDTH / 2, mHeight / 2 - Tando::Layout().SCREEN_HEIGHT / 2,
                         Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    WidgetManager* manager = mManager != nullptr ? mManager : mApp->mWidgetManager;
    if (manager == nullptr)
        return;
    manager->AddWidget(mDetailsCard);
    mDetailsCard->Show();
}

void TrophyScreen::GetThumbnailInfo(Image** image, TRect<int>* rect)
{
    *image = mThumbnails->GetSelectedThumbnail();
    TRect<int> cell;
    mThumbnails->GetSelectedRect(&cell);
    // Turns the cell's place in the list into one on this screen. The list's own position carries
    // the scrolling: a cell at y 400, in a list at -150 inside a scroll area at 80, lies at 330.
    cell.mX += mScroll->mX + mThumbnails->mX;
    cell.mY += mScroll->mY + mThumbnails->mY;
    *rect = cell;
}

void TrophyScreen::Closed()
{
    // Called from the card's own Update, so the card is only taken out of the manager and stays
    // alive for the next selection.
    RemoveCard();
    mScroll->SetScrollMode(ScrollWidget::SCROLL_MODE_VERTICAL);
}

void TrophyScreen::PlayPressed()
{
    RemoveCard();
    DoPlay();
}

void TrophyScreen::DoPlay()
{
    // Puts the buttons out of sight for the card's next showing.
    mDetailsCard->Hide();
    const TrophyThumbnailsWidget::TrophyDisplayInfo* info = mThumbnails->GetSelectedInfo();
    if (info == nullptr || mApp == nullptr)
        return;
    const std::vector<std::string>& levels = info->mTrophy->mLevels;
    // Set before either screen is opened below, so that the choice is already in place when they
    // start.
    mApp->SetCurTrophyId(info->mTrophy->mId);
    mApp->SetChallengeScrollOffset(mThumbnails->mY);
    // The player first chooses a level for these lists; other challenges go straight to a fresh
    // board.
    if (TrophyThumbnailsWidget::IsPickLevelList(levels)) {
        mApp->ShowLevelScreen({.noSlide = false, .fromMenu = false, .forChallenge = true});
        return;
    }
    mApp->ShowBoard({.reset = true, .dream = false, .loaded = false});
}

} // namespace Tando
