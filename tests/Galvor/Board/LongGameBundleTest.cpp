// No false alarm from the bounds the readers keep: a long game on levels of
// the generated bundle, played by the game's own search on the test clock,
// saved and continued at every aim and along every shot, reads back whole
// each time; and every shot's sync point, written as one replay file, reads
// back whole and plays to its shot's end.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "Galvor/App/AutoplayDriver.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "support/BundleLevelFixture.h"
#include "support/BundleLevels.h"
#include "support/LogCapture.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Levels with movers, polygons and emitters beside the pegs, each played to
// its end.
const char* const kLongGameLevels[] = {"meadow_1", "carousel_2", "clockwork_3", "fortress_4"};

// Updates between two saves along a shot.
constexpr int kLongGameSaveEvery = 150;

class LongGame : public TandoTest::BundleLevelFixture {
protected:
    LongGame()
        : BundleLevelFixture(kLongGameLevels[0])
    {
    }

    void SetUp() override
    {
        BundleLevelFixture::SetUp();
        std::filesystem::remove_all(PlayerFile::UserDataDir());
    }

    void TearDown() override
    {
        std::filesystem::remove_all(PlayerFile::UserDataDir());
        BundleLevelFixture::TearDown();
    }

    // The board saved as the game saves it and continued from those bytes,
    // as the game's continue does: the read goes through to its last byte.
    void SaveAndContinue(Board& board, const std::string& when)
    {
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(32);
        board.SyncState(sync);
        Buffer buffer;
        buffer.SetData(writer->GetDataPtr(), static_cast<int>(writer->GetDataLen()));
        TandoTest::LogCapture log;
        ASSERT_TRUE(board.LoadGame(buffer)) << when << ": " << log.Take();
        ++mSaves;
    }

    // Plays the level to its end, saving and continuing on the way; keeps
    // each shot's sync point as the shot's end leaves it.
    void PlayLevel(RulesBoard& rb, const AutoplayDriver& driver, const std::string& level)
    {
        Board& b = *rb.mBoard;
        LogicMgr& l = *rb.mLogic;
        ASSERT_TRUE(TandoTest::LoadBundleLevel(b, level));
        bool inShot = false;
        bool savedAim = false;
        int shotUpdates = 0;
        int shots = 0;
        for (int i = 0; i < 400000 && l.State() != LOGICSTATE_LEVELDONE; ++i) {
            if (l.State() == LOGICSTATE_PRESHOT && driver.Aimed(b) && !l.FireRequested() && !l.FirePending()) {
                if (!savedAim) {
                    ASSERT_NO_FATAL_FAILURE(SaveAndContinue(b, level + ", aim of shot " + std::to_string(shots)));
                    savedAim = true;
                    continue;
                }
                l.MouseDown(0, 0, 1, false, false);
                l.MouseUp(0, 0, 1, false);
            }
            rb.Step();
            const bool shot = l.State() == LOGICSTATE_SHOT;
            if (shot && !inShot) {
                ++shots;
                shotUpdates = 0;
                savedAim = false;
            }
            if (shot && ++shotUpdates % kLongGameSaveEvery == 0) {
                ASSERT_NO_FATAL_FAILURE(SaveAndContinue(b, level + ", shot " + std::to_string(shots) + ", update " +
                                                               std::to_string(shotUpdates)));
            }
            if (!shot && inShot) {
                ASSERT_FALSE(b.SyncPoints().empty());
                const DataWriter& point = *b.SyncPoints().back();
                mBlocks.emplace_back(point.GetDataPtr(), point.GetDataPtr() + point.GetDataLen());
            }
            inShot = shot;
        }
        EXPECT_EQ(l.State(), LOGICSTATE_LEVELDONE) << level << " did not end";
        mShots += shots;
    }

    int mSaves = 0;
    int mShots = 0;
    std::vector<ReplayFile::Block> mBlocks;
};

TEST_F(LongGame, SavedContinuedAndReplayedReadsWhole)
{
    auto driver = std::make_shared<AutoplayDriver>();
    mServices.mDriver = driver;
    mServices.mSeed = 7;
    {
        RulesBoard rb(4357);
        CharacterMgr characters;
        PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters);
        rb.mBoard->SetGameMode(GameMode::QuickPlay);
        for (const char* level : kLongGameLevels) {
            SCOPED_TRACE(level);
            PlayLevel(rb, *driver, level);
            if (HasFatalFailure())
                break;
        }
        PlayFieldStaging::SetCharacterMgr(*rb.mBoard, nullptr);
    }
    mServices.mDriver = nullptr;
    ASSERT_FALSE(HasFatalFailure());
    RecordProperty("saves", mSaves);
    RecordProperty("shots", mShots);
    EXPECT_GE(mShots, 30);
    EXPECT_GT(mSaves, mShots);

    // Every shot's sync point in one replay file, as the game writes one.
    const std::string path = ReplayFile::PathForId(1);
    ASSERT_TRUE(ReplayFile::Write(path, L"long game", 0, mBlocks));
    ReplayFile file;
    ASSERT_TRUE(file.ReadFile(path));
    ASSERT_EQ(file.mBlocks.size(), mBlocks.size());
    EXPECT_EQ(Board::JudgeReplay(file), ReplayFile::Fault::None);

    RulesBoard rb(1);
    CharacterMgr characters;
    PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters);
    rb.mBoard->SetGameMode(GameMode::ReplayViewing);
    rb.mBoard->SyncModeOptions(LevelStart{.mMode = GameMode::ReplayViewing});
    ASSERT_TRUE(rb.mBoard->LoadReplayFile(path));
    ASSERT_EQ(rb.mBoard->SyncPoints().size(), mBlocks.size());
    for (size_t i = 0; i < mBlocks.size(); ++i) {
        SCOPED_TRACE("replayed shot " + std::to_string(i));
        TandoTest::LogCapture log;
        rb.mBoard->ShowReplay(static_cast<int>(i), false);
        ASSERT_TRUE(rb.mBoard->IsReplayPlaying()) << log.Take();
        ASSERT_TRUE(rb.RunUntil([&] { return rb.mLogic->State() == LOGICSTATE_SHOT; }, 200));
        ASSERT_TRUE(rb.RunUntil([&] { return rb.mLogic->State() != LOGICSTATE_SHOT; }));
        rb.mBoard->EndReplay();
    }
    PlayFieldStaging::SetCharacterMgr(*rb.mBoard, nullptr);
}

} // namespace
