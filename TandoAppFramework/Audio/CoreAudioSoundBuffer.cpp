/*
 * Reads a whole sound file through libsndfile into memory, as sixteen-bit samples where the source
 * holds no more than that and as floats otherwise. Decode checks the header, reads into local
 * vectors and fills the caller's object only once all the frames have arrived. Clear drops what
 * was decoded.
 */
#include "TandoAppFramework/Audio/CoreAudioSoundBuffer.h"

#include <sndfile.h>

#include <limits>

namespace Tando {

namespace {

// A sound effect is seconds long; a header claiming more is a broken file.
constexpr sf_count_t MAX_SOUND_FRAMES = 10 * 60 * 48000;

// Samples of at most sixteen bits are exactly sixteen-bit values, which the
// library scales to floats by 1/32768 as Sample does.
bool HoldsShorts(int format)
{
    // The mask leaves out the container and byte order, so a sixteen-bit WAV and a sixteen-bit CAF
    // answer alike.
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16: return true;
    default: return false;
    }
}

} // namespace

CoreAudioSoundBuffer::CoreAudioSoundBuffer()
    : mFrames(0),
      mChannels(0),
      mSampleRate(0.0),
      mLoaded(false),
      mBaseVolume(1.0),
      mBasePan(0)
{
}

bool CoreAudioSoundBuffer::Decode(const std::string& path, CoreAudioSoundBuffer& out, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // There is no handle to ask, and a null one gives the error of the failed open.
        error = sf_strerror(nullptr);
        return false;
    }
    bool ok = false;
    if (info.channels < 1 || info.channels > 2) {
        error = "only mono and stereo sounds are played";
    } else if (info.samplerate <= 0) {
        error = "no sample rate";
    } else if (info.frames < 0 || info.frames > MAX_SOUND_FRAMES) {
        error = "too long for a sound effect";
    } else {
        // The checks above bound this product at 28,800,000 frames x 2 channels. Only one of the
        // two vectors is filled, as Sample picks its source by whether mShorts is empty.
        const size_t samples = static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels);
        std::vector<float> data;
        std::vector<int16_t> shorts;
        sf_count_t read = 0;
        if (HoldsShorts(info.format)) {
            shorts.resize(samples);
            read = info.frames > 0 ? sf_readf_short(file, shorts.data(), info.frames) : 0;
        } else {
            data.resize(samples);
            read = info.frames > 0 ? sf_readf_float(file, data.data(), info.frames) : 0;
        }
        if (read != info.frames) {
            error = "the file ends before its last frame";
        } else {
            out.mFileName = path;
            out.mData = std::move(data);
            out.mShorts = std::move(shorts);
            out.mFrames = static_cast<unsigned int>(info.frames);
            out.mChannels = info.channels;
            out.mSampleRate = info.samplerate;
            out.mLoaded = true;
            ok = true;
        }
    }
    // Success and failure both pass here, so the handle is closed once on either path.
    sf_close(file);
    return ok;
}

void CoreAudioSoundBuffer::Clear()
{
    mFileName.clear();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<float>().swap(mData);
    std::vector<int16_t>().swap(mShorts);
    mFrames = 0;
    mChannels = 0;
    mSampleRate = 0.0;
    mLoaded = false;
}

} // namespace Tando
