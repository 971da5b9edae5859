/*
 * Checks a table of wide texts keyed by integer id. SetString stores a text and tells whether it
 * did, and GetString returns the stored text or the caller's fallback. Each test starts with an
 * empty table of its own.
 */
#include "TandoAppFramework/Resources/Brevloc.h"

#include <gtest/gtest.h>

#include <cstdint>

using Tando::Brevloc;

TEST(BrevlocTest, MissingIdGivesFallback)
{
    Brevloc loc;
    EXPECT_EQ(loc.GetString(8000, L"YES"), L"YES");
    EXPECT_EQ(loc.GetString(8000, L""), L"");
}

TEST(BrevlocTest, FirstTextWinsWithoutOverwrite)
{
    Brevloc loc;
    EXPECT_TRUE(loc.SetString(706, L"Zufallsbonus", false));
    // The id is taken and overwriting is off, so the call returns false and the first text stays.
    EXPECT_FALSE(loc.SetString(706, L"Random Powerup", false));
    EXPECT_EQ(loc.GetString(706, L"fallback"), L"Zufallsbonus");
}

TEST(BrevlocTest, OverwriteReplaces)
{
    Brevloc loc;
    EXPECT_TRUE(loc.SetString(7, L"one", false));
    EXPECT_TRUE(loc.SetString(7, L"two", true));
    EXPECT_EQ(loc.GetString(7, L"x"), L"two");
    EXPECT_TRUE(loc.SetString(8, L"new", true)); // overwrite also creates
    EXPECT_EQ(loc.GetString(8, L"x"), L"new");
}

TEST(BrevlocTest, ZeroAndNegativeIdsAreOrdinaryKeys)
{
    Brevloc loc;
    EXPECT_TRUE(loc.SetString(0, L"zero", false));
    EXPECT_TRUE(loc.SetString(-1, L"minus one", false));
    // The extremes of the id range show that no value is reserved as a marker for "no id".
    EXPECT_TRUE(loc.SetString(INT32_MIN, L"min", false));
    EXPECT_EQ(loc.GetString(0, L"x"), L"zero");
    EXPECT_EQ(loc.GetString(-1, L"x"), L"minus one");
    EXPECT_EQ(loc.GetString(INT32_MIN, L"x"), L"min");
    EXPECT_EQ(loc.GetString(1, L"x"), L"x");
}

TEST(BrevlocTest, TextsAreKeptWhole)
{
    // Wide texts outside the Basic Multilingual Plane and an empty stored text.
    Brevloc loc;
    // Mixes characters of different widths, to show that nothing is cut or converted on the way
    // through.
    const Tando::TandoString text = L"\U0001F600 caf\u00e9 \u4e2d";
    loc.SetString(1, text, false);
    loc.SetString(2, L"", false);
    EXPECT_EQ(loc.GetString(1, L"x"), text);
    EXPECT_EQ(loc.GetString(2, L"fallback"), L""); // an empty text is still a text
}

TEST(BrevlocTest, ResultIsACopy)
{
    Brevloc loc;
    loc.SetString(5, L"abc", false);
    Tando::TandoString s = loc.GetString(5, L"");
    // Changing the returned string must not reach the stored text.
    s += L"def";
    EXPECT_EQ(loc.GetString(5, L""), L"abc");
}
