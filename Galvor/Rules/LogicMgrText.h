#pragma once

// Text helpers shared by the rules' sources.

#include <initializer_list>
#include <string>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

// The localised text of an id, or its English default without a string table.
inline std::wstring RulesText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

// Floating texts widen their narrow text one byte per character, so the rules
// narrow the same way (Latin-1, '?' above it); the locale's multi-byte form
// would come back garbled.
inline std::string NarrowText(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out += c >= 0 && c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
    return out;
}

// The same as narrow text, as the floating texts take it.
inline std::string RulesTextNarrow(int id, const wchar_t* fallback)
{
    return NarrowText(RulesText(id, fallback));
}

} // namespace Tando

namespace Tando {

// Fills a text's "%s", "%d" and "%%" marks from the given values in order,
// as the texts of the string table carry them. The table's text is never
// used as a printf format, so a bad entry cannot read past the values.
inline std::string FillText(const std::string& format, std::initializer_list<std::string> values)
{
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const char kind = format[i + 1];
        if (kind == '%') {
            out += '%';
            ++i;
        } else if ((kind == 's' || kind == 'S' || kind == 'd') && value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Thousands-separated decimal of a value, as narrow text.
inline std::string CommaText(int value)
{
    return WStringToString(CommaSeperate(value));
}

} // namespace Tando
