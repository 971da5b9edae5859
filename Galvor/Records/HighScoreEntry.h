#pragma once

#include <string>

namespace Tando {

class DataSync;

// One line of a high-score table.
class HighScoreEntry {
public:
    std::string mName; // one byte per character
    int mScore = 0;
    // Inserted by the latest accepted submission to its table; not saved.
    bool mIsNew = false;

    // The name, then the score.
    void SyncState(DataSync& sync);
};

} // namespace Tando
