// Seeds of the character configuration's fuzz target: configurations over
// the target's fixed pictures, as UTF-16 text without the byte-order mark
// (the target adds it).

#include <string>

#include "support/FuzzSeeds.h"

namespace {

using FuzzSeeds::Bytes;

// Writes each character as two bytes, low byte first, so L'A' (0x41) becomes 41 00. Only the low
// 16 bits are kept, so seed text must stay within U+FFFF: nothing here builds surrogate pairs.
Bytes Utf16(const std::wstring& text)
{
    Bytes bytes;
    for (wchar_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        // The cast to an unsigned type comes before the shift, so a signed wchar_t cannot bring
        // its sign into the high byte.
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(c) >> 8));
    }
    return bytes;
}

std::vector<Bytes> CharacterConfigSeeds()
{
    return {
        Utf16(L"tweenspeed: 4\nPowerup: zenball\ntip: Shared\n"
              L"Character Aster\n{\n pos: 10, -5\n image: fig, 3\n eyes: 20, 10, 30, 10\n charoff: 1, 2\n"
              L" eyes: 20, 25, 30, 25\n eyes: 20, 40, 30, 40\n eyes: 20, 8, 30, 8\n eyeimage: pupil\n"
              L" desc: \"Far and true.\"\n TrophyIdle: Hm\n deleteframe: 9\n}\n"
              L"turnline: 70\nCharacter Borin\n{\n image: one\n eyes: 20, 8, -1, 0\n eyeimage: pupil, pupil\n"
              L" Powerup: LuckySpin\n}\n"),
        Utf16(L"Character A\n{\n image: wide, 2\n}\n"),
        Utf16(L"Character A\n{\n image: blind, 2\n}\n"),
        Utf16(L"Character A\n{\n image: nomask\n}\n"),
        Utf16(L"Character A\n{\n image: fig, 3\n image: one\n eyes: 1, 2, 3, 4\n deleteframe: 0\n}\n"),
        Utf16(L"Character A\n{\n eyes: 1, 2, 3, 4\n}\n"),
    };
}

// The replay test looks seeds up by this name, so it must match the fuzz target's name exactly.
FuzzSeeds::SeedRegistrar gCharacterConfigSeeds("CharacterConfig", CharacterConfigSeeds);

} // namespace
