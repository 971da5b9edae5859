// The 29 achievements, derived from the current profile's progress and
// reported whole whenever the achievement list has been loaded. This platform
// has no game service: a report is kept in a file of the player's data
// folder, one identifier a line, each once.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Records/PlayerInfo.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/TrackerFunctions.h"

#include <fstream>
#include <sstream>

namespace Tando {

namespace {

// Turns the current profile's progress into achievement indexes, maps each index through a fixed
// table to an identifier, and adds that identifier to a text file unless it is already listed. A
// sync recomputes the whole set from the profile and keeps no record of what was sent, relying on
// the file lookup to drop repeats. Each report rereads the file, so one that failed to be written
// is tried again at the next sync. A separate marker file remembers whether the sign-in notice was
// already asked about.
struct AchievementInfo {
    const wchar_t* mName;
    // The string kept in the achievements file; changing one makes players' existing entries stop
    // matching, so it would be recorded again.
    const char* mIdentifier;
};

// Position is meaning here: the sync picks entries by index, so reordering or inserting rows would
// report the wrong achievements.
const AchievementInfo ACHIEVEMENTS[GalvorApp::ACHIEVEMENT_COUNT] = {
    {L"First Torvek", "Zindle_HD_First_Torvek"},
    {L"Mulitball Madness", "Zindle_HD_Multiball_Madness"},
    {L"Eye of the Pyramid", "Zindle_HD_Eye_of_the_Pyramid"},
    {L"Big Bang", "Zindle_HD_Big_Bang"},
    {L"Flipper Maniac", "Zindle_HD_Flipper_Maniac"},
    {L"Spooktacular", "Zindle_HD_Spooktacular"},
    {L"Flower Power", "Zindle_HD_Flower_Power"},
    {L"Hat Trick", "Zindle_HD_Hat_Trick"},
    {L"Hot Stuff", "Zindle_HD_Hot_Stuff"},
    {L"Zen Maniac", "Zindle_HD_Zen_Maniac"},
    {L"Zindle Graduate", "Zindle_HD_Zindle_Graduate"},
    {L"Zindle Professor", "Zindle_HD_Zindle_Professor"},
    {L"Zindle Doctor", "Zindle_HD_Zindle_Doctor"},
    {L"Ace of Zindle", "Zindle_HD_Ace_of_Zindle"},
    {L"Undercover Unicorn", "Zindle_HD_Undercover_Unicorn"},
    {L"Rad Scientist", "Zindle_HD_Rad_Scientist"},
    {L"Impressive Painter", "Zindle_HD_Impressive_Painter"},
    {L"Circus Daredevil", "Zindle_HD_Circus_Daredevil"},
    {L"Perfect Bowler", "Zindle_HD_Perfect_Bowler"},
    {L"Raging Haiju", "Zindle_HD_Raging_Kaiju"},
    {L"World Traveler", "Zindle_HD_World_Traveler"},
    {L"Firefighter", "Zindle_HD_Firefighter"},
    {L"Treasure Hunter", "Zindle_HD_Treasure_Hunter"},
    {L"Rock Legend", "Zindle_HD_Rock_Legend"},
    {L"Power Surge", "Zindle_HD_Power_Surge"},
    {L"Quorls Graduate", "Zindle_HD_Quorls_Graduate"},
    {L"Quorls Doctor", "Zindle_HD_Quorls_Doctor"},
    {L"Quorls Professor", "Zindle_HD_Quorls_Professor"},
    {L"Ace of Aces", "Zindle_HD_Ace_of_Aces"},
};

// Larger files are not ours: a report list is a few hundred bytes.
constexpr size_t MAX_REPORT_FILE = 64 * 1024;

} // namespace

std::string GalvorApp::GetAchievementGameCenterID(int index)
{
    // An index outside the table gives an empty string, which ReportAchievement refuses.
    if (index < 0 || index >= ACHIEVEMENT_COUNT)
        return std::string();
    return ACHIEVEMENTS[index].mIdentifier;
}

std::string GalvorApp::AchievementsPath()
{
    return GetDocumentsDir() + "achievements.txt";
}

// Returns true when the identifier is in the file, whether just added or there before. The
// platform call comes ahead of the file check, so it is repeated for known identifiers too.
bool GalvorApp::ReportAchievement(const std::string& identifier)
{
    if (identifier.empty())
        return false;
    // The platform's own service, should one exist, hears of it too.
    GameCenter_ReportAchievementIdentifier(identifier);

    std::string text;
    Buffer buffer;
    if (ReadBufferFromFile(AchievementsPath(), &buffer)) {
        // Checked before anything is written, so an oversized file is left untouched.
        if (static_cast<size_t>(buffer.GetDataLen()) > MAX_REPORT_FILE) {
            Log(LogLevel::Warning, "App", "The achievements file is too large; not written");
            return false;
        }
        text.assign(reinterpret_cast<const char*>(buffer.GetDataPtr()), static_cast<size_t>(buffer.GetDataLen()));
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Whole lines are compared, so an identifier that is merely part of another does not
        // match.
        if (line == identifier)
            return true;
    }
    // Without this, a last line lacking its newline would fuse with the new identifier.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    text += identifier + "\n";
    // The full list is written back, old lines included, not just the new one.
    if (!WriteBytesToFile(AchievementsPath(), text.data(), text.size())) {
        Log(LogLevel::Warning, "App", "Achievement %s could not be recorded", identifier.c_str());
        return false;
    }
    Log(LogLevel::Info, "App", "Achievement %s recorded", identifier.c_str());
    return true;
}

void GalvorApp::SyncGameCenterAchievements()
{
    if (!mCurProfile)
        return;
    const PlayerInfo& p = *mCurProfile;
    // The result is dropped, so one failed report does not stop the others.
    auto report = [this](int index) { ReportAchievement(GetAchievementGameCenterID(index)); };
    // The cap keeps badges within indexes 0 to 9; a count of 3 reports 0, 1 and 2.
    for (int i = 0; i < p.mBadgeCount && i < 10; ++i)
        report(i);
    // Ranks follow the badges: rank 2 reports 10 and 11.
    for (int i = 0; i < p.mRank && i < 3; ++i)
        report(10 + i);
    if (p.mAceAwardShown)
        report(13);
    const int furthestSecond = p.mPacks[1].mMaxStage;
    // Stages below 12 earn nothing here; a furthest stage of 14 reports 14, 15 and 16.
    for (int s = 12; s <= furthestSecond && s + 2 <= 25; ++s)
        report(s + 2);
    for (int i = 25; i <= 28; ++i) {
        const size_t flag = static_cast<size_t>(i - 25);
        // The size test must come first, as the trophy list may hold fewer than four entries.
        if (flag < p.mQuorlsTrophies.size() && p.mQuorlsTrophies[flag] != 0)
            report(i);
    }
    AppDidSyncWithGameCenterAchievements();
}

// Asking changes the state: a call that finds no marker writes it and returns false.
bool GalvorApp::IsGameCenterUserNotifed()
{
    const std::string path = GetDocumentsDir() + "game_center.dat";
    Buffer buffer;
    if (ReadBufferFromFile(path, &buffer))
        return true;
    if (!WriteBytesToFile(path, "", 0))
        Log(LogLevel::Warning, "App", "The sign-in marker could not be written");
    return false;
}

} // namespace Tando
