#pragma once

// UTF-8 to and from wide (UTF-32) text, at the bottom of the layers so that
// the file emulation and everything above can share one converter.

#include <string>

namespace Win32Emulation {

// Surrogate values are encoded like any other; characters from 0x110000 on
// are left out.
std::string WideToUtf8(const std::wstring& text);

// Decodes UTF-8 and stops, keeping what came before, at the first byte that
// cannot be decoded: a stray or missing continuation byte, a cut-off, overlong
// or surrogate sequence, FFFE/FFFF, or a lead byte from 0xFC on. Five-byte
// forms and values above 0x10FFFF are kept as they are.
std::wstring Utf8ToWide(const std::string& text);

} // namespace Win32Emulation
