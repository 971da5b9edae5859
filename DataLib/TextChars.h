#pragma once

// Character classes shared by the text reader, the value parser and the
// configuration reader. They are fixed sets, independent of the C library's
// locale, so configuration files read the same whatever the process locale is.

#include <cstddef>
#include <string>

namespace Tando {
namespace TextChars {

// Space, tab, line feed, vertical tab, form feed and carriage return; nothing
// from 128 up.
inline bool IsSpace(unsigned int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsDigit(unsigned int c)
{
    return c >= '0' && c <= '9';
}

inline bool IsHexDigit(unsigned int c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline unsigned int HexValue(unsigned int c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// Case folding of the "C" locale: only A-Z fold.
inline wchar_t LowerAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Equality of two NUL-terminated texts ignoring ASCII case.
inline bool EqualNoCase(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b))
            return false;
        if (*a == 0)
            return true;
    }
}

// One wide character per byte, 0 to 255.
inline std::wstring Widen(const std::string& s)
{
    std::wstring out;
    out.reserve(s.size());
    for (unsigned char c : s)
        out.push_back(static_cast<wchar_t>(c));
    return out;
}

// Wide to narrow as the "C" locale converts: ASCII only. A text holding any
// other character (or a NUL) gives the empty string.
inline std::string NarrowAscii(const std::wstring& s)
{
    std::string out;
    out.reserve(s.size());
    for (wchar_t c : s) {
        if (c <= 0 || c > 127)
            return std::string();
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// Removes space, tab, carriage return and line feed from both ends.
template <typename S>
void TrimBlanks(S& s)
{
    auto blank = [](unsigned int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t end = s.size();
    while (end > 0 && blank(static_cast<unsigned int>(s[end - 1])))
        --end;
    size_t start = 0;
    while (start < end && blank(static_cast<unsigned int>(s[start])))
        ++start;
    s = s.substr(start, end - start);
}

} // namespace TextChars
} // namespace Tando
