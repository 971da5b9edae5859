/*
 * Sets a character's default name and finds its current frame; that pointer goes stale if mFrames
 * reallocates or is cleared.
 */
#include "Galvor/Records/CharacterInfo.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"

namespace Tando {

CharacterInfo::CharacterInfo()
    : mName(GetGameServices().Text(63, L"Name"))
{
}

CharacterImage* CharacterInfo::GetCurImage()
{
    if (mCurFrame < 0 || mCurFrame >= static_cast<int>(mFrames.size()))
        return nullptr;
    return &mFrames[static_cast<size_t>(mCurFrame)];
}

} // namespace Tando
