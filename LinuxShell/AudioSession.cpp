// The audio session over Linux. Programs here share the sound card through the
// sound server, so there is no session to claim: another program's audio
// never counts as playing, and the calls only keep what they were told.

#include "TandoAppFramework/Audio/AudioSession.h"

#include <mutex>

namespace Tando {

namespace {

std::mutex sLock;
AudioSessionStateForTests sState{0, false, 0};
bool sOtherAudioIsPlaying = false;
int32_t sStatus = 0;

} // namespace

int32_t AudioSessionGetOtherAudioIsPlaying(uint32_t* playing)
{
    std::lock_guard<std::mutex> guard(sLock);
    ++sState.mCalls;
    if (playing)
        *playing = sOtherAudioIsPlaying ? 1 : 0;
    return sStatus;
}

int32_t AudioSessionSetCategory(uint32_t category)
{
    std::lock_guard<std::mutex> guard(sLock);
    ++sState.mCalls;
    sState.mCategory = category;
    return sStatus;
}

int32_t AudioSessionSetActive(bool active)
{
    std::lock_guard<std::mutex> guard(sLock);
    ++sState.mCalls;
    sState.mActive = active;
    return sStatus;
}

AudioSessionStateForTests GetAudioSessionStateForTests()
{
    std::lock_guard<std::mutex> guard(sLock);
    return sState;
}

void SetAudioSessionForTests(bool otherAudioIsPlaying, int32_t status)
{
    std::lock_guard<std::mutex> guard(sLock);
    sOtherAudioIsPlaying = otherAudioIsPlaying;
    sStatus = status;
}

} // namespace Tando
