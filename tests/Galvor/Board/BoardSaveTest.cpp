// The saved board: the stream round-trips byte for byte, older streams read at
// their version gates, damaged or hostile streams leave an empty board, the
// saved-game file is written only when there is somewhere to write it, and
// whether a game is worth saving.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/SaveGameHeader.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "support/BoardStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
using TandoTest::RulesAppBoard;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Save(Board& board, int version = 0)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    sync.SetVersion(version);
    board.SyncState(sync);
    return Bytes(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

bool Load(Board& board, const Bytes& bytes)
{
    Buffer buffer;
    buffer.SetData(bytes.data(), static_cast<int>(bytes.size()));
    return board.LoadGame(buffer);
}

// A quick-play board of the fixture level (or a game of the mode, of the
// challenge), its characters from the application, started and played for
// one shot.
class SavedGame : public RulesAppBoard {
public:
    explicit SavedGame(GameMode gameMode = GameMode::QuickPlay, bool duel = false, TrophyInfo* challenge = nullptr)
    {
        mBoard->SetGameMode(gameMode);
        PlayFieldStaging::SetTrophy(*mBoard, challenge);
        // The duel rules notice is another test's.
        mProfile.mShowDuelRules = false;
        mBoard->SetLevelName(Board::MakeLevelPath("fixture"));
        BuildLevel();
        StartLevel(duel);
    }

    // Runs the intro to the first turn; the dialogs it opens close at once.
    void ToFirstTurn()
    {
        ASSERT_TRUE(RunUntil([this] {
            mBoard->SetDialogUp(false);
            return mLogic->State() == LOGICSTATE_PRESHOT;
        }));
    }

    void PlayShot()
    {
        ToFirstTurn();
        Aim(200, 300);
        ASSERT_TRUE(Fire());
        ASSERT_TRUE(FinishTurn());
    }
};

TEST(BoardSave, AStreamRoundTripsByteForByte)
{
    for (bool duel : {false, true}) {
        SavedGame a(duel ? GameMode::Duel : GameMode::QuickPlay, duel);
        a.PlayShot();
        PlayFieldStaging::SetZoomAmount(*a.mBoard, 0.5f);
        PlayFieldStaging::SetZoomSteps(*a.mBoard, 7);
        BoardStaging::MarkAced(*a.mBoard);
        const Bytes first = Save(*a.mBoard);

        SavedGame b(GameMode::QuickPlay);
        ASSERT_TRUE(Load(*b.mBoard, first)) << duel;
        EXPECT_EQ(b.mBoard->Objects().size(), a.mBoard->Objects().size());
        EXPECT_EQ(b.mLogic->Score(0), a.mLogic->Score(0));
        EXPECT_EQ(b.mLogic->PlayerStats(0).mShots, 1);
        EXPECT_EQ(b.mBoard->GetGameMode(), duel ? GameMode::Duel : GameMode::QuickPlay);
        EXPECT_EQ(b.mBoard->LevelName(), Board::MakeLevelPath("fixture"));
        EXPECT_FLOAT_EQ(b.mBoard->ZoomAmount(), 0.5f);
        EXPECT_TRUE(BoardStaging::WasAced(*b.mBoard));
        EXPECT_EQ(Save(*b.mBoard), first) << duel;
    }
}

TEST(BoardSave, TheHeaderHoldsTheTwoPlayerFieldsOnlyInADuel)
{
    for (bool duel : {false, true}) {
        SavedGame a(duel ? GameMode::Duel : GameMode::QuickPlay, duel);
        LogicMgrStaging::Score(*a.mLogic)[0] = 1234;
        LogicMgrStaging::Score(*a.mLogic)[1] = 99;
        a.mLogic->SetPlayerName(0, "Ann");
        a.mLogic->SetPlayerName(1, "Bo");
        const Bytes bytes = Save(*a.mBoard);
        SaveGameHeader header;
        ASSERT_TRUE(header.Read(bytes.data(), bytes.size()));
        EXPECT_EQ(header.mVersion, 86);
        EXPECT_EQ(header.mScore, 1234);
        EXPECT_EQ(header.mLevelName, "fixture");
        EXPECT_EQ(header.mTwoPlayer, duel);
        // Version, marker, five longs, the name, then one bit byte; a duel
        // adds a long and two names.
        const size_t head = 4 + 1 + 5 * 4 + 2 + 7 + 1;
        const size_t withDuel = head + 4 + (2 + 3) + (2 + 2);
        const size_t objects = duel ? withDuel : head;
        EXPECT_EQ(bytes[head - 1], duel ? 1 : 0);
        // The object count follows the header directly.
        const uint32_t count = bytes[objects] | bytes[objects + 1] << 8 | bytes[objects + 2] << 16 |
                               static_cast<uint32_t>(bytes[objects + 3]) << 24;
        EXPECT_EQ(count, a.mBoard->Objects().size()) << duel;
        if (duel) {
            EXPECT_EQ(header.mScore2, 99);
            EXPECT_EQ(header.mName1, "Ann");
            EXPECT_EQ(header.mName2, "Bo");
        }
    }
}

TEST(BoardSave, OlderStreamsReadAtTheirGates)
{
    struct Case {
        int version;
        int slowMoRate;
        bool zoomKept;
        bool acedKept;
    };
    for (const Case& c : {Case{13, 250, false, false}, Case{44, 400, false, false}, Case{84, 400, true, false},
                          Case{86, 400, true, true}}) {
        SavedGame a;
        a.mBoard->SetSlowMo(false, 400);
        PlayFieldStaging::SetZoomAmount(*a.mBoard, 0.25f);
        BoardStaging::MarkAced(*a.mBoard);
        const Bytes old = Save(*a.mBoard, c.version);
        SavedGame b;
        ASSERT_TRUE(Load(*b.mBoard, old)) << c.version;
        EXPECT_EQ(PlayFieldStaging::SlowMoRate(*b.mBoard), c.slowMoRate) << c.version;
        EXPECT_EQ(b.mBoard->ZoomAmount() != 0.0f, c.zoomKept) << c.version;
        EXPECT_EQ(BoardStaging::WasAced(*b.mBoard), c.acedKept) << c.version;
        EXPECT_EQ(b.mBoard->Objects().size(), a.mBoard->Objects().size()) << c.version;
        // Written again, the stream is the current one.
        EXPECT_EQ(Save(*b.mBoard)[0], 86);
    }
}

TEST(BoardSave, AStreamCutAtAnyByteLeavesAnEmptyBoard)
{
    SavedGame a;
    a.PlayShot();
    const Bytes whole = Save(*a.mBoard);
    SavedGame b;
    for (size_t n = 0; n < whole.size(); n += (n < 200 ? 1 : 13)) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
        ASSERT_FALSE(Load(*b.mBoard, cut)) << n;
        ASSERT_TRUE(b.mBoard->Objects().empty()) << n;
        ASSERT_TRUE(b.mBoard->LevelName().empty()) << n;
    }
    EXPECT_TRUE(Load(*b.mBoard, whole));
}

// A stream of this build's version is read to its last byte: one whose read
// ends before it (a byte after its end; the bit saying the zoom follows
// cleared, so that the read goes through 14 bytes short) took its fields
// from the wrong bytes and is refused. An older build's stream is read as it
// always was.
TEST(BoardSave, AStreamOfThisVersionWhoseReadEndsBeforeItsLastByteIsRefused)
{
    SavedGame a;
    a.PlayShot();
    PlayFieldStaging::SetZoomAmount(*a.mBoard, 0.5f);
    const Bytes whole = Save(*a.mBoard);
    Bytes byteAfter = whole;
    byteAfter.push_back(0);
    // The zoom's bits, then its three floats and its steps, the lucky spin's
    // bit and the last bit group.
    Bytes zoomBitCleared = whole;
    ASSERT_EQ(zoomBitCleared[whole.size() - 19], 0x02);
    zoomBitCleared[whole.size() - 19] = 0;
    Bytes olderByteAfter = Save(*a.mBoard, 84);
    olderByteAfter.push_back(0);
    struct Case {
        const char* what;
        Bytes bytes;
        bool read;
    };
    for (const Case& c : {Case{"whole", whole, true}, Case{"a byte after its end", byteAfter, false},
                          Case{"read short of its end", zoomBitCleared, false},
                          Case{"an older build's with a byte after it", olderByteAfter, true}}) {
        SavedGame b;
        EXPECT_EQ(Load(*b.mBoard, c.bytes), c.read) << c.what;
        EXPECT_EQ(b.mBoard->Objects().empty(), !c.read) << c.what;
    }
}

// The zoom eases between none and whole, its centre on the board: a saved
// game whose zoom is not a number or off the board is refused, its edges
// read back.
TEST(BoardSave, AZoomOffTheBoardIsRefused)
{
    SavedGame a;
    a.PlayShot();
    const float place = ObjectBounds::PLACE_MAX;
    struct Row {
        float amount, x, y;
        bool loads;
    };
    std::vector<Row> rows = {
        {1.0f, place, -place, true},
        {0.01f, -place, place, true},
        {1.01f, 300.0f, 300.0f, false},
        {-0.5f, 300.0f, 300.0f, false},
    };
    for (float bad : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN(), 1e8f}) {
        rows.push_back({bad, 300.0f, 300.0f, false});
        rows.push_back({0.5f, bad, 300.0f, false});
        rows.push_back({0.5f, 300.0f, bad, false});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.amount << " at " << r.x << ", " << r.y);
        PlayFieldStaging::SetZoomAmount(*a.mBoard, r.amount);
        PlayFieldStaging::SetZoomCenter(*a.mBoard, r.x, r.y);
        SavedGame b;
        EXPECT_EQ(Load(*b.mBoard, Save(*a.mBoard)), r.loads);
        if (r.loads)
            EXPECT_EQ(b.mBoard->ZoomAmount(), r.amount);
        else
            EXPECT_TRUE(b.mBoard->Objects().empty());
    }
}

TEST(BoardSave, HostileNamesAndIdsAreRefused)
{
    // A level name is patched in place: the fixture's name has 7 letters.
    SavedGame a;
    const Bytes good = Save(*a.mBoard);
    const size_t nameAt = 4 + 1 + 5 * 4 + 2;
    for (const char* bad : {"../evil", "a/b/cde", "a\\bcdef"}) {
        Bytes bytes = good;
        std::copy(bad, bad + 7, bytes.begin() + static_cast<long>(nameAt));
        SaveGameHeader header;
        EXPECT_FALSE(header.Read(bytes.data(), bytes.size())) << bad;
        SavedGame b;
        EXPECT_FALSE(Load(*b.mBoard, bytes)) << bad;
        EXPECT_TRUE(b.mBoard->Objects().empty());
    }
    // A challenge that the catalogue lacks.
    SmartPtr<TrophyInfo> trophy(new TrophyInfo());
    trophy->mId = 42;
    trophy->mLevels = {"fixture"};
    a.mApp->Trophies()->AddTrophy(trophy);
    PlayFieldStaging::SetTrophy(*a.mBoard, trophy.get());
    a.mBoard->SetGameMode(GameMode::Challenge);
    const Bytes challenge = Save(*a.mBoard);
    SavedGame b;
    b.mApp->Trophies()->AddTrophy(trophy);
    ASSERT_TRUE(Load(*b.mBoard, challenge));
    EXPECT_EQ(b.mBoard->GetTrophy(), trophy.get());
    a.mApp->Trophies()->Clear();
    b.mApp->Trophies()->Clear();
    EXPECT_FALSE(Load(*b.mBoard, challenge));
    EXPECT_EQ(b.mBoard->GetTrophy(), nullptr);
}

// The level's end asks for the level by name: a saved last shot on no level
// the game knows would wait after it for good, so such a game is refused. A
// listed level, and a hidden one that no catalogue lists, read back and end.
TEST(BoardSave, ASavedGameOnNoLevelTheGameKnowsIsRefused)
{
    struct Case {
        const char* level;
        bool loads;
    };
    for (const Case& c : {Case{"fixture", true}, Case{"comet", true}, Case{"", false}, Case{"no_such_level", false}}) {
        SCOPED_TRACE(c.level);
        SavedGame a;
        a.ToFirstTurn();
        a.mLogic->SetBalls(0, 1);
        a.Aim(200, 300);
        ASSERT_TRUE(a.Fire());
        ASSERT_EQ(a.mLogic->Balls(0), 0);
        a.mBoard->SetLevelName(*c.level ? Board::MakeLevelPath(c.level) : std::string());
        const Bytes lastShot = Save(*a.mBoard);
        SaveGameHeader header;
        ASSERT_TRUE(header.Read(lastShot.data(), lastShot.size()));
        ASSERT_EQ(header.mLevelName, c.level);

        SavedGame b;
        ASSERT_EQ(Load(*b.mBoard, lastShot), c.loads);
        if (!c.loads) {
            EXPECT_TRUE(b.mBoard->Objects().empty());
            EXPECT_TRUE(b.mBoard->LevelName().empty());
            continue;
        }
        EXPECT_EQ(b.mBoard->LevelName(), Board::MakeLevelPath(c.level));
        EXPECT_TRUE(b.RunUntil([&] { return b.mLogic->State() == LOGICSTATE_LEVELDONE; }));
    }
    // A stream older than the name plays the board's own level: none, none.
    SavedGame a;
    const Bytes old = Save(*a.mBoard, 20);
    SavedGame b;
    b.mBoard->SetLevelName(std::string());
    EXPECT_FALSE(Load(*b.mBoard, old));
    EXPECT_TRUE(b.mBoard->Objects().empty());
}

// Only the launcher holds a game ball still, and that ball is not in play: a
// saved shot with such a ball in play would never end, so it is refused.
TEST(BoardSave, AShotWithABallInPlayThatCannotMoveIsRefused)
{
    SavedGame a;
    a.ToFirstTurn();
    a.Aim(200, 300);
    ASSERT_TRUE(a.Fire());
    ASSERT_EQ(a.mBoard->Balls().size(), 1u);
    const Bytes moving = Save(*a.mBoard);
    a.mBoard->Balls().front()->mStationary = true;
    const Bytes still = Save(*a.mBoard);

    SavedGame b;
    EXPECT_FALSE(Load(*b.mBoard, still));
    EXPECT_TRUE(b.mBoard->Objects().empty());
    ASSERT_TRUE(Load(*b.mBoard, moving));
    ASSERT_EQ(b.mBoard->Balls().size(), 1u);
    EXPECT_TRUE(b.RunUntil([&] { return b.mLogic->State() != LOGICSTATE_SHOT; }));
}

// A resumed challenge pulls its balls as hard as the challenge asks, as the
// game did before it was saved.
TEST(BoardSave, AResumedChallengeKeepsItsGravity)
{
    SmartPtr<TrophyInfo> trophy(new TrophyInfo());
    trophy->mId = 43;
    trophy->mLevels = {"fixture"};
    trophy->mGravityFactor = 2.0f;
    const float pull = PhysObj::mDefaultGravity * 2.0f;
    SavedGame a(GameMode::Challenge, false, trophy.get());
    ASSERT_FLOAT_EQ(a.mBoard->GetGravity(), pull);
    a.PlayShot();
    const Bytes saved = Save(*a.mBoard);

    SavedGame b;
    b.mApp->Trophies()->AddTrophy(trophy);
    ASSERT_TRUE(Load(*b.mBoard, saved));
    EXPECT_EQ(b.mBoard->GetTrophy(), trophy.get());
    EXPECT_FLOAT_EQ(b.mBoard->GetGravity(), pull);
    b.Aim(200, 300);
    ASSERT_TRUE(b.Fire());
    ASSERT_FALSE(b.mBoard->Balls().empty());
    EXPECT_FLOAT_EQ(b.mBoard->Balls().front()->mGravity, pull);
    b.mApp->Trophies()->Clear();
}

TEST(BoardSave, AGameModeNoModeHasIsRefused)
{
    // The stored mode is where two saves that differ only in it differ.
    SavedGame a;
    const Bytes quick = Save(*a.mBoard);
    a.mBoard->SetGameMode(GameMode::Duel);
    const Bytes duel = Save(*a.mBoard);
    ASSERT_EQ(quick.size(), duel.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < quick.size(); ++i) {
        if (quick[i] != duel[i])
            differ.push_back(i);
    }
    ASSERT_EQ(differ.size(), 1u);
    ASSERT_EQ(quick[differ[0]], ToInt(GameMode::QuickPlay));
    for (int8_t bad : {7, 9, -1}) {
        Bytes bytes = quick;
        // Little-endian: a negative number fills the three bytes above.
        for (size_t i = 0; i < 4; ++i)
            bytes[differ[0] + i] = i == 0 ? static_cast<uint8_t>(bad) : (bad < 0 ? 0xFF : 0);
        SavedGame b;
        EXPECT_FALSE(Load(*b.mBoard, bytes)) << int(bad);
        EXPECT_TRUE(b.mBoard->Objects().empty()) << int(bad);
    }
    SavedGame b;
    Bytes eight = quick;
    eight[differ[0]] = ToInt(GameMode::SecondPackAdventure);
    ASSERT_TRUE(Load(*b.mBoard, eight));
    EXPECT_EQ(b.mBoard->GetGameMode(), GameMode::SecondPackAdventure);
}

TEST(BoardSave, TheHeaderReaderKeepsToItsGate)
{
    SavedGame a;
    Bytes bytes = Save(*a.mBoard);
    SaveGameHeader header;
    ASSERT_TRUE(header.Read(bytes.data(), bytes.size()));
    Bytes newer = bytes;
    newer[0] = 87;
    EXPECT_FALSE(header.Read(newer.data(), newer.size()));
    Bytes unmarked = bytes;
    unmarked[4] = 0;
    EXPECT_FALSE(header.Read(unmarked.data(), unmarked.size()));
    EXPECT_FALSE(header.Read(bytes.data(), 20));
    EXPECT_FALSE(header.Read(nullptr, 0));
    // A stream older than the header fields has only its marker.
    const Bytes old = Save(*a.mBoard, 20);
    ASSERT_TRUE(header.Read(old.data(), old.size()));
    EXPECT_EQ(header.mVersion, 20);
    EXPECT_TRUE(header.mLevelName.empty());
}

// What a saved game is to this build: its own when the header reader takes
// it; a newer build's when a version not far above this build's heads a
// marked header that reads; damaged otherwise, random bytes among them.
TEST(BoardSave, TheHeaderTellsANewerBuildsGameFromDamage)
{
    SavedGame a;
    const Bytes bytes = Save(*a.mBoard);
    auto withVersion = [&](uint32_t version) {
        Bytes b = bytes;
        for (size_t i = 0; i < 4; ++i)
            b[i] = static_cast<uint8_t>(version >> (8 * i));
        return b;
    };
    const Bytes next = withVersion(87);
    Bytes unmarked = next;
    unmarked[4] = 0;
    Bytes noise(500);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>((i * 7919 + 13) ^ (i >> 3));
    noise[3] = 0xC4;
    struct Case {
        const char* what;
        Bytes bytes;
        PlayerFile::Verdict verdict;
    };
    const Case cases[] = {
        {"this build's", bytes, PlayerFile::Verdict::Own},
        {"an older build's", Save(*a.mBoard, 20), PlayerFile::Verdict::Own},
        {"the next build's", next, PlayerFile::Verdict::Newer},
        {"a thousand versions on", withVersion(1086), PlayerFile::Verdict::Newer},
        {"a thousand and one versions on", withVersion(1087), PlayerFile::Verdict::Damaged},
        {"a newer build's without the marker", unmarked, PlayerFile::Verdict::Damaged},
        {"a newer build's header cut short", Bytes(next.begin(), next.begin() + 12), PlayerFile::Verdict::Damaged},
        {"500 bytes of noise", noise, PlayerFile::Verdict::Damaged},
        {"this build's cut short", Bytes(bytes.begin(), bytes.begin() + 20), PlayerFile::Verdict::Damaged},
        {"three bytes", Bytes{86, 0, 0}, PlayerFile::Verdict::Damaged},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveGameHeader::Judge(c.bytes), c.verdict) << c.what;
}

// Saving never writes over a saved game this build cannot take as its own:
// a newer build's or a damaged one found in its place is kept aside first.
TEST(BoardSave, SavingKeepsAsideAGameThatIsNotThisBuilds)
{
    SavedGame a;
    a.mProfile.mId = 6;
    const std::string path = a.mProfile.GetSavedGameName(GameMode::QuickPlay, 0);
    Bytes newer = Save(*a.mBoard);
    newer[0] = 90;
    const Bytes noise(500, 0xE7);
    struct Case {
        const char* what;
        Bytes found;
        std::string aside; // empty: written over
    };
    const Case cases[] = {
        {"this build's", Save(*a.mBoard, 60), ""},
        {"a newer build's", newer, path + ".v90.bak"},
        {"noise", noise, path + ".damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : {path, path + ".v90.bak", path + ".damaged"})
            std::filesystem::remove(name);
        ASSERT_TRUE(PlayerFile::Write(path, c.found.data(), c.found.size()));
        PlayerFile::TakeKeptAside();
        ASSERT_EQ(a.mBoard->SaveGame(), Board::SaveResult::Written);
        Bytes file;
        ASSERT_TRUE(PlayerFile::Read(path, file));
        EXPECT_EQ(file, Save(*a.mBoard));
        const std::vector<PlayerFile::KeptAside> kept = PlayerFile::TakeKeptAside();
        if (c.aside.empty()) {
            EXPECT_TRUE(kept.empty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].mAside, c.aside);
        EXPECT_EQ(kept[0].mWhat, "saved game");
        ASSERT_TRUE(PlayerFile::Read(c.aside, file));
        EXPECT_EQ(file, c.found);
        std::filesystem::remove(c.aside);
    }
    std::filesystem::remove(path);
}

TEST(BoardSave, AnAdventureSavedBeforeItsFirstShotStartsItsIntroAgain)
{
    SavedGame a(GameMode::Adventure);
    a.mBoard->SetLevelAttempts(3);
    const Bytes bytes = Save(*a.mBoard);
    SavedGame b(GameMode::Adventure);
    ASSERT_TRUE(Load(*b.mBoard, bytes));
    EXPECT_EQ(BoardStaging::LevelAttempts(*b.mBoard), 1);
    EXPECT_EQ(b.mLogic->State(), LOGICSTATE_INITLEVEL);
    EXPECT_EQ(b.mBoard->Objects().size(), a.mBoard->Objects().size());
}

TEST(BoardSave, TheSavedGameFileIsWrittenOnlyWhereThereIsOne)
{
    SavedGame a;
    a.mProfile.mId = 5;
    for (GameMode mode : {GameMode::ReplayViewing, GameMode::DirectLaunch}) {
        a.mBoard->SetGameMode(mode);
        EXPECT_EQ(a.mBoard->SaveGame(), Board::SaveResult::Nothing) << ToInt(mode);
    }
    a.mBoard->SetGameMode(GameMode::QuickPlay);
    const std::string path = a.mProfile.GetSavedGameName(GameMode::QuickPlay, 0);
    std::filesystem::remove(path);
    a.mApp->SetCurProfile(nullptr);
    EXPECT_EQ(a.mBoard->SaveGame(), Board::SaveResult::Nothing);
    EXPECT_FALSE(std::filesystem::exists(path));
    a.mApp->SetCurProfile(&a.mProfile);
    a.mBoard->SetTipPending(true);
    ASSERT_EQ(a.mBoard->SaveGame(), Board::SaveResult::Written);
    EXPECT_FALSE(BoardStaging::IsTipPending(*a.mBoard));
    std::vector<uint8_t> file;
    ASSERT_TRUE(PlayerFile::Read(path, file));
    EXPECT_EQ(file, Save(*a.mBoard));
    // A file that cannot be replaced is reported and left as it was.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/inside");
    EXPECT_EQ(a.mBoard->SaveGame(), Board::SaveResult::Failed);
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    std::filesystem::remove_all(path);
}

TEST(BoardSave, WhetherAGameIsWorthSaving)
{
    struct Case {
        GameMode mode;
        int score1;
        int score2;
        int challengeLevel;
        bool need;
    };
    const Case cases[] = {
        {GameMode::Adventure, 0, 0, 0, true},      {GameMode::SecondPackAdventure, 0, 0, 0, true},
        {GameMode::QuickPlay, 0, 0, 0, false},     {GameMode::QuickPlay, 10, 0, 0, true},
        {GameMode::Duel, 0, 0, 0, false},          {GameMode::Duel, 0, 5, 0, true},
        {GameMode::Challenge, 0, 0, 0, false},     {GameMode::Challenge, 0, 0, 1, true},
        {GameMode::Challenge, 3, 0, 0, true},      {GameMode::ReplayViewing, 10, 0, 0, false},
        {GameMode::DirectLaunch, 10, 0, 0, false}, {GameMode::None, 10, 0, 0, false},
    };
    for (const Case& c : cases) {
        SavedGame a(c.mode);
        LogicMgrStaging::Score(*a.mLogic)[0] = c.score1;
        LogicMgrStaging::Score(*a.mLogic)[1] = c.score2;
        a.mBoard->SetChallengeLevel(c.challengeLevel);
        EXPECT_EQ(a.mBoard->NeedSaveGame(), c.need) << ToInt(c.mode) << " " << c.score1;
        a.mBoard->StopSaving();
        EXPECT_FALSE(a.mBoard->NeedSaveGame());
    }
    // At the level's end only an unfinished challenge is worth keeping.
    SavedGame done(GameMode::Challenge);
    TrophyInfo trophy;
    trophy.mLevels = {"fixture", "fixture"};
    PlayFieldStaging::SetTrophy(*done.mBoard, &trophy);
    done.mLogic->SetState(LOGICSTATE_LEVELDONE);
    for (EndLevelMode mode :
         {EndLevelMode::Beaten, EndLevelMode::Plain, EndLevelMode::Failed, EndLevelMode::ChallengeLost,
          EndLevelMode::ChallengeDone, EndLevelMode::ChallengePassed, EndLevelMode::ChallengeBeaten}) {
        done.mBoard->InitEndLevelDialog(mode, false);
        const bool over =
            mode == EndLevelMode::Plain || mode == EndLevelMode::Failed || mode == EndLevelMode::ChallengeBeaten;
        EXPECT_EQ(done.mBoard->NeedSaveGame(), !over) << ToInt(mode);
    }
    PlayFieldStaging::SetTrophy(*done.mBoard, nullptr);
    EXPECT_FALSE(done.mBoard->NeedSaveGame());
}

} // namespace
