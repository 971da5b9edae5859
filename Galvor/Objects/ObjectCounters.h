#pragma once

#include <cstdint>

namespace Tando {

// The counts a level object reads from a record and then steps at each
// update or hit. Records are outside input: a count the game never writes
// is damage and is refused with the file, and the game's own steps stop at
// the same bounds, so no count read or stepped passes its type's range.
class ObjectCounters {
public:
    // Where a count that grows with play time stops (updates of a shot or a
    // level, hits, touches, the rules' frames): past anything a real game
    // reaches, far below overflow.
    static constexpr int32_t PLAY_MAX = 1 << 30;

    // Throws DataReaderException naming `what` for a count outside
    // [low, high]: read, or copied as reading would take it.
    static void Judge(int32_t count, int32_t low, int32_t high, const char* what);
    // The count one step up, held at high.
    static int32_t StepUp(int32_t count, int32_t high) { return count < high ? count + 1 : high; }
};

} // namespace Tando
