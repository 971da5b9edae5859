// Streamed music, pulled by hand: fades per update step, the pending song,
// the menu song's restart, replay on enable, loops and song ends, compared in
// mixed samples.

#include "TandoAppFramework/Audio/CoreAudioMusicInterface.h"

#include "TandoAppFramework/Audio/AudioQueue.h"
#include "support/AudioFixtures.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Tando::CoreAudioMusicInterface;

namespace {

constexpr int PASS = 441; // 10 ms of output

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override { mDir = TandoTest::TestScratchDir("/tmp/zindle-music-tests").string() + "/"; }

    std::string Song(const std::string& name, const std::vector<float>& samples, int channels = 1, int rate = 44100,
                     int format = AudioFixtures::CAF_FLOAT)
    {
        std::string path = mDir + name;
        AudioFixtures::WriteSound(path, samples, channels, rate, format);
        return path;
    }
    std::string Constant(const std::string& name, float level, int frames)
    {
        return Song(name, std::vector<float>(static_cast<size_t>(frames), level));
    }
    // Left samples of `frames` frames pulled pass by pass, the queue fed
    // before each pass as its thread would.
    std::vector<float> PullLeft(int frames, int pass = PASS)
    {
        std::vector<float> left;
        while (static_cast<int>(left.size()) < frames) {
            if (mMusic.GetQueue())
                mMusic.GetQueue()->FeedUntilIdle();
            int n = std::min(pass, frames - static_cast<int>(left.size()));
            std::vector<float> out = mOutput.Pull(n);
            if (out.empty())
                out.assign(static_cast<size_t>(2 * n), 0.0f);
            for (int f = 0; f < n; ++f)
                left.push_back(out[static_cast<size_t>(2 * f)]);
        }
        return left;
    }
    // The level of a constant song as it sounds now, after a pass to glide.
    float Level()
    {
        PullLeft(PASS);
        return PullLeft(PASS).back();
    }
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            mMusic.Update();
    }

    std::string mDir;
    AudioFixtures::ManualOutput mOutput;
    CoreAudioMusicInterface mMusic;
};

} // namespace

TEST_F(MusicTest, AFadeInRisesPerUpdateToTheMusicVolume)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, Constant("one.caf", 0.5f, 44100)));
    mMusic.Enable(true);
    mMusic.SetVolume(0.8f);
    mMusic.PlayMusic(1, 0.5f, 0.1f, true);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_EQ(mMusic.mQueueVolume, 0.0);
    for (int k = 1; k <= 10; ++k) {
        mMusic.Update();
        EXPECT_NEAR(mMusic.mQueueVolume, 0.08 * k, 1e-6) << k;
        if (k == 5) {
            EXPECT_NEAR(Level(), 0.5 * 0.4, 1e-6);
        }
    }
    mMusic.Update(); // rounding may leave the last step a hair short
    EXPECT_EQ(mMusic.mFadeStep, 0.0) << "the fade ends at its target";
    EXPECT_EQ(mMusic.mQueueVolume, 0.8f);
    EXPECT_NEAR(Level(), 0.5 * 0.8f, 1e-6);
}

TEST_F(MusicTest, ASecondSongWaitsForTheFirstToFadeOut)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, Constant("one.caf", 0.5f, 44100)));
    ASSERT_TRUE(mMusic.LoadMusic(2, Constant("two.caf", 0.25f, 44100)));
    mMusic.Enable(true);
    mMusic.SetVolume(0.8f);
    mMusic.PlayMusic(1, 0.5f, 0.0f, true);
    mMusic.Update();
    EXPECT_NEAR(Level(), 0.4, 1e-6);

    mMusic.PlayMusic(2); // default times: out over 0.5 s, in over 0.1 s
    int updates = 0;
    while (mMusic.IsPlaying(1) && updates < 100) {
        mMusic.Update();
        ++updates;
        if (updates == 25) {
            EXPECT_NEAR(Level(), 0.5 * 0.4, 1e-5) << "half way down";
        }
    }
    EXPECT_GE(updates, 50);
    EXPECT_LE(updates, 51);
    EXPECT_FALSE(mMusic.IsPlaying(2)) << "not before the queue has been seen stopped";
    mMusic.Update();
    EXPECT_TRUE(mMusic.IsPlaying(2));
    Updates(10);
    EXPECT_NEAR(mMusic.mQueueVolume, 0.8f, 1e-6);
    EXPECT_NEAR(Level(), 0.25 * 0.8f, 1e-6) << "the second song sounds";
}

TEST_F(MusicTest, TheMenuSongAlwaysStartsAgainFromItsBeginning)
{
    std::vector<float> wave = AudioFixtures::DistinctWave(30000);
    ASSERT_TRUE(mMusic.LoadMusic(CoreAudioMusicInterface::MENU_SONG, Song("menu.caf", wave)));
    ASSERT_TRUE(mMusic.LoadMusic(1, Constant("one.caf", 0.5f, 44100)));
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);

    mMusic.PlayMusic(CoreAudioMusicInterface::MENU_SONG, 0.5f, 0.0f, true);
    EXPECT_FALSE(mMusic.IsPlaying(CoreAudioMusicInterface::MENU_SONG)) << "it goes through the pending song";
    mMusic.Update();
    EXPECT_TRUE(mMusic.IsPlaying(CoreAudioMusicInterface::MENU_SONG));
    mMusic.Update();
    PullLeft(5000);

    mMusic.PlayMusic(CoreAudioMusicInterface::MENU_SONG, 0.0f, 0.0f, true);
    mMusic.Update();
    ASSERT_TRUE(mMusic.IsPlaying(CoreAudioMusicInterface::MENU_SONG));
    mMusic.Update();
    std::vector<float> first = PullLeft(PASS);
    for (int f = 0; f < PASS; ++f) {
        float gain = f + 1 >= PASS ? 1.0f : (1.0f / PASS) * static_cast<float>(f + 1);
        ASSERT_NEAR(first[static_cast<size_t>(f)], wave[static_cast<size_t>(f)] * gain, 1e-6) << f;
    }

    // Any other song already playing is left alone.
    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    mMusic.Update();
    mMusic.Update();
    ASSERT_TRUE(mMusic.IsPlaying(1));
    double volume = mMusic.mQueueVolume;
    mMusic.PlayMusic(1);
    EXPECT_EQ(mMusic.mPendingSong, nullptr);
    EXPECT_EQ(mMusic.mFadeStep, 0.0);
    EXPECT_EQ(mMusic.mQueueVolume, volume);
}

TEST_F(MusicTest, EnableReplaysTheLastRequestUnlessItWasStopped)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, Constant("one.caf", 0.5f, 44100)));
    mMusic.Enable(true);
    mMusic.SetVolume(0.5f);
    mMusic.PlayMusic(1, 0.5f, 0.2f, false);
    Updates(30);
    mMusic.Enable(false);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    EXPECT_EQ(mMusic.GetQueue(), nullptr);
    EXPECT_FALSE(mOutput.IsOpen());

    mMusic.Enable(true);
    EXPECT_TRUE(mMusic.IsPlaying(1)) << "the last request starts again";
    EXPECT_EQ(mMusic.mQueueVolume, 0.0);
    Updates(20);
    EXPECT_NEAR(mMusic.mQueueVolume, 0.5, 1e-6) << "with its fade-in";
    EXPECT_NEAR(Level(), 0.25, 1e-6);

    mMusic.StopMusic(0.0f);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    mMusic.Enable(false);
    mMusic.Enable(true);
    mMusic.Update();
    EXPECT_FALSE(mMusic.IsPlaying(1)) << "a stopped request is not replayed";
    EXPECT_EQ(Level(), 0.0f);
}

TEST_F(MusicTest, LoopingSongsWrapSampleExactly)
{
    // One shorter than the three buffers primed at the start, one longer.
    for (int length : {1000, 70001}) {
        std::vector<float> wave = AudioFixtures::DistinctWave(length);
        CoreAudioMusicInterface music;
        ASSERT_TRUE(music.LoadMusic(4, Song("loop" + std::to_string(length) + ".caf", wave)));
        music.Enable(true);
        music.SetVolume(1.0f);
        music.PlayMusic(4, 0.0f, 0.0f, true);
        music.Update();
        int frames = 2 * length + 5000;
        std::vector<float> left;
        while (static_cast<int>(left.size()) < frames) {
            music.GetQueue()->FeedUntilIdle();
            std::vector<float> out = mOutput.Pull(PASS);
            for (int f = 0; f < PASS; ++f)
                left.push_back(out[static_cast<size_t>(2 * f)]);
            music.Update();
        }
        for (size_t n = PASS; n < left.size(); ++n)
            ASSERT_FLOAT_EQ(left[n], wave[n % static_cast<size_t>(length)]) << length << " frame " << n;
        EXPECT_TRUE(music.IsPlaying(4));
        EXPECT_TRUE(music.GetQueue()->IsRunning());
    }
}

TEST_F(MusicTest, ASongWithoutLoopEndsAndTheQueueStops)
{
    std::vector<float> wave = AudioFixtures::DistinctWave(1000);
    ASSERT_TRUE(mMusic.LoadMusic(1, Song("short.caf", wave)));
    ASSERT_TRUE(mMusic.LoadMusic(2, Constant("two.caf", 0.25f, 44100)));
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);
    mMusic.PlayMusic(1, 0.0f, 0.0f, false);
    mMusic.Update();
    std::vector<float> left = PullLeft(3000);
    for (size_t n = PASS; n < 1000; ++n)
        ASSERT_FLOAT_EQ(left[n], wave[n]);
    for (size_t n = 1000; n < left.size(); ++n)
        ASSERT_EQ(left[n], 0.0f) << "nothing after the end";
    EXPECT_FALSE(mMusic.GetQueue()->IsRunning());
    mMusic.Update();
    EXPECT_FALSE(mMusic.IsPlaying(1));

    // With the current song gone, the next one starts at once.
    mMusic.PlayMusic(2, 0.5f, 0.0f, true);
    EXPECT_TRUE(mMusic.IsPlaying(2));
}

TEST_F(MusicTest, FadeOutEdgeCases)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, Constant("one.caf", 0.5f, 44100)));
    ASSERT_TRUE(mMusic.LoadMusic(2, Constant("two.caf", 0.25f, 44100)));
    EXPECT_FALSE(mMusic.LoadMusic(3, mDir + "missing.caf"));
    mMusic.Enable(true);

    // At music volume 0 a fade-out stops the song at once.
    mMusic.SetVolume(0.0f);
    mMusic.PlayMusic(1, 0.5f, 0.0f, true);
    mMusic.Update();
    mMusic.PlayMusic(2, 0.5f, 0.0f, true);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    mMusic.Update();
    EXPECT_TRUE(mMusic.IsPlaying(2));

    // A song that could not be loaded, or an unknown id, fades out what plays
    // and starts nothing.
    mMusic.SetVolume(0.6f);
    mMusic.PlayMusic(3, 0.1f, 0.0f, true);
    Updates(12);
    EXPECT_FALSE(mMusic.IsPlaying(2));
    Updates(2);
    EXPECT_FALSE(mMusic.IsPlaying(3));
    EXPECT_EQ(Level(), 0.0f);

    // The volume set during a fade applies at once; the fade goes on to its
    // old target.
    mMusic.PlayMusic(1, 0.5f, 0.1f, true);
    Updates(3);
    EXPECT_NEAR(mMusic.mQueueVolume, 0.18, 1e-6);
    mMusic.SetVolume(0.3f);
    EXPECT_NEAR(mMusic.mQueueVolume, 0.3, 1e-6);
    mMusic.Update();
    EXPECT_NEAR(mMusic.mQueueVolume, 0.36, 1e-6);
    Updates(10);
    EXPECT_NEAR(mMusic.mQueueVolume, 0.6, 1e-6);
}

TEST_F(MusicTest, PauseHoldsThePlaceAndResumeGoesOn)
{
    std::vector<float> wave = AudioFixtures::DistinctWave(20000);
    ASSERT_TRUE(mMusic.LoadMusic(1, Song("wave.caf", wave)));
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);
    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    mMusic.Update();
    PullLeft(2 * PASS);
    mMusic.PauseMusic();
    for (float sample : PullLeft(3 * PASS))
        ASSERT_EQ(sample, 0.0f);
    mMusic.ResumeMusic();
    std::vector<float> left = PullLeft(PASS);
    for (int f = 0; f < PASS; ++f)
        ASSERT_FLOAT_EQ(left[static_cast<size_t>(f)], wave[static_cast<size_t>(2 * PASS + f)]);
}

TEST_F(MusicTest, UnloadingSongsInUse)
{
    ASSERT_TRUE(mMusic.LoadMusic(1, Constant("one.caf", 0.5f, 44100)));
    ASSERT_TRUE(mMusic.LoadMusic(2, Constant("two.caf", 0.25f, 44100)));
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);
    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    mMusic.Update();
    PullLeft(PASS);

    // The pending song goes away during the fade: nothing is left pointing at it.
    mMusic.PlayMusic(2, 0.1f, 0.0f, true);
    mMusic.UnloadMusic(2);
    EXPECT_EQ(mMusic.mPendingSong, nullptr);
    Updates(15);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    EXPECT_FALSE(mMusic.IsPlaying(2));

    // The current song goes away: the queue stops, so the next song can start.
    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    PullLeft(PASS);
    mMusic.UnloadMusic(1);
    EXPECT_FALSE(mMusic.IsPlaying(1));
    EXPECT_FALSE(mMusic.GetQueue()->IsRunning());
    EXPECT_EQ(Level(), 0.0f);
    ASSERT_TRUE(mMusic.LoadMusic(1, Constant("again.caf", 0.5f, 44100)));
    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    mMusic.Update();
    EXPECT_NEAR(Level(), 0.5, 1e-6);
    mMusic.UnloadAllMusic();
    EXPECT_FALSE(mMusic.IsPlaying(1));
}

// Only the song that plays holds an open file and buffers; the others keep
// their path and format.
TEST_F(MusicTest, OnlyThePlayingSongHoldsItsFileAndBuffers)
{
    for (int id = 1; id <= 3; ++id)
        ASSERT_TRUE(mMusic.LoadMusic(id, Constant("song" + std::to_string(id) + ".caf", 0.1f * id, 44100)));
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);
    auto holding = [&] {
        std::vector<int> ids;
        for (const auto& entry : mMusic.mSongs)
            if (entry.second->HoldsResources())
                ids.push_back(entry.first);
        return ids;
    };
    EXPECT_EQ(holding(), std::vector<int>{}) << "loading and enabling prime nothing";

    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    mMusic.Update();
    EXPECT_EQ(holding(), std::vector<int>{1});

    mMusic.PlayMusic(2, 0.1f, 0.0f, true);
    Updates(15);
    EXPECT_TRUE(mMusic.IsPlaying(2));
    EXPECT_EQ(holding(), std::vector<int>{2}) << "the faded-out song let go";
    EXPECT_NEAR(Level(), 0.2, 1e-6);

    mMusic.PlayMusic(1, 0.0f, 0.0f, true); // played again: opened again from its start
    Updates(2);
    EXPECT_EQ(holding(), std::vector<int>{1});
    EXPECT_NEAR(Level(), 0.1, 1e-6);

    mMusic.StopMusic(0.0f);
    EXPECT_EQ(holding(), std::vector<int>{});
}

// A song whose file went away after loading does not play and leaves the
// queue stopped, so the next song starts.
TEST_F(MusicTest, ASongWhoseFileWentAwayDoesNotPlay)
{
    std::string gone = Constant("gone.caf", 0.5f, 44100);
    ASSERT_TRUE(mMusic.LoadMusic(1, gone));
    ASSERT_TRUE(mMusic.LoadMusic(2, Constant("two.caf", 0.25f, 44100)));
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);
    std::remove(gone.c_str());
    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    mMusic.Update();
    EXPECT_FALSE(mMusic.IsPlaying(1));
    EXPECT_FALSE(mMusic.mSongs[1]->HoldsResources());
    EXPECT_EQ(Level(), 0.0f);
    mMusic.PlayMusic(2, 0.0f, 0.0f, true);
    mMusic.Update();
    EXPECT_TRUE(mMusic.IsPlaying(2));
    EXPECT_NEAR(Level(), 0.25, 1e-6);
}

TEST_F(MusicTest, CompressedAndOtherRatesAreConverted)
{
    // Apple Lossless, stereo: 16-bit values come back exactly.
    std::vector<float> pairs;
    for (int f = 0; f < 30000; ++f) {
        pairs.push_back(0.5f);
        pairs.push_back(-0.25f);
    }
    ASSERT_TRUE(mMusic.LoadMusic(1, Song("alac.caf", pairs, 2, 44100, AudioFixtures::CAF_ALAC_16)));
    // Half the output rate, mono: a straight line stays straight at half the slope.
    std::vector<float> line(20000);
    for (size_t n = 0; n < line.size(); ++n)
        line[n] = static_cast<float>(n) / 40000.0f;
    ASSERT_TRUE(mMusic.LoadMusic(2, Song("line22.caf", line, 1, 22050, AudioFixtures::CAF_PCM_16)));
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);

    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    mMusic.Update();
    mMusic.GetQueue()->FeedUntilIdle();
    mOutput.Pull(PASS);
    std::vector<float> out = mOutput.Pull(PASS);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);

    mMusic.PlayMusic(2, 0.0f, 0.0f, true);
    mMusic.Update();
    mMusic.Update();
    std::vector<float> left = PullLeft(4 * PASS);
    for (size_t m = PASS; m < left.size(); ++m)
        ASSERT_NEAR(left[m], static_cast<float>(m) / 80000.0f, 2e-5) << m;
}

TEST_F(MusicTest, WithoutADeviceTheSongLogicStillRuns)
{
    Tando::SetAudioOutputFactory(nullptr);
    ASSERT_TRUE(mMusic.LoadMusic(1, Constant("one.caf", 0.5f, 44100)));
    mMusic.Enable(true);
    mMusic.SetVolume(0.5f);
    mMusic.PlayMusic(1, 0.5f, 0.1f, true);
    Updates(10);
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_NEAR(mMusic.mQueueVolume, 0.5, 1e-6);
    mMusic.StopMusic();
    Updates(60);
    EXPECT_FALSE(mMusic.IsPlaying(1));
}

TEST_F(MusicTest, TheFeedingThreadAndTheOutputRunAlongside)
{
    // The queue's own thread feeds while another thread pulls and the game
    // thread switches songs; the sanitizers watch the shared state.
    ASSERT_TRUE(mMusic.LoadMusic(1, Constant("one.caf", 0.5f, 30000)));
    ASSERT_TRUE(mMusic.LoadMusic(2, Song("two.caf", AudioFixtures::DistinctWave(50000))));
    ASSERT_TRUE(mMusic.LoadMusic(CoreAudioMusicInterface::MENU_SONG, Constant("menu.caf", 0.25f, 5000)));
    mMusic.Enable(true);
    mMusic.SetVolume(0.7f);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        while (!stop.load()) {
            mOutput.Pull(256);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int songs[] = {1, 2, CoreAudioMusicInterface::MENU_SONG, 2, 1, CoreAudioMusicInterface::MENU_SONG};
    for (int round = 0; round < 60; ++round) {
        if (round % 10 == 0)
            mMusic.PlayMusic(songs[(round / 10) % 6], 0.02f, 0.01f, round % 20 != 0);
        if (round == 35)
            mMusic.PauseMusic();
        if (round == 40)
            mMusic.ResumeMusic();
        mMusic.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    mMusic.Enable(false);
    mMusic.Enable(true);
    Updates(5);
    stop.store(true);
    audio.join();
}

namespace {

// Songs opened on another thread change nothing of the player until the game
// thread adds them; then they play like loaded ones, a song added again
// replaces the one in its slot, and what is no song of this player is refused.
TEST_F(MusicTest, SongsOpenedOnAnotherThreadPlayOnceAdded)
{
    const std::string one = Constant("one.caf", 0.5f, 44100);
    const std::string two = Constant("two.caf", 0.25f, 44100);
    const std::string missing = mDir + "missing.caf";
    mMusic.Enable(true);
    mMusic.SetVolume(1.0f);

    std::vector<std::unique_ptr<Tando::MusicInterface::OpenedSong>> opened;
    std::unique_ptr<Tando::MusicInterface::OpenedSong> none;
    std::thread([&] {
        const Tando::MusicInterface& player = mMusic;
        opened.push_back(player.OpenMusic(1, one));
        opened.push_back(player.OpenMusic(2, two));
        none = player.OpenMusic(3, missing);
    }).join();
    ASSERT_NE(opened[0], nullptr);
    ASSERT_NE(opened[1], nullptr);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(mMusic.mSongs.empty()) << "opening adds nothing";
    EXPECT_EQ(mMusic.GetQueue(), nullptr) << "nor makes the queue";

    EXPECT_TRUE(mMusic.AddMusic(std::move(opened[0])));
    EXPECT_FALSE(mMusic.mSongs[1]->HoldsResources()) << "a loaded song keeps only its path and format";
    ASSERT_NE(mMusic.GetQueue(), nullptr);
    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    mMusic.Update();
    EXPECT_TRUE(mMusic.IsPlaying(1));
    EXPECT_NEAR(Level(), 0.5, 1e-6);

    // The song in slot 2 opened as slot 2; opened again for slot 1 it
    // replaces the playing song, which stops.
    std::unique_ptr<Tando::MusicInterface::OpenedSong> again = mMusic.OpenMusic(1, two);
    EXPECT_TRUE(mMusic.AddMusic(std::move(again)));
    EXPECT_FALSE(mMusic.IsPlaying(1));
    mMusic.PlayMusic(1, 0.0f, 0.0f, true);
    mMusic.Update();
    EXPECT_NEAR(Level(), 0.25, 1e-6);
    EXPECT_TRUE(mMusic.AddMusic(std::move(opened[1])));
    EXPECT_EQ(mMusic.mSongs.size(), 2u);

    EXPECT_FALSE(mMusic.AddMusic(nullptr));
    EXPECT_FALSE(mMusic.AddMusic(std::make_unique<Tando::MusicInterface::OpenedSong>())) << "another player's song";
    EXPECT_EQ(mMusic.mSongs.size(), 2u);

    // The silent player opens nothing.
    Tando::MusicInterface silent;
    EXPECT_EQ(silent.OpenMusic(1, one), nullptr);
    EXPECT_FALSE(silent.LoadMusic(1, one));
}

} // namespace
