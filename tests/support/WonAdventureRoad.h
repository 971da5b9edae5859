// An end-to-end road for a player whose adventure is already won: the duel
// opens after the adventure's first stage and the challenges after the
// whole adventure, and nothing in the game unlocks them, so the player is
// written by the game's own profile classes before the first launch.
#pragma once

#include "support/EndToEndRoad.h"

#include <cstdlib>

#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"

namespace XTest {

class WonAdventureRoad : public EndToEndRoad {
protected:
    // A player who has won the adventure once, as the game leaves one after
    // its last level: every stage of the first pack reached, the position
    // just past its end. Written where this run's launches read it. The
    // options never show the left-handed box: a left-handed player's choice
    // comes with the profile.
    void SeedWonAdventure(bool leftHanded = false)
    {
        // The profile classes name their files from the data folder; it is
        // read once, so this comes before anything else asks for it.
        ASSERT_EQ(setenv("XDG_DATA_HOME", (mFolder + "/data").c_str(), 1), 0);
        Tando::ProfileMgr profiles;
        Tando::PlayerInfo* player = profiles.AddProfile("Ada");
        ASSERT_NE(player, nullptr);
        Tando::PlayerInfo::PackProgress& base = player->mPacks[0];
        base.mMaxStage = player->mLastStage + 1;
        base.mMaxLevel = 0;
        base.mLastStageStage = player->mLastStage + 1;
        base.mLastStageLevel = 0;
        base.mAdventureWinCount = 1;
        base.mNeedShowStory = false;
        player->SetLeftHanded(leftHanded);
        ASSERT_TRUE(player->SaveDetails());
        ASSERT_TRUE(profiles.Save());
    }
};

} // namespace XTest
