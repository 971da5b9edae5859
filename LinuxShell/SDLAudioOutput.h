#pragma once

// The sound card through SDL: one device at 44.1 kHz, stereo float (SDL
// converts when the card wants something else), whose callback runs the
// framework's mix. Registered with the framework by RegisterSDLAudioOutput.

#include "TandoAppFramework/Audio/AudioOutput.h"

#include <SDL.h>

#include <atomic>
#include <string>

class SDLAudioOutput : public Tando::AudioOutput {
public:
    // Frames per callback: about 12 ms.
    static constexpr int CALLBACK_FRAMES = 512;

    SDLAudioOutput();
    ~SDLAudioOutput() override;
    SDLAudioOutput(const SDLAudioOutput&) = delete;
    SDLAudioOutput& operator=(const SDLAudioOutput&) = delete;

    bool Open(RenderProc render, void* context) override;
    void Close() override;
    bool IsAudible() const override;
    const char* Name() const override;

    // The frames the callback has asked for since Open.
    unsigned long FramesRendered() const { return mFramesRendered.load(); }

private:
    static void Callback(void* userdata, Uint8* stream, int length);

    SDL_AudioDeviceID mDevice;
    bool mOwnsSubsystem;
    RenderProc mRender;
    void* mContext;
    std::string mDriver;
    std::atomic<unsigned long> mFramesRendered;
};

// Makes SDL's device the framework's audio output.
void RegisterSDLAudioOutput();
