#pragma once

#include <vector>

#include "Galvor/Characters/CharacterInfo.h"

namespace Tando {

// The characters and which one is current.
class CharacterMgr {
public:
    std::vector<CharacterInfo> mCharacters;
    int mCurCharacter = 0;
    bool mYinYangEye = false;
    int mPowerupBlinks = 0;

    // The index is taken modulo the number of characters; nothing happens
    // without characters.
    void SetCurCharacter(int index);
    // Null for a negative index or one past the last character.
    CharacterInfo* GetCharacterInfo(int index);
    void SetYinYangEye(bool on) { mYinYangEye = on; }
    void DoPowerupBlink(int n) { mPowerupBlinks = n; }
};

} // namespace Tando
