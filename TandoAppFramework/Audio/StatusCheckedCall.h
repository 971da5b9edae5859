#pragma once

// Reports a failed audio call on the console and hands its status back, so
// callers can wrap a platform call and carry on.

#include <cstdint>

namespace Tando {

// When status is not 0, prints "<text> error <status> (<its four bytes>)";
// the bytes are shown as characters in memory order, which makes four-letter
// error codes readable. Returns the status unchanged.
int32_t StatusCheckedCall(int32_t status, const char* text);

} // namespace Tando
