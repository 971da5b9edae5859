#pragma once

// The platform's audio session as the application base talks to it: whether
// another program is playing audio, the session's category and whether it is
// active. Each call answers a status, 0 for success. Linux has no session to
// share: programs share the sound card through the sound server, so the
// platform's session answers that no other audio plays and claims nothing.

#include <cstdint>

namespace Tando {

// Session categories, by their four-character codes.
constexpr uint32_t AUDIO_SESSION_CATEGORY_USER_INTERFACE_SOUND_EFFECTS = 0x75696678; // "uifx": mixes with others
constexpr uint32_t AUDIO_SESSION_CATEGORY_MEDIA_PLAYBACK = 0x6D656469;               // "medi"
constexpr uint32_t AUDIO_SESSION_CATEGORY_SOLO_AMBIENT_SOUND = 0x736F6C6F;           // "solo"

class AudioSession {
public:
    virtual ~AudioSession() = default;

    // *playing becomes non-zero while another program's audio plays.
    virtual int32_t GetOtherAudioIsPlaying(uint32_t* playing);
    virtual int32_t SetCategory(uint32_t category);
    virtual int32_t SetActive(bool active);

    // The program's session on this platform.
    static AudioSession& Platform();
};

} // namespace Tando
