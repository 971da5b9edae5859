/*
 * Builds the relative picture and sound paths of a bundle and its fixed list of music loops:
 * twelve numbered ones from a style table, then the opening loop and the one OdeToJoy() returns.
 */
#include "tools/bundle/BundlePlan.h"

#include <cstdio>

namespace ZindleBundle {

const char* const DISPLAY_PREFIX = "1024x768/";

std::string ImagePath(const std::string& name)
{
    return std::string("images/") + DISPLAY_PREFIX + name + ".png";
}

std::string SoundPath(const std::string& name)
{
    return "sounds/" + name + ".caf";
}

std::vector<MusicSpec> MusicLoops()
{
    std::vector<MusicSpec> loops;
    // Keys, modes and tempi vary so the level banks sound apart.
    static const struct {
        int mRoot;
        bool mMinor;
        double mTempo;
    } STYLES[12] = {{57, false, 112}, {60, false, 120}, {55, true, 100},  {62, false, 126},
                    {59, true, 108},  {53, false, 116}, {58, true, 104},  {61, false, 122},
                    {56, false, 110}, {54, true, 96},   {60, false, 100}, {55, false, 132}};
    for (int i = 0; i < 12; ++i) {
        MusicSpec design;
        char name[32];
        // The number is one-based and zero-padded, so row 0 becomes music/01.caf and row 11
        // music/12.caf.
        std::snprintf(name, sizeof name, "music/%02d.caf", i + 1);
        design.mPath = name;
        design.mRoot = STYLES[i].mRoot;
        design.mMinor = STYLES[i].mMinor;
        design.mTempo = STYLES[i].mTempo;
        design.mBars = 8;
        // Steps of 77 give each numbered loop a seed of its own, from 1000 to 1847.
        design.mSeed = 1000 + static_cast<uint32_t>(i) * 77;
        design.mDrums = i != 10; // the menu loop stays calm
        loops.push_back(design);
    }
    MusicSpec opening;
    opening.mPath = "music/opening.caf";
    // mMinor is not set for this loop, so it stays as MusicSpec initialises it.
    opening.mRoot = 60;
    opening.mTempo = 96;
    opening.mBars = 8;
    opening.mSeed = 4242;
    opening.mDrums = false;
    loops.push_back(opening);
    loops.push_back(OdeToJoy());
    return loops;
}

} // namespace ZindleBundle
