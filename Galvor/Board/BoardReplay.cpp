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

// One more input log after a point's first, as this build writes it: the
// taps (a step and a byte of flags each), both Lucky Spin results, then the
// ball tracks (positions, a ball id and a first step) to a count of 0. Every
// field is there; anything else throws.
void ReadWrittenLog(DataReader& reader)
{
    const auto take = [&reader](uint32_t count, uint32_t size) {
        if (count > 0x7FFFFFFFu / size || !reader.CanReadBytes(static_cast<int>(count * size)))
            throw DataReaderException(L"An input log runs past its sync point.");
        reader.ReadBytesFromMem(count * size);
    };
    take(reader.ReadLong(), 5);
    reader.ReadLong();
    reader.ReadLong();
    for (uint32_t points = reader.ReadLong(); points != 0; points = reader.ReadLong()) {
        reader.ReadLong();
        reader.ReadLong();
        take(points, 8);
    }
}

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

Board::PointRead Board::ReadSyncPoint(DataWriter* point, bool withInput, std::string* why)
{
    if (!point || point->GetDataLen() < 4)
        return PointRead::Refused;
    const unsigned char* bytes = point->GetDataPtr();
    const uint32_t version = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    // A stream from a newer build is not read at all.
    if (version > static_cast<uint32_t>(SAVE_VERSION))
        return PointRead::Refused;
    bool readingLogs = false;
    try {
        DataSync sync;
        DataReader* reader = sync.StartReadMemory(bytes, point->GetDataLen(), false);
        SyncState(sync);
        readingLogs = withInput && version == static_cast<uint32_t>(SAVE_VERSION);
        if (withInput && sync.GetVersion() >= 6 && reader->CanReadBytes(1))
            mLogicMgr->SyncClickTimes(sync);
        // The rules append the shot's input log at every shot's end, also to
        // a point being replayed, so a point of this build may hold several;
        // the first is the shot's. Bytes that do not read as whole logs were
        // never written here: the point is damaged.
        if (withInput && sync.GetVersion() == SAVE_VERSION) {
            while (reader->CanReadBytes(1))
                ReadWrittenLog(*reader);
        }
        readingLogs = false;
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
        if (why)
            *why = WStringToString(e.GetMessage());
        return readingLogs ? PointRead::Damaged : PointRead::Refused;
    }
    MarkDirty();
    return PointRead::Read;
}

bool Board::SetSyncPoint(DataWriter* point, bool withInput)
{
    std::string why;
    const PointRead read = ReadSyncPoint(point, withInput, &why);
    if (read == PointRead::Read)
        return true;
    if (!why.empty())
        Log(LogLevel::Warning, "Board", "Sync point refused: %s", why.c_str());
    return false;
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
        DropSlotMachineDialogs();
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

bool Board::LoadReplayFile(const std::string& path, ReplayFile::Fault* fault)
{
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(path, bytes)) {
        Log(LogLevel::Warning, "Board", "Cannot read the replay %s", path.c_str());
        if (fault)
            *fault = ReplayFile::Fault::Unreadable;
        return false;
    }
    DeleteReplays(true);
    ReplayFile file;
    file.Read(bytes.data(), bytes.size());
    for (const ReplayFile::Block& block : file.mBlocks)
        mSyncPoints.push_back(CopyPoint(block.data(), block.size()));
    const ReplayFile::Fault found = JudgeReplay(file);
    if (fault)
        *fault = found;
    if (found != ReplayFile::Fault::None)
        Log(LogLevel::Warning, "Board", "Cannot play the replay %s: %s", path.c_str(), ReplayFile::Reason(found));
    return found == ReplayFile::Fault::None;
}

ReplayFile::Fault Board::JudgeReplay(const ReplayFile& file)
{
    if (file.mFault != ReplayFile::Fault::None || file.mVersion != ReplayFile::VERSION)
        return file.mFault;
    // A board of its own, with characters of its own: the application's
    // board, characters and music stay as they are, and the objects it
    // makes give their sort numbers back.
    const int32_t sortIds = *GetGameServices().mLastSortId;
    CharacterMgr characters;
    ReplayFile::Fault fault = ReplayFile::Fault::None;
    {
        Board scratch(nullptr);
        scratch.mCharacterMgr = &characters;
        for (const ReplayFile::Block& block : file.mBlocks) {
            std::unique_ptr<DataWriter> point = CopyPoint(block.data(), block.size());
            std::string why;
            if (scratch.ReadSyncPoint(point.get(), true, &why) == PointRead::Damaged) {
                Log(LogLevel::Warning, "Board", "A replay's sync point is damaged: %s", why.c_str());
                fault = ReplayFile::Fault::Damaged;
                break;
            }
        }
        scratch.NotifyRemoving();
        scratch.Clear(true);
        scratch.mCharacterMgr = nullptr;
    }
    *GetGameServices().mLastSortId = sortIds;
    return fault;
}

ReplayFile::Fault Board::JudgeReplayFile(const std::string& path)
{
    ReplayFile file;
    file.ReadFile(path);
    return JudgeReplay(file);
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
