// Cost of the audio engine: one render pass of 32 playing channels (10 ms of
// output, with rate conversion, pan and gain glides) beside SDL's own mixing
// of 32 ready buffers, and the music's decoding beside plain libsndfile reads
// of the same file.

#include "TandoAppFramework/Audio/AudioDevice.h"
#include "TandoAppFramework/Audio/AudioQueue.h"
#include "TandoAppFramework/Audio/CoreAudioMusicStream.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Audio/SoundInstance.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int PASS_FRAMES = 441; // 10 ms at 44.1 kHz

// An output the benchmark pulls itself.
Tando::AudioOutput::RenderProc gRender = nullptr;
void* gContext = nullptr;

// Opening this output only stores the render callback and its context in the two globals. The
// benchmark then calls the callback itself, so passes run back to back instead of at a device's
// pace. After Close the callback is null and must not be called.
class PulledOutput : public Tando::AudioOutput {
public:
    bool Open(RenderProc render, void* context) override
    {
        gRender = render;
        gContext = context;
        return true;
    }
    void Close() override { gRender = nullptr; }
    bool IsAudible() const override { return true; }
    const char* Name() const override { return "bench"; }
};

std::unique_ptr<Tando::AudioOutput> MakePulledOutput()
{
    return std::make_unique<PulledOutput>();
}

// An unset or empty TMPDIR falls back to /tmp. The same name gives the same path each time, so a
// later WriteSong overwrites the earlier file.
std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/zindle-bench-" + name;
}

// `seconds` of a chord at 44.1 kHz.
std::string WriteSong(const char* name, int channels, int format, double seconds)
{
    std::string path = TempPath(name);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    auto frames = static_cast<size_t>(seconds * 44100);
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
        // Channel c carries 220 * (c + 1) Hz, so stereo has 220 Hz left and 440 Hz right, both
        // with 331 Hz added. The peak is at most 0.3 + 0.2 = 0.5, which stays within full scale.
        double t = static_cast<double>(f) / 44100.0;
        for (int c = 0; c < channels; ++c)
            samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<float>(
                0.3 * std::sin(2 * M_PI * 220.0 * (c + 1) * t) + 0.2 * std::sin(2 * M_PI * 331.0 * t));
    }
    // The count is in frames, not samples: four seconds are 176400 frames, which in stereo are
    // 352800 floats.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return path;
}

// kIsRate divides the value by the measured time and kInvert takes the reciprocal. With 1000
// passes in 0.05 s that is 0.001 / 0.05 = 0.02, inverted to 50 microseconds a pass.
void SetPassCounters(benchmark::State& state)
{
    // Microseconds of work per pass of 10 ms of audio.
    state.counters["us_per_10ms"] = benchmark::Counter(1e-6 * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_Mix32Channels(benchmark::State& state)
{
    Tando::SetAudioOutputFactory(&MakePulledOutput);
    std::string path = WriteSong("effect.caf", 1, SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1.0);
    {
        // The inner block ends the manager's life before the output factory is reset below.
        Tando::CoreAudioSoundManager sounds;
        if (!sounds.LoadSound(0, path)) {
            state.SkipWithError("cannot load the effect");
            return;
        }
        sounds.Enable(true);
        sounds.SetVolume(0.8);
        for (int ch = 0; ch < Tando::CoreAudioSoundManager::NUM_CHANNELS; ++ch) {
            Tando::SoundInstance* instance = sounds.GetSoundInstance(0);
            // Spreads the channels from -4800 for the first to 4500 for channel 31, with channel
            // 16 at 0, so they do not share one pan setting.
            instance->SetPan(ch * 300 - 4800);
            instance->AdjustPitch((ch % 7) - 3); // rates between 0.84 and 1.1
            instance->SetVolume(0.5);
            instance->Play(true, false);
        }
        std::vector<float> out(2 * PASS_FRAMES);
        for (auto _ : state) {
            // Clearing is part of the timed pass here and in the SDL peer, so it weighs equally on
            // both.
            std::fill(out.begin(), out.end(), 0.0f);
            gRender(gContext, out.data(), PASS_FRAMES);
            benchmark::DoNotOptimize(out.data());
        }
        SetPassCounters(state);
        sounds.Enable(false);
    }
    Tando::SetAudioOutputFactory(nullptr);
}
BENCHMARK(BM_Mix32Channels)->Unit(benchmark::kMicrosecond);

// SDL's mixer adding 32 ready float buffers: no rate conversion or pan, the
// least work a 32-channel pass can do.
static void BM_Mix32Channels_SDLMixAudioFormat(benchmark::State& state)
{
    std::vector<std::vector<float>> voices(32, std::vector<float>(2 * PASS_FRAMES));
    // Voice v advances its sine by 0.01 * (v + 1) per sample, so the buffers differ. At a peak of
    // 0.02 each, 32 of them sum to at most 0.64 before the half volume is applied.
    for (size_t v = 0; v < voices.size(); ++v)
        for (size_t i = 0; i < voices[v].size(); ++i)
            voices[v][i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i * (v + 1)))) * 0.02f;
    std::vector<float> out(2 * PASS_FRAMES);
    // SDL takes the length in bytes: 882 floats make 3528.
    const auto bytes = static_cast<Uint32>(out.size() * sizeof(float));
    for (auto _ : state) {
        // SDL adds each voice onto what the buffer holds, so without this the sum would grow from
        // pass to pass.
        std::fill(out.begin(), out.end(), 0.0f);
        for (const std::vector<float>& voice : voices)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(voice.data()),
                               AUDIO_F32SYS, bytes, SDL_MIX_MAXVOLUME / 2);
        benchmark::DoNotOptimize(out.data());
    }
    SetPassCounters(state);
}
BENCHMARK(BM_Mix32Channels_SDLMixAudioFormat)->Unit(benchmark::kMicrosecond);

// The music stream decoding half-second buffers into the queue, as its
// feeding thread does; the counter is seconds of music per second.
static void DecodeMusic(benchmark::State& state, int channels, int format, const char* name)
{
    // Writing the song, opening it and starting the stream all happen before the loop, so none of
    // it is timed.
    std::string path = WriteSong(name, channels, format, 4.0);
    Tando::AudioQueue queue([](void*, Tando::AudioQueue*) { return false; }, nullptr);
    Tando::CoreAudioMusicStream stream(1);
    if (!stream.Open(path)) {
        state.SkipWithError("cannot open the song");
        return;
    }
    stream.Start(&queue, true);
    int64_t frames = 0;
    for (auto _ : state) {
        queue.Stop(); // drops what is queued, so the next buffer fits
        stream.FeedAudioQueue(&queue);
        // Counts one full buffer a pass from the stream's own setting, not from a result of the
        // feed.
        frames += stream.mPacketsPerBuffer;
    }
    state.SetItemsProcessed(frames);
    // Frames become seconds of music, then a rate: 441000 frames decoded in 0.5 s are 10 s of
    // music, reported as 20.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}

// Plain libsndfile reads of the same file in the same chunks.
static void DecodePlain(benchmark::State& state, int channels, int format, const char* name)
{
    std::string path = WriteSong(name, channels, format, 4.0);
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // Half a second at 44.1 kHz, to match the stream's buffers.
    const sf_count_t chunk = 22050;
    std::vector<float> buffer(static_cast<size_t>(chunk * channels));
    int64_t frames = 0;
    for (auto _ : state) {
        sf_count_t got = sf_readf_float(file, buffer.data(), chunk);
        // A short read means the end of the song, so the next pass starts over. The four-second
        // PCM song holds exactly eight chunks: the ninth read returns 0, adds no frames and
        // rewinds.
        if (got < chunk)
            sf_seek(file, 0, SEEK_SET);
        frames += got;
        benchmark::DoNotOptimize(buffer.data());
    }
    sf_close(file);
    state.SetItemsProcessed(frames);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}

static void BM_MusicDecode_PCM16(benchmark::State& state)
{
    DecodeMusic(state, 2, SF_FORMAT_CAF | SF_FORMAT_PCM_16, "song16.caf");
}
BENCHMARK(BM_MusicDecode_PCM16)->Unit(benchmark::kMicrosecond);

// Uses the same format, channels and file name as the stream's run, so the two x_realtime figures
// can be compared directly.
static void BM_MusicDecode_PCM16_PlainLibsndfile(benchmark::State& state)
{
    DecodePlain(state, 2, SF_FORMAT_CAF | SF_FORMAT_PCM_16, "song16.caf");
}
BENCHMARK(BM_MusicDecode_PCM16_PlainLibsndfile)->Unit(benchmark::kMicrosecond);

// ALAC is compressed, so this pair includes real decompression, where the PCM pair mostly reads
// and converts 16-bit samples.
static void BM_MusicDecode_ALAC(benchmark::State& state)
{
    DecodeMusic(state, 2, SF_FORMAT_CAF | SF_FORMAT_ALAC_16, "songalac.caf");
}
BENCHMARK(BM_MusicDecode_ALAC)->Unit(benchmark::kMicrosecond);

static void BM_MusicDecode_ALAC_PlainLibsndfile(benchmark::State& state)
{
    DecodePlain(state, 2, SF_FORMAT_CAF | SF_FORMAT_ALAC_16, "songalac.caf");
}
BENCHMARK(BM_MusicDecode_ALAC_PlainLibsndfile)->Unit(benchmark::kMicrosecond);
