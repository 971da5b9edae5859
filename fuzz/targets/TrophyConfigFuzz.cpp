// The challenge catalogue "levels/trophy.cfg" (UTF-16 as the game stores
// it), then every lookup the game makes of the challenges it holds.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

#include "Galvor/Records/TrophyMgr.h"

ZINDLE_FUZZ_TARGET(TrophyConfig)
{
    const std::string path = ZindleFuzz::ScratchFile("levels/trophy.cfg", data, size);
    Tando::TrophyMgr trophies(nullptr);
    trophies.ReadConfig(path);
    size_t listed = 0;
    for (int p = 0; Tando::TrophyPage* page = trophies.GetTrophyPage(p); ++p) {
        for (Tando::SmartPtr<Tando::TrophyInfo>& trophy : page->mTrophies) {
            if (trophies.GetTrophyInfoById(trophy->mId) != trophy.get())
                std::abort();
            trophy->GetOpponentInfo(7);
            trophy->GetCharacterId(7);
            ++listed;
        }
    }
    if (listed != static_cast<size_t>(trophies.GetNumTrophies()))
        std::abort();
    return 0;
}
