// The whole game as a player meets it, walked in a real X window: first
// launch, a new profile, the menus and screens reached from the main menu,
// quitting and continuing, then the adventure's first level.

#include "support/EndToEndRoad.h"

namespace {

using namespace XTest;

// The results dialog's wide button (Next Level on a won level).
constexpr int kNextLevelX = 509, kNextLevelY = 686;
// The results' right column, where the scores count up (clear of the
// board's pictures above the dialog's middle).
constexpr const char* kTallyArea = "745 60 165 240";

// First launch, a new profile, the main menu; the options with help and
// credits, the statistics and both trophy rooms from it; quitting from it;
// then a second launch continues with the same profile and quits again; a
// third, with the computer's shot search aiming the player's turns, starts
// the adventure, picks a character, checks the guide while aiming and the
// ball through the first shot, plays the level through its finale to its
// results and goes on from them to level 2.
const std::vector<Step> kSteps = {
    {"01-loading", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
    {"02-new-profile", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog",
     3000, nullptr},
    {"03-name-typed", Act::TYPE, 0, 0, "Ada", Expect::RUNS, "", 300, nullptr},
    {"04-main-menu", Act::KEY, 0, 0, "Return", Expect::LOG, "Main menu shown", 6000, nullptr},
    // Options, help and back; options, credits and back.
    {"05-options", Act::CLICK, kOptionsX, kOptionsY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 1500, nullptr},
    {"06-help", Act::CLICK, kHelpX, kHelpY, nullptr, Expect::LOG, "Shown Tando::HelpScreen", 1500, nullptr},
    {"", Act::CLICK, kHelpOkX, kHelpOkY, nullptr, Expect::RUNS, "", 2000, nullptr},
    {"", Act::CLICK, kOptionsX, kOptionsY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 1500, nullptr},
    {"07-credits", Act::CLICK, kCreditsX, kCreditsY, nullptr, Expect::LOG, "Shown Tando::CreditsScreen", 2000, nullptr},
    {"", Act::CLICK, kCreditsBackX, kCreditsBackY, nullptr, Expect::RUNS, "", 2000, nullptr},
    // Statistics through the pack chooser; its Back leads to the chooser.
    {"08-pack-chooser", Act::CLICK, kStatsX, kStatsY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500,
     nullptr},
    {"09-statistics", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::AdventureScreen", 2000,
     nullptr},
    {"", Act::CLICK, kStatsBackX, kStatsBackY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"", Act::CLICK, kChooserBackX, kChooserBackY, nullptr, Expect::RUNS, "", 2000, nullptr},
    // Both trophy rooms through the pack chooser.
    {"", Act::CLICK, kTrophiesX, kTrophiesY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"10-trophy-room", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::TrophyRoom", 2500,
     nullptr},
    {"", Act::CLICK, kRoomBackX, kRoomBackY, nullptr, Expect::LOG, "Main menu shown", 2000, nullptr},
    {"", Act::CLICK, kTrophiesX, kTrophiesY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"11-second-trophy-room", Act::CLICK, kSecondPackX, kSecondPackY, nullptr, Expect::LOG,
     "Shown Tando::ProgressScreen", 2500, nullptr},
    {"", Act::CLICK, kRoomContinueX, kRoomContinueY, nullptr, Expect::LOG, "Main menu shown", 2000, nullptr},
    {"12-quit-question", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 1500, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
    {"13-continue-loading", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
    {"14-main-menu-again", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 2500,
     nullptr},
    {"15-quit-again", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 1500, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, "Shown Tando::NewUserDialog"},
    // The adventure from the pack chooser: the stage's story, then the board.
    {"", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
    {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 2500, nullptr},
    {"16-adventure-packs", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog",
     1500, nullptr},
    {"17-story", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::StoryScreen", 2500, nullptr},
    // A tap ends the typing; NEXT shows only then.
    {"", Act::CLICK, kStoryTapX, kStoryTapY, nullptr, Expect::RUNS, "", 1500, nullptr},
    {"18-board", Act::CLICK, kStoryNextX, kStoryNextY, nullptr, Expect::LOG, "Shown Tando::Board", 4000, nullptr},
    // The first level opens with its intro: the control hints, NEXT, then
    // the level's own page, OK starts the turn. The search aims: the guide
    // shows the way. FIRE shoots: the ball is seen through its flight.
    {"19-intro", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Shown Tando::StageDialog", 2500, nullptr},
    {"19-intro-page", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::RUNS, "", 1500, nullptr},
    {"", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    {"20-aiming", Act::AIM, 0, 0, nullptr, Expect::RUNS, "", 1000, nullptr},
    {"21-mid-flight", Act::FLIGHT, kFireX, kFireY, nullptr, Expect::RUNS, "", 0, nullptr},
    // The search plays on to the level's end. With this clock and seed it
    // wins: the last goal peg starts the finale; the results count up
    // (watched in their right column until they stand still) to an aced
    // level and offer Next Level, which opens level 2 with its intro; NEXT,
    // then OK starts it, and the first aim there names its level. The
    // finale never stands still: its picture is taken once its title has
    // formed, three seconds in at full speed.
    {"22-fever-finale", Act::SHOOT, 0, 0, nullptr, Expect::LOG, "Fever started", 4500, nullptr},
    {"", Act::SHOOT, 0, 0, nullptr, Expect::LOG, "Shown Tando::EndLevelDialog", 0, nullptr},
    {"23-results", Act::WATCH, 0, 0, kTallyArea, Expect::RUNS, "", 1500, nullptr},
    {"24-level-2-intro", Act::CLICK, kNextLevelX, kNextLevelY, nullptr, Expect::LOG, "Shown Tando::StageDialog", 2500,
     nullptr},
    {"", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::RUNS, "", 1500, nullptr},
    {"25-level-2", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::LOG, "levels/meadow_2.dat", 1500,
     nullptr},
    {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr},
};

class EndToEndTest : public EndToEndRoad {};

TEST_F(EndToEndTest, PlaysThroughEveryScreenOfTheRoad)
{
    Walk(kSteps, "contact-sheet-screens.png");
}

} // namespace
