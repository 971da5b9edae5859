/*
 * Holds one player's progress, settings, trophies and scores in memory and carries them to and
 * from that player's file. SyncDetails serves both directions: the order of its calls is the
 * file's layout, and the sync object's reader decides whether a field is filled or written.
 * Loading judges the bytes by really reading them, and saving hands the same judgement to
 * PlayerFile so that a foreign file is not written over. Progress is kept apart for two level
 * packs, while settings and totals are shared. Setters mark the player changed and SaveIfDirty
 * writes only then. The id names the files, so it must be set before details are loaded or saved.
 */
#include "Galvor/Records/PlayerInfo.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

namespace Tando {

namespace {

// Every count read is bounded by the bytes left before anything is made.

void SyncIntSet(DataSync& sync, std::set<int>& set)
{
    // GetReader() is null while writing. The count goes first, then the values in ascending order;
    // the loop copies each one because set elements are const and SyncLong takes a variable it may
    // also fill.
    if (!sync.GetReader()) {
        PlayerFile::SyncCount(sync, set.size(), 4);
        for (int value : set)
            sync.SyncLong(value);
        return;
    }
    set.clear();
    // The 0 passed in is only a placeholder when reading: the count comes back from the file,
    // already checked against 4 bytes for each value. Values that repeat in the file collapse into
    // one.
    const uint32_t count = PlayerFile::SyncCount(sync, 0, 4);
    for (uint32_t i = 0; i < count; ++i) {
        int value = 0;
        sync.SyncLong(value);
        set.insert(value);
    }
}

// Same layout as SyncIntSet, but equal values survive: two adventure scores of 5000 are written
// and read back as two entries.
void SyncIntMultiset(DataSync& sync, std::multiset<int>& set)
{
    if (!sync.GetReader()) {
        PlayerFile::SyncCount(sync, set.size(), 4);
        for (int value : set)
            sync.SyncLong(value);
        return;
    }
    set.clear();
    const uint32_t count = PlayerFile::SyncCount(sync, 0, 4);
    for (uint32_t i = 0; i < count; ++i) {
        int value = 0;
        sync.SyncLong(value);
        set.insert(value);
    }
}

// Each entry is a key and a value of 4 bytes each, hence the 8 in the count checks. The key is
// copied before writing because map keys are const.
void SyncIntMap(DataSync& sync, std::map<int, int>& map)
{
    if (!sync.GetReader()) {
        PlayerFile::SyncCount(sync, map.size(), 8);
        for (auto& [key, value] : map) {
            int k = key;
            sync.SyncLong(k);
            sync.SyncLong(value);
        }
        return;
    }
    map.clear();
    const uint32_t count = PlayerFile::SyncCount(sync, 0, 8);
    for (uint32_t i = 0; i < count; ++i) {
        int key = 0;
        int value = 0;
        sync.SyncLong(key);
        sync.SyncLong(value);
        // When a damaged file repeats a key, the last value read wins.
        map[key] = value;
    }
}

// Names vary in length, so the count can only be checked against a minimum of 2 bytes each;
// SyncString has to cope with the real length of each one.
void SyncNameSet(DataSync& sync, PlayerInfo::NameSet& set)
{
    if (!sync.GetReader()) {
        PlayerFile::SyncCount(sync, set.size(), 2);
        for (const std::string& name : set) {
            std::string copy = name;
            sync.SyncString(copy);
        }
        return;
    }
    set.clear();
    const uint32_t count = PlayerFile::SyncCount(sync, 0, 2);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        sync.SyncString(name);
        set.insert(std::move(name));
    }
}

// A list of four trophy flags: padded or trimmed to four, whatever the file
// holds.
void SyncTrophyList(DataSync& sync, std::vector<int>& list)
{
    if (!sync.GetReader()) {
        // Resizing before the count is written keeps the count and the values that follow in step.
        list.resize(NUM_QUORLS_TROPHIES, 0);
        PlayerFile::SyncCount(sync, list.size(), 4);
        for (int& value : list)
            sync.SyncLong(value);
        return;
    }
    list.assign(NUM_QUORLS_TROPHIES, 0);
    const uint32_t count = PlayerFile::SyncCount(sync, 0, 4);
    // Caps the loop even when the file really has enough bytes for a larger count.
    if (count > PlayerFile::MAX_LIST_COUNT)
        throw DataReaderException(std::wstring());
    for (uint32_t i = 0; i < count; ++i) {
        int value = 0;
        sync.SyncLong(value);
        // Values past the fourth are still read and then dropped, so that the next field starts at
        // the right byte.
        if (i < static_cast<uint32_t>(NUM_QUORLS_TROPHIES))
            list[i] = value;
    }
}

std::wstring LocalText(int id)
{
    return GetGameServices().Text(id, std::wstring());
}

} // namespace

PlayerInfo::PlayerInfo()
{
    Reset(false);
}

PlayerInfo::~PlayerInfo() = default;

// Puts everything but the kept fields back to a new player's state; the argument is not used.
// SyncDetails calls it before reading, so any field that an older file lacks is left at the value
// given here.
void PlayerInfo::Reset(bool)
{
    // The name, use stamp, id and the pack's stage range are kept.
    PackProgress base;
    // Stages are numbered straight through both packs: 0 to 10 are the base pack's and 11 is the
    // first of the second, so a fresh second pack has 11 as its furthest stage.
    PackProgress second;
    second.mMaxStage = 11;
    second.mLastStageStage = 10;
    mPacks[0] = base;
    mPacks[1] = second;
    mReservedLong1 = mReservedLong2 = 0;
    mReservedLong3 = 15;
    mSelCharacter = 0;
    mPlayer2Character = 1;
    mComputerPlayer = true;
    mComputerSkill = -1;
    mReservedByte1 = mReservedByte2 = mReservedByte3 = 0;
    mMainMenuConfirmCount = 0;
    mColorblind = mLeftHanded = false;
    mTipsMask = mTipTotal = mOtherTipCount = 0;
    std::fill(std::begin(mTipCounts), std::end(mTipCounts), 0u);
    mPlayer1Name.clear();
    mPlayer2Name.clear();
    mReservedWideText.clear();
    mReservedFlag1 = true;
    mShowDuelRules = true;
    mReservedFlag2 = mReservedFlag3 = mReservedFlag4 = false;
    mAdventureHighScores.clear();
    mTrophyTopScores.clear();
    mProgressPortrait = 0;
    mQuorlsTrophies.assign(NUM_QUORLS_TROPHIES, 0);
    mQuorlsTrophiesShown.assign(NUM_QUORLS_TROPHIES, 0);
    mLastQuorlsTrophyPicture = 0;
    mAceAwardShown = false;
    mRank = mBadgeCount = 0;
    mRebuildAcedLevels = false;
    mTotalStats.Reset();
    mUpdateNoticeCount = 0;
    mUpdateVersion = GetBundleShortVersionString();
    mUpdateMessage = LocalText(723);
    mFlipperTapCount = 0;
    // Also holds after a successful load, since reading starts with a reset: the next SaveIfDirty
    // then writes the file.
    mChanged = true;
}

// These three fields are not part of the details. The id read here is what GetDetailsPath and
// GetSavedGameName build their file names from, so the summary has to be read before the details.
void PlayerInfo::SyncSummary(DataSync& sync)
{
    sync.SyncString(mName);
    sync.SyncLong(mUseStamp);
    sync.SyncLong(mId);
}

// Reads or writes the whole details record. Adding, removing or moving a call changes the file
// format, so a new field needs a higher VERSION and a version check around it. Reading throws
// DataReaderException when a count asks for more than the bytes left, and the object is then
// partly filled.
void PlayerInfo::SyncDetails(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        Reset(false);
    // Writing stores this build's version; reading replaces it with the file's, and the checks
    // below follow that value. When writing, every version block is therefore taken.
    int version = VERSION;
    sync.SyncLong(version);
    // An unknown layout is not read any further, which leaves the defaults from Reset in place.
    if (version < OLDEST_VERSION || version > VERSION)
        return;
    PackProgress& base = mPacks[0];
    PackProgress& second = mPacks[1];
    sync.SyncLong(base.mMaxStage);
    sync.SyncLong(base.mMaxLevel);
    sync.SyncLong(mReservedLong2);
    sync.SyncLong(base.mLastStageStage);
    sync.SyncLong(base.mLastStageLevel);
    sync.SyncLong(mSelCharacter);
    sync.SyncLong(mPlayer2Character);
    sync.SyncString(mPlayer2Name);
    sync.SyncLong(mReservedLong1);
    SyncIntSet(sync, base.mTrophySet);
    SyncIntMultiset(sync, mAdventureHighScores);
    SyncIntMap(sync, mTrophyTopScores);
    sync.SyncString(mReservedWideText);
    sync.SyncBoolBit(mReservedFlag1);
    sync.SyncBoolBit(mComputerPlayer);
    sync.SyncBoolBit(mShowDuelRules);
    sync.SyncBoolBit(mColorblind);
    sync.SyncBoolBit(base.mNeedShowStory);
    sync.SyncBoolBit(mReservedFlag2);
    sync.SyncBoolBit(mLeftHanded);
    // Pads the seven flags above to eight bits. EndBit then closes the bit run before the next
    // whole field.
    bool lastBit = true;
    sync.SyncBoolBit(lastBit);
    sync.EndBit();
    sync.SyncLong(mComputerSkill);
    sync.SyncByte(mReservedByte1);
    sync.SyncByte(mReservedByte2);
    sync.SyncByte(mReservedByte3);
    SyncNameSet(sync, base.mClearedLevelSet);
    sync.SyncLong(base.mAdventureWinCount);
    sync.SyncByte(mMainMenuConfirmCount);
    sync.SyncLong(mTipsMask);
    sync.SyncLong(base.mAdventureScore);
    sync.SyncLong(base.mAdventureLevelReplay);
    sync.SyncLong(base.mAdventureNumRetries);
    base.mCurAdventureStats.SyncState(sync);
    mTotalStats.SyncState(sync);
    if (version >= 21) {
        sync.SyncShort(mTipTotal);
        for (uint32_t& count : mTipCounts)
            sync.SyncByte(count);
    }
    if (version >= 22)
        sync.SyncShort(mOtherTipCount);
    if (version >= 23)
        sync.SyncShort(mRank);
    // Files before version 24 have no badge count, so it is taken from the base pack's furthest
    // stage: a player who reached stage 6 gets 6. The clamp further down applies to this value
    // too.
    if (version >= 24)
        sync.SyncShort(mBadgeCount);
    else
        mBadgeCount = base.mMaxStage;
    if (version >= 25) {
        sync.SyncLong(second.mMaxStage);
        sync.SyncLong(second.mMaxLevel);
        sync.SyncLong(second.mLastStageStage);
        sync.SyncLong(second.mLastStageLevel);
        sync.SyncLong(second.mAdventureWinCount);
        sync.SyncLong(second.mAdventureScore);
        sync.SyncLong(second.mAdventureLevelReplay);
        sync.SyncLong(second.mAdventureNumRetries);
        sync.SyncBool(second.mNeedShowStory);
        sync.SyncLong(mReservedLong3);
        sync.SyncLong(mProgressPortrait);
        SyncIntSet(sync, second.mTrophySet);
        SyncTrophyList(sync, mQuorlsTrophies);
        SyncTrophyList(sync, mQuorlsTrophiesShown);
        SyncNameSet(sync, base.mAcedLevelSet);
        sync.SyncBool(mRebuildAcedLevels);
        SyncNameSet(sync, second.mClearedLevelSet);
        SyncNameSet(sync, second.mAcedLevelSet);
        sync.SyncBool(mAceAwardShown);
        sync.SyncLong(mUpdateNoticeCount);
        sync.SyncString(mUpdateVersion);
        sync.SyncString(mUpdateMessage);
        sync.SyncBool(mReservedFlag3);
        sync.SyncBool(mReservedFlag4);
        sync.SyncLong(mLastQuorlsTrophyPicture);
    } else {
        // Files before version 25 have no aced levels. The flag asks UpdateZindleAcedLevels to
        // work them out from the high score tables, and the message replaces the one Reset chose.
        mRebuildAcedLevels = true;
        mUpdateMessage = LocalText(724);
    }
    // At most the ten best adventure scores are kept.
    while (mAdventureHighScores.size() > static_cast<size_t>(MAX_ADVENTURE_SCORES))
        mAdventureHighScores.erase(mAdventureHighScores.begin());
    // Only values from a file are limited here; writing stores the fields as they are.
    if (reading) {
        // The achievements are indexed by the badges, the rank and the
        // second pack's furthest stage: a file cannot point past their table.
        mRank = std::clamp(mRank, 0, MAX_RANK);
        mBadgeCount = std::clamp(mBadgeCount, 0, MAX_BADGES);
        second.mMaxStage = std::clamp(second.mMaxStage, 0, MAX_SECOND_PACK_STAGE);
        // Stage walks and level numbers count from the furthest stage: no
        // pack is behind its start.
        base.mMaxStage = std::max(base.mMaxStage, 0);
        // The adventure's tallies are counted on by one and its score by a
        // level's points: held far from the ends of int.
        for (PackProgress& pack : mPacks) {
            pack.mAdventureScore = std::clamp(pack.mAdventureScore, -MAX_ADVENTURE_SCORE, MAX_ADVENTURE_SCORE);
            for (int* count : {&pack.mAdventureWinCount, &pack.mAdventureLevelReplay, &pack.mAdventureNumRetries})
                *count = std::clamp(*count, -MAX_ADVENTURE_COUNT, MAX_ADVENTURE_COUNT);
        }
    }
}

std::string PlayerInfo::GetDetailsPath() const
{
    return PlayerFile::UserDataDir() + "user" + std::to_string(mId) + ".dat";
}

// Fills this object while judging, so after Damaged it may hold half a file and the caller must
// reset it. The version is checked first, which means a newer file or an unknown version leaves
// the object untouched.
PlayerFile::Verdict PlayerInfo::ReadJudged(const std::vector<uint8_t>& bytes)
{
    int32_t version = 0;
    if (!PlayerFile::LeadingVersion(bytes, version))
        return PlayerFile::Verdict::Damaged;
    // A newer build's details have no header beyond the version.
    if (PlayerFile::IsNewerVersion(version, VERSION))
        return PlayerFile::Verdict::Newer;
    if (version < OLDEST_VERSION || version > VERSION)
        return PlayerFile::Verdict::Damaged;
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    try {
        SyncDetails(sync);
    } catch (const DataReaderException&) {
        return PlayerFile::Verdict::Damaged;
    }
    // This build writes its details whole and reads them to the last byte:
    // a read that ends before it took its later fields from the wrong bytes.
    // An older build's file is taken as it always was.
    if (version == VERSION && sync.GetReader()->CanReadBytes(1))
        return PlayerFile::Verdict::Damaged;
    return PlayerFile::Verdict::Own;
}

// Reads into a throwaway player, so WriteOwn can examine the file already on disk without
// disturbing the player being saved.
PlayerFile::Verdict PlayerInfo::Judge(const std::vector<uint8_t>& bytes)
{
    PlayerInfo probe;
    return probe.ReadJudged(bytes);
}

// Builds the whole record in memory before the disk is touched. The writer's bytes are used while
// sync is still alive. Saves even when nothing is marked changed; SaveIfDirty is the call that
// checks first.
bool PlayerInfo::SaveDetails()
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    SyncDetails(sync);
    if (!PlayerFile::WriteOwn(GetDetailsPath(), writer->GetDataPtr(), writer->GetDataLen(), "player file", Judge)) {
        // Whatever changed is written by the next SaveIfDirty.
        mChanged = true;
        return false;
    }
    mChanged = false;
    return true;
}

bool PlayerInfo::SaveIfDirty()
{
    return !mChanged || SaveDetails();
}

// Fills the player from the file named by mId. With no such file, a new player's case, the object
// stays as it was.
void PlayerInfo::LoadDetails()
{
    // A file this build cannot take as its own is kept aside before the
    // profile's next save would write its defaults over it.
    const std::string path = GetDetailsPath();
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(path, bytes)) {
        // A file that exists but cannot be read whole counts as damaged; one that is simply absent
        // needs no notice.
        if (PlayerFile::Exists(path))
            PlayerFile::KeepAside(path, "player file", PlayerFile::Verdict::Damaged);
        return;
    }
    const PlayerFile::Verdict verdict = ReadJudged(bytes);
    if (verdict == PlayerFile::Verdict::Own)
        return;
    // Clears whatever ReadJudged filled in before it gave up, so that no fields from a rejected
    // file stay in the profile.
    Reset(false);
    // The version is read again because KeepAside puts it in the name of a newer build's file.
    int32_t version = 0;
    PlayerFile::LeadingVersion(bytes, version);
    PlayerFile::KeepAside(path, "player file", verdict, version);
}

// The pack matters only for challenges, where each pack has its own file: player 7's challenge
// game in pack 1 is "trophyquorls7.sav", in pack 0 "trophy7.sav". A mode with no saved game gives
// an empty name, which DeleteSavedGame checks for.
std::string PlayerInfo::GetSavedGameName(GameMode mode, int pack) const
{
    const char* prefix = nullptr;
    switch (mode) {
    case GameMode::Adventure: prefix = "stage"; break;
    case GameMode::QuickPlay: prefix = "arcade"; break;
    case GameMode::Duel: prefix = "duel"; break;
    case GameMode::Challenge: prefix = pack == 1 ? "trophyquorls" : "trophy"; break;
    case GameMode::SecondPackAdventure: prefix = "stagequorls"; break;
    default: return std::string();
    }
    return PlayerFile::UserDataDir() + prefix + std::to_string(mId) + ".sav";
}

void PlayerInfo::DeleteSavedGame(GameMode mode, int pack)
{
    const std::string name = GetSavedGameName(mode, pack);
    if (!name.empty())
        std::remove(name.c_str());
}

// A pack of -1 is passed where the mode alone decides the name. A new kind of saved game has to be
// added here as well, or its file outlives the player.
void PlayerInfo::DeleteSavedGames()
{
    DeleteSavedGame(GameMode::Adventure, -1);
    DeleteSavedGame(GameMode::SecondPackAdventure, -1);
    DeleteSavedGame(GameMode::QuickPlay, -1);
    DeleteSavedGame(GameMode::Challenge, 0);
    DeleteSavedGame(GameMode::Challenge, 1);
    DeleteSavedGame(GameMode::Duel, -1);
}

// A file that is not there is no error, as the results of remove are ignored. Files set aside
// under other names are not touched.
void PlayerInfo::DeleteUserFiles()
{
    std::remove(GetDetailsPath().c_str());
    DeleteSavedGames();
}

// Like the setters below, marks the player changed only when the value really differs, so that
// setting the same value again causes no write.
void PlayerInfo::SetColorblind(bool on)
{
    if (mColorblind != on) {
        mColorblind = on;
        mChanged = true;
    }
}

void PlayerInfo::SetLeftHanded(bool on)
{
    if (mLeftHanded != on) {
        mLeftHanded = on;
        mChanged = true;
    }
}

void PlayerInfo::SetSelCharacter(int character)
{
    if (mSelCharacter != character) {
        mSelCharacter = character;
        mChanged = true;
    }
}

void PlayerInfo::SetSelCharacters(int first, int second)
{
    SetSelCharacter(first);
    if (mPlayer2Character != second) {
        mPlayer2Character = second;
        mChanged = true;
    }
}

void PlayerInfo::SetComputerPlayer(bool on)
{
    if (mComputerPlayer != on) {
        mComputerPlayer = on;
        mChanged = true;
    }
}

void PlayerInfo::SetComputerSkill(int skill)
{
    if (mComputerSkill != skill) {
        mComputerSkill = skill;
        mChanged = true;
    }
}

void PlayerInfo::SetPlayer2Name(const std::string& name)
{
    if (mPlayer2Name != name) {
        mPlayer2Name = name;
        mChanged = true;
    }
}

// The active pack is asked for on every call, so a reference kept across a pack switch still
// points at the former pack. Any pack number other than 1 means the base pack.
PlayerInfo::PackProgress& PlayerInfo::Pack()
{
    return mPacks[GetGameServices().LevelPack() == 1 ? 1 : 0];
}

const PlayerInfo::PackProgress& PlayerInfo::Pack() const
{
    return mPacks[GetGameServices().LevelPack() == 1 ? 1 : 0];
}

// Counts levels straight through at five to a stage: stage 2, level 3 gives 13. The sum is made in
// 64 bits and clamped because a file may hold a huge stage number.
int PlayerInfo::GetMaxLevel() const
{
    const long long level = 5LL * GetmMaxStage() + GetmMaxLevel();
    return static_cast<int>(std::clamp(level, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

// Each retry costs 200,000 from 10,000,000, never going below 100,000: 3 retries give 9,400,000,
// while 50 would give 0 and so give 100,000. The upper limit covers a negative retry count from a
// file.
int PlayerInfo::GetAdventureEfficiencyBonus() const
{
    const long long bonus = 10000000LL - 200000LL * GetmAdventureNumRetries();
    return bonus < 100000 ? 100000 : (bonus > 10000000 ? 10000000 : static_cast<int>(bonus));
}

// A finished adventure stands at level 0 of the stage after the last one. The addition is done in
// 64 bits so that it cannot overflow.
bool PlayerInfo::JustBeatAdventure() const
{
    return GetmAdventureWinCount() > 0 && static_cast<long long>(GetmLastStageStage()) == mLastStage + 1LL &&
           GetmLastStageLevel() == 0;
}

// Starts a new run in the active pack only. Furthest stage, wins, trophies and cleared levels are
// kept, so nothing already unlocked is lost.
void PlayerInfo::RestartAdventure()
{
    PackProgress& pack = Pack();
    pack.mAdventureScore = 0;
    pack.mAdventureLevelReplay = 0;
    pack.mAdventureNumRetries = 0;
    pack.mLastStageStage = mFirstStage;
    pack.mLastStageLevel = 0;
    pack.mNeedShowStory = true;
    pack.mCurAdventureStats.Reset();
    mChanged = true;
}

// The stage number picks the pack, whichever one is active. With furthest stage 3 and level 2, all
// of stage 2 answers true, as do levels 0 and 1 of stage 3, but level 2 does not.
bool PlayerInfo::IsLevelUnlocked(int stage, int level) const
{
    const PackProgress& pack = mPacks[stage > 10 ? 1 : 0];
    return stage < pack.mMaxStage || (stage == pack.mMaxStage && level < pack.mMaxLevel);
}

bool PlayerInfo::CheckCharacterUnlocked(int character) const
{
    // Stages past the tables' ends all answer alike: the walks stop there,
    // whatever a file says the furthest stage is.
    const int baseLast = std::min(mPacks[0].mMaxStage, 12);
    for (int s = 0; s <= baseLast; ++s) {
        if (GetCharacterForStage(s, 0) == character)
            return true;
    }
    // GetCharacterForStage numbers the second pack's stages from 0, so 11 is taken off: a furthest
    // stage of 13 checks stages 0 to 2. A value below 11 turns negative and the loop does not run.
    const long long secondLast = std::min(static_cast<long long>(mPacks[1].mMaxStage) - 11, 12LL);
    for (int s = 0; s <= secondLast; ++s) {
        if (GetCharacterForStage(s, 1) == character)
            return true;
    }
    return false;
}

void PlayerInfo::AwardTrophy(int id)
{
    if (GetmTrophySet().insert(id).second)
        mChanged = true;
}

int PlayerInfo::GetTrophyTopScore(int id) const
{
    auto it = mTrophyTopScores.find(id);
    return it == mTrophyTopScores.end() ? 0 : it->second;
}

void PlayerInfo::CheckTrophyTopScore(int id, int score, bool lowerIsBetter)
{
    // Scores of zero or less are never recorded here, which lets GetTrophyTopScore answer 0 for no
    // score yet.
    if (score <= 0)
        return;
    auto it = mTrophyTopScores.find(id);
    if (it == mTrophyTopScores.end()) {
        mTrophyTopScores[id] = score;
        return;
    }
    // A tie leaves the record alone. With lowerIsBetter, 40 replaces 55; without it, 55 replaces
    // 40.
    if (lowerIsBetter ? score < it->second : score > it->second) {
        it->second = score;
        mChanged = true;
    }
}

void PlayerInfo::SubmitAdventureHighScore(int score)
{
    mAdventureHighScores.insert(score);
    if (mAdventureHighScores.size() > static_cast<size_t>(MAX_ADVENTURE_SCORES)) {
        const int lowest = *mAdventureHighScores.begin();
        mAdventureHighScores.erase(mAdventureHighScores.begin());
        // The new score goes in before the lowest is dropped. If the one dropped equals the new
        // score, the list is just what it was and needs no save.
        if (lowest != score)
            mChanged = true;
    } else {
        mChanged = true;
    }
}

// Adds to the running totals on each call, so one game's stats must be passed only once.
void PlayerInfo::AddTotalStats(const GameStats& stats, GameMode mode)
{
    if (IsAdventureMode(mode))
        GetmCurAdventureStats().Add(stats);
    mTotalStats.Add(stats);
    mChanged = true;
}

// True only the first time a tip is set, so a caller can use the answer to act once. Tip 3 sets
// the bit worth 8. The range check also keeps the shift within the mask's 32 bits.
bool PlayerInfo::SetTip(int n)
{
    if (n < 0 || n > 31 || IsTipSet(n))
        return false;
    mTipsMask |= uint32_t(1) << n;
    mChanged = true;
    return true;
}

bool PlayerInfo::IsTipSet(int n) const
{
    return n >= 0 && n <= 31 && ((mTipsMask >> n) & 1u) != 0;
}

// Counts a tip without marking it as set. Tips 0 to 9 have counters of their own and any other
// number shares one.
void PlayerInfo::IncTip(int n)
{
    ++mTipTotal;
    if (n >= 0 && n <= 9)
        ++mTipCounts[n];
    else
        ++mOtherTipCount;
    mChanged = true;
}

void PlayerInfo::SetBadgeCount(int count)
{
    mBadgeCount = count;
    mChanged = true;
}

int PlayerInfo::GetNumTrophiesWon(bool shown) const
{
    const std::vector<int>& list = shown ? mQuorlsTrophiesShown : mQuorlsTrophies;
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](int v) { return v != 0; }));
}

// The lowest trophy that is won but not yet shown, or -1. Won {1,0,1,0} with shown {1,0,0,0} gives
// 2.
int PlayerInfo::GetNextTrophyToDisplay() const
{
    for (size_t i = 0; i < mQuorlsTrophies.size() && i < mQuorlsTrophiesShown.size(); ++i) {
        if (mQuorlsTrophies[i] != 0 && mQuorlsTrophiesShown[i] == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Grants second pack trophies whose conditions are now met and answers how many are new. A trophy
// once won is not taken back, even if its condition no longer holds.
int PlayerInfo::RefreshTrophyWins()
{
    mQuorlsTrophies.resize(NUM_QUORLS_TROPHIES, 0);
    const PackProgress& second = mPacks[1];
    struct Award {
        ETrophy trophy;
        bool met;
        int picture;
    };
    // The order matters when several are won at once: the last one met leaves its picture. Aced
    // and cleared won together leave picture 2.
    const Award awards[] = {
        {TROPHY_QUORLS_ADVENTURE, second.mAdventureWinCount > 0, 0},
        {TROPHY_QUORLS_CHALLENGES, second.mTrophySet.size() >= 60, 1},
        {TROPHY_QUORLS_ACED, second.mAcedLevelSet.size() >= 60, 3},
        {TROPHY_QUORLS_CLEARED, second.mClearedLevelSet.size() >= 60, 2},
    };
    int count = 0;
    for (const Award& award : awards) {
        if (mQuorlsTrophies[award.trophy] == 0 && award.met) {
            mQuorlsTrophies[award.trophy] = 1;
            ++count;
            mLastQuorlsTrophyPicture = award.picture;
        }
    }
    // Saves at once instead of waiting for SaveIfDirty. If the write fails, SaveDetails leaves the
    // player marked changed and the trophies go out with a later save.
    if (count > 0)
        SaveDetails();
    return count;
}

Image* PlayerInfo::TrophyToImage(ETrophy trophy, bool)
{
    switch (trophy) {
    case TROPHY_QUORLS_ADVENTURE: return Res().IMAGE_TR_QUORLS_ADV;
    case TROPHY_QUORLS_CLEARED: return Res().IMAGE_TR_QUORLS_MASTER3;
    case TROPHY_QUORLS_CHALLENGES: return Res().IMAGE_TR_QUORLS_MASTER2;
    case TROPHY_QUORLS_ACED: return Res().IMAGE_TR_QUORLS_MASTER1;
    default: return nullptr;
    }
}

// Fills in the base pack's aced levels for a player whose file came from before they were stored.
// The flag is cleared first, so later calls return at once.
void PlayerInfo::UpdateZindleAcedLevels(StageMgr* stages, HighScoreMgr* scores)
{
    if (!mRebuildAcedLevels)
        return;
    mRebuildAcedLevels = false;
    if (!stages || !scores)
        return;
    // The base pack's own tables, whichever pack is active: a table never
    // played holds only made-up scores, none above the ace score.
    const HighScoreMgr::ScoreMap& tables = scores->PackScores(0);
    for (int stage = 0; stage <= 10; ++stage) {
        StageInfo* stageInfo = stages->GetStageInfo(stage);
        if (!stageInfo)
            continue;
        for (int level = 0; level < 5; ++level) {
            LevelInfo* info = stageInfo->GetLevelInfo(level);
            if (!info)
                continue;
            auto table = tables.find(info->mFileName);
            if (table == tables.end())
                continue;
            for (const HighScoreEntry& entry : table->second) {
                // The score must be above the ace score; equal is not enough. One such entry
                // settles the level, so the rest of its table is skipped.
                if (entry.mScore > info->mAceScore) {
                    if (mPacks[0].mAcedLevelSet.insert(info->mFileName).second)
                        mChanged = true;
                    break;
                }
            }
        }
    }
}

} // namespace Tando
