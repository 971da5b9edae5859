// The player records' costs that a player can feel: a high-score submission
// that reloads a full table file (115 levels of both packs, ten entries
// each) before saving it, a statistics save of 115 level records, and the
// random level pick over the whole catalogue. The saves replace their file
// atomically (temporary file, sync, rename); the plain write of the same
// bytes, without the sync and rename, is measured beside them for scale.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "DataLib/DataSync.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/StatsMgr.h"

namespace {

using namespace Tando;

// The player files go to a folder of this run, never the user's.
const int gDataHome = [] {
    const std::string folder = "/tmp/zindle-records-bench-" + std::to_string(getpid());
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    return 0;
}();

const int LEVELS = 115;

// Numbered names; formatted, since GCC 12 warns falsely about a literal
// joined to a number's text in an optimised build.
std::string Numbered(const char* prefix, int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", prefix, i);
    return name;
}

std::string LevelName(int i)
{
    return Numbered("level", i);
}

void FillTables(HighScoreMgr& scores)
{
    for (int pack = 0; pack < 2; ++pack) {
        for (int i = 0; i < LEVELS; ++i) {
            HighScoreMgr::ScoreList& list = scores.PackScores(pack)[LevelName(i)];
            for (int e = 0; e < 10; ++e)
                list.push_back(HighScoreEntry{Numbered("Player", e), 500000 - e * 25000, false});
        }
    }
}

void BM_HighScoreSubmitWithReload(benchmark::State& state)
{
    HighScoreMgr scores;
    FillTables(scores);
    if (!scores.Save()) {
        state.SkipWithError("cannot write the table file");
        return;
    }
    int score = 600000;
    for (auto _ : state) {
        // Each submission places, so each one reloads, inserts and saves.
        ++score;
        const bool placed = scores.Submit(LevelName(score % LEVELS), "Bench", score, true, true, 300000);
        benchmark::DoNotOptimize(placed);
    }
    std::vector<uint8_t> bytes;
    if (PlayerFile::Read(scores.GetPath(), bytes))
        state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_HighScoreSubmitWithReload)->Unit(benchmark::kMicrosecond);

StatsMgr& Statistics()
{
    static StatsMgr stats;
    if (stats.GetLevelStats().empty()) {
        stats.Clear(0x12345678);
        stats.SetName("Bench");
        for (int i = 0; i < LEVELS; ++i) {
            LevelStats& record = stats.GetStatsForLevel(LevelName(i));
            record.mWins = i;
            record.mBestScore = 1000 * i;
            record.mBallsLeft[i % 4] = i;
        }
    }
    return stats;
}

void BM_StatisticsSave115Levels(benchmark::State& state)
{
    StatsMgr& stats = Statistics();
    for (auto _ : state) {
        if (!stats.Save(nullptr)) {
            state.SkipWithError("cannot write the statistics");
            return;
        }
    }
}
BENCHMARK(BM_StatisticsSave115Levels)->Unit(benchmark::kMicrosecond);

// The same bytes, serialised then written in place with the C library: no
// sync, no rename, so a crash can leave half a file.
void BM_StatisticsPlainWrite115Levels(benchmark::State& state)
{
    StatsMgr& stats = Statistics();
    const std::string path = PlayerFile::UserDataDir() + "plain.dat";
    for (auto _ : state) {
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(1024);
        stats.SyncState(sync);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            state.SkipWithError("cannot write the plain file");
            return;
        }
        std::fwrite(writer->GetDataPtr(), 1, writer->GetDataLen(), file);
        std::fclose(file);
    }
}
BENCHMARK(BM_StatisticsPlainWrite115Levels)->Unit(benchmark::kMicrosecond);

void BM_RandomLevelPickWholeCatalogue(benchmark::State& state)
{
    StageMgr stages(false);
    for (int s = 0; s < 23; ++s) {
        StageInfo* stage = new StageInfo();
        stages.AddStage(stage);
        for (int l = 0; l < 5; ++l) {
            LevelInfo* level = new LevelInfo();
            level->mStageIndex = s;
            level->mLevelIndex = l;
            level->mFileName = Numbered("level", s * 5 + l);
            level->mExcludedFromRandom = (s * 5 + l) % 7 == 0;
            stage->mLevels.push_back(level);
            stages.AddLevel(level);
        }
    }
    PlayerInfo profile;
    profile.mPacks[0].mMaxStage = 11;
    profile.mPacks[1].mMaxStage = 23;
    for (auto _ : state) {
        // Ageing on, as the board's pick: every few picks the use times reset.
        LevelInfo* level = stages.GetRandomLevel(&profile, true, 10, false);
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_RandomLevelPickWholeCatalogue);

} // namespace
