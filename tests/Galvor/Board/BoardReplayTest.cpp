// Replays on the play field: one sync point per shot, watching a shot and
// coming back to the live game, retaking a shot, damaged sync points, saving
// and loading replay files, and a saved replay played in a fresh process to
// the same board, byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "support/BoardStaging.h"
#include "support/InterfaceMgrStaging.h"
#include "support/LogCapture.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/ReplayFixtures.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes PointBytes(const DataWriter& point)
{
    return Bytes(point.GetDataPtr(), point.GetDataPtr() + point.GetDataLen());
}

Bytes LiveState(Board& board)
{
    return PointBytes(*board.GetSyncPoint());
}

// A saved state read into a board of its own and written again: what a
// board restored from it holds.
Bytes SnapshotAsRead(DataWriter& point)
{
    CharacterMgr characters;
    Board probe(nullptr);
    PlayFieldStaging::SetCharacterMgr(probe, &characters);
    EXPECT_TRUE(probe.SetSyncPoint(&point, false));
    const Bytes state = LiveState(probe);
    PlayFieldStaging::SetCharacterMgr(probe, nullptr);
    return state;
}

// Where two states part, for the failure message.
std::string FirstDifference(const Bytes& a, const Bytes& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    std::string out = "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ", first difference at " +
                      std::to_string(i) + ":";
    for (const Bytes* bytes : {&a, &b}) {
        out += "\n";
        for (size_t k = i >= 16 ? i - 16 : 0; k < i + 40 && k < bytes->size(); ++k)
            out += std::to_string((*bytes)[k]) + " ";
    }
    return out;
}

// The level objects as the saved stream writes them: every position,
// speed and hit of the board, byte for byte.
Bytes ObjectState(Board& board)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    sync.SetVersion(Board::SAVE_VERSION);
    board.WriteObjects(sync);
    int score = board.GetLogicMgr()->Score(0);
    sync.SyncLong(score);
    sync.SyncPointers();
    return Bytes(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

// The fixture level started, one shot aimed into the pegs and flying.
struct Shooting {
    Shooting()
    {
        PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters);
        rb.mBoard->SetGameMode(GameMode::QuickPlay);
        rb.BuildLevel();
        rb.StartLevel();
        rb.Aim(200, 300);
    }
    ~Shooting() { PlayFieldStaging::SetCharacterMgr(*rb.mBoard, nullptr); }
    RulesBoard rb;
    CharacterMgr characters;
};

class BoardReplayFiles : public testing::Test {
protected:
    void SetUp() override { fs::remove_all(PlayerFile::UserDataDir()); }
    void TearDown() override { fs::remove_all(PlayerFile::UserDataDir()); }
};

} // namespace

TEST(BoardReplay, EachShotLeavesOneSyncPoint)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    EXPECT_TRUE(b.SyncPoints().empty());
    ASSERT_TRUE(s.rb.Fire());
    ASSERT_EQ(b.SyncPoints().size(), 1u);
    const Bytes first = PointBytes(*b.SyncPoints().front());
    ASSERT_TRUE(s.rb.FinishTurn());
    s.rb.Aim(500, 300);
    ASSERT_TRUE(s.rb.Fire());
    ASSERT_EQ(b.SyncPoints().size(), 1u);
    EXPECT_NE(PointBytes(*b.SyncPoints().front()), first);
}

TEST(BoardReplay, WatchingAShotThenStoppingBringsTheLiveGameBack)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    ASSERT_TRUE(s.rb.Fire());
    ASSERT_TRUE(s.rb.FinishTurn());
    const int balls = s.rb.mLogic->Balls(0);

    b.ShowReplay(-1, false);
    // The live game as its snapshot holds it, read on a board of its own.
    ASSERT_TRUE(BoardStaging::LiveSnapshot(b) != nullptr);
    const Bytes live = SnapshotAsRead(*BoardStaging::LiveSnapshot(b));
    EXPECT_TRUE(b.IsReplayPlaying());
    EXPECT_EQ(PlayFieldStaging::ReplayHold(b), 50);
    ASSERT_TRUE(BoardStaging::LiveSnapshot(b) != nullptr);
    // The replay stands still, then plays the shot.
    s.rb.Step(60);
    EXPECT_EQ(s.rb.mLogic->State(), LOGICSTATE_SHOT);

    b.EndReplay();
    EXPECT_FALSE(b.IsReplayPlaying());
    EXPECT_TRUE(BoardStaging::LiveSnapshot(b) == nullptr);
    EXPECT_EQ(b.BallotronPanel(), 1);
    EXPECT_EQ(InterfaceMgrStaging::ReplayCover(*b.GetInterfaceMgr()), 0);
    EXPECT_EQ(s.rb.mLogic->Balls(0), balls);
    const Bytes back = LiveState(b);
    EXPECT_TRUE(back == live) << FirstDifference(back, live);
}

TEST(BoardReplay, RetakingAShotGivesTheBallBackAndTheShotCountDropsByOne)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    ASSERT_TRUE(s.rb.Fire());
    ASSERT_TRUE(s.rb.FinishTurn());
    // The counts as they stood at the shot's start.
    RulesBoard probe;
    CharacterMgr characters;
    PlayFieldStaging::SetCharacterMgr(*probe.mBoard, &characters);
    ASSERT_TRUE(probe.mBoard->SetSyncPoint(b.SyncPoints().front().get(), false));
    const int balls = probe.mLogic->Balls(0);
    const int shots = probe.mLogic->PlayerStats(0).mShots;
    PlayFieldStaging::SetCharacterMgr(*probe.mBoard, nullptr);

    b.ShowReplay(0, true);
    EXPECT_TRUE(BoardStaging::LiveSnapshot(b) == nullptr);
    EXPECT_FALSE(b.IsReplayPlaying());
    EXPECT_EQ(s.rb.mLogic->State(), LOGICSTATE_PRESHOT);
    EXPECT_EQ(s.rb.mLogic->Balls(0), balls + 1);
    EXPECT_EQ(s.rb.mLogic->PlayerStats(0).mShots, shots - 1);
    EXPECT_TRUE(b.Balls().empty());
    // The player shoots again from there.
    ASSERT_TRUE(s.rb.Fire());
}

TEST(BoardReplay, ADamagedSyncPointKeepsTheLiveGameAndIsDropped)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    ASSERT_TRUE(s.rb.Fire());
    ASSERT_TRUE(s.rb.FinishTurn());
    const Bytes live = SnapshotAsRead(*b.GetSyncPoint());
    const Bytes whole = PointBytes(*b.SyncPoints().front());
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes newer = whole;
    newer[0] = 87;
    // The level's name, after the version, the marker and five longs, made
    // empty: such a shot's level would never end.
    const size_t nameAt = 4 + 1 + 5 * 4;
    const size_t nameLength = whole[nameAt] | whole[nameAt + 1] << 8;
    ASSERT_EQ(nameLength, 7u);
    Bytes noLevel(whole.begin(), whole.begin() + static_cast<long>(nameAt));
    noLevel.insert(noLevel.end(), {0, 0});
    noLevel.insert(noLevel.end(), whole.begin() + static_cast<long>(nameAt + 2 + nameLength), whole.end());
    // Bytes after the shot's log that do not read as a log of their own.
    Bytes bytesAfter = whole;
    bytesAfter.insert(bytesAfter.end(), {0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3});
    const Case cases[] = {
        {"cut short", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))},
        {"newer build", newer},
        {"empty", {}},
        {"no level name", noLevel},
        {"bytes after the log", bytesAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto point = std::make_unique<DataWriter>();
        point->OpenMemory(32);
        point->WriteBytes(c.bytes.data(), c.bytes.size());
        PlayFieldStaging::ClearSyncPoints(b);
        PlayFieldStaging::AddSyncPoint(b, std::move(point));
        b.ShowReplay(0, false);
        EXPECT_TRUE(b.SyncPoints().empty());
        EXPECT_TRUE(b.IsPaused());
        EXPECT_FALSE(b.IsReplayPlaying());
        const Bytes back = LiveState(b);
        EXPECT_TRUE(back == live) << FirstDifference(back, live);
        b.Pause(false);
    }
}

// A shot's sync point, written by the game, with one of the rules' places
// (stored with the board at the shot's start) or one point of the ball's
// track (logged as it flew) off the board: refused as damage, naming the
// value, and the live game kept.
TEST(BoardReplay, ASyncPointWithAPlaceOffTheBoardIsRefused)
{
    const float offTheBoard[] = {1e30f,
                                 -1e30f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 1e8f};
    for (bool track : {false, true}) {
        for (float value : offTheBoard) {
            SCOPED_TRACE(std::string(track ? "ball track " : "last zid place ") + std::to_string(value));
            Shooting s;
            Board& b = *s.rb.mBoard;
            LogicMgr& l = *s.rb.mLogic;
            // The turn begun, which sets the place afresh.
            ASSERT_TRUE(s.rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT && l.GunLoadState() == 0; }));
            TandoVector2& place = LogicMgrStaging::LastZidPos(l);
            const TandoVector2 kept = place;
            if (!track)
                place.y = value;
            ASSERT_TRUE(s.rb.Fire());
            place = kept;
            s.rb.Step(10);
            ASSERT_FALSE(LogicMgrStaging::BallPosLog(l).empty());
            if (track)
                LogicMgrStaging::BallPosLog(l).back().mY = value;
            ASSERT_TRUE(s.rb.FinishTurn());
            const Bytes live = SnapshotAsRead(*b.GetSyncPoint());

            TandoTest::LogCapture log;
            b.ShowReplay(0, false);
            EXPECT_TRUE(b.SyncPoints().empty());
            EXPECT_TRUE(b.IsPaused());
            EXPECT_FALSE(b.IsReplayPlaying());
            EXPECT_NE(log.Take().find(track ? "ball track" : "last zid place"), std::string::npos);
            const Bytes back = LiveState(b);
            EXPECT_TRUE(back == live) << FirstDifference(back, live);
        }
    }
}

// A replay's points are judged on a board of their own: the game on this one
// and the numbering of new objects stay as they were. The rules append a log
// at each shot's end, also to the point being replayed, so a point the game
// saves may hold more than one; only bytes that read as no log are damage,
// and only in this build's files.
TEST(BoardReplay, JudgingAReplayLeavesTheGameAndFindsBytesNoLogReads)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    ASSERT_TRUE(s.rb.Fire());
    ASSERT_TRUE(s.rb.FinishTurn());
    const Bytes once = PointBytes(*b.SyncPoints().front());
    // The shot watched to its end: its point gets the replayed shot's log.
    b.ShowReplay(0, false);
    ASSERT_TRUE(s.rb.RunUntil([&] { return s.rb.mLogic->State() == LOGICSTATE_SHOT; }, 200));
    ASSERT_TRUE(s.rb.RunUntil([&] { return s.rb.mLogic->State() != LOGICSTATE_SHOT; }));
    const Bytes twice = PointBytes(*b.SyncPoints().front());
    ASSERT_GT(twice.size(), once.size());
    b.EndReplay();

    Bytes garbage = once;
    garbage.insert(garbage.end(), {0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3});
    Bytes fourAfter = once;
    fourAfter.insert(fourAfter.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    Bytes logCut = twice;
    logCut.pop_back();
    const auto none = ReplayFile::Fault::None;
    const auto damaged = ReplayFile::Fault::Damaged;
    struct Case {
        const char* name;
        uint32_t version;
        Bytes block;
        ReplayFile::Fault fault;
    };
    const Case cases[] = {
        {"as written", 86, once, none},
        {"watched, then saved", 86, twice, none},
        {"bytes after the log", 86, garbage, damaged},
        {"four bytes after the log", 86, fourAfter, damaged},
        {"second log cut", 86, logCut, damaged},
        // Read as it always was: the first log plays, the rest is not read.
        {"older file", 70, garbage, none},
    };
    const Bytes live = LiveState(b);
    const int32_t sortIds = *GetGameServices().mLastSortId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = TandoTest::ReplayFileBytes(c.version, L"judged", 1, {c.block});
        ReplayFile file;
        ASSERT_TRUE(file.Read(bytes.data(), bytes.size()));
        EXPECT_EQ(Board::JudgeReplay(file), c.fault);
        EXPECT_EQ(*GetGameServices().mLastSortId, sortIds);
        const Bytes back = LiveState(b);
        EXPECT_TRUE(back == live) << FirstDifference(back, live);
    }
}

TEST(BoardReplay, AStreamWithoutInputLogPlaysWithoutTaps)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    ASSERT_TRUE(s.rb.Fire());
    // The board stream alone, as taken at the shot's start.
    const Bytes stream = PointBytes(*b.GetSyncPoint());
    RulesBoard other;
    CharacterMgr characters;
    PlayFieldStaging::SetCharacterMgr(*other.mBoard, &characters);
    DataWriter point;
    point.OpenMemory(32);
    point.WriteBytes(stream.data(), stream.size());
    EXPECT_TRUE(other.mBoard->SetSyncPoint(&point, true));
    EXPECT_TRUE(LogicMgrStaging::ClickLog(*other.mLogic).empty());
    PlayFieldStaging::SetCharacterMgr(*other.mBoard, nullptr);
}

TEST_F(BoardReplayFiles, SavingWithoutASyncPointMakesNoFile)
{
    Shooting s;
    EXPECT_FALSE(s.rb.mBoard->SaveReplayFile(1000, L"nothing"));
    EXPECT_FALSE(fs::exists(ReplayFile::PathForId(1000)));
}

TEST_F(BoardReplayFiles, SavingInTheMiddleOfAShotKeepsTheTapsSoFar)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    ASSERT_TRUE(s.rb.Fire());
    s.rb.Step(5);
    s.rb.mLogic->MouseDown(0, 0, 1, false, false);
    s.rb.Step(3);
    s.rb.mLogic->MouseUp(0, 0, 1, false);
    ASSERT_EQ(s.rb.mLogic->State(), LOGICSTATE_SHOT);
    ASSERT_TRUE(b.SaveReplayFile(1000, L"mid shot"));

    RulesBoard other;
    CharacterMgr characters;
    PlayFieldStaging::SetCharacterMgr(*other.mBoard, &characters);
    ASSERT_TRUE(other.mBoard->LoadReplayFile(ReplayFile::PathForId(1000)));
    ASSERT_EQ(other.mBoard->SyncPoints().size(), 1u);
    ASSERT_TRUE(other.mBoard->SetSyncPoint(other.mBoard->SyncPoints().front().get(), true));
    EXPECT_EQ(LogicMgrStaging::ClickLog(*other.mLogic).size(), 2u);
    PlayFieldStaging::SetCharacterMgr(*other.mBoard, nullptr);
}

TEST_F(BoardReplayFiles, LoadingReplacesTheHeldPointsAndKeepsWholeBlocksOfADamagedFile)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    ASSERT_TRUE(s.rb.Fire());
    const Bytes point = PointBytes(*b.SyncPoints().front());
    const std::string path = ReplayFile::PathForId(5);
    ASSERT_TRUE(ReplayFile::Write(path, L"two", 1, {point, point}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(PlayerFile::Read(path, bytes));
    bytes.resize(bytes.size() - 1);
    ASSERT_TRUE(PlayerFile::Write(path, bytes.data(), bytes.size()));

    EXPECT_FALSE(b.LoadReplayFile(path));
    ASSERT_EQ(b.SyncPoints().size(), 1u);
    EXPECT_EQ(PointBytes(*b.SyncPoints().front()), point);
    // A file that cannot be read leaves the held points.
    EXPECT_FALSE(b.LoadReplayFile(ReplayFile::PathForId(6)));
    EXPECT_EQ(b.SyncPoints().size(), 1u);
}

// A file whose blocks end before its last byte, or that holds none, is not
// loaded as a replay: the reason comes back.
TEST_F(BoardReplayFiles, LoadingRefusesADamagedFileOrOneWithoutAShot)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    ASSERT_TRUE(s.rb.Fire());
    ASSERT_TRUE(s.rb.FinishTurn());
    ASSERT_TRUE(b.SaveReplayFile(1000, L"written"));
    const std::string path = ReplayFile::PathForId(1000);
    std::vector<uint8_t> written;
    ASSERT_TRUE(PlayerFile::Read(path, written));
    Bytes appended = written;
    appended.push_back(0);
    struct Case {
        const char* name;
        Bytes bytes;
        ReplayFile::Fault fault;
    };
    const Case cases[] = {
        {"as written", written, ReplayFile::Fault::None},
        {"bytes appended", appended, ReplayFile::Fault::Damaged},
        {"no shot", TandoTest::ReplayFileBytes(86, L"none", 1, {}), ReplayFile::Fault::NoShot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlayerFile::Write(path, c.bytes.data(), c.bytes.size()));
        ReplayFile::Fault fault = ReplayFile::Fault::Unreadable;
        EXPECT_EQ(b.LoadReplayFile(path, &fault), c.fault == ReplayFile::Fault::None);
        EXPECT_EQ(fault, c.fault);
        EXPECT_EQ(Board::JudgeReplayFile(path), c.fault);
    }
}

TEST_F(BoardReplayFiles, AReplayOfManyLargeEmittersTakesNoParticleMemoryToOpen)
{
    // Emitters at the largest pool a record allows, as a shared file may
    // hold them: a replay and a saved game of 2000 of them.
    Shooting s;
    Board& b = *s.rb.mBoard;
    constexpr int count = 2000;
    for (int i = 0; i < count; ++i) {
        Emitter* e = new Emitter();
        e->SetMaxParticles(Emitter::MAX_POOL);
        e->mRateCurve = 100.0;
        e->mFastForward = 0;
        b.AddObj(e);
    }
    b.RefreshEmitters();
    ASSERT_TRUE(s.rb.Fire());
    ASSERT_TRUE(b.SaveReplayFile(1000, L"emitters"));
    DataSync saved;
    DataWriter* writer = saved.StartWriteMemory(32);
    saved.SetVersion(0);
    b.SyncState(saved);
    const Bytes game(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());

    const int before = Emitter::GetParticlesInAll();
    CharacterMgr characters;
    RulesBoard replay;
    PlayFieldStaging::SetCharacterMgr(*replay.mBoard, &characters);
    ASSERT_TRUE(replay.mBoard->LoadReplayFile(ReplayFile::PathForId(1000)));
    ASSERT_TRUE(replay.mBoard->SetSyncPoint(replay.mBoard->SyncPoints().front().get(), true));
    RulesBoard restored;
    PlayFieldStaging::SetCharacterMgr(*restored.mBoard, &characters);
    Buffer buffer;
    buffer.SetData(game.data(), static_cast<int>(game.size()));
    ASSERT_TRUE(restored.mBoard->LoadGame(buffer));
    for (Board* board : {replay.mBoard.get(), restored.mBoard.get()}) {
        ASSERT_EQ(board->GetEmitters().size(), static_cast<size_t>(count));
        EXPECT_EQ(static_cast<Emitter*>(board->GetEmitters().front().get())->mMaxParticles, Emitter::MAX_POOL);
    }
    // Opening them allocated no particle; playing them stays in the bound.
    EXPECT_EQ(Emitter::GetParticlesInAll(), before);
    replay.Step(5);
    restored.Step(5);
    EXPECT_LE(Emitter::GetParticlesInAll(), Emitter::MAX_PARTICLES_IN_ALL);
    PlayFieldStaging::SetCharacterMgr(*replay.mBoard, nullptr);
    PlayFieldStaging::SetCharacterMgr(*restored.mBoard, nullptr);
}

// Run by the test below in a process of its own: plays the replay file
// named in ZINDLE_REPLAY_IN from a fresh board and writes the board's
// objects when the shot has ended to ZINDLE_REPLAY_OUT.
TEST(BoardReplayProcess, DISABLED_PlaysTheReplayFile)
{
    const char* in = std::getenv("ZINDLE_REPLAY_IN");
    const char* out = std::getenv("ZINDLE_REPLAY_OUT");
    ASSERT_TRUE(in && out);
    RulesBoard rb(1);
    CharacterMgr characters;
    PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters);
    rb.mBoard->SetGameMode(GameMode::ReplayViewing);
    rb.mBoard->SyncModeOptions(LevelStart{.mMode = GameMode::ReplayViewing});
    ASSERT_TRUE(rb.mBoard->LoadReplayFile(in));
    rb.mBoard->ShowReplay(0, false);
    ASSERT_TRUE(rb.mBoard->IsReplayPlaying());
    ASSERT_TRUE(rb.RunUntil([&] { return rb.mLogic->State() == LOGICSTATE_SHOT; }, 200));
    ASSERT_TRUE(rb.RunUntil([&] { return rb.mLogic->State() != LOGICSTATE_SHOT; }));
    const Bytes state = ObjectState(*rb.mBoard);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
    PlayFieldStaging::SetCharacterMgr(*rb.mBoard, nullptr);
}

TEST_F(BoardReplayFiles, ASavedReplayPlaysToTheSameBoardInAFreshProcess)
{
    Shooting s;
    Board& b = *s.rb.mBoard;
    ASSERT_TRUE(s.rb.Fire());
    // A flipper tap in flight, so the input log plays its part.
    s.rb.Step(20);
    s.rb.mLogic->MouseDown(0, 0, 1, false, false);
    s.rb.Step(2);
    s.rb.mLogic->MouseUp(0, 0, 1, false);
    ASSERT_TRUE(s.rb.RunUntil([&] { return s.rb.mLogic->State() != LOGICSTATE_SHOT; }));
    const Bytes expected = ObjectState(b);
    ASSERT_TRUE(b.SaveReplayFile(1000, L"determinism"));

    const std::string out = ReplayFile::Folder() + "played.bin";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("ZINDLE_REPLAY_IN", ReplayFile::PathForId(1000).c_str(), 1);
        setenv("ZINDLE_REPLAY_OUT", out.c_str(), 1);
        execl("/proc/self/exe", "replay-player", "--gtest_also_run_disabled_tests",
              "--gtest_filter=BoardReplayProcess.DISABLED_PlaysTheReplayFile", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::ifstream file(out, std::ios::binary);
    const Bytes played((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(played, expected);

    // And again in this process, on a board numbering its objects afresh.
    RulesBoard rb(1);
    CharacterMgr characters;
    PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters);
    rb.mBoard->SetGameMode(GameMode::ReplayViewing);
    rb.mBoard->SyncModeOptions(LevelStart{.mMode = GameMode::ReplayViewing});
    ASSERT_TRUE(rb.mBoard->LoadReplayFile(ReplayFile::PathForId(1000)));
    rb.mBoard->ShowReplay(0, false);
    ASSERT_TRUE(rb.RunUntil([&] { return rb.mLogic->State() == LOGICSTATE_SHOT; }, 200));
    ASSERT_TRUE(rb.RunUntil([&] { return rb.mLogic->State() != LOGICSTATE_SHOT; }));
    EXPECT_EQ(ObjectState(*rb.mBoard), expected);
    PlayFieldStaging::SetCharacterMgr(*rb.mBoard, nullptr);
}
