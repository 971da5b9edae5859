/*
 * Looks up a challenge's opponents and characters by position, repeating the last entry for
 * positions past the end.
 */
#include "Galvor/Records/TrophyInfo.h"

namespace Tando {

TrophyInfo::~TrophyInfo() = default;

// With two opponents, index 5 gives the second. The pointer leads into mOpponents, so adding an
// opponent can invalidate it.
OpponentInfo* TrophyInfo::GetOpponentInfo(int index)
{
    if (index < 0 || mOpponents.empty())
        return nullptr;
    const size_t i =
        static_cast<size_t>(index) < mOpponents.size() ? static_cast<size_t>(index) : mOpponents.size() - 1;
    return &mOpponents[i];
}

int TrophyInfo::GetCharacterId(int index) const
{
    if (index < 0 || mCharacters.empty())
        return 0;
    const size_t i =
        static_cast<size_t>(index) < mCharacters.size() ? static_cast<size_t>(index) : mCharacters.size() - 1;
    return mCharacters[i];
}

} // namespace Tando
