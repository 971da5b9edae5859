// The audio session over Linux: there is no session to claim, so another
// program's audio never counts as playing and the calls change nothing.

#include "TandoAppFramework/Platform/AudioSession.h"

namespace Tando {

int32_t AudioSession::GetOtherAudioIsPlaying(uint32_t* playing)
{
    if (playing)
        *playing = 0;
    return 0;
}

int32_t AudioSession::SetCategory(uint32_t)
{
    return 0;
}

int32_t AudioSession::SetActive(bool)
{
    return 0;
}

AudioSession& AudioSession::Platform()
{
    static AudioSession session;
    return session;
}

} // namespace Tando
