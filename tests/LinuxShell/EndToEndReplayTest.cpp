// Saving a replay as a player does, walked in a real X window: the
// adventure's first shot is fired, watched again from the board's instant
// replay and saved under a name from the replay bar, which Stop leaves.

#include "support/EndToEndRoad.h"

#include <vector>

namespace {

using namespace XTest;

// The board's instant replay area, top right; the replay bar's Save and Stop.
constexpr int kInstantReplayX = 990, kInstantReplayY = 30;
constexpr int kBarSaveX = 977, kBarSaveY = 445;
constexpr int kBarStopX = 977, kBarStopY = 565;
// The field, clear of the overlay's frame and the replay bar.
constexpr const char* kField = "100 100 780 540";

const std::vector<Step> kSteps = {
    {"01-loading", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
    {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog", 1500, nullptr},
    {"", Act::TYPE, 0, 0, "Ada", Expect::RUNS, "", 300, nullptr},
    {"", Act::KEY, 0, 0, "Return", Expect::LOG, "Main menu shown", 3000, nullptr},
    {"", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::StoryScreen", 2500, nullptr},
    {"", Act::CLICK, kStoryTapX, kStoryTapY, nullptr, Expect::RUNS, "", 1500, nullptr},
    {"", Act::CLICK, kStoryNextX, kStoryNextY, nullptr, Expect::LOG, "Shown Tando::CharacterDialog", 2500, nullptr},
    {"", Act::CLICK, kCharacterDoneX, kCharacterDoneY, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    // The first shot; the next aim comes when it has ended.
    {"", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 500, nullptr},
    {"02-after-shot", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Autoplay aimed", 1500, nullptr},
    // The instant replay plays the shot again on the field.
    {"03-instant-replay", Act::CLICK, kInstantReplayX, kInstantReplayY, nullptr, Expect::LOG,
     "Shown Tando::ReplayDialog", 200, nullptr},
    {"04-replayed", Act::WATCH, 0, 0, kField, Expect::RUNS, "", 1500, nullptr},
    {"05-save-replay", Act::CLICK, kBarSaveX, kBarSaveY, nullptr, Expect::LOG, "Shown Tando::EditDialog", 1500,
     nullptr},
    {"06-replay-named", Act::TYPE, 0, 0, "First shot", Expect::RUNS, "", 500, nullptr},
    {"", Act::KEY, 0, 0, "Return", Expect::RUNS, "", 1500, nullptr},
    // Stop leaves the replay for the game; the replay file was written.
    {"07-replay-stopped", Act::CLICK, kBarStopX, kBarStopY, nullptr, Expect::RUNS, "", 2000, nullptr},
    {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Replay 0 saved", 0, nullptr},
};

class EndToEndReplayTest : public EndToEndRoad {};

TEST_F(EndToEndReplayTest, SavesTheInstantReplayOfAShot)
{
    Walk(kSteps, "contact-sheet-replay.png");
}

} // namespace
