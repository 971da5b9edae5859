/*
 * Turns the level designs into a bundle's level files, backgrounds and thumbnail sheets, and reads
 * a finished bundle back to check its levels or draw a review sheet of them. BuildLevelContent
 * writes the level files first, since the thumbnails are drawn from those files and not from the
 * designs. Checking and the review sheet also load through ReadBack, so they show what the bundle
 * really holds. The base level is loaded once per run and handed along with each level.
 */
#include "tools/bundle/GameContent.h"

#include "tools/bundle/LevelArt.h"
#include "tools/bundle/LevelDesigns.h"
#include "tools/bundle/LevelFile.h"
#include "tools/bundle/ParallelWork.h"

#include <filesystem>

namespace ZindleBundle {

namespace {

namespace fs = std::filesystem;

std::string ContentJoin(const std::string& dir, const std::string& relative)
{
    return (fs::path(dir) / relative).string();
}

// The level-select sheets: 6 columns by 5 rows of one level each; the
// second sheet of a pack goes on where the first ends.
const int SHEET_COLUMNS = 6;
const int SHEET_ROWS = 5;

struct SheetPlan {
    const char* mId;
    int mFirstStage;
    int mFirstCel; // index of the pack's first level on this sheet
};

// A sheet holds 6 x 5 = 30 levels, so the second sheet of a pack starts at index 30. The first
// stage also tells the packs apart: 0 means the stages below FIRST_QUORLS_STAGE.
const SheetPlan SHEETS[4] = {
    {"IMAGE_LS_THUMBNAILS_ZINDLE", 0, 0},
    {"IMAGE_LS_THUMBNAILS_ZINDLE2", 0, SHEET_COLUMNS* SHEET_ROWS},
    {"IMAGE_LS_THUMBNAILS_QUORLS", FIRST_QUORLS_STAGE, 0},
    {"IMAGE_LS_THUMBNAILS_QUORLS2", FIRST_QUORLS_STAGE, SHEET_COLUMNS* SHEET_ROWS},
};

bool ReadBack(const std::string& dir, const std::string& name, ObjectList* objects, std::string* error)
{
    return ReadLevelFile(ContentJoin(dir, LevelFilePath(name)), objects, error);
}

bool WriteThumbnailSheets(const std::string& dir, BuildResult* result, ObjectList& base, std::string* error)
{
    for (const SheetPlan& plan : SHEETS) {
        const SheetItem* item = nullptr;
        for (const SheetItem& picture : result->mPictures)
            if (picture.mId == plan.mId)
                item = &picture;
        // A plan without the level-select sheets gets none.
        if (!item)
            continue;
        // An item with a width is a part of a larger picture; writing a whole sheet to its file
        // would overwrite the other parts.
        if (item->mWidth != 0) {
            *error = std::string(plan.mId) + " is not a picture of its own";
            return false;
        }
        Canvas sheet(SHEET_COLUMNS * THUMB_WIDTH, SHEET_ROWS * THUMB_HEIGHT);
        for (const LevelEntry& entry : LevelEntries()) {
            bool pack = plan.mFirstStage == 0 ? entry.mStage < FIRST_QUORLS_STAGE : entry.mStage >= FIRST_QUORLS_STAGE;
            if (!pack)
                continue;
            // Example: with 5 levels to a stage, stage 7, index 2 on a sheet starting at 30 gives
            // 7 x 5 + 2 - 30 = 7, which is column 1, row 1.
            int cel = (entry.mStage - plan.mFirstStage) * LEVELS_PER_STAGE + entry.mIndex - plan.mFirstCel;
            // Levels that belong on the pack's other sheet fall outside this range.
            if (cel < 0 || cel >= SHEET_COLUMNS * SHEET_ROWS)
                continue;
            ObjectList level;
            if (!ReadBack(dir, entry.mFile, &level, error))
                return false;
            DrawMiniature(sheet.Cr(), (cel % SHEET_COLUMNS) * THUMB_WIDTH, (cel / SHEET_COLUMNS) * THUMB_HEIGHT,
                          THUMB_WIDTH, THUMB_HEIGHT, entry.mStage, level, base);
        }
        if (!sheet.WritePng(ContentJoin(dir, item->mFile), error))
            return false;
    }
    return true;
}

} // namespace

std::string LevelFilePath(const std::string& name)
{
    return "levels/" + name + ".dat";
}

// No separator is added after DISPLAY_PREFIX, so the prefix must end with its own slash.
std::string LevelBackgroundPath(const std::string& name)
{
    return std::string("levels/") + DISPLAY_PREFIX + name + ".png";
}

bool BuildLevelContent(const std::string& dir, BuildResult* result, std::string* error)
{
    LevelKit baseKit;
    BuildBaseLevel(&baseKit);
    if (!WriteLevelFile(ContentJoin(dir, LevelFilePath("_base")), baseKit.Objects(), error))
        return false;

    struct Named {
        std::string mFile;
        int mStage, mIndex;
    };
    std::vector<Named> all;
    for (const LevelEntry& entry : LevelEntries())
        all.push_back({entry.mFile, entry.mStage, entry.mIndex});
    int hiddenIndex = 0;
    // Hidden levels have no stage of their own. They alternate between two stage numbers,
    // FIRST_QUORLS_STAGE - 1 and + 11, which here serve only to choose the background.
    for (const std::string& name : HiddenLevels())
        all.push_back({name, FIRST_QUORLS_STAGE - 1 + (hiddenIndex++ % 2) * 12, 4});

    // The game's object code is not made for threads: the levels are made one
    // after another. Their backgrounds are pictures alone, painted side by side.
    for (const Named& level : all) {
        // A fresh kit for each level, so no objects carry over from the one before.
        LevelKit kit;
        if (!BuildLevel(level.mFile, &kit)) {
            *error = "no design for level " + level.mFile;
            return false;
        }
        if (!WriteLevelFile(ContentJoin(dir, LevelFilePath(level.mFile)), kit.Objects(), error))
            return false;
    }
    // The list is complete by now and only read by the jobs. Each job paints its own canvas and
    // writes its own file, so they need no lock.
    bool painted = ParallelFor(
        all.size(),
        [&](size_t i, std::string* failure) {
            Canvas background = PaintBackground(all[i].mStage, all[i].mIndex);
            return background.WritePng(ContentJoin(dir, LevelBackgroundPath(all[i].mFile)), failure);
        },
        error);
    if (!painted)
        return false;

    // Must come after the level files are written, as the sheets read the base and the levels from
    // disk.
    ObjectList base;
    if (!ReadBack(dir, "_base", &base, error))
        return false;
    return WriteThumbnailSheets(dir, result, base, error);
}

std::vector<LevelCheckResult> CheckBundleLevels(const std::string& bundleDir, const std::vector<int>& stages, int shots,
                                                const std::function<void(const LevelCheckResult&)>& onLevel,
                                                std::string* error)
{
    std::vector<LevelCheckResult> results;
    ObjectList base;
    if (!ReadBack(bundleDir, "_base", &base, error))
        return results;
    std::vector<std::string> names;
    // Levels are checked in the order the stages are given; a stage listed twice is checked twice,
    // and one without levels adds nothing. Any negative number selects the hidden levels.
    for (int stage : stages) {
        if (stage < 0) {
            for (const std::string& name : HiddenLevels())
                names.push_back(name);
            continue;
        }
        for (const LevelEntry& entry : LevelEntries())
            if (entry.mStage == stage)
                names.push_back(entry.mFile);
    }
    for (const std::string& name : names) {
        ObjectList level;
        // An unreadable level becomes a result with the message as its problem and the run goes
        // on, so *error can be set even though results are returned.
        if (!ReadBack(bundleDir, name, &level, error)) {
            LevelCheckResult failed;
            failed.mName = name;
            failed.mProblems.push_back(*error);
            results.push_back(failed);
        } else {
            results.push_back(CheckLevel(name, level, base, shots));
        }
        // Called for failed reads as well, so onLevel must hold a function.
        onLevel(results.back());
    }
    return results;
}

// Unlike the check, this gives up at the first level that cannot be read.
bool WriteBundleLevelSheet(const std::string& bundleDir, const std::string& path, std::string* error)
{
    ObjectList base;
    if (!ReadBack(bundleDir, "_base", &base, error))
        return false;
    // Sized up front because the sheet entries keep pointers into this vector; growing it later
    // would move the lists and leave those pointers dangling.
    std::vector<ObjectList> levels(LevelEntries().size() + HiddenLevels().size());
    std::vector<SheetLevel> sheet;
    size_t i = 0;
    for (const LevelEntry& entry : LevelEntries()) {
        if (!ReadBack(bundleDir, entry.mFile, &levels[i], error))
            return false;
        // Labels count from 1: stage 0, index 0 is shown as 1-1 and its title.
        sheet.push_back({std::to_string(entry.mStage + 1) + "-" + std::to_string(entry.mIndex + 1) + " " + entry.mTitle,
                         entry.mStage, &levels[i]});
        ++i;
    }
    for (const std::string& name : HiddenLevels()) {
        if (!ReadBack(bundleDir, name, &levels[i], error))
            return false;
        // The hidden levels are all shown with stage 10 here, not with the alternating stages
        // their backgrounds are painted for.
        sheet.push_back({"hidden: " + name, 10, &levels[i]});
        ++i;
    }
    return WriteLevelSheet(sheet, base, path, error);
}

} // namespace ZindleBundle
