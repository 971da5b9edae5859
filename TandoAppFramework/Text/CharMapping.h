#pragma once

// A character substitution of a font: mSrcChar is drawn as mDestChar. The
// layout (4 bytes, little-endian) is also the record layout of binary font
// files.

#include <cstdint>

namespace Tando {

struct CharMapping {
    uint16_t mSrcChar;
    uint16_t mDestChar;

    CharMapping()
        : mSrcChar(0),
          mDestChar(0)
    {
    }
    CharMapping(uint16_t src, uint16_t dest)
        : mSrcChar(src),
          mDestChar(dest)
    {
    }
};

static_assert(sizeof(CharMapping) == 4, "CharMapping is a file record");

// Orders mappings by source character.
inline bool CompareCharMap(const CharMapping& a, const CharMapping& b)
{
    return a.mSrcChar < b.mSrcChar;
}

} // namespace Tando
