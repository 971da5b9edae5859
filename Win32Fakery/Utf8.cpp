#include "Win32Fakery/Utf8.h"

#include "Win32Fakery/Utf8Text.h"

namespace Win32Emulation {

Utf8::Utf8(const wchar_t* text)
{
    if (text != nullptr)
        mText = WideToUtf8(text);
}

} // namespace Win32Emulation

int GetUTF8Char(const char** text, int len, wchar_t* out)
{
    if (len <= 0)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*text);
    unsigned int lead = p[0];
    unsigned int value;
    int count;

    if (lead < 0x80) {
        value = lead;
        count = 1;
    } else {
        if ((lead & 0xC0) != 0xC0)
            return 0; // a continuation byte cannot start a character

        // Sequence length from the lead byte: 110xxxxx, 1110xxxx, 11110xxx, 111110xx.
        static const unsigned int masks[] = {0xE0, 0xF0, 0xF8, 0xFC};
        count = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned int m = masks[i];
            if ((lead & m) == ((m << 1) & m)) {
                count = i + 2;
                value = lead & ~m & 0xFF;
                break;
            }
        }
        if (count == 0)
            return 0; // six-byte leads, FE and FF

        if (count > len)
            return 0; // truncated: the continuation bytes are not there to read
        for (int i = 1; i < count; ++i) {
            unsigned int c = p[i];
            if ((c & 0xC0) != 0x80)
                return 0;
            value = value * 64 + (c & 0x3F);
        }

        // Overlong forms: the value would have fitted a shorter sequence.
        unsigned int c = p[1];
        bool ok;
        switch (count) {
        case 2: ok = (lead & 0x3E) != 0; break;
        case 3: ok = (lead & 0x1F) != 0 || (c & 0x20) != 0; break;
        case 4: ok = (lead & 0x0F) != 0 || (c & 0x30) != 0; break;
        default: ok = (lead & 0x07) != 0 || (c & 0x38) != 0; break;
        }
        if (!ok)
            return 0;
    }

    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
        return 0;

    *out = static_cast<wchar_t>(value);
    *text += count;
    return count;
}
