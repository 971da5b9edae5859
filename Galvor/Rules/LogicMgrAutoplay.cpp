// The autoplay test hook's part in the rules. Played in a real window, the
// person's clicks land after however many updates the machine's load lets
// pass, and menus and effects draw the shared random generator as often as
// their frames come. So that one seed plays one game, the hook holds the
// field still while it waits for the person and reseeds the generator where
// play draws from it: the level's pegs, each turn's start, each shot. A
// player without the hook gets none of this.

#include <cstdint>
#include <string>

#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

bool LogicMgr::AutoplayHolds() const
{
    if (mReplaying || !GetGameServices().mAutoplay)
        return false;
    switch (mState) {
    case LOGICSTATE_INITLEVEL:
    case LOGICSTATE_CHARACTERDIALOG: {
        // The intro waits for the dialogs of the level's start.
        const PlayHost* host = mBoard->mHost;
        return mBoard->mDialogUp || (host && host->AnyDialogUp());
    }
    case LOGICSTATE_PRESHOT:
        // Aimed: the launcher waits for FIRE, and so does the field.
        return mAutoplayAimed && !mFireRequested && !mFirePending && mFireCountdown == 0;
    default: return false;
    }
}

void LogicMgr::AutoplayReseed(AutoplayPoint point)
{
    if (mReplaying || !GetGameServices().mAutoplay)
        return;
    // FNV-1a over the level's file name, the plays of the board (a level played
    // again is not the same play), the shots taken and the point.
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint32_t byte) {
        hash ^= byte & 0xFFu;
        hash *= 16777619u;
    };
    // The level's file name alone: the folder differs from one build to
    // the next.
    const std::string& path = mBoard->mLevelName;
    const size_t slash = path.find_last_of("/\\");
    for (char c : path.substr(slash == std::string::npos ? 0 : slash + 1))
        mix(static_cast<unsigned char>(c));
    const uint32_t plays = static_cast<uint32_t>(mBoard->mRetries);
    const uint32_t shots = static_cast<uint32_t>(mGameStats[0].mShots + mGameStats[1].mShots);
    for (int shift = 0; shift < 32; shift += 8) {
        mix(plays >> shift);
        mix(shots >> shift);
    }
    mix(static_cast<uint32_t>(point));
    GetGameServices().Random().SRand(GetGameServices().Seed() ^ hash);
}

} // namespace Tando
