/*
 * Synthesises a looping stereo tune from a MusicSpec. Bars, chords and melody are settled first,
 * from the spec or from seeded random draws, then pad, bass, arpeggio, drums and melody are mixed
 * into one LoopBuffer and scaled to a fixed peak. One random generator serves all steps, so the
 * order of its draws is part of the result.
 */
#include "tools/bundle/MusicComposer.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace ZindleBundle {

using Tando::TWO_PI_D;

namespace {

// Semitones above the root for the seven scale steps; Degree adds the octaves.
const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};

// Equal temperament around note 69: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
double MidiHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Renders into a loop buffer: sample positions wrap at the loop's end.
class LoopBuffer {
public:
    // The frame count must not be zero, because Add takes positions modulo the buffer length.
    LoopBuffer(size_t frames, int rate)
        : mLeft(frames, 0.0f),
          mRight(frames, 0.0f),
          mRate(rate)
    {
    }

    void Add(size_t at, double value, double pan)
    {
        // A release tail running past the end lands at the start: with 1000 frames, position 1005
        // becomes 5. This lets the loop repeat without cutting notes off.
        size_t i = at % mLeft.size();
        // Pan runs from -1 (left) to 1 (right). Pan 0 gives each side 0.7071 of the value; -0.6
        // gives about 1.13 left and 0.28 right. Sounds are summed, so peaks may pass 1 until the
        // final scaling.
        mLeft[i] += static_cast<float>(value * (1.0 - pan) * 0.5 * 2.0 * 0.7071);
        mRight[i] += static_cast<float>(value * (1.0 + pan) * 0.5 * 2.0 * 0.7071);
    }
    // A note of harmonics with an attack-decay-release envelope.
    void Note(double start, double length, double hz, double amp, double pan, int harmonics, double brightness,
              double attack, double release)
    {
        size_t first = static_cast<size_t>(start * mRate);
        size_t count = static_cast<size_t>((length + release) * mRate);
        for (size_t k = 0; k < count; ++k) {
            double t = static_cast<double>(k) / mRate;
            // Rises linearly to 1 over the attack, sinks to about 0.7 by the end of the length,
            // then fades with a time constant of a quarter of the release. At the last frame the
            // fade factor is about 0.018, so the cut is hardly audible. The 1e-3 floor prevents a
            // division by zero.
            double env = t < attack   ? t / attack
                         : t < length ? 1.0 - 0.3 * (t - attack) / std::max(1e-3, length)
                                      : 0.7 * std::exp(-(t - length) / (release / 4.0));
            double v = 0.0;
            // Harmonic h is weighted by brightness^(h-1) / h; brightness 0.5 gives 1, 0.25, 0.083
            // and so on.
            for (int h = 1; h <= harmonics; ++h)
                v += std::pow(brightness, h - 1) * std::sin(TWO_PI_D * hz * h * t) / h;
            Add(first + k, amp * env * v, pan);
        }
    }
    void Noise(double start, double length, double amp, double pan, SeededRandom& random, bool bright)
    {
        size_t first = static_cast<size_t>(start * mRate);
        size_t count = static_cast<size_t>(length * mRate);
        double low = 0.0;
        for (size_t k = 0; k < count; ++k) {
            double t = static_cast<double>(k) / mRate;
            double n = random.Signed();
            // A one-pole low-pass follows the noise by a fifth of the gap per frame. Bright noise
            // uses what the filter leaves out, dull noise the filter's own output.
            low += 0.2 * (n - low);
            Add(first + k, amp * std::exp(-t / (length / 4.0)) * (bright ? n - low : low), pan);
        }
    }
    void Kick(double start, double amp)
    {
        size_t first = static_cast<size_t>(start * mRate);
        double phase = 0.0;
        for (size_t k = 0; k < static_cast<size_t>(0.25 * mRate); ++k) {
            double t = static_cast<double>(k) / mRate;
            // The pitch falls from 135 Hz towards 45 Hz. Adding up the phase frame by frame keeps
            // the sine continuous while the frequency changes.
            phase += TWO_PI_D * (45.0 + 90.0 * std::exp(-t * 30.0)) / mRate;
            Add(first + k, amp * std::exp(-t * 12.0) * std::sin(phase), 0.0);
        }
    }

    std::vector<float> Interleaved() const
    {
        std::vector<float> out(mLeft.size() * 2);
        for (size_t i = 0; i < mLeft.size(); ++i) {
            out[2 * i] = mLeft[i];
            out[2 * i + 1] = mRight[i];
        }
        return out;
    }

private:
    std::vector<float> mLeft, mRight;
    int mRate;
};

int Degree(const MusicSpec& design, int degree)
{
    const int* scale = design.mMinor ? MINOR : MAJOR;
    // Rounds down for negative degrees too, where plain division would round towards zero and give
    // a negative index. Degree -1 gives octave -1 and index 6, so in major with root 48 it is note
    // 47; degree 7 gives 60.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int index = degree - octave * 7;
    return design.mRoot + octave * 12 + scale[index];
}

// One draw picks a four-bar shape, which repeats and may be cut short: six bars of the first shape
// give 0, 5, 3, 4, 0, 5.
std::vector<int> Progression(SeededRandom& random, int bars)
{
    static const int SHAPES[4][4] = {{0, 5, 3, 4}, {0, 3, 4, 3}, {0, 4, 5, 3}, {5, 3, 0, 4}};
    const int* shape = SHAPES[random.Next() % 4];
    std::vector<int> chords;
    for (int bar = 0; bar < bars; ++bar)
        chords.push_back(shape[bar % 4]);
    return chords;
}

std::vector<MelodyNote> GenerateMelody(const MusicSpec& design, const std::vector<int>& chords, SeededRandom& random)
{
    // Each row adds up to four beats, which keeps the melody in step with the bars.
    static const double RHYTHMS[4][4] = {{1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {2, 1, 0.5, 0.5}};
    std::vector<MelodyNote> melody;
    int degree = 7; // the tonic an octave up
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double* rhythm = RHYTHMS[random.Next() % 4];
        for (int k = 0; k < 4; ++k) {
            if (k == 0) {
                // Strong beats land on a chord tone near the last note.
                int target = chords[bar] + 7 + static_cast<int>(random.Next() % 3) * 2;
                // Moves a distant target by whole octaves: from degree 7, target 16 is 9 away and
                // becomes 9. A distance of 5 or 6 divides to 0 and leaves the target as it is.
                degree = std::abs(target - degree) > 4 ? target - 7 * ((target - degree) / 7) : target;
            } else {
                degree += static_cast<int>(random.Next() % 5) - 2;
            }
            // Keeps the tune between degrees 4 and 13, which in major with root 48 is notes 55 to
            // 71.
            degree = std::clamp(degree, 4, 13);
            // The last note of every fourth bar is a rest, stored as pitch -1 with its beats so
            // that time still passes.
            bool rest = bar % 4 == 3 && k == 3;
            melody.push_back({rest ? -1 : Degree(design, degree), rhythm[k]});
        }
    }
    return melody;
}

} // namespace

std::vector<float> ComposeMusic(const MusicSpec& design, int sampleRate)
{
    SeededRandom random(design.mSeed);
    // The tempo floor of 30 limits a beat to two seconds and keeps a zero tempo from dividing by
    // zero.
    double beat = 60.0 / std::max(30.0, design.mTempo);

    std::vector<MelodyNote> melody = design.mMelody;
    int bars = std::max(1, design.mBars);
    if (!melody.empty()) {
        double beats = 0;
        for (const MelodyNote& note : melody)
            beats += note.mBeats;
        // A given melody overrides mBars, rounded up to whole bars: 64 beats make 16 bars and 65
        // make 17. The small subtraction stops rounding noise from adding a bar.
        bars = std::max(1, static_cast<int>(std::ceil(beats / 4.0 - 1e-9)));
    }
    std::vector<int> chords = design.mChords.empty() ? Progression(random, bars) : design.mChords;
    // Fits the chords to the bar count, filling with the tonic or cutting the surplus, so
    // chords[bar] is valid below.
    chords.resize(bars, 0);
    if (melody.empty())
        melody = GenerateMelody(design, chords, random);

    size_t frames = static_cast<size_t>(std::lround(bars * 4 * beat * sampleRate));
    LoopBuffer loop(frames, sampleRate);

    for (int bar = 0; bar < bars; ++bar) {
        double at = bar * 4 * beat;
        // The chord tones are every second scale step from here. In major with root 48, degree 4
        // gives 55, 59 and 62, which the pad plays an octave lower.
        int root = chords[bar];
        // Pad: the triad, soft and wide.
        for (int k = 0; k < 3; ++k)
            loop.Note(at, 4 * beat, MidiHz(Degree(design, root + 2 * k) - 12), 0.05, (k - 1) * 0.6, 4, 0.5, 0.3, 0.6);
        // Bass on every beat, the fifth on the third.
        for (int b = 0; b < 4; ++b) {
            int degree = b == 2 ? root + 4 : root;
            loop.Note(at + b * beat, beat * 0.8, MidiHz(Degree(design, degree) - 24), 0.22, 0.0, 3, 0.4, 0.01, 0.1);
        }
        // Arpeggio in eighths.
        for (int e = 0; e < 8; ++e) {
            // Steps above the chord root; 7 is the root an octave higher.
            static const int ORDER[8] = {0, 2, 4, 2, 7, 4, 2, 4};
            loop.Note(at + e * beat / 2, beat * 0.4, MidiHz(Degree(design, root + ORDER[e])), 0.05, 0.4, 3, 0.3, 0.005,
                      0.15);
        }
        // The drum noise draws from the same generator, but after chords and melody are fixed, so
        // switching drums on or off leaves the tune unchanged.
        if (design.mDrums) {
            for (int b = 0; b < 4; ++b) {
                // Kicks fall on the first and third beats, dull noise on the second and fourth,
                // and a short bright tick halfway through every beat.
                if (b % 2 == 0)
                    loop.Kick(at + b * beat, 0.5);
                else
                    loop.Noise(at + b * beat, 0.18, 0.18, 0.1, random, false);
                loop.Noise(at + b * beat + beat / 2, 0.05, 0.08, -0.3, random, true);
            }
        }
    }
    double at = 0.0;
    for (const MelodyNote& note : melody) {
        // Rests skip the sound but still advance the time below. Sounding for 0.9 of the written
        // value separates repeated notes.
        if (note.mPitch >= 0)
            loop.Note(at, note.mBeats * beat * 0.9, MidiHz(note.mPitch), 0.16, -0.1, 5, 0.45, 0.01, 0.2);
        at += note.mBeats * beat;
    }

    std::vector<float> samples = loop.Interleaved();
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // Brings the loudest sample to 0.85. Both channels share one factor, which keeps the stereo
    // balance, and a silent buffer is left alone to avoid dividing by zero.
    if (loudest > 0.0f)
        for (float& s : samples)
            s *= 0.85f / loudest;
    return samples;
}

MusicSpec OdeToJoy()
{
    // C major; E=64 F=65 G=67 D=62 C=60, low G=55.
    const int E = 64, F = 65, G = 67, D = 62, C = 60, LG = 55;
    MusicSpec design;
    design.mPath = "music/odetojoy.caf";
    design.mTempo = 120.0;
    // The melody holds absolute note numbers, so the root affects just the accompaniment; 48 is a
    // C, matching the tune's key.
    design.mRoot = 48;
    design.mMinor = false;
    design.mDrums = true;
    // Pairs of note number and beats. They add up to 64 beats, so ComposeMusic derives 16 bars,
    // one for each chord below.
    design.mMelody = {
        {E, 1}, {E, 1},   {F, 1},   {G, 1},   {G, 1},   {F, 1},   {E, 1},   {D, 1},   {C, 1},   {C, 1}, {D, 1},
        {E, 1}, {E, 1.5}, {D, 0.5}, {D, 2},   {E, 1},   {E, 1},   {F, 1},   {G, 1},   {G, 1},   {F, 1}, {E, 1},
        {D, 1}, {C, 1},   {C, 1},   {D, 1},   {E, 1},   {D, 1.5}, {C, 0.5}, {C, 2},   {D, 1},   {D, 1}, {E, 1},
        {C, 1}, {D, 1},   {E, 0.5}, {F, 0.5}, {E, 1},   {C, 1},   {D, 1},   {E, 0.5}, {F, 0.5}, {E, 1}, {D, 1},
        {C, 1}, {D, 1},   {LG, 2},  {E, 1},   {E, 1},   {F, 1},   {G, 1},   {G, 1},   {F, 1},   {E, 1}, {D, 1},
        {C, 1}, {C, 1},   {D, 1},   {E, 1},   {D, 1.5}, {C, 0.5}, {C, 2},
    };
    // One chord a bar, as scale degrees: tonic 0, dominant 4.
    design.mChords = {0, 4, 0, 4, 0, 4, 0, 0, 4, 0, 4, 4, 0, 4, 0, 0};
    return design;
}

} // namespace ZindleBundle
