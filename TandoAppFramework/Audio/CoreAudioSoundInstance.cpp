/*
 * Plays one sound into a stereo mix while another thread controls it. Setters and Play store their
 * values and then raise an atomic flag bit; Stop and Release raise one if the instance is active.
 * DoPostRenderMaintenance takes the bits, moves the state and works out gain, pan and step, and
 * FeedAudioUnit then walks the sound with linear interpolation and gliding gains. A play goes from
 * dormant through requested, playing and finished back to dormant, while a stop goes straight to
 * dormant and leaves a short fade running. Zombify and DetachFromSound cut the instance off from
 * outside, under the channel lock.
 */
#include "TandoAppFramework/Audio/CoreAudioSoundInstance.h"

#include "TandoAppFramework/Audio/AudioOutput.h"
#include "TandoAppFramework/Audio/CoreAudioSoundBuffer.h"
#include "TandoAppFramework/Audio/SpinLock.h"
#include "TandoAppFramework/Base/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace Tando {

namespace {

constexpr double SEMITONE = 1.0594630943592953; // 2 ^ (1/12)
constexpr double PAN_SCALE = 10000.0;           // pan units per half turn

uint32_t FlagBit(int flag)
{
    return 0x80u >> flag;
}

} // namespace

CoreAudioSoundInstance::CoreAudioSoundInstance(CoreAudioSoundManager* manager, CoreAudioSoundBuffer* sound,
                                               SpinLock* lock)
    : mManager(manager),
      mSound(sound),
      mLock(lock),
      mRequestedLoop(false),
      mRequestedAutoRelease(false),
      mBasePan(sound->mBasePan),
      mPan(0),
      mBaseVolume(sound->mBaseVolume),
      mVolume(1.0),
      mPitch(1.0),
      mState(STATE_DORMANT),
      mFreeWhenDormant(true),
      mMaintenanceFlags(0),
      mLooping(false),
      mPosition(0.0),
      mStep(sound->mSampleRate / AUDIO_SAMPLE_RATE),
      mLinearGain(1.0),
      mAzimuth(0.0),
      mGainL(0.0f),
      mGainR(0.0f),
      mTargetL(0.0f),
      mTargetR(0.0f),
      mDeltaL(0.0f),
      mDeltaR(0.0f),
      mRampLeft(0),
      mFadingOut(false),
      mAppliedGainDb(0.0f),
      mAppliedAzimuth(0.0f),
      mAppliedRate(1.0f)
{
    (void)mManager;
    // The gain and step members hold only starting values, so the first pass has to work out all
    // three from the base and requested values.
    SetMaintenanceFlag(kVolume);
    SetMaintenanceFlag(kPan);
    SetMaintenanceFlag(kPitch);
}

CoreAudioSoundInstance::~CoreAudioSoundInstance() = default;

void CoreAudioSoundInstance::SetMaintenanceFlag(int flag)
{
    // Callers store the value first and raise the flag second; this ordering makes the value
    // visible to a thread that sees the flag.
    mMaintenanceFlags.fetch_or(FlagBit(flag), std::memory_order_acq_rel);
}

bool CoreAudioSoundInstance::TestMaintenanceFlag(int flag)
{
    // Reading and clearing are one atomic step, so a flag raised at the same moment is either
    // taken now or left for the next pass, not lost.
    return (mMaintenanceFlags.fetch_and(~FlagBit(flag), std::memory_order_acq_rel) & FlagBit(flag)) != 0;
}

bool CoreAudioSoundInstance::ReadMaintenanceFlag(int flag)
{
    return (mMaintenanceFlags.load(std::memory_order_acquire) & FlagBit(flag)) != 0;
}

void CoreAudioSoundInstance::Release()
{
    if (mLock == nullptr) {
        delete this; // a zombie belongs to its holder alone
        return;
    }
    // An active instance is still being mixed, so its release is left to the audio thread. A
    // dormant one is only marked free; the manager deletes it when it next needs the channel or
    // empties them all.
    if (mState.load() != STATE_DORMANT)
        SetMaintenanceFlag(kRelease);
    else
        mFreeWhenDormant.store(true);
}

void CoreAudioSoundInstance::SetBaseVolume(double volume)
{
    mBaseVolume.store(volume);
    SetMaintenanceFlag(kVolume);
}

void CoreAudioSoundInstance::SetBasePan(int pan)
{
    mBasePan.store(pan);
    SetMaintenanceFlag(kPan);
}

void CoreAudioSoundInstance::AdjustPitch(double semitones)
{
    // 12 semitones give 2.0 and -12 give 0.5; the audio thread later clamps the rate to
    // MIN_RATE..MAX_RATE, so the first ends up at 1.1.
    mPitch.store(std::pow(SEMITONE, semitones));
    SetMaintenanceFlag(kPitch);
}

void CoreAudioSoundInstance::SetVolume(double volume)
{
    mVolume.store(volume);
    SetMaintenanceFlag(kVolume);
}

void CoreAudioSoundInstance::SetPan(int pan)
{
    mPan.store(pan);
    SetMaintenanceFlag(kPan);
}

void CoreAudioSoundInstance::RehupVolume()
{
    SetMaintenanceFlag(kVolume);
}

void CoreAudioSoundInstance::RehupPan()
{
    SetMaintenanceFlag(kPan);
}

bool CoreAudioSoundInstance::Play(bool looping)
{
    return Play(looping, true);
}

bool CoreAudioSoundInstance::Play(bool looping, bool autoRelease)
{
    if (mLock == nullptr || mSound == nullptr)
        return false; // its sound has been unloaded
    mRequestedLoop.store(looping);
    mRequestedAutoRelease.store(autoRelease);
    int dormant = STATE_DORMANT;
    // Only a dormant instance becomes requested. One that is already playing keeps its state, and
    // the flag is then taken without restarting it.
    mState.compare_exchange_strong(dormant, STATE_PLAY_REQUESTED);
    SetMaintenanceFlag(kPlay);
    return true;
}

void CoreAudioSoundInstance::Stop()
{
    if (mState.load() != STATE_DORMANT)
        SetMaintenanceFlag(kStop);
}

bool CoreAudioSoundInstance::IsPlaying()
{
    if (mLock == nullptr)
        return false;
    // A pass takes the play flag before it stores STATE_PLAYING. Without the lock a caller could
    // look between the two and be told that a starting sound is not playing.
    SpinLockGuard guard(*mLock);
    return mState.load() == STATE_PLAYING || ReadMaintenanceFlag(kPlay);
}

bool CoreAudioSoundInstance::IsDormant()
{
    return mState.load() == STATE_DORMANT;
}

double CoreAudioSoundInstance::GetVolume()
{
    return mVolume.load();
}

bool CoreAudioSoundInstance::IsFree()
{
    return mFreeWhenDormant.load() && IsDormant();
}

bool CoreAudioSoundInstance::IsAutoRelease()
{
    return mFreeWhenDormant.load() && mRequestedAutoRelease.load();
}

void CoreAudioSoundInstance::Zombify()
{
    // With mLock null, Play refuses, IsPlaying answers false and Release deletes the object at
    // once, as no channel refers to it any more.
    mState.store(STATE_DORMANT);
    mSound = nullptr;
    mLock = nullptr;
    mFadingOut = false;
}

void CoreAudioSoundInstance::DetachFromSound()
{
    // Given up: released, or played to release itself (a play not yet
    // started counts by its request, not by the fresh instance's flag).
    int state = mState.load();
    // The release flag has to be read before it is cleared below, or a release still waiting for
    // its pass would be forgotten.
    bool givenUp = ReadMaintenanceFlag(kRelease) ||
                   (state == STATE_PLAY_REQUESTED ? mRequestedAutoRelease.load() : mFreeWhenDormant.load());
    mFreeWhenDormant.store(givenUp);
    mState.store(STATE_DORMANT);
    mSound = nullptr;
    mFadingOut = false;
    mRampLeft = 0;
    mMaintenanceFlags.fetch_and(~(FlagBit(kPlay) | FlagBit(kStop) | FlagBit(kRelease)));
    // One its holder still keeps is not free: reclaiming it would leave the
    // holder a dangling pointer. Its own Release() frees it.
}

void CoreAudioSoundInstance::StartRamp(int frames)
{
    // The ramp starts from the gain reached so far, so a change during a glide bends it without a
    // jump. From 0.5 to 0 over 64 frames, each frame takes off 0.0078125.
    mDeltaL = (mTargetL - mGainL) / static_cast<float>(frames);
    mDeltaR = (mTargetR - mGainR) / static_cast<float>(frames);
    mRampLeft = frames;
}

void CoreAudioSoundInstance::ComputeTargets()
{
    // Azimuth in degrees, 0 ahead, 90 right; a source behind folds to the
    // front, as a stereo pair has no rear.
    double az = std::fmod(mAzimuth, 360.0);
    if (az > 180.0)
        az -= 360.0;
    else if (az <= -180.0)
        az += 360.0;
    // 135 degrees folds to 45 and -135 to -45, so the side is kept; 180, straight behind, becomes
    // 0.
    if (az > 90.0)
        az = 180.0 - az;
    else if (az < -90.0)
        az = -180.0 - az;
    // -90..90 degrees maps to 0..PI/2, and the cosine and sine keep the summed power constant.
    // Dead ahead gives about 0.707 on each side, 90 degrees gives 0 left and 1 right.
    double theta = (az + 90.0) / 180.0 * (PI_D / 2.0);
    double left = std::cos(theta);
    double right = std::sin(theta);
    // At the centre 0.707 x sqrt(2) is 1 on both sides. At 90 degrees the right is held at 1 while
    // the left falls to 0.
    if (mSound != nullptr && mSound->mChannels == 2) {
        // A stereo sound keeps both sides at the centre and loses the far one
        // towards an edge.
        left = std::min(1.0, M_SQRT2 * left);
        right = std::min(1.0, M_SQRT2 * right);
    }
    mTargetL = static_cast<float>(mLinearGain * left);
    mTargetR = static_cast<float>(mLinearGain * right);
}

int CoreAudioSoundInstance::DoPostRenderMaintenance(double masterVolume)
{
    // Every flag is taken whether or not it then acts.
    int state = mState.load();
    bool heard = state == STATE_PLAYING;
    bool started = false;
    bool stopped = false;

    // The flags are handled in the order play, stop, release, so a sound played and stopped
    // between two passes starts and ends within this one.
    if (TestMaintenanceFlag(kPlay) && state == STATE_PLAY_REQUESTED) {
        mLooping = mRequestedLoop.load();
        mFreeWhenDormant.store(mRequestedAutoRelease.load());
        mPosition = 0.0;
        mFadingOut = false;
        state = STATE_PLAYING;
        started = true;
        // The new play has made no sound yet, so a stop in the same pass has nothing to fade.
        heard = false;
    }
    if (TestMaintenanceFlag(kStop) && state == STATE_PLAYING) {
        // A stopped instance stays with its holder, even if it was played to release itself. A
        // release taken further down sets the mark again, which is why it comes after the stop.
        mFreeWhenDormant.store(false);
        state = STATE_DORMANT;
        stopped = true;
    }
    // A sound that ran out stays finished until this pass, and only from here on can it count as
    // free.
    if (state == STATE_FINISHED)
        state = STATE_DORMANT;
    if (TestMaintenanceFlag(kRelease)) {
        if (state != STATE_DORMANT) {
            stopped = stopped || state == STATE_PLAYING;
            state = STATE_DORMANT;
        }
        mFreeWhenDormant.store(true);
    }
    // Each flag is taken before its value is loaded. A setter that comes in between raises the
    // flag again, and the next pass picks up the newer value.
    bool volume = TestMaintenanceFlag(kVolume);
    bool pan = TestMaintenanceFlag(kPan);
    bool pitch = TestMaintenanceFlag(kPitch);
    if (state != STATE_DORMANT) {
        if (volume) {
            double linear = mBaseVolume.load() * masterVolume * mVolume.load();
            // Zero has no logarithm, so it goes straight to the floor. A product of 0.5 gives
            // about -6 dB and comes back as 0.5 below, while the floor itself becomes a true 0.
            double db = linear > 0.0 ? std::max(MIN_GAIN_DB, 20.0 * std::log10(linear)) : MIN_GAIN_DB;
            float gain = static_cast<float>(db);
            mAppliedGainDb.store(gain, std::memory_order_relaxed);
            mLinearGain = gain <= MIN_GAIN_DB ? 0.0 : std::pow(10.0, gain / 20.0);
        }
        if (pan) {
            // The two pans add up before scaling: 2500 + 2500 gives 90 degrees, fully right.
            double azimuth = (mBasePan.load() + mPan.load()) / PAN_SCALE * 180.0;
            mAzimuth = static_cast<float>(azimuth);
            mAppliedAzimuth.store(static_cast<float>(azimuth), std::memory_order_relaxed);
        }
        if (pitch) {
            float rate = std::max(MIN_RATE, std::min(MAX_RATE, static_cast<float>(mPitch.load())));
            mAppliedRate.store(rate, std::memory_order_relaxed);
            // A sound at half the output rate advances 0.5 of its frames per output frame at rate
            // 1.
            mStep = rate * (mSound != nullptr ? mSound->mSampleRate : AUDIO_SAMPLE_RATE) / AUDIO_SAMPLE_RATE;
        }
        // A start works out its targets even with no value changed, because the fade of an earlier
        // stop leaves them at zero.
        if (volume || pan || started)
            ComputeTargets();
        // The targets stand by now, so zeroing the current gains makes the ramp below rise from
        // silence.
        if (started) {
            mGainL = 0.0f;
            mGainR = 0.0f;
        }
        if (volume || pan || started)
            StartRamp(RAMP_FRAMES);
    }
    if (stopped && heard) {
        // Glide to silence rather than cut the wave mid-swing.
        mFadingOut = true;
        mTargetL = 0.0f;
        mTargetR = 0.0f;
        StartRamp(RAMP_FRAMES);
    }
    mState.store(state);
    return 0;
}

void CoreAudioSoundInstance::FeedAudioUnit(float* stereo, int frames)
{
    if (mSound == nullptr)
        return;
    bool playing = mState.load() == STATE_PLAYING;
    // A stopped instance is already dormant, so the fade flag alone keeps it mixing until its ramp
    // is over.
    if (!playing && !mFadingOut)
        return;
    const unsigned int count = mSound->mFrames;
    const CoreAudioSoundBuffer& sound = *mSound;
    auto data = [&sound](unsigned int at) { return sound.Sample(at); };
    const bool twoChannels = mSound->mChannels == 2;
    if (count == 0) {
        if (playing)
            mState.store(STATE_FINISHED);
        mFadingOut = false;
        return;
    }
    for (int f = 0; f < frames; ++f) {
        if (mRampLeft > 0) {
            mGainL += mDeltaL;
            mGainR += mDeltaR;
            // The last step lands on the exact target, so rounding in the added deltas does not
            // stay behind in the gain.
            if (--mRampLeft == 0) {
                mGainL = mTargetL;
                mGainR = mTargetR;
            }
        }
        // mPosition is below count here: a play starts at 0, and the end of the loop wraps or
        // leaves before the next read. At 2.25 the output is frame 2 plus a quarter of the way to
        // frame 3.
        auto i = static_cast<unsigned int>(mPosition);
        float frac = static_cast<float>(mPosition - i);
        unsigned int j = i + 1;
        bool hasNext = j < count;
        if (!hasNext && mLooping) {
            j = 0; // the loop's end runs straight into its start
            hasNext = true;
        }
        if (twoChannels) {
            float l0 = data(2 * i), r0 = data(2 * i + 1);
            // After the last frame of a sound that does not loop, the interpolation runs towards
            // silence.
            float l1 = hasNext ? data(2 * j) : 0.0f;
            float r1 = hasNext ? data(2 * j + 1) : 0.0f;
            stereo[2 * f] += (l0 + (l1 - l0) * frac) * mGainL;
            stereo[2 * f + 1] += (r0 + (r1 - r0) * frac) * mGainR;
        } else {
            float s0 = data(i);
            float s1 = hasNext ? data(j) : 0.0f;
            float s = s0 + (s1 - s0) * frac;
            stereo[2 * f] += s * mGainL;
            stereo[2 * f + 1] += s * mGainR;
        }
        if (mFadingOut && mRampLeft == 0) {
            mFadingOut = false;
            return;
        }
        mPosition += mStep;
        if (mPosition >= count) {
            if (mLooping) {
                // The fraction survives the wrap: with 100 frames, 100.4 continues at 0.4, so the
                // loop keeps its pitch across the seam.
                mPosition = std::fmod(mPosition, static_cast<double>(count));
            } else {
                // A fading instance is already dormant and must not be turned back to finished.
                if (playing)
                    mState.store(STATE_FINISHED);
                mFadingOut = false;
                return;
            }
        }
    }
}

} // namespace Tando
