// SDL's audio device under the dummy driver: it opens, calls the mix on its
// own thread, says it is silent, and closes with no callback after.

#include "LinuxShell/SDLAudioOutput.h"

#include "TandoAppFramework/Audio/AudioDevice.h"
#include "TandoAppFramework/Audio/CoreAudioSoundInstance.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Base/Log.h"
#include "support/AudioFixtures.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Counter {
    std::atomic<int> calls{0};
    std::atomic<int> frames{0};
};

void CountingRender(void* context, float* stereo, int frames)
{
    auto* counter = static_cast<Counter*>(context);
    for (int i = 0; i < 2 * frames; ++i) {
        if (stereo[i] != 0.0f)
            std::abort(); // the device hands the mix a zeroed block
    }
    counter->calls.fetch_add(1);
    counter->frames.fetch_add(frames);
}

// Waits for the device's thread, however late a busy machine runs it; one
// that never gets there leaves the test to the runner's time-out.
void WaitFor(const std::function<bool()>& done)
{
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

TEST(SDLAudioOutput, TheDummyDeviceCallsTheMixAndIsSilent)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Counter counter;
    SDLAudioOutput output;
    ASSERT_TRUE(output.Open(&CountingRender, &counter));
    EXPECT_STREQ(output.Name(), "dummy");
    EXPECT_FALSE(output.IsAudible()) << "the dummy driver discards what it is given";
    WaitFor([&] { return counter.calls.load() >= 3; });
    output.Close();
    int calls = counter.calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(counter.calls.load(), calls) << "no callback after Close";
    EXPECT_EQ(output.FramesRendered(), static_cast<unsigned long>(counter.frames.load()));
    output.Close(); // twice is harmless
}

TEST(SDLAudioOutput, TheGamePlaysThroughTheDeviceAndSaysItIsSilent)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> messages;
    Tando::SetLogSink([&](Tando::LogLevel, const char*, const char* message) { messages.push_back(message); });
    RegisterSDLAudioOutput();
    std::string dir = TandoTest::TestScratchDir("/tmp/zindle-sdl-audio").string();
    ASSERT_TRUE(AudioFixtures::WriteSound(dir + "/pop.caf", std::vector<float>(2000, 0.3f), 1, 44100));
    {
        Tando::AudioDevice device;
        Tando::CoreAudioSoundManager sounds(device);
        ASSERT_TRUE(sounds.LoadSound(0, dir + "/pop.caf"));
        sounds.Enable(true);
        ASSERT_TRUE(sounds.Initialized());
        // Played by the device's thread, the sound ends and frees its channel.
        Tando::SoundInstance* instance = sounds.GetSoundInstance(0);
        ASSERT_NE(instance, nullptr);
        instance->Play(false, true);
        WaitFor([&] { return sounds.GetChannel(0)->IsFree(); });
        sounds.Enable(false);
        sounds.Enable(true);
    }
    Tando::SetLogSink(nullptr);
    Tando::SetAudioOutputFactory(nullptr);
    int said = 0;
    for (const std::string& message : messages)
        said += message == "The audio device plays nothing: the game runs silent" ? 1 : 0;
    EXPECT_EQ(said, 1);
}
