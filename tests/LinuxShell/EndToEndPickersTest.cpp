// The level picker and the challenge picker as a player meets them, walked
// in a real X window: quick play's picker, a level's card flipped over and
// its PLAY, a shot fired and back to the main menu through the board's menu;
// then the challenge picker, the card of a challenge whose level the player
// picks, the level picker it opens, that level's card, and the challenge's
// board with a shot fired. The challenges open only after the whole
// adventure, so the run starts with a player whose adventure is won.

#include "support/WonAdventureRoad.h"

#include <algorithm>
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
    // The left-handed player's board: the speed-up key at the top right,
    // the camera's cover at the top left.
    {"05-left-handed-aim", Act::CLICK, kCharacterDoneX, kCharacterDoneY, nullptr, Expect::LOG, "Autoplay aimed", 1500,
     nullptr},
    {"06-quick-play-shot", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 1500, nullptr},
    // The next aim: the shot has landed and scored, so leaving asks first.
    {"", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    {"07-board-menu", Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000,
     nullptr},
    {"08-leave-game", Act::CLICK, kGameMainMenuX, kGameMainMenuY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog",
     3000, nullptr},
    {"", Act::CLICK, kLeaveX, kLeaveY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
    {"09-challenge-packs", Act::CLICK, kChallengeX, kChallengeY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog",
     3000, nullptr},
    {"10-challenge-picker", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::TrophyScreen",
     5000, nullptr},
    {"11-challenge-card", Act::CLICK, kYourChoiceX, kYourChoiceY, nullptr, Expect::LOG, "Details card open", 3000,
     nullptr},
    {"12-challenge-level-picker", Act::CLICK, kCardPlayX, kCardPlayY, nullptr, Expect::LOG, "Shown Tando::LevelScreen",
     5000, nullptr},
    {"13-challenge-level-card", Act::CLICK, kFirstLevelX, kFirstLevelY, nullptr, Expect::LOG, "Details card open", 3000,
     nullptr},
    {"", Act::CLICK, kCardPlayX, kCardPlayY, nullptr, Expect::LOG, "Shown Tando::Board", 4000, nullptr},
    {"14-challenge-character", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Shown Tando::CharacterDialog", 2500, nullptr},
    {"", Act::CLICK, kCharacterDoneX, kCharacterDoneY, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    {"15-challenge-shot", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 3000, nullptr},
    {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr},
};

// The skin's key slots, each key's top left in the window (the key is 64 x
// 60, its rim one pixel round it): the left column's, where the right hand's
// speed-up key stands, and the right column's, where its camera stands.
constexpr int kLeftSlotX = 7, kLeftSlotY = 5;
constexpr int kRightSlotX = 928, kRightSlotY = 6;
constexpr int kKeyW = 64, kKeyH = 60;

// How bright the window's pixel is, 0 to 765.
int Brightness(const Screenshot& shot, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 3;
    return shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2];
}

// The pixels of the window's part [x0, x1) x [y0, y1) brighter than the
// level: how many and their bounds.
struct BrightPart {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

BrightPart Bright(const Screenshot& shot, int x0, int y0, int x1, int y1, int level)
{
    BrightPart part;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (Brightness(shot, x, y) <= level)
                continue;
            ++part.count;
            part.left = std::min(part.left, x);
            part.right = std::max(part.right, x);
            part.top = std::min(part.top, y);
            part.bottom = std::max(part.bottom, y);
        }
    }
    return part;
}

class EndToEndPickersTest : public WonAdventureRoad {};

TEST_F(EndToEndPickersTest, QuickPlayAndAChallengeFromTheirPickers)
{
    ASSERT_NO_FATAL_FAILURE(SeedWonAdventure(true));
    ASSERT_NO_FATAL_FAILURE(Walk(kSteps, "contact-sheet-pickers.png"));

    // The left-handed player's board: each key stands in the other column's
    // slot, whole inside its column.
    const Screenshot aim = Picture("05-left-handed-aim");
    ASSERT_EQ(aim.width, 1024);
    ASSERT_EQ(aim.height, 768);
    // The speed-up key's light arrow heads sit in the middle of the right
    // column's slot.
    const BrightPart arrows = Bright(aim, kRightSlotX + 4, 0, 1024, 70, 600);
    EXPECT_GT(arrows.count, 100);
    EXPECT_NEAR((arrows.left + arrows.right) / 2.0, kRightSlotX + kKeyW / 2.0, 2.0);
    EXPECT_NEAR((arrows.top + arrows.bottom) / 2.0, kRightSlotY + kKeyH / 2.0, 2.0);
    // Its plate and rim fill the slot to the column's right side, and
    // nothing of it crosses into the top bar left of the column.
    const BrightPart rim = Bright(aim, 932, 0, 1024, 75, 350);
    EXPECT_NEAR(rim.right, kRightSlotX + kKeyW, 2);
    EXPECT_NEAR(rim.top, kRightSlotY - 1, 2);
    EXPECT_NEAR(rim.bottom, kRightSlotY + kKeyH, 2);
    int dark = 0;
    for (int y = 10; y < 46; ++y) {
        for (int x = 900; x < kRightSlotX - 1; ++x)
            dark += Brightness(aim, x, y) < 60;
    }
    EXPECT_LT(dark, 10) << "the key's dark plate left of the right column";
    // The camera's cover (no shot to replay yet) fills the left column's
    // slot.
    const BrightPart cover = Bright(aim, 5, 0, 90, 75, 350);
    EXPECT_NEAR(cover.left, kLeftSlotX - 1, 2);
    EXPECT_NEAR(cover.right, kLeftSlotX + kKeyW, 2);
    EXPECT_NEAR(cover.top, kLeftSlotY - 1, 2);
    EXPECT_NEAR(cover.bottom, kLeftSlotY + kKeyH, 2);
}

} // namespace
