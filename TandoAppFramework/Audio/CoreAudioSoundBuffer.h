#pragma once

// One sound id's sound: decoded whole into memory at load, as interleaved
// frames at the file's own rate, with the volume and pan every instance
// starts from. The data never changes while an instance plays from it.
// Sixteen-bit files (the game's) stay sixteen-bit, half the bytes of floats
// and the same samples; other files are held as floats.

#include <cstdint>
#include <string>
#include <vector>

namespace Tando {

class CoreAudioSoundBuffer {
public:
    CoreAudioSoundBuffer();

    // Decodes a sound file (mono or stereo, any format the sound-file library
    // reads, the game's being ".caf") into `out`. On failure `out` is left
    // as it was and `error` says why.
    static bool Decode(const std::string& path, CoreAudioSoundBuffer& out, std::string& error);

    bool IsLoaded() const { return mLoaded; }
    // Frames of the sound (one packet is one frame once decoded).
    unsigned int GetPacketCount() const { return mFrames; }
    // Sample `at` of the interleaved frames, in -1..1.
    float Sample(unsigned int at) const
    {
        return mShorts.empty() ? mData[at] : static_cast<float>(mShorts[at]) * (1.0f / 32768.0f);
    }
    // Bytes the samples take.
    size_t DataBytes() const { return mData.size() * sizeof(float) + mShorts.size() * sizeof(int16_t); }
    // Frees the data; the base volume and pan stay.
    void Clear();

    std::string mFileName;
    // mFrames x mChannels samples, in one of the two.
    std::vector<float> mData;
    std::vector<int16_t> mShorts;
    unsigned int mFrames;
    int mChannels; // 1 or 2
    double mSampleRate;
    bool mLoaded;
    double mBaseVolume;
    int mBasePan;
};

} // namespace Tando
