// The phrase recognisers: which texts each accepts, the localised format it
// fills, and the texts every recogniser must leave alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/Effects/FloatingTextPatMgr.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "support/AppServices.h"

using Tando::FloatingTextPatMgr;

namespace {

const std::wstring TIP_PREFIX = L"You have ^FF8800^";
const std::wstring TIP_SUFFIX = L"^oldclr^ to go!\nClear all of the ^FF8800^orange pegs^oldclr^ to win!";

struct PatCase {
    std::wstring in;
    std::wstring out;
};

// English defaults (no localisation table).
TEST(FloatingTextPatMgrTest, RewritesEachFormWithItsEnglishDefault)
{
    const PatCase cases[] = {
        {L"25% More Zen!", L"25% More Zen!"},
        {L"+2500 Style Points", L"+2,500 Style Points"},
        {L"+250 Style Points", L"+250 Style Points"},
        {L"__10k__+12345", L"+12,345"},
        {L"__10k__+500", L"+500"},
        {L"__10k__+0500", L"+0500"},
        {L"+1500", L"+1,500"},
        {L"+-5", L"+"},
        {L"1200 x Pegs", L"1,200 x Pegs"},
        {L"1200 x 3 Pegs", L"1,200 x 3 Pegs"},
        {L"1200 x 3 Zid", L"1,200 x 3 Zid"},
        {L"Alice's Turn", L"Alice's Turn"},
        {L"Bob B's Last Ball!", L"Bob B's Last Ball!"},
        {L"Next 3 Turns", L"Next 3 Turns"},
        {L"3 Turns", L"3 Turns"},
        {TIP_PREFIX + L"10 ORANGE PEGS" + TIP_SUFFIX, TIP_PREFIX + L"10 ORANGE PEGS" + TIP_SUFFIX},
    };
    FloatingTextPatMgr pat;
    for (const PatCase& c : cases) {
        std::wstring text = c.in;
        EXPECT_TRUE(pat.HandlePattern(text)) << Tando::WStringToString(c.in);
        EXPECT_EQ(text, c.out) << Tando::WStringToString(c.in);
    }
}

TEST(FloatingTextPatMgrTest, RefusesNearMissesAndLeavesThemUnchanged)
{
    const std::wstring refused[] = {
        L"",
        L"% More Zen!",    // no longer than the suffix
        L"+1,500",         // a separator does not read as a number
        L"+ 15",           // nor a space
        L"+",              // nothing after the sign
        L"1200 x 3 pegs",  // lower case
        L"1200 y 3 Pegs",  // second piece not x
        L"1200 x  3 Pegs", // five pieces
        L"12a x 3 Pegs",
        L"Next Turn", // the 'N' branch needs prefix, suffix and number
        L"Next x Turns",
        L"x Turns",
        L"'s Turn", // no longer than the suffix
        L"Turn",
        TIP_PREFIX + L"10 ORANGE PEGS^oldclr^ to go!\nClear all of the ^FF8800^ORANGE PEGS^oldclr^ to win!",
        TIP_PREFIX + L"ten ORANGE PEGS" + TIP_SUFFIX,
        TIP_PREFIX + L"10 ORANGE BIG PEGS" + TIP_SUFFIX,
        L"Hello there",
    };
    FloatingTextPatMgr pat;
    for (const std::wstring& in : refused) {
        std::wstring text = in;
        EXPECT_FALSE(pat.HandlePattern(text)) << Tando::WStringToString(in);
        EXPECT_EQ(text, in);
    }
}

// Which recogniser takes a text: the first in the order wins.
TEST(FloatingTextPatMgrTest, OrderDecidesBetweenOverlappingForms)
{
    FloatingTextPatMgr pat;
    std::wstring style = L"+250 Style Points";
    EXPECT_FALSE(pat.IsPlusCommaSeparate(style)); // the suffix is no number
    EXPECT_TRUE(pat.IsStylePoints(style));

    // Each recogniser on its own refuses the others' forms.
    std::wstring marker = L"__10k__+12345";
    EXPECT_FALSE(pat.IsPlusCommaSeparate(marker));
    EXPECT_FALSE(pat.IsScoreTally(marker));
    EXPECT_TRUE(pat.Is10kScoreMarker(marker));
}

// With a localisation table: every recogniser fills its own id's format.
TEST(FloatingTextPatMgrTest, UsesTheLocalisedFormatOfEachId)
{
    Tando::TandoApp app;
    TandoTest::AppServices services(app);
    Tando::Brevloc& loc = app.mLocTable;
    loc.SetString(158, L"Zen +%d%%", true);
    loc.SetString(159, L"Stil %S", true);
    loc.SetString(160, L"plus %S", true);
    loc.SetString(161, L"%S Stifte", true);
    loc.SetString(162, L"%S mal %d Z", true);
    loc.SetString(163, L"%S mal %d S", true);
    loc.SetString(164, L"Dran: %S", true);
    loc.SetString(165, L"Letzter: %S", true);
    loc.SetString(166, L"Noch %d", true);
    loc.SetString(167, L"%d Runden", true);
    loc.SetString(168, L"%d %S orange", true);
    loc.SetString(169, L"big %S", true);
    loc.SetString(170, L"small %S", true);
    loc.SetString(480, L"Spieler Eins", true);
    const PatCase cases[] = {
        {L"25% More Zen!", L"Zen +25%"},
        {L"+2500 Style Points", L"Stil 2,500"},
        {L"+1500", L"plus 1,500"},
        {L"1200 x Pegs", L"1,200 Stifte"},
        {L"1200 x 3 Zid", L"1,200 mal 3 Z"},
        {L"1200 x 3 Pegs", L"1,200 mal 3 S"},
        {L"Player 1's Turn", L"Dran: Spieler Eins"},
        {L"Zed's Last Ball!", L"Letzter: Zed"},
        {L"Next 4 Turns", L"Noch 4"},
        {L"4 Turns", L"4 Runden"},
        {TIP_PREFIX + L"7 ORANGE PEGS" + TIP_SUFFIX, L"7 PEGS orange"},
        {L"__10k__+10000", L"big 10,000"},
        {L"__10k__+9999", L"small 9999"},
    };
    FloatingTextPatMgr pat;
    for (const PatCase& c : cases) {
        std::wstring text = c.in;
        EXPECT_TRUE(pat.HandlePattern(text)) << Tando::WStringToString(c.in);
        EXPECT_EQ(text, c.out) << Tando::WStringToString(c.in);
    }
}

// A translated format is data: marks it has no value for, or marks printf
// would take, are kept as written.
TEST(FloatingTextPatMgrTest, TranslatedFormatIsNeverAPrintfFormat)
{
    Tando::TandoApp app;
    TandoTest::AppServices services(app);
    app.mLocTable.SetString(160, L"%S %S %n %s %d", true);
    FloatingTextPatMgr pat;
    std::wstring text = L"+42";
    ASSERT_TRUE(pat.HandlePattern(text));
    EXPECT_EQ(text, L"42 %S %n %s %d");
}

TEST(FloatingTextPatMgrTest, TokenizeKeepsEmptyPiecesBetweenSpaces)
{
    struct TokCase {
        std::wstring in;
        std::vector<std::wstring> pieces;
    } cases[] = {
        {L"", {L""}},    {L"a", {L"a"}},       {L"a b", {L"a", L"b"}}, {L"a  b", {L"a", L"", L"b"}},
        {L"a ", {L"a"}}, {L" a", {L"", L"a"}},
    };
    for (const TokCase& c : cases) {
        std::vector<std::wstring> pieces{L"kept"};
        FloatingTextPatMgr::utilTokenize(c.in, L" ", pieces);
        std::vector<std::wstring> want{L"kept"};
        want.insert(want.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, want) << Tando::WStringToString(c.in);
    }
}

} // namespace
