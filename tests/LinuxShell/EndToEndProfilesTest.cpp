// Profiles, volumes, statistics and packs as a player meets them, walked in
// a real X window: a second profile made from the profile list, its volumes
// changed in the options, its statistics of both packs, the first profile
// picked again by its row, and the level picker's packs. The settings the
// walk changed are read back from the file the game wrote, and a second
// launch shows them again. A first profile whose save fails is said over
// the main menu, which does not cover the notice.

#include "support/EndToEndRoad.h"

#include "TandoAppFramework/Platform/PreferencesStore.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace XTest;

// "Not You? Tap Here" on the main menu; QUICK PLAY.
constexpr int kUserLinkX = 519, kUserLinkY = 133;
constexpr int kQuickPlayX = 870, kQuickPlayY = 247;
// The profile list: its second row, Create New User, OK.
constexpr int kSecondRowX = 667, kSecondRowY = 206;
constexpr int kCreateUserX = 623, kCreateUserY = 526;
constexpr int kListOkX = 476, kListOkY = 680;
// The options: the sound effects knob (the upper one), a point on its track
// left of it, the music knob, the track's left end, DONE.
constexpr int kSoundsTrackX = 650, kSoundsY = 176;
constexpr int kMusicKnobX = 801, kMusicY = 275;
constexpr const char* kMusicTrackStart = "530 275";
constexpr int kOptionsDoneX = 750, kOptionsDoneY = 547;
// The level picker: the second pack's button, then the first's; Main Menu.
constexpr int kPickerSecondPackX = 880, kPickerSecondPackY = 611;
constexpr int kPickerFirstPackX = 140, kPickerFirstPackY = 631;
constexpr int kPickerMenuX = 512, kPickerMenuY = 652;
// OK on a notice.
constexpr int kNoticeOkX = 512, kNoticeOkY = 452;

// Dialogs slide in frame by frame before they take keys and touches: the
// settle times, waited in frames, leave room for that. A name confirmed stamps the
// certificate for 130 frames, then the dialogs slide off: a touch before
// that is lost.
const std::vector<Step> kSteps = {
    {"01-loading", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
    {"02-first-profile", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog",
     5000, nullptr},
    {"", Act::TYPE, 0, 0, "Ada", Expect::RUNS, "", 500, nullptr},
    {"03-main-menu", Act::KEY, 0, 0, "Return", Expect::LOG, "Main menu shown", 8000, nullptr},
    // A second profile from the profile list becomes the current one.
    {"04-profile-list", Act::CLICK, kUserLinkX, kUserLinkY, nullptr, Expect::LOG, "Shown Tando::UserDialog", 5000,
     nullptr},
    {"05-second-profile", Act::CLICK, kCreateUserX, kCreateUserY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog",
     5000, nullptr},
    {"", Act::TYPE, 0, 0, "Bea", Expect::RUNS, "", 500, nullptr},
    {"06-welcome-second", Act::KEY, 0, 0, "Return", Expect::RUNS, "", 20000, nullptr},
    // Its volumes: the music knob dragged to the end of its track, a tap on
    // the sound effects track left of its knob.
    {"07-options", Act::CLICK, kOptionsX, kOptionsY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 5000, nullptr},
    {"08-music-off", Act::DRAG, kMusicKnobX, kMusicY, kMusicTrackStart, Expect::RUNS, "", 1500, nullptr},
    {"09-sounds-lower", Act::CLICK, kSoundsTrackX, kSoundsY, nullptr, Expect::RUNS, "", 1500, nullptr},
    {"", Act::CLICK, kOptionsDoneX, kOptionsDoneY, nullptr, Expect::RUNS, "", 2500, nullptr},
    // Its statistics of each pack through the pack chooser.
    {"10-pack-chooser", Act::CLICK, kStatsX, kStatsY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 5000,
     nullptr},
    {"11-statistics", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::AdventureScreen", 3000,
     nullptr},
    {"", Act::CLICK, kStatsBackX, kStatsBackY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 3000, nullptr},
    {"12-second-pack-statistics", Act::CLICK, kSecondPackX, kSecondPackY, nullptr, Expect::LOG,
     "Shown Tando::AdventureScreen", 3000, nullptr},
    {"", Act::CLICK, kStatsBackX, kStatsBackY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 3000, nullptr},
    {"", Act::CLICK, kChooserBackX, kChooserBackY, nullptr, Expect::RUNS, "", 3000, nullptr},
    // The first profile picked again by its row: the current one is first.
    {"13-two-profiles", Act::CLICK, kUserLinkX, kUserLinkY, nullptr, Expect::LOG, "Shown Tando::UserDialog", 5000,
     nullptr},
    {"14-first-picked", Act::CLICK, kSecondRowX, kSecondRowY, nullptr, Expect::RUNS, "", 1000, nullptr},
    {"15-welcome-first", Act::CLICK, kListOkX, kListOkY, nullptr, Expect::RUNS, "", 6000, nullptr},
    // The level picker's packs, one way and back.
    {"16-level-picker", Act::CLICK, kQuickPlayX, kQuickPlayY, nullptr, Expect::LOG, "Shown Tando::LevelScreen", 4000,
     nullptr},
    {"17-second-pack-levels", Act::CLICK, kPickerSecondPackX, kPickerSecondPackY, nullptr, Expect::RUNS, "", 3000,
     nullptr},
    {"18-first-pack-levels", Act::CLICK, kPickerFirstPackX, kPickerFirstPackY, nullptr, Expect::RUNS, "", 3000,
     nullptr},
    {"", Act::CLICK, kPickerMenuX, kPickerMenuY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
    {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
    // The next launch continues with the profile picked last and shows the
    // volumes as they were left.
    {"", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
    {"19-welcome-again", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 4000,
     nullptr},
    {"20-volumes-kept", Act::CLICK, kOptionsX, kOptionsY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 8000,
     nullptr},
    {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, "Shown Tando::NewUserDialog"},
};

class EndToEndProfilesTest : public EndToEndRoad {};

TEST_F(EndToEndProfilesTest, ASecondProfileItsVolumesStatisticsAndPacks)
{
    ASSERT_NO_FATAL_FAILURE(Walk(kSteps, "contact-sheet-profiles.png"));
    Tando::PreferenceValue value;
    ASSERT_TRUE(Setting("CurUser", &value));
    EXPECT_EQ(value.mBytes, "Ada") << "the profile picked last";
    ASSERT_TRUE(Setting("MusicVolume", &value));
    EXPECT_EQ(value.mInteger, 0) << "the music knob at the start of its track";
    ASSERT_TRUE(Setting("SfxVolume", &value));
    EXPECT_GT(value.mInteger, 10);
    EXPECT_LT(value.mInteger, 60) << "below the first launch's 85";
}

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Share of the band where a notice's text stands (the middle of the window)
// that is the notice's dark blue.
double NavyShare(const Screenshot& shot)
{
    int navy = 0, all = 0;
    for (int y = 310; y < std::min(390, shot.height); ++y) {
        for (int x = 220; x < std::min(800, shot.width); ++x) {
            const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * static_cast<size_t>(shot.width) + x) * 3];
            navy += p[2] > 70 && p[0] < 60 && p[1] < 60;
            ++all;
        }
    }
    return all ? static_cast<double>(navy) / all : 0.0;
}

// The save folder's name taken by a file: the first profile cannot be saved.
// The notice says so and stays over the main menu that slides in after the
// certificate; the game goes on and quits cleanly, and the file is left as
// it was.
TEST_F(EndToEndProfilesTest, AFirstProfileThatCannotBeSavedIsSaidOverTheMenu)
{
    const std::string userData = mFolder + "/data/zindle/userdata";
    std::filesystem::create_directories(mFolder + "/data/zindle");
    const std::vector<char> taken = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r', '\n'};
    {
        std::ofstream out(userData, std::ios::binary);
        out.write(taken.data(), static_cast<std::streamsize>(taken.size()));
        ASSERT_TRUE(out.good());
    }
    // Quitting writes the player's file with the settings: it fails too.
    mExpectedErrors = {"The settings could not be saved"};
    const std::vector<Step> enrolled = {
        {"01-loading", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
        {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog", 5000,
         nullptr},
        {"", Act::TYPE, 0, 0, "Ada", Expect::RUNS, "", 500, nullptr},
        // The menu slides in after the certificate's stamp: the picture once
        // it stands.
        {"02-notice-over-menu", Act::KEY, 0, 0, "Return", Expect::LOG, "Main menu shown", 8000, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(enrolled, "contact-sheet-first-save.png"));
    const std::string log = ReadFile(mLog);
    EXPECT_NE(log.find("Save Game Error: Your progress could not be saved"), std::string::npos) << log;
    // The notice's text stands on dark blue where the menu has sky and sun.
    EXPECT_GT(NavyShare(Picture("02-notice-over-menu")), 0.4) << "the notice is not on top of the menu";

    const std::vector<Step> quit = {
        {"03-main-menu", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
        {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(quit, "contact-sheet-first-save.png"));
    const Screenshot notice = Picture("02-notice-over-menu").Crop(312, 280, 400, 200);
    EXPECT_GT(notice.Difference(Picture("03-main-menu").Crop(312, 280, 400, 200)), 0.5) << "OK took the notice away";
    EXPECT_EQ(Bytes(userData), taken) << "the file in the save folder's place is untouched";
}

} // namespace
