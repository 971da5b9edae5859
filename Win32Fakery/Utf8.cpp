#include "Win32Fakery/Utf8.h"

#include <cstdint>

namespace Win32Emulation {

Utf8::Utf8(const wchar_t* text)
{
    if (text == nullptr)
        return;
    for (; *text != 0; ++text) {
        uint32_t c = static_cast<uint32_t>(*text);
        if (c < 0x80) {
            mText += static_cast<char>(c);
        } else if (c < 0x800) {
            mText += static_cast<char>(0xC0 | (c >> 6));
            mText += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            mText += static_cast<char>(0xE0 | (c >> 12));
            mText += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            mText += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            mText += static_cast<char>(0xF0 | (c >> 18));
            mText += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            mText += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            mText += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

} // namespace Win32Emulation
