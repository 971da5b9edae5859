// A profile's details "userdata/user%d.dat" as the profile reads them. A
// file may only be refused with the data library's exception; what it leaves
// keeps the profile's invariants (four trophy flags each, at most ten
// adventure scores) and writes back to a file that reads to the same bytes.
// The judge the game reads a file with takes one as this build's only when
// it reads, and one of this build's version only when read to its last byte.

#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"

namespace {

std::vector<uint8_t> Write(Tando::PlayerInfo& profile)
{
    Tando::DataSync sync;
    Tando::DataWriter* writer = sync.StartWriteMemory(32);
    profile.SyncDetails(sync);
    return std::vector<uint8_t>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

} // namespace

ZINDLE_FUZZ_TARGET(PlayerDetails)
{
    Tando::PlayerInfo profile;
    Tando::DataSync sync;
    sync.StartReadMemory(data, size, false);
    bool whole = true;
    try {
        profile.SyncDetails(sync);
    } catch (const Tando::DataReaderException&) {
        profile.Reset(false);
        whole = false;
    }
    const std::vector<uint8_t> bytes = size ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
    int32_t version = 0;
    const bool readShort = whole && Tando::PlayerFile::LeadingVersion(bytes, version) &&
                           version == Tando::PlayerInfo::VERSION && sync.GetReader()->CanReadBytes(1);
    if (Tando::PlayerInfo::Judge(bytes) == Tando::PlayerFile::Verdict::Own && (!whole || readShort))
        std::abort();
    if (profile.mQuorlsTrophies.size() != 4 || profile.mQuorlsTrophiesShown.size() != 4 ||
        profile.mAdventureHighScores.size() > 10)
        std::abort();
    // The queries a screen makes of any profile.
    profile.GetNumTrophiesWon(false);
    profile.GetNextTrophyToDisplay();
    profile.CheckCharacterUnlocked(3);
    profile.GetAdventureEfficiencyBonus();
    profile.GetMaxLevel();
    profile.mTotalStats.GetTotalStylePoints();
    profile.mId = 0;
    profile.mChanged = false;

    const std::vector<uint8_t> first = Write(profile);
    Tando::PlayerInfo again;
    Tando::DataSync in;
    in.StartReadMemory(first.data(), first.size(), false);
    again.SyncDetails(in);
    if (Write(again) != first)
        std::abort();
    return 0;
}
