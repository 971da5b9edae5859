#pragma once

namespace Tando {

// The floats a level object, the rules' state or a replay's track read from a
// record. Records are outside input: a value that is not finite, or lies
// further off the board than anything the game writes, is damage and is
// refused with the file. So every cast of a read float to a pixel or an int,
// and every loop a read length feeds, meets only values the game could make.
//
// The board is 650 x 560 units (600 high on the screen's scale). The levels
// of the content bundle, and the games and replays saved in playing them,
// stay within these (both signs): places 740, speeds 15 (a ball's cap),
// sizes 220, angles 390 (a brick's, in degrees), factors 1.2 (a mover's
// phase). Each bound is at least ten times that, and far enough inside an
// int's range that a bound scaled to pixels, or summed with another, still
// fits one.
class ObjectBounds {
public:
    // Places and offsets in board units: a ball leaving the board is taken
    // off within a few units of it, and movers keep their objects near it.
    static constexpr float PLACE_MAX = 10000.0f;
    // Speeds in board units an update: a ball's is held to 15.
    static constexpr float SPEED_MAX = 1000.0f;
    // Sizes (radii, lengths, widths, the unit normal of a line) in board
    // units, and scales.
    static constexpr float EXTENT_MAX = 10000.0f;
    // Angles, in radians or in degrees as each record keeps them, and turns
    // an update: ten turns in degrees. Files' angles far past two turns are
    // brought back into one turn after they are judged.
    static constexpr float ANGLE_MAX = 3600.0f;
    // The rest: bounce and roll factors, phases (fractions of a cycle, a
    // level's a little past one), and an emitter's rates, counts, times in
    // seconds and curve values.
    static constexpr float FACTOR_MAX = 10000.0f;

    // Each throws DataReaderException naming `what` for a value that is not
    // finite or lies outside its range.
    static void JudgePlace(float value, const char* what);
    static void JudgeSpeed(float value, const char* what);
    static void JudgeSize(float value, const char* what);
    static void JudgeAngle(float value, const char* what);
    static void JudgeFactor(float value, const char* what);
    static void Judge(float value, float low, float high, const char* what);
    // Throws the same refusal for a value judged elsewhere.
    [[noreturn]] static void Refuse(const char* what);
};

} // namespace Tando
