#pragma once

// Everything a bundle holds, as data: which pictures, atlases, fonts, sounds
// and music to make, under which ids and groups, and how each is drawn or
// synthesised. The builder turns a plan into files; the plan comes from the
// resource catalogue (one entry per catalogued id).

#include "tools/bundle/FontBaker.h"
#include "tools/bundle/MusicComposer.h"
#include "tools/bundle/PictureSpec.h"
#include "tools/bundle/PropertiesWriter.h"
#include "tools/bundle/ResourceMapWriter.h"
#include "tools/bundle/SoundSynth.h"

#include <string>
#include <vector>

namespace ZindleBundle {

// A picture with a file of its own. The record's path is where the PNG goes;
// its rows and columns should match the picture's cel grid.
struct PlannedImage {
    MapImage mRecord;
    PictureSpec mPicture;
};

// One rectangle of an atlas; the builder places it and fills in the
// rectangle. Its cel grid is the picture's.
struct PlannedAtlasEntry {
    std::string mId;
    PictureSpec mPicture;
    int mAnimType = 0;
    int mFrameDelay = 1;
};

// An atlas picture and its entries; the entries join the atlas's group.
struct PlannedAtlas {
    MapImage mRecord;
    std::vector<PlannedAtlasEntry> mEntries;
};

struct PlannedFont {
    std::string mId, mGroup;
    std::string mTags;
    FontSpec mFont;
};

struct PlannedSound {
    std::string mId, mGroup;
    SoundSpec mSound;
    double mVolume = -1.0;
};

struct BundlePlan {
    std::vector<PlannedImage> mImages;
    std::vector<PlannedAtlas> mAtlases;
    std::vector<PlannedFont> mFonts;
    std::vector<PlannedSound> mSounds;
    std::vector<MusicSpec> mMusic;
    std::vector<PropertyValue> mProperties;
};

// Paths of the display class the bundle is made for.
extern const char* const DISPLAY_PREFIX;        // "1024x768/"
std::string ImagePath(const std::string& name); // images/1024x768/<name>.png
std::string SoundPath(const std::string& name); // sounds/<name>.caf

// The fourteen music loops, whose file names are fixed.
std::vector<MusicSpec> MusicLoops();

} // namespace ZindleBundle
