// The level file read apart from any board, on the bundle's real levels: what
// it answers is what the board installs, and a missing or damaged file
// answers no objects.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/LevelFile.h"
#include "Galvor/Objects/PhysObj.h"
#include "support/BundleLevels.h"
#include "support/TestScratchDir.h"

using namespace Tando;

namespace {

std::vector<char> LevelFileTestBytes(const std::string& path)
{
    std::vector<char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

void LevelFileTestWrite(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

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
            if (!obj->mBaseObj)
                installed.push_back(obj->mType);
        }
        std::vector<int> answered;
        for (const SmartPtr<PhysObj>& obj : file.mObjects)
            answered.push_back(obj->mType);
        EXPECT_FALSE(answered.empty()) << name;
        EXPECT_EQ(answered, installed) << name;
    }
}

TEST(LevelFile, MissingOrDamagedFilesAnswerNoObjects)
{
    TandoTest::UseBundleFolder();
    const std::vector<char> whole = LevelFileTestBytes(Board::MakeLevelPath(TandoTest::FirstBundleLevel()));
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
