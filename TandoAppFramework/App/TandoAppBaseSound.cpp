// The application base's sound effects, volumes, muting, music switch and
// audio session. Muting never changes the stored volumes, so the settings
// keep the player's levels.

#include "TandoAppFramework/App/TandoAppBase.h"

#include "TandoAppFramework/Audio/CoreAudioMusicInterface.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Audio/StatusCheckedCall.h"
#include "TandoAppFramework/Platform/AudioSession.h"

namespace Tando {

namespace {

void SetSessionCategory(AudioSession& session, uint32_t category)
{
    StatusCheckedCall(session.SetCategory(category),
                      "AudioSessionSetProperty( kAudioSessionProperty_AudioCategory, sizeof sessionCategory, "
                      "&sessionCategory )");
}

void SetSessionActive(AudioSession& session, bool active)
{
    StatusCheckedCall(session.SetActive(active),
                      active ? "AudioSessionSetActive( true )" : "AudioSessionSetActive( false )");
}

} // namespace

void TandoAppBase::PlaySample(int soundId)
{
    if (!mSoundManager)
        return;
    // With no sound manager, or no instance for this id, the call does nothing and reports
    // nothing.
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (instance)
        instance->Play(false, true);
}

void TandoAppBase::PlaySample(int soundId, int pan)
{
    if (!mSoundManager)
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (instance) {
        // The pan is set before Play so that the sound starts at its position.
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

double TandoAppBase::GetMasterVolume()
{
    // Answers 0 without a sound manager, whereas the two getters below return the stored levels
    // with or without a player, and while muted too.
    return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0;
}

double TandoAppBase::GetMusicVolume()
{
    return mMusicVolume;
}

double TandoAppBase::GetSfxVolume()
{
    return mSfxVolume;
}

bool TandoAppBase::IsMuted()
{
    return mMuteCount > 0;
}

void TandoAppBase::SetMasterVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

void TandoAppBase::SetMusicVolume(double volume)
{
    // The level is stored before the mute test, and also when there is no music interface. While
    // muted the player gets 0, but the wanted level stays here for Unmute to apply again.
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0f : static_cast<float>(volume));
}

void TandoAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void TandoAppBase::Mute(bool)
{
    // Mutes nest by count. Passing the stored levels back through the setters makes them look at
    // the new count, so the count must change first. With music at 0.7, the first Mute sends 0 to
    // the player and leaves 0.7 stored.
    ++mMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void TandoAppBase::Unmute(bool)
{
    // Two mutes need two unmutes before sound returns. A surplus call stops at zero, so it cannot
    // cancel a later Mute.
    if (mMuteCount > 0)
        --mMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

MusicInterface* TandoAppBase::CreateMusicInterface()
{
    // Either way the caller receives a new object, and no pointer to it is kept here.
    if (mNoMusic)
        return new MusicInterface();
    return new CoreAudioMusicInterface();
}

void TandoAppBase::ActivateAudioSession()
{
    // Repeated calls do nothing until DeactivateAudioSession clears the flag, so other programs'
    // audio is looked for once per activation.
    if (mAudioSessionActive)
        return;

    // Starts at 0, so if the query fails without writing an answer, no other audio is assumed.
    uint32_t otherAudioIsPlaying = 0;
    StatusCheckedCall(mAudioSession->GetOtherAudioIsPlaying(&otherAudioIsPlaying),
                      "AudioSessionGetProperty( kAudioSessionProperty_OtherAudioIsPlaying, &propertySize, "
                      "&otherAudioIsPlaying )");
    if (otherAudioIsPlaying) {
        // Our effects mix with the other program's audio; our music stays off.
        SetSessionCategory(*mAudioSession, AUDIO_SESSION_CATEGORY_USER_INTERFACE_SOUND_EFFECTS);
        SetSessionActive(*mAudioSession, true);
        mMusicOn = false;
    } else {
        // The session becomes active under media playback and only then moves to solo ambient;
        // EnableMusic follows the same order.
        SetSessionCategory(*mAudioSession, AUDIO_SESSION_CATEGORY_MEDIA_PLAYBACK);
        SetSessionActive(*mAudioSession, true);
        SetSessionCategory(*mAudioSession, AUDIO_SESSION_CATEGORY_SOLO_AMBIENT_SOUND);
        mMusicOn = true;
    }
    mAudioSessionActive = true;
}

void TandoAppBase::DeactivateAudioSession()
{
    SetSessionActive(*mAudioSession, false);
    // Clearing the flag makes the next activation decide again whether our music may play.
    mAudioSessionActive = false;
}

void TandoAppBase::EnableMusic(bool on)
{
    if (on && !mMusicOn) {
        // Takes the session from other programs so our music can play.
        if (mSoundManager)
            mSoundManager->Enable(false);
        // The effects are stopped around the switch, so they do not run while the session is down.
        DeactivateAudioSession();
        SetSessionCategory(*mAudioSession, AUDIO_SESSION_CATEGORY_MEDIA_PLAYBACK);
        SetSessionActive(*mAudioSession, true);
        SetSessionCategory(*mAudioSession, AUDIO_SESSION_CATEGORY_SOLO_AMBIENT_SOUND);
        if (mSoundManager)
            mSoundManager->Enable(true);
        mMusicOn = true;
        if (mMusicInterface)
            mMusicInterface->Enable(true);
    } else if (!on && mMusicOn) {
        // Switching music off leaves the session and the effects running.
        mMusicOn = false;
        if (mMusicInterface)
            mMusicInterface->Enable(false);
    }
}

void TandoAppBase::GotFocus()
{
    // Comes first because it sets the music switch that the last step reads: if another program is
    // playing, our effects start but the music stays off.
    ActivateAudioSession();
    if (mSoundManager)
        mSoundManager->Enable(true);
    if (mMusicInterface)
        mMusicInterface->Enable(mMusicOn);
}

void TandoAppBase::LostFocus()
{
    // The reverse of GotFocus: both players stop before the session under them is given up. The
    // music switch itself is left alone.
    if (mMusicInterface)
        mMusicInterface->Enable(false);
    if (mSoundManager)
        mSoundManager->Enable(false);
    DeactivateAudioSession();
}

} // namespace Tando
