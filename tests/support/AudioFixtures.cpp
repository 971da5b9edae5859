/*
 * Writes test sounds through libsndfile and replaces the sound card with an output that runs only
 * when a test asks. ManualOutput installs a factory whose outputs keep the render callback given
 * to Open and are reachable through one shared pointer. Pull calls that callback on the test's own
 * thread, and a shared lock keeps it apart from closing and destruction.
 */
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace AudioFixtures {

namespace {

// The one output the manual factory hands out at a time.
class PulledOutput;
// Does not own the output: the factory's caller does, and the output's destructor clears this.
std::atomic<PulledOutput*> gOutput{nullptr};
// A pull runs whole or not at all against closing, as a device's callback does.
std::mutex gPullLock;

class PulledOutput : public Tando::AudioOutput {
public:
    ~PulledOutput() override
    {
        std::lock_guard<std::mutex> guard(gPullLock);
        // Clears the pointer only if it still names this output, so destroying an old one leaves a
        // newer one registered. The lock makes destruction wait for a pull in progress.
        PulledOutput* self = this;
        gOutput.compare_exchange_strong(self, nullptr);
    }
    bool Open(RenderProc render, void* context) override
    {
        mRender = render;
        mContext = context;
        ++gOpens;
        return true;
    }
    void Close() override
    {
        std::lock_guard<std::mutex> guard(gPullLock);
        // A null callback is what marks the output closed; Pull and IsOpen both test it.
        mRender = nullptr;
    }
    bool IsAudible() const override { return true; }
    const char* Name() const override { return "test"; }

    RenderProc mRender = nullptr;
    void* mContext = nullptr;
    // Static, so the count runs on across outputs until the next ManualOutput resets it.
    static inline int gOpens = 0;
};

std::unique_ptr<Tando::AudioOutput> MakePulledOutput()
{
    auto output = std::make_unique<PulledOutput>();
    gOutput.store(output.get());
    return output;
}

} // namespace

bool WriteSound(const std::string& path, const std::vector<float>& samples, int channels, int rate, int format)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // The open gave no handle, so the error is asked for with a null one.
        ADD_FAILURE() << "cannot write " << path << ": " << sf_strerror(nullptr);
        return false;
    }
    // Integer division drops an incomplete last frame: 7 samples in 2 channels make 3 frames.
    // channels must not be zero.
    sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    sf_count_t written = sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    EXPECT_EQ(written, frames) << path;
    return written == frames;
}

std::vector<float> DistinctWave(int frames, float scale)
{
    std::vector<float> wave(static_cast<size_t>(frames));
    // With 3 frames and scale 0.5 this gives 0.125, -0.25, 0.375; dividing by frames + 1 keeps
    // each magnitude below the scale.
    for (int n = 0; n < frames; ++n)
        wave[static_cast<size_t>(n)] =
            scale * static_cast<float>(n + 1) / static_cast<float>(frames + 1) * (n % 2 == 0 ? 1.0f : -1.0f);
    return wave;
}

ManualOutput::ManualOutput()
{
    PulledOutput::gOpens = 0;
    Tando::SetAudioOutputFactory(&MakePulledOutput);
}

ManualOutput::~ManualOutput()
{
    Tando::SetAudioOutputFactory(nullptr);
}

std::vector<float> ManualOutput::Pull(int frames)
{
    // Two samples per stereo frame, zeroed first so that whatever the callback leaves unwritten is
    // silence.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> guard(gPullLock);
    PulledOutput* output = gOutput.load();
    if (output == nullptr || output->mRender == nullptr)
        return {};
    output->mRender(output->mContext, out.data(), frames);
    return out;
}

bool ManualOutput::IsOpen() const
{
    std::lock_guard<std::mutex> guard(gPullLock);
    PulledOutput* output = gOutput.load();
    return output != nullptr && output->mRender != nullptr;
}

int ManualOutput::Opens() const
{
    return PulledOutput::gOpens;
}

} // namespace AudioFixtures
