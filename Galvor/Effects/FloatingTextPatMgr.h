#pragma once

#include <string>
#include <vector>

namespace Tando {

// Recognises the rules' fixed English phrases around a number or a name and
// rewrites them into their localised form. It keeps no state.
class FloatingTextPatMgr {
public:
    FloatingTextPatMgr() {}
    ~FloatingTextPatMgr() {}

    // Tries the recognisers in order; the first that accepts rewrites the
    // text and answers true. False leaves the text as it was.
    bool HandlePattern(std::wstring& text);

    // Each answers true after rewriting the whole text, false leaving it.
    bool Is10kScoreMarker(std::wstring& text);
    bool IsPowerupNextTurns(std::wstring& text);
    bool IsScoreTally(std::wstring& text);
    bool IsPlusCommaSeparate(std::wstring& text);
    bool IsStylePoints(std::wstring& text);
    bool IsMoreZen(std::wstring& text);
    bool IsTipTenOrangeLeft(std::wstring& text);
    bool IsZidMultiplier(std::wstring& text);
    bool IsDuelTurnNotify(std::wstring& text);

    // Appends the pieces of text between single spaces (an empty piece for
    // each doubled space; a trailing space adds nothing).
    static void utilTokenize(const std::wstring& text, const std::wstring& separator,
                             std::vector<std::wstring>& pieces);

    // The localised format of the id filled with the values: "%d" and "%S"
    // take the next value, "%%" is a percent sign. The format comes from the
    // localisation data, so it is never handed to printf: a mark without a
    // value is kept as written.
    static std::wstring FillFormat(int id, const wchar_t* englishDefault, const std::vector<std::wstring>& values);
};

} // namespace Tando
