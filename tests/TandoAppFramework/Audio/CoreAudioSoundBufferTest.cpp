// A sound file decoded into memory: the samples the mixer reads are the ones
// the sound-file library reads as floats, whatever the file's sample format,
// and sixteen-bit files take two bytes a sample.

#include "TandoAppFramework/Audio/CoreAudioSoundBuffer.h"

#include "support/AudioFixtures.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

using Tando::CoreAudioSoundBuffer;

namespace {

// The file's samples as the library hands them out as floats.
std::vector<float> ReadFloats(const std::string& path)
{
    // libsndfile wants the format field zero when it opens a file for reading; it fills in frames
    // and channels itself.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path;
    // EXPECT_NE does not end the function, so a failed open has to leave here before the null
    // handle is read.
    if (file == nullptr)
        return {};
    // A frame is one sample per channel, so 152 stereo frames need room for 304 floats, while
    // sf_readf_float below counts in frames.
    std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

} // namespace

TEST(SoundBuffer, HoldsEachFormatsSamplesAsTheLibraryReadsThem)
{
    const std::string dir = TandoTest::TestScratchDir("/tmp/zindle-sound-buffer-tests").string() + "/";
    // Full scale both ways, silence, and values between sixteen-bit steps.
    std::vector<float> wave = AudioFixtures::DistinctWave(300, 0.9f);
    // Brings the wave to 304 samples, an even number, so the stereo cases split it into 152 whole
    // frames.
    wave.insert(wave.end(), {1.0f, -1.0f, 0.0f, 0.33333f});
    struct Case {
        const char* name;
        int format;
        int channels;
        size_t bytesPerSample;
    };
    // The last column is the expected memory per sample: 8-bit files are held in two bytes, and
    // 24-bit, float and ALAC ones in four. The 304 samples therefore take 608 or 1216 bytes.
    const Case cases[] = {
        {"pcm16_mono", AudioFixtures::CAF_PCM_16, 1, 2},  {"pcm16_stereo", AudioFixtures::CAF_PCM_16, 2, 2},
        {"pcm8", SF_FORMAT_CAF | SF_FORMAT_PCM_S8, 1, 2}, {"pcm24", SF_FORMAT_CAF | SF_FORMAT_PCM_24, 1, 4},
        {"float", AudioFixtures::CAF_FLOAT, 2, 4},        {"alac16", AudioFixtures::CAF_ALAC_16, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + c.name + ".caf";
        ASSERT_TRUE(AudioFixtures::WriteSound(path, wave, c.channels, 22050, c.format));
        // The yardstick is what the library reads back, not `wave`: 0.33333 is rounded when stored
        // in sixteen bits, and only the read-back value can be compared exactly.
        const std::vector<float> expected = ReadFloats(path);
        CoreAudioSoundBuffer buffer;
        std::string error;
        ASSERT_TRUE(CoreAudioSoundBuffer::Decode(path, buffer, error)) << error;
        // Checked before the loop, because the loop indexes the buffer by the length of
        // `expected`.
        ASSERT_EQ(static_cast<size_t>(buffer.mFrames) * static_cast<size_t>(buffer.mChannels), expected.size());
        EXPECT_EQ(buffer.mChannels, c.channels);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(buffer.Sample(static_cast<unsigned int>(i)), expected[i]) << "sample " << i;
        EXPECT_EQ(buffer.DataBytes(), expected.size() * c.bytesPerSample);
    }
}

TEST(SoundBuffer, ClearFreesEitherKindOfSamples)
{
    const std::string dir = TandoTest::TestScratchDir("/tmp/zindle-sound-buffer-tests").string() + "/";
    // One format for each kind of storage: two-byte samples and floats.
    for (int format : {AudioFixtures::CAF_PCM_16, AudioFixtures::CAF_FLOAT}) {
        const std::string path = dir + "clear" + std::to_string(format) + ".caf";
        ASSERT_TRUE(AudioFixtures::WriteSound(path, std::vector<float>(100, 0.25f), 1, 44100, format));
        CoreAudioSoundBuffer buffer;
        std::string error;
        ASSERT_TRUE(CoreAudioSoundBuffer::Decode(path, buffer, error)) << error;
        EXPECT_GT(buffer.DataBytes(), 0u);
        buffer.Clear();
        EXPECT_EQ(buffer.DataBytes(), 0u);
        EXPECT_FALSE(buffer.IsLoaded());
    }
}
