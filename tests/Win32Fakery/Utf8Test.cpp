/*
 * Checks the Utf8 converter, which takes a zero-terminated wide string and is read as a const char
 * pointer. Surrogates are encoded like other values, and values beyond 0x10FFFF are left out
 * without ending the text.
 */
#include "Win32Fakery/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using Win32Emulation::Utf8;

namespace {

TEST(Utf8Test, EncodesEachRangeAndDropsValuesBeyondUnicode)
{
    const struct {
        std::wstring in;
        std::string out;
    } cases[] = {
        {L"", ""},
        {L"path/a.txt", "path/a.txt"},
        {std::wstring(1, 0x7F), "\x7F"},
        {std::wstring(1, 0x80), "\xC2\x80"},
        {L"\u00E9", "\xC3\xA9"},
        {std::wstring(1, 0x7FF), "\xDF\xBF"},
        {std::wstring(1, 0x800), "\xE0\xA0\x80"},
        {L"\u20AC", "\xE2\x82\xAC"},
        {std::wstring(1, 0xD800), "\xED\xA0\x80"}, // encoded like any other value
        {std::wstring(1, 0xFFFF), "\xEF\xBF\xBF"},
        {std::wstring(1, 0x10000), "\xF0\x90\x80\x80"},
        {std::wstring(1, 0x1F600), "\xF0\x9F\x98\x80"},
        {std::wstring(1, 0x10FFFF), "\xF4\x8F\xBF\xBF"},
        {std::wstring(L"a") + wchar_t(0x110000) + L"b", "ab"},
        {std::wstring(L"a") + wchar_t(-1) + L"b", "ab"},
    };
    // The bytes are copied into a string within the same expression, while the Utf8 temporary
    // still exists.
    for (const auto& c : cases)
        EXPECT_EQ(std::string(Utf8(c.in.c_str())), c.out);
}

TEST(Utf8Test, NullGivesEmptyText)
{
    EXPECT_STREQ(static_cast<const char*>(Utf8(nullptr)), "");
}

TEST(Utf8Test, StopsAtTheFirstZeroCharacter)
{
    // The length comes from the terminator, so the 'b' behind the first zero is not reached.
    const wchar_t text[] = {L'a', 0, L'b', 0};
    EXPECT_STREQ(static_cast<const char*>(Utf8(text)), "a");
}

} // namespace
