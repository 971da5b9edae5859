#include "Galvor/App/AutoplayDriver.h"

#include <cstdint>
#include <string>

#include "Galvor/Field/FieldSearch.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

// The driver's found shot is aimed this long before it fires (updates).
constexpr int AUTOPLAY_AIM_DELAY = 30;

} // namespace

void AutoplayDriver::BeforeDraws(PlayField& field, DrawPoint point)
{
    if (field.GetLogicMgr()->IsReplaying())
        return;
    const LogicMgr& logic = *field.GetLogicMgr();
    // FNV-1a over the level's file name, the plays of the board (a level played
    // again is not the same play), the shots taken and the point.
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint32_t byte) {
        hash ^= byte & 0xFFu;
        hash *= 16777619u;
    };
    // The level's file name alone: the folder differs from one build to
    // the next.
    const std::string& path = field.LevelName();
    const size_t slash = path.find_last_of("/\\");
    for (char c : path.substr(slash == std::string::npos ? 0 : slash + 1))
        mix(static_cast<unsigned char>(c));
    const uint32_t plays = static_cast<uint32_t>(field.Retries());
    const uint32_t shots = static_cast<uint32_t>(logic.PlayerStats(0).mShots + logic.PlayerStats(1).mShots);
    for (int shift = 0; shift < 32; shift += 8) {
        mix(plays >> shift);
        mix(shots >> shift);
    }
    mix(static_cast<uint32_t>(point));
    GetGameServices().Random().SRand(GetGameServices().Seed() ^ hash);
}

void AutoplayDriver::ForgetTurn(PlayField& field)
{
    mField = &field;
    mLastAimFrame = 0;
    mSearched = false;
    mAimed = false;
}

void AutoplayDriver::WhileAiming(PlayField& field)
{
    const LogicMgr& logic = *field.GetLogicMgr();
    if (&field != mField || logic.StateFrame() <= mLastAimFrame)
        ForgetTurn(field);
    mLastAimFrame = logic.StateFrame();
    FieldSearch* search = field.GetSearch();
    if (logic.IsComputerTurn() || field.IsDialogUp() || !search)
        return;
    if (mSearched && !mAimed && !search->IsThinking()) {
        mAimed = true;
        Log(LogLevel::Debug, "Autoplay", "Autoplay aimed at %.4f on %s", static_cast<double>(logic.AimAngle()),
            field.LevelName().c_str());
    }
    if (mSearched)
        return;
    // The search starts when the computer's own would, once a turn; its
    // pace does not change the shot it picks.
    const int thinkDelay = field.SyncPoints().empty() ? COMPUTER_THINK_DELAY : COMPUTER_THINK_DELAY_SYNCED;
    const bool firing = logic.FireRequested() || logic.FirePending() || logic.FireCountdown() > 0;
    if (logic.StateFrame() >= thinkDelay && !search->IsThinking() && !firing) {
        search->SetAimDelay(AUTOPLAY_AIM_DELAY);
        search->SetStepsPerFrame(25);
        search->SetSkillLevel(10);
        search->BeginThinking(false, 0.0f, 0, -1);
        // After the search's own clearing: the shot waits for FIRE.
        search->SetHandOverFires(false);
        mSearched = true;
    }
}

bool AutoplayDriver::Holds(PlayField& field)
{
    const LogicMgr& logic = *field.GetLogicMgr();
    if (logic.IsReplaying())
        return false;
    switch (logic.State()) {
    case LOGICSTATE_INITLEVEL:
    case LOGICSTATE_CHARACTERDIALOG: {
        // A level's start is a new turn: a level restarted while aimed
        // must not hold its first turn on the old aim.
        if (&field == mField)
            ForgetTurn(field);
        // The intro waits for the dialogs of the level's start.
        const PlayHost* host = field.GetHost();
        return field.IsDialogUp() || (host && host->AnyDialogUp());
    }
    case LOGICSTATE_PRESHOT:
        // Aimed: the launcher waits for FIRE, and so does the field.
        return Aimed(field) && !logic.FireRequested() && !logic.FirePending() && logic.FireCountdown() == 0;
    default:
        // The turn is over; the next one searches afresh.
        if (&field == mField)
            ForgetTurn(field);
        return false;
    }
}

void AutoplayDriver::FieldGone(const PlayField& field)
{
    // A field made later at the same address is another field: its turn is
    // not this one's, aimed or not.
    if (&field == mField) {
        mField = nullptr;
        mLastAimFrame = 0;
        mSearched = false;
        mAimed = false;
    }
}

} // namespace Tando
