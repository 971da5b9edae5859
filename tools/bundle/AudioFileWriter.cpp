/*
 * Scales float samples to a chosen peak and writes them as 16-bit audio files. The two steps are
 * independent: the writer does not normalize but clips, so a caller whose samples may exceed 1
 * should scale them first. Failures come back as false with a message in *error, which must not be
 * null.
 */
#include "tools/bundle/AudioFileWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace ZindleBundle {

void Normalize(std::vector<float>* samples, float peak)
{
    float loudest = 0.0f;
    for (float s : *samples)
        loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale from, and dividing by it would give infinite gain.
    if (loudest <= 0.0f)
        return;
    float gain = peak / loudest;
    for (float& s : *samples)
        s *= gain;
}

bool WriteCaf(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
              AudioEncoding encoding, std::string* error)
{
    if (channels < 1 || sampleRate < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        *error = "bad sample layout for " + path;
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code is not looked at here; if the folder is missing, opening the file fails and
    // reports it.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);

    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_CAF | (encoding == AudioEncoding::ALAC16 ? SF_FORMAT_ALAC_16 : SF_FORMAT_PCM_16);
    // Written beside the target and renamed, so a failed run leaves no half file.
    std::string temporary = path + ".part";
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        *error = "cannot create " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    std::vector<short> pcm(samples.size());
    // Clamping comes first, since a sample of 1.5 would become 49150 and not fit a short.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    bool ok = sf_writef_short(file, pcm.data(), frames) == frames;
    if (!ok)
        *error = "cannot write " + path + ": " + sf_strerror(file);
    // Closing can fail too; the ok test keeps an earlier write error's message.
    if (sf_close(file) != 0 && ok) {
        ok = false;
        *error = "cannot finish " + path;
    }
    if (ok) {
        std::filesystem::rename(temporary, path, ec);
        if (ec) {
            ok = false;
            *error = "cannot rename into " + path + ": " + ec.message();
        }
    }
    if (!ok)
        std::filesystem::remove(temporary, ec);
    return ok;
}

} // namespace ZindleBundle
