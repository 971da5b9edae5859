#pragma once

// What tests read of the overlay's covers, panel, fever lights and skin, and
// the states they put them in; the game itself never needs these.

#include <string>

#include "Galvor/Board/InterfaceMgr.h"

namespace Tando {

struct InterfaceMgrStaging {
    // The two button covers: 10 closed, 0 open.
    static int ReplayCover(const InterfaceMgr& im) { return im.mReplayCoverState; }
    static int FfwdCover(const InterfaceMgr& im) { return im.mFfwdCoverState; }
    static void SetFfwdCover(InterfaceMgr& im, int state) { im.mFfwdCoverState = state; }
    // Shows a panel at once (0 balls, 1 aiming dial, 2 replay controls),
    // without the cover's turn; the board's wanted panel still applies.
    static void ShowTubePanel(InterfaceMgr& im, int panel) { im.mTubePanel = panel; }
    static int TubePanel(const InterfaceMgr& im) { return im.mTubePanel; }
    // 0 idle, 1 closing, 2 closed, 3 opening; the tick is -1 when idle.
    static int CoverState(const InterfaceMgr& im) { return im.mCoverState; }
    static int CoverTick(const InterfaceMgr& im) { return im.mCoverTick; }

    static int FeverMultBlinkTick(const InterfaceMgr& im) { return im.mFeverMultBlinkTick; }
    // Brightness timer of fever light i (0..24), 20 down to 0.
    static int FeverLight(const InterfaceMgr& im, int i) { return im.mFeverLights[i]; }
    static const std::string& SkinGroup(const InterfaceMgr& im) { return im.mSkinGroup; }
    static int SkinImageId(const InterfaceMgr& im, int slot) { return im.mSkinImageIds[slot]; }
};

} // namespace Tando
