#include "TandoAppFramework/Platform/PlatformBackend.h"

#include "TandoAppFramework/Platform/NullPlatformBackend.h"

#include <atomic>

namespace Tando {

namespace {

// Read from the loading threads while the main thread may register.
std::atomic<PlatformBackend*> gPlatformBackend{nullptr};

} // namespace

PlatformBackend& PlatformBackend::Get()
{
    PlatformBackend* backend = gPlatformBackend.load();
    return backend ? *backend : NullPlatformBackend::Instance();
}

void PlatformBackend::Set(PlatformBackend* backend)
{
    gPlatformBackend = backend;
}

} // namespace Tando
