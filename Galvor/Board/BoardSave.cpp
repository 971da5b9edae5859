// The saved board: one stream holding the whole game in progress, written
// and read by the same code, and the saved-game files of each mode.
//
// A saved game is outside input: every count and index it holds is checked
// before it is used, a name it carries never leaves the levels folder, and a
// damaged stream leaves an empty board, never a half-restored one.

#include <list>
#include <set>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/SaveGameHeader.h"
#include "Galvor/Board/SlotMachineDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

// Slow-motion rates are thousandths of the normal speed.
const int MAX_SLOWMO_RATE = 1000;
const int MAX_ZOOM_STEPS = 1000;
// The update count and the game's running counters step by one; a score
// total adds a level's points at a time.
const int MAX_BOARD_COUNTER = 1 << 30;
const int MAX_SCORE_TOTAL = 1000000000;

void Require(bool good, const wchar_t* what)
{
    if (!good)
        throw DataReaderException(std::wstring(L"Bad saved game: ") + what);
}

// A background's picture name: "levels/", a display-class folder, then a
// level name. Anything else would reach outside the levels folder.
bool IsSafeBackgroundName(const std::string& name)
{
    const size_t first = name.find('/');
    const size_t last = name.rfind('/');
    if (first == std::string::npos || name.compare(0, first, "levels") != 0)
        return false;
    if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    return Board::IsSafeLevelName(name.substr(last + 1));
}

// The background names a picture of the current display class.
void RenameBackground(PhysObj* obj)
{
    const std::string& prefix = ResPathPrefix();
    if (prefix.empty() || obj->mImageName.find(prefix) != std::string::npos)
        return;
    const size_t first = obj->mImageName.find('/');
    const size_t last = obj->mImageName.rfind('/');
    obj->mImageName = obj->mImageName.substr(0, first + 1) + prefix + obj->mImageName.substr(last + 1);
    obj->LoadImage();
}

} // namespace

bool Board::HasShot() const
{
    return mLogicMgr->PlayerStats(0).mShots > 0;
}

void Board::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    LogicMgr* l = mLogicMgr;

    // Rows 1 to 11: the header, which the continue prompt reads alone.
    SaveGameHeader header;
    // A writer set to an older version writes that version's layout, as the
    // older builds did.
    int version =
        !reading && sync.GetVersion() > 0 && sync.GetVersion() < SAVE_VERSION ? sync.GetVersion() : SAVE_VERSION;
    if (!reading) {
        header.mChallengeLevel = mChallengeLevel;
        header.mShots = l->PlayerStats(0).mShots;
        header.mScore = l->Score(0);
        header.mBalls = l->Balls(0);
        header.mChallengeId = mTrophy ? mTrophy->mId : 0;
        header.mLevelName = GetFileName(mLevelName, true);
        header.mTwoPlayer = l->IsDuel();
        header.mScore2 = l->Score(1);
        header.mName1 = l->PlayerName(0);
        header.mName2 = l->PlayerName(1);
    }
    sync.SyncLong(version);
    sync.SetVersion(version);
    const int v = version;
    header.SyncFields(sync);
    if (reading) {
        // The level's end asks for the level by name: a board on no level
        // the game knows would wait after its last shot for good. A stream
        // older than the name plays the board's own level.
        const std::string name = v >= 21 ? header.mLevelName : GetFileName(mLevelName, true);
        Require(!name.empty(), L"no level name");
        if (!IsKnownLevelName(name))
            throw DataReaderException(L"Level not found: " + StringToWString(name));
        if (v >= 21)
            mLevelName = MakeLevelPath(name);
    }

    // Row 12: the level objects, taken aside while reading until the
    // managers that name them are read too.
    std::list<SmartPtr<PhysObj>> read;
    sync.SetSyncType(0);
    if (!reading) {
        DataSync_SyncSTLListImplSimple(sync, mObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    } else {
        int count = 0;
        sync.SyncLong(count);
        // Each reference takes at least one byte.
        Require(count >= 0 && sync.GetReader()->CanReadBytes(count), L"object count");
        for (int i = 0; i < count; ++i) {
            read.push_back(SmartPtr<PhysObj>());
            DataSync_SyncSmartPtrFactory<PhysObj>(sync, read.back());
        }
    }

    try {
        if (v >= 4) {
            if (mGun) {
                mGun->SyncState(sync);
                // A ball read into the launcher sounds on this board.
                if (sync.GetReader() != nullptr && mGun->mBall)
                    mGun->mBall->HearLoopsOn(mLoopField);
            }
            sync.SyncBool(mSlowMo);
            sync.SyncLong(mSlowMoAccum);
            sync.SyncLong(mSlowMoRate);
        }
        if (v >= 14) {
            sync.SyncBool(mSlowMoSkip);
            sync.SyncBool(mSlowMoRampUp);
            sync.SyncLong(mSlowMoHold);
        } else if (reading) {
            mSlowMoSkip = false;
            mSlowMoRampUp = false;
            mSlowMoHold = 0;
            mSlowMoAccum = 0;
            mSlowMoRate = 250;
        }
        if (v >= 18) {
            sync.SyncLong(mSlowMoTarget);
            sync.SyncLong(mSlowMoStep);
        }
        if (reading) {
            Require(mSlowMoRate >= 0 && mSlowMoRate <= MAX_SLOWMO_RATE && mSlowMoAccum >= 0 && mSlowMoAccum < 1000 &&
                        mSlowMoHold >= 0 && mSlowMoTarget >= 0 && mSlowMoTarget <= MAX_SLOWMO_RATE &&
                        mSlowMoStep >= 0 && mSlowMoStep <= MAX_SLOWMO_RATE,
                    L"slow motion");
        }

        // Rows 20 to 25: the managers' blocks.
        if (mCharacterMgr)
            mCharacterMgr->SyncState(sync);
        mEffectMgr->SyncState(sync);
        mFloatingTextMgr->SyncState(sync);
        l->SyncState(sync);
        mSoundMgr->SyncState(sync);
        mInterfaceMgr->SyncState(sync);

        if (reading) {
            // The objects read replace the board's own.
            mCollisionMgr->Clear();
            ObjectLinks::CutAll(mObjects);
            mObjects.clear();
            mBalls.clear();
            mBackgroundImage = nullptr;
            std::set<PhysObj*> seen;
            std::list<SmartPtr<PhysObj>> kept;
            for (SmartPtr<PhysObj>& obj : read) {
                if (obj && seen.insert(obj.get()).second)
                    kept.push_back(obj);
            }
            read.clear();
            read.swap(kept);
            for (SmartPtr<PhysObj>& obj : read) {
                const Ball* ball = dynamic_cast<Ball*>(obj.get());
                Require(!ball || !ball->IsStillGameBall(), L"a ball in play that cannot move");
                if (obj->mBackground) {
                    Require(IsSafeBackgroundName(obj->mImageName), L"background name");
                    RenameBackground(obj.get());
                    mBackgroundImage = obj->mImage;
                }
            }
            for (SmartPtr<PhysObj>& obj : read)
                AddObj(obj.get());
            read.clear();
            if (mCharacterMgr)
                mCharacterMgr->Resync();
            if (mGun && mGun->mDoBouncyGuide)
                mGun->UpdateBouncyGuide();
            mZoomAmount = 0.0f;
            mZoomSteps = 0;
            mZoomRequest = false;
        }
    } catch (...) {
        ObjectLinks::CutAll(read);
        throw;
    }

    if (v >= 5) {
        sync.SyncLong(mTick);
        if (reading)
            Require(mTick >= -MAX_BOARD_COUNTER && mTick <= MAX_BOARD_COUNTER, L"update count");
    }
    if (v >= 8) {
        sync.SyncLong(mChallengeLives);
        sync.SyncLong(mPlayerOneTotal);
        if (reading) {
            Require(mChallengeLives >= -MAX_BOARD_COUNTER && mChallengeLives <= MAX_BOARD_COUNTER, L"challenge lives");
            Require(mPlayerOneTotal >= -MAX_SCORE_TOTAL && mPlayerOneTotal <= MAX_SCORE_TOTAL, L"score total");
        }
    }
    if (v >= 19) {
        int trophyId = mTrophy ? mTrophy->mId : 0;
        sync.SyncLong(mRetries);
        sync.SyncLong(mChallengeLevel);
        int gameMode = ToInt(mGameMode);
        sync.SyncLong(gameMode);
        sync.SyncLong(trophyId);
        if (reading) {
            Require(GameModeFromInt(gameMode, mGameMode), L"game mode");
            Require(mChallengeLevel >= 0 && mChallengeLevel <= MAX_BOARD_COUNTER, L"challenge level");
            Require(mRetries >= -MAX_BOARD_COUNTER && mRetries <= MAX_BOARD_COUNTER, L"retries");
            mTrophy = nullptr;
            if (trophyId != 0) {
                mTrophy = mHost ? mHost->Trophies()->GetTrophyInfoById(trophyId) : nullptr;
                if (!mTrophy)
                    throw DataReaderException(L"Trophy not found: " + std::to_wstring(trophyId));
                // The rules' state read the default pull; the challenge's
                // own is not in the stream.
                if (mTrophy->mGravityFactor != 1.0f)
                    SetGravity(GetGravity() * mTrophy->mGravityFactor);
            }
        }
    } else if (reading && mHost) {
        mGameMode = mHost->GameMode();
    }
    if (v >= 25) {
        bool reserved = false;
        sync.SyncBoolBit(reserved);
        reserved = false;
        sync.SyncBoolBit(reserved);
        sync.SyncBoolBit(mWasCleared);
        sync.EndBit();
    }
    if (v >= 45) {
        bool zoomed = mZoomAmount != 0.0f;
        sync.SyncBoolBit(mZoomRequest);
        sync.SyncBoolBit(zoomed);
        sync.EndBit();
        if (zoomed) {
            sync.SyncFloat(mZoomAmount);
            sync.SyncFloat(mZoomCenterX);
            sync.SyncFloat(mZoomCenterY);
            sync.SyncLong(mZoomSteps);
            if (reading) {
                // The zoom eases between none and whole; its centre follows
                // the ball or the tap on the board.
                ObjectBounds::Judge(mZoomAmount, 0.0f, 1.0f, "zoom amount");
                ObjectBounds::JudgePlace(mZoomCenterX, "zoom centre");
                ObjectBounds::JudgePlace(mZoomCenterY, "zoom centre");
                Require(mZoomSteps >= 0 && mZoomSteps <= MAX_ZOOM_STEPS, L"zoom");
            }
        }
    }
    if (v >= 21 && l->State() == LOGICSTATE_LEVELDONE) {
        int resultMode = ToInt(GetEndLevelMode());
        sync.SyncLong(resultMode);
        bool shown = IsEndLevelDialogShown();
        if (v >= 53 && mGameMode != GameMode::DirectLaunch) {
            sync.SyncBoolBit(shown);
            sync.EndBit();
        }
        if (reading) {
            EndLevelMode shownMode = EndLevelMode::None;
            Require(EndLevelModeFromInt(resultMode, shownMode), L"result mode");
            InitEndLevelDialog(shownMode, true);
            if ((shown || v < 53) && mGameMode != GameMode::DirectLaunch)
                ShowEndLevelDialog();
        }
    }
    if (v >= 61) {
        const bool wasShown = IsSlotMachineShown();
        bool shown = wasShown;
        sync.SyncBoolBit(shown);
        sync.EndBit();
        if (shown) {
            if (reading && mSlotMachineDialogs.empty())
                mSlotMachineDialogs.push_back(new SlotMachineDialog(this));
            mSlotMachineDialogs.front()->SyncState(sync);
        }
        if (reading && shown != wasShown) {
            if (shown) {
                mSoundMgr->PauseMusic(true);
                ShowSlotMachineDialog();
            } else {
                DropSlotMachineDialogs();
                mSoundMgr->PauseMusic(false);
            }
        }
    }
    if (v >= 83) {
        sync.SyncBoolBit(mSlowZoom);
        sync.SyncBoolBit(mZindleZoom);
    }
    if (v >= 85)
        sync.SyncBoolBit(mWasAced);
    if (v >= 83)
        sync.EndBit();

    if (reading) {
        mShakeTime = 0;
        RefreshEmitters();
        CheckForBackground();
        if (IsReplayDialogShown() && mReplayDialog->mVisible) {
            mZoomSteps = 0;
            PositionReplayDialog();
        }
    }
    mRestartPods = l->State() == LOGICSTATE_PRESHOT;
}

Board::SaveResult Board::SaveGame()
{
    // A replay shown over the game is left first: the live game is saved.
    EndReplay();
    mTipPending = false;
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    if (!profile)
        return SaveResult::Nothing;
    const std::string path = profile->GetSavedGameName(mGameMode, mHost->LevelPack());
    if (path.empty())
        return SaveResult::Nothing;
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    SyncState(sync);
    // The file is replaced only by the whole new stream, and only when it is
    // this build's: a damaged or newer one is kept aside first.
    if (!PlayerFile::WriteOwn(path, writer->GetDataPtr(), writer->GetDataLen(), "saved game", SaveGameHeader::Judge)) {
        Log(LogLevel::Error, "Board", "Cannot write the saved game %s", path.c_str());
        return SaveResult::Failed;
    }
    return SaveResult::Written;
}

bool Board::LoadGame(Buffer& buffer)
{
    try {
        DataSync sync;
        DataReader* reader = sync.StartReadMemory(buffer.GetDataPtr(), static_cast<size_t>(buffer.GetDataLen()), false);
        SyncState(sync);
        sync.SyncPointers();
        // A saved game holds one stream and nothing else: one of this build's
        // version whose read ends before its last byte took fields from the
        // wrong bytes. An older build's is read as it always was.
        Require(sync.GetVersion() != SAVE_VERSION || !reader->CanReadBytes(1), L"bytes after the stream's end");
    } catch (const DataReaderException& e) {
        Log(LogLevel::Warning, "Board", "Saved game refused: %s", WStringToString(e.GetMessage()).c_str());
        Clear(true);
        return false;
    }
    if (IsAdventureMode(mGameMode) && !HasShot()) {
        // No shot yet: the level starts over from its intro, with the objects
        // as saved.
        mLevelAttempts = 1;
        if (mGun)
            mGun->Clear();
        mEffectMgr->Clear();
        mFloatingTextMgr->Clear();
        mInterfaceMgr->Clear();
        mSoundMgr->Clear();
        mLogicMgr->ReInitLevel();
    } else if (mLogicMgr->State() == LOGICSTATE_CHARACTERDIALOG) {
        DoCharacterDialog(false);
    }
    mInterfaceMgr->UpdateHighScore(false);
    return true;
}

bool Board::NeedSaveGame()
{
    if (!mReplayMode)
        EndReplay();
    if (!mCanSave)
        return false;
    LogicMgr* l = mLogicMgr;
    if (l->State() == LOGICSTATE_LEVELDONE) {
        const EndLevelMode mode = GetEndLevelMode();
        return mGameMode == GameMode::Challenge && mTrophy &&
               (mode == EndLevelMode::Beaten || mode == EndLevelMode::ChallengeLost ||
                mode == EndLevelMode::ChallengeDone || mode == EndLevelMode::ChallengePassed);
    }
    if (!mHost || !mHost->Profile())
        return false;
    switch (mGameMode) {
    case GameMode::Adventure:
    case GameMode::SecondPackAdventure: return true;
    case GameMode::QuickPlay: return l->Score(0) > 0;
    case GameMode::Challenge: return mChallengeLevel > 0 || l->Score(0) > 0;
    case GameMode::Duel: return l->Score(0) > 0 || l->Score(1) > 0;
    default: return false;
    }
}

} // namespace Tando
