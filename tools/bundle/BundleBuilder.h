#pragma once

// Turns a bundle plan into the bundle folder: pictures, atlases, fonts,
// sounds, music, properties, the launch picture and the five resource maps.
//
// The bundle is made in a staging folder beside the target and moved into
// place only when every file was written, so a failed run never leaves a
// half bundle where the game looks. A folder at the target is replaced only
// when this tool made it (it carries the tool's marker file).

#include "tools/bundle/BundlePlan.h"
#include "tools/bundle/ContactSheet.h"

#include <string>
#include <vector>

namespace ZindleBundle {

// Name of the marker file at the top of every bundle folder.
extern const char* const BUNDLE_MARKER;
extern const int EFFECT_SAMPLE_RATE;
extern const int MUSIC_SAMPLE_RATE;

struct BuildResult {
    ResourceMapWriter mMaps;          // every record written
    std::vector<SheetItem> mPictures; // every picture, paths inside the bundle
    // Ids of the pictures still drawn as a labelled panel, not as what they show.
    std::vector<std::string> mPlaceholders;
};

// Builds the bundle into outDir, starting *result afresh; false with *error
// set on any failure.
bool BuildBundle(const BundlePlan& plan, const std::string& outDir, BuildResult* result, std::string* error);

} // namespace ZindleBundle
