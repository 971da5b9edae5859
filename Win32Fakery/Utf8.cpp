#include "Win32Fakery/Utf8.h"

#include "Win32Fakery/Utf8Codec.h"

namespace Win32Emulation {

Utf8::Utf8(const wchar_t* text)
{
    if (text != nullptr)
        mText = TandoCommon::WStringToUTF8String(text);
}

} // namespace Win32Emulation
