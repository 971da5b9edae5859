#pragma once

// UTF-8 conversions between wide (UTF-32) text and the file system's bytes.
// They sit in the bottom layer because the Windows-style file calls need them;
// the content code reaches them through its own helper header.

#include <string>

namespace TandoCommon {

// UTF-8 encoding of wide (UTF-32) text. Surrogate values are encoded like any
// other; characters from 0x110000 on are left out.
std::string WStringToUTF8String(const std::wstring& text);

// Decodes UTF-8 and stops, keeping what came before, at the first byte that
// cannot be decoded: a stray or missing continuation byte, a cut-off, overlong
// or surrogate sequence, FFFE/FFFF, or a lead byte from 0xFC on. Five-byte
// forms and values above 0x10FFFF are kept as they are.
std::wstring UTF8StringToWString(const std::string& text);

} // namespace TandoCommon
