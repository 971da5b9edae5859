#include "Galvor/Characters/CharacterMgr.h"

namespace Tando {

void CharacterMgr::SetCurCharacter(int index)
{
    const int n = static_cast<int>(mCharacters.size());
    if (n == 0)
        return;
    index %= n;
    if (index < 0)
        index += n;
    mCurCharacter = index;
}

CharacterInfo* CharacterMgr::GetCharacterInfo(int index)
{
    if (index < 0 || index >= static_cast<int>(mCharacters.size()))
        return nullptr;
    return &mCharacters[static_cast<size_t>(index)];
}

} // namespace Tando
