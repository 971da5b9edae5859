/*
 * Takes finished English phrases apart and rebuilds them from a localised format. Each recogniser
 * checks the fixed words around a number or name, cuts that part out, and only then overwrites the
 * text through FillFormat, so a refusal at any step leaves it untouched. HandlePattern chains them
 * and stops at the first hit, so a phrase already rewritten is not matched again.
 */
#include "Galvor/Effects/FloatingTextPatMgr.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

// The size test is strict: a text that is nothing but the suffix is refused, which leaves the
// callers at least one character in front of it to read.
bool EndsWith(const std::wstring& text, const std::wstring& suffix)
{
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool ReadNumber(const std::wstring& piece, int* n)
{
    return StringToInt(piece, n);
}

std::wstring Decimal(int n)
{
    return std::to_wstring(n);
}

} // namespace

std::wstring FloatingTextPatMgr::FillFormat(int id, const wchar_t* englishDefault,
                                            const std::vector<std::wstring>& values)
{
    const std::wstring format = GetGameServices().Text(id, englishDefault);
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        if (c != L'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const wchar_t kind = format[i + 1];
        if (kind == L'%') {
            out += L'%';
            ++i;
        } else if ((kind == L'd' || kind == L'S') && next < values.size()) {
            // Both marks take the next value in order, so a translation may move words but not
            // swap two values. The inserted value is not scanned again, so a percent sign inside a
            // name stays plain text.
            out += values[next++];
            ++i;
        } else {
            // Only the percent sign is copied here; the next pass copies the character after it.
            out += c;
        }
    }
    return out;
}

void FloatingTextPatMgr::utilTokenize(const std::wstring& text, const std::wstring&, std::vector<std::wstring>& pieces)
{
    size_t start = 0;
    for (;;) {
        const size_t space = text.find(L' ', start);
        pieces.push_back(text.substr(start, space == std::wstring::npos ? std::wstring::npos : space - start));
        if (space == std::wstring::npos)
            return;
        start = space + 1;
        // Text ending in a space stops here without a last empty piece: "a  b " gives "a", "" and
        // "b".
        if (start >= text.size())
            return;
    }
}

bool FloatingTextPatMgr::HandlePattern(std::wstring& text)
{
    return IsMoreZen(text) || IsStylePoints(text) || Is10kScoreMarker(text) || IsPlusCommaSeparate(text) ||
           IsScoreTally(text) || IsZidMultiplier(text) || IsDuelTurnNotify(text) || IsPowerupNextTurns(text) ||
           IsTipTenOrangeLeft(text);
}

bool FloatingTextPatMgr::IsMoreZen(std::wstring& text)
{
    static const std::wstring SUFFIX = L"% More Zen!";
    int n = 0;
    if (!EndsWith(text, SUFFIX) || !ReadNumber(text.substr(0, text.size() - SUFFIX.size()), &n))
        return false;
    // For "15% More Zen!" n is 15, and the doubled percent sign in the format puts back the one
    // cut off with the suffix.
    text = FillFormat(158, L"%d%% More Zen!", {Decimal(n)});
    return true;
}

bool FloatingTextPatMgr::IsStylePoints(std::wstring& text)
{
    static const std::wstring PREFIX = L"+";
    static const std::wstring SUFFIX = L" Style Points";
    // The length test makes sure something stands between prefix and suffix: "+ Style Points"
    // passes both other tests but holds no number.
    if (text.size() <= PREFIX.size() + SUFFIX.size() || !StartsWith(text, PREFIX) || !EndsWith(text, SUFFIX))
        return false;
    int n = 0;
    if (!ReadNumber(text.substr(PREFIX.size(), text.size() - PREFIX.size() - SUFFIX.size()), &n))
        return false;
    text = FillFormat(159, L"+%S Style Points", {CommaSeperate(n)});
    return true;
}

bool FloatingTextPatMgr::Is10kScoreMarker(std::wstring& text)
{
    static const std::wstring PREFIX = L"__10k__+";
    if (!StartsWith(text, PREFIX))
        return false;
    const std::wstring rest = text.substr(PREFIX.size());
    int n = 0;
    if (!ReadNumber(rest, &n))
        return false;
    // Above 9999 the number goes through CommaSeperate; 9999 and below keep the digits as they
    // were written. Either way the marker is gone from the shown text.
    if (n > 9999)
        text = FillFormat(169, L"+%S", {CommaSeperate(n)});
    else
        text = FillFormat(170, L"+%S", {rest});
    return true;
}

bool FloatingTextPatMgr::IsPlusCommaSeparate(std::wstring& text)
{
    static const std::wstring PREFIX = L"+";
    int n = 0;
    if (!StartsWith(text, PREFIX) || !ReadNumber(text.substr(PREFIX.size()), &n))
        return false;
    text = FillFormat(160, L"+%S", {CommaSeperate(n)});
    return true;
}

bool FloatingTextPatMgr::IsScoreTally(std::wstring& text)
{
    static const std::wstring SUFFIX = L" x Pegs";
    int n = 0;
    if (!EndsWith(text, SUFFIX) || !ReadNumber(text.substr(0, text.size() - SUFFIX.size()), &n))
        return false;
    text = FillFormat(161, L"%S x Pegs", {CommaSeperate(n)});
    return true;
}

bool FloatingTextPatMgr::IsZidMultiplier(std::wstring& text)
{
    static const std::wstring MIDDLE = L" x Zid";
    if (text.size() < MIDDLE.size())
        return false;
    std::vector<std::wstring> pieces;
    utilTokenize(text, L" ", pieces);
    // "500 x 3 Zid" splits into "500", "x", "3" and "Zid". A doubled space would add an empty
    // piece and fail the count.
    if (pieces.size() != 4 || pieces[1] != L"x")
        return false;
    int a = 0;
    int b = 0;
    if (!ReadNumber(pieces[0], &a) || !ReadNumber(pieces[2], &b))
        return false;
    if (pieces[3] == L"Zid")
        text = FillFormat(162, L"%S x %d Zid", {CommaSeperate(a), Decimal(b)});
    else if (pieces[3] == L"Pegs")
        text = FillFormat(163, L"%S x %d Pegs", {CommaSeperate(a), Decimal(b)});
    else
        return false;
    return true;
}

bool FloatingTextPatMgr::IsDuelTurnNotify(std::wstring& text)
{
    static const std::wstring TURN = L"'s Turn";
    static const std::wstring LAST_BALL = L"'s Last Ball!";
    if (text.empty())
        return false;
    // The last character picks the one phrase worth comparing. Whatever stands before that phrase
    // is taken as the name, which cannot be empty because EndsWith is strict.
    const wchar_t last = text.back();
    if (last == L'n' && EndsWith(text, TURN)) {
        const std::wstring name = text.substr(0, text.size() - TURN.size());
        text = FillFormat(164, L"%S's Turn", {GetLocalizedPlayerName(name)});
        return true;
    }
    if (last == L'!' && EndsWith(text, LAST_BALL)) {
        const std::wstring name = text.substr(0, text.size() - LAST_BALL.size());
        text = FillFormat(165, L"%S's Last Ball!", {GetLocalizedPlayerName(name)});
        return true;
    }
    return false;
}

bool FloatingTextPatMgr::IsPowerupNextTurns(std::wstring& text)
{
    static const std::wstring PREFIX = L"Next ";
    static const std::wstring SUFFIX = L" Turns";
    if (text.empty())
        return false;
    int n = 0;
    // A leading N settles the form: "Next 3 Turns" is handled here, and a failure does not fall
    // through to the bare "3 Turns" below.
    if (text[0] == L'N') {
        // In "Next Turns" prefix and suffix share the space, so both match at 10 characters;
        // without the length test, 10 - 5 - 6 would wrap round as an unsigned number.
        if (text.size() <= PREFIX.size() + SUFFIX.size() || !StartsWith(text, PREFIX) || !EndsWith(text, SUFFIX))
            return false;
        if (!ReadNumber(text.substr(PREFIX.size(), text.size() - PREFIX.size() - SUFFIX.size()), &n))
            return false;
        text = FillFormat(166, L"Next %d Turns", {Decimal(n)});
        return true;
    }
    if (!EndsWith(text, SUFFIX) || !ReadNumber(text.substr(0, text.size() - SUFFIX.size()), &n))
        return false;
    text = FillFormat(167, L"%d Turns", {Decimal(n)});
    return true;
}

bool FloatingTextPatMgr::IsTipTenOrangeLeft(std::wstring& text)
{
    static const std::wstring PREFIX = L"You have ^FF8800^";
    static const std::wstring SUFFIX = L"^oldclr^ to go!\nClear all of the ^FF8800^orange pegs^oldclr^ to win!";
    static const std::wstring MIDDLE = L" ORANGE ";
    if (text.size() <= PREFIX.size() + SUFFIX.size() + MIDDLE.size() || !StartsWith(text, PREFIX) ||
        !EndsWith(text, SUFFIX))
        return false;
    std::vector<std::wstring> pieces;
    utilTokenize(text.substr(PREFIX.size(), text.size() - PREFIX.size() - SUFFIX.size()), L" ", pieces);
    int n = 0;
    if (pieces.size() != 3 || pieces[1] != L"ORANGE" || !ReadNumber(pieces[0], &n))
        return false;
    // For "10 ORANGE PEGS" between the colour marks, 10 fills the number and the last word is
    // carried over as it stands.
    text = FillFormat(168,
                      L"You have ^FF8800^%d ORANGE %S^oldclr^ to go!\nClear all of the ^FF8800^orange "
                      L"pegs^oldclr^ to win!",
                      {Decimal(n), pieces[2]});
    return true;
}

} // namespace Tando
