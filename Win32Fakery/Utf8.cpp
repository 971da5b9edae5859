#include "Win32Fakery/Utf8.h"

#include "Win32Fakery/Utf8Text.h"

namespace Win32Emulation {

Utf8::Utf8(const wchar_t* text)
{
    if (text != nullptr)
        mText = WideToUtf8(text);
}

} // namespace Win32Emulation
