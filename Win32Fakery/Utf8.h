#pragma once

// Small UTF-32 to UTF-8 converter for passing wide paths and modes to the C
// library, and the one UTF-8 decoder every reader of UTF-8 text uses.

#include <string>

// Decodes one UTF-8 character from *text, of which len bytes are readable.
// On success stores it in *out, moves *text past it and returns the bytes used
// (1 to 5). Returns 0 for empty input and for any invalid, overlong, surrogate,
// non-character (FFFE, FFFF) or incomplete sequence, and then changes neither
// *text nor *out. Never reads past len bytes.
int GetUTF8Char(const char** text, int len, wchar_t* out);

namespace Win32Emulation {

class Utf8 {
public:
    // Null gives the empty text. Characters from 0x110000 on are left out.
    explicit Utf8(const wchar_t* text);

    operator const char*() const { return mText.c_str(); }

private:
    std::string mText;
};

} // namespace Win32Emulation
