#pragma once

// The game's services as they stand, with another physical display height,
// installed for as long as this lives; the ones installed before come back
// after it. Copies share the random generator and the other shared parts, so
// only the height changes.

#include <cstdint>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"

namespace TandoTest {

class DisplayHeightServices {
public:
    explicit DisplayHeightServices(int32_t height)
        : mServices(Tando::GetGameServices())
    {
        mServices.mPhysicalDisplayHeight = height;
        mSaved = Tando::GameServices::Install(&mServices);
    }
    ~DisplayHeightServices() { Tando::GameServices::Install(mSaved); }
    DisplayHeightServices(const DisplayHeightServices&) = delete;
    DisplayHeightServices& operator=(const DisplayHeightServices&) = delete;

    Tando::GameServices& Services() { return mServices; }
    void SetHeight(int32_t height) { mServices.mPhysicalDisplayHeight = height; }

private:
    Tando::GameServices mServices;
    const Tando::GameServices* mSaved = nullptr;
};

} // namespace TandoTest
