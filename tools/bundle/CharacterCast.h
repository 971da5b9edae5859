#pragma once

// The eleven characters in the order the game's tables fix: index, name,
// power (as the configuration names it), the power's title as the game shows
// it, and colour.

#include <cstdint>

namespace ZindleBundle {

const int CHARACTER_COUNT = 11;

struct CastMember {
    const char* mName;
    const char* mPower;
    const char* mTitle;
    uint32_t mColor;
};

const CastMember& CastOf(int index);

} // namespace ZindleBundle
