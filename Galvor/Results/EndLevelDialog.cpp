/*
 * Runs the dialog that closes a level. Init derives header, texts, button flags and visible
 * sections from the result mode, the game mode and the board's challenge, then measures the
 * content. Resize lays out the buttons and the scroll area from those results, so Init has to come
 * first. While the dialog is shown, Update advances the ticks, DrawContents stacks the sections
 * that apply, and ButtonDepress turns a button id into a choice for the listener.
 */
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Records/PlayHost.h"

#include <algorithm>

#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/HighScoreEntry.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Results/EndLevelWidget.h"
#include "Galvor/Results/ResultsScrollWidget.h"
#include "Galvor/Results/ResultsText.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

constexpr int TALLY_START_DELAY = 15;
constexpr int NO_BUTTON_BLINKS = 1000;
constexpr int DEFAULT_BLINK_PERIOD = 120;
constexpr int SCROLL_SHADOW_TINT = 0x0B0E56;
// Replaces mTick while GetContentHeight measures, so the height is that of a late tick and not of
// the first frame.
constexpr int MEASURE_TICK = 65535;

} // namespace

// Header and labels start empty because Init fills them for each result. The board's host may
// still be null here, in which case Init picks it up later.
EndLevelDialog::EndLevelDialog(Board* board)
    : GalvorDialog(DIALOG_ID, false, L"", L"", L"", ButtonsOkCancel),
      mApp(board->GetHost()),
      mContentWidget(nullptr),
      mScrollWidget(nullptr),
      mBoard(board),
      mNewLevelButton(nullptr)
{
    mContentInsets = Insets(0, 0, 0, Tando::Layout().END_LEVEL_CONTENT_INSET_H);
    mContentWidget = new EndLevelWidget(this);
    mScrollWidget = new ResultsScrollWidget();
    mScrollWidget->mTopShadow = false;
    mScrollWidget->mShadowTint = SCROLL_SHADOW_TINT;
    mScrollWidget->AddWidget(mContentWidget);
    AddWidget(mScrollWidget);
    mNewLevelButton = MakeButton(NEW_LEVEL_BUTTON_ID, this, L"", nullptr);
    AddWidget(mNewLevelButton);
}

EndLevelDialog::~EndLevelDialog()
{
    RemoveAllWidgets(true, false);
}

// The order matters: the flags come first, then the statistics and trophies, then ApplyMode, which
// reads them, and last the measuring, which needs all of them. The dialog can be used again, so
// traces of an earlier result are reset on the way.
void EndLevelDialog::Init(EndLevelMode mode, std::list<HighScoreEntry>* scores)
{
    // A board made before its application was known (as tests build one)
    // lends it now.
    if (mBoard->GetHost() != nullptr)
        mApp = mBoard->GetHost();
    mMode = mode;
    mHighScores = scores;
    // A board with no application (the rules' own tests) keeps the result
    // mode only: there is nothing to show it on.
    if (!mApp)
        return;
    const GameMode gameMode = mApp->GameMode();
    LogicMgr* logic = mBoard->GetLogicMgr();
    PlayerInfo* profile = mApp->Profile();

    mMode = mode;
    mHighScores = scores;
    mWidth = Tando::Layout().END_LEVEL_W;
    mTick = 0;
    mCounterPitch = 0.0f;
    mTallyDelay = TALLY_START_DELAY;
    mCompleteTick = 0;
    mResultText.clear();

    mFirstPlaythrough = mode == EndLevelMode::Beaten && IsAdventureMode(gameMode);
    mJustWonAdventure = false;
    // The win count already includes a win made just now, so that one is taken off. A count of 1
    // right after winning gives 0 and stays a first playthrough; a count of 2 gives 1 and does
    // not.
    if (mFirstPlaythrough && profile != nullptr) {
        mJustWonAdventure = profile->JustBeatAdventure();
        int wins = profile->GetmAdventureWinCount();
        if (mJustWonAdventure)
            --wins;
        if (wins > 0)
            mFirstPlaythrough = false;
    }

    // A duel inside a challenge shows the two-player result only if the challenge has mScoreReset
    // set; a duel outside one shows it in every case.
    mDuelResult = logic->IsDuel() && (mBoard->GetTrophy() == nullptr || mBoard->GetTrophy()->mScoreReset);
    mDuelOutsideChallenge = logic->IsDuel() && mBoard->GetTrophy() == nullptr;
    mShowStats = IsAdventureMode(gameMode) || gameMode == GameMode::QuickPlay;
    mShowHighScores = gameMode == GameMode::QuickPlay && scores != nullptr;

    InitTip();

    // The board has already moved past the level just played.
    mStage = mApp->Stage();
    mLevel = mApp->Level();
    // Steps back to the level just played. Level 3 becomes level 2 of the same stage, while stage
    // 2, level 0 becomes stage 1, level 4. Quick play and duels keep the application's values as
    // they are.
    if (gameMode != GameMode::QuickPlay && gameMode != GameMode::Duel) {
        if (mLevel > 0) {
            --mLevel;
        } else {
            --mStage;
            mLevel = 4;
        }
    }
    // Stage 0, level 0 steps back to stage -1. On a first playthrough that means the adventure has
    // wrapped round to its start, so the level just played is taken as stage 10, level 4.
    if (mFirstPlaythrough && mStage == -1) {
        mStage = 10;
        mLevel = 4;
    }

    // Starting values that ApplyMode changes; the yes and no flags are read back from the buttons
    // after it has run.
    mShowNewLevelButton = false;
    mShowNoButton = mShowYesButton = true;
    mPlayButtonLook = false;
    auto* yes = static_cast<GalvorButton*>(mYesButton);
    auto* no = static_cast<GalvorButton*>(mNoButton);
    yes->SetVisible(true);
    no->SetVisible(true);
    // Undo the play-button look of an earlier level end.
    if (no->mButtonImage != Res().IMAGE_DLG_BUTTON3 && Res().IMAGE_DLG_BUTTON3 != nullptr) {
        no->mButtonImage = Res().IMAGE_DLG_BUTTON3;
        no->mComponentImage = Res().IMAGE_DLG_BUTTON3;
        SetupButton(no, false);
        // The button takes a third of the image's height, where the play-button image is split in
        // two.
        no->Resize(no->mX, no->mY, Res().IMAGE_DLG_BUTTON3->GetWidth(), Res().IMAGE_DLG_BUTTON3->GetHeight() / 3);
    }

    no->StopBlink();
    no->mBlinkPeriod = DEFAULT_BLINK_PERIOD;
    no->mSmoothBlink = true;
    // In adventure play the no button is the one that carries the game onward, so it blinks to
    // draw the eye.
    if (IsAdventureMode(gameMode))
        no->Blink(NO_BUTTON_BLINKS, true);

    // Default header and yes label. They stay wherever ApplyMode sets nothing else, as for a
    // beaten level followed by another in the same stage.
    mHeader = logic->ClearedAllPegs() ? ResultsText(95, L"Level Cleared!") : ResultsText(94, L"Level Complete!");
    yes->mLabel = ResultsText(96, L"Main Menu");

    ComputeStats();

    // Has to run before ApplyMode, which chooses the "Grab Trophy!" label from mShowTrophy. A
    // value already set there is kept, and without a profile no new trophy is counted.
    mTrophiesWon = profile != nullptr && profile->RefreshTrophyWins() > 0;
    mShowTrophy = mShowTrophy || mTrophiesWon;

    ApplyMode();

    // Set after ApplyMode so that it replaces whatever header the mode chose.
    if (mDuelResult)
        mHeader = ResultsText(132, L"Results");

    // Records which buttons the mode left showing. SetVisible hides both with the dialog and needs
    // these flags to bring back the right ones.
    mShowNoButton = no->mVisible;
    mShowYesButton = yes->mVisible;
    mNewLevelButton->SetVisible(mShowNewLevelButton);

    // Measured last, since the height depends on the texts and section flags set above; Resize
    // gives it to the content widget.
    mContentHeight = GetContentHeight();
    mScrollWidget->ScrollToMin(false);
}

// The image holds two rows: the upper serves the normal and hover states, the lower the pressed
// one. With an image 80 high, the button is 40 high and its pressed row starts at 40. The flag is
// set even without an image, so Resize raises the button either way.
void EndLevelDialog::SetPlayButtonLook()
{
    auto* no = static_cast<GalvorButton*>(mNoButton);
    Image* image = Res().IMAGE_DLG_PLAYBUTTON3;
    mPlayButtonLook = true;
    if (image == nullptr)
        return;
    const int w = image->GetWidth();
    const int h = image->GetHeight() / 2;
    no->mButtonImage = image;
    no->mComponentImage = image;
    no->mNormalRect = TRect<int>(0, 0, w, h);
    no->mOverRect = TRect<int>(0, 0, w, h);
    no->mDownRect = TRect<int>(0, h, w, h);
    no->Resize(no->mX, no->mY, w, h);
}

// The first reason that matches wins, so the order of the checks decides the text. The board must
// have a challenge, which ApplyMode checks before calling. Each reason ends in a blank line
// because the retry question is appended to it; an empty result leaves the question alone.
std::wstring EndLevelDialog::ChallengeFailureReason() const
{
    const TrophyInfo* trophy = mBoard->GetTrophy();
    const LogicMgr* logic = mBoard->GetLogicMgr();
    const int score = logic->Score(0);
    // Zero means no score is required. Reaching the figure exactly is enough: with 50000 required,
    // 49999 gives this reason and 50000 does not.
    if (trophy->mScoreReq > 0 && score < trophy->mScoreReq)
        return ResultsText(121, L"You didn't get ") + CommaSeperate(trophy->mScoreReq) +
               ResultsText(122, L" points.\n\n");
    // The ceiling itself is still allowed: with a limit of 50000, only 50001 and up gives this
    // reason.
    if (trophy->mScoreCeil > 0 && trophy->mScoreCeil < score)
        return ResultsText(603, L"You didn't stay under ") + CommaSeperate(trophy->mScoreCeil) +
               ResultsText(604, L" points.\n\n");
    // For duels only the score limits above are explained; the peg, life and style reasons below
    // are passed over.
    if (logic->IsDuel())
        return L"";
    if (trophy->mClearLevel)
        return ResultsText(123, L"You didn't clear all of the pegs on the level.\n\n");
    if (trophy->mLives > 1)
        return ResultsText(124, L"You ran out of lives.\n\n");
    if (trophy->mStyleScoreReq > 0 && logic->StyleScoreTotal() < trophy->mStyleScoreReq)
        return ResultsText(605, L"You didn't get ") + CommaSeperate(trophy->mStyleScoreReq) +
               ResultsText(606, L" style points.\n\n");
    if (!trophy->mNoForceWin && !logic->InFever())
        return ResultsText(607, L"You didn't clear all of the orange pegs on the level.\n\n");
    return L"";
}

// Changes only what differs from the defaults Init has set. In most modes no is the button that
// goes on or retries, and yes leaves or restarts; in the two challenge win modes yes goes on, and
// no is hidden unless there is a trophy to grab.
void EndLevelDialog::ApplyMode()
{
    auto* yes = static_cast<GalvorButton*>(mYesButton);
    auto* no = static_cast<GalvorButton*>(mNoButton);
    const GameMode gameMode = mApp->GameMode();
    const TrophyInfo* trophy = mBoard->GetTrophy();
    const bool quorlsTrophy = mApp->LevelPack() == 1 && mShowTrophy;

    switch (mMode) {
    case EndLevelMode::Beaten:
        yes->SetVisible(false);
        if (quorlsTrophy) {
            // The application already stands on the next level here, so level 0 means a stage was
            // finished, and stage 0 with level 0 that the stages have started over. A trophy of
            // the second pack takes precedence over all of these.
            no->mLabel = ResultsText(600, L"Grab Trophy!");
        } else if (mApp->Level() == 0 && mApp->Stage() == 0) {
            mHeader = ResultsText(114, L"Stage Complete!");
            no->mLabel = ResultsText(115, L"Continue");
        } else if (mApp->Level() != 0) {
            no->mLabel = ResultsText(119, L"Next Level");
            SetPlayButtonLook();
        } else if (mJustWonAdventure) {
            mHeader = ResultsText(116, L"Stage Complete!");
            no->mLabel = ResultsText(117, L"Continue");
            SetPlayButtonLook();
        } else {
            mHeader = ResultsText(116, L"Stage Complete!");
            no->mLabel = ResultsText(601, L"Next Stage");
            SetPlayButtonLook();
        }
        break;
    case EndLevelMode::Plain:
        // A beaten level keeps the header Init chose; only a lost one is told to try again.
        if (!mBoard->GetLogicMgr()->BeatLevel())
            mHeader = ResultsText(130, L"Try Again!");
        no->mLabel = ResultsText(131, L"Replay Level");
        mNewLevelButton->mLabel = ResultsText(129, L"Play New Level");
        mShowNewLevelButton = true;
        break;
    case EndLevelMode::Failed:
        if (gameMode == GameMode::Challenge && trophy != nullptr) {
            mHeader = ResultsText(120, L"Try Again!");
            mResultText = ChallengeFailureReason() + ResultsText(125, L"Would you like to retry the challenge?");
            no->mLabel = ResultsText(126, L"Retry Challenge");
        } else {
            mHeader = ResultsText(127, L"Try Again!");
            // Outside a challenge retrying is the only choice offered, and Resize centres the
            // button that remains.
            yes->SetVisible(false);
            no->mLabel = ResultsText(128, L"Retry Level");
        }
        break;
    case EndLevelMode::ChallengeLost:
        mHeader = ResultsText(108, L"Continue Challenge?");
        mResultText = ResultsText(109, L"Don't let this level stop you.  You can do it!");
        // Lives are mentioned only for challenges that grant more than one. The last life has its
        // own sentence, so the counted text starts at 2.
        if (trophy != nullptr && trophy->mLives > 1) {
            if (mBoard->ChallengeLives() == 1)
                mResultText += ResultsText(110, L"\n\nThis is your last life.");
            else
                mResultText +=
                    StrFormat(ResultsText(111, L"\n\nYou have %d lives left.").c_str(), mBoard->ChallengeLives());
        }
        yes->mLabel = ResultsText(112, L"Restart");
        no->mLabel = ResultsText(113, L"Continue");
        break;
    case EndLevelMode::ChallengeDone: {
        mHeader = ResultsText(103, L"Level Done");
        int left = 0;
        // ChallengeLevel counts from 0, so the current level is taken off as well: 5 levels at
        // index 1 leave 5 - 1 - 1 = 3. Without a challenge the count stays 0.
        if (trophy != nullptr)
            left = static_cast<int>(trophy->mLevels.size()) - mBoard->ChallengeLevel() - 1;
        if (left == 1)
            mResultText = ResultsText(105, L"There is 1 level left in this challenge.");
        else
            mResultText = StrFormat(ResultsText(104, L"There are %d levels left in this challenge.").c_str(), left);
        yes->mLabel = ResultsText(106, L"Restart");
        no->mLabel = ResultsText(107, L"Continue");
        break;
    }
    case EndLevelMode::ChallengePassed:
    case EndLevelMode::ChallengeBeaten:
        if (mMode == EndLevelMode::ChallengePassed) {
            mHeader = ResultsText(100, L"Level Passed!");
            mResultText = ResultsText(101, L"You're doing great.  Keep up the excellent work on the next level!");
            yes->mLabel = ResultsText(102, L"Continue");
        } else {
            mHeader = ResultsText(97, L"Way to Go!");
            mResultText = ResultsText(98, L"Yay!  You beat the challenge!");
            yes->mLabel = ResultsText(99, L"Trophy Menu");
        }
        if (quorlsTrophy)
            no->mLabel = ResultsText(599, L"Grab Trophy!");
        else
            no->SetVisible(false);
        break;
    case EndLevelMode::None: break;
    }
}

void EndLevelDialog::RemoveSelf()
{
    if (mManager != nullptr)
        mManager->RemoveWidget(this);
}

// Clears the new marks before telling the listener, so FinishHighScoreEntryDialog must have run by
// then or it finds no entry to name. An id not listed still reaches the listener, as Other.
void EndLevelDialog::ButtonDepress(int id)
{
    if (mHighScores != nullptr) {
        for (HighScoreEntry& entry : *mHighScores)
            entry.mIsNew = false;
    }
    ResultsChoice choice = ResultsChoice::Other;
    switch (id) {
    case ButtonIdYes: choice = ResultsChoice::Yes; break;
    case ButtonIdNo: choice = ResultsChoice::No; break;
    case NEW_LEVEL_BUTTON_ID: choice = ResultsChoice::NewLevel; break;
    case 1: choice = ResultsChoice::Character; break;
    default: break;
    }
    if (mListener != nullptr)
        mListener->ResultsChosen(*this, choice);
}

void EndLevelDialog::Update()
{
    GalvorDialog::Update();
    // The ticks stand still while the dialog is hidden, scrolling or without a manager.
    // UpdateStats runs before the increment, so its first call sees the tick 0 that Init set.
    if (mVisible && !IsScrolling() && mManager != nullptr) {
        UpdateStats();
        ++mTick;
    }
    if (mHighScores != nullptr)
        MarkDirty();
}

// The buttons are set even when the dialog's own state does not change. Showing the dialog brings
// back only the buttons recorded by Init, so one hidden by the mode stays hidden.
void EndLevelDialog::SetVisible(bool visible)
{
    if (visible != mVisible)
        Widget::SetVisible(visible);
    if (mYesButton != nullptr)
        mYesButton->SetVisible(!visible ? false : mShowYesButton);
    if (mNoButton != nullptr)
        mNoButton->SetVisible(!visible ? false : mShowNoButton);
}

void EndLevelDialog::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
    SetVisible(false);
}

// The base class places yes and no first, and the steps below adjust that result. Those two use
// the same coordinates as the dialog, while mNewLevelButton is a child placed relative to it,
// which is why y is subtracted in some places only.
void EndLevelDialog::Resize(int x, int y, int w, int h)
{
    GalvorDialog::Resize(x, y, w, h);
    DialogButton* yes = mYesButton;
    DialogButton* no = mNoButton;
    if (yes != nullptr && no != nullptr) {
        // A button left alone is centred. When it is no, it also takes the row of yes and moves up
        // by the gap if it has the play-button look.
        if (!no->mVisible)
            yes->Resize(x + w / 2 - Tando::Layout().END_LEVEL_BUTTON_W / 2, yes->mY, Tando::Layout().END_LEVEL_BUTTON_W,
                        yes->mHeight);
        if (!yes->mVisible) {
            const int top = yes->mY - (mPlayButtonLook ? Tando::Layout().END_LEVEL_GAP_H : 0);
            no->Resize(x + w / 2 - Tando::Layout().END_LEVEL_BUTTON_W / 2, top, Tando::Layout().END_LEVEL_BUTTON_W,
                       yes->mHeight);
        }
        if (mShowNewLevelButton) {
            // The extra button goes alone into the bottom row; yes and no move
            // up one row, side by side.
            const int rowTop = yes->mY;
            // One button height and 5 pixels higher: a row at 500 with buttons 40 high gives 455.
            const int upperTop = yes->mY - 5 - yes->mHeight;
            mNewLevelButton->Resize(w / 2 - Tando::Layout().END_LEVEL_EXTRA_BUTTON_W / 2, rowTop - y,
                                    Tando::Layout().END_LEVEL_EXTRA_BUTTON_W, yes->mHeight);
            yes->Resize(yes->mX, upperTop, yes->mWidth, yes->mHeight);
            no->Resize(no->mX, upperTop, no->mWidth, no->mHeight);
        }
    }

    // Finds the top of the highest visible button, relative to the dialog, so that the scroll area
    // ends above it.
    int bottom = Tando::Layout().SCREEN_HEIGHT;
    for (DialogButton* button : {yes, no}) {
        if (button != nullptr && button->mVisible)
            bottom = std::min(bottom, button->mY - y);
    }
    if (mNewLevelButton->mVisible)
        bottom = std::min(bottom, mNewLevelButton->mY);

    // The content keeps its full measured height while the view around it gets only the room above
    // the buttons; the difference is what can be scrolled.
    mContentWidget->Resize(0, 0, Tando::Layout().END_LEVEL_SCROLL_W, mContentHeight);
    mScrollWidget->Resize(w / 2 - Tando::Layout().END_LEVEL_SCROLL_W / 2, Tando::Layout().END_LEVEL_SCROLL_Y,
                          Tando::Layout().END_LEVEL_SCROLL_W,
                          bottom - Tando::Layout().END_LEVEL_SCROLL_Y - Tando::Layout().END_LEVEL_SCROLL_GAP_H);
    mScrollWidget->ClientSizeChanged();
}

int EndLevelDialog::GetPreferredHeight(int)
{
    return Tando::Layout().SCREEN_HEIGHT;
}

// Does a trial draw into a Graphics with no image and an empty clip, then reads how far down
// mDrawY has come. Both ticks are put back afterwards, so measuring does not disturb the running
// animation.
int EndLevelDialog::GetContentHeight()
{
    Graphics g(nullptr);
    g.SetClipRect(0, 0, 0, 0);
    const int tick = mTick;
    const int completeTick = mCompleteTick;
    mTick = MEASURE_TICK;
    // A nonzero mCompleteTick makes DrawContents lay out the adventure-complete section, so its
    // height is included before that section is due on screen.
    if (mJustWonAdventure)
        mCompleteTick = MEASURE_TICK;
    DrawContents(&g);
    mTick = tick;
    mCompleteTick = completeTick;
    return mDrawY;
}

void EndLevelDialog::DrawContents(Graphics* g)
{
    // The sections share this running position, so their order below is their order on screen and
    // the final value is the content height.
    mDrawY = 0;
    if (mFirstPlaythrough) {
        // On a first playthrough the win section shows without scrolling until mCompleteTick is
        // set; then the scrollable adventure-complete section takes its place.
        if (mCompleteTick != 0) {
            mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_MODE_VERTICAL);
            DrawAdventureComplete(g);
        } else {
            mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_MODE_NONE);
            DrawAdventureWin(g);
        }
    } else {
        mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_MODE_VERTICAL);
        if (mCompleteTick != 0)
            DrawAdventureComplete(g);
    }
    mScrollWidget->mBottomShadow = false;
    if (mDuelResult)
        DrawTwoPlayerResult(g);
    if (mShowStats)
        DrawStats(g);
    if (!mResultText.empty())
        DrawChallengeResult(g);
    if (!mTipText.empty())
        DrawTip(g);
    if (mShowHighScores)
        DrawHighScores(g);
}

void EndLevelDialog::Draw(Graphics* g)
{
    // The styled dialog's fill and frame; the board's character window goes
    // over the top middle in the overlay pass, so the title stands beside it.
    const std::wstring header = mHeader;
    // With an empty header the base class draws no title of its own. The text is put back before
    // GetTitleRect, which measures it.
    mHeader.clear();
    GalvorDialog::Draw(g);
    mHeader = header;
    Font* font = nullptr;
    const TRect<int> title = GetTitleRect(&font);
    if (font != nullptr) {
        g->SetFont(font);
        g->SetColor(GetColor(0));
        g->DrawString(mHeader, title.mX, title.mY + font->GetAscent());
    }
    DeferOverlay(0);
}

// Picks the first font, from the header font down, in which the title fits beside the character
// window. If none fits, the last one available is kept and the title runs over. An empty header or
// a missing header font gives an empty rectangle and a null font.
TRect<int> EndLevelDialog::GetTitleRect(Font** font)
{
    *font = nullptr;
    if (mHeader.empty() || mHeaderFont == nullptr)
        return TRect<int>();
    const int left = mWidth / 2 - Tando::Layout().END_LEVEL_SCROLL_W / 2 + Tando::Layout().END_LEVEL_TEXT1_X;
    const int boardLeft = mBoard != nullptr ? mBoard->mX - mX : -Tando::Layout().BOARD_END_LEVEL_DIALOG_X;
    // The room runs from the title's left edge to the overlay's clip edge, less a spacing. With
    // the board at 0, a clip edge of 300, a spacing of 10 and a left edge of 50, it is 240.
    const int room =
        boardLeft + Tando::Layout().END_LEVEL_OVERLAY_CLIP_X - Tando::Layout().END_LEVEL_COL_SPACING_W - left;
    for (Font* candidate :
         {mHeaderFont, Res().FONT_OVERLOAD24OUTLINE, Res().FONT_OVERLOAD16OUTLINE, Res().FONT_OVERLOAD12OUTLINE}) {
        if (candidate == nullptr)
            continue;
        *font = candidate;
        if (candidate->StringWidth(mHeader) <= room)
            break;
    }
    // On the baseline the framework dialog gives its header.
    const int baseline =
        mBackgroundInsets.mTop + mContentInsets.mTop + mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
    // The baseline comes from mHeaderFont whichever font was chosen, so a smaller title sits on
    // the same line. Draw adds the chosen font's ascent back to reach it.
    return TRect<int>(left, baseline - (*font)->GetAscent(), (*font)->StringWidth(mHeader), (*font)->GetHeight());
}

void EndLevelDialog::DrawOverlay(Graphics* g)
{
    // Drawn only when the dialog is at the top of the screen, not at any other position.
    if (mY != 0)
        return;
    // Moves the origin to the board's left edge, because the clip rectangle and the characters are
    // given in board coordinates. The clip has to be set after this shift.
    g->Translate(mBoard->mX - mX, 0);
    g->SetClipRect(Tando::Layout().END_LEVEL_OVERLAY_CLIP_X, Tando::Layout().END_LEVEL_OVERLAY_CLIP_Y,
                   Tando::Layout().END_LEVEL_OVERLAY_CLIP_W, Tando::Layout().END_LEVEL_OVERLAY_CLIP_H);
    // The character's window only: the top bar's notch and the launcher's
    // ball would lie over the dialog's own top.
    if (mBoard->GetCharacterMgr() != nullptr) {
        mBoard->GetCharacterMgr()->DrawBack(g, g, mBoard);
        mBoard->GetCharacterMgr()->Draw(g, mBoard);
    }
}

void EndLevelDialog::MouseLeave()
{
    Widget::MouseLeave();
}

// Deliberately does nothing, so the base class does not handle mouse moves here, though MouseDown
// still passes presses on.
void EndLevelDialog::MouseMove(int, int) {}

void EndLevelDialog::MouseDown(int x, int y, int clickCount)
{
    GalvorDialog::MouseDown(x, y, clickCount);
}

// Gives the name to every entry still marked new, then saves the scores and reports a failed save.
// Without a score list nothing is saved.
void EndLevelDialog::FinishHighScoreEntryDialog(const std::string& name)
{
    if (mHighScores == nullptr)
        return;
    for (HighScoreEntry& entry : *mHighScores) {
        if (entry.mIsNew)
            entry.mName = name;
    }
    if (!mApp->HighScores()->Save())
        mApp->ReportSaveError();
}

} // namespace Tando
