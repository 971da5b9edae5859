// The sound-effect mixer, driven by hand through a pulled output: sound ids,
// gains, pans and rates in mixed samples, the channel limit, loops, and
// unloading while the audio thread plays.

#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"

#include "TandoAppFramework/Audio/AudioDevice.h"
#include "TandoAppFramework/Audio/CoreAudioSoundInstance.h"
#include "TandoAppFramework/Base/Log.h"
#include "support/AudioFixtures.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

using Tando::CoreAudioSoundInstance;
using Tando::CoreAudioSoundManager;
using Tando::SoundInstance;

namespace {

// The length of the glide at a start or stop. Tests pull this many frames first when they want to
// measure a steady level.
constexpr int RAMP = CoreAudioSoundInstance::RAMP_FRAMES;
constexpr float CENTRE = 0.70710677f; // each side of a mono sound at pan 0

std::vector<std::string> gMessages;

// Each test writes its own sound files, then calls Pull to make the mixer produce interleaved
// stereo frames. The log sink collects messages for the tests that check them.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = TandoTest::TestScratchDir("/tmp/zindle-sound-tests").string() + "/";
        gMessages.clear();
        // The lambda captures nothing, so the messages go to a global; it is cleared just before
        // so that no test sees those of an earlier one.
        Tando::SetLogSink([](Tando::LogLevel, const char*, const char* message) { gMessages.push_back(message); });
    }
    void TearDown() override { Tando::SetLogSink(nullptr); }

    // A mono sound of constant `level`, `frames` long, at `rate`.
    std::string Constant(const std::string& name, float level, int frames = 4410, int rate = 44100)
    {
        std::string path = mDir + name;
        AudioFixtures::WriteSound(path, std::vector<float>(static_cast<size_t>(frames), level), 1, rate);
        return path;
    }
    std::string Samples(const std::string& name, const std::vector<float>& samples, int channels = 1, int rate = 44100)
    {
        std::string path = mDir + name;
        AudioFixtures::WriteSound(path, samples, channels, rate);
        return path;
    }
    // Enables a manager on the pulled output with an effects volume of 1.
    void Enable(CoreAudioSoundManager& sounds)
    {
        // With the effects volume at 1 the gain is 0 dB, so expected samples follow from the
        // sound's level and pan alone.
        sounds.Enable(true);
        ASSERT_TRUE(sounds.Initialized());
        sounds.SetVolume(1.0);
    }
    // Left sample of frame f.
    static float L(const std::vector<float>& out, int f) { return out[static_cast<size_t>(2 * f)]; }
    // Left and right alternate in the output: frame 3 is at elements 6 and 7.
    static float R(const std::vector<float>& out, int f) { return out[static_cast<size_t>(2 * f + 1)]; }

    std::string mDir;
    // A fixture member, so it outlives the managers that test bodies declare as locals and is
    // still there when they shut down.
    AudioFixtures::ManualOutput mOutput;
};

} // namespace

// ---------------------------------------------------------------------------
// Sound ids

TEST_F(SoundManagerTest, HandsOutFreeIdsAndKeepsWhatWasLoadedIntoThem)
{
    std::string file = Constant("pop.caf", 0.25f);
    CoreAudioSoundManager sounds;

    EXPECT_EQ(sounds.GetFreeSoundId(), 0);
    // MAX_SOUNDS is the first number past the valid ids, so the load and both base setters must
    // refuse it.
    EXPECT_FALSE(sounds.LoadSound(CoreAudioSoundManager::MAX_SOUNDS, file)) << "ids end at 255";
    EXPECT_FALSE(sounds.SetBaseVolume(CoreAudioSoundManager::MAX_SOUNDS, 1.0));
    EXPECT_FALSE(sounds.SetBasePan(CoreAudioSoundManager::MAX_SOUNDS, 1));

    ASSERT_TRUE(sounds.LoadSound(0, file));
    EXPECT_TRUE(sounds.IsSoundLoaded(0));
    EXPECT_EQ(sounds.GetSoundPath(0), file);
    EXPECT_EQ(sounds.GetBaseVolume(0), 1.0);
    EXPECT_EQ(sounds.GetBasePan(0), 0);
    EXPECT_EQ(sounds.GetFreeSoundId(), 1);
    EXPECT_EQ(sounds.GetNumSounds(), 1);
    EXPECT_TRUE(sounds.SetBaseVolume(0, 0.25));
    EXPECT_TRUE(sounds.SetBasePan(0, -40));
    EXPECT_EQ(sounds.GetBaseVolume(0), 0.25);
    EXPECT_EQ(sounds.GetBasePan(0), -40);

    sounds.ReleaseSound(0);
    EXPECT_FALSE(sounds.IsSoundLoaded(0));
    EXPECT_EQ(sounds.GetFreeSoundId(), 0);
    EXPECT_EQ(sounds.GetBaseVolume(0), 0.25) << "the base volume outlives the sound";

    // Id 0 was released above, so this fills the whole table. The path asked for below is a new
    // one, since a path already loaded would get its existing id back instead of -1.
    for (unsigned id = 0; id < CoreAudioSoundManager::MAX_SOUNDS; ++id)
        ASSERT_TRUE(sounds.LoadSound(id, file));
    EXPECT_EQ(sounds.GetFreeSoundId(), -1);
    EXPECT_EQ(sounds.LoadSound(mDir + "other"), -1) << "no id is free";
    // Makes a single gap in a full table, so the search for a free id can only answer 200.
    sounds.ReleaseSound(200);
    EXPECT_EQ(sounds.GetFreeSoundId(), 200);
    sounds.ReleaseSounds();
    EXPECT_EQ(sounds.GetNumSounds(), 0);
}

// Each bad file is tried through both overloads: the one given an id answers false, the one that
// picks an id answers -1. Neither may leave a path or a count behind.
TEST_F(SoundManagerTest, AFailedLoadLeavesNoSoundIdBehind)
{
    std::string good = Constant("good.caf", 0.25f);
    // The text starts with the four letters that open a real CAF file, so both name and signature
    // look right and only the rest is wrong.
    std::ofstream(mDir + "garbage.caf") << "caff but not really a sound file";
    // Thirty samples in three channels make ten proper frames; the file is valid, but the mixer
    // takes no three-channel sound.
    Samples("three.caf", std::vector<float>(30, 0.1f), 3);
    CoreAudioSoundManager sounds;

    for (const char* bad : {"missing.caf", "garbage.caf", "three.caf"}) {
        EXPECT_FALSE(sounds.LoadSound(4, mDir + bad)) << bad;
        EXPECT_FALSE(sounds.IsSoundLoaded(4)) << bad;
        EXPECT_EQ(sounds.GetSoundPath(4), "") << bad;
        EXPECT_EQ(sounds.GetNumSounds(), 0) << bad;
        EXPECT_EQ(sounds.LoadSound(mDir + bad), -1) << bad;
        EXPECT_EQ(sounds.GetNumSounds(), 0) << bad;
    }
    ASSERT_TRUE(sounds.LoadSound(4, good));
    // The id already holds a sound here, so a load must succeed before it replaces what is there.
    EXPECT_FALSE(sounds.LoadSound(4, mDir + "garbage.caf"));
    EXPECT_EQ(sounds.GetSoundPath(4), good) << "a failed reload keeps the sound that was there";
}

TEST_F(SoundManagerTest, APathWithoutExtensionGetsCaf)
{
    std::string path = Constant("pop.caf", 0.25f);
    std::string bare = mDir + "pop";
    Constant("dotted.v2.caf", 0.25f);
    CoreAudioSoundManager sounds;

    struct Case {
        std::string asked;
        std::string opened;
    } cases[] = {
        {bare, path}, // no extension: ".caf" added
        {path, path}, // an extension: as given
    };
    // Both cases load into id 1, so the second also shows that a successful load replaces the path
    // stored there.
    for (const Case& c : cases) {
        ASSERT_TRUE(sounds.LoadSound(1, c.asked)) << c.asked;
        EXPECT_EQ(sounds.GetSoundPath(1), c.opened) << c.asked;
    }
    // Any '.' in the file name counts as an extension.
    EXPECT_FALSE(sounds.LoadSound(1, mDir + "dotted.v2"));
    // A folder with a '.' and a file without one: ".caf" is added.
    std::filesystem::create_directories(mDir + "set.1");
    Constant("set.1/pop.caf", 0.25f);
    // The only '.' belongs to the folder, so the search for an extension has to look at the file
    // name and not at the whole path.
    ASSERT_TRUE(sounds.LoadSound(2, mDir + "set.1/pop"));
    EXPECT_EQ(sounds.GetSoundPath(2), mDir + "set.1/pop.caf");
}

// Two searches share one table from opposite ends: loading by path takes the highest free id,
// GetFreeSoundId reports the lowest. After three ids are taken at the top, 0 is still the free
// one.
TEST_F(SoundManagerTest, LoadingByPathFillsIdsFromTheTopAndReusesAnIdenticalPath)
{
    std::string path = Constant("pop.caf", 0.25f);
    CoreAudioSoundManager sounds;
    EXPECT_EQ(sounds.LoadSound(path), 255);
    EXPECT_EQ(sounds.LoadSound(path), 255) << "the same file is not read again";
    EXPECT_EQ(sounds.LoadSound(mDir + "pop"), 254) << "stored with .caf added, it never matches";
    EXPECT_EQ(sounds.LoadSound(mDir + "pop"), 253);
    EXPECT_EQ(sounds.GetFreeSoundId(), 0);
}

// ---------------------------------------------------------------------------
// Switching on and off

TEST_F(SoundManagerTest, WithoutADeviceTheGameRunsSilentAndSaysSoOnce)
{
    Tando::SetAudioOutputFactory(nullptr); // as on a machine without sound
    std::string path = Constant("pop.caf", 0.25f);
    // Declared before the manager that is given it, so it is destroyed after it.
    Tando::AudioDevice device;
    CoreAudioSoundManager sounds(device);
    ASSERT_TRUE(sounds.LoadSound(0, path));
    // The second round would log the message again if it were tied to each Enable. Loading and
    // releasing must work in both rounds, as neither needs an output.
    for (int round = 0; round < 2; ++round) {
        sounds.Enable(true);
        // Being enabled and being initialized are separate: the wish for sound is kept even when
        // there is no output to build a mixer on.
        EXPECT_TRUE(sounds.mEnabled);
        EXPECT_FALSE(sounds.Initialized());
        EXPECT_EQ(sounds.GetSoundInstance(0), nullptr);
        sounds.ReleaseSound(0); // returns: nothing waits for an output that never runs
        ASSERT_TRUE(sounds.LoadSound(0, path));
        sounds.Enable(false);
    }
    int said = 0;
    for (const std::string& message : gMessages)
        said += message == "No audio device: the game runs silent" ? 1 : 0;
    EXPECT_EQ(said, 1);
}

TEST_F(SoundManagerTest, EnableBuildsOneMixerAndDisableTakesItDown)
{
    CoreAudioSoundManager sounds;
    sounds.Enable(false); // nothing to take down
    EXPECT_FALSE(mOutput.IsOpen());
    sounds.Enable(true);
    // The second call finds the mixer in place and must not open the output again, so the count of
    // opens stays at 1.
    sounds.Enable(true);
    EXPECT_TRUE(sounds.Initialized());
    EXPECT_EQ(mOutput.Opens(), 1);
    sounds.Enable(false);
    EXPECT_FALSE(sounds.Initialized());
    EXPECT_FALSE(mOutput.IsOpen()) << "the last source closes the device";
    EXPECT_EQ(sounds.GetSoundInstance(0), nullptr);
}

// ---------------------------------------------------------------------------
// Gain, pan and rate

TEST_F(SoundManagerTest, AppliedGainAzimuthAndRate)
{
    std::string path = Constant("pop.caf", 0.25f);
    // The gain is 20 * log10(master * base * volume): 1.0 * 0.5 * 0.5 = 0.25 gives -12.0412 dB,
    // and a product of 0 gives the -120 floor. The azimuth is (basePan + pan) * 90 / 5000, so 2500
    // + 7500 gives 180 degrees. The rate is 2^(semitones / 12), held between 0.5 and 1.1.
    struct Case {
        double master, base, volume;
        int basePan, pan;
        double semitones;
        float gainDb, azimuth, rate;
    } cases[] = {
        {0.8, 1.0, 0.0, 0, 0, 0, -120.0f, 0.0f, 1.0f},  // volume 0 is the floor
        {0.8, 1.0, 1.0, 0, 0, 0, -1.9382f, 0.0f, 1.0f}, // the default effects volume
        {0.5, 1.0, 1.0, 0, 0, 0, -6.0206f, 0.0f, 1.0f},
        {1.0, 0.5, 0.5, 0, 5000, 0, -12.0412f, 90.0f, 1.0f},
        {1.0, 1.0, 1.0, 2500, 7500, 0, 0.0f, 180.0f, 1.0f}, // base pan and pan add up
        {1.0, 1.0, 1.0, 0, -5000, 12, 0.0f, -90.0f, 1.1f},  // an octave up is held at 1.1
        {1.0, 1.0, 1.0, 0, 0, -12, 0.0f, 0.0f, 0.5f},
        {1.0, 1.0, 1.0, 0, 0, -24, 0.0f, 0.0f, 0.5f}, // and down at 0.5
        {1.0, 1.0, 1.0, 0, 0, 1, 0.0f, 0.0f, 1.0594631f},
    };
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(3, path));
    for (const Case& c : cases) {
        sounds.SetVolume(c.master);
        sounds.SetBaseVolume(3, c.base);
        sounds.SetBasePan(3, c.basePan);
        SoundInstance* instance = sounds.GetSoundInstance(3);
        ASSERT_NE(instance, nullptr);
        instance->SetVolume(c.volume);
        instance->SetPan(c.pan);
        instance->AdjustPitch(c.semitones);
        instance->Play(true, false);
        mOutput.Pull(16);
        auto* core = static_cast<CoreAudioSoundInstance*>(instance);
        EXPECT_NEAR(core->GetAppliedGainDb(), c.gainDb, 1e-3) << c.master << " " << c.volume;
        EXPECT_FLOAT_EQ(core->GetAppliedAzimuth(), c.azimuth) << c.pan;
        EXPECT_FLOAT_EQ(core->GetAppliedRate(), c.rate) << c.semitones;
        // The getter returns the instance's own volume, not the product: with base and volume both
        // 0.5 it says 0.5, while the applied gain is that of 0.25.
        EXPECT_DOUBLE_EQ(instance->GetVolume(), c.volume);
        instance->Stop();
        instance->Release();
    }
}

// A mono sound is spread with constant power, its two gains being the cosine and sine of one
// angle. A stereo sound is balanced instead: the side panned towards keeps its level and the other
// one drops.
TEST_F(SoundManagerTest, MixedSamplesFollowGainAndPan)
{
    // A constant level makes each side's gain readable from any sample once
    // the start's glide is over.
    std::string mono = Constant("mono.caf", 0.5f);
    // The two sides differ in size and sign, so swapped or blended channels would show up in the
    // results.
    std::vector<float> pairs;
    for (int f = 0; f < 4410; ++f) {
        pairs.push_back(0.5f);
        pairs.push_back(-0.25f);
    }
    std::string stereo = Samples("stereo.caf", pairs, 2);
    // The mixer's gain goes through decibels, so the expected factor takes the same route,
    // including the rounding to float; it comes out at about 0.5.
    const double down6 = std::pow(10.0, static_cast<float>(20.0 * std::log10(0.5)) / 20.0);
    // At pan 2500 the mono angle is 3 * pi / 8, so 0.5 becomes about 0.191 on the left and 0.462
    // on the right. For the stereo sound at -2500 the right side is scaled by sqrt(2) * sin(pi /
    // 8), about 0.541, and the left keeps its full level.
    struct Case {
        const char* file;
        double volume;
        int pan;
        double left, right;
    } cases[] = {
        {"mono", 1.0, 0, 0.5 * CENTRE, 0.5 * CENTRE},
        {"mono", 0.5, 0, 0.5 * down6 * CENTRE, 0.5 * down6 * CENTRE},
        {"mono", 1.0, 5000, 0.0, 0.5},  // hard right
        {"mono", 1.0, -5000, 0.5, 0.0}, // hard left
        {"mono", 1.0, 2500, 0.5 * std::cos(3 * M_PI / 8), 0.5 * std::sin(3 * M_PI / 8)},
        {"mono", 1.0, 10000, 0.5 * CENTRE, 0.5 * CENTRE}, // behind folds to the front
        {"mono", 0.0, 0, 0.0, 0.0},
        {"stereo", 1.0, 0, 0.5, -0.25}, // a centred pair is untouched
        {"stereo", 1.0, 5000, 0.0, -0.25},
        {"stereo", 0.5, -2500, 0.5 * down6, -0.25 * down6 * M_SQRT2 * std::sin(M_PI / 8)},
    };
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, mono));
    ASSERT_TRUE(sounds.LoadSound(1, stereo));
    for (const Case& c : cases) {
        bool isMono = std::string(c.file) == "mono";
        SoundInstance* instance = sounds.GetSoundInstance(isMono ? 0 : 1);
        ASSERT_NE(instance, nullptr);
        instance->SetVolume(c.volume);
        instance->SetPan(c.pan);
        instance->Play(true, false);
        // The start's glide is kept apart from the 32 frames after it, which must already be at
        // the final level.
        std::vector<float> start = mOutput.Pull(RAMP);
        std::vector<float> out = mOutput.Pull(32);
        for (int f = 0; f < 32; ++f) {
            ASSERT_NEAR(L(out, f), c.left, 1e-6) << c.file << " volume " << c.volume << " pan " << c.pan;
            ASSERT_NEAR(R(out, f), c.right, 1e-6) << c.file << " volume " << c.volume << " pan " << c.pan;
        }
        // The start glides up from silence instead of jumping.
        EXPECT_NEAR(L(start, 0), c.left / RAMP, 1e-6);
        instance->Stop();
        // Lets the stop's glide run out, so that its tail is not added to the samples of the next
        // case.
        mOutput.Pull(RAMP);
        instance->Release();
    }
}

// Two volumes act one after the other: the effects volume is part of each sound's gain, the master
// volume scales the output. Halving both takes the 0.5 sound to 0.125 before the centre pan.
TEST_F(SoundManagerTest, EffectsVolumeAndOutputVolumeScaleTheMix)
{
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Constant("c.caf", 0.5f)));
    SoundInstance* instance = sounds.GetSoundInstance(0);
    instance->Play(true, false);
    mOutput.Pull(RAMP);
    EXPECT_NEAR(L(mOutput.Pull(8), 7), 0.5 * CENTRE, 1e-6);

    sounds.SetMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(sounds.GetMasterVolume(), 0.5);
    std::vector<float> glide = mOutput.Pull(RAMP);
    EXPECT_NEAR(L(glide, RAMP - 1), 0.25 * CENTRE, 1e-6) << "glides there over one pass";
    // The level may only fall on its way to the new volume; the small allowance covers float
    // rounding.
    for (int f = 1; f < RAMP; ++f)
        EXPECT_LE(L(glide, f), L(glide, f - 1) + 1e-7);

    sounds.SetVolume(0.5); // the effects volume goes through the gain in dB
    mOutput.Pull(RAMP);
    EXPECT_NEAR(L(mOutput.Pull(8), 7), 0.125 * CENTRE, 1e-6);
    instance->Release();
}

// The value of each sample tells its position in the sound, so an output sample shows directly
// where the mixer was reading.
TEST_F(SoundManagerTest, RateResamplesTheSound)
{
    // A straight line: interpolation between its samples is exact.
    std::vector<float> line(2000);
    for (size_t n = 0; n < line.size(); ++n)
        line[n] = static_cast<float>(n) / 4000.0f;
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Samples("line.caf", line)));
    ASSERT_TRUE(sounds.LoadSound(1, Samples("line22.caf", line, 1, 22050)));
    struct Case {
        unsigned id;
        double semitones;
        // The step is the rate times the file's sample rate over the output's: 22050 Hz against
        // 44100 gives 0.5, and with the rate held at 1.1 it gives 0.55. The casts go through float
        // because the applied rate is a float, and the tiny difference would add up over the
        // frames.
        double step; // sound frames per output frame
    } cases[] = {{0, 0, 1.0},
                 {0, -12, 0.5},
                 {0, 12, static_cast<double>(1.1f)},
                 {0, 1, static_cast<double>(static_cast<float>(std::pow(2.0, 1.0 / 12.0)))},
                 {1, 0, 0.5},
                 {1, 12, static_cast<double>(1.1f) * 0.5}};
    for (const Case& c : cases) {
        SoundInstance* instance = sounds.GetSoundInstance(c.id);
        instance->SetPan(5000); // all of it on the right
        instance->AdjustPitch(c.semitones);
        instance->Play(false, true);
        // At the largest step, 1.1, the last of 400 frames reads near sound frame 439, far from
        // the end at 2000.
        std::vector<float> out = mOutput.Pull(400);
        // Only the loudness glides, not the position: the sound advances from frame 0 on, so at
        // step 0.5 output frame 200 must hold sound frame 100, or 0.025.
        for (int f = RAMP; f < 400; ++f)
            ASSERT_NEAR(R(out, f), static_cast<float>(f * c.step / 4000.0), 2e-6)
                << c.id << " " << c.semitones << " frame " << f;
        instance->Stop();
        mOutput.Pull(RAMP);
        instance->Release();
    }
}

// ---------------------------------------------------------------------------
// Starting and stopping

TEST_F(SoundManagerTest, PlayAndStopInTheSameCycleIsNeverHeard)
{
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Constant("c.caf", 0.5f)));
    // Stop and Release must both cancel a start that the audio thread has not yet seen, and the
    // output must be exactly zero, without even the start of a glide.
    for (bool release : {false, true}) {
        SoundInstance* instance = sounds.GetSoundInstance(0);
        instance->Play(true, false);
        EXPECT_TRUE(instance->IsPlaying()) << "playing from Play on, before the audio thread starts it";
        if (release)
            instance->Release();
        else
            instance->Stop();
        std::vector<float> out = mOutput.Pull(256);
        for (float sample : out)
            ASSERT_EQ(sample, 0.0f) << (release ? "release" : "stop");
        // After Release the pointer is no longer the test's to use, so the state is looked at only
        // when the instance was stopped.
        if (!release) {
            EXPECT_FALSE(instance->IsPlaying());
            EXPECT_TRUE(instance->IsDormant());
            EXPECT_FALSE(static_cast<CoreAudioSoundInstance*>(instance)->IsFree()) << "its holder keeps a stopped one";
            instance->Release();
        }
    }
}

// The first 200 frames carry the sound past its start glide. From the stop on, each frame must be
// quieter than the one before for RAMP frames, and from there the output is exactly zero.
TEST_F(SoundManagerTest, StopGlidesToSilence)
{
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Constant("c.caf", 0.5f)));
    SoundInstance* instance = sounds.GetSoundInstance(0);
    instance->Play(true, false);
    mOutput.Pull(200);
    instance->Stop();
    std::vector<float> out = mOutput.Pull(200);
    // Together the two bounds pin the first frame to just under full level, so the glide starts at
    // once and in a small step.
    EXPECT_LT(L(out, 0), 0.5f * CENTRE);
    EXPECT_GT(L(out, 0), 0.45f * CENTRE) << "no jump at the stop";
    for (int f = 1; f < RAMP; ++f)
        ASSERT_LT(L(out, f), L(out, f - 1));
    for (int f = RAMP; f < 200; ++f)
        ASSERT_EQ(L(out, f), 0.0f);
    instance->Release();
}

TEST_F(SoundManagerTest, ALoopWrapsSampleExactly)
{
    const int length = 100;
    // The samples differ from one another, so a wrap that is off by one frame gives a wrong value
    // rather than a lucky match.
    std::vector<float> wave = AudioFixtures::DistinctWave(length);
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Samples("wave.caf", wave)));
    SoundInstance* instance = sounds.GetSoundInstance(0);
    instance->SetPan(-5000); // unit gain on the left
    instance->Play(true, false);
    std::vector<float> left;
    // Odd pass sizes put the wrap anywhere in a pass.
    for (int pass : {37, 64, 101, 13, 250, 99}) {
        std::vector<float> out = mOutput.Pull(pass);
        for (int f = 0; f < pass; ++f)
            left.push_back(L(out, f));
    }
    // The six passes add up to 564 frames, so the loop wraps five times, two of them inside the
    // pass of 250. Output frame 437, for example, must equal sample 37. The glide at the start is
    // left out, as its level is still rising.
    for (size_t n = RAMP; n < left.size(); ++n)
        ASSERT_FLOAT_EQ(left[n], wave[n % length]) << "frame " << n;
    EXPECT_TRUE(instance->IsPlaying());
    instance->Release();
}

// Freeing takes two passes: the one that reaches the end leaves the instance finished, and the
// next makes it free. The object stays in its channel until a later request takes that channel
// over.
TEST_F(SoundManagerTest, AnAutoReleasedSoundIsFreeOnePassAfterItsEnd)
{
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Constant("short.caf", 0.5f, 300)));
    auto* instance = static_cast<CoreAudioSoundInstance*>(sounds.GetSoundInstance(0));
    // The second argument is left at its default, which gives the instance up at once: it becomes
    // free below without a call to Release.
    instance->Play(false);
    std::vector<float> out = mOutput.Pull(512);
    EXPECT_NE(L(out, 299), 0.0f);
    for (int f = 300; f < 512; ++f)
        ASSERT_EQ(L(out, f), 0.0f) << "nothing after the end";
    EXPECT_EQ(instance->GetState(), CoreAudioSoundInstance::STATE_FINISHED);
    EXPECT_FALSE(instance->IsPlaying());
    mOutput.Pull(16);
    EXPECT_TRUE(instance->IsFree());
    EXPECT_EQ(sounds.GetChannel(0), instance);
    SoundInstance* next = sounds.GetSoundInstance(0);
    EXPECT_EQ(sounds.GetChannel(0), next) << "the channel is handed out again";
    next->Release();
}

TEST_F(SoundManagerTest, ThirtyTwoChannelsAndNoMore)
{
    CoreAudioSoundManager sounds;
    Enable(sounds);
    // Quiet enough that 32 copies add up to only 0.32, or about 0.226 on each side after the
    // centre pan, well below full scale.
    ASSERT_TRUE(sounds.LoadSound(7, Constant("c.caf", 0.01f)));
    std::vector<SoundInstance*> playing;
    for (int ch = 0; ch < CoreAudioSoundManager::NUM_CHANNELS; ++ch) {
        SoundInstance* instance = sounds.GetSoundInstance(7);
        ASSERT_NE(instance, nullptr) << ch;
        instance->Play(true, false);
        playing.push_back(instance);
    }
    std::vector<float> out = mOutput.Pull(RAMP + 8);
    EXPECT_NEAR(L(out, RAMP + 4), 32 * 0.01f * CENTRE, 1e-5) << "all 32 are mixed";

    // The log is compared as a whole below, so it must hold nothing from before the failed
    // request.
    gMessages.clear();
    EXPECT_EQ(sounds.GetSoundInstance(7), nullptr);
    EXPECT_EQ(gMessages, std::vector<std::string>{"Unable to find free channel for sfx 7"});

    // One released: its channel comes back after the audio thread's pass.
    playing[5]->Release();
    EXPECT_EQ(sounds.GetSoundInstance(7), nullptr);
    // Releasing a playing instance only asks for its end; the pass lets the audio thread finish
    // with it before the channel is reused.
    mOutput.Pull(RAMP);
    SoundInstance* fresh = sounds.GetSoundInstance(7);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(sounds.GetChannel(5), fresh);
    // A fresh instance never played is free: the next search reclaims it.
    SoundInstance* again = sounds.GetSoundInstance(7);
    EXPECT_EQ(sounds.GetChannel(5), again);
    again->Release();
    for (int ch = 0; ch < CoreAudioSoundManager::NUM_CHANNELS; ++ch) {
        // Channel 5's first instance was released above and must not be released a second time.
        if (ch != 5)
            playing[static_cast<size_t>(ch)]->Release();
    }
}

// One instance still has a holder and one was given up at Play. StopAllSounds silences both, but
// only the second becomes free; the first stays dormant until its holder releases it.
TEST_F(SoundManagerTest, StopAllSoundsStopsEveryChannel)
{
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Constant("c.caf", 0.5f)));
    // Each is played before the next is asked for: a fresh one is free.
    auto* kept = static_cast<CoreAudioSoundInstance*>(sounds.GetSoundInstance(0));
    kept->Play(true, false);
    auto* released = static_cast<CoreAudioSoundInstance*>(sounds.GetSoundInstance(0));
    released->Play(true, true);
    mOutput.Pull(128);
    sounds.StopAllSounds();
    // Leaves room for the stop glide and for the audio thread to let go of both sounds, so that
    // the next 64 frames can be checked for exact silence.
    mOutput.Pull(128);
    std::vector<float> out = mOutput.Pull(64);
    for (float sample : out)
        ASSERT_EQ(sample, 0.0f);
    EXPECT_TRUE(released->IsFree());
    EXPECT_TRUE(kept->IsDormant());
    EXPECT_FALSE(kept->IsFree());
    kept->Release();
}

// ---------------------------------------------------------------------------
// Unloading and taking the mixer down

TEST_F(SoundManagerTest, ReleasingASoundNeverWaitsForAStoppedOutput)
{
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Constant("c.caf", 0.5f)));
    SoundInstance* looping = sounds.GetSoundInstance(0);
    // A loop never ends by itself, so ReleaseSound has to end this one before the samples can go.
    looping->Play(true, true);
    mOutput.Pull(128);
    // The output now stops pulling, as a paused device does.
    auto done = std::async(std::launch::async, [&] { sounds.ReleaseSound(0); });
    // Nothing calls Pull in the meantime, so the release can only finish if it does not depend on
    // another pass of the mixer.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(sounds.IsSoundLoaded(0));
    // The sound must be gone in the very first frame, with no glide out, because its samples have
    // already been unloaded.
    std::vector<float> out = mOutput.Pull(64);
    for (float sample : out)
        ASSERT_EQ(sample, 0.0f);
}

TEST_F(SoundManagerTest, AHeldInstanceOutlivesItsSoundSafely)
{
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Constant("c.caf", 0.5f)));
    SoundInstance* held = sounds.GetSoundInstance(0);
    held->Play(true, false);
    mOutput.Pull(64);
    sounds.ReleaseSound(0);
    EXPECT_FALSE(held->IsPlaying());
    EXPECT_FALSE(held->Play(true, false)) << "its sound is gone";
    // The setters and Stop must stay callable although there is no sound behind the instance any
    // more.
    held->SetVolume(0.3);
    held->Stop();
    mOutput.Pull(64);
    ASSERT_TRUE(sounds.LoadSound(0, Constant("d.caf", 0.25f)));
    EXPECT_EQ(sounds.GetChannel(0), held) << "not reclaimed while its holder keeps it";
    // No Pull is needed before the channel is handed out again, unlike after releasing a playing
    // instance: this one already ended when its sound was unloaded.
    held->Release();
    SoundInstance* next = sounds.GetSoundInstance(0);
    EXPECT_EQ(sounds.GetChannel(0), next);
    next->Release();
}

// Disabling empties the channels, but an instance that still has a holder stays alive so the
// holder's pointer remains valid. The one given up at Play has no holder, and its pointer is not
// used again.
TEST_F(SoundManagerTest, TakingTheMixerDownLeavesHeldInstancesToTheirHolders)
{
    CoreAudioSoundManager sounds;
    Enable(sounds);
    ASSERT_TRUE(sounds.LoadSound(0, Constant("c.caf", 0.5f)));
    SoundInstance* held = sounds.GetSoundInstance(0);
    held->Play(true, false);
    SoundInstance* fire = sounds.GetSoundInstance(0);
    fire->Play(true, true);
    mOutput.Pull(64);
    sounds.Enable(false);
    EXPECT_EQ(sounds.GetChannel(0), nullptr);
    EXPECT_EQ(sounds.GetChannel(1), nullptr);
    // The held one is a zombie now: harmless, and deleted by its Release.
    EXPECT_FALSE(held->IsPlaying());
    EXPECT_FALSE(held->Play(false, false));
    held->Stop();
    held->Release();
    // The sound is not loaded again before the request below: switching the mixer off and on
    // leaves the loaded sounds in place.
    sounds.Enable(true);
    EXPECT_NE(sounds.GetSoundInstance(0), nullptr);
}

TEST_F(SoundManagerTest, UnloadingWhilePlayingIsSafe)
{
    // The audio thread pulls all along while the game thread plays, unloads
    // and reloads; the sanitizers watch for use of freed sound data.
    CoreAudioSoundManager sounds;
    Enable(sounds);
    // At a rate of 1 and 128 frames a pass, the short sound lasts about four passes and the long
    // one about sixteen, so natural ends mix with stops and unloads.
    std::string a = Constant("a.caf", 0.2f, 2000);
    std::string b = Constant("b.caf", 0.1f, 500);
    ASSERT_TRUE(sounds.LoadSound(0, a));
    ASSERT_TRUE(sounds.LoadSound(1, b));
    std::atomic<bool> stop{false};
    std::atomic<long> passes{0};
    std::thread audio([&] {
        while (!stop.load()) {
            mOutput.Pull(128);
            passes.fetch_add(1);
        }
    });
    std::vector<SoundInstance*> held;
    for (int round = 0; round < 300; ++round) {
        unsigned id = static_cast<unsigned>(round % 2);
        // All 32 channels may be busy when the audio thread lags behind; such a round plays
        // nothing and goes on.
        if (SoundInstance* instance = sounds.GetSoundInstance(id)) {
            // The pan runs from -5000 up to at most 4999, so round 10 gives 370 - 5000 = -4630;
            // the pitch below runs from -3 to 3 semitones.
            instance->SetPan(round * 37 % 10000 - 5000);
            instance->AdjustPitch(round % 7 - 3);
            // Every fifth instance is kept and needs a Release later. The others are given up at
            // Play, and their pointers are not used afterwards, since the audio thread may finish
            // with them at any time.
            bool keep = round % 5 == 0;
            instance->Play(round % 3 == 0, !keep);
            if (keep)
                held.push_back(instance);
        }
        if (round % 10 == 9) {
            sounds.ReleaseSound(id);
            ASSERT_TRUE(sounds.LoadSound(id, id == 0 ? a : b));
        }
        // Keeps at most six held instances between rounds by releasing the oldest, which may have
        // ended or lost its sound by then.
        if (held.size() > 6) {
            // The answer depends on how the threads happen to run, so the call is made but its
            // result is not compared.
            held.front()->IsPlaying();
            held.front()->Release();
            held.erase(held.begin());
        }
        std::this_thread::yield();
    }
    // The game loop may be done long before the audio thread has had much time to run, so the test
    // waits until it has made at least 50 passes.
    while (passes.load() < 50)
        std::this_thread::yield();
    stop.store(true);
    // The thread uses the output and both atomics by reference, so it has to be finished before
    // any of them goes away; destroying a thread not yet joined would end the program.
    audio.join();
    // The instances still held are released once no audio pass can run any more, and before the
    // manager is destroyed.
    for (SoundInstance* instance : held)
        instance->Release();
}
