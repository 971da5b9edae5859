// Level loading and game set-up: the level file with the shared base level,
// the background object, both players' characters, and priming the rules.

#include <algorithm>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/LevelFile.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/OpponentInfo.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// Takes a LevelStart to a board ready for play. Reset settles the last level's statistics, clears
// the state of the play and has SyncModeOptions choose the level path and characters for the mode.
// LoadLevel then reads the level and base files, adds their objects and ends in SetupLevel, which
// primes the rules; with no path the board is cleared and set up empty. Level names are checked
// before they become paths. Load errors travel through mLoadErrors and mLoadErrorText, which Reset
// turns into its LevelLoad.
const int RANDOM_CHARACTER = 11;
// Characters run from 0 to 10; 11, one past the end, asks ChooseCharacters to draw one.
const int MAX_CHARACTER = 10;

// The file name of a path, without its folder and, when asked, extension.
std::string FileNameOf(const std::string& path, bool stripExtension)
{
    // Takes either kind of slash: "levels/abc.dat" gives "abc.dat", or "abc" without its
    // extension.
    std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    if (stripExtension) {
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

// The rules' skill for a difficulty of the profile or a challenge opponent.
int ComputerSkill(int difficulty)
{
    // Difficulties not listed, 0 among them, give skill 0.
    switch (difficulty) {
    case 1: return 1;
    case 2: return 10;
    case -1: return -1;
    default: return 0;
    }
}

} // namespace

// The name must be a single file name that cannot leave its folder. ".." is refused anywhere, even
// in "a..b", and a NUL because it would cut the path short where it is read as a C string.
bool Board::IsSafeLevelName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// Gives an empty string for a refused name. Reset takes an empty path as no level to load, and
// LoadEasterEggLevel gives up on one.
std::string Board::MakeLevelPath(const std::string& name)
{
    if (!IsSafeLevelName(name)) {
        Log(LogLevel::Warning, "Board", "Refused level name: %s", name.c_str());
        return std::string();
    }
    return GetResourceDir() + "levels/" + name + ".dat";
}

bool Board::IsKnownLevelName(const std::string& name) const
{
    if (!IsSafeLevelName(name))
        return false;
    // Without a host there is no list to check against, so any name that passes the check above
    // counts as known.
    return !mHost || mHost->Stages()->GetLevelInfoByName(name) != nullptr || IsHiddenLevelName(name);
}

void Board::NoteLoadError(const std::wstring& message)
{
    // The game's flow shows it when the load was its start of a level.
    mLoadErrorText = message;
    // Reset compares this count before and after loading, which shows a new failure even when the
    // text is the same as last time.
    ++mLoadErrors;
    Log(LogLevel::Warning, "Board", "Load Error: %s", WStringToString(message).c_str());
}

void Board::Reset()
{
    // The play asks for its level again; the game's flow decides which.
    if (LevelEndHost* host = mHost ? mHost->GetLevelEndHost() : nullptr) {
        host->StartLevel(*this);
        return;
    }
    // With no host only the mode is known. Modes that need a record then leave mLevelName as it
    // is, so the same level loads again.
    LevelStart start;
    start.mMode = mGameMode;
    Reset(start);
}

LevelLoad Board::Reset(const LevelStart& start)
{
    // Both calls come before mGameMode and the flags change, so the statistics are added under the
    // mode just played.
    SubmitTotalStats();
    CheckIncTip();
    mGameMode = start.mMode;
    mZoomAmount = 0.0f;
    mZoomHold = 0;
    mZoomSteps = 0;
    mShakeTime = 0;
    mShakeSmall = false;
    mZoomRequest = false;
    mSlowZoom = false;
    mInputEnabled = false;
    mCanSave = true;
    // The count includes this start: SetupLevel takes 1 or less as the first try.
    ++mRetries;
    ++mLevelAttempts;
    PlayerInfo* profile = start.mProfile;
    if (IsAdventureMode(mGameMode) && profile) {
        profile->SetmAdventureLevelReplay(profile->GetmAdventureLevelReplay() + 1);
        // Every play of the level after its first is a retry.
        if (profile->GetmAdventureLevelReplay() > 1)
            profile->SetmAdventureNumRetries(profile->GetmAdventureNumRetries() + 1);
        profile->mChanged = true;
    }
    mDialogUp = false;
    mWasCleared = false;
    mWasAced = false;
    // Opens the statistics again for the new level, now that the old ones have been dealt with
    // above.
    mStatsSubmitted = false;
    // The results dialog slides off when it is up, else goes at once.
    MoveEndLevelDialog(LevelEndHost::ResultsMove::LevelStart);
    DropSlotMachineDialogs();
    LevelLoad load = SyncModeOptions(start);
    if (!mLevelName.empty()) {
        const int errors = mLoadErrors;
        LoadLevel(mLevelName);
        if (mLoadErrors != errors) {
            load.mFailed = true;
            load.mError = mLoadErrorText;
        }
    } else {
        Clear(false);
        SetupLevel();
        mZoomHintShown = false;
        EndZindleZoom();
        mRestartPods = true;
    }
    return load;
}

// Sets mLevelName, the duel and computer flags and the characters for the mode. A return without a
// record leaves the earlier mLevelName and characters in place. Reset must call this before
// loading, since the load uses the path and SetupLevel uses the duel flag and mCharacterChosen.
LevelLoad Board::SyncModeOptions(const LevelStart& start)
{
    LevelLoad load;
    LogicMgr* l = mLogicMgr;
    PlayerInfo* profile = start.mProfile;
    switch (mGameMode) {
    case GameMode::None: return load;
    case GameMode::ReplayViewing:
        // The level comes from the replay's sync point.
        mReplayMode = true;
        l->SetReplaying(true);
        mReplayDialog->SetMode({.fromFile = true, .browse = false, .reset = true});
        return load;
    case GameMode::DirectLaunch: {
        // The flow picked the level at random; without a pick the last one
        // plays again.
        LevelInfo* level = start.mRecord;
        if (!level)
            return load;
        mLevelName = MakeLevelPath(level->mFileName);
        ChooseCharacters(profile, start.mStage, start.mPack, true);
        return load;
    }
    case GameMode::Challenge: {
        mTrophy = start.mTrophy;
        // The index must lie within the challenge's list. On refusal mTrophy is dropped along with
        // the mode, because SetupLevel applies the challenge's rules whenever mTrophy is set.
        if (!mTrophy || mChallengeLevel < 0 || mChallengeLevel >= static_cast<int>(mTrophy->mLevels.size())) {
            mTrophy = nullptr;
            mGameMode = GameMode::None;
            load.mModeRefused = true;
            return load;
        }
        // Starts from a single human player; ChooseCharacters turns the duel and the computer back
        // on when this level names an opponent.
        l->SetDuel(false);
        l->SetComputer(0, false);
        l->SetComputer(1, false);
        std::string name = mTrophy->mLevels[static_cast<size_t>(mChallengeLevel)];
        // An entry can be a word instead of a file name: one beginning with "rand" draws a level,
        // and "pick" takes the record handed in.
        if (StrPrefixNoCase(name.c_str(), "rand", 4)) {
            StageMgr* stages = start.mStages;
            // The times are reset at the first level only, so they carry on through the rest of
            // the challenge.
            if (mChallengeLevel == 0)
                stages->ResetLastUseTimes();
            LevelInfo* level = stages->GetRandomLevel(profile, CompareNoCase(name.c_str(), "rand2") == 0, 10, true);
            // If nothing can be drawn the name stays empty, MakeLevelPath refuses it, and Reset
            // sets up a board without a level.
            name = level ? level->mFileName : std::string();
        } else if (CompareNoCase(name.c_str(), "pick") == 0) {
            LevelInfo* level = start.mRecord;
            if (!level)
                return load;
            name = level->mFileName;
        }
        mLevelName = MakeLevelPath(name);
        ChooseCharacters(profile, start.mStage, start.mPack, true);
        return load;
    }
    default: {
        LevelInfo* level = start.mRecord;
        if (!level)
            return load;
        // LoadEasterEggLevel has already put its path in mLevelName, and the record must not
        // replace it.
        if (!mEasterEggLevel)
            mLevelName = MakeLevelPath(level->mFileName);
        l->SetComputer(0, false);
        l->SetComputer(1, false);
        l->SetDuel(mGameMode == GameMode::Duel);
        ChooseCharacters(profile, start.mStage, start.mPack, true);
        return load;
    }
    }
}

void Board::SyncCharacterOptions(bool newRandom)
{
    // Asked by the rules and the character dialog during play, when the
    // application's position may have moved on since the level started.
    if (mHost)
        ChooseCharacters(mHost->Profile(), mHost->Stage(), mHost->LevelPack(), newRandom);
}

// Later rules override earlier ones: the profile's choice, then the stage's character in an
// unfinished adventure, then the challenge's, then the random pick of a direct launch. Without a
// profile nothing changes.
void Board::ChooseCharacters(PlayerInfo* profile, int stage, int pack, bool newRandom)
{
    if (!profile)
        return;
    LogicMgr* l = mLogicMgr;
    std::string player2Name = profile->mPlayer2Name.empty() ? RulesTextNarrow(493, L"Player2") : profile->mPlayer2Name;
    // How far the player has come in each pack, with the second pack's stages counted from 11.
    // Stages 25 and 16 give 10 and 5, so the draw uses pack 0 with a reach of 10. A tie also stays
    // with pack 0.
    const int baseReach = std::min(profile->mPacks[0].mMaxStage, 10);
    const int secondReach = std::min(profile->mPacks[1].mMaxStage - 11, 11);
    const int reach = std::max(baseReach, secondReach);
    const int randomPack = secondReach > baseReach ? 1 : 0;
    int chosen[2] = {profile->mSelCharacter, profile->mPlayer2Character};
    for (int i = 0; i < 2; ++i) {
        int character = chosen[i];
        if (IsAdventureMode(mGameMode) && profile->GetmMaxStage() < profile->mLastStage)
            character = GetCharacterForStage(stage - profile->mFirstStage, pack);
        if (mGameMode == GameMode::Challenge && mTrophy) {
            if (i == 0) {
                const int named = mTrophy->GetCharacterId(mChallengeLevel);
                // 0 or less means the challenge names no character, and the choice made above
                // stands.
                if (named > 0) {
                    character = named;
                    mCharacterChosen = true;
                }
            } else {
                const OpponentInfo* opponent = mTrophy->GetOpponentInfo(mChallengeLevel);
                // A level without an opponent is played alone; with one it becomes a duel against
                // the computer.
                if (!opponent || opponent->mCharacter < 0) {
                    l->SetDuel(false);
                } else {
                    l->SetDuel(true);
                    l->SetComputer(1, true);
                    player2Name = RulesTextNarrow(494, L"Computer");
                    character = opponent->mCharacter;
                    l->SetComputerSkill(1, ComputerSkill(opponent->mDifficulty));
                }
            }
        }
        if (mGameMode == GameMode::DirectLaunch && i == 0) {
            character = RANDOM_CHARACTER;
            l->SetDuel(false);
            l->SetComputer(0, true);
            l->SetComputerSkill(0, 10);
        }
        if (character == RANDOM_CHARACTER) {
            // Without newRandom a character already in play is kept, so syncing in the middle of a
            // level does not swap it.
            if (!newRandom && l->Character(i) >= 0 && l->Character(i) <= MAX_CHARACTER) {
                character = l->Character(i);
            } else {
                // The clamp keeps n at 1 or more, so the remainder below cannot divide by zero
                // even when the reach is negative. A reach of 11 gives 12, cut to 11.
                const int n = std::clamp(reach + 1, 1, 11);
                // Up to 50 draws try to avoid the last character; after that a repeat is accepted.
                // With one stage to draw from, trying again is pointless.
                const int tries = n == 1 ? 1 : 50;
                for (int t = 0; t < tries; ++t) {
                    character = GetCharacterForStage(Rand() % n, randomPack);
                    if (character > MAX_CHARACTER)
                        character = 1;
                    if (character != Memory().mLastCharacter[i])
                        break;
                }
            }
        }
        // Fixed choices are remembered too, so a later random draw also tries to avoid them.
        Memory().mLastCharacter[i] = character;
        chosen[i] = character;
    }
    l->SetCharacters(chosen[0], chosen[1]);
    l->SetPlayerName(0, profile->mName);
    l->SetPlayerName(1, player2Name);
    // In a duel the profile's own settings replace the names and computer flag set so far. A
    // challenge's duel keeps its opponent, as its mode is still Challenge.
    if (mGameMode == GameMode::Duel) {
        if (!profile->mPlayer1Name.empty())
            l->SetPlayerName(0, profile->mPlayer1Name);
        l->SetComputer(1, profile->mComputerPlayer);
        if (profile->mComputerPlayer)
            l->SetComputerSkill(1, ComputerSkill(profile->mComputerSkill));
    }
    if (mCharacterMgr) {
        for (int i = 0; i < 2; ++i)
            l->SetCharacterPower(i, mCharacterMgr->GetCharacterInfoSafe(chosen[i]).mPowerupType);
    }
    // Comes last, once the names and characters it may show are set.
    mInterfaceMgr->RefreshMarquees();
}

// Returns false with the board cleared and mLevelName empty when the level or its base file is not
// accepted.
bool Board::LoadLevel(const std::string& path)
{
    // Reset passes mLevelName itself, which Clear empties, so the path is copied first.
    const std::string kept = path;
    // A partial clear: a full one would forget mCharacterChosen, which ChooseCharacters may have
    // just set and SetupLevel still needs.
    Clear(false);
    mLevelName.clear();
    LevelFile level = LevelFile::Read(kept);
    if (!AcceptLevelFile(level, kept, false)) {
        Clear(true);
        return false;
    }
    const std::string fileName = FileNameOf(kept, false);
    // A level whose file name starts with an underscore gets neither the base level nor a
    // background.
    mNoBaseLevel = !fileName.empty() && fileName[0] == '_';
    LevelFile base;
    if (!mNoBaseLevel) {
        base = LevelFile::Read(GetResourceDir() + "levels/_base.dat");
        if (!AcceptLevelFile(base, GetResourceDir() + "levels/_base.dat", true)) {
            // The level's objects are not on the board yet, so Clear would not cut their links,
            // and objects that hold each other would stay alive.
            ObjectLinks::CutAll(level.mObjects);
            Clear(true);
            return false;
        }
    }
    // The base objects go on first, then the background, then the level's own. When the base was
    // skipped or not found this list is empty.
    for (const SmartPtr<PhysObj>& obj : base.mObjects) {
        obj->mBaseObj = true;
        AddObj(obj.get());
    }
    if (!mNoBaseLevel) {
        // Backgrounds come from the levels folder only, named after the level
        // or the challenge's override; any other name is refused.
        std::string name = FileNameOf(kept, true);
        if (mTrophy && !mTrophy->mBackgroundOverride.empty())
            name = mTrophy->mBackgroundOverride;
        ImageMgr* cache = GetImageMgr();
        if (IsSafeLevelName(name) && cache) {
            const std::string imagePath = "levels/" + ResPathPrefix() + name;
            // Filled in by the cache and handed to the background as mImageShared.
            bool cached = false;
            Image* image = cache->GetImage(GetResourceDir() + imagePath, &cached);
            if (image) {
                SmartPtr<Poly> background(new Poly());
                background->mImageName = imagePath;
                background->mBackground = true;
                background->mImage = image;
                background->mImageShared = cached;
                background->mCollidable = false;
                mBackgroundImage = image;
                background->InitFromRect(0.0f, 0.0f, static_cast<float>(image->mWidth),
                                         static_cast<float>(image->mHeight));
                background->SetNormalDir(-1);
                // A full-size background has a fixed place on the board. Any other is placed at
                // the design point (400, 300), turned into board coordinates; with the board at
                // (75, 20) that would also be (325, 280).
                if (image->mWidth == Tando::Layout().BACKGROUND_IMAGE_WIDTH &&
                    image->mHeight == Tando::Layout().BACKGROUND_IMAGE_HEIGHT)
                    background->SetPos(325.0f, 280.0f);
                else
                    background->SetPos(static_cast<float>(400 - mBoardRect.mX),
                                       static_cast<float>(300 - mBoardRect.mY));
                background->mBaseObj = true;
                AddObj(background.get());
            }
        } else if (!IsSafeLevelName(name)) {
            Log(LogLevel::Warning, "Board", "Refused background name: %s", name.c_str());
        }
    }
    for (const SmartPtr<PhysObj>& obj : level.mObjects) {
        obj->mBaseObj = false;
        AddObj(obj.get());
    }
    // Clear emptied the name, and it returns only now that the load has succeeded. It must be set
    // before SetupLevel, which looks up the ribbons by it.
    mLevelName = kept;
    SetupLevel();
    CheckForBackground();
    return true;
}

// Says whether loading can go on. Only a damaged file is noted as a load error; a missing level
// gives false without one, so Reset does not mark the load as failed.
bool Board::AcceptLevelFile(const LevelFile& file, const std::string& path, bool isBase)
{
    // A missing base file leaves the level without one; a missing level is
    // no level.
    if (!file.mFound)
        return isBase;
    if (!file.mDamaged)
        return true;
    Clear(true);
    // The player is told which file and that the level is not playable;
    // the reader's own words go to the log.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::wstring message =
        file.mTooNew ? StringToWString(FillText(WStringToString(RulesText(1069, L"The level could not be loaded: %s "
                                                                                L"comes from a newer version of "
                                                                                L"the game.")),
                                                {name}))
                     : StringToWString(FillText(WStringToString(RulesText(1068, L"The level could not be loaded: %s "
                                                                                L"is damaged.")),
                                                {name}));
    if (!file.mError.empty())
        Log(LogLevel::Warning, "Board", "%s: %s", name.c_str(), WStringToString(file.mError).c_str());
    NoteLoadError(message);
    Clear(true);
    return false;
}

void Board::SetupLevel()
{
    mTick = 0;
    // Kept apart from mCharacterChosen, which a full Clear resets.
    mShooterFollowsCharacter = mCharacterChosen;
    LogicMgr* l = mLogicMgr;
    if (mTrophy) {
        const bool first = mRetries <= 1;
        if (first) {
            // A challenge that sets no count gets 25.
            l->SetGoalZidCount(mTrophy->mNumOrange < 1 ? 25 : mTrophy->mNumOrange);
            // Lives are filled on the first try only, so the losses CalcEndLevelDialog takes off
            // last through the retries. At least one is given.
            mChallengeLives = std::max(1, mTrophy->mLives);
        }
        // A challenge with its own ball count hands it out once: starting with 30, a retry goes on
        // with what is left, or with 1 if none are. Otherwise each try gets 10, or 6 a side in a
        // duel.
        if (mTrophy->mBalls > 0) {
            l->SetBalls(0, first ? mTrophy->mBalls : std::max(l->Balls(0), 1));
        } else {
            const int balls = l->IsDuel() ? 6 : 10;
            l->SetBalls(0, balls);
            l->SetBalls(1, balls);
        }
        // Unless mScoreReset is set the score carries over, which is what lets the last level
        // judge the total.
        if (first || mTrophy->mScoreReset)
            l->ResetScores();
        l->SetClearAll(mTrophy->mClearLevel);
        // The whole array is handed over, so both sides must agree on its length.
        static_assert(TrophyInfo::NUM_STYLE_SHOTS == NUM_STYLESHOTS);
        l->SetStyleGoals(mTrophy->mStyleShots);
    }
    // For a challenge this is not a new game, since balls and scores may carry over as set above.
    l->InitLevel({.newGame = mTrophy == nullptr, .pickStarter = true, .keepPegs = false});
    mInterfaceMgr->InitLevel();
    if (mGun && mGun->mAngle != mGun->mTargetAngle)
        mGun->SetAngle(mGun->mTargetAngle, true);
    if (mCharacterMgr)
        mCharacterMgr->Resync();
    mInterfaceMgr->SyncStageNum();
    // A level the player has cleared or aced before wears its ribbons.
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    // The sets hold level names without folder or extension. Duels show no ribbons.
    if (profile && !l->IsDuel()) {
        const std::string name = FileNameOf(mLevelName, true);
        mWasCleared = profile->GetmClearedLevelSet().count(name) > 0;
        mWasAced = profile->GetmAcedLevelSet().count(name) > 0;
    }
}

// Empties the board and its managers. A full clear also forgets that a character was chosen, and
// passes the same wish on to the rules.
void Board::Clear(bool full)
{
    mBallotronPanel = 0;
    mSkipUpdates = 0;
    mEmitters.clear();
    mLevelCounted = false;
    if (full)
        mCharacterChosen = false;
    mAIMgr->Clear();
    if (ImageMgr* cache = GetImageMgr())
        cache->Clear();
    // Points at an image that came through the cache just cleared, so it is dropped along with it.
    mBackgroundImage = nullptr;
    mCollisionMgr->Clear();
    mEffectMgr->Clear();
    mFloatingTextMgr->Clear();
    mInterfaceMgr->Clear();
    mSoundMgr->Clear();
    if (mGun)
        mGun->Clear();
    mLogicMgr->Clear(full, false);
    if (mCharacterMgr) {
        mCharacterMgr->Clear(false);
        mCharacterMgr->CalcLookPos(this, true);
    }
    // Level objects may name each other (exits, hat followers); the rings are
    // cut before the board lets them go.
    ObjectLinks::CutAll(mObjects);
    mBalls.clear();
    mObjects.clear();
    mLevelName.clear();
    // Restarted once the old objects have been let go, so the next level's numbering begins
    // afresh.
    GetGameServices().RestartSortIds();
    mReplayHold = 0;
    mBackgroundShown = false;
    mNoBaseLevel = false;
    SetSlowMo(false, 250);
    DeleteReplays(false);
    mSpeedUpHeld = false;
    mReplayRectHeld = false;
    mLevelCounted = false;
}

void Board::PlayMusic()
{
    if (mHost)
        mHost->PlayLevelMusic(mGameMode);
}

void Board::LoadEasterEggLevel(const std::string& name, int)
{
    // Other modes choose their own levels, so the request is ignored there.
    if (mGameMode != GameMode::QuickPlay && mGameMode != GameMode::Duel)
        return;
    const std::string path = MakeLevelPath(name);
    if (path.empty())
        return;
    mLevelName = path;
    // Must be set before Reset, or SyncModeOptions would put the record's path over this one.
    mEasterEggLevel = true;
    Reset();
}

} // namespace Tando
