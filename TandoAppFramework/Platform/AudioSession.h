#pragma once

// The platform's audio session as the application base talks to it: whether
// another program is playing audio, the session's category and whether it is
// active. Each call answers a status, 0 for success. Linux has no session to
// share, so AudioSession.cpp only keeps what it was told.

#include <cstdint>

namespace Tando {

// Session categories, by their four-character codes.
constexpr uint32_t AUDIO_SESSION_CATEGORY_USER_INTERFACE_SOUND_EFFECTS = 0x75696678; // "uifx": mixes with others
constexpr uint32_t AUDIO_SESSION_CATEGORY_MEDIA_PLAYBACK = 0x6D656469;               // "medi"
constexpr uint32_t AUDIO_SESSION_CATEGORY_SOLO_AMBIENT_SOUND = 0x736F6C6F;           // "solo"

// *playing becomes non-zero while another program's audio plays.
int32_t AudioSessionGetOtherAudioIsPlaying(uint32_t* playing);
int32_t AudioSessionSetCategory(uint32_t category);
int32_t AudioSessionSetActive(bool active);

// Tests only: what the session was told, and how many calls reached it.
struct AudioSessionStateForTests {
    uint32_t mCategory; // 0 before any was set
    bool mActive;
    int mCalls;
};
AudioSessionStateForTests GetAudioSessionStateForTests();
// Tests only: the answer of the other-audio question (Linux: no), and the
// status every call answers (0).
void SetAudioSessionForTests(bool otherAudioIsPlaying, int32_t status);

} // namespace Tando
