#pragma once

// The game's services as they stand, with a level pack of their own, installed
// for as long as this lives; the ones installed before come back after it.
// For the parts that read the pack without an application to own one.

#include <memory>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"

namespace TandoTest {

class LevelPackServices {
public:
    explicit LevelPackServices(int pack = 0)
        : mServices(Tando::GetGameServices())
    {
        mServices.mLevelPack = std::make_shared<int>(pack);
        mSaved = Tando::GameServices::Install(&mServices);
    }
    ~LevelPackServices() { Tando::GameServices::Install(mSaved); }
    LevelPackServices(const LevelPackServices&) = delete;
    LevelPackServices& operator=(const LevelPackServices&) = delete;

    void SetPack(int pack) { *mServices.mLevelPack = pack; }

private:
    Tando::GameServices mServices;
    const Tando::GameServices* mSaved = nullptr;
};

} // namespace TandoTest
