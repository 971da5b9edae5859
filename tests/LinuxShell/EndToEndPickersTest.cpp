// The level picker and the challenge picker as a player meets them, walked
// in a real X window: quick play's picker, a level's card flipped over and
// its PLAY, a shot fired and back to the main menu through the board's menu;
// then the challenge picker, the card of a challenge whose level the player
// picks, the level picker it opens, that level's card, and the challenge's
// board with a shot fired. The challenges open only after the whole
// adventure, so the run starts with a player whose adventure is won.

#include "support/WonAdventureRoad.h"

#include <vector>

namespace {

using namespace XTest;

// The main menu's QUICK PLAY and CHALLENGE.
constexpr int kQuickPlayX = 870, kQuickPlayY = 247;
constexpr int kChallengeX = 870, kChallengeY = 386;
// The challenge picker: "Your Choice", whose level the player picks.
constexpr int kYourChoiceX = 678, kYourChoiceY = 387;

// One launch. Quick play from the level picker through a
// level's card, a shot fired, and back to the main menu through the board's
// menu. Then the challenges of the first pack: the challenge picker, a
// challenge's card, its PLAY into the level picker for the player's own
// level, that level's card, and the challenge's board with a shot fired.
const std::vector<Step> kSteps = {
    // The computer's search aims the player's turns.
    {"", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
    {"01-main-menu", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 2500,
     "Shown Tando::NewUserDialog"},
    // The main menu slides off and the picker in: slow right after loading.
    {"02-level-picker", Act::CLICK, kQuickPlayX, kQuickPlayY, nullptr, Expect::LOG, "Shown Tando::LevelScreen", 9000,
     nullptr},
    {"03-level-card", Act::CLICK, kFirstLevelX, kFirstLevelY, nullptr, Expect::LOG, "Details card open", 3000, nullptr},
    {"", Act::CLICK, kCardPlayX, kCardPlayY, nullptr, Expect::LOG, "Shown Tando::Board", 4000, nullptr},
    {"04-quick-play-character", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Shown Tando::CharacterDialog", 2500, nullptr},
    {"", Act::CLICK, kCharacterDoneX, kCharacterDoneY, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    {"05-quick-play-shot", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 1500, nullptr},
    // The next aim: the shot has landed and scored, so leaving asks first.
    {"", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    {"06-board-menu", Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000,
     nullptr},
    {"07-leave-game", Act::CLICK, kGameMainMenuX, kGameMainMenuY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog",
     3000, nullptr},
    {"", Act::CLICK, kLeaveX, kLeaveY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
    {"08-challenge-packs", Act::CLICK, kChallengeX, kChallengeY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog",
     3000, nullptr},
    {"09-challenge-picker", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::TrophyScreen",
     5000, nullptr},
    {"10-challenge-card", Act::CLICK, kYourChoiceX, kYourChoiceY, nullptr, Expect::LOG, "Details card open", 3000,
     nullptr},
    {"11-challenge-level-picker", Act::CLICK, kCardPlayX, kCardPlayY, nullptr, Expect::LOG, "Shown Tando::LevelScreen",
     5000, nullptr},
    {"12-challenge-level-card", Act::CLICK, kFirstLevelX, kFirstLevelY, nullptr, Expect::LOG, "Details card open", 3000,
     nullptr},
    {"", Act::CLICK, kCardPlayX, kCardPlayY, nullptr, Expect::LOG, "Shown Tando::Board", 4000, nullptr},
    {"13-challenge-character", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Shown Tando::CharacterDialog", 2500, nullptr},
    {"", Act::CLICK, kCharacterDoneX, kCharacterDoneY, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    {"14-challenge-shot", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 3000, nullptr},
    {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr},
};

class EndToEndPickersTest : public WonAdventureRoad {};

TEST_F(EndToEndPickersTest, QuickPlayAndAChallengeFromTheirPickers)
{
    ASSERT_NO_FATAL_FAILURE(SeedWonAdventure());
    Walk(kSteps, "contact-sheet-pickers.png");
}

} // namespace
