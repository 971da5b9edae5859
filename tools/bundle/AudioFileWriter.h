#pragma once

// Writes sample data as Core Audio Format files through libsndfile: 16-bit
// PCM for the short effects (read whole into memory), ALAC for the music
// (streamed). Samples are floats in -1..1, interleaved when stereo.

#include <string>
#include <vector>

namespace ZindleBundle {

enum class AudioEncoding { PCM16, ALAC16 };

bool WriteCaf(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
              AudioEncoding encoding, std::string* error);

// Scales the samples so the loudest one reaches peak (no change to silence).
void Normalize(std::vector<float>* samples, float peak);

} // namespace ZindleBundle
