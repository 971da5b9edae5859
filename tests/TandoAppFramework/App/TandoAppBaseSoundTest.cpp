// The application base's sound effects, volumes, muting, music switch and
// audio session.

#include "TandoAppFramework/App/TandoAppBase.h"

#include "TandoAppFramework/Audio/CoreAudioMusicInterface.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Platform/AudioSession.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tando;

namespace {

// Everything the fakes are told, in order.
using CallLog = std::vector<std::string>;

// Logs pans and plays and leaves the rest inert. The log is borrowed, so it must outlive the
// instance; log comparisons therefore see the order of SetPan and Play and nothing from the other
// calls.
class FakeInstance : public SoundInstance {
public:
    explicit FakeInstance(CallLog* log)
        : mLog(log)
    {
    }
    void SetPan(int pan) override { mLog->push_back("pan " + std::to_string(pan)); }
    bool Play(bool looping, bool autoRelease) override
    {
        mLog->push_back(std::string("play looping=") + (looping ? "1" : "0") + " release=" + (autoRelease ? "1" : "0"));
        return true;
    }
    // Forwards with autoRelease true, so a one-argument play leaves the same "release=1" entry as
    // the explicit form.
    bool Play(bool looping) override { return Play(looping, true); }
    void Release() override {}
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void Stop() override {}
    bool IsPlaying() override { return false; }
    bool IsDormant() override { return true; }
    double GetVolume() override { return 1.0; }

private:
    CallLog* mLog;
};

// Knows sound 5 only.
class FakeSoundManager : public SoundManager {
public:
    explicit FakeSoundManager(CallLog* log)
        : mLog(log),
          mInstance(log)
    {
    }
    // Switching is logged because its order against the music matters. Volume changes are only
    // stored, which keeps them out of the exact log comparisons.
    void Enable(bool on) override
    {
        mEnabled = on;
        mLog->push_back(on ? "sound on" : "sound off");
    }
    void SetVolume(double volume) override { mVolume = volume; }
    // The returned instance is a member of this manager, so callers must not delete it. The same
    // object serves repeated plays, and the null for other ids is what PlaySample has to cope
    // with.
    SoundInstance* GetSoundInstance(unsigned int soundId) override { return soundId == 5 ? &mInstance : nullptr; }
    double GetMasterVolume() override { return mMaster; }
    void SetMasterVolume(double volume) override { mMaster = volume; }
    bool Initialized() override { return mEnabled; }
    bool LoadSound(unsigned int, const std::string&) override { return false; }
    int LoadSound(const std::string&) override { return -1; }
    void ReleaseSound(unsigned int) override {}
    bool SetBaseVolume(unsigned int, double) override { return false; }
    bool SetBasePan(unsigned int, int) override { return false; }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    void Flush() override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() override { return -1; }
    int GetNumSounds() override { return 0; }

    bool mEnabled = false;
    // SetVolume and SetMasterVolume land in separate fields, so a test can tell which was called.
    // The -1.0 start is no volume used here and shows that nothing has been set yet.
    double mVolume = -1.0;
    double mMaster = -1.0;

private:
    CallLog* mLog;
    FakeInstance mInstance;
};

class FakeMusic : public MusicInterface {
public:
    explicit FakeMusic(CallLog* log)
        : mLog(log)
    {
    }
    void Enable(bool on) override
    {
        mEnabled = on;
        mLog->push_back(on ? "music on" : "music off");
    }
    // The interface takes a float while the application stores doubles, hence the EXPECT_FLOAT_EQ
    // checks on this field.
    void SetVolume(float volume) override { mVolume = volume; }

    bool mEnabled = false;
    float mVolume = -1.0f;

private:
    CallLog* mLog;
};

// A session that keeps what it was told, answers the other-audio question
// as set and the same status to every call.
class FakeSession : public AudioSession {
public:
    // Writes the answer even when mStatus reports a failure, so a failing session with no other
    // audio still reads as "nobody else is playing".
    int32_t GetOtherAudioIsPlaying(uint32_t* playing) override
    {
        ++mCalls;
        *playing = mOtherAudioIsPlaying ? 1 : 0;
        return mStatus;
    }
    int32_t SetCategory(uint32_t category) override
    {
        ++mCalls;
        mCategory = category;
        return mStatus;
    }
    int32_t SetActive(bool active) override
    {
        ++mCalls;
        mActive = active;
        return mStatus;
    }

    bool mOtherAudioIsPlaying = false;
    int32_t mStatus = 0;
    uint32_t mCategory = 0; // 0 before any was set
    bool mActive = false;
    int mCalls = 0;
};

// Gives the application logging fakes for both audio services and a recording session. Members die
// in reverse order, so the log and the session must stay declared before the application: its
// destructor deletes the fakes, which hold pointers to the log.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSound = new FakeSoundManager(&mLog);
        mMusic = new FakeMusic(&mLog);
        app.mSoundManager = mSound; // owned by the application from here on
        app.mMusicInterface = mMusic;
        // Only the address of a fixture member is handed over, so unlike the two services the
        // session stays with the fixture.
        app.mAudioSession = &mSession;
    }

    int SessionCalls() { return mSession.mCalls; }

    CallLog mLog;
    FakeSession mSession;
    TandoAppBase app;
    FakeSoundManager* mSound = nullptr;
    FakeMusic* mMusic = nullptr;
};

} // namespace

TEST_F(SoundTest, PlaySampleFromTheSoundManager)
{
    app.PlaySample(5);
    app.PlaySample(5, -3);
    app.PlaySample(99); // no such sound: no sound and no error
    app.PlaySample(99, 2);
    // Three entries for four calls: sound 5 plays once plainly, then once with its pan set before
    // the play starts, and the two calls for sound 99 add nothing.
    EXPECT_EQ(mLog, (CallLog{"play looping=0 release=1", "pan -3", "play looping=0 release=1"}));
}

TEST_F(SoundTest, BeforeInitOnlyValuesAreStored)
{
    // A second application without the fixture's fakes: its service pointers are null, so each
    // call below has to check before using them.
    TandoAppBase bare;
    bare.PlaySample(5);
    bare.PlaySample(5, 1);
    bare.SetMusicVolume(0.3);
    bare.SetSfxVolume(0.2);
    bare.Mute();
    bare.GotFocus();
    bare.EnableMusic(false);
    bare.LostFocus();
    EXPECT_DOUBLE_EQ(bare.GetMusicVolume(), 0.3);
    EXPECT_DOUBLE_EQ(bare.GetSfxVolume(), 0.2);
    EXPECT_TRUE(bare.IsMuted());
}

TEST_F(SoundTest, MutesNestAndNeverChangeTheStoredVolumes)
{
    app.SetMusicVolume(0.7);
    app.SetSfxVolume(0.6);
    EXPECT_FLOAT_EQ(mMusic->mVolume, 0.7f);
    EXPECT_DOUBLE_EQ(mSound->mVolume, 0.6);

    // The count goes 1, 2, 1, so one mute is still in force and both services must be held at
    // zero.
    app.Mute();
    app.Mute();
    app.Unmute();
    EXPECT_TRUE(app.IsMuted()) << "two mutes need two unmutes";
    EXPECT_FLOAT_EQ(mMusic->mVolume, 0.0f);
    EXPECT_DOUBLE_EQ(mSound->mVolume, 0.0);

    // A volume set while muted is stored but sent on as zero. The last unmute then applies 0.4,
    // the newest value, and not the 0.7 in force when muting began.
    app.SetMusicVolume(0.4);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.4);
    EXPECT_FLOAT_EQ(mMusic->mVolume, 0.0f) << "muted music stays silent";

    app.Unmute();
    EXPECT_FALSE(app.IsMuted());
    EXPECT_FLOAT_EQ(mMusic->mVolume, 0.4f);
    EXPECT_DOUBLE_EQ(mSound->mVolume, 0.6);

    // The count is already 0 here. If these two took it to -2, the next Mute would only reach -1
    // and the sound would stay on.
    app.Unmute();
    app.Unmute();
    EXPECT_EQ(app.mMuteCount, 0) << "extra unmutes do nothing";
    app.Mute();
    EXPECT_TRUE(app.IsMuted()) << "and do not bank against later mutes";
}

TEST_F(SoundTest, MasterVolumeIsTheEffectsVolumeAndTheManagersMaster)
{
    app.SetMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.5);
    EXPECT_DOUBLE_EQ(mSound->mMaster, 0.5);
    EXPECT_DOUBLE_EQ(app.GetMasterVolume(), 0.5);
}

TEST_F(SoundTest, MusicInterfaceIsSilentWithoutMusic)
{
    // The caller owns what CreateMusicInterface returns, so both results are deleted here. The
    // type alone tells the platform player from the silent one.
    MusicInterface* normal = app.CreateMusicInterface();
    EXPECT_NE(dynamic_cast<CoreAudioMusicInterface*>(normal), nullptr);
    delete normal;
    app.mNoMusic = true;
    MusicInterface* silent = app.CreateMusicInterface();
    EXPECT_EQ(dynamic_cast<CoreAudioMusicInterface*>(silent), nullptr);
    delete silent;
}

TEST_F(SoundTest, FocusWithNoOtherAudioPlayingTurnsMusicOn)
{
    app.GotFocus();
    EXPECT_TRUE(app.mAudioSessionActive);
    EXPECT_TRUE(app.mMusicOn);
    const FakeSession& session = mSession;
    EXPECT_TRUE(session.mActive);
    EXPECT_EQ(session.mCategory, AUDIO_SESSION_CATEGORY_SOLO_AMBIENT_SOUND);
    // Effects come on before the music, and LostFocus below undoes them in the opposite order.
    EXPECT_EQ(mLog, (CallLog{"sound on", "music on"}));

    mLog.clear();
    app.LostFocus();
    EXPECT_FALSE(app.mAudioSessionActive);
    EXPECT_FALSE(mSession.mActive);
    EXPECT_EQ(mLog, (CallLog{"music off", "sound off"}));
}

TEST_F(SoundTest, FocusWhileAnotherProgramPlaysKeepsOurMusicOff)
{
    // Must be set before GotFocus, since activation asks the question then and picks the category
    // and the music state from the answer.
    mSession.mOtherAudioIsPlaying = true;
    app.GotFocus();
    EXPECT_FALSE(app.mMusicOn);
    EXPECT_TRUE(app.mAudioSessionActive);
    const FakeSession& session = mSession;
    EXPECT_EQ(session.mCategory, AUDIO_SESSION_CATEGORY_USER_INTERFACE_SOUND_EFFECTS) << "effects mix with it";
    EXPECT_TRUE(session.mActive);
    EXPECT_TRUE(mSound->mEnabled);
    EXPECT_FALSE(mMusic->mEnabled);
}

TEST_F(SoundTest, TheSessionIsAskedOncePerActivation)
{
    // Counts are taken relative to this start. The first activation makes 4 calls, the repeated
    // one 0, the deactivation 1 and the last activation 4 again, so 2 * 4 + 1 = 9.
    int before = SessionCalls();
    app.ActivateAudioSession();
    int once = SessionCalls() - before;
    EXPECT_EQ(once, 4) << "ask, category, activate, category";
    app.ActivateAudioSession();
    EXPECT_EQ(SessionCalls() - before, once) << "a second activation talks to nobody";
    app.DeactivateAudioSession();
    app.ActivateAudioSession();
    EXPECT_EQ(SessionCalls() - before, 2 * once + 1);
}

TEST_F(SoundTest, EnableMusicTakesTheSessionFromOtherPrograms)
{
    mSession.mOtherAudioIsPlaying = true;
    app.GotFocus();
    ASSERT_FALSE(app.mMusicOn);
    mLog.clear();

    app.EnableMusic(true);
    EXPECT_TRUE(app.mMusicOn);
    // Taking over the session switches the effects off and on again before the music starts, and
    // leaves the solo category in place of the mixing one.
    EXPECT_EQ(mLog, (CallLog{"sound off", "sound on", "music on"}));
    const FakeSession& session = mSession;
    EXPECT_EQ(session.mCategory, AUDIO_SESSION_CATEGORY_SOLO_AMBIENT_SOUND);
    EXPECT_TRUE(session.mActive);

    int calls = SessionCalls();
    mLog.clear();
    app.EnableMusic(true);
    EXPECT_EQ(SessionCalls(), calls) << "already on: nothing";
    EXPECT_TRUE(mLog.empty());

    app.EnableMusic(false);
    EXPECT_FALSE(app.mMusicOn);
    EXPECT_EQ(mLog, (CallLog{"music off"}));
    EXPECT_EQ(SessionCalls(), calls) << "switching off keeps the session";
    mLog.clear();
    app.EnableMusic(false);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(SoundTest, SessionFailuresArePrintedAndIgnored)
{
    // "!cat" as the platform would answer it.
    const int32_t status = 0x74616321;
    mSession.mOtherAudioIsPlaying = false;
    // The fake gives this status to every call but still records what it was told, so the test
    // shows that the application carries on after each failure.
    mSession.mStatus = status;
    TandoTest::CaptureLog();
    app.GotFocus();
    std::string printed = TandoTest::GetCapturedLog();
    EXPECT_TRUE(app.mAudioSessionActive);
    EXPECT_TRUE(app.mMusicOn);
    // The status is printed as a decimal number and as four characters, lowest byte first: 0x21 is
    // '!', 0x63 'c', 0x61 'a' and 0x74 't'.
    const std::string status_text = " error " + std::to_string(status) + " (!cat)\n";
    // Four messages for the four calls of an activation, in call order; a failed call does not cut
    // the later ones short.
    EXPECT_EQ(printed, "AudioSessionGetProperty( kAudioSessionProperty_OtherAudioIsPlaying, &propertySize, "
                       "&otherAudioIsPlaying )" +
                           status_text +
                           "AudioSessionSetProperty( kAudioSessionProperty_AudioCategory, sizeof sessionCategory, "
                           "&sessionCategory )" +
                           status_text + "AudioSessionSetActive( true )" + status_text +
                           "AudioSessionSetProperty( kAudioSessionProperty_AudioCategory, sizeof sessionCategory, "
                           "&sessionCategory )" +
                           status_text);

    TandoTest::CaptureLog();
    app.LostFocus();
    EXPECT_EQ(TandoTest::GetCapturedLog(), "AudioSessionSetActive( false )" + status_text);
    // The flag falls although the session refused, so a later activation will talk to the session
    // again.
    EXPECT_FALSE(app.mAudioSessionActive);
}
