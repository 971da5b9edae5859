// zindle-bundle BUNDLE_FOLDER [CONTACT_SHEET.png]
// zindle-bundle --check BUNDLE_FOLDER STAGE... ("hidden" for the hidden levels)
// zindle-bundle --play BUNDLE_FOLDER OUT_FOLDER [JOBS [SEEDS [FIRST_SEED]]]
//
// Makes the game's content bundle in BUNDLE_FOLDER and, when asked, a contact
// sheet of every picture in it, with review sheets of the levels and the
// characters beside it. The check mode fires a fan of shots at each level of
// the given stages of a made bundle and fails when a level cannot be played
// whole. The play mode plays every level to its end with the game's own
// shot search, JOBS levels at once (one a processor when not given), each
// with SEEDS seeds (10 when not given) from the seed sequence's index
// FIRST_SEED on (0 when not given), writes the table of wins and its plot
// into OUT_FOLDER, and fails when a level is not won often enough or, on 30
// seeds or more, when the stages do not rise. A build tool: its messages go
// to the console.

#include "tools/bundle/BundleBuilder.h"
#include "tools/bundle/CataloguePlan.h"
#include "tools/bundle/CharacterArt.h"
#include "tools/bundle/GameContent.h"
#include "tools/bundle/LevelDesigns.h"
#include "tools/bundle/PlayThrough.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

const int CHECK_SHOTS = 720;

// A review sheet's path beside the contact sheet: "x.png" gives "x-levels.png".
std::string Beside(const std::string& sheet, const char* suffix)
{
    std::filesystem::path path(sheet);
    return (path.parent_path() / (path.stem().string() + suffix + path.extension().string())).string();
}

int Check(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: zindle-bundle --check BUNDLE_FOLDER STAGE...\n");
        return 2;
    }
    std::vector<int> stages;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "hidden") == 0) {
            stages.push_back(-1);
            continue;
        }
        char* end = nullptr;
        long stage = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || stage < 0 || stage >= ZindleBundle::STAGE_COUNT) {
            std::fprintf(stderr, "zindle-bundle: no stage %s\n", argv[i]);
            return 2;
        }
        stages.push_back(static_cast<int>(stage));
    }
    // One line a level as it is done, so a slow run shows its progress.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string error;
    int failed = 0;
    int zids = 0, least = CHECK_SHOTS + 1;
    double mean = 0.0;
    std::string leastLevel;
    auto report = [&](const ZindleBundle::LevelCheckResult& r) {
        std::printf("%-16s %3d zids, touched by %6.1f shots on average, least by %3d (at %.0f, %.0f)%s\n",
                    r.mName.c_str(), r.mZids, r.mMeanTouches, r.mLeastTouches, static_cast<double>(r.mLeastX),
                    static_cast<double>(r.mLeastY), r.Passed() ? "" : "  FAILED");
        for (const std::string& problem : r.mProblems)
            std::printf("    %s\n", problem.c_str());
        failed += r.Passed() ? 0 : 1;
        zids += r.mZids;
        mean += r.mMeanTouches * r.mZids;
        if (r.mLeastTouches < least) {
            least = r.mLeastTouches;
            leastLevel = r.mName;
        }
    };
    std::vector<ZindleBundle::LevelCheckResult> results =
        ZindleBundle::CheckBundleLevels(argv[2], stages, CHECK_SHOTS, report, &error);
    if (results.empty()) {
        std::fprintf(stderr, "zindle-bundle: %s\n", error.c_str());
        return 1;
    }
    bool basePack = false, quorlsPack = false;
    for (int stage : stages) {
        basePack = basePack || (stage >= 0 && stage < ZindleBundle::FIRST_QUORLS_STAGE);
        quorlsPack = quorlsPack || stage >= ZindleBundle::FIRST_QUORLS_STAGE;
    }
    const char* pack = basePack && quorlsPack ? "both packs" : basePack ? "base pack" : "Quorls pack";
    std::printf("summary (%s): %zu levels, %d failed, %d shots each; %d zids touched by %.1f shots on average; "
                "least-touched zid in %s, by %d shots\n",
                pack, results.size(), failed, CHECK_SHOTS, zids, zids ? mean / zids : 0.0, leastLevel.c_str(), least);
    return failed == 0 ? 0 : 1;
}

// One level's games, one line each on stdout: the child of --play. The
// player's files go to a folder of its own that goes with it.
int PlayOneLevel(const std::string& bundleDir, const std::string& file, int seedCount, int firstSeed)
{
    const ZindleBundle::LevelEntry* entry = nullptr;
    for (const ZindleBundle::LevelEntry& e : ZindleBundle::LevelEntries())
        if (e.mFile == file)
            entry = &e;
    if (!entry) {
        std::fprintf(stderr, "zindle-bundle: no level %s\n", file.c_str());
        return 2;
    }
    char home[] = "/tmp/zindle-play-XXXXXX";
    if (!mkdtemp(home)) {
        std::fprintf(stderr, "zindle-bundle: no scratch folder\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", home, 1);
    setenv("XDG_CONFIG_HOME", home, 1);
    const std::vector<unsigned> seeds = ZindleBundle::PlaySeeds(seedCount, firstSeed);
    std::vector<ZindleBundle::PlayedGame> games;
    std::string error;
    const bool played = ZindleBundle::PlayLevel(bundleDir, *entry, seeds, &games, &error);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (!played) {
        // The parent reads stdout alone.
        std::printf("zindle-bundle: %s\n", error.c_str());
        return 1;
    }
    std::fputs(ZindleBundle::FormatGames(games).c_str(), stdout);
    return 0;
}

bool WriteText(const std::string& path, const std::string& text, std::string* error)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

int Play(const std::string& bundleDir, const std::string& outDir, size_t jobs, int seedCount, int firstSeed)
{
    std::vector<ZindleBundle::LevelPlays> plays;
    std::string error;
    std::error_code made;
    std::filesystem::create_directories(outDir, made);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", made).string();
    if (self.empty() || !ZindleBundle::PlayAllLevels(self, bundleDir, seedCount, firstSeed, &plays, &error, jobs)) {
        std::fprintf(stderr, "zindle-bundle: %s\n", error.c_str());
        return 1;
    }
    const std::string table = ZindleBundle::PlayTable(plays);
    const std::filesystem::path out(outDir);
    if (!WriteText((out / "playthrough.txt").string(), table, &error) ||
        !WriteText((out / "playthrough.csv").string(), ZindleBundle::PlayCsv(plays), &error) ||
        !ZindleBundle::WritePlayPlot(plays, (out / "playthrough.png").string(), &error)) {
        std::fprintf(stderr, "zindle-bundle: %s\n", error.c_str());
        return 1;
    }
    std::printf("%d seeds a level, from index %d\n", seedCount, firstSeed);
    std::fputs(table.c_str(), stdout);
    const std::vector<std::string> verdicts = ZindleBundle::JudgePlays(plays);
    for (const std::string& verdict : verdicts)
        std::printf("FAILED: %s\n", verdict.c_str());
    return verdicts.empty() ? 0 : 1;
}

// A whole number from least to most, or false after saying why.
bool ReadCount(const char* text, long least, long most, const char* what, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    if (*end != '\0' || end == text || *value < least || *value > most) {
        std::fprintf(stderr, "zindle-bundle: %s is not a number of %s from %ld to %ld\n", text, what, least, most);
        return false;
    }
    return true;
}

const long MOST_SEEDS = 1000;

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0)
        return Check(argc, argv);
    if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "--play-level") == 0) {
        long seeds = ZindleBundle::PLAY_SEEDS, first = 0;
        if (argc == 6 && (!ReadCount(argv[4], 1, MOST_SEEDS, "seeds", &seeds) ||
                          !ReadCount(argv[5], 0, MOST_SEEDS * 1000, "the first seed", &first)))
            return 2;
        return PlayOneLevel(argv[2], argv[3], static_cast<int>(seeds), static_cast<int>(first));
    }
    if (argc >= 4 && argc <= 7 && std::strcmp(argv[1], "--play") == 0) {
        long jobs = 0, seeds = ZindleBundle::PLAY_SEEDS, first = 0;
        if ((argc >= 5 && !ReadCount(argv[4], 1, 1024, "jobs", &jobs)) ||
            (argc >= 6 && !ReadCount(argv[5], 1, MOST_SEEDS, "seeds", &seeds)) ||
            (argc >= 7 && !ReadCount(argv[6], 0, MOST_SEEDS * 1000, "the first seed", &first)))
            return 2;
        return Play(argv[2], argv[3], static_cast<size_t>(jobs), static_cast<int>(seeds), static_cast<int>(first));
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zindle-bundle BUNDLE_FOLDER [CONTACT_SHEET.png]\n"
                             "       zindle-bundle --check BUNDLE_FOLDER STAGE...\n"
                             "       zindle-bundle --play BUNDLE_FOLDER OUT_FOLDER [JOBS [SEEDS [FIRST_SEED]]]\n");
        return 2;
    }
    std::string outDir = argv[1];
    ZindleBundle::BuildResult result;
    std::string error;
    if (!ZindleBundle::BuildBundle(ZindleBundle::CataloguePlan(), outDir, &result, &error)) {
        std::fprintf(stderr, "zindle-bundle: %s\n", error.c_str());
        return 1;
    }
    // Pictures still waiting to be drawn as what they show.
    std::printf("placeholders remaining: %zu\n", result.mPlaceholders.size());
    if (argc == 3) {
        std::vector<ZindleBundle::SheetItem> items = result.mPictures;
        for (ZindleBundle::SheetItem& item : items)
            item.mFile = (std::filesystem::path(outDir) / item.mFile).string();
        if (!ZindleBundle::WriteContactSheet(items, argv[2], &error) ||
            !ZindleBundle::WriteBundleLevelSheet(outDir, Beside(argv[2], "-levels"), &error) ||
            !ZindleBundle::WriteCharacterSheet(Beside(argv[2], "-characters"), &error)) {
            std::fprintf(stderr, "zindle-bundle: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
