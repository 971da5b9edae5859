#pragma once

// The game's services read from a framework application (its texts, sounds,
// update count and screen), installed for as long as this lives; the ones
// installed before come back after it.

#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/App/TandoAppBase.h"

#include <utility>

namespace TandoTest {

class AppServices {
public:
    explicit AppServices(Tando::TandoAppBase& app, Tando::GameServices services = Tando::GameServices())
        : mServices(std::move(services))
    {
        mServices.Attach(app);
        mSaved = Tando::GameServices::Install(&mServices);
    }
    ~AppServices() { Tando::GameServices::Install(mSaved); }
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    Tando::GameServices& Services() { return mServices; }

private:
    Tando::GameServices mServices;
    const Tando::GameServices* mSaved = nullptr;
};

} // namespace TandoTest
