// The road a player walks through the built game: a table of steps played
// in a real X window of its own with the real pointer and keyboard, on a
// fixed clock and seed. Each step acts (a click, typing, a launch) and names
// what must follow: a line of the game's log (screens and dialogs announce
// themselves as "Shown <class>" at debug level) or the program's end. Every
// screen passed is saved as a picture, and all of them as a contact sheet
// beside the bundle's. A walk fails on a crash, a sanitizer report, a log
// line at error level or a screen that does not appear.
//
// Each end-to-end program is a fixture of this class with its own table;
// a new screen is a new row: what to press, where, and the line that says
// it is up.

#pragma once

#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace XTest {

// Points of the 1024x768 window, as the layout puts them.
constexpr int kLoadingPlayX = 512, kLoadingPlayY = 605;
constexpr int kQuitX = 870, kQuitY = 661;
constexpr int kQuitYesX = 425, kQuitYesY = 507;
// The main menu's small buttons.
constexpr int kStatsX = 224, kStatsY = 650;
constexpr int kTrophiesX = 479, kTrophiesY = 650;
constexpr int kOptionsX = 479, kOptionsY = 722;
constexpr int kReplaysX = 224, kReplaysY = 722;
constexpr int kAdventureX = 870, kAdventureY = 108;
// The options dialog.
constexpr int kHelpX = 308, kHelpY = 365;
constexpr int kCreditsX = 299, kCreditsY = 570;
// The help screen's OK, the credits' BACK.
constexpr int kHelpOkX = 512, kHelpOkY = 674;
constexpr int kCreditsBackX = 180, kCreditsBackY = 610;
// The pack chooser: the first pack, the second, Back.
constexpr int kFirstPackX = 560, kFirstPackY = 258;
constexpr int kSecondPackX = 560, kSecondPackY = 418;
constexpr int kChooserBackX = 512, kChooserBackY = 602;
// Back on the statistics screen and in the first trophy room, Continue in
// the second.
constexpr int kStatsBackX = 512, kStatsBackY = 686;
constexpr int kRoomBackX = 512, kRoomBackY = 696;
constexpr int kRoomContinueX = 505, kRoomContinueY = 735;
// The story screen: a tap on its page, NEXT.
constexpr int kStoryTapX = 600, kStoryTapY = 450;
constexpr int kStoryNextX = 853, kStoryNextY = 610;
// DONE on the character dialog; the board's FIRE button.
constexpr int kCharacterDoneX = 825, kCharacterDoneY = 632;
// The level intro's one button: NEXT on its hints page, then OK.
constexpr int kIntroButtonX = 509, kIntroButtonY = 668;
constexpr int kFireX = 970, kFireY = 662;
// The level picker: the first level of the first stage (the row above it is
// the random pick's bar). PLAY on a details card.
constexpr int kFirstLevelX = 160, kFirstLevelY = 263;
constexpr int kCardPlayX = 758, kCardPlayY = 603;
// A tap on the field, clear of the board's buttons.
constexpr int kFieldTapX = 400, kFieldTapY = 400;
// The board's MENU; the in-game menu's MAIN MENU; Leave on the question
// that follows a game with a shot in it.
constexpr int kBoardMenuX = 42, kBoardMenuY = 668;
constexpr int kGameMainMenuX = 270, kGameMainMenuY = 586;
constexpr int kLeaveX = 354, kLeaveY = 440;

// What a step does before it checks what follows.
// CLOSE asks the program to end as the desktop does (SIGTERM), for screens
// with no way back to the main menu's Quit. SHOOT plays on: each time the
// autoplay hook has aimed a turn ("Autoplay aimed"), FIRE is pressed, and
// when a won level waits for a tap ("Tap to Continue shown") the field is
// tapped, until the awaited line comes. A LAUNCH with a text adds it to the
// environment ("NAME=value"), or, when it starts with "--", to the command
// line ("--option value"). DRAG slides the pressed pointer from the
// step's point to the one in its text ("x y"). WATCH waits as WAIT does, then
// watches the part of the window its text names ("x y width height"): it
// must change (a tally counting, a replay playing) and then stand still for
// the step's settle time; the picture is the still one. AIM waits as WAIT
// does, then finds on the picture the aiming guide's first stretch along the
// angle the last "Autoplay aimed" line names. FLIGHT presses FIRE at the
// step's point and follows the shot until the next aim: the ball's picture
// (as the bundle holds it) must be found, away from the launcher, in most
// frames from its first sight to its last; the picture is one of those.
enum class Act { LAUNCH, CLICK, TYPE, KEY, WAIT, CLOSE, SHOOT, DRAG, WATCH, AIM, FLIGHT };
// What must follow: a log line, the program's clean end, or only that it
// still runs.
enum class Expect { LOG, EXIT, RUNS };

struct Step {
    const char* name; // also the picture's name; empty: no picture
    Act act;
    int x, y;           // CLICK: the window point
    const char* text;   // TYPE: the text; KEY: the key name
    Expect expect;      // LOG: `line` appears in this run's log
    const char* line;   //
    int settleMs;       // time for slides and stamps before the picture at the game's full speed (waited in its frames)
    const char* absent; // a line this launch's log must not have by then, or null
};

// A new player "Ada" from the first launch (autoplay on) to the adventure's
// first shot played and the next one aimed; pictures "01-loading" and
// "02-after-shot". Walked first, then the road's own steps.
extern const std::vector<Step> kNewPlayerFirstShot;

class EndToEndRoad : public testing::Test {
protected:
    void SetUp() override;

    // extra: "NAME=value" added to the environment, "--option value" to the
    // command line, or null.
    void Launch(const char* extra);

    // Plays the steps in order; the screens' pictures go to a contact sheet
    // named `sheet` (a file name) in the build's LinuxShell folder. A road
    // walked in parts (to look at the player's files between them) names
    // the same sheet each time: it holds every part's screens.
    void Walk(const std::vector<Step>& steps, const std::string& sheet);

    // A start several cases of a program share: the parts are walked, in
    // order, by the first case that asks for this start (the last part must
    // end the program), and the player's files they leave (data and
    // settings) are kept; a later case of the same program that asks for it
    // begins from a copy of those files instead. Keyed by `name` within the
    // test suite.
    void SharedStart(const std::string& name, const std::vector<const std::vector<Step>*>& parts,
                     const std::string& sheet);

    // The log of this launch from the last step's mark on.
    std::string Fresh() const;

    // The value the game left in its settings file, or false.
    bool Setting(const char* key, Tando::PreferenceValue* value) const;

    // The picture of the step of that name taken so far; empty when none.
    Screenshot Picture(const std::string& name) const;

    std::string mFolder; // this run's home: data, config, logs, pictures
    // Error-level log lines holding one of these are what the walk provoked
    // (a save on a full disk), not faults.
    std::vector<std::string> mExpectedErrors;
    std::string mLog;
    size_t mLogMark = 0;
    int mLaunches = 0;
    XSession mX;

private:
    void PlayStep(const Step& step);
    // Waits a third of the row's settle time in the game's frames, then
    // until two captures some frames apart are equal, for at most as many
    // frames again.
    void Settle(int settleMs);
    // WATCH: the named part of the window changes, then stands still.
    void Watch(const Step& step);
    // AIM: the guide is drawn where the logged aim puts it.
    void CheckGuide(const Screenshot& shot);
    // FLIGHT: the ball is seen through the shot; the frame to keep.
    void Follow(const Step& step, Screenshot* kept);

    std::vector<Screenshot> mShots; // every screen passed so far
    std::vector<std::string> mShotNames;
};

} // namespace XTest
