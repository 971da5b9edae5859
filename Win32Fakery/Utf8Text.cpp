/*
 * Both directions take one character at a time: encoding picks the sequence length from the
 * value's range and splits the value into six-bit groups, while decoding lets GetUTF8Char walk a
 * pointer through the bytes until it returns 0 or the text ends.
 */
#include "Win32Fakery/Utf8Text.h"
#include "Win32Fakery/Utf8.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cstdint>

namespace Win32Emulation {

std::string WideToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        // Unsigned, so that a negative wchar_t falls beyond the last range and is dropped instead
        // of passing the first test as ASCII.
        uint32_t c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC, for example, becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring Utf8ToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const char* next = text.data();
    const char* end = next + text.size();
    while (next < end) {
        wchar_t c;
        // No character is longer than five bytes.
        const int readable = end - next < 5 ? static_cast<int>(end - next) : 5;
        // The loop has no other step forward: GetUTF8Char moves next through its address.
        if (GetUTF8Char(&next, readable, &c) == 0)
            break;
        out += c;
    }
    return out;
}

} // namespace Win32Emulation
