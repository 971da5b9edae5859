// The game's other modes as a player meets them, walked in a real X window:
// a duel against the computer through the level picker and its details
// card, played to its results and back to the main menu. The duel opens
// after the adventure's first stage and the challenges after the whole
// adventure, so the run starts with a player whose adventure is won,
// written by the game's own profile classes before the first launch.

#include "support/WonAdventureRoad.h"

#include <vector>

namespace {

using namespace XTest;

// The main menu's duel button.
constexpr int kDuelX = 870, kDuelY = 525;
// Continue on the duel's rules; NEXT on the character dialog's pages.
constexpr int kDuelRulesContinueX = 509, kDuelRulesContinueY = 600;
constexpr int kCharacterNextX = 730, kCharacterNextY = 632;
// Main Menu on the duel's results, left of Replay Level.
constexpr int kResultsMenuX = 315, kResultsMenuY = 618;

// One launch: the duel's level picker, a level's card
// flipped over, the duel started, its rules, the choice of opponent and
// characters, the player's first shot, the turns to the duel's end, its
// results and the main menu.
const std::vector<Step> kSteps = {
    // The computer's search aims the player's turns.
    {"", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
    {"01-main-menu", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 2500,
     "Shown Tando::NewUserDialog"},
    {"02-duel-picker", Act::CLICK, kDuelX, kDuelY, nullptr, Expect::LOG, "Shown Tando::LevelScreen", 5000, nullptr},
    {"03-duel-card", Act::CLICK, kFirstLevelX, kFirstLevelY, nullptr, Expect::LOG, "Details card open", 3000, nullptr},
    {"04-duel-board", Act::CLICK, kCardPlayX, kCardPlayY, nullptr, Expect::LOG, "Shown Tando::Board", 4000, nullptr},
    {"05-duel-rules", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 2500, nullptr},
    {"06-duel-character", Act::CLICK, kDuelRulesContinueX, kDuelRulesContinueY, nullptr, Expect::LOG,
     "Shown Tando::CharacterDialog", 2500, nullptr},
    // The opponent, then each player's character: NEXT, NEXT, DONE. The
    // search aims the player's first turn and FIRE shoots.
    {"07-duel-player", Act::CLICK, kCharacterNextX, kCharacterNextY, nullptr, Expect::RUNS, "", 3000, nullptr},
    {"08-duel-rival", Act::CLICK, kCharacterNextX, kCharacterNextY, nullptr, Expect::RUNS, "", 3000, nullptr},
    {"", Act::CLICK, kCharacterNextX, kCharacterNextY, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    {"09-duel-shot", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 3000, nullptr},
    // The turns alternate: the computer searches and fires its own, FIRE
    // shoots each of the player's, to the duel's end and its results.
    {"10-duel-results", Act::SHOOT, 0, 0, nullptr, Expect::LOG, "Shown Tando::EndLevelDialog", 8000, nullptr},
    {"11-main-menu-after-duel", Act::CLICK, kResultsMenuX, kResultsMenuY, nullptr, Expect::LOG, "Main menu shown", 3000,
     nullptr},
    {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr},
};

class EndToEndModesTest : public WonAdventureRoad {};

TEST_F(EndToEndModesTest, PlaysADuelThroughTheLevelPickerToItsResults)
{
    ASSERT_NO_FATAL_FAILURE(SeedWonAdventure());
    Walk(kSteps, "contact-sheet-modes.png");
}

} // namespace
