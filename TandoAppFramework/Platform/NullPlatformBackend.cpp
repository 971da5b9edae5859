/*
 * Hands out one shared back end, built on first use.
 */
#include "TandoAppFramework/Platform/NullPlatformBackend.h"

namespace Tando {

NullPlatformBackend& NullPlatformBackend::Instance()
{
    static NullPlatformBackend backend;
    return backend;
}

} // namespace Tando
