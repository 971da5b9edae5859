// The level file read apart from any board, on the bundle's real levels: what
// it answers is what the board installs, and a missing or damaged file
// answers no objects.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/LevelFile.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/PhysObj.h"
#include "support/BundleLevels.h"
#include "support/TestScratchDir.h"

using namespace Tando;

namespace {

// Answers the file's bytes in order. A file that cannot be opened answers an empty vector, just as
// an empty file does, so the caller has to check the size.
std::vector<char> LevelFileTestBytes(const std::string& path)
{
    std::vector<char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char chunk[4096];
    size_t n = 0;
    // Only the n bytes just read are appended, since the last chunk is usually short: 10000 bytes
    // arrive as 4096, 4096 and 1808, and the next read answers 0 and ends the loop.
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

void LevelFileTestWrite(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion returns from the function it stands in, so this helper must return void;
    // it also keeps a null handle from reaching fwrite.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

// Loads each level through the board, then reads the same path alone and compares the mType values
// in list order. One board serves every level, so objects left over from the level before would
// also show up as a difference.
TEST(LevelFile, AnswersTheObjectsTheBoardInstallsOnEveryBundleLevel)
{
    const std::vector<std::string> names = TandoTest::BundleLevelNames();
    ASSERT_FALSE(names.empty());
    Board board(nullptr);
    for (const std::string& name : names) {
        ASSERT_TRUE(TandoTest::LoadBundleLevel(board, name)) << name;
        const LevelFile file = LevelFile::Read(Board::MakeLevelPath(name));
        EXPECT_TRUE(file.mFound) << name;
        EXPECT_FALSE(file.mDamaged) << name;
        std::vector<int> installed;
        for (const SmartPtr<PhysObj>& obj : board.Objects()) {
            // Objects with a mBaseObj are left out, so the file's list is held against the
            // remaining ones only.
            if (!obj->mBaseObj)
                installed.push_back(obj->mType);
        }
        std::vector<int> answered;
        for (const SmartPtr<PhysObj>& obj : file.mObjects)
            answered.push_back(obj->mType);
        // Two empty lists would compare equal, so the match below counts only once the file has
        // answered something.
        EXPECT_FALSE(answered.empty()) << name;
        EXPECT_EQ(answered, installed) << name;
    }
}

TEST(LevelFile, MissingOrDamagedFilesAnswerNoObjects)
{
    TandoTest::UseBundleFolder();
    const std::vector<char> whole = LevelFileTestBytes(Board::MakeLevelPath(TandoTest::FirstBundleLevel()));
    // Both damaged copies are made from these bytes: one overwrites byte 0, the other keeps the
    // first half, which is 4 bytes at the least size of 9.
    ASSERT_GT(whole.size(), 8u);
    std::vector<char> newer = whole;
    newer[0] = 87; // the version, little-endian, one past this build's
    const std::vector<char> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    struct Case {
        const char* name;
        const std::vector<char>* bytes; // null: no file
        bool found;
        bool damaged;
        std::wstring message; // "" for any message
    };
    // A missing file is neither found nor damaged; a file that is there but cannot be used is
    // both.
    const Case cases[] = {
        {"missing", nullptr, false, false, L""},
        {"newer version", &newer, true, true, L"Save game version is too new."},
        {"cut short", &cut, true, true, L""},
    };
    const std::filesystem::path dir = TandoTest::TestScratchDir("LevelFileTest");
    for (const Case& c : cases) {
        const std::filesystem::path path = dir / (std::string(c.name) + ".dat");
        if (c.bytes)
            LevelFileTestWrite(path, *c.bytes);
        const LevelFile file = LevelFile::Read(path.string());
        EXPECT_EQ(file.mFound, c.found) << c.name;
        EXPECT_EQ(file.mDamaged, c.damaged) << c.name;
        EXPECT_TRUE(file.mObjects.empty()) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(file.mError, c.message) << c.name;
        }
    }
}

// A game ball in a level is in play from the start; one that cannot move
// would keep every shot from ending.
TEST(LevelFile, AGameBallThatCannotMoveIsRefused)
{
    const std::filesystem::path dir = TandoTest::TestScratchDir("LevelFileTest");
    // The moving ball is the control: it shows the hand-written file is readable, so the refusal
    // in the second pass comes from mStationary alone.
    for (const bool still : {false, true}) {
        std::list<SmartPtr<PhysObj>> objects;
        objects.push_back(SmartPtr<PhysObj>(new Ball(true)));
        Ball* ball = new Ball(false);
        ball->mStationary = still;
        objects.push_back(SmartPtr<PhysObj>(ball));
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(256);
        sync.SetVersion(LevelFile::VERSION);
        sync.SetSyncType(1);
        int version = LevelFile::VERSION;
        // From here the order of writes is the file's layout: version, flag, object list, then
        // pointers. It has to stay in step with what LevelFile::Read expects.
        sync.SyncLong(version);
        bool levelVariant = true;
        sync.SyncBool(levelVariant);
        DataSync_SyncSTLListImplSimple(sync, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
        sync.SyncPointers();
        const char* data = reinterpret_cast<const char*>(writer->GetDataPtr());
        const std::filesystem::path path = dir / (still ? "still-ball.dat" : "moving-ball.dat");
        LevelFileTestWrite(path, std::vector<char>(data, data + writer->GetDataLen()));

        const LevelFile file = LevelFile::Read(path.string());
        EXPECT_TRUE(file.mFound) << still;
        EXPECT_EQ(file.mDamaged, still);
        // One refused ball empties the whole answer, including the first ball, which is accepted
        // in the other pass.
        EXPECT_EQ(file.mObjects.size(), still ? 0u : 2u);
        if (still) {
            EXPECT_EQ(file.mError, L"A ball in play that cannot move.");
        }
    }
}
