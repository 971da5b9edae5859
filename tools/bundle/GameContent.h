#pragma once

// The game's content that is made from the levels and the game's tables
// rather than from the resource catalogue: the level files and the shared
// base level, each level's background, the level-select thumbnail sheets
// drawn from the real levels, and the review sheets of levels.

#include "tools/bundle/BundleBuilder.h"
#include "tools/bundle/LevelCheck.h"

#include <functional>
#include <string>
#include <vector>

namespace ZindleBundle {

std::string LevelFilePath(const std::string& name);       // levels/<name>.dat
std::string LevelBackgroundPath(const std::string& name); // levels/1024x768/<name>.png

// Writes the levels, backgrounds and thumbnail sheets into the bundle being
// made in dir; the thumbnail sheets replace the plan's pictures of the same
// ids, which must be pictures of their own (a plan without them gets none).
bool BuildLevelContent(const std::string& dir, BuildResult* result, std::string* error);

// Reads the base level and the given stages' levels back from a bundle and
// fires the shot fan at each, telling onLevel each result as it comes; stage
// -1 stands for the hidden levels. Empty, with *error set, without a base.
std::vector<LevelCheckResult> CheckBundleLevels(const std::string& bundleDir, const std::vector<int>& stages, int shots,
                                                const std::function<void(const LevelCheckResult&)>& onLevel,
                                                std::string* error);

// The review sheet of every level, read back from the bundle.
bool WriteBundleLevelSheet(const std::string& bundleDir, const std::string& path, std::string* error);

} // namespace ZindleBundle
