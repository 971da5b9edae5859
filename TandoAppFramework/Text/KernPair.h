#pragma once

// A kerning adjustment between two characters. The layout (8 bytes,
// little-endian) is also the record layout of binary font files.

#include <cstdint>

namespace Tando {

struct KernPair {
    uint32_t mKey;   // (left character << 16) | right character
    int16_t mOffset; // adjustment in pixels
    uint16_t mPadding;

    KernPair()
        : mKey(0),
          mOffset(0),
          mPadding(0)
    {
    }

    static uint32_t MakeKey(wchar_t left, wchar_t right)
    {
        return (static_cast<uint32_t>(left & 0xFFFF) << 16) | static_cast<uint32_t>(right & 0xFFFF);
    }
};

static_assert(sizeof(KernPair) == 8, "KernPair is a file record");

// Orders pairs by key, unsigned.
inline bool CompareKerningPairs(const KernPair& a, const KernPair& b)
{
    return a.mKey < b.mKey;
}

} // namespace Tando
