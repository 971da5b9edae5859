// Replays: the sync point of each shot (the board's saved stream with the
// shot's input log after it), showing one over the live game and coming
// back, retaking a shot, and the replay files.
//
// Replay files come from other players: a file or sync point that cannot be
// read leaves the live game as it was.

#include <algorithm>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Board/SlotMachineDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// A freshly started replay stands still this many sub-steps.
const int REPLAY_HOLD_STEPS = 50;

std::unique_ptr<DataWriter> CopyPoint(const uint8_t* bytes, size_t length)
{
    auto point = std::make_unique<DataWriter>();
    point->OpenMemory(std::max<size_t>(length, 32));
    point->WriteBytes(bytes, length);
    return point;
}

} // namespace

std::unique_ptr<DataWriter> Board::GetSyncPoint()
{
    auto point = std::make_unique<DataWriter>();
    point->OpenMemory(32);
    DataSync sync(*point);
    SyncState(sync);
    sync.SyncPointers();
    return point;
}

void Board::GetReplayPoint()
{
    mSyncPoints.push_back(GetSyncPoint());
    while (mSyncPoints.size() > 1)
        mSyncPoints.pop_front();
}

bool Board::SetSyncPoint(DataWriter* point, bool withInput)
{
    if (!point || point->GetDataLen() < 4)
        return false;
    const unsigned char* bytes = point->GetDataPtr();
    const uint32_t version = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    // A stream from a newer build is not read at all.
    if (version > static_cast<uint32_t>(SAVE_VERSION))
        return false;
    try {
        DataSync sync;
        DataReader* reader = sync.StartReadMemory(bytes, point->GetDataLen(), false);
        SyncState(sync);
        if (withInput && sync.GetVersion() >= 6 && reader->CanReadBytes(1))
            mLogicMgr->SyncClickTimes(sync);
        sync.SyncPointers();
        if (sync.GetVersion() < 29 && !mBalls.empty())
            mBalls.front()->mBallKey = 0;
        if (sync.GetVersion() >= 83 && mZindleZoom) {
            mZindleZoom = false;
            mZoomSteps = 0;
            mZoomRequest = false;
            mZoomAmount = 0.0f;
            SetSlowMo(false, 1000);
        }
    } catch (const DataReaderException& e) {
        Log(LogLevel::Warning, "Board", "Sync point refused: %s", WStringToString(e.GetMessage()).c_str());
        return false;
    }
    MarkDirty();
    return true;
}

void Board::ShowReplay(int index, bool retake)
{
    if (index < 0)
        index = static_cast<int>(mSyncPoints.size()) - 1;
    if (index < 0 || index >= static_cast<int>(mSyncPoints.size()) || !mSyncPoints[index])
        return;
    if (!mLiveSnapshot) {
        if (mLogicMgr->State() == LOGICSTATE_SHOT)
            mLogicMgr->WriteClickTimes();
        mLiveSnapshot = GetSyncPoint();
    }
    DataWriter* point = mSyncPoints[index].get();
    if (!SetSyncPoint(point, true)) {
        // The live game comes back whole; a board that had none to come back
        // to is emptied rather than left half read.
        const bool hadLive = mLiveSnapshot != nullptr;
        if (!hadLive)
            Clear(true);
        DeleteReplays(true);
        Pause(true);
        if (mHost)
            mHost->ShowReplayError();
        if (mReplayMode || hadLive)
            EndReplay();
        return;
    }
    if (retake) {
        mLiveSnapshot.reset();
        MoveEndLevelDialog(LevelEndHost::ResultsMove::Drop);
        for (SlotMachineDialog* dialog : mSlotMachineDialogs)
            delete dialog;
        mSlotMachineDialogs.clear();
        KillAllBalls();
        mLogicMgr->SetReplaying(false);
        mLogicMgr->IncNumBalls(1, 0, true);
        mLogicMgr->BeginTurn2();
        LogicMgr* l = mLogicMgr;
        l->TakeBackShot();
        if (l->HasPowerTurns(POWERUP_ZENBALL)) {
            if (mGun) {
                mGun->mZenGuide = false;
                mGun->SetDoBouncyGuide(l->HasPowerTurns(POWERUP_GUIDE));
            }
            if (mCharacterMgr)
                mCharacterMgr->SetYinYangEye(true);
        }
        mFloatingTextMgr->Clear();
        mEffectMgr->Clear();
        mSoundMgr->Clear();
        return;
    }
    mReplayHold = REPLAY_HOLD_STEPS;
    MoveEndLevelDialog(LevelEndHost::ResultsMove::Hide);
    ShowReplayDialog();
}

void Board::EndReplay()
{
    if (mLiveSnapshot) {
        std::unique_ptr<DataWriter> live = std::move(mLiveSnapshot);
        if (!SetSyncPoint(live.get(), false))
            Log(LogLevel::Warning, "Board", "The live game could not be restored after a replay");
        if (!mReplayMode)
            mLogicMgr->SetReplaying(false);
    } else if (mLogicMgr->IsReplaying()) {
        mLogicMgr->SetReplaying(false);
        if (mLogicMgr->State() == LOGICSTATE_NONE)
            mLogicMgr->BeginTurn(false);
    }
    if (!mReplayMode) {
        if (IsReplayDialogShown())
            mReplayDialog->mManager->RemoveWidget(mReplayDialog);
        mBallotronPanel = 1;
        mInterfaceMgr->SetReplayCover(0);
        MoveEndLevelDialog(LevelEndHost::ResultsMove::Reveal);
    }
}

void Board::DeleteReplays(bool keepLive)
{
    if (!keepLive)
        mLiveSnapshot.reset();
    mSyncPoints.clear();
}

bool Board::SaveReplayFile(int id, const std::wstring& description)
{
    if (mSyncPoints.empty() || !mSyncPoints.front()) {
        Log(LogLevel::Warning, "Board", "No replay to save");
        return false;
    }
    // A shot still running adds the taps logged so far.
    if (!mLogicMgr->IsReplaying() && mLogicMgr->State() == LOGICSTATE_SHOT)
        mLogicMgr->WriteClickTimes();
    const DataWriter& point = *mSyncPoints.front();
    std::vector<ReplayFile::Block> blocks(1);
    blocks[0].assign(point.GetDataPtr(), point.GetDataPtr() + point.GetDataLen());
    const std::time_t now = (mHost ? mHost->Services() : GetGameServices()).Now();
    return ReplayFile::Write(ReplayFile::PathForId(id), description, static_cast<uint32_t>(now), blocks);
}

bool Board::LoadReplayFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(path, bytes)) {
        Log(LogLevel::Warning, "Board", "Cannot read the replay %s", path.c_str());
        return false;
    }
    DeleteReplays(true);
    ReplayFile file;
    const bool whole = file.Read(bytes.data(), bytes.size());
    for (const ReplayFile::Block& block : file.mBlocks)
        mSyncPoints.push_back(CopyPoint(block.data(), block.size()));
    if (!whole)
        Log(LogLevel::Warning, "Board", "The replay %s is damaged or too new", path.c_str());
    return whole;
}

bool Board::IsReplayDialogShown() const
{
    return mReplayDialog && mReplayDialog->mManager != nullptr;
}

void Board::BlinkDoneButton()
{
    mReplayDialog->BlinkDoneButton();
}

void Board::PlayLoadedReplay()
{
    ReplayDialog* bar = mReplayDialog;
    if (bar->mManager)
        bar->mManager->RemoveWidget(bar);
    bar->SetMode({.fromFile = mReplayMode, .browse = mSyncPoints.size() > 1, .reset = true});
    for (MarqueeWidget* pod : {mLeftPod, mRightPod}) {
        if (!pod)
            continue;
        pod->Resume();
        pod->SetRepeats(0);
        pod->SetVisible(true);
    }
    mShooterFollowsCharacter = true;
    ShowReplay(0, false);
    bar->mShotIndex = 0;
}

void Board::ShowReplayDialog()
{
    mSpeedUpHeld = false;
    mReplayRectHeld = false;
    mLogicMgr->SetReplaying(true);
    mReplayDialog->StopBlinkingButtons();
    if (IsReplayDialogShown())
        return;
    PositionReplayDialog();
    if (!mReplayMode) {
        mReplayDialog->DoScroll(-1);
        mReplayDialog->Resize(mReplayDialog->mX, mY + mHeight + 10, mReplayDialog->mWidth, mReplayDialog->mHeight);
    }
    if (mManager)
        static_cast<WidgetManager*>(mManager)->AddWidget(mReplayDialog);
    CheckShowReplayTip();
}

void Board::PositionReplayDialog()
{
    const int width = Tando::Layout().REPLAY_FRAME_W;
    const int height = mReplayDialog->GetPreferredHeight(width);
    int x = mWidth - width + Tando::Layout().REPLAY_CONTROLS_OFFSET_X;
    int y = Tando::Layout().SCREEN_HEIGHT - height;
    if (mZoomSteps > 10 && mHost && mHost->Accelerated()) {
        const int shift = ((mZoomSteps - 10) / 10) * Tando::PhysicalDisplayHeight() / -600;
        x += shift;
        y += shift;
    }
    mReplayDialog->Resize(mX + x, y, width, height);
}

} // namespace Tando
