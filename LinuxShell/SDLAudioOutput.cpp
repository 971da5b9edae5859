/*
 * Plays the framework's mix through an SDL device that pulls it: SDL calls Callback on its own
 * audio thread, which has the render function given to Open fill each buffer. Open and Close pair
 * the device with one reference to SDL's audio subsystem, and a failed Open gives that reference
 * back.
 */
#include "LinuxShell/SDLAudioOutput.h"

#include "TandoAppFramework/Base/Log.h"

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<Tando::AudioOutput> MakeSDLAudioOutput()
{
    return std::make_unique<SDLAudioOutput>();
}

} // namespace

SDLAudioOutput::SDLAudioOutput()
    : mDevice(0),
      mOwnsSubsystem(false),
      mRender(nullptr),
      mContext(nullptr),
      mFramesRendered(0)
{
}

SDLAudioOutput::~SDLAudioOutput()
{
    Close();
}

bool SDLAudioOutput::Open(RenderProc render, void* context)
{
    // Opening again first drops the earlier device and its subsystem reference.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Tando::Log(Tando::LogLevel::Info, "Audio", "no SDL audio: %s", SDL_GetError());
        return false;
    }
    mOwnsSubsystem = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    mDriver = driver ? driver : "";
    // Set before the device exists, since the callback reads both without a lock.
    mRender = render;
    mContext = context;

    SDL_AudioSpec wanted{};
    wanted.freq = Tando::AUDIO_SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Tando::AUDIO_CHANNELS;
    wanted.samples = CALLBACK_FRAMES;
    wanted.callback = &SDLAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the card takes, so the
    // mix always runs at one rate and format.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (mDevice == 0) {
        Tando::Log(Tando::LogLevel::Info, "Audio", "cannot open an audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mOwnsSubsystem = false;
        return false;
    }
    Tando::Log(Tando::LogLevel::Debug, "Audio", "audio device open on driver '%s'", mDriver.c_str());
    // SDL opens devices paused; the callback starts running only from here.
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SDLAudioOutput::Close()
{
    if (mDevice != 0) {
        // Waits for a running callback; none follows.
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
    }
    if (mOwnsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mOwnsSubsystem = false;
    }
}

bool SDLAudioOutput::IsAudible() const
{
    // SDL's "dummy" driver discards the sound and "disk" writes it to a file.
    return mDevice != 0 && mDriver != "dummy" && mDriver != "disk";
}

const char* SDLAudioOutput::Name() const
{
    return mDriver.c_str();
}

void SDLAudioOutput::Callback(void* userdata, Uint8* stream, int length)
{
    auto* self = static_cast<SDLAudioOutput*>(userdata);
    // Leaves silence wherever the renderer writes nothing, or when there is none.
    std::memset(stream, 0, static_cast<size_t>(length));
    // Length is in bytes: 4096 bytes of stereo float, 8 per frame, are 512 frames.
    int frames = length / static_cast<int>(sizeof(float) * Tando::AUDIO_CHANNELS);
    if (self->mRender)
        self->mRender(self->mContext, reinterpret_cast<float*>(stream), frames);
    self->mFramesRendered.fetch_add(static_cast<unsigned long>(frames));
}

void RegisterSDLAudioOutput()
{
    Tando::SetAudioOutputFactory(&MakeSDLAudioOutput);
}
