#pragma once

// Synthesises the short sound effects from a handful of recipes: pitched
// tones and chimes, percussive hits and noises, crowd and voice-like sounds,
// sweeps and a few little tunes. The same design gives the same samples.

#include <cstdint>
#include <string>
#include <vector>

namespace ZindleBundle {

enum class SoundStyle {
    TONE,       // a struck bell-like tone at mPitch (peg hits)
    CHIME,      // a bright two-note chime starting at mPitch
    CLICK,      // a short tick (buttons, typing)
    KNOCK,      // a hollow wooden knock (bucket, flippers)
    CANNON,     // a low boom with a noise blast
    COCK,       // a mechanical two-part clack
    APPLAUSE,   // a crowd clapping
    GONG,       // inharmonic metal ringing
    DRUM_ROLL,  // fast snare strokes swelling
    CYMBAL,     // a bright noise crash
    POP,        // a small burst
    FIREWORKS,  // rising whistles, bursts and crackle
    EXPLOSION,  // a wide low noise burst
    SIGH,       // a breathy falling voice
    CHOIR,      // an "aah" chord
    WHISTLE,    // a referee's trill at mPitch
    WHOOSH,     // band noise passing by
    SWEEP_UP,   // a rising tone
    SWEEP_DOWN, // a falling tone
    ZAP,        // an electric crackle
    BUBBLES,    // little rising blips
    COIN,       // a spinning coin's rattle
    BUZZ,       // a low buzzer (penalties, misses)
    FANFARE,    // a rising major arpeggio from mPitch
    SAD,        // a falling minor figure
    STAMP,      // a thud with a slap
};

struct SoundSpec {
    std::string mPath; // relative to the bundle, ending in ".caf"
    SoundStyle mStyle = SoundStyle::TONE;
    double mPitch = 440.0;  // Hz, for the styles that have one
    double mDuration = 0.3; // seconds
    uint32_t mSeed = 1;
};

// Mono samples in -1..1 at the rate; faded in and out so it never clicks.
std::vector<float> SynthesizeSound(const SoundSpec& design, int sampleRate);

} // namespace ZindleBundle
