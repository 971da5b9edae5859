#pragma once

// The game's services as they stand, with another physical display height,
// installed for as long as this
// lives; the ones installed before come back after it. Make it after the
// application whose services it copies.

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"

#include <cstdint>

namespace TandoTest {

class DisplayHeight {
public:
    explicit DisplayHeight(int32_t height)
        : mServices(Tando::GetGameServices())
    {
        mServices.mPhysicalDisplayHeight = height;
        mSaved = Tando::GameServices::Install(&mServices);
    }
    ~DisplayHeight() { Tando::GameServices::Install(mSaved); }
    DisplayHeight(const DisplayHeight&) = delete;
    DisplayHeight& operator=(const DisplayHeight&) = delete;

    void Set(int32_t height) { mServices.mPhysicalDisplayHeight = height; }
    Tando::GameServices& Services() { return mServices; }

private:
    Tando::GameServices mServices;
    const Tando::GameServices* mSaved = nullptr;
};

} // namespace TandoTest
