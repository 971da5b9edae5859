// The game's flow: the level a board starts, the records a finished level
// leaves, the results dialog made, shown and taken down for the board, and
// the player's choice on it.

#include "Galvor/App/GameFlow.h"

#include <list>
#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Results/TrophyRoom.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

GameFlow::GameFlow(GalvorApp& app)
    : mApp(app)
{
}

// ---- a level's start ----

void GameFlow::StartLevel(Board& board)
{
    // The pick comes before CurrentLevelStart because PickRandomLevel moves the application's
    // position, and the start is read from that position. The other way round, the board would get
    // the stage and level of the run's previous level.
    LevelInfo* picked = mApp.GameMode() == GameMode::DirectLaunch ? PickRandomLevel() : nullptr;
    LevelStart start = CurrentLevelStart();
    // The run of random levels plays its last level again without a pick.
    if (start.mMode == GameMode::DirectLaunch)
        start.mRecord = picked;
    // Reset answers with what happened to the level, and the two checks below are independent: a
    // load can refuse the mode, fail, or both.
    const LevelLoad load = board.Reset(start);
    // The application's mode follows the refusal, since the choices on the results and in the
    // options branch on mApp.GameMode() and would otherwise act for a mode the board does not
    // play.
    if (load.mModeRefused)
        mApp.SetGameMode(GameMode::None);
    if (load.mFailed) {
        // Nothing of the level is in play: the empty board is never saved
        // over the player's game. The notice's OK leads back.
        board.StopSaving();
        ShowLoadError(load.mError);
    }
    // The music is chosen by the board's mode after Reset, not by the application's. A failed load
    // passes through here too, and a replay leaves the music as it is.
    if (!board.IsReplayMode())
        static_cast<PlayHost&>(mApp).PlayLevelMusic(board.GetGameMode());
}

// Gathers the start afresh from the application at each call, so any change of mode, position or
// profile must be made before it.
LevelStart GameFlow::CurrentLevelStart() const
{
    LevelStart start;
    start.mMode = mApp.GameMode();
    start.mPack = static_cast<const PlayHost&>(mApp).LevelPack();
    start.mStage = mApp.CurStage();
    start.mLevel = mApp.CurLevel();
    start.mRecord = mApp.GetCurLevelInfo();
    start.mProfile = mApp.CurProfile();
    start.mStages = mApp.Stages();
    // Only a challenge has its trophy looked up, by the current trophy id; in other modes mTrophy
    // keeps the default that LevelStart gives it.
    if (start.mMode == GameMode::Challenge && mApp.Trophies() != nullptr)
        start.mTrophy = mApp.Trophies()->GetTrophyInfoById(mApp.CurTrophyId());
    return start;
}

LevelInfo* GameFlow::PickRandomLevel()
{
    StageMgr* stages = mApp.Stages();
    if (stages == nullptr)
        return nullptr;
    const PlayerInfo* profile = mApp.CurProfile();
    // Both go into GetRandomLevel as the current position and hold the picked one afterwards,
    // which is why they are compared with the application's position below.
    int stage = mApp.CurStage();
    int level = mApp.CurLevel();
    // A profile limits the pick by its furthest stage and level in each of the two packs. Without
    // one the device's own limits stand for the first pair, and -1, -1 fills the second.
    if (profile != nullptr)
        stages->GetRandomLevel(profile->mPacks[0].mMaxStage, profile->mPacks[0].mMaxLevel, profile->mPacks[1].mMaxStage,
                               profile->mPacks[1].mMaxLevel, stage, level, false, 10, true, false);
    else
        stages->GetRandomLevel(mApp.DeviceMaxStage(), mApp.DeviceMaxLevel(), -1, -1, stage, level, false, 10, true,
                               false);
    StageInfo* info = stages->GetStageInfo(stage);
    // The level must exist in the picked stage: with five levels, 0 to 4 give a record, while -1,
    // 5 or an unknown stage give null.
    LevelInfo* record = info != nullptr && level >= 0 && level < static_cast<int>(info->mLevels.size())
                            ? info->mLevels[static_cast<size_t>(level)].get()
                            : nullptr;
    // Picking the current level again counts as no pick. The position stays, and the null returned
    // here becomes the start's record in StartLevel.
    if ((stage == mApp.CurStage() && level == mApp.CurLevel()) || record == nullptr)
        return nullptr;
    mApp.SetPosition(stage, level, record);
    return record;
}

void GameFlow::ShowLoadError(const std::wstring& message)
{
    mApp.DoDialogScroll(DIALOG_LEVEL_LOAD_ERROR, true, RulesText(25, L"Load Error"), message, RulesText(26, L"Ok"),
                        Dialog::ButtonsFooter);
}

// ---- what the rules report at a level's end ----

void GameFlow::LevelPauseOver(Board& board)
{
    // A watched replay's end leads back to the browser it was picked in.
    if (board.GetLogicMgr()->IsReplaying()) {
        // The replay browser replaces the results here, so no dialog is attached for a watched
        // replay.
        mApp.DoReplayFileDialog(true);
        return;
    }
    // The run of random levels goes on by itself.
    if (board.GetGameMode() == GameMode::DirectLaunch) {
        StartLevel(board);
        return;
    }
    // The dialog must exist before ShowResults, which does nothing without one. AttachResults
    // leaves an existing dialog alone, so the one LevelFinished filled is kept.
    AttachResults(board);
    ShowResults(board);
}

// True tells the caller that TryShowNewTrophy has put up a presentation. False covers the rest,
// even when the story or trophy screen was opened here.
bool GameFlow::EndRewardsTapped(Board& board, bool ribbons, bool badge)
{
    const PlayerInfo* profile = mApp.CurProfile();
    // The count is 1 only for the first win, so a player who beats the adventure again gets the
    // usual order of screens.
    const bool firstAdventureWin =
        profile != nullptr && profile->JustBeatAdventure() && profile->GetmAdventureWinCount() == 1;
    // In pack 0 the new rank is tried first and ends the method if shown; otherwise a badge opens
    // the trophy screen, and ribbons play no part.
    if (static_cast<const PlayHost&>(mApp).LevelPack() == 0) {
        // A new rank waits its presentation, except after the first won
        // adventure, whose own screens come first.
        if (!(board.GetGameMode() == GameMode::Adventure && firstAdventureWin) && mApp.TryShowNewTrophy())
            return true;
        if (badge)
            mApp.ShowTrophyScreen(false);
        return false;
    }
    // Ribbons lead to the story except on the first win of the second pack's adventure. A badge is
    // not held back by that exception.
    const bool ribbonStory = ribbons && !(board.GetGameMode() == GameMode::SecondPackAdventure && firstAdventureWin);
    // The story goes before the trophy screen. With a badge on a level that has no end story, the
    // trophy screen opens; with ribbons alone on such a level, nothing does.
    if (board.IsEndLevelStory() && (ribbonStory || badge))
        mApp.ShowStoryScreen(true, false);
    else if (badge)
        mApp.ShowTrophyScreen(false);
    return false;
}

// ---- the results dialog of a board ----

void GameFlow::AttachResults(Board& board)
{
    // A board has at most one results dialog, so a repeated call changes nothing.
    if (board.GetEndLevelDialog() != nullptr)
        return;
    auto* dialog = new EndLevelDialog(&board);
    board.AdoptEndLevelDialog(dialog, dialog);
    // This link brings the player's button press back to ResultsChosen; without it the dialog
    // would have nobody here to tell.
    dialog->mListener = this;
    // Hidden until a level end slides it in.
    dialog->SetVisible(false);
}

// The order matters: the records are kept first, then the position and adventure score move on,
// then the profile is saved, and the results are filled last. A change to the profile made after
// the save would wait for a later one.
void GameFlow::LevelFinished(Board& board, const LevelResult& result)
{
    LogicMgr* l = board.GetLogicMgr();
    if (result.mDuel)
        UpdateTwoPlayerStats(board);
    // The checks from here to the aced level mark the profile as changed rather than saving it, so
    // the one SaveIfDirty below writes them all together. The challenge tallies are the exception
    // and are saved at once.
    RecordTrophyResult(board, result.mMode);
    SubmitHighScore(board);
    CheckClearAccomplishment(board);
    if (board.GetGameMode() == GameMode::Challenge)
        CheckTrophyAccomplishments(board, result.mMode);
    CheckAcedAccomplishment(board);
    PlayerInfo* profile = mApp.CurProfile();
    if (profile) {
        board.SubmitTotalStats();
        // Only a beaten adventure level adds to the running score. With 50000 so far, a level
        // score of 12000 and a replay bonus of 3000, the profile ends at 65000.
        if (IsAdventureMode(board.GetGameMode()) && result.mBeaten) {
            profile->SetmAdventureScore(profile->GetmAdventureScore() + result.mScore[0]);
            profile->SetmAdventureScore(profile->GetmAdventureScore() + l->GetAdventureLevelReplayBonus());
            // The position moves on now, and is saved with the profile, so a
            // won level stays won whatever happens before the player goes on.
            mApp.IncLevel(1);
            // GoOnAfterWonStage reads this mark to tell that the position already names the next
            // level, and without it the options would start a level with no screen before it.
            board.SetLevelCounted(true);
            // The efficiency bonus goes in before both submissions, so the shared "_adventure"
            // table and the profile's own record receive the same final total: 65000 and a bonus
            // of 10000 are submitted as 75000.
            if (profile->JustBeatAdventure()) {
                profile->SetmAdventureScore(profile->GetmAdventureScore() + profile->GetAdventureEfficiencyBonus());
                mApp.HighScores()->Submit("_adventure", profile->mName, profile->GetmAdventureScore(), true, true, -1);
                profile->SubmitAdventureHighScore(profile->GetmAdventureScore());
            }
        }
        // A failed save is only reported. The level's end goes on, and the results still come.
        if (!profile->SaveIfDirty())
            mApp.ShowSaveError();
        // The level is over: a saved game of it, kept on disk while it was
        // played, is done with. A challenge keeps its own: its results save
        // the next level's start.
        if (board.GetGameMode() != GameMode::Challenge)
            profile->DeleteSavedGame(board.GetGameMode(), static_cast<PlayHost&>(mApp).LevelPack());
    }
    PresentResults(board, result.mMode, true);
    // The tip text is read after PresentResults has run Init on the dialog, so it belongs to this
    // level and not to the one before.
    board.SetTipPending(board.GetEndLevelDialog() != nullptr && !board.GetEndLevelDialog()->mTipText.empty());
}

// Fills and places the dialog without making it visible; ShowResults does that later. slideIn
// decides whether its slide is started now.
void GameFlow::PresentResults(Board& board, EndLevelMode mode, bool slideIn)
{
    EndLevelDialog* dialog = board.GetEndLevelDialog();
    if (dialog == nullptr)
        return;
    std::list<HighScoreEntry>* scores = nullptr;
    // Only these two modes list the level's high scores on the dialog. In other modes, or when the
    // level has no file name, Init gets null for the list.
    if (board.GetGameMode() == GameMode::None || board.GetGameMode() == GameMode::QuickPlay) {
        const std::string name = GetFileName(board.LevelName(), true);
        if (!name.empty())
            scores = mApp.HighScores()->GetScores(name, true, -1);
    }
    // Init runs first, then the dialog is set to its layout place, and the slide begins last,
    // because a Resize after DoScroll would put the sliding dialog back at its resting place.
    dialog->Init(mode, scores);
    PlaceResults(board);
    if (slideIn)
        dialog->DoScroll(1);
}

void GameFlow::ShowResults(Board& board)
{
    EndLevelDialog* dialog = board.GetEndLevelDialog();
    if (dialog == nullptr)
        return;
    PlayerInfo* profile = mApp.CurProfile();
    // The first duel's results use up the wish to show the duel rules. mChanged only marks the
    // profile, so the cleared flag reaches the disk with the next save.
    if (board.GetLogicMgr()->IsDuel() && profile && profile->mShowDuelRules) {
        profile->mShowDuelRules = false;
        profile->mChanged = true;
    }
    mApp.PlayMenuMusic();
    dialog->SetVisible(true);
    // A dialog that already has a manager is not added again, so ShowResults can be called for a
    // dialog still on screen.
    if (board.mManager && !dialog->mManager)
        board.mManager->AddWidget(dialog);
    // Only x is set again, in case the board has moved. y stays as it is, so a slide begun by
    // PresentResults is not undone.
    dialog->Move(board.mX + Tando::Layout().BOARD_END_LEVEL_DIALOG_X, dialog->mY);
    // A save that failed as the level ended was said just before the
    // results came: it stays above them, where the player sees it.
    if (Dialog* notice = mApp.GetDialog(DIALOG_SAVE_ERROR); notice && notice->mManager)
        notice->mManager->BringToFront(notice);
}

void GameFlow::PlaceResults(Board& board)
{
    // x is counted from the board's left edge, while y comes from the layout alone and the height
    // is the whole screen's.
    if (board.GetEndLevelDialog() != nullptr)
        board.GetEndLevelDialog()->Resize(board.mX + Tando::Layout().BOARD_END_LEVEL_DIALOG_X,
                                          Tando::Layout().BOARD_END_LEVEL_DIALOG_Y,
                                          Tando::Layout().BOARD_END_LEVEL_DIALOG_W, Tando::Layout().SCREEN_HEIGHT);
}

// An attached dialog is not enough: it stays hidden until ShowResults, and one sliding off no
// longer counts even though it can still be seen.
bool GameFlow::IsResultsShown(const Board& board) const
{
    const EndLevelDialog* dialog = board.GetEndLevelDialog();
    return dialog != nullptr && dialog->mVisible && !dialog->mLeaving;
}

void GameFlow::MoveResults(Board& board, ResultsMove move)
{
    EndLevelDialog* dialog = board.GetEndLevelDialog();
    if (dialog == nullptr)
        return;
    switch (move) {
    case ResultsMove::LevelStart:
        // A dialog on screen slides away as the new level starts. One that is hidden or has no
        // manager is taken down at once and left hidden, ready for the next level end.
        if (dialog->mManager && dialog->mVisible) {
            dialog->DoScrollOff(false);
        } else {
            dialog->RemoveSelf();
            dialog->SetVisible(false);
        }
        break;
    case ResultsMove::BoardLeaving:
        // The slide also needs the board to have a manager; otherwise the dialog is removed
        // without one.
        if (dialog->mManager && dialog->mVisible && board.mManager)
            dialog->DoScrollOff(false);
        else
            dialog->RemoveSelf();
        break;
    // Drop takes the dialog out of its manager but keeps its visible flag, while Hide keeps it in
    // the manager and only clears that flag, so Reveal can bring it back.
    case ResultsMove::Drop: dialog->RemoveSelf(); break;
    case ResultsMove::Hide: dialog->SetVisible(false); break;
    case ResultsMove::Reveal:
        // After a Drop there is no manager, and Reveal does nothing; ShowResults is what adds the
        // dialog again.
        if (dialog->mManager)
            dialog->SetVisible(true);
        break;
    }
}

int GameFlow::ResultsTipCharacter(const Board& board) const
{
    // -1 stands for no character when the board has no dialog.
    return board.GetEndLevelDialog() != nullptr ? board.GetEndLevelDialog()->mTipCharacter : -1;
}

void GameFlow::FinishHighScoreEntry(Board& board, const std::string& name)
{
    if (board.GetEndLevelDialog() != nullptr)
        board.GetEndLevelDialog()->FinishHighScoreEntryDialog(name);
}

// ---- the player's choice ----

void GameFlow::DeleteQuickPlaySave()
{
    // The mode is checked here, so the choices below can call this without asking: a saved game of
    // another mode is never touched. The -1 goes where LevelFinished passes a level pack.
    if (mApp.GameMode() == GameMode::QuickPlay && mApp.CurProfile() != nullptr)
        mApp.CurProfile()->DeleteSavedGame(GameMode::QuickPlay, -1);
}

// The music stops for every choice, even one that only opens a dialog. The board and the result
// mode are read before any branch takes the dialog down.
void GameFlow::ResultsChosen(EndLevelDialog& dialog, ResultsChoice choice)
{
    mApp.StopMusic();
    Board* board = dialog.mBoard;
    const EndLevelMode mode = dialog.mMode;
    switch (choice) {
    case ResultsChoice::Yes:
        // Yes means something different for each result: a lost or done challenge asks before
        // restarting, a passed one goes on to its next level, a beaten one returns to the
        // trophies, and everything else leads to the main menu.
        if (mode == EndLevelMode::ChallengeLost || mode == EndLevelMode::ChallengeDone) {
            mApp.DoConfirmRestartLevelDialog(dialog.mY);
        } else if (mode == EndLevelMode::ChallengePassed) {
            dialog.RemoveSelf();
            // The board must move to the next challenge level before StartLevel resets it, or the
            // passed level would be played again.
            board->NextChallengeLevel();
            StartLevel(*board);
        } else if (mode == EndLevelMode::ChallengeBeaten) {
            dialog.RemoveSelf();
            mApp.ShowTrophyScreen(false);
        } else {
            dialog.RemoveSelf();
            DeleteQuickPlaySave();
            mApp.ShowMainMenu();
        }
        break;
    case ResultsChoice::No: ChooseGoOn(dialog); break;
    case ResultsChoice::NewLevel:
        // A challenge is followed by choosing another trophy, other modes by choosing a level. The
        // quick play save goes first, since its level is being left.
        if (mApp.GameMode() == GameMode::Challenge) {
            mApp.ShowTrophyScreen(false);
        } else {
            DeleteQuickPlaySave();
            mApp.ShowLevelScreen({.noSlide = false, .fromMenu = false, .forChallenge = false});
        }
        break;
    case ResultsChoice::Character: board->DoCharacterDialog(false); break;
    case ResultsChoice::Other: break;
    }
}

void GameFlow::ChooseGoOn(EndLevelDialog& dialog)
{
    Board* board = dialog.mBoard;
    switch (mApp.GameMode()) {
    case GameMode::Challenge:
        // A failed challenge starts over from level 0 with its attempts cleared. A done one moves
        // on by one level, and any other result starts the same level again.
        if (dialog.mMode == EndLevelMode::Failed) {
            board->SetLevelAttempts(0);
            board->SetChallengeLevel(0);
        } else if (dialog.mMode == EndLevelMode::ChallengeDone) {
            board->NextChallengeLevel();
        }
        StartLevel(*board);
        break;
    case GameMode::Adventure:
    case GameMode::SecondPackAdventure: ChooseGoOnInAdventure(dialog); break;
    // Outside challenges and adventures nothing can come between: the save is dropped and the
    // current level starts, or a new random one in the run of random levels.
    default:
        DeleteQuickPlaySave();
        StartLevel(*board);
        break;
    }
}

bool GameFlow::NewStageReached(bool beaten) const
{
    const PlayerInfo* profile = mApp.CurProfile();
    // LevelFinished has moved the position already. Winning the last level of stage 2 gives stage
    // 3, level 0, which is new when the profile's furthest stage is 3 and mLastStage is at least
    // 3. A player whose furthest stage is 5 gets false.
    return beaten && profile != nullptr && mApp.CurLevel() == 0 && mApp.CurStage() <= profile->mLastStage &&
           profile->GetmMaxStage() == mApp.CurStage();
}

void GameFlow::ChooseGoOnInAdventure(EndLevelDialog& dialog)
{
    // The decision is taken as a whole before anything opens, because opening a screen may change
    // what it was based on.
    const AfterLevel next = WhatFollowsLevel(&dialog);
    // The dialog's scroll is finished only when a screen takes over; otherwise StartLevel has the
    // board deal with the dialog.
    if (OpenWhatFollows(next.mScreen))
        dialog.FinishScroll();
    if (next.mStartLevel)
        StartLevel(*dialog.mBoard);
}

// ---- what follows an adventure level ----

GameFlow::AfterLevel GameFlow::WhatFollowsLevel(const EndLevelDialog* results) const
{
    const PlayerInfo* profile = mApp.CurProfile();
    // After a win these name the next level, not the one played; the played stage is in
    // results->mStage.
    const int stage = mApp.CurStage();
    const int level = mApp.CurLevel();
    const bool beaten = results != nullptr && results->mMode == EndLevelMode::Beaten;
    const bool storyDue = profile != nullptr && profile->GetmNeedShowStory();
    // The first match wins, so the ending hides a new stage, and a new stage hides a due story.
    // Winning the last level of stage 10 moves to stage 11, level 0, and gives the ending.
    if (mApp.GameMode() == GameMode::Adventure) {
        // Past the base pack's last stage: its ending.
        if (beaten && level == 0 && stage > 10)
            return {AfterLevel::Screen::Story, false};
        // A new stage reached: on into the game after the room.
        if (NewStageReached(beaten))
            return {AfterLevel::Screen::TrophyRoom, false};
        if (storyDue && beaten)
            return {AfterLevel::Screen::Story, false};
        // The board loads the current level: the next one after a win.
        return {};
    }
    // Other modes have no screens between levels and get the defaults: no screen, and the level
    // starts.
    if (mApp.GameMode() != GameMode::SecondPackAdventure)
        return {};
    const bool showTrophy = results != nullptr && results->mShowTrophy;
    const bool trophiesWon = results != nullptr && results->mTrophiesWon;
    // This looks at the stage just played, so it holds for any level of stage 22; the check
    // further down uses the position after the win and needs stage 23 or more.
    const bool packEnd = results != nullptr && results->mStage == 22;
    // storyDue is false without a profile, so profile can be read inside this block.
    if (storyDue && beaten) {
        const bool firstWinOrTrophy = profile->GetmAdventureWinCount() == 0 || showTrophy;
        // After the pack's last stage there is no level to go on to: the
        // ending, or the trophies when none was won now.
        if (packEnd)
            return {firstWinOrTrophy && !trophiesWon ? AfterLevel::Screen::ProgressToMenu : AfterLevel::Screen::Ending,
                    false};
        // A later win with no trophy to show needs only the story, and the next level is loaded
        // behind it.
        if (!firstWinOrTrophy)
            return {AfterLevel::Screen::Story, true};
        if (trophiesWon)
            return {AfterLevel::Screen::Ending, true};
        // A trophy to show or a first win, but none won now: the progress screen comes first and
        // no level is started yet.
        return {AfterLevel::Screen::ProgressToStory, false};
    }
    // Past the second pack's last stage: its ending.
    if (beaten && level == 0 && stage > 22)
        return {AfterLevel::Screen::Ending, false};
    // Reached when no story is due or the level was not beaten, so a trophy can still be shown
    // after a lost level. The next level starts behind either screen.
    if (showTrophy)
        return {trophiesWon ? AfterLevel::Screen::Ending : AfterLevel::Screen::ProgressToStory, true};
    return {};
}

bool GameFlow::OpenWhatFollows(AfterLevel::Screen screen)
{
    // Story and Ending open the same screen and differ in its first argument. The progress
    // screen's number is its closeTo: 1 goes on to the story, 2 to the menu.
    switch (screen) {
    case AfterLevel::Screen::None: return false;
    case AfterLevel::Screen::TrophyRoom: mApp.ShowTrophyRoom(TrophyRoom::TO_GAME); break;
    case AfterLevel::Screen::Story:
        mApp.StopMusic();
        mApp.ShowStoryScreen(false, false);
        break;
    case AfterLevel::Screen::Ending: mApp.ShowStoryScreen(true, false); break;
    case AfterLevel::Screen::ProgressToStory: mApp.ShowProgressScreen(1); break;
    case AfterLevel::Screen::ProgressToMenu: mApp.ShowProgressScreen(2); break;
    }
    return true;
}

// ---- moving on from the options ----

void GameFlow::MoveOnFromOptions()
{
    Board* board = mApp.CurBoard();
    // The challenge goes back to its start before StartLevel reads the board, so the level loaded
    // is the first one.
    if (board != nullptr && mApp.GameMode() == GameMode::Challenge)
        board->RestartChallenge();
    // The board is tested again because GoOnAfterWonStage answers true for a null board, and there
    // would be nothing to start the level on.
    if (GoOnAfterWonStage(board) && board != nullptr)
        StartLevel(*board);
}

bool GameFlow::GoOnAfterWonStage(const Board* board)
{
    // A level that did not move the position on is played again: the
    // options' button reads "restart" then, and nothing else is due.
    if (board == nullptr || !board->IsLevelCounted())
        return true;
    // The same decision as on the results' button, so both roads lead to the same screen. The
    // caller starts the level when this returns true, after the screen has opened.
    const AfterLevel next = WhatFollowsLevel(board->GetEndLevelDialog());
    OpenWhatFollows(next.mScreen);
    return next.mStartLevel;
}

// ---- the records of a finished level ----

void GameFlow::UpdateTwoPlayerStats(Board& board)
{
    const LogicMgr* l = board.GetLogicMgr();
    mApp.Duel().AddGame(l->Score(0), l->Score(1), l->PlayerStats(0), l->PlayerStats(1));
}

void GameFlow::RecordTrophyResult(Board& board, EndLevelMode mode)
{
    // Only the end of a whole challenge counts. A level passed, lost or done on the way changes
    // neither tally.
    if (mode != EndLevelMode::Failed && mode != EndLevelMode::ChallengeBeaten)
        return;
    if (board.GetGameMode() != GameMode::Challenge || !board.GetTrophy())
        return;
    TrophyStats& stats = mApp.Stats()->GetStatsForTrophy(board.GetTrophy()->mId);
    if (mode == EndLevelMode::ChallengeBeaten)
        ++stats.mWins;
    else
        ++stats.mLosses;
    // The tallies have their own store beside the profile, so they are saved here and a failure is
    // reported here too.
    if (!mApp.Stats()->Save(nullptr))
        mApp.ShowSaveError();
}

void GameFlow::CheckTrophyAccomplishments(Board& board, EndLevelMode mode)
{
    PlayerInfo* profile = mApp.CurProfile();
    if (!profile || !board.GetTrophy() || board.GetGameMode() == GameMode::DirectLaunch)
        return;
    // Beating the challenge is not enough: its style shots must be completed as well. mNewlyWon is
    // set on the trophy itself, not in the profile.
    if (board.VerifyStyleShotsCompleted() && mode == EndLevelMode::ChallengeBeaten) {
        profile->AwardTrophy(board.GetTrophy()->mId);
        board.GetTrophy()->mNewlyWon = true;
    }
}

void GameFlow::CheckClearAccomplishment(Board& board)
{
    LogicMgr* l = board.GetLogicMgr();
    if (l->IsDuel() || board.GetGameMode() == GameMode::Challenge || board.GetGameMode() == GameMode::DirectLaunch ||
        !l->ClearedAllPegs())
        return;
    const std::string name = GetFileName(board.LevelName(), true);
    PlayerInfo* profile = mApp.CurProfile();
    if (name.empty() || !profile)
        return;
    // insert reports true only for a name not yet in the set, so clearing a level a second time
    // does not mark the profile as changed.
    if (profile->GetmClearedLevelSet().insert(name).second)
        profile->mChanged = true;
}

void GameFlow::CheckAcedAccomplishment(Board& board)
{
    LogicMgr* l = board.GetLogicMgr();
    if (board.GetGameMode() == GameMode::Challenge || board.GetGameMode() == GameMode::DirectLaunch || l->IsDuel() ||
        l->ClearsAll())
        return;
    // Only a beaten level with 25 or 0 goal zids, no granted power and no trophy can be aced, so
    // the ace score is measured under the usual conditions.
    if ((l->GoalZidCount() != 25 && l->GoalZidCount() != 0) || l->GrantedPower(0) != 0 || !l->BeatLevel() ||
        board.GetTrophy())
        return;
    const std::string name = GetFileName(board.LevelName(), true);
    if (name.empty())
        return;
    LevelInfo* info = mApp.Stages()->GetLevelInfoByName(name);
    PlayerInfo* profile = mApp.CurProfile();
    // Reaching the ace score exactly is enough: with an ace score of 100000, 100000 is aced and
    // 99999 is not.
    if (!info || l->Score(0) < info->mAceScore || !profile)
        return;
    if (profile->GetmAcedLevelSet().insert(name).second)
        profile->mChanged = true;
}

// A score takes one of two roads: a challenge's best goes into the profile under the trophy's id,
// and any other goes into the high score table under the level's name.
void GameFlow::SubmitHighScore(Board& board)
{
    LogicMgr* l = board.GetLogicMgr();
    const TrophyInfo* trophy = board.GetTrophy();
    if (l->IsDuel() || l->ClearsAll() || (l->GoalZidCount() != 25 && l->GoalZidCount() != 0) ||
        l->GrantedPower(0) != 0 || board.GetGameMode() == GameMode::DirectLaunch)
        return;
    // A trophy of several levels is recorded only when mScoreReset is set; one with a single level
    // always passes.
    if (trophy && trophy->mLevels.size() > 1 && !trophy->mScoreReset)
        return;
    const std::string name = GetFileName(board.LevelName(), true);
    if (name.empty())
        return;

    if (board.GetGameMode() == GameMode::Challenge) {
        PlayerInfo* profile = mApp.CurProfile();
        if (!trophy || !profile || !(trophy->mNoForceWin || l->ClearedLevel(false)))
            return;
        const bool scoreGoal = trophy->mScoreReq != 0 || trophy->mScoreCeil != 0;
        const bool styleScore = trophy->mStyleScoreReq > 0;
        // Zero counts as a goal here and a negative number means none, unlike the style score,
        // which must be above zero.
        const bool uniqueShots = trophy->mUniqueStyleShotsReq >= 0;
        int required = 0;
        int made = 0;
        for (int i = 0; i < NUM_STYLESHOTS; ++i) {
            required += trophy->mStyleShots[i];
            // StyleGoal counts what is still to be made. With 2 and 1 required and 0 and 1 left,
            // required is 3 and made is 2.
            made += trophy->mStyleShots[i] - l->StyleGoal(i);
        }
        const bool styleShots = required > 0;
        // Two kinds of goal give no single number to compare, so nothing is recorded. One kind, or
        // none, goes on.
        if (int(scoreGoal) + int(styleScore) + int(uniqueShots) + int(styleShots) > 1)
            return;
        // The plain score stands when the trophy has a score goal or no goal at all; the other
        // goals replace it with their own count.
        int value = l->Score(0);
        bool lowerIsBetter = false;
        if (scoreGoal) {
            // A score ceiling turns the comparison round: under a ceiling of 5000, 3000 is a
            // better result than 4000.
            lowerIsBetter = trophy->mScoreCeil > 0;
        } else if (styleScore) {
            value = l->StyleScoreTotal();
        } else if (uniqueShots) {
            value = l->GetUniqueStyleShots();
        } else if (styleShots) {
            value = made;
        }
        profile->CheckTrophyTopScore(trophy->mId, value, lowerIsBetter);
        return;
    }

    LevelInfo* info = mApp.Stages()->GetLevelInfoByName(name);
    // An unknown level still gets its score recorded, with 0 as its ace score.
    const int ace = info ? info->mAceScore : 0;
    bool reload = true;
    // Duels have returned above, so only player 0's score is ever submitted, and not even that
    // when the computer plays it.
    for (int p = 0; p < 2; ++p) {
        if (l->IsComputer(p))
            continue;
        // The second player scores only in a duel, which records nothing here.
        if (p == 1)
            break;
        if (mApp.HighScores()->Submit(name, l->PlayerName(p), l->Score(p), true, reload, ace))
            reload = false;
    }
}

} // namespace Tando
