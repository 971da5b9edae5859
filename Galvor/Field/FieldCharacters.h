#pragma once

// What the rules drive of the characters: the shown character, its eyes and
// its power's blink, and the characters' list the Lucky Spin draws its prizes
// from. The character manager, above the rules, implements it.

namespace Tando {

class CharacterInfo;

class FieldCharacters {
public:
    virtual ~FieldCharacters() = default;

    virtual void SetCurCharacter(int index) = 0;
    virtual void SetYinYangEye(bool on) = 0;
    virtual void DoPowerupBlink(int n) = 0;
    // Null for an index outside the list.
    virtual CharacterInfo* GetCharacterInfo(int index) = 0;
};

} // namespace Tando
