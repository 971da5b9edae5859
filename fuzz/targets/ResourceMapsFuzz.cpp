// The binary resource maps: the input is read as each kind's map in turn
// (atlases before their entries, as the game reads them), then the animation
// timing of every record is worked out as loading and cutting would.

#include "fuzz/FuzzTarget.h"

#include <memory>

#include "TandoAppFramework/Graphics/AnimInfo.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "fuzz/FuzzApp.h"

using Tando::ResourceManager;

namespace {

void Exercise(const Tando::AnimInfo& info)
{
    for (int time : {0, 1, 7, 1000, 123456789, -5})
        info.GetCel(time);
}

} // namespace

ZINDLE_FUZZ_TARGET(ResourceMaps)
{
    std::string path = ZindleFuzz::ScratchFile("maps/map.dat", data, size);
    auto manager = std::make_unique<ResourceManager>(ZindleFuzz::App());
    manager->ReadRes(manager->mImageMap, path);
    manager->ReadRes(manager->mSoundMap, path);
    manager->ReadRes(manager->mFontMap, path);
    manager->ReadRes(manager->mAtlasMap, path);
    manager->ReadRes(manager->mAtlasImageMap, path);

    for (auto& entry : manager->mImageMap)
        Exercise(static_cast<ResourceManager::ImageRes*>(entry.second)->mAnimInfo);
    for (auto& entry : manager->mAtlasImageMap) {
        auto* res = static_cast<ResourceManager::AtlasImageRes*>(entry.second);
        if (res->mAnimType == 0)
            continue;
        Tando::AnimInfo anim;
        anim.mType = res->mAnimType;
        anim.mFrameDelay = res->mFrameDelay;
        anim.mPerFrameDelays = res->mPerFrameDelay;
        anim.mFrameMap = res->mFrameMap;
        anim.Compute(res->mRows > res->mCols ? res->mRows : res->mCols, res->mBeginDelay, res->mEndDelay);
        Exercise(anim);
    }
    return 0;
}
