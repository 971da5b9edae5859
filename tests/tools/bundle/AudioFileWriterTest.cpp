// Sound files written through libsndfile: PCM16 and ALAC in a CAF container,
// read back sample for sample; bad layouts and unwritable places refused
// without leaving a file behind.

#include "tools/bundle/AudioFileWriter.h"

#include "support/TestScratchDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using ZindleBundle::AudioEncoding;
using ZindleBundle::WriteCaf;

namespace {

// The samples are interleaved: frame 3, channel 1 of a stereo wave lands at index 7. Channel c
// swings c + 1 times as fast as channel 0, so swapped or shifted channels can't read back as
// equal. The 0.6 peak stays inside full scale, so nothing needs clipping.
std::vector<float> Wave(size_t frames, int channels)
{
    std::vector<float> samples(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = 0.6f * static_cast<float>(std::sin(0.05 * i * (c + 1)));
    return samples;
}

} // namespace

TEST(AudioFileWriter, WritesCafThatReadsBackSampleForSample)
{
    std::filesystem::path dir = TandoTest::TestScratchDir("/tmp/zindle-audio-test");
    const struct {
        AudioEncoding encoding;
        int channels;
        int subFormat;
    } cases[] = {
        {AudioEncoding::PCM16, 1, SF_FORMAT_PCM_16},
        {AudioEncoding::ALAC16, 2, SF_FORMAT_ALAC_16},
    };
    for (const auto& c : cases) {
        std::string path = (dir / ("out" + std::to_string(c.subFormat) + ".caf")).string();
        std::vector<float> samples = Wave(5000, c.channels);
        std::string error;
        ASSERT_TRUE(WriteCaf(path, samples, c.channels, 22050, c.encoding, &error)) << error;
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));

        // libsndfile wants the format field zero before it opens a file for reading.
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_CAF);
        EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, c.subFormat);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.samplerate, 22050);
        ASSERT_EQ(info.frames, 5000);
        std::vector<short> back(samples.size());
        // The count is in frames, while the buffer holds frames times channels, here 10000 shorts
        // for the stereo case.
        EXPECT_EQ(sf_readf_short(file, back.data(), info.frames), info.frames);
        sf_close(file);
        // ALAC is lossless, so both encodings can be held to exact equality. The rule is scale by
        // 32767 and round to nearest: 0.6 becomes 19660.2 and is stored as 19660.
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(back[i], static_cast<short>(std::lround(samples[i] * 32767.0f))) << i;
    }
}

TEST(AudioFileWriter, RefusesBadLayoutsAndUnwritablePlaces)
{
    std::filesystem::path dir = TandoTest::TestScratchDir("/tmp/zindle-audio-test");
    std::string error;
    std::string odd = (dir / "odd.caf").string();
    // Three samples can't be shared out evenly between two channels.
    EXPECT_FALSE(WriteCaf(odd, std::vector<float>(3, 0.0f), 2, 22050, AudioEncoding::PCM16, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(odd));

    // A plain file where a folder should be.
    std::filesystem::path blocker = dir / "blocker";
    {
        std::ofstream(blocker) << "x";
    }
    std::string inside = (blocker / "sound.caf").string();
    // The refusal above left its text here; without clearing it the last check would pass on the
    // old message.
    error.clear();
    EXPECT_FALSE(WriteCaf(inside, Wave(10, 1), 1, 22050, AudioEncoding::PCM16, &error));
    EXPECT_FALSE(error.empty());
}
