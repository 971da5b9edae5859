#pragma once

// Sound files made at run time with libsndfile, and an audio output that the
// test pulls by hand in place of a sound card, so mixed samples can be
// compared exactly and without timing.

#include "TandoAppFramework/Audio/AudioOutput.h"

#include <string>
#include <vector>

namespace AudioFixtures {

// ".caf" with 32-bit float samples: what is written is read back exactly.
constexpr int CAF_FLOAT = 0x180000 | 0x0006;
constexpr int CAF_PCM_16 = 0x180000 | 0x0002;
constexpr int CAF_ALAC_16 = 0x180000 | 0x0070;

// Writes interleaved samples; false (with a test failure) when it cannot.
bool WriteSound(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                int format = CAF_FLOAT);
// frames of a wave that never repeats a value: sample n is (n + 1) / (frames + 1)
// times `scale`, with the sign alternating.
std::vector<float> DistinctWave(int frames, float scale = 0.5f);

// The output the test pulls. While a ManualOutput exists, the framework's
// audio device opens it instead of a sound card.
class ManualOutput {
public:
    ManualOutput();
    ~ManualOutput();
    ManualOutput(const ManualOutput&) = delete;
    ManualOutput& operator=(const ManualOutput&) = delete;

    // One render pass of `frames` stereo frames, as the device's thread
    // would run it; empty when the device is not open.
    std::vector<float> Pull(int frames);
    bool IsOpen() const;
    int Opens() const;
};

} // namespace AudioFixtures
