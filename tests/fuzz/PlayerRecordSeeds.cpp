// Seeds of the player files' and catalogues' fuzz targets, written with the
// game's own records: the profile list, a profile's details at the current
// and at older versions, the high-score tables, the statistics, and small
// stage and challenge catalogues.

#include <string>

#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "support/FuzzSeeds.h"

namespace {

using FuzzSeeds::Bytes;

// The caller passes the sync step as a callable, so one template serves records that are written
// with SyncState and those written with SyncDetails.
template <class Record, class Sync>
Bytes Write(Record& record, Sync sync)
{
    Tando::DataSync out;
    Tando::DataWriter* writer = out.StartWriteMemory(64);
    sync(record, out);
    // The bytes are copied out here, while the sync object that started the writer is still alive.
    return Bytes(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

// The version field of a record, replaced.
Bytes WithVersion(Bytes bytes, uint32_t version)
{
    // Stores the version low byte first over the first four bytes: 26 becomes 1A 00 00 00. The
    // rest stays in the layout it was written in, so a seed made this way is a current body under
    // another version number. Input shorter than four bytes is changed only as far as it goes.
    for (int i = 0; i < 4 && static_cast<size_t>(i) < bytes.size(); ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(version >> (8 * i));
    return bytes;
}

// Puts the little-endian byte order mark FF FE first, then two bytes per character, low byte
// first: 'S' (0x53) becomes 53 00. Only the low 16 bits of a character are kept and no surrogate
// pairs are made, so the text must stay within 16-bit characters.
Bytes RecordUtf16(const std::wstring& text)
{
    Bytes out{0xFF, 0xFE};
    for (wchar_t c : text) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
    }
    return out;
}

std::vector<Bytes> ProfileListSeeds()
{
    Tando::ProfileMgr profiles;
    // The hex escape ends before the 'l', which is no hex digit, so the last name holds the single
    // non-ASCII byte E9.
    for (const char* name : {"Ann", "bo", "C\xe9line"})
        profiles.GetProfileMap()[name].mName = name;
    // In the map's own order the entries get ids 4, 9 and 14 and use stamps 12, 27 and 42, so ids
    // have gaps and no two entries share a value.
    uint32_t id = 4;
    for (auto& entry : profiles.GetProfileMap()) {
        entry.second.mId = id;
        entry.second.mUseStamp = id * 3;
        id += 5;
    }
    auto sync = [](Tando::ProfileMgr& p, Tando::DataSync& s) { p.SyncState(s); };
    const Bytes list = Write(profiles, sync);
    return {list, WithVersion(list, 0), WithVersion(list, 2)};
}

// Fills containers in two packs as well as the fields outside them, so the written details hold
// more than empty lists.
std::vector<Bytes> PlayerDetailsSeeds()
{
    Tando::PlayerInfo p;
    p.mPacks[0].mMaxStage = 4;
    p.mPacks[0].mTrophySet = {1, 9};
    p.mPacks[0].mClearedLevelSet = {"one", "Two"};
    p.mPacks[0].mCurAdventureStats.mStyleShots[3] = 2;
    p.mPacks[1].mAcedLevelSet = {"q1"};
    p.mAdventureHighScores = {10, 20, 20};
    p.mTrophyTopScores = {{3, 400}};
    p.mPlayer2Name = "Friend";
    p.mTipCounts[2] = 5;
    p.mQuorlsTrophies = {1, 0, 1, 0};
    p.mUpdateVersion = L"1.2";
    p.mUpdateMessage = L"New levels";
    auto sync = [](Tando::PlayerInfo& r, Tando::DataSync& s) { r.SyncDetails(s); };
    const Bytes current = Write(p, sync);
    std::vector<Bytes> seeds{current};
    // These five differ from the current seed only in their leading version number; the record is
    // not written again.
    for (uint32_t version : {19u, 21u, 23u, 24u, 26u})
        seeds.push_back(WithVersion(current, version));
    return seeds;
}

std::vector<Bytes> HighScoreSeeds()
{
    Tando::HighScoreMgr scores;
    scores.PackScores(0)["level1"] = {Tando::HighScoreEntry{"Ann", 500000, false},
                                      Tando::HighScoreEntry{"Bo", 300000, false}};
    // The adventure table sits in the same map as the level tables, told apart only by its key.
    scores.PackScores(0)["_adventure"] = {Tando::HighScoreEntry{"Ann", 20000000, false}};
    scores.PackScores(1)["quorls1"] = {Tando::HighScoreEntry{"C", 1, false}};
    auto sync = [](Tando::HighScoreMgr& r, Tando::DataSync& s) { r.SyncState(s); };
    const Bytes current = Write(scores, sync);
    return {current, WithVersion(current, 2), WithVersion(current, 1)};
}

std::vector<Bytes> StatisticsSeeds()
{
    Tando::StatsMgr stats;
    // Clear comes before the name and the counters, so nothing it resets is lost from the seed.
    stats.Clear(0x12345678);
    stats.SetName("Ann");
    for (int i = 0; i < 3; ++i)
        stats.IncLevelsRecorded();
    // The getters return references into the statistics, so these assignments change the object
    // that is written below.
    stats.GetStatsForLevel("level1").mWins = 2;
    stats.GetStatsForLevel("Level2").mBallsLeft[2] = 4;
    stats.GetStageStatsForLevel("level1").mLosses = 1;
    stats.GetStatsForTrophy(12).mWins = 1;
    stats.IncCharacterCount(3);
    stats.IncStageCharacterWinCount(15);
    auto sync = [](Tando::StatsMgr& r, Tando::DataSync& s) { r.SyncState(s); };
    const Bytes current = Write(stats, sync);
    return {current, WithVersion(current, 2), WithVersion(current, 1)};
}

// The catalogues are text, so these seeds are spelled out by hand instead of going through Write.
// The first mixes quoted and bare values, levels with and without a title or score, and a quoted
// tip with a comma inside; the second is a single short stage.
std::vector<Bytes> StageConfigSeeds()
{
    return {
        RecordUtf16(L"Stage One {\n Level: a, \"Level A\", 400000\n Level: b\n Dialog: 1, Hello there.\n"
                    L" Dialog: 2, \"Quoted\", Title\n StageDialog: 1, Story, 3\n Credit: 2, Thanks\n}\n"
                    L"Stage Two {\n Level: c, C\n Level: d\n}\n"
                    L"ExcludeRandStages: 2\nIncludeRandLevels: d\nExcludeRandLevels: a\nTip: \"A tip, whole\"\n"),
        RecordUtf16(L"Stage A {\n Level: a\n Dialog: 3, x\n}\n"),
    };
}

// The first text has ids in decimal and in hex (0x20 is 32) and power-ups with and without a
// count. The second gives two trophies of one page the same id, which puts the duplicate case in
// front of the reader.
std::vector<Bytes> TrophyConfigSeeds()
{
    return {
        RecordUtf16(
            L"Page First {\n Desc: About\n SmallDesc: Short\n Trophy \"One\" {\n  Id: 1\n  Levels: rand1, pick\n"
            L"  Powerups: Guide=3, MagicHat=2, TripleScore\n  StyleShots: LongShot, WallShot\n"
            L"  Characters: None, Rand\n  Opponents: Rand\n  OpponentDifficulty: 2\n  ScoreReq: 5000\n"
            L"  NoGreens: y\n  GravityMod: 0.5\n  Desc: \"A, b\"\n }\n Trophy Two {\n  Id: 0x20\n }\n}\n"),
        RecordUtf16(L"Page P {\n Trophy T {\n  Id: 1\n }\n Trophy U {\n  Id: 1\n }\n}\n"),
    };
}

// The registrars are namespace-scope objects, so their constructors run without a call from here;
// each ties a target's name to the function that makes its seeds.
FuzzSeeds::SeedRegistrar gProfileListSeeds("ProfileList", ProfileListSeeds);
FuzzSeeds::SeedRegistrar gPlayerDetailsSeeds("PlayerDetails", PlayerDetailsSeeds);
FuzzSeeds::SeedRegistrar gHighScoreSeeds("HighScores", HighScoreSeeds);
FuzzSeeds::SeedRegistrar gStatisticsSeeds("Statistics", StatisticsSeeds);
FuzzSeeds::SeedRegistrar gStageConfigSeeds("StageConfig", StageConfigSeeds);
FuzzSeeds::SeedRegistrar gTrophyConfigSeeds("TrophyConfig", TrophyConfigSeeds);

} // namespace
