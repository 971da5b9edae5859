#pragma once

// The game's levels as design functions: each stage has its own idea and
// look, its five levels vary the idea and grow harder, so the packs rise in
// difficulty from stage to stage. Stages 0-10 are the base pack, 11-22 the
// Quorls pack. The hidden levels are opened by typed code words.

#include "tools/bundle/LevelKit.h"

#include <string>
#include <vector>

namespace ZindleBundle {

const int STAGE_COUNT = 23;
const int LEVELS_PER_STAGE = 5;
const int FIRST_QUORLS_STAGE = 11;

struct LevelEntry {
    int mStage = 0;
    int mIndex = 0;     // within the stage
    std::string mFile;  // file name without folder and extension
    std::string mTitle; // display name
    int mAce = 0;       // ace score
};

// Every level of both packs in stage order (115 entries).
const std::vector<LevelEntry>& LevelEntries();
// The stage's display name and its one-line idea.
const char* StageName(int stage);
// Levels the code words open: file names only, not in the catalogue.
const std::vector<std::string>& HiddenLevels();

// The objects of a catalogued or hidden level; false for an unknown name.
bool BuildLevel(const std::string& file, LevelKit* kit);
// The shared base level: walls, the free-ball bucket with its rims and lid,
// the pyramid bumpers, the flippers and the fever buckets.
void BuildBaseLevel(LevelKit* kit);

} // namespace ZindleBundle
