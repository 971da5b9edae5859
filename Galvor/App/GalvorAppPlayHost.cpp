// What the application's boards ask of it: its records and position, the
// duel standing, music, screens and dialogs, each a thin step to what the
// application already does.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Records/PlayerInfo.h"
#include "TandoAppFramework/Base/Log.h"

namespace Tando {

// Answers what a board asks by passing each request to the application's own fields and methods,
// mostly in a single step. The few decisions made here are whose duel streak counts, which music
// suits a mode, the order in which resource groups are exchanged and which replay number is free.
// FreeReplayId only proposes a number; the counter moves on when ReplayIdTaken is called.
PlayerInfo* GalvorApp::Profile() const
{
    return mCurProfile;
}

StatsMgr* GalvorApp::Stats() const
{
    return mStatsMgr;
}

PlayMemory& GalvorApp::Memory()
{
    // Handed out by reference, so what a caller changes here stays in the application after a
    // board is gone.
    return mPlayMemory;
}

int GalvorApp::LevelPack() const
{
    // Read through the services' pointer at each call, so a change of pack shows at once; the
    // pointer must be set before this is called.
    return *mServices.mLevelPack;
}

int GalvorApp::Stage() const
{
    return mCurStage;
}

int GalvorApp::Level() const
{
    return mCurLevel;
}

LevelInfo* GalvorApp::LevelRecord() const
{
    return GetCurLevelInfo();
}

void GalvorApp::SetPosition(int stage, int level, LevelInfo* record)
{
    // Stage, level and record are set together, so that no reader finds the record of another
    // level. The caller must pass the record that matches, as nothing here checks it.
    mCurStage = stage;
    mCurLevel = level;
    mCurLevelInfo = record;
}

int GalvorApp::DeviceMaxStage() const
{
    return mMaxStage;
}

int GalvorApp::DeviceMaxLevel() const
{
    return mMaxLevel;
}

int GalvorApp::FurthestLevel() const
{
    return GetMaxLevel();
}

bool GalvorApp::OnFurthestLevel() const
{
    return OnMaxLevel();
}

void GalvorApp::AdvanceLevel(int n)
{
    IncLevel(n);
}

const Board* GalvorApp::CurrentBoard() const
{
    return mBoard;
}

void GalvorApp::AddDuelFever(int player)
{
    // The player number is used directly as an index, here and in DuelStandingOf, so it must be a
    // valid one.
    mDuel.mFevers[player] += 1;
}

PlayHost::DuelStanding GalvorApp::DuelStandingOf(int player) const
{
    DuelStanding standing;
    standing.mWins = mDuel.mWins[player];
    standing.mFevers = mDuel.mFevers[player];
    standing.mPoints = mDuel.mPoints[player];
    // The duel holds one streak, which belongs to the last recorded winner. With mWinner 1 and
    // mWinStreak 3, player 1 gets 3 and the other player 0.
    standing.mStreak = mDuel.mWinner == player ? mDuel.mWinStreak : 0;
    return standing;
}

void GalvorApp::PlayMusicSlot(int slot, bool loop)
{
    PlayMusic(slot, loop);
}

void GalvorApp::PlayMenuTrack()
{
    PlayMenuMusic();
}

void GalvorApp::PlayLevelMusic(Tando::GameMode mode)
{
    // A mode that matches neither branch leaves the music as it is.
    if (IsAdventureMode(mode) || mode == GameMode::QuickPlay || mode == GameMode::Duel)
        PlayLevelMusicTrack();
    else if (mode == GameMode::Challenge)
        PlayChallengeTrack();
}

int GalvorApp::MusicSlot() const
{
    return mCurMusic;
}

void GalvorApp::LoadPlayResources()
{
    // The menu's and the pickers' groups are released before the game's are loaded, so both sets
    // are in memory together only while a screen still needs the old ones. The unload methods
    // check that themselves.
    UnloadMainMenuResources();
    UnloadQuickplayResources();
    LoadGameResources();
}

void GalvorApp::ReleasePlayResources()
{
    UnloadGameResources();
}

void GalvorApp::OpenReplayBrowser()
{
    DoReplayFileDialog(true);
}

void GalvorApp::OpenOptions()
{
    DoOptionsDialog();
}

void GalvorApp::ShowReplayError()
{
    ShowReplayLoadError();
}

void GalvorApp::ReportSaveError()
{
    ShowSaveError();
}

void GalvorApp::ReportResourceError()
{
    ShowResourceError(false);
}

void GalvorApp::AnswerContinue(bool yes)
{
    FinishContinueDialog(yes);
}

int GalvorApp::FreeReplayId()
{
    // An id whose file exists already is skipped; a failed save keeps its id
    // for the next one.
    int id = mNextReplayId;
    // With mNextReplayId at 5 and files for 5 and 6 present, this gives 7. After MAX_ID_SKIPS
    // skips the search ends and the id reached is returned without a further look at the disk.
    for (int tries = 0; tries < ReplayDialog::MAX_ID_SKIPS && FileExists(ReplayFile::PathForId(id)); ++tries)
        ++id;
    return id;
}

void GalvorApp::ReplayIdTaken(int id)
{
    // Counts on from the id really used, so numbers that were skipped are passed over too: after 7
    // comes 8. The counter in memory moves even when storing it fails, which is why a warning is
    // enough.
    mNextReplayId = id + 1;
    if (!RegistryWriteInteger("NextReplayId", mNextReplayId))
        Log(LogLevel::Warning, "Replay", "cannot store the next replay number");
}

WidgetManager* GalvorApp::WidgetMgr() const
{
    return mWidgetManager;
}

ResourceManager* GalvorApp::ResourceMgr() const
{
    return mResourceManager;
}

WidgetMover* GalvorApp::Mover() const
{
    return mWidgetMover;
}

int GalvorApp::ScreenWidth() const
{
    return mWidth;
}

bool GalvorApp::Accelerated()
{
    return Is3DAccelerated();
}

std::wstring GalvorApp::LocText(int id, const wchar_t* fallback) const
{
    return mLocTable.GetString(id, fallback);
}

void GalvorApp::ReleaseSharedImages()
{
    CleanSharedImages();
}

Dialog* GalvorApp::ShowDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                              const std::wstring& footer, int buttonMode)
{
    return DoDialog(id, modal, header, lines, footer, buttonMode);
}

void GalvorApp::ShowDialogScroll(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                                 const std::wstring& footer, int buttonMode)
{
    DoDialogScroll(id, modal, header, lines, footer, buttonMode);
}

void GalvorApp::RegisterDialog(int id, Dialog* dialog)
{
    AddDialog(id, dialog);
}

Dialog* GalvorApp::FindDialog(int id)
{
    return GetDialog(id);
}

bool GalvorApp::IsDialogUp(int id) const
{
    // count looks the id up without adding an entry, so asking never makes AnyDialogUp true.
    return mDialogMap.count(id) > 0;
}

bool GalvorApp::AnyDialogUp() const
{
    return !mDialogMap.empty();
}

void GalvorApp::CloseDialog(int id)
{
    KillDialog(id);
}

void GalvorApp::DropDialog(int id)
{
    KillDialog(id, true, true);
}

void GalvorApp::CloseDialog(Dialog* dialog)
{
    KillDialog(dialog);
}

void GalvorApp::SlideDialogOff(int id)
{
    DoScrollOff(id);
}

} // namespace Tando
