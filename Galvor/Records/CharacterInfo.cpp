#include "Galvor/Records/CharacterInfo.h"

#include "TandoAppFramework/App/TandoAppBase.h"

namespace Tando {

CharacterInfo::CharacterInfo()
    : mName(gTandoAppBase ? gTandoAppBase->mLocTable.GetString(63, L"Name") : std::wstring(L"Name"))
{
}

CharacterImage* CharacterInfo::GetCurImage()
{
    if (mCurFrame < 0 || mCurFrame >= static_cast<int>(mFrames.size()))
        return nullptr;
    return &mFrames[static_cast<size_t>(mCurFrame)];
}

} // namespace Tando
