#pragma once

// One sound id's sound: decoded whole into memory at load, as interleaved
// float frames at the file's own rate, with the volume and pan every instance
// starts from. The data never changes while an instance plays from it.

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
    const float* GetInterleavedDataPtr() const { return mData.data(); }
    // Frees the data; the base volume and pan stay.
    void Clear();

    std::string mFileName;
    std::vector<float> mData; // mFrames x mChannels samples
    unsigned int mFrames;
    int mChannels; // 1 or 2
    double mSampleRate;
    bool mLoaded;
    double mBaseVolume;
    int mBasePan;
};

} // namespace Tando
