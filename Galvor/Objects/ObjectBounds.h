#pragma once

namespace Tando {

// The floats a level object, the rules' state or a replay's track read from a
// record. Records are outside input: a value that is not finite, or lies
// further off the board than anything the game writes, is damage and is
// refused with the file. So every cast of a read float to a pixel or an int,
// and every loop a read length feeds, meets only values the game could make.
class ObjectBounds {
public:
    // Places in board units (the play field is 650 x 560 on a board 600
    // units high); movers, emitters and a ball leaving the board stay within
    // a few boards of it.
    static constexpr float PLACE_MAX = 10000.0f;
    // Speeds in board units an update.
    static constexpr float SPEED_MAX = 1000.0f;
    // Sizes (radii, lengths, extents) in board units, and scales.
    static constexpr float EXTENT_MAX = 10000.0f;

    // Each throws DataReaderException naming `what` for a value that is not
    // finite or lies outside its range.
    static void JudgePlace(float value, const char* what);
    static void JudgeSpeed(float value, const char* what);
    static void JudgeSize(float value, const char* what);
    static void Judge(float value, float low, float high, const char* what);
};

} // namespace Tando
