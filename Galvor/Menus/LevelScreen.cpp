/*
 * Runs the level picker from setup to the start of the board. The grid lies in a scroll view with
 * the packs side by side, and the horizontal offset decides which pack is in view. A selection
 * either starts a random level at once or fills the details card and opens it in the widget
 * manager; the card then answers through PlayPressed or Closed. Both ways of playing end in
 * DoPlay, which expects the application's stage and level to be set already. It also saves the
 * scroll position, so a later picker can come back to the same place.
 */
#include "Galvor/Menus/LevelScreen.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/LevelDetailsDialog.h"
#include "Galvor/Menus/LevelThumbnailsWidget.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/GameButton.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

std::wstring LevelText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

} // namespace

LevelScreen::LevelScreen(MenuApp* app, bool fromMenu, bool pickForChallenge)
    : GalvorDialog(DIALOG_ID, true, LevelText(263, L"SELECT LEVEL"), L"", LevelText(264, L""), ButtonsFooter),
      mApp(app),
      mDetailsCard(nullptr),
      mPickForChallenge(pickForChallenge)
{
    // Menu and game resources are released before the quick play pictures are loaded, so the sets
    // need not be held together.
    if (mApp != nullptr) {
        mApp->UnloadMainMenuResources();
        mApp->UnloadGameResources();
    }
    const bool secondPack = GetGameServices().LevelPack() == 1;
    if (mApp != nullptr)
        mApp->LoadQuickplayPacks(!secondPack, secondPack);
    mGrid = new LevelThumbnailsWidget(app, this);
    // Picking a challenge's level in the first pack: the second pack's
    // twelfth stage row does not exist.
    if (mPickForChallenge && !secondPack)
        mGrid->mRows = LevelThumbnailsWidget::NUM_STAGES_QUORLS;
    mScroll = new GalvorScrollWidget();
    mScroll->SetScrollMode(ScrollWidget::SCROLL_MODE_VERTICAL);
    mScroll->AddWidget(mGrid);
    AddWidget(mScroll);

    Image* first = Res().IMAGE_DLG_BUTTON_ZINDLE;
    Image* second = Res().IMAGE_DLG_BUTTON_QUORLS;
    mFirstPackButton = new GameButton(first, BUTTON_FIRST_PACK, this, true);
    mSecondPackButton = new GameButton(second, BUTTON_SECOND_PACK, this, true);
    if (first != nullptr)
        mFirstPackButton->Resize(0, 0, first->GetWidth(), first->GetHeight() / 2);
    if (second != nullptr)
        mSecondPackButton->Resize(0, 0, second->GetWidth(), second->GetHeight() / 2);
    // The grid starts on the first pack, so the button offered is the one that leads to the
    // second.
    ShowPackButtons(false, true);

    const int tsw = LevelThumbnailsWidget::ThumbStageWidth();
    // A challenge pick is held to the current pack: the view is moved to that pack's page and both
    // pack buttons are hidden.
    if (mPickForChallenge) {
        mScroll->SetScrollOffset(TPoint<float>(secondPack ? static_cast<float>(-tsw) : 0.0f, 0.0f), false);
        ShowPackButtons(false, false);
    } else if (!fromMenu && mApp != nullptr) {
        // When the player does not come from the menu, the position stored by DoPlay is restored.
        // A negative x means the view had moved towards the second pack, so the button back to the
        // first is shown.
        mScroll->SetScrollOffset(TPoint<float>(static_cast<float>(mApp->LevelScrollOffsetX()),
                                               static_cast<float>(mApp->LevelScrollOffsetY())),
                                 false);
        if (mApp->LevelScrollOffsetX() < 0)
            ShowPackButtons(true, false);
    }
    AddWidget(mFirstPackButton);
    AddWidget(mSecondPackButton);
    if (mYesButton != nullptr)
        mYesButton->mLabel = LevelText(265, L"Main Menu");

    // The card is built once and reused for each selection. It joins the widget manager when a
    // level is chosen, not here.
    mDetailsCard = new LevelDetailsDialog(app, this);

    const GameMode mode = mApp != nullptr ? mApp->GameMode() : GameMode::None;
    if (mode == GameMode::Duel) {
        mHeader = LevelText(266, L"Two Player Duel");
    } else if (mode == GameMode::Challenge) {
        // The application pointer needs no check in this branch, because without an application
        // the mode is None.
        TrophyInfo* challenge = mApp->Trophies()->GetTrophyInfoById(mApp->CurTrophyId());
        mHeader = challenge != nullptr ? challenge->mName : LevelText(267, L"Pick a Level");
    } else {
        mHeader = LevelText(268, L"Quick Play");
    }
    mFitFooterButton = true;
}

LevelScreen::~LevelScreen()
{
    // An application going away deletes its dialogs last, when it is no
    // longer the game's: then there is nothing to release.
    TandoAppBase* base = mApp;
    if (MenuApp* app = dynamic_cast<MenuApp*>(base))
        app->UnloadQuickplayResources();
    // The card is never a child of this screen, so removing the children does not reach it. It
    // leaves the manager first and is deleted separately at the end.
    RemoveCard();
    RemoveAllWidgets(true, false);
    delete mDetailsCard;
}

void LevelScreen::ShowPackButtons(bool first, bool second)
{
    mFirstPackButton->mVisible = first;
    mSecondPackButton->mVisible = second;
}

void LevelScreen::RemoveCard()
{
    // Does nothing when the card is not open, which lets the destructor and the button handlers
    // call it without checking first.
    if (mDetailsCard != nullptr && mDetailsCard->mManager != nullptr)
        mDetailsCard->mManager->RemoveWidget(mDetailsCard);
}

int LevelScreen::GetPreferredHeight(int)
{
    return Tando::Layout().SCREEN_HEIGHT;
}

void LevelScreen::Resize(int x, int y, int width, int height)
{
    // The base class has to lay out the footer first, since the scroll view's bottom edge is
    // measured from the footer button's y.
    GalvorDialog::Resize(x, y, width, height);
    const int footerY = mYesButton != nullptr ? mYesButton->mY : height;
    const int top = mContentInsets.mTop + Tando::Layout().LEVEL_SCREEN_OFFSET_TOP_Y;
    const int bottom = footerY - Tando::Layout().LEVEL_SCREEN_OFFSET_BOTTOM_Y;
    // The rows' frames span the view: it keeps inside the panel the frame's
    // rims hold, not across them.
    const int left = mContentInsets.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT;
    const int right = width - mContentInsets.mRight - Tando::Layout().DIALOG_FILL_MARGIN_RIGHT;
    // The grid is one pack page wider than the view, which leaves exactly the room to scroll by
    // one page. With a view of 300 and a page of 280 the grid is 580 wide, and at offset 280 its
    // right edge meets the view's.
    mGrid->Resize(mGrid->mX, mGrid->mY, right - left + LevelThumbnailsWidget::ThumbStageWidth(),
                  mGrid->mRows * LevelThumbnailsWidget::RowPitch());
    mScroll->Resize(left, top, right - left, bottom - top);
    // Called after both the grid and the view have their new sizes, so the scroll limits are
    // worked out from the final values.
    mScroll->ClientSizeChanged();
    // The pack buttons stand in the footer's corners inside the frame's rim;
    // half the inset from the screen's edges put them across it.
    mFirstPackButton->Resize(x + mContentInsets.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT,
                             footerY - Tando::Layout().LEVEL_SCREEN_ZINDLEBT_OFFSET_BOTTOM_Y, mFirstPackButton->mWidth,
                             mFirstPackButton->mHeight);
    mSecondPackButton->Resize(width - mContentInsets.mRight - Tando::Layout().DIALOG_FILL_MARGIN_RIGHT -
                                  mSecondPackButton->mWidth,
                              footerY - Tando::Layout().LEVEL_SCREEN_QUORLSBT_OFFSET_BOTTOM_Y,
                              mSecondPackButton->mWidth, mSecondPackButton->mHeight);
}

void LevelScreen::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    DrawBackdropInFrame(g, mScroll->GetRect(), Tando::Layout().LEVEL_SCREEN_SCROLL_ALPHA_EXTRA_PIX);
}

void LevelScreen::ButtonDepress(int id)
{
    const int tsw = LevelThumbnailsWidget::ThumbStageWidth();
    switch (id) {
    case ButtonIdYes:
        RemoveCard();
        if (mApp != nullptr) {
            // The application pointer is read again after KillDialog, so this relies on the dialog
            // not being deleted during that call.
            mApp->KillDialog(this);
            mApp->DoToMenu();
        }
        return;
    case BUTTON_FIRST_PACK:
        // Passing the grid's negated y as the top keeps the vertical position and moves the view
        // sideways only. A grid at y -120 gives a rectangle with its top at 120, which is the row
        // already in view.
        mScroll->ScrollRectIntoView(TRect<int>(0, -mGrid->mY, mScroll->mWidth, mScroll->mHeight), true);
        ShowPackButtons(false, true);
        return;
    case BUTTON_SECOND_PACK:
        mScroll->ScrollRectIntoView(TRect<int>(tsw, -mGrid->mY, mScroll->mWidth, mScroll->mHeight), true);
        ShowPackButtons(true, false);
        return;
    default: return;
    }
}

void LevelScreen::SelectionChanged()
{
    // While the card is in a manager, further selections are ignored, so its fields do not change
    // under an open card.
    if (mDetailsCard->mManager != nullptr)
        return;
    const int index = mGrid->mSelected;
    if (index < 0 || mApp == nullptr)
        return;
    // The random bar skips the card. Stage and level start at -1 and are still negative if no
    // level could be picked, in which case nothing starts.
    if (index == mGrid->GetRandomLevelIndex()) {
        int stage = -1;
        int level = -1;
        mApp->Stages()->GetRandomLevel(mApp->CurProfile(), stage, level, mApp->GameMode() == GameMode::Duel, 0, true,
                                       false);
        if (stage < 0 || level < 0)
            return;
        mApp->SetCurStage(stage);
        mApp->SetCurLevel(level);
        // Stage indexes count from 0 across both packs: 10 still selects pack 0 and 11 is the
        // first to select pack 1.
        mApp->SetLevelPack(stage > 10 ? 1 : 0);
        DoPlay();
        return;
    }
    if (index >= static_cast<int>(mGrid->mDisplayInfo.size()))
        return;
    const LevelThumbnailsWidget::LevelDisplayInfo& info = mGrid->mDisplayInfo[index];
    LevelInfo* record = info.mLevel;
    if (record == nullptr)
        return;
    // The grid must not scroll under the open card. Closed switches vertical scrolling on again.
    mScroll->SetScrollMode(ScrollWidget::SCROLL_MODE_NONE);
    // The grid index runs through the levels stage by stage, so division gives the stage and the
    // remainder the level. If a stage had 10 levels, index 23 would be stage 2, level 3, both
    // counted from 0.
    const int stage = index / LevelThumbnailsWidget::LEVELS_PER_STAGE;
    mDetailsCard->mStage = stage;
    mDetailsCard->mLevel = index % LevelThumbnailsWidget::LEVELS_PER_STAGE;
    mApp->SetLevelPack(stage < LevelThumbnailsWidget::NUM_STAGES_ZINDLE ? 0 : 1);
    mCaption = mGrid->GetSelectedLevelName();
    mDetailsCard->SetCaption(mCaption.c_str());
    mDetailsCard->mHighScores = mApp->HighScores()->GetScores(record->mFileName, false, record->mAceScore);
    mDetailsCard->mCleared = info.mCleared;
    mDetailsCard->mAced = info.mAced;
    mDetailsCard->mAceScoreLabel = StrFormat(LevelText(705, L"Ace Score: ").c_str());
    mDetailsCard->mAceScoreText = CommaSeperate(record->mAceScore);
    // The card is as large as the screen and centred on this dialog. If both are equally large it
    // lands at 0, 0.
    mDetailsCard->Resize(mWidth / 2 - Tando::Layout().SCREEN_WIDTH / 2, mHeight / 2 - Tando::Layout().SCREEN_HEIGHT / 2,
                         Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    // Uses the application's manager when this screen is not in one itself.
    WidgetManager* manager = mManager != nullptr ? mManager : mApp->mWidgetManager;
    if (manager == nullptr)
        return;
    manager->AddWidget(mDetailsCard);
    mDetailsCard->Show();
}

void LevelScreen::GetThumbnailInfo(Image** image, TRect<int>* rect)
{
    *image = mGrid->GetSelectedThumbnail();
    TRect<int> cell;
    mGrid->GetSelectedRect(&cell);
    // Turns the cell's place in the grid into a place on the screen. Vertically, a cell at 300 in
    // a grid scrolled to -200, inside a view at 50, ends up at 150.
    cell.mX += mScroll->mX;
    cell.mY += mScroll->mY + mGrid->mY;
    *rect = cell;
}

void LevelScreen::PlayPressed()
{
    RemoveCard();
    if (mApp == nullptr || mGrid->mSelected < 0)
        return;
    // The pack is not set here because SelectionChanged did that when it opened the card. The
    // index is split in the same way as there.
    mApp->SetCurLevel(mGrid->mSelected % LevelThumbnailsWidget::LEVELS_PER_STAGE);
    mApp->SetCurStage(mGrid->mSelected / LevelThumbnailsWidget::LEVELS_PER_STAGE);
    DoPlay();
}

void LevelScreen::Closed()
{
    RemoveCard();
    mScroll->SetScrollMode(ScrollWidget::SCROLL_MODE_VERTICAL);
}

void LevelScreen::DoPlay()
{
    if (mApp == nullptr)
        return;
    // The grid's position is the scroll offset, with x at or below 0 and y falling as the player
    // scrolls down. The constructor reads these values back.
    mApp->SetLevelScrollOffset(mGrid->mX, mGrid->mY);
    // The level record is looked up from the current stage and level, so callers set both before
    // DoPlay, and the record is in place before the board is shown.
    mApp->SetCurLevelInfo(mApp->FindCurLevelInfo());
    mApp->ShowBoard({.reset = true, .dream = false, .loaded = false});
    mApp->Stages()->MarkLastUseTime(mApp->FindCurLevelInfo());
}

} // namespace Tando
