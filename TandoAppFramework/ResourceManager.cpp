// Minimal form for now: no resource maps or groups yet, only the error text and the input-gate refresh.

#include "TandoAppFramework/ResourceManager.h"

#include "TandoAppFramework/TandoAppBase.h"

namespace Tando {

ResourceManager::ResourceManager(TandoAppBase* app) : mApp(app) {}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::LoadResources(const std::string&)
{
    TandoAppBase::mUpdateAllowInputTimeStamp = true;
    return true;
}

void ResourceManager::DeleteResources(const std::string&)
{
    TandoAppBase::mUpdateAllowInputTimeStamp = true;
}

std::string ResourceManager::GetErrorText() const
{
    return mErrorText;
}

} // namespace Tando
