#pragma once

// The times the rules give the texts they float and the waits several of
// their topics share. Every value counts updates of the play field, 100 a
// second.

namespace Tando {

// A floating text's fade in or out: quick, eased in, and slow.
inline constexpr int TEXT_FADE_QUICK = 10;
inline constexpr int TEXT_FADE_IN = 20;
inline constexpr int TEXT_FADE_SLOW = 30;

// How long a standard floating text stays.
inline constexpr int STANDARD_TEXT_DURATION = 100;

// A text's life that never runs out: the rules erase the text themselves.
inline constexpr int TEXT_UNTIL_ERASED = 100000;

// A power's or point boost's text waits this long so the hit's points show
// first.
inline constexpr int BOOST_TEXT_DELAY = 35;

// Updates of the level-done state before the results come (or the replay
// browser opens), unless the player taps through.
inline constexpr int LEVEL_DONE_WAIT = 100;

// The computer starts to think this far into its turn, later once the game
// holds sync points (updates).
inline constexpr int COMPUTER_THINK_DELAY = 100;
inline constexpr int COMPUTER_THINK_DELAY_SYNCED = 150;

} // namespace Tando
