#pragma once

#include <vector>

#include "Galvor/Characters/CharacterInfo.h"

namespace Tando {

class Board;
class Graphics;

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

    // What the board drives each sub-step and frame; the character panel's
    // animation and drawing come with the characters.
    void CalcLookPos(Board*, bool) {}
    void Update() {}
    void UpdateSlowMo() {}
    void UpdatePaused() {}
    void Draw(Graphics*, Board*) {}
    void DrawBack(Graphics*, Graphics*, Board*) {}
    void DrawFront(Graphics*, Graphics*, Board*) {}
    bool CharMoving() const { return false; }
    void Resync() {}
    void Clear(bool) {}
};

} // namespace Tando
