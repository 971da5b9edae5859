#pragma once

// Small UTF-32 to UTF-8 converter for passing wide paths and modes to the C
// library.

#include <string>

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
