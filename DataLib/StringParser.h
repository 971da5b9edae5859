#pragma once

// Reads typed values out of one wide text, the value part of a configuration
// line: integers (decimal or 0x-hexadecimal), numbers that may be integers or
// floats, booleans, plain or quoted strings with escapes, and running text
// whose white space is folded. A problem is kept as an error text and, when
// mThrowOnError is set and the read allows it, thrown as ParserException.
//
// The parser does not own the text: the string given to Set must outlive the
// parsing and stay unchanged.

#include "DataLib/ParserException.h"

#include <string>

namespace Tando {

class StringParser {
public:
    StringParser();
    explicit StringParser(const std::wstring& text);

    void Set(const std::wstring& text);
    // The character at the read position + offset; 0 outside the text.
    wchar_t GetChar(int offset) const;
    // Keeps the message (replacing any earlier one) and throws it when both
    // mThrowOnError and mayThrow are set. Always returns false.
    bool Error(const std::wstring& message, bool mayThrow);
    void SkipWhitespace();
    bool CheckNextChar(wchar_t c);
    bool EnsureNextChar(wchar_t c);

    // Decimal values beyond the 32-bit range clamp to its ends; hexadecimal
    // ones of more than eight significant digits give all bits set.
    int ReadIntBase(bool mayThrow);
    int ReadInt();
    // The default when an error is already recorded or nothing could be read;
    // an error caused by this read is cleared again.
    int ReadInt(int def);
    // Floats beyond the float range clamp to its largest finite value.
    void ReadIntOrFloat(float& out, bool& isFloat, bool mayThrow);
    float ReadFloat(float def);
    bool ReadString(std::wstring& out, bool stopAtSpace, bool trim);
    std::wstring ReadString(bool stopAtSpace, bool trim);
    // As the wide form, on each character's low 8 bits.
    bool ReadString(std::string& out, bool stopAtSpace, bool trim);
    // Empties the output first, then reads a quoted string or running text.
    bool ReadHTMLString(std::wstring& out);
    bool ReadBool();
    bool EndOfString() const { return mPos >= mLength; }
    bool HadError() const { return !mError.empty(); }
    const std::wstring& GetError() const { return mError; }

    bool mThrowOnError;

private:
    template <typename S, typename Narrow>
    bool ReadStringT(S& out, bool stopAtSpace, bool trim, Narrow narrow);
    float ConvertFloat(int start) const;

    const wchar_t* mText;
    int mPos;
    int mLength;
    std::wstring mError;
};

// Comma-separated strings, each read as ReadString(true, true) reads it, until
// the end of the text or a missing comma. Works for lists of narrow and of
// wide strings. Always true.
template <typename List>
bool StringParser_ReadStringList(StringParser& parser, List& list, bool clearFirst)
{
    if (clearFirst)
        list.clear();
    parser.SkipWhitespace();
    while (!parser.EndOfString()) {
        list.emplace_back();
        parser.ReadString(list.back(), true, true);
        if (!parser.CheckNextChar(L','))
            break;
    }
    return true;
}

// Comma-separated integers read with ReadInt() (which may throw); false at
// the first value that does not read.
template <typename List>
bool StringParser_ReadIntList(StringParser& parser, List& list, bool clearFirst)
{
    if (clearFirst)
        list.clear();
    parser.SkipWhitespace();
    while (!parser.EndOfString()) {
        int value = parser.ReadInt();
        if (parser.HadError())
            return false;
        list.push_back(value);
        if (!parser.CheckNextChar(L','))
            return true;
    }
    return true;
}

} // namespace Tando
