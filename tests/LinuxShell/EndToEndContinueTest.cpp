// Quitting in the middle of a level and coming back, walked in a real X
// window: a new player fires the adventure's first shot, leaves the level
// through the board's menu (the game is kept) and quits with the main menu's
// Quit, and the program ends cleanly. The next launch, with the same player
// folders, starts at the main menu, and the adventure offers the level in
// progress, which continues where the player left it. (Two launches under
// the sanitizers on a busy machine: the road stays short.)

#include "support/EndToEndRoad.h"

#include "TandoAppFramework/Platform/PreferencesStore.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace XTest;

// Continue on the question of a level in progress.
constexpr int kContinueX = 339, kContinueY = 575;

// The first launch, after the new player's first shot: out through the
// board's menu, and the game's own Quit.
const std::vector<Step> kPlayAndQuit = {
    {"03-board-menu", Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000,
     nullptr},
    {"04-leave-game", Act::CLICK, kGameMainMenuX, kGameMainMenuY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog",
     3000, nullptr},
    {"05-main-menu", Act::CLICK, kLeaveX, kLeaveY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
    {"06-quit-question", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
};

// The next launch: no board was up at the quit, so the main menu follows
// the loading screen; the adventure asks about the level in progress and
// Continue brings back its board as it was left, aiming the next shot.
const std::vector<Step> kContinue = {
    {"07-loading-again", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
    {"08-main-menu-again", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 3000,
     "Shown Tando::NewUserDialog"},
    {"", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"09-continue-question", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::ContinueDialog",
     3000, "Shown Tando::StoryScreen"},
    // The board comes back aiming, with no character to pick first.
    {"10-continued", Act::CLICK, kContinueX, kContinueY, nullptr, Expect::LOG, "Autoplay aimed", 2000,
     "Shown Tando::CharacterDialog"},
    {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr},
};

class EndToEndContinueTest : public EndToEndRoad {};

// The ball tube under its glass, where the balls left stand in a column.
constexpr int kTubeX = 925, kTubeY = 263, kTubeW = 72, kTubeH = 324;

// Share of the tube's pixels that differ by more than a little between the
// two screens, and the number of distinct brightness steps in the first.
void CompareTubes(const Screenshot& a, const Screenshot& b, double* differing, int* shades)
{
    int changed = 0;
    bool seen[64] = {};
    for (int y = kTubeY; y < kTubeY + kTubeH; ++y) {
        for (int x = kTubeX; x < kTubeX + kTubeW; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 3;
            int sa = 0, sb = 0;
            for (size_t c = 0; c < 3; ++c) {
                sa += a.rgb[i + c];
                sb += b.rgb[i + c];
            }
            changed += std::abs(sa - sb) > 60;
            seen[sa * 64 / (3 * 256)] = true;
        }
    }
    *differing = static_cast<double>(changed) / (kTubeW * kTubeH);
    *shades = 0;
    for (bool s : seen)
        *shades += s;
}

TEST_F(EndToEndContinueTest, QuitsFromALevelAndContinuesItAtTheNextLaunch)
{
    ASSERT_NO_FATAL_FAILURE(Walk(kNewPlayerFirstShot, "contact-sheet-continue.png"));
    ASSERT_NO_FATAL_FAILURE(Walk(kPlayAndQuit, "contact-sheet-continue.png"));
    // Quitting wrote the resume state: no board was up (the level was left
    // first), so the next launch starts at the main menu.
    Tando::PreferenceValue value;
    ASSERT_TRUE(Setting("RestoreLocation", &value));
    EXPECT_EQ(value.mInteger, 0);
    ASSERT_TRUE(Setting("CurUser", &value));
    EXPECT_EQ(value.mBytes, "Ada");
    Walk(kContinue, "contact-sheet-continue.png");
    // The continued board opens on the aiming dial's ribbed wheel, where the
    // tube stood before the quit.
    const Screenshot left = Picture("02-after-shot");
    const Screenshot continued = Picture("10-continued");
    ASSERT_EQ(left.width, 1024);
    ASSERT_EQ(left.height, 768);
    ASSERT_EQ(continued.width, 1024);
    ASSERT_EQ(continued.height, 768);
    double differing = 1.0;
    int shades = 0;
    CompareTubes(continued, left, &differing, &shades);
    EXPECT_GT(differing, 0.3) << "the dial has taken the tube's place";
    EXPECT_GT(shades, 8) << "the wheel's ribs, not a flat cover";
}

} // namespace
