#pragma once

// The leading fields of a saved board: enough to describe the saved game to
// the player without building a board. The board writes and reads them as the
// head of its own stream; the continue prompt reads them alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Galvor/Records/PlayerFile.h"

namespace Tando {

class DataSync;

class SaveGameHeader {
public:
    // Streams of this version and above come from a newer build.
    static constexpr int FIRST_UNKNOWN_VERSION = 87;

    // Writes or reads the fields after the version, which the caller has
    // synced and set as the serialiser's version. A level name with a folder
    // part or ".." throws the data library's exception.
    void SyncFields(DataSync& sync);

    // Reads the header of a saved game; false when it is short, damaged,
    // unmarked or of a version this build cannot read.
    bool Read(const void* data, size_t size);
    // What a saved game is to this build: Own when Read takes it; Newer when
    // a newer build's version heads a marked header that reads as this
    // build's newest; else Damaged (unmarked, cut short, random bytes).
    static PlayerFile::Verdict Judge(const std::vector<uint8_t>& bytes);

    int mVersion = 0;
    bool mMarker = true;
    int mChallengeLevel = 0;
    int mShots = 0;
    int mScore = 0;
    int mBalls = 0;
    int mChallengeId = 0;
    std::string mLevelName; // file name without folder and extension
    bool mTwoPlayer = false;
    int mScore2 = 0;
    std::string mName1;
    std::string mName2;
};

} // namespace Tando
