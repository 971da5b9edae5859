/*
 * Logs a nonzero platform status and passes it through.
 */
#include "TandoAppFramework/Audio/StatusCheckedCall.h"
#include "TandoAppFramework/Base/Log.h"

#include <cstdio>
#include <cstring>

namespace Tando {

int32_t StatusCheckedCall(int32_t status, const char* text)
{
    if (status != 0) {
        char bytes[4];
        std::memcpy(bytes, &status, sizeof bytes);
        // The precision limits the read to four characters, since bytes has no terminator.
        Tando::Log(Tando::LogLevel::Error, "Audio", "%s error %ld (%.4s)", text, static_cast<long>(status), bytes);
    }
    return status;
}

} // namespace Tando
