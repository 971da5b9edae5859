#pragma once

// The framework's string type for text shown to the player: one 32-bit
// character per Unicode code point (wchar_t is 32-bit on this platform).
// File names and paths stay narrow std::string.

#include <string>

static_assert(sizeof(wchar_t) == 4, "TandoString needs 32-bit wide characters");

namespace Tando {

typedef std::wstring TandoString;

} // namespace Tando
