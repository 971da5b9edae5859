#pragma once

// What tests, benchmarks and fuzz targets read of a play field and the
// states they put it in; the game itself never needs these.

#include <algorithm>
#include <list>
#include <memory>

#include "Galvor/Field/PlayField.h"

namespace Tando {

struct PlayFieldStaging {
    // The object's place in board order, or the place after it.
    static std::list<SmartPtr<PhysObj>>::iterator FindObj(PlayField& f, PhysObj* obj, bool next)
    {
        auto it = std::find(f.mObjects.begin(), f.mObjects.end(), obj);
        if (next && it != f.mObjects.end())
            ++it;
        return it;
    }

    // ---- what the field's own steps leave ----
    // The field's speed in thousandths: 1000 is full speed.
    static int SlowMoRate(const PlayField& f) { return f.mSlowMoRate; }
    static bool IsSlowMoRampingUp(const PlayField& f) { return f.mSlowMoRampUp; }
    static int SlowMoStep(const PlayField& f) { return f.mSlowMoStep; }
    static int UnpauseTick(const PlayField& f) { return f.mUnpauseTick; }
    static bool IsUnpausePending(const PlayField& f) { return f.mUnpausePending; }
    static int HeldSteps(const PlayField& f) { return f.mSkipUpdates; }
    static int IntroCloseTimer(const PlayField& f) { return f.mIntroCloseTimer; }
    static int PlayerOneTotal(const PlayField& f) { return f.mPlayerOneTotal; }
    static int FireHint(const PlayField& f) { return f.mFireHint; }
    static bool IsInputEnabled(const PlayField& f) { return f.mInputEnabled; }
    static bool IsSpeedUpHeld(const PlayField& f) { return f.mSpeedUpHeld; }
    static void HoldSpeedUp(PlayField& f, bool held) { f.mSpeedUpHeld = held; }
    static bool IsReplayRectHeld(const PlayField& f) { return f.mReplayRectHeld; }
    static int ExtraSteps(const PlayField& f) { return f.mExtraSteps; }
    static int ZoomHold(const PlayField& f) { return f.mZoomHold; }
    static int ZoomTapX(const PlayField& f) { return f.mZoomTapX; }
    static int ZoomTapY(const PlayField& f) { return f.mZoomTapY; }
    static bool IsZoomHintShown(const PlayField& f) { return f.mZoomHintShown; }
    static int ReplayHold(const PlayField& f) { return f.mReplayHold; }

    // ---- the states tests start from ----
    // The player's choice: off keeps the view at full size.
    static void EnableZoom(PlayField& f, bool on) { f.mZoomEnabled = on; }
    static void MarkCharacterChosen(PlayField& f) { f.mCharacterChosen = true; }
    // The level's end goes on into the story.
    static void EndLevelIntoStory(PlayField& f, bool on) { f.mEndLevelStory = on; }
    // Shots run at the speed-up rate without the button held.
    static void SpeedUpShots(PlayField& f, bool on) { f.mShotSpeedUp = on; }
    // Runs the given steps more with the next frame.
    static void RunExtraSteps(PlayField& f, int steps) { f.mExtraSteps = steps; }
    static void SetRetries(PlayField& f, int retries) { f.mRetries = retries; }
    // The launcher in play; null leaves the field without one.
    static void SetGun(PlayField& f, SmartPtr<Gun> gun) { f.mGun = gun; }
    static void SetCharacterMgr(PlayField& f, CharacterMgr* characters) { f.mCharacterMgr = characters; }
    // The challenge played; null outside a challenge.
    static void SetTrophy(PlayField& f, TrophyInfo* trophy) { f.mTrophy = trophy; }
    // A replay file plays on the field.
    static void SetReplayMode(PlayField& f, bool on) { f.mReplayMode = on; }
    static void AddSyncPoint(PlayField& f, std::unique_ptr<DataWriter> point)
    {
        f.mSyncPoints.push_back(std::move(point));
    }
    static void DropNewestSyncPoint(PlayField& f) { f.mSyncPoints.pop_back(); }
    static void ClearSyncPoints(PlayField& f) { f.mSyncPoints.clear(); }
    static void SetZoomAmount(PlayField& f, float amount) { f.mZoomAmount = amount; }
    static void SetZoomCenter(PlayField& f, float x, float y)
    {
        f.mZoomCenterX = x;
        f.mZoomCenterY = y;
    }
    // Keeps the zoom still for the given steps.
    static void HoldZoom(PlayField& f, int steps) { f.mZoomHold = steps; }
    static void SetZoomSteps(PlayField& f, int steps) { f.mZoomSteps = steps; }
    // The player's pinch zoom is in.
    static void SetZindleZoom(PlayField& f, bool on) { f.mZindleZoom = on; }
    // Where the player's zoom tap fell, in screen pixels.
    static void SetZoomTap(PlayField& f, int x, int y)
    {
        f.mZoomTapX = x;
        f.mZoomTapY = y;
    }
    static void MarkZoomHintShown(PlayField& f) { f.mZoomHintShown = true; }
    static void SetPauseFade(PlayField& f, int fade) { f.mPauseFade = fade; }
    static void SetTick(PlayField& f, int tick) { f.mTick = tick; }
    static void SetReplayHold(PlayField& f, int steps) { f.mReplayHold = steps; }
};

} // namespace Tando
