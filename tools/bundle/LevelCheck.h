#pragma once

// Whether a level can be played: every zid lies inside the play area, no
// solid object overlaps another or a wall, the launcher's start area is
// clear, and a fan of single shots across the launcher's whole range, run
// through the game's own physics, touches every zid at least once (a
// ricochet counts).

#include "tools/bundle/LevelKit.h"

#include <string>
#include <vector>

namespace ZindleBundle {

struct LevelCheckResult {
    std::string mName;
    std::vector<std::string> mProblems; // empty when the level passes
    int mShots = 0;
    int mZids = 0;
    int mUntouched = 0;
    int mLeastTouches = 0; // shots touching the least-touched zid
    float mLeastX = 0.0f;  // where that zid is
    float mLeastY = 0.0f;
    double mMeanTouches = 0.0; // shots per zid on average

    bool Passed() const { return mProblems.empty(); }
};

// The launcher's range: the aim may not point into the top 9 degrees either
// side of straight up (radians, y up, as the launcher measures them).
float FirstShotAngle();
float LastShotAngle();

// Checks the level's objects together with the shared base level's. Shots
// are spread evenly over the range, both ends included.
LevelCheckResult CheckLevel(const std::string& name, ObjectList& level, ObjectList& base, int shots);

// Only the placement rules, without shots.
std::vector<std::string> CheckPlacement(ObjectList& level, ObjectList& base);

} // namespace ZindleBundle
