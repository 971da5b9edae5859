/*
 * Reads numbers, booleans and strings from a wide text by moving one position, mPos, over a buffer
 * of mLength characters. Value readers skip leading white space and then consume their value; a
 * comma after a number or plain string is left for CheckNextChar. Failures pass through Error into
 * mError, and HadError judges by that text alone. Readers that take a default clear an error they
 * caused themselves, but return at once when one was already recorded.
 */
#include "DataLib/StringParser.h"

#include "DataLib/TextChars.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <string>
#include <system_error>
#include <type_traits>

namespace Tando {

using TextChars::IsDigit;
using TextChars::IsHexDigit;
using TextChars::IsSpace;

namespace {

const wchar_t kEmptyText[] = L"";

// Rough power of ten of a decimal number text (sign, digits, '.', optional
// exponent): positive when the value is 1 or more. Only used to tell an
// overflow from an underflow, where the two lie hundreds of powers apart.
long long DecimalMagnitude(const std::string& s)
{
    // Digits before the dot count up from the first nonzero one, and zeros straight after the dot
    // count down: 123.4 gives 3 and 0.001 gives -2. The exponent is then added, so 1.0e400 gives
    // 401 and 1.0e-400 gives -399.
    size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    long long magnitude = 0;
    bool nonZero = false;
    bool afterDot = false;
    for (; i < s.size() && (IsDigit(static_cast<unsigned char>(s[i])) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            afterDot = true;
        } else if (!afterDot) {
            if (nonZero || s[i] != '0') {
                nonZero = true;
                ++magnitude;
            }
        } else if (!nonZero) {
            if (s[i] != '0')
                nonZero = true;
            else
                --magnitude;
        }
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            negative = s[i++] == '-';
        long long exponent = 0;
        for (; i < s.size() && IsDigit(static_cast<unsigned char>(s[i])); ++i) {
            // Growth stops at a billion, so a very long exponent cannot overflow; its remaining
            // digits are still passed over.
            if (exponent < 1000000000LL)
                exponent = exponent * 10 + (s[i] - '0');
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

} // namespace

StringParser::StringParser()
    : mThrowOnError(false),
      mText(kEmptyText),
      mPos(0),
      mLength(0)
{
}

StringParser::StringParser(const std::wstring& text)
    : mThrowOnError(false),
      mText(kEmptyText),
      mPos(0),
      mLength(0)
{
    Set(text);
}

// Position and error start afresh, so one parser can serve several texts in turn; mThrowOnError
// keeps its setting.
void StringParser::Set(const std::wstring& text)
{
    mPos = 0;
    mText = text.c_str();
    mLength = text.size() > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text.size());
    mError.clear();
}

wchar_t StringParser::GetChar(int offset) const
{
    long long index = static_cast<long long>(mPos) + offset;
    if (index < 0 || index >= mLength)
        return 0;
    return mText[index];
}

bool StringParser::Error(const std::wstring& message, bool mayThrow)
{
    mError = message;
    if (mThrowOnError && mayThrow)
        throw ParserException(message);
    return false;
}

void StringParser::SkipWhitespace()
{
    while (mPos < mLength && IsSpace(static_cast<unsigned int>(mText[mPos])))
        ++mPos;
}

// The character is consumed only on a match, but white space before it is passed either way.
bool StringParser::CheckNextChar(wchar_t c)
{
    SkipWhitespace();
    if (mPos < mLength && mText[mPos] == c) {
        ++mPos;
        return true;
    }
    return false;
}

bool StringParser::EnsureNextChar(wchar_t c)
{
    if (CheckNextChar(c))
        return true;
    return Error(std::wstring(L"Expecting ") + c, true);
}

// Stops at the first character that is no digit: 12ab gives 12 and leaves the position on a. A
// failed read returns 0, which is also a valid value, so callers tell the two apart by HadError.
int StringParser::ReadIntBase(bool mayThrow)
{
    SkipWhitespace();
    const int start = mPos;
    bool negative = false;
    if (GetChar(0) == L'-') {
        negative = true;
        ++mPos;
    }

    if (GetChar(0) == L'0' && (GetChar(1) == L'x' || GetChar(1) == L'X')) {
        mPos += 2;
        const int digits = mPos;
        uint64_t value = 0;
        while (mPos < mLength && IsHexDigit(static_cast<unsigned int>(mText[mPos]))) {
            // Past 32 bits the value stops growing while the digits are still consumed. It reaches
            // 36 bits at most, so the 64-bit variable cannot wrap.
            if (value <= 0xFFFFFFFFu)
                value = value * 16 + TextChars::HexValue(static_cast<unsigned int>(mText[mPos]));
            ++mPos;
        }
        if (mPos == digits) {
            Error(L"Expecting Integer", mayThrow);
            return 0;
        }
        // The result is a two's complement pattern: 0xFFFFFFFF reads as -1 and 0x80000000 as
        // INT32_MIN. Negating it while unsigned avoids signed overflow.
        uint32_t bits = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
        if (negative)
            bits = 0u - bits;
        return static_cast<int32_t>(bits);
    }

    const int digits = mPos;
    while (mPos < mLength && IsDigit(static_cast<unsigned int>(mText[mPos])))
        ++mPos;
    if (mPos == start) {
        Error(L"Expecting Integer", mayThrow);
        return 0;
    }
    // Accumulate with a ceiling just past the 32-bit range, then clamp.
    const int64_t ceiling = static_cast<int64_t>(INT32_MAX) + 1;
    int64_t value = 0;
    for (int i = digits; i < mPos; ++i) {
        value = value * 10 + (mText[i] - L'0');
        if (value > ceiling)
            value = ceiling;
    }
    // With the ceiling one past INT32_MAX, -2147483648 comes out exactly, while 2147483648 without
    // a minus clamps to 2147483647.
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(value);
}

int StringParser::ReadInt()
{
    return ReadIntBase(true);
}

int StringParser::ReadInt(int def)
{
    // Leaving here preserves an earlier error, which the clear below would otherwise wipe.
    if (HadError())
        return def;
    int value = ReadIntBase(false);
    if (HadError()) {
        mError.clear();
        return def;
    }
    return value;
}

// Builds a narrow copy of the number for std::from_chars, which takes '.' as the decimal point
// whatever the locale. Only ASCII characters are copied, so narrowing loses nothing.
float StringParser::ConvertFloat(int start) const
{
    // The text a C strtod would take: sign, digits with one '.', exponent.
    std::string text;
    int i = start;
    if (i < mLength && mText[i] == L'-')
        text.push_back(static_cast<char>(mText[i++]));
    bool dot = false;
    while (i < mLength && (IsDigit(static_cast<unsigned int>(mText[i])) || (mText[i] == L'.' && !dot))) {
        dot = dot || mText[i] == L'.';
        text.push_back(static_cast<char>(mText[i++]));
    }
    if (i < mLength && (mText[i] == L'e' || mText[i] == L'E')) {
        // The exponent is gathered apart and added only when it has a digit, so 1.5e or 1.5e+
        // converts as 1.5.
        int j = i + 1;
        std::string exponent(1, static_cast<char>(mText[i]));
        if (j < mLength && (mText[j] == L'-' || mText[j] == L'+'))
            exponent.push_back(static_cast<char>(mText[j++]));
        if (j < mLength && IsDigit(static_cast<unsigned int>(mText[j]))) {
            while (j < mLength && IsDigit(static_cast<unsigned int>(mText[j])))
                exponent.push_back(static_cast<char>(mText[j++]));
            text += exponent;
        }
    }

    const bool negative = !text.empty() && text[0] == '-';
    double value = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars leaves value unchanged here and does not tell overflow from underflow, so the
    // magnitude of the text decides.
    if (result.ec == std::errc::result_out_of_range) {
        value = DecimalMagnitude(text) > 0 ? DBL_MAX : 0.0;
        if (negative)
            value = -value;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    // Clamped while still a double, because converting a value outside the float range is
    // undefined: 1.0e39 becomes FLT_MAX.
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

// Scans ahead for a dot to choose the kind of number. A second dot ends the scan, so 1.2.3 reads
// as 1.2.
void StringParser::ReadIntOrFloat(float& out, bool& isFloat, bool mayThrow)
{
    SkipWhitespace();
    const int start = mPos;
    if (GetChar(0) == L'-')
        ++mPos;

    bool sawDigit = false;
    bool sawDot = false;
    while (mPos < mLength) {
        wchar_t c = mText[mPos];
        if (IsDigit(static_cast<unsigned int>(c)))
            sawDigit = true;
        else if (c == L'.' && !sawDot)
            sawDot = true;
        else
            break;
        ++mPos;
    }

    if (sawDot && sawDigit) {
        isFloat = true;
        out = ConvertFloat(start);
        return;
    }
    // A dot without any digit is an error and leaves out and isFloat as they were.
    if (sawDot) {
        Error(L"Expecting Number", mayThrow);
        return;
    }
    // Without a dot the text is read again from its start as an integer, which lets 0x10 give 16.
    // Large integers can be rounded by the float: 16777217 becomes 16777216.
    mPos = start;
    out = static_cast<float>(ReadIntBase(mayThrow));
    isFloat = false;
}

float StringParser::ReadFloat(float def)
{
    if (HadError())
        return def;
    float value = def;
    bool isFloat = false;
    ReadIntOrFloat(value, isFloat, false);
    if (HadError()) {
        mError.clear();
        return def;
    }
    return value;
}

// Shared body of the wide and narrow ReadString; narrow turns each wide character into the element
// type of out. A plain string ends before a comma or, with stopAtSpace, before white space, and
// that character stays unread. An empty value succeeds with an empty string. On an error, out
// keeps what was read so far.
template <typename S, typename Narrow>
bool StringParser::ReadStringT(S& out, bool stopAtSpace, bool trim, Narrow narrow)
{
    using Char = typename S::value_type;
    // Going through the unsigned type keeps a narrow character from 128 up small: byte 0xE9 gives
    // 233, not a huge sign-extended number.
    auto code = [](Char c) { return static_cast<unsigned int>(static_cast<std::make_unsigned_t<Char>>(c)); };

    out.clear();
    SkipWhitespace();
    bool quoted = false;
    if (GetChar(0) == L'"') {
        quoted = true;
        ++mPos;
    }

    while (mPos < mLength) {
        const Char c = narrow(mText[mPos]);
        const unsigned int u = code(c);
        if (quoted) {
            if (u == '"') {
                ++mPos;
                // A plus directly after the closing quote joins another quoted piece: "ab"+ "cd"
                // gives abcd. White space may follow the plus but not precede it.
                if (GetChar(0) == L'+') {
                    ++mPos;
                    if (CheckNextChar(L'"'))
                        continue;
                    return Error(L"Missing continued quote", true);
                }
                return true;
            }
            if (u == '\n')
                return Error(L"Missing end quote", true);
            if (u == '\\') {
                ++mPos;
                // GetChar gives 0 when the backslash is the last character; that ends in the error
                // below, whose message then names no character.
                const wchar_t escWide = GetChar(0);
                const unsigned int esc = code(narrow(escWide));
                Char mapped;
                if (esc == '"')
                    mapped = static_cast<Char>('"');
                else if (esc == '\\')
                    mapped = static_cast<Char>('\\');
                else if (esc == 'n')
                    mapped = static_cast<Char>('\n');
                else if (esc == 't')
                    mapped = static_cast<Char>('\t');
                else {
                    std::wstring message = L"Invalid escape char: \\";
                    if (mPos < mLength)
                        message.push_back(static_cast<wchar_t>(esc));
                    return Error(message, true);
                }
                out.push_back(mapped);
                ++mPos;
                continue;
            }
            out.push_back(c);
            ++mPos;
        } else {
            if (IsSpace(u)) {
                if (stopAtSpace)
                    return true;
            } else if (u == ',') {
                break;
            }
            out.push_back(c);
            ++mPos;
        }
    }
    // A closed quoted string has returned above, so its outer blanks are kept.
    if (!stopAtSpace && trim)
        TextChars::TrimBlanks(out);
    return true;
}

bool StringParser::ReadString(std::wstring& out, bool stopAtSpace, bool trim)
{
    return ReadStringT(out, stopAtSpace, trim, [](wchar_t c) { return c; });
}

std::wstring StringParser::ReadString(bool stopAtSpace, bool trim)
{
    std::wstring out;
    ReadString(out, stopAtSpace, trim);
    return out;
}

bool StringParser::ReadString(std::string& out, bool stopAtSpace, bool trim)
{
    return ReadStringT(out, stopAtSpace, trim,
                       [](wchar_t c) { return static_cast<char>(static_cast<unsigned char>(c & 0xFF)); });
}

// The unquoted form runs to the end of the text, commas included. White space is only remembered
// in spacePending and written before the next ordinary character, so a run shrinks to one gap and
// trailing space vanishes.
bool StringParser::ReadHTMLString(std::wstring& out)
{
    out.clear();
    SkipWhitespace();
    if (GetChar(0) == L'"')
        return ReadString(out, false, true);

    bool spacePending = false;
    bool lineBreakWritten = false;
    bool afterFullStop = false;
    while (mPos < mLength) {
        wchar_t c = mText[mPos];
        if (c == L'\\') {
            wchar_t next = GetChar(1);
            // A backslash before a line feed writes a real line break. The pending blank before it
            // is dropped and white space after it is ignored.
            if (next == L'\n') {
                out.push_back(L'\n');
                spacePending = false;
                lineBreakWritten = true;
                mPos += 2;
                continue;
            }
            if (next != L'\\') {
                ++mPos;
                std::wstring message = L"Invalid escape char: \\";
                if (mPos < mLength)
                    message.push_back(next);
                return Error(message, true);
            }
            // A doubled backslash is one backslash, as inside quotes; it then
            // counts as an ordinary character below.
            ++mPos;
        } else if (IsSpace(static_cast<unsigned int>(c))) {
            ++mPos;
            if (!lineBreakWritten)
                spacePending = true;
            continue;
        }
        // After a full stop the gap is two blanks, however wide it was in the text.
        if (spacePending) {
            out.push_back(L' ');
            if (afterFullStop)
                out.push_back(L' ');
        }
        out.push_back(c);
        ++mPos;
        spacePending = false;
        lineBreakWritten = false;
        afterFullStop = c == L'.';
    }
    return true;
}

// An unknown word also returns false, so only HadError or the exception tells it from a real
// false.
bool StringParser::ReadBool()
{
    const std::wstring word = ReadString(true, true);
    auto is = [&word](const wchar_t* w) {
        // EqualNoCase stops at a NUL, so without the length test a word with a NUL inside could
        // match on its first part alone.
        return word.size() == std::wcslen(w) && TextChars::EqualNoCase(word.c_str(), w);
    };
    if (is(L"true") || is(L"y"))
        return true;
    if (is(L"false") || is(L"n"))
        return false;
    Error(L"Expecting Boolean", true);
    return false;
}

} // namespace Tando
