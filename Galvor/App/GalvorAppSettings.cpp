// The game's settings in the preferences store, the resume state written on
// every trip to the background, focus changes and the rate-prompt conditions.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Platform/TrackerFunctions.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "Win32Fakery/Win32Emulation.h"

#include <algorithm>

namespace Tando {

namespace {

// A key that cannot be read yields the fallback, so callers may pass a field's present value to
// leave it unchanged.
int ReadInt(GalvorApp& app, const char* key, int fallback)
{
    int value = fallback;
    if (!app.RegistryReadInteger(key, &value))
        return fallback;
    return value;
}

// The order must match the table in DuelValue: index i names the stored key here and the field
// there.
const char* const DUEL_KEYS[8] = {"mTwoPlayerWins0",   "mTwoPlayerWins1",   "mTwoPlayerFevers0", "mTwoPlayerFevers1",
                                  "mTwoPlayerPoints0", "mTwoPlayerPoints1", "mTwoPlayerWinner",  "mTwoPlayerWinStreak"};

// Returns a pointer into the given tally, so one index serves both reading and writing. The index
// is not checked and must lie in 0 to 7.
int* DuelValue(DuelTally& duel, int i)
{
    int* const values[8] = {&duel.mWins[0],   &duel.mWins[1],   &duel.mFevers[0], &duel.mFevers[1],
                            &duel.mPoints[0], &duel.mPoints[1], &duel.mWinner,    &duel.mWinStreak};
    return values[i];
}

// A new looping instance of the sound in place of the old one, which its
// holder still releases.
void RestartLoop(SoundManager* manager, SoundInstance*& instance, int sound)
{
    // An empty instance means the holder had no such loop running, so there is nothing to start
    // again.
    if (!instance || !manager || sound < 0)
        return;
    instance = manager->GetSoundInstance(static_cast<unsigned>(sound));
    if (instance)
        instance->Play(true, true);
}

} // namespace

void GalvorApp::ReadFromRegistry()
{
    TandoApp::ReadFromRegistry();
    // The store holds whole percent, the field a fraction: the fallback 85 becomes 0.85.
    mFeverVolume = ReadInt(*this, "FeverVolume", 85) * 0.01;
    int stage = ReadInt(*this, "MaxStage", 0);
    int level = ReadInt(*this, "MaxLevel", 0);
    int replayId = ReadInt(*this, "NextReplayId", 0);
    // A further stage in force raises the stage; the level stays as read.
    // The constructor's stand-in level is no position reached: merged, it
    // would make a fresh device's second launch store another file.
    if (mMaxStage > stage)
        stage = mMaxStage;
    else if (mDeviceMaxKnown && mMaxStage == stage && mMaxLevel > level)
        level = mMaxLevel;
    mMaxStage = stage;
    mMaxLevel = level;
    // Set only after the merge above, so a first read takes the stored level. On a later read the
    // level in force counts: with stage 3 level 5 stored and stage 3 level 7 in force, level 7
    // stays.
    mDeviceMaxKnown = true;
    mNextReplayId = replayId;

    mLaunchTime = mServices.LocalNow();
    mRateTimeReached = false;
    mFirstLaunchHour = ReadInt(*this, "FirstLaunchTimeHour", 0);
    mFirstLaunchDay = ReadInt(*this, "FirstLaunchTimeDay", 0);
    mFirstLaunchMonth = ReadInt(*this, "FirstLaunchTimeMonth", 0);
    mFirstLaunchYear = ReadInt(*this, "FirstLaunchTimeYear", 0);
    // All four fields at zero stand for "nothing stored yet". The present time is then stored and
    // the method ends with mRateTimeReached still false, so the waiting time is first measured on
    // a later read.
    if (mFirstLaunchHour == 0 && mFirstLaunchDay == 0 && mFirstLaunchMonth == 0 && mFirstLaunchYear == 0) {
        const std::tm& now = mLaunchTime;
        (void)PreferencesStore::Application().Update([&](PreferenceMap& values) {
            values["FirstLaunchTimeHour"] = PreferenceValue::Integer(now.tm_hour);
            // This is the day of the year, not of the month, because the hour count below
            // multiplies day differences by 24. The month plays no part in that count.
            values["FirstLaunchTimeDay"] = PreferenceValue::Integer(now.tm_yday);
            values["FirstLaunchTimeMonth"] = PreferenceValue::Integer(now.tm_mon);
            values["FirstLaunchTimeYear"] = PreferenceValue::Integer(now.tm_year);
            return true;
        });
        return;
    }
    // The stored fields are outside input: any 32-bit values count without
    // overflow in 64 bits.
    const long long hours = (static_cast<long long>(mLaunchTime.tm_hour) - mFirstLaunchHour) +
                            (static_cast<long long>(mLaunchTime.tm_year) - mFirstLaunchYear) * 8760 +
                            (static_cast<long long>(mLaunchTime.tm_yday) - mFirstLaunchDay) * 24;
    // Only hour fields are compared, so minutes are lost: 10:59 one day to 10:00 the next counts
    // as 24 and is enough. Across a year's end, day 364 at 23h to day 0 at 22h gives -1 + 8760 -
    // 8736 = 23, which is not.
    mRateTimeReached = hours > 23;
}

bool GalvorApp::WriteToRegistry()
{
    bool written = TandoApp::WriteToRegistry();
    const int feverVolume = VolumePercent(mFeverVolume);
    const PlayerInfo* profile = mCurProfile;
    // The update stands left of the && so that it runs even when the base class has already
    // failed; the result is true only if both succeeded.
    written = PreferencesStore::Application().Update([&](PreferenceMap& values) {
        values["FeverVolume"] = PreferenceValue::Integer(feverVolume);
        values["MaxStage"] = PreferenceValue::Integer(mMaxStage);
        values["MaxLevel"] = PreferenceValue::Integer(mMaxLevel);
        values["NextReplayId"] = PreferenceValue::Integer(mNextReplayId);
        // With no profile the key is left alone, and the name stored earlier survives.
        if (profile)
            values["CurUser"] = PreferenceValue::Text(profile->mName);
        return true;
    }) && written;
    if (mCurProfile && !mCurProfile->SaveIfDirty())
        written = false;
    return written;
}

void GalvorApp::RemoveInterruptedSaves()
{
    int removed = 0;
    // A folder that cannot be read (-1) has nothing this run could remove.
    for (const int count : {PlayerFile::RemoveInterruptedWrites(), ReplayFile::RemoveInterruptedWrites(),
                            TandoAppBase::RemoveInterruptedWrites(GetDocumentsDir())})
        removed += std::max(count, 0);
    if (removed > 0)
        Log(LogLevel::Info, "App", "Removed %d temporary files of saves cut short", removed);
}

void GalvorApp::ReadRestoreInfo()
{
    mRestoreLocation = 0;
    mRestoreLocation = ReadInt(*this, "RestoreLocation", 0);
    // The mode is read only for location 1, the one case in which WriteRestoreInfo stores it.
    // Otherwise the stored mode may be left from an earlier game.
    if (mRestoreLocation == 1) {
        const int stored = ReadInt(*this, "RestoreGameMode", ToInt(mRestoreGameMode));
        if (!GameModeFromInt(stored, mRestoreGameMode))
            Log(LogLevel::Warning, "App", "Ignored the stored game mode %d: no such mode", stored);
    }
    mRestoreGameLevelPack = ReadInt(*this, "RestoreGameLevelPack", mRestoreGameLevelPack);
    for (int i = 0; i < 8; ++i)
        *DuelValue(mDuel, i) = ReadInt(*this, DUEL_KEYS[i], *DuelValue(mDuel, i));
}

void GalvorApp::WriteRestoreInfo()
{
    // The held speed-up and the character dialog's drag are ended here so that neither is still in
    // force when the player returns.
    if (mBoard)
        mBoard->HoldSpeedUp(false);
    if (Dialog* characters = GetDialog(DIALOG_CHARACTER))
        characters->mDragging = false;
    if (mSoundManager)
        mSoundManager->StopAllSounds();

    // Location 1 means a board exists at this moment, whatever is shown over it.
    const int location = mBoard ? 1 : 0;
    const int mode = ToInt(mGameMode);
    int duel[8];
    for (int i = 0; i < 8; ++i)
        duel[i] = *DuelValue(mDuel, i);
    bool written = PreferencesStore::Application().Update([&](PreferenceMap& values) {
        if (location == 1)
            values["RestoreGameMode"] = PreferenceValue::Integer(mode);
        values["RestoreLocation"] = PreferenceValue::Integer(location);
        values["RestoreGameLevelPack"] = PreferenceValue::Integer(LevelPack());
        for (int i = 0; i < 8; ++i)
            values[DUEL_KEYS[i]] = PreferenceValue::Integer(duel[i]);
        return true;
    });
    // A failure is only logged; the notice raised by AppEnteredBackground covers the profile and
    // the board, not this state.
    if (!written)
        Log(LogLevel::Warning, "App", "The resume state could not be written");
}

void GalvorApp::AppEnteredBackground()
{
    Log(LogLevel::Info, "App", "GalvorApp::AppEnteredBackground");
    // This must come before WriteRestoreInfo: for a replay being played it opens the browser,
    // which removes the board, so location 0 is stored and not 1.
    Suspend();
    WriteRestoreInfo();
    // While the loading thread still reads the profiles there is nothing of
    // this run to save: Shutdown waits for it and saves what changed.
    bool saved = true;
    if (!ManagersLoading() && mCurProfile)
        saved = mCurProfile->SaveDetails();
    // Tried even when the profile's save failed, so one failure does not cost the other save; both
    // share a single notice.
    if (!SaveBoard(true))
        saved = false;
    // Waiting for the player's return.
    if (!saved)
        ShowSaveError();
}

void GalvorApp::Suspend()
{
    // A watched replay is never resumed: the replay browser takes its place.
    if (mBoard && mGameMode == GameMode::ReplayViewing && mBoard->IsReplayPlaying() && !GetDialog(DIALOG_REPLAY_FILES))
        DoReplayFileDialog(false);
}

void GalvorApp::LostFocus()
{
    mFocusLost = true;
    TandoApp::LostFocus();
    if (mBoard)
        PauseBoard(true);
}

void GalvorApp::GotFocus()
{
    mFocusLost = false;
    Win32Emulation::SetGenesis();
    TandoApp::GotFocus();
    if (mBoard) {
        // The loops are started again before the board leaves its pause.
        ResumeAudioSFX();
        PauseBoard(false);
    }
}

void GalvorApp::ResumeAudioSFX()
{
    if (!mBoard)
        return;
    auto restart = [this](Ball* ball) {
        RestartLoop(mSoundManager, ball->mLightningSound, Res().SOUND_LIGHTNING_LOOP);
        RestartLoop(mSoundManager, ball->mFireballSound, Res().SOUND_FIREBALLLOOP);
    };
    Ball* held = mBoard->GetGun() ? mBoard->GetGun()->mBall.get() : nullptr;
    for (const SmartPtr<Ball>& ball : mBoard->Balls()) {
        // The gun's ball is passed over here and handled once after the loop, so its sounds are
        // not started twice if the board's list holds it too.
        if (ball.get() && ball.get() != held)
            restart(ball.get());
    }
    if (held)
        restart(held);
}

void GalvorApp::CheckConditionsToRate()
{
    const int shown = ReadInt(*this, "ShowedAppRaterCount", 0);
    bool progress = false;
    if (mCurProfile) {
        const PlayerInfo::PackProgress& base = mCurProfile->mPacks[0];
        const PlayerInfo::PackProgress& second = mCurProfile->mPacks[1];
        progress = base.mAdventureWinCount > 0 || second.mLastStageStage > 11 || base.mLastStageStage > 1;
    }
    // Progress opens this way only until ShowRateView has raised the count to 1; from the fifth
    // launch on, the count no longer matters.
    const bool launches = GetAppLaunchCount() > 4 || (progress && shown == 0);
    if (!launches || !IsConnectedToNetwork() || !IsAppReadyToRate() || GetDialogCount() != 0 || !mRateTimeReached)
        return;
    SetMainMenuRateBubble();
}

// Raises the device's furthest position to the profile's, never lowers it, and looks at the first
// pack only. Stage outranks level: from stage 4 level 7, a profile at stage 5 level 1 gives 5 and
// 1. The result reaches the store with the next WriteToRegistry.
void GalvorApp::CheckMaxStage()
{
    if (!mCurProfile)
        return;
    const PlayerInfo::PackProgress& base = mCurProfile->mPacks[0];
    if (base.mMaxStage > mMaxStage) {
        mMaxStage = base.mMaxStage;
        mMaxLevel = base.mMaxLevel;
    } else if (base.mMaxStage == mMaxStage && base.mMaxLevel > mMaxLevel) {
        mMaxLevel = base.mMaxLevel;
    }
}

// The result tells whether the setting changed, not whether it is on.
bool GalvorApp::SetColorblind(bool on)
{
    if (mServices.mColorblind == on)
        return false;
    mServices.mColorblind = on;
    return true;
}

} // namespace Tando
