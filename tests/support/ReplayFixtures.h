#pragma once

// Recorded games for the replay tests: a shot aimed on the rules' fixture
// board, ready to record, replay files made byte by byte in every layout, put
// in the replay folder, a fixture that starts and ends each test with no user
// data, and the measuring fonts the game's dialogs take when the bundle is
// not loaded.

#include <sys/stat.h>
#include <utime.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Board/SaveGameHeader.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/PlayerFile.h"
#include "support/FixedMetricsFont.h"
#include "support/PlayFieldStaging.h"
#include "support/PlayerFileFixture.h"
#include "support/RulesFixture.h"

namespace TandoTest {

using ReplayBytes = std::vector<uint8_t>;

// The fixture level started on a board with characters, as a single game
// (mode 2) or a duel (mode 3), one shot aimed into the pegs and ready to fire.
struct AimedShot {
    explicit AimedShot(bool duel = false)
    {
        Tando::PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters);
        rb.mBoard->SetGameMode(duel ? Tando::GameMode::Duel : Tando::GameMode::QuickPlay);
        rb.BuildLevel();
        rb.StartLevel(duel);
        rb.Aim(200, 300);
    }
    ~AimedShot() { Tando::PlayFieldStaging::SetCharacterMgr(*rb.mBoard, nullptr); }
    AimedShot(const AimedShot&) = delete;
    AimedShot& operator=(const AimedShot&) = delete;

    Tando::CharacterMgr characters;
    RulesBoard rb;
};

// The head of a recorded game's stream: what the replay list reads of a block.
inline ReplayBytes RecordedStreamHead(const std::string& level, int challenge = 0, bool duel = false, int version = 86)
{
    Tando::DataSync sync;
    Tando::DataWriter* w = sync.StartWriteMemory(32);
    sync.SyncLong(version);
    sync.SetVersion(version);
    Tando::SaveGameHeader header;
    header.mLevelName = level;
    header.mChallengeId = challenge;
    header.mTwoPlayer = duel;
    header.SyncFields(sync);
    return ReplayBytes(w->GetDataPtr(), w->GetDataPtr() + w->GetDataLen());
}

// A replay file of the given layout: version, caption and time when the
// version carries them, the block count, then the blocks.
inline ReplayBytes ReplayFileBytes(uint32_t version, const std::wstring& caption, uint32_t time,
                                   const std::vector<ReplayBytes>& blocks)
{
    Tando::DataWriter w;
    w.OpenMemory(64);
    w.WriteLong(version);
    if (version >= Tando::ReplayFile::FIRST_CAPTION_VERSION) {
        w.WriteString(caption);
        w.WriteLong(time);
    }
    w.WriteShort(static_cast<uint16_t>(blocks.size()));
    for (const ReplayBytes& b : blocks) {
        w.WriteLong(static_cast<uint32_t>(b.size()));
        w.WriteBytes(b.data(), b.size());
    }
    return ReplayBytes(w.GetDataPtr(), w.GetDataPtr() + w.GetDataLen());
}

// A replay of today's layout holding one recorded game on the level.
inline ReplayBytes OneGameReplay(const std::wstring& caption, uint32_t time, const std::string& level)
{
    return ReplayFileBytes(Tando::ReplayFile::VERSION, caption, time, {RecordedStreamHead(level)});
}

// Sets the file's modification time; false when it cannot be set.
inline bool SetModificationTime(const std::string& path, std::time_t when)
{
    utimbuf times{when, when};
    return utime(path.c_str(), &times) == 0;
}

// Writes the bytes as the named file of the replay folder, with the
// modification time when one is given; the file's path.
inline std::string PutReplay(const std::string& name, const ReplayBytes& bytes, std::time_t modified = 0)
{
    const std::string path = Tando::ReplayFile::Folder() + name;
    PlayerFileTest::WriteFile(path, bytes);
    if (modified != 0) {
        EXPECT_TRUE(SetModificationTime(path, modified)) << path;
    }
    return path;
}

// Each test starts and ends with no user data.
class ReplayFolderTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove_all(Tando::PlayerFile::UserDataDir()); }
    void TearDown() override { std::filesystem::remove_all(Tando::PlayerFile::UserDataDir()); }
};

// The game's dialogs take their fonts from the resources; without the
// bundle they get a measuring font. Made after the application, whose
// services hold the handles.
struct DialogFonts {
    DialogFonts()
    {
        for (int i = 0; i < 3; ++i) {
            mSaved[i] = *mSlots[i];
            *mSlots[i] = &mFont;
        }
    }
    ~DialogFonts()
    {
        for (int i = 0; i < 3; ++i)
            *mSlots[i] = mSaved[i];
    }
    DialogFonts(const DialogFonts&) = delete;
    DialogFonts& operator=(const DialogFonts&) = delete;

    FixedMetricsFont mFont;
    Tando::Font** mSlots[3] = {&Tando::Res().FONT_OVERLOAD24GRAD1, &Tando::Res().FONT_PLAINOUTLINE,
                               &Tando::Res().FONT_BUTTON};
    Tando::Font* mSaved[3] = {};
};

} // namespace TandoTest
