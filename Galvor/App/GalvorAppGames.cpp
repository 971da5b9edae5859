// Starting, continuing and advancing games: the mode, pack and position of a
// new game, the offer to continue a saved one, the board that plays it, and
// the adventure's next level after a win.

#include <algorithm>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/App/GameFlow.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ContinueDialog.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/SaveGameHeader.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/LoadingScreen.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

std::wstring Text(int id, const wchar_t* fallback)
{
    return RulesText(id, fallback);
}

std::wstring Format(int id, const wchar_t* fallback, std::initializer_list<std::string> values)
{
    return StringToWString(FillText(WStringToString(Text(id, fallback)), values));
}

std::wstring Comma(int value)
{
    return CommaSeperate(value);
}

// The last adventure position of the active pack, inside the pack.
void TakeAdventurePosition(PlayerInfo* profile, int& stage, int& level)
{
    stage = std::clamp(profile->GetmLastStageStage(), profile->mFirstStage, profile->mLastStage);
    level = std::clamp(profile->GetmLastStageLevel(), 0, 5);
}

} // namespace

// ---- the board leaving ----

// The board may be answering a touch of its own: it goes at the end of the
// step.
void GalvorApp::DropBoard()
{
    if (mBoard->mManager)
        mBoard->mManager->RemoveWidget(mBoard);
    SafeDeleteWidget(mBoard);
    mBoard = nullptr;
}

// ---- starting games ----

void GalvorApp::StartGame(Tando::GameMode mode)
{
    if (!IsAdventureMode(mode))
        return;
    SetLevelPack(mode == GameMode::SecondPackAdventure ? 1 : 0);
    mGameMode = mode;
    if (mCurProfile)
        TakeAdventurePosition(mCurProfile, mCurStage, mCurLevel);
    mCurLevelInfo = FindCurLevelInfo();
    if (!mCurProfile || !CheckSaveGame(true, false))
        StartAdventureGame(mode);
}

void GalvorApp::StartAdventureGame(Tando::GameMode mode)
{
    SetLevelPack(mode == GameMode::SecondPackAdventure ? 1 : 0);
    if (mCurProfile && mCurProfile->JustBeatAdventure())
        mCurProfile->RestartAdventure();
    mGameMode = mode;
    if (mCurProfile) {
        TakeAdventurePosition(mCurProfile, mCurStage, mCurLevel);
    } else {
        mCurStage = LevelPack() == 1 ? 11 : 0;
        mCurLevel = 0;
    }
    mCurLevelInfo = FindCurLevelInfo();
    if (mCurProfile && mCurProfile->GetmNeedShowStory() && mCurLevel == 0)
        ShowStoryScreen(false, false);
    else
        ShowBoard({.reset = true, .dream = false, .loaded = false});
}

void GalvorApp::ShowBoard(const BoardOpening& opening)
{
    // The screens that led here slide off to the left.
    Widget* const leaving[] = {mLoadingScreen, mMainMenu,    mLevelScreen,     mTrophyScreen,
                               mHelpScreen,    mStoryScreen, mAdventureScreen, mTrophyRoom};
    for (Widget* screen : leaving)
        CheckScrollOff(screen, WIDGET_SCROLL_LEFT, true);
    if (mBoard)
        DropBoard();
    StoryScreenLeavesForBoard(opening.dream);
    // A dissolving story page stays above the new board.
    Widget* const dissolving = mStoryScreen;
    mStoryScreen = nullptr;
    CleanupScreens(false, true);
    mStoryScreen = dissolving;
    // The profile's colour-blind choice is applied with the application's
    // settings.
    mBoard = new Board(this);
    if (mWidgetManager) {
        mWidgetManager->AddWidget(mBoard);
        mWidgetManager->SetFocus(mBoard);
    }
    if (opening.reset)
        mGameFlow->StartLevel(*mBoard);
    // A continued game opens on the aiming dial, as after an instant replay.
    if (opening.loaded)
        mBoard->ShowBallotronPanel(1);
    KeepDissolveAboveBoard();
    // The board comes without a slide: a notice up stays above it, and above
    // a story page dissolving over it.
    RaiseNotices();
}

// ---- continuing games ----

bool GalvorApp::CheckSaveGame(bool, bool loadAtOnce)
{
    if (!mCurProfile)
        return false;
    const std::string path = mCurProfile->GetSavedGameName(mGameMode, LevelPack());
    mSaveGameBuffer.Clear();
    std::vector<uint8_t> bytes;
    if (path.empty() || !PlayerFile::Read(path, bytes))
        return false;
    mSaveGameBuffer.SetData(bytes.data(), static_cast<int>(bytes.size()));
    SaveGameHeader header;
    if (!header.Read(bytes.data(), bytes.size())) {
        // A newer game's save is kept aside for the game that wrote it, a
        // damaged one as it is: the next save of this mode writes over
        // neither. The notice of kept files says so.
        int32_t version = 0;
        PlayerFile::LeadingVersion(bytes, version);
        PlayerFile::KeepAside(path, "saved game", SaveGameHeader::Judge(bytes), version);
        return false;
    }

    // A saved game this build will not continue is kept aside as it is and
    // said: the mode's next save would otherwise write over it, its header
    // being this build's.
    auto keepAside = [&](const std::string& unknown, const std::string& level, bool older = false) {
        PlayerFile::KeptAside note;
        note.mUnknown = unknown;
        note.mLevel = level;
        note.mOlder = older;
        const bool damaged = unknown.empty() && level.empty() && !older;
        PlayerFile::KeepAside(path, "saved game", damaged ? PlayerFile::Verdict::Damaged : PlayerFile::Verdict::Own, 0,
                              note);
        return false;
    };
    // The board refuses a game on no level; one named that no catalogue
    // lists is of a version that has it.
    if (header.mLevelName.empty())
        return keepAside("", "");
    if (!mStageMgr->GetLevelInfoByName(header.mLevelName) && !Board::IsHiddenLevelName(header.mLevelName))
        return keepAside("level", "");

    std::wstring text;
    const std::wstring blue = L"^44DAFB^";
    auto twoPlayerPart = [&](int first) {
        return StringToWString(header.mName1) + Text(first, L" - ") + Comma(header.mScore) +
               Text(first + 1, L" points\n") + StringToWString(header.mName2) + Text(first + 2, L" - ") +
               Comma(header.mScore2) + Text(first + 3, L" points\n");
    };
    const wchar_t* newGameQuestion = L"Do you want to ^00FF00^continue^oldclr^ the game in progress or start a "
                                     L"^00FF00^new game^oldclr^?\n\n";
    if (mGameMode == GameMode::Challenge) {
        TrophyInfo* trophy = mTrophyMgr->GetTrophyInfoById(header.mChallengeId);
        if (!trophy)
            return keepAside("challenge", "");
        text = Text(398, newGameQuestion) + blue + Text(399, L"Challenge: ") + trophy->mName + L"\n";
        if (trophy->mLevels.size() > 1) {
            text += Format(400, L"Level: %d/%d\n",
                           {std::to_string(header.mChallengeLevel + 1), std::to_string(trophy->mLevels.size())});
        }
        if (trophy->mBalls > 10)
            text += Format(401, L"Balls Left: %d\n", {std::to_string(header.mBalls)});
        if (header.mTwoPlayer)
            text += twoPlayerPart(402);
        else
            text += Text(406, L"Score: ") + Comma(header.mScore) + L"\n";
        mCurTrophyId = header.mChallengeId;
    } else if (mGameMode == GameMode::QuickPlay || (mGameMode == GameMode::Duel && header.mTwoPlayer)) {
        LevelInfo* level = mStageMgr->GetLevelInfoByName(header.mLevelName);
        if (!level)
            return keepAside("level", "");
        mCurStage = level->mStageIndex;
        mCurLevel = level->mLevelIndex;
        mCurLevelInfo = level;
        text = Text(407, newGameQuestion) + Text(408, L"^44DAFB^");
        if (!header.mTwoPlayer) {
            text += Text(413, L"Level: ") + level->mDisplayName + L"\n";
            text += Text(414, L"Score: ") + Comma(header.mScore) + L"\n";
        } else {
            text += twoPlayerPart(409);
        }
    } else if (IsAdventureMode(mGameMode)) {
        // A game on another level than the adventure's place is not
        // continued there.
        LevelInfo* level = FindCurLevelInfo();
        if (!level || level->mFileName != header.mLevelName) {
            const LevelInfo* saved = mStageMgr->GetLevelInfoByName(header.mLevelName);
            return keepAside("", saved ? WStringToString(saved->mDisplayName) : header.mLevelName);
        }
        if (header.mShots == 0) {
            FinishContinueDialog(true);
            return true;
        }
        text = Text(415, L"Do you want to ^00FF00^continue^oldclr^ the level in progress or ^00FF00^restart^oldclr^ "
                         L"the level?\n\n") +
               Text(416, L"^44DAFB^") + Text(417, L"Score: ") + Comma(header.mScore) + L"\n" +
               Format(418, L"Balls Left: %d\n", {std::to_string(header.mBalls)});
    } else {
        // A duel's save from before the two-player mark is not continued;
        // one of this build's without the mark is damaged.
        return keepAside("", "", header.mVersion < 52);
    }

    if (loadAtOnce) {
        FinishContinueDialog(true);
        return true;
    }
    text += L"\n";
    mContinueText = text;
    ContinueDialog* dialog = new ContinueDialog(this, text);
    PositionDialog(dialog, Tando::Layout().DIALOG_CONTINUE_W, true, 10);
    dialog->DoScroll(1);
    AddDialog(DIALOG_CONTINUE, dialog);
    return true;
}

void GalvorApp::FinishContinueDialog(bool yes)
{
    if (!yes) {
        if (mCurProfile)
            mCurProfile->DeleteSavedGame(mGameMode, LevelPack());
        // The main menu's fresh start of the mode.
        if (mMainMenu)
            mMainMenu->StartGame();
        return;
    }
    // The saved game stays on disk while it is played: the next complete
    // save replaces it, the level's end removes it, and a save that fails
    // leaves it as it was.
    ShowBoard({.reset = false, .dream = false, .loaded = true});
    if (mBoard->LoadGame(mSaveGameBuffer)) {
        mBoard->PlayMusic();
        return;
    }
    // The damaged game is kept aside, never saved back; the notice of kept
    // files says so over the menu.
    mBoard->StopSaving();
    if (mCurProfile)
        PlayerFile::KeepAside(mCurProfile->GetSavedGameName(mGameMode, LevelPack()), "saved game",
                              PlayerFile::Verdict::Damaged);
    ShowMainMenu();
    SayKeptAside();
}

bool GalvorApp::SaveBoard(bool always)
{
    if (!mBoard || (!always && !mBoard->NeedSaveGame()))
        return true;
    return mBoard->SaveGame() != Board::SaveResult::Failed;
}

void GalvorApp::SaveCurrentProfileIfDirty()
{
    if (mCurProfile && !mCurProfile->SaveIfDirty())
        ShowSaveError();
}

void GalvorApp::ShowSaveError()
{
    // One notice for the saves of one moment. One already up may have been
    // said before a screen that came after it (leaving a game saves the
    // profile as the menu closes, then the board as the main menu comes):
    // it comes back above.
    // A file that could not be kept aside is said first: it decides the
    // words below.
    SayKeptAside();
    if (Dialog* notice = GetDialog(DIALOG_SAVE_ERROR)) {
        if (notice->mManager)
            notice->mManager->BringToFront(notice);
        return;
    }
    // "Your last save is kept" is untrue once a saved game was left where it
    // was, damaged or unplayable, and for a player who has no file yet.
    const bool nothingKept = mSaveLeftUnkept || !mCurProfile || !PlayerFile::Exists(mCurProfile->GetDetailsPath());
    DoDialogScroll(DIALOG_SAVE_ERROR, true, Text(419, L"Save Game Error"),
                   nothingKept ? Text(1081, L"Your progress could not be saved: the disk may be full or the "
                                            L"save folder read-only.")
                               : Text(1061, L"Your progress could not be saved: the disk may be full or the "
                                            L"save folder read-only. Your last save is kept."),
                   Text(421, L"OK"), Dialog::ButtonsFooter);
}

void GalvorApp::SayKeptAside()
{
    if (GetDialog(DIALOG_FILE_DAMAGED))
        return;
    // The settings store sets a damaged settings file aside itself; it is
    // said with the player's files.
    for (PreferencesStore::KeptAside& file : PreferencesStore::Application().TakeKeptAside()) {
        PlayerFile::KeptAside note;
        note.mWhat = "settings file";
        note.mPath = file.mPath;
        note.mAside = file.mAside;
        note.mError = file.mError;
        PlayerFile::Tell(std::move(note));
    }
    const std::vector<PlayerFile::KeptAside> kept = PlayerFile::TakeKeptAside();
    if (kept.empty())
        return;
    auto fileName = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
    std::wstring text;
    bool allDamaged = true;
    bool allMoved = true;
    for (const PlayerFile::KeptAside& file : kept) {
        std::wstring after;
        if (file.mWhat == "profile list")
            after = Text(1064, L"the players were listed again from their own files.");
        else if (file.mWhat == "player file")
            after = Text(1065, L"this player's progress starts afresh.");
        else if (file.mWhat == "saved game")
            after = Text(1066, L"the game in progress cannot be continued.");
        else if (file.mWhat == "high score file")
            after = Text(1094, L"the high scores that could be read from it are kept.");
        else if (file.mWhat == "settings file")
            after = Text(1095, L"the settings start at their defaults.");
        else
            after = Text(1067, L"a new one will be written.");
        if (!text.empty())
            text += L"\n";
        const std::string what = file.mWhat;
        const std::string name = fileName(file.mPath);
        const bool damaged = file.mWhy == PlayerFile::Verdict::Damaged && file.mUnknown.empty() &&
                             file.mLevel.empty() && !file.mOlder && !file.mMissing;
        allDamaged = allDamaged && damaged;
        if (file.mMissing) {
            allMoved = false;
            text += Format(1072, L"The %s %s was missing; %s", {what, name, WStringToString(after)});
        } else if (file.mAside.empty()) {
            // Left where it was: the player must not take it for a save kept.
            allMoved = false;
            if (file.mWhat == "saved game")
                mSaveLeftUnkept = true;
            std::wstring why;
            if (file.mOlder)
                why = Text(1085, L"was written by an older version of Zindle that this one cannot continue");
            else if (!file.mLevel.empty())
                why = Format(1083, L"is on level %s, not where the adventure has reached", {file.mLevel});
            else if (!file.mUnknown.empty())
                why = Format(1073, L"names a %s this version of Zindle does not have", {file.mUnknown});
            else if (file.mWhy == PlayerFile::Verdict::Newer)
                why = Text(1074, L"was written by a newer version of Zindle");
            else
                why = Text(1075, L"was damaged");
            text += Format(1076, L"The %s %s %s but could not be kept aside (%s): it is left as it is, and %s",
                           {what, name, WStringToString(why), file.mError, WStringToString(after)});
        } else {
            const std::initializer_list<std::string> values = {what, name, fileName(file.mAside),
                                                               WStringToString(after)};
            if (file.mOlder)
                text += Format(1084,
                               L"The %s %s was written by an older version of Zindle that this one cannot continue "
                               L"and has been kept aside as %s; %s",
                               values);
            else if (!file.mLevel.empty())
                text += Format(1082,
                               L"The %s %s is on level %s, not where the adventure has reached, and has been kept "
                               L"aside as %s; %s",
                               {what, name, file.mLevel, fileName(file.mAside), WStringToString(after)});
            else if (!file.mUnknown.empty())
                text += Format(1077,
                               L"The %s %s names a %s this version of Zindle does not have and has been kept aside "
                               L"as %s; %s",
                               {what, name, file.mUnknown, fileName(file.mAside), WStringToString(after)});
            else if (file.mWhy == PlayerFile::Verdict::Newer)
                text += Format(1070,
                               L"The %s %s was written by a newer version of Zindle and has been kept aside as %s; %s",
                               values);
            else
                text += Format(1063, L"The %s %s was damaged and has been kept aside as %s; %s", values);
        }
        for (const PlayerFile::KeptAside::Shared& shared : file.mShared) {
            std::string names;
            for (size_t i = 0; i < shared.mNames.size(); ++i) {
                if (i > 0)
                    names += i + 1 == shared.mNames.size() ? " " + WStringToString(Text(1078, L"and")) + " " : ", ";
                names += shared.mNames[i];
            }
            text += L"\n" + Format(1079, L"%s were listed on one player file, %s; it is now listed as %s.",
                                   {names, shared.mFile, shared.mKeeper});
        }
    }
    const std::wstring title = allDamaged ? Text(1062, L"Damaged File")
                               : allMoved ? Text(1071, L"File Kept Aside")
                                          : Text(1080, L"Player Files");
    DoDialogScroll(DIALOG_FILE_DAMAGED, true, title, text, Text(421, L"OK"), Dialog::ButtonsFooter);
}

bool GalvorApp::RestoreGame()
{
    mGameMode = mRestoreGameMode;
    SetLevelPack(mRestoreGameLevelPack);
    if (IsAdventureMode(mGameMode)) {
        SetLevelPack(mGameMode == GameMode::SecondPackAdventure ? 1 : 0);
        if (mCurProfile)
            TakeAdventurePosition(mCurProfile, mCurStage, mCurLevel);
        mCurLevelInfo = FindCurLevelInfo();
    }
    if (!mCurProfile)
        return false;
    if (!CheckSaveGame(true, true) || !mBoard)
        return false;
    mBoard->ShowBallotronPanel(1);
    mBoard->FollowCharacterWithShooter();
    mBoard->GetInterfaceMgr()->UpdateInterfaceColor();
    return true;
}

// ---- advancing the adventure ----

void GalvorApp::IncLevel(int n)
{
    StageInfo* stage = mStageMgr->GetStageInfo(mCurStage);
    if (!stage)
        return;
    if (mBoard)
        mBoard->SetLevelAttempts(0);
    const int oldStage = mCurStage;
    const int oldLevel = mCurLevel;
    mCurLevel += n;
    if (mCurProfile)
        mCurProfile->SetmNeedShowStory(false);
    if (mCurLevel >= static_cast<int>(stage->mLevels.size())) {
        if (mCurProfile && mCurStage <= mCurProfile->mLastStage) {
            ++mCurStage;
            mCurLevel = 0;
            mCurProfile->SetmNeedShowStory(true);
        } else {
            mCurStage = oldStage;
            mCurLevel = oldLevel;
        }
    } else if (mCurLevel < 0) {
        StageInfo* previous = mCurStage > 0 ? mStageMgr->GetStageInfo(mCurStage - 1) : nullptr;
        if (previous && !previous->mLevels.empty()) {
            --mCurStage;
            mCurLevel = static_cast<int>(previous->mLevels.size()) - 1;
        } else {
            mCurStage = oldStage;
            mCurLevel = oldLevel;
        }
    }
    mCurLevelInfo = FindCurLevelInfo();
    PlayerInfo* profile = mCurProfile;
    if (!profile)
        return;
    profile->SetmAdventureLevelReplay(0);
    if (mCurStage > profile->GetmMaxStage()) {
        profile->SetmMaxStage(mCurStage);
        profile->SetmMaxLevel(0);
        if (IsAdventureMode(mGameMode))
            profile->mSelCharacter = GetCharacterForStage(mCurStage - profile->mFirstStage, LevelPack());
    }
    if (mCurStage > profile->mLastStage && profile->GetmAdventureWinCount() <= 999999)
        profile->SetmAdventureWinCount(profile->GetmAdventureWinCount() + 1);
    if (mCurStage == profile->GetmMaxStage() && mCurLevel > profile->GetmMaxLevel())
        profile->SetmMaxLevel(mCurLevel);
    profile->SetmLastStageStage(mCurStage);
    profile->SetmLastStageLevel(mCurLevel);
    if (!profile->SaveDetails())
        ShowSaveError();
}

LevelInfo* GalvorApp::FindCurLevelInfo()
{
    StageInfo* stage = mStageMgr->GetStageInfo(mCurStage);
    return stage ? stage->GetLevelInfo(mCurLevel) : nullptr;
}

void GalvorApp::ResetTwoPlayerStats()
{
    mDuel.Reset();
}

void GalvorApp::DoToMenu()
{
    KillDialog(DIALOG_DUEL_NOTICE);
    ShowMainMenu();
}

} // namespace Tando
