#pragma once

// The board's pause fade and the in-game overlay's blinks and animations,
// which their update and their drawing both count. Every value counts
// updates, 100 a second.

namespace Tando {

// The pause darkens the board over this many updates.
inline constexpr int PAUSE_FADE_MAX = 10;

// The fever meter blinks this long when it rises, and its multiplier's
// highest mark this long, on and off every phase.
inline constexpr int OVERLAY_FEVER_BLINK = 180;
inline constexpr int OVERLAY_FEVER_MULT_BLINK = 120;
inline constexpr int OVERLAY_FEVER_MULT_BLINK_PHASE = 15;
// The blinking fever meter's newest light goes on and off every phase.
inline constexpr int OVERLAY_FEVER_BLINK_PHASE = 30;

// At an aiming turn's start the score blinks this long, every phase.
inline constexpr int OVERLAY_SCORE_BLINK = 80;
inline constexpr int OVERLAY_SCORE_BLINK_PHASE = 15;

// In the fever the lights run one step every this many updates, and the
// multiplier's marks swap every flash.
inline constexpr int OVERLAY_FEVER_LIGHT_STEP = 10;
inline constexpr int OVERLAY_FEVER_MARK_FLASH = 20;

// The running mark over the lights earned in a shot steps this often and
// rests this long at the end of its run.
inline constexpr int OVERLAY_FEVER_CHASE_STEP = 10;
inline constexpr int OVERLAY_FEVER_CHASE_REST = 30;

// A ball loads from the tube: the tube's floor dips until the kick, comes
// back by the rise's end, and the ball leaves at the latest at the limit.
inline constexpr int OVERLAY_BALL_LOAD_KICK = 20;
inline constexpr int OVERLAY_BALL_LOAD_RISE_END = 30;
inline constexpr int OVERLAY_BALL_LOAD_LIMIT = 60;
// A ball given below the tube comes in after at most this wait (the game's
// own come in at once; a saved wait beyond it would hold the shot's end).
inline constexpr int OVERLAY_BOTTOM_BALL_MAX_WAIT = 100;

// A free ball's meter blinks this long; for the first part the completed
// marks go on and off every phase.
inline constexpr int OVERLAY_FREE_BALL_BLINK = 400;
inline constexpr int OVERLAY_FREE_BALL_MARKS_BLINK = 140;
inline constexpr int OVERLAY_FREE_BALL_BLINK_PHASE = 30;

} // namespace Tando
