/*
 * Converts between wide text and UTF-8, one character at a time. The two directions treat bad
 * input differently: the encoder leaves out a value it cannot write and goes on, while the decoder
 * stops at the first bad sequence and returns what it has so far.
 */
#include "Win32Fakery/Utf8Codec.h"

#include <cstdint>

namespace TandoCommon {

std::string WStringToUTF8String(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        // Unsigned, so a negative wchar_t becomes a large value and is left out below. Surrogate
        // values are not filtered here and come out as three bytes.
        const uint32_t c = static_cast<uint32_t>(wc);
        char bytes[4];
        size_t n = 0;
        if (c < 0x80) {
            bytes[n++] = static_cast<char>(c);
        } else if (c < 0x800) {
            bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
            bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // 0x20AC becomes E2 82 AC: its top 4 bits, then 6, then 6.
            bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
            bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            bytes[n++] = static_cast<char>(0xF0 | (c >> 18));
            bytes[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        out.append(bytes, n);
    }
    return out;
}

std::wstring UTF8StringToWString(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned int lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            ++i;
            continue;
        }

        // The lead byte fixes the length and gives the first value bits; each continuation byte
        // then adds six. Four- and five-byte forms may yield values from 0x110000 on, which the
        // encoder would leave out.
        size_t length;
        uint32_t value;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else if ((lead & 0xFC) == 0xF8) {
            length = 5;
            value = lead & 0x03;
        } else {
            break;  // continuation byte in lead position, or 0xFC and above
        }
        // Never look past the end of the text.
        if (length > size - i)
            break;

        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const unsigned int c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            value = value * 64 + (c & 0x3F);
        }
        if (!valid)
            break;

        // Rejects overlong forms, whose value fits a shorter sequence: C1 81 would give 0x41,
        // which is one byte in ASCII. For longer forms the second byte decides, as E0 with a
        // second byte below A0 stays under 0x800.
        const unsigned int second = static_cast<unsigned char>(text[i + 1]);
        if ((length == 2 && lead < 0xC2)
            || (length == 3 && lead == 0xE0 && second < 0xA0)
            || (length == 4 && lead == 0xF0 && second < 0x90)
            || (length == 5 && lead == 0xF8 && second < 0x88))
            break;
        if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
            break;

        out += static_cast<wchar_t>(value);
        i += length;
    }
    return out;
}

} // namespace TandoCommon
