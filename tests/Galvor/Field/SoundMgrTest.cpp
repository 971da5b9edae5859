// The board's sound queue: delays in queue steps, repeat gaps in application
// steps, the identity of a request, the saved block, the music duck and the
// fading instances it owns.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Field/SoundMgr.h"
#include "TandoAppFramework/Audio/CoreAudioMusicInterface.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "support/AppServices.h"
#include "support/ObjectStreams.h"
#include "support/TestApplication.h"

using namespace Tando;

namespace {

// Everything the queue did to the instances it was given.
struct SoundLog {
    std::vector<int> mPlayedIds;
    std::vector<double> mPitches;
    std::vector<int> mPans;
    std::vector<double> mVolumes;
    int mReleases = 0;
};

// Plays no audio: Play and Stop flip one flag, which IsPlaying and IsDormant read as opposites,
// while each played id, pitch, pan and volume goes to the shared log. The log is held by raw
// pointer, so it has to outlive the instance.
class FakeInstance : public SoundInstance {
public:
    FakeInstance(SoundLog* log, int id)
        : mLog(log),
          mId(id)
    {
    }
    // Counts and deletes nothing. The manager's vector owns the instance, so a test can still read
    // mReleased after the queue has let go of it.
    void Release() override
    {
        ++mLog->mReleases;
        ++mReleased;
    }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double semitones) override { mLog->mPitches.push_back(semitones); }
    void SetVolume(double volume) override
    {
        mVolume = volume;
        mLog->mVolumes.push_back(volume);
    }
    void SetPan(int pan) override { mLog->mPans.push_back(pan); }
    bool Play(bool) override
    {
        mPlaying = true;
        mLog->mPlayedIds.push_back(mId);
        return true;
    }
    // Forwards to the one-argument form, so a play is logged once whichever overload the queue
    // calls.
    bool Play(bool looping, bool) override { return Play(looping); }
    void Stop() override { mPlaying = false; }
    bool IsPlaying() override { return mPlaying; }
    bool IsDormant() override { return !mPlaying; }
    double GetVolume() override { return mVolume; }

    SoundLog* mLog;
    int mId;
    bool mPlaying = false;
    double mVolume = 1.0;
    // Counted per instance, since the total in the log could not tell one instance released twice
    // from two released once.
    int mReleased = 0;
};

// Hands out instances of any id below 256, kept for the test to read.
class FakeSoundManager : public SoundManager {
public:
    explicit FakeSoundManager(SoundLog* log)
        : mLog(log)
    {
    }
    void Enable(bool) override {}
    bool Initialized() override { return true; }
    bool LoadSound(unsigned int, const std::string&) override { return true; }
    int LoadSound(const std::string&) override { return 1; }
    void ReleaseSound(unsigned int) override {}
    void SetVolume(double) override {}
    bool SetBaseVolume(unsigned int, double) override { return true; }
    bool SetBasePan(unsigned int, int) override { return true; }
    // Makes a new instance for each request. The vector holds unique_ptrs, so its growth moves the
    // pointers and not the instances, and the raw pointers given out stay valid as long as the
    // manager lives.
    SoundInstance* GetSoundInstance(unsigned int id) override
    {
        if (id > 256)
            return nullptr;
        mInstances.push_back(std::make_unique<FakeInstance>(mLog, static_cast<int>(id)));
        return mInstances.back().get();
    }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return 1.0; }
    void SetMasterVolume(double) override {}
    void Flush() override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() override { return 1; }
    int GetNumSounds() override { return 0; }

    SoundLog* mLog;
    std::vector<std::unique_ptr<FakeInstance>> mInstances;
};

// Counts each call without checking the current state, so a redundant pause or resume from the
// queue would show up in the totals.
class PauseCountingMusic : public CoreAudioMusicInterface {
public:
    void PauseMusic() override { ++mPauses; }
    void ResumeMusic() override { ++mResumes; }
    int mPauses = 0;
    int mResumes = 0;
};

class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mApp = std::make_unique<TandoTest::TestApplication>();
        mApp->mSoundManager = new FakeSoundManager(&mLog);
        mMusic = new PauseCountingMusic();
        mApp->mMusicInterface = mMusic;
        mApp->mMusicVolume = 1.0;
        mApp->mSfxVolume = 1.0;
        // Starts away from 0, because a play recorded at application step 0 counts as never played
        // and the repeat gap would not hold.
        mApp->mUpdateCount = 1000;
        // The queue reads the application through the game's services.
        mServices = std::make_unique<TandoTest::AppServices>(*mApp);
    }
    // The queue goes first: its destructor releases the instances still fading, and those belong
    // to the application's sound manager. The services were built on the application, so they go
    // before it too. A test that has already reset mQueue is fine, as resetting an empty pointer
    // does nothing.
    void TearDown() override
    {
        mQueue.reset();
        mServices.reset();
        mApp.reset();
    }

    // One application step and one queue step.
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // The application step moves before the queue runs, so each Update sees a new step
            // number.
            ++mApp->mUpdateCount;
            mQueue->Update();
        }
    }

    // Declared before the application so that it is destroyed after it; the fakes write to it
    // through raw pointers.
    SoundLog mLog;
    std::unique_ptr<TandoTest::TestApplication> mApp;
    std::unique_ptr<TandoTest::AppServices> mServices;
    PauseCountingMusic* mMusic = nullptr;
    // Built with the fixture object, before SetUp has made an application or services, so the
    // constructor of the queue has to work without either.
    std::unique_ptr<SoundMgr> mQueue = std::make_unique<SoundMgr>();
};

TEST_F(SoundMgrTest, DelayedSoundPlaysInTheStepItComesDue)
{
    // Brings the queue's own count to 100 while the application step stands still. A delay of 40
    // is then due at 140, which shows that it runs from the current queue step and not from zero.
    for (int i = 0; i < 100; ++i)
        mQueue->Update();
    mQueue->AddSoundDelay(7, 40, 1);
    // Reaches queue step 139, one short of the due step; the next step makes it 140 and the sound
    // plays.
    Step(39);
    EXPECT_TRUE(mLog.mPlayedIds.empty());
    Step();
    EXPECT_EQ(mQueue->GetTick(), 140);
    EXPECT_EQ(mLog.mPlayedIds, std::vector<int>{7});
    EXPECT_TRUE(mQueue->GetQueue().empty());
}

TEST_F(SoundMgrTest, RepeatGapCountsApplicationStepsAndPitchIsPartOfTheRequest)
{
    mQueue->AddSound(5, 5);
    mQueue->AddSound(5, 5); // the same application step
    EXPECT_EQ(mLog.mPlayedIds.size(), 1u);
    mQueue->AddSoundPitch(5, 1.0f, 5); // another pitch: another request
    EXPECT_EQ(mLog.mPlayedIds.size(), 2u);
    // The sound last played at step 1000, so at 1004 only 4 of the 5 steps have passed and the
    // request is dropped. At 1005 the difference equals the gap and it plays, which also shows
    // that the dropped request did not restart the gap.
    mApp->mUpdateCount += 4;
    mQueue->AddSound(5, 5);
    EXPECT_EQ(mLog.mPlayedIds.size(), 2u);
    mApp->mUpdateCount += 1;
    mQueue->AddSound(5, 5);
    EXPECT_EQ(mLog.mPlayedIds.size(), 3u);
    // Gap 0 plays every time.
    mQueue->AddSound(6, 0);
    mQueue->AddSound(6, 0);
    EXPECT_EQ(mLog.mPlayedIds.size(), 5u);
}

TEST_F(SoundMgrTest, APlayRecordedAtApplicationStepZeroCountsAsNeverPlayed)
{
    // Both requests fall in the same step with a gap of 100, yet both play, because a recorded
    // step of 0 reads the same as no record.
    mApp->mUpdateCount = 0;
    mQueue->AddSound(9, 100);
    mQueue->AddSound(9, 100);
    EXPECT_EQ(mLog.mPlayedIds.size(), 2u);
}

TEST_F(SoundMgrTest, RequestFieldsReachTheInstanceAndVolumeZeroIsDropped)
{
    // The arguments are id, pitch, pan, delay, repeat gap and volume. With delay 0 the sound plays
    // inside the call, so the log can be read without a queue step.
    mQueue->AddSound(3, -2.0f, 1500, 0, 0, 0.5f);
    EXPECT_EQ(mLog.mPitches, std::vector<double>{-2.0});
    EXPECT_EQ(mLog.mPans, std::vector<int>{1500});
    EXPECT_EQ(mLog.mVolumes, std::vector<double>{0.5});
    // The delay of 10 would leave this request waiting in the queue, so an empty queue shows that
    // it was dropped on entry.
    mQueue->AddSound(3, 0.0f, 0, 10, 0, 0.0f);
    EXPECT_TRUE(mQueue->GetQueue().empty());
    // No free channel (an id above 256): nothing heard, yet it counts as played.
    mQueue->AddSound(300, 10);
    mQueue->AddSound(300, 10);
    // The first request got a null instance but was recorded all the same, so the gap of 10 holds
    // back the second and the count stays at 1.
    EXPECT_EQ(mQueue->CountPlayed(300), 1);
}

TEST_F(SoundMgrTest, SavedBlockKeepsDueStepsAndVolumesFromVersion49)
{
    for (int i = 0; i < 12; ++i)
        mQueue->Update();
    // Added at queue step 12, so the two requests are due at 17 and 21.
    mQueue->AddSound(4, 0.0f, 0, 5, 2, 0.75f);
    mQueue->AddSound(8, 0.0f, 0, 9, 0, -1.0f);
    struct Case {
        int version;
        float firstVolume;
        int tick;
    };
    // From version 49 the volume travels with the request; at 48 it reads back as 0. At 47 the
    // queue's step count is missing too and reads back as 0.
    for (const Case& c : {Case{86, 0.75f, 12}, Case{49, 0.75f, 12}, Case{48, 0.0f, 12}, Case{47, 0.0f, 0}}) {
        ObjectTest::Bytes bytes = ObjectTest::WriteStream([&](DataSync& s) { mQueue->SyncState(s); }, c.version);
        SoundMgr copy;
        // A play that the repeat gap would hold back a second time.
        SoundMgr::SoundDesc held;
        held.mId = 99;
        held.mMinGap = 1000;
        // Records a play at application step 1000, which stays put for the whole test. With a gap
        // of 1000 a second play could pass only if loading clears the record.
        copy.PlaySample(held);
        ObjectTest::ReadStream(
            bytes, [&](DataSync& s) { copy.SyncState(s); }, c.version);
        ASSERT_EQ(copy.GetQueue().size(), 2u) << c.version;
        // The due step is stored as an absolute number, so it is still 17 for version 47, where
        // the step count itself comes back as 0.
        EXPECT_EQ(copy.GetQueue().begin()->first, 17);
        EXPECT_EQ(copy.GetQueue().begin()->second.mId, 4);
        EXPECT_EQ(copy.GetQueue().begin()->second.mMinGap, 2);
        EXPECT_EQ(copy.GetQueue().begin()->second.mVolume, c.firstVolume) << c.version;
        EXPECT_EQ(copy.GetTick(), c.tick) << c.version;
        copy.PlaySample(held); // the repeat history is forgotten
        // A count of 2 means that loading drops the repeat record but keeps the number of plays.
        EXPECT_EQ(copy.CountPlayed(99), 2) << c.version;
    }
}

TEST_F(SoundMgrTest, SavedPitchOrVolumeOffAnyTheGameAsksForIsRefused)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float pitch, volume;
        bool kept;
    };
    // The kept rows sit at pitch -120 and 120 and at volume -1 and 10000. NaN needs rows of its
    // own: it compares false with any bound, so a test for "too low or too high" alone would let
    // it through.
    const Case cases[] = {{-120.0f, -1.0f, true},       {120.0f, 10000.0f, true}, {1e30f, 0.5f, false},
                          {-1e30f, 0.5f, false},        {inf, 0.5f, false},       {-inf, 0.5f, false},
                          {std::nanf(""), 0.5f, false}, {1e8f, 0.5f, false},      {0.0f, 1e30f, false},
                          {0.0f, -1e30f, false},        {0.0f, inf, false},       {0.0f, -inf, false},
                          {0.0f, std::nanf(""), false}, {0.0f, 1e8f, false},      {0.0f, -2.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " " << c.volume);
        SoundMgr queue;
        // The delay of 5 keeps the request in the queue so that it gets written. Adding and
        // writing take even the bad values; the refusal comes on reading.
        queue.AddSound(4, c.pitch, 0, 5, 2, c.volume);
        const ObjectTest::Bytes bytes = ObjectTest::WriteStream([&](DataSync& s) { queue.SyncState(s); });
        SoundMgr copy;
        bool refused = false;
        try {
            ObjectTest::ReadStream(bytes, [&](DataSync& s) { copy.SyncState(s); });
        } catch (const DataReaderException& e) {
            refused = true;
            // The message has to name the queued sound, so an exception from some other part of
            // the stream does not pass for this check.
            EXPECT_NE(e.GetMessage().find(L"queued sound's"), std::wstring::npos);
        }
        EXPECT_EQ(refused, !c.kept);
    }
}

TEST_F(SoundMgrTest, MusicDuckFallsHoldsAndClimbsBack)
{
    // The level drops 0.03 a step, and levels[i] is read after i + 1 steps: 1 - 19 * 0.03 = 0.43
    // at index 18 and 0.4 at index 19. The hold of 100 includes the fall, and the climb back takes
    // about 60 steps against 20 down.
    mQueue->FadeMusic(100);
    std::vector<float> levels;
    for (int i = 0; i < 250; ++i) {
        Step();
        levels.push_back(mQueue->GetMusicLevel());
    }
    EXPECT_NEAR(levels[18], 0.43f, 0.001f);
    EXPECT_NEAR(levels[19], 0.4f, 1e-5f);
    EXPECT_NEAR(levels[98], 0.4f, 1e-5f);
    EXPECT_GT(levels[100], 0.41f);
    EXPECT_LT(levels[150], 0.99f);
    EXPECT_NEAR(levels[159], 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(levels[249], 1.0f);
    // Silent effects: no duck.
    SoundMgr quiet;
    mApp->mSfxVolume = 0.0;
    quiet.FadeMusic(100);
    EXPECT_EQ(quiet.GetMusicHold(), 0);
    quiet.UpdateSounds();
    EXPECT_EQ(quiet.GetMusicLevel(), 1.0f);
}

TEST_F(SoundMgrTest, MusicPauseReachesTheMusicOnlyOnAChange)
{
    // Resuming music that was never paused must not reach the interface, so of these four calls
    // just one pause and one resume get through.
    mQueue->PauseMusic(false);
    mQueue->PauseMusic(true);
    mQueue->PauseMusic(true);
    mQueue->PauseMusic(false);
    EXPECT_EQ(mMusic->mPauses, 1);
    EXPECT_EQ(mMusic->mResumes, 1);
}

TEST_F(SoundMgrTest, FadingInstancesFadeOutAndAreReleasedOnce)
{
    auto* manager = static_cast<FakeSoundManager*>(mApp->mSoundManager);
    FakeInstance* fading = static_cast<FakeInstance*>(manager->GetSoundInstance(1));
    fading->Play(true);
    FakeInstance* stopped = static_cast<FakeInstance*>(manager->GetSoundInstance(2));
    stopped->Play(true);
    mQueue->AddFadeSound(fading);
    // A second entry for the same instance would take two fade steps per update, giving 0.90
    // instead of 0.95 below, and could release it twice.
    mQueue->AddFadeSound(fading); // handed over twice by mistake
    mQueue->AddFadeSound(stopped);
    mQueue->AddFadeSound(nullptr);
    stopped->Stop();
    Step();
    // An instance that is no longer playing is released at the first step instead of being faded.
    EXPECT_EQ(stopped->mReleased, 1);
    EXPECT_NEAR(fading->mVolume, 0.95, 1e-9);
    // Each step takes 0.05 off. After 19 steps about 0.05 is left and the instance is still held;
    // the 20th step brings it to silence and releases it.
    Step(18);
    EXPECT_EQ(fading->mReleased, 0);
    Step();
    EXPECT_EQ(fading->mReleased, 1);
    Step(5);
    EXPECT_EQ(fading->mReleased, 1);
    EXPECT_EQ(stopped->mReleased, 1);
}

TEST_F(SoundMgrTest, DestructorReleasesWhatIsStillFadingExactlyOnce)
{
    auto* manager = static_cast<FakeSoundManager*>(mApp->mSoundManager);
    FakeInstance* a = static_cast<FakeInstance*>(manager->GetSoundInstance(1));
    FakeInstance* b = static_cast<FakeInstance*>(manager->GetSoundInstance(2));
    a->Play(true);
    b->Play(true);
    mQueue->AddFadeSound(a);
    mQueue->AddFadeSound(b);
    // Three steps leave both instances at about 0.85, so neither has finished by itself before
    // KillAllSounds.
    Step(3);
    mQueue->KillAllSounds();
    EXPECT_EQ(a->mReleased, 1);
    FakeInstance* c = static_cast<FakeInstance*>(manager->GetSoundInstance(3));
    c->Play(true);
    // Handed over after KillAllSounds, so only the destructor can release it, and the same
    // destructor must not release the first two again.
    mQueue->AddFadeSound(c);
    mQueue.reset();
    EXPECT_EQ(a->mReleased, 1);
    EXPECT_EQ(b->mReleased, 1);
    EXPECT_EQ(c->mReleased, 1);
}

TEST_F(SoundMgrTest, ClearForgetsQueueHistoryAndStepCount)
{
    mQueue->AddSound(5, 100);
    mQueue->AddSoundDelay(6, 10, 0);
    Step(3);
    mQueue->Clear();
    EXPECT_TRUE(mQueue->GetQueue().empty());
    EXPECT_EQ(mQueue->GetTick(), 0);
    // Only 3 application steps after the first play, so the gap of 100 would hold this back had
    // Clear kept the record. The log then shows two plays while CountPlayed says 1, as Clear
    // resets that count as well.
    mQueue->AddSound(5, 100);
    EXPECT_EQ(mQueue->CountPlayed(5), 1);
    EXPECT_EQ(mLog.mPlayedIds.size(), 2u);
}

} // namespace
