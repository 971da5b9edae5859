#pragma once

// The content code's names for the one UTF-8 converter of the bottom layer.

#include "Win32Fakery/Utf8Text.h"

#include <string>

namespace TandoCommon {

inline std::string WStringToUTF8String(const std::wstring& text)
{
    return Win32Emulation::WideToUtf8(text);
}

inline std::wstring UTF8StringToWString(const std::string& text)
{
    return Win32Emulation::Utf8ToWide(text);
}

} // namespace TandoCommon
