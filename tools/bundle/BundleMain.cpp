// zindle-bundle BUNDLE_FOLDER [CONTACT_SHEET.png]
// zindle-bundle --check BUNDLE_FOLDER STAGE... ("hidden" for the hidden levels)
//
// Makes the game's content bundle in BUNDLE_FOLDER and, when asked, a contact
// sheet of every picture in it, with review sheets of the levels and the
// characters beside it. The check mode fires a fan of shots at each level of
// the given stages of a made bundle and fails when a level cannot be played
// whole. A build tool: its messages go to the console.

#include "tools/bundle/BundleBuilder.h"
#include "tools/bundle/CataloguePlan.h"
#include "tools/bundle/CharacterArt.h"
#include "tools/bundle/GameContent.h"
#include "tools/bundle/LevelDesigns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0)
        return Check(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zindle-bundle BUNDLE_FOLDER [CONTACT_SHEET.png]\n"
                             "       zindle-bundle --check BUNDLE_FOLDER STAGE...\n");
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
