#pragma once

// What tests and benchmarks read of a level session and the states they put
// it in; the game itself never needs these.

#include <list>
#include <string>

#include "Galvor/Board/Board.h"

namespace Tando {

struct BoardStaging {
    static float GetZoomScale(const Board& b) { return 1.0f + b.mZoomAmount; }
    // Places the results dialog again, as a change of the screen's size does.
    static void ResizeEndLevelDialog(Board& b)
    {
        if (LevelEndHost* host = b.ResultsHost())
            host->PlaceResults(b);
    }
    // The Lucky Spin wheels waiting, the shown one first.
    static const std::list<SlotMachineDialog*>& SlotMachineDialogs(const Board& b) { return b.mSlotMachineDialogs; }
    // The live game kept while a replay is shown over it; null when none.
    static DataWriter* LiveSnapshot(const Board& b) { return b.mLiveSnapshot.get(); }
    static ButtonWidget* FireButton(const Board& b) { return b.mFireButton; }
    static bool CameraShown(const Board& b) { return b.CameraShown(); }

    static bool WasAced(const Board& b) { return b.mWasAced; }
    static bool WasCleared(const Board& b) { return b.mWasCleared; }
    static void MarkAced(Board& b) { b.mWasAced = true; }
    static void SetChallengeLives(Board& b, int lives) { b.mChallengeLives = lives; }
    static int LevelAttempts(const Board& b) { return b.mLevelAttempts; }
    // The results dialog's tip is to be counted as seen.
    static bool IsTipPending(const Board& b) { return b.mTipPending; }
    static bool IsBackgroundShown(const Board& b) { return b.mBackgroundShown; }
    static void SetBackgroundShown(Board& b, bool shown) { b.mBackgroundShown = shown; }
    static bool IsEasterEggLevel(const Board& b) { return b.mEasterEggLevel; }
    static void SetEasterEggLevel(Board& b, bool on) { b.mEasterEggLevel = on; }
    // The score pods start again at the next aiming step.
    static bool RestartsPods(const Board& b) { return b.mRestartPods; }
    static void RestartPods(Board& b) { b.mRestartPods = true; }

    // The level intros and character pickers opened, and whether the last
    // one slid in.
    static int StageDialogsShown(const Board& b) { return b.mStageDialogs; }
    static int CharacterDialogsShown(const Board& b) { return b.mCharacterDialogs; }
    static bool DialogSlid(const Board& b) { return b.mDialogSlid; }
    // Load errors met: the last message, and how many.
    static const std::wstring& LoadErrorText(const Board& b) { return b.mLoadErrorText; }
    static int LoadErrorCount(const Board& b) { return b.mLoadErrors; }
    // The level was loaded without the shared base level.
    static bool LacksBaseLevel(const Board& b) { return b.mNoBaseLevel; }
    // The play's statistics went into the profile for this level.
    static bool StatsSubmitted(const Board& b) { return b.mStatsSubmitted; }
    static bool CanSave(const Board& b) { return b.mCanSave; }
    static bool ShooterFollowsCharacter(const Board& b) { return b.mShooterFollowsCharacter; }
};

} // namespace Tando
