#pragma once

// Composes short music loops: a seeded chord progression with bass, pad,
// arpeggio, drums and a melody (generated, or given note by note). Notes that
// ring past the end of the loop wrap round to its start, so the loop joins
// without a seam when played over and over.

#include <cstdint>
#include <string>
#include <vector>

namespace ZindleBundle {

struct MelodyNote {
    int mPitch;    // MIDI note number; below 0 a rest
    double mBeats; // length in beats
};

struct MusicSpec {
    std::string mPath;     // relative to the bundle, ending in ".caf"
    double mTempo = 112.0; // beats a minute
    int mRoot = 57;        // MIDI note of the key's tonic
    bool mMinor = false;
    int mBars = 8; // of four beats; a given melody sets its own length
    uint32_t mSeed = 1;
    bool mDrums = true;
    std::vector<MelodyNote> mMelody; // empty: a melody is generated
    // Chords of a given melody, one per bar, as scale degrees 0..6.
    std::vector<int> mChords;
};

// Stereo interleaved samples of exactly one loop.
std::vector<float> ComposeMusic(const MusicSpec& design, int sampleRate);

// The well-known public-domain hymn melody in C major, with its chords.
MusicSpec OdeToJoy();

} // namespace ZindleBundle
