// Glyph and kerning tables of one font layer.

#include "TandoAppFramework/Text/FontLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tando::CharData;
using Tando::FontLayer;
using Tando::KernPair;

namespace {

// Reads the entries in table order, so one comparison checks sorting, the added space and the
// number of entries together. On an empty table the loop never runs and the null mCharData is not
// touched.
std::vector<uint16_t> CharsOf(const FontLayer& layer)
{
    std::vector<uint16_t> chars;
    for (int i = 0; i < layer.mCharDataCount; ++i)
        chars.push_back(layer.mCharData[i].mChar);
    return chars;
}

} // namespace

TEST(FontLayer, NewLayerHasTheDocumentedValues)
{
    FontLayer layer(nullptr);
    EXPECT_EQ(layer.mCharData, nullptr);
    EXPECT_EQ(layer.mCharDataCount, 0);
    EXPECT_EQ(layer.mKerningPairCount, 0);
    EXPECT_EQ(layer.mColorMult, Tando::Color(255, 255, 255, 255));
    EXPECT_EQ(layer.mColorAdd, Tando::Color(0, 0, 0, 0));
    EXPECT_EQ(layer.mDrawMode, -1);
    EXPECT_EQ(layer.mMinPointSize, -1);
    EXPECT_EQ(layer.mMaxPointSize, -1);
    EXPECT_EQ(layer.mPointSize, 0);
    EXPECT_TRUE(layer.mUseAlphaCorrection);
    EXPECT_EQ(layer.mMaxCharHeight, -1);
    EXPECT_EQ(layer.mTallestCharIndex, -1);
    // With no tables, both lookups must answer null instead of reading an array.
    EXPECT_EQ(layer.GetCharData(L'A'), nullptr);
    EXPECT_EQ(layer.LookupKerningInfo(L'B', L'A'), nullptr);
}

TEST(FontLayer, CharacterListGetsASpaceAndIsSorted)
{
    FontLayer layer(nullptr);
    layer.SetLayerCharacterMap({L"B", L"A"});
    // Ordered by character code: the space is 32, A is 65 and B is 66, whatever order the list
    // came in.
    EXPECT_EQ(CharsOf(layer), (std::vector<uint16_t>{L' ', L'A', L'B'}));
    for (int i = 0; i < layer.mCharDataCount; ++i) {
        EXPECT_EQ(layer.mCharData[i].mWidth, 0);
        EXPECT_EQ(layer.mCharData[i].mOrder, 0);
    }
    ASSERT_NE(layer.GetCharData(L'B'), nullptr);
    EXPECT_EQ(layer.GetCharData(L'B')->mChar, L'B');
    EXPECT_EQ(layer.GetCharData(L'C'), nullptr);
}

TEST(FontLayer, CharacterListWithASpaceGetsNoSecondOne)
{
    FontLayer layer(nullptr);
    layer.SetLayerCharacterMap({L"x", L" ", L"a"});
    EXPECT_EQ(CharsOf(layer), (std::vector<uint16_t>{L' ', L'a', L'x'}));
}

TEST(FontLayer, FirstCharacterListFixesTheSet)
{
    FontLayer layer(nullptr);
    layer.SetLayerCharacterMap({L"A"});
    // This width marks the entry. If the second call rebuilt the table, even with the same
    // characters, the 9 would be lost.
    layer.GetCharData(L'A')->mWidth = 9;
    layer.SetLayerCharacterMap({L"Q", L"R"});
    EXPECT_EQ(CharsOf(layer), (std::vector<uint16_t>{L' ', L'A'}));
    EXPECT_EQ(layer.GetCharData(L'A')->mWidth, 9);
}

TEST(FontLayer, CharacterListTooLongForTheCountLeavesTheTableEmpty)
{
    // 65535 entries plus the added space make 65536, one more than a 16-bit count can hold; cut to
    // 16 bits it would become 0. Repeats are not merged, so copies of a single character are
    // enough to reach the limit.
    std::vector<std::wstring> chars(65535, L"A");
    FontLayer layer(nullptr);
    layer.SetLayerCharacterMap(chars);
    EXPECT_EQ(layer.mCharDataCount, 0);
    EXPECT_EQ(layer.GetCharData(L' '), nullptr);

    chars.pop_back(); // 65534 and the space fit
    // A refused list does not fix the set: the same layer still accepts the next one.
    layer.SetLayerCharacterMap(chars);
    EXPECT_EQ(layer.mCharDataCount, 65535);
}

TEST(FontLayer, CharactersAreLookedUpByTheirLow16Bits)
{
    FontLayer layer(nullptr);
    layer.SetLayerCharacterMap({L"A"});
    // 0x10041 cut to its low 16 bits is 0x41, which is A, so both calls must return the same
    // entry.
    EXPECT_EQ(layer.GetCharData(static_cast<wchar_t>(0x10041)), layer.GetCharData(L'A'));
}

TEST(FontLayer, KerningLookupTakesTheLaterCharacterFirst)
{
    FontLayer layer(nullptr);
    layer.mKerningPairs = new KernPair[2];
    layer.mKerningPairCount = 2;
    // A key holds the earlier character in its high 16 bits and the later one in its low 16 bits:
    // 0x41 is A and 0x56 is V. The entries stand in ascending key order.
    layer.mKerningPairs[0].mKey = 0x00410056; // A then V
    layer.mKerningPairs[0].mOffset = -3;
    layer.mKerningPairs[1].mKey = 0x00560041; // V then A
    layer.mKerningPairs[1].mOffset = -1;

    // The arguments run opposite to the key: V, A finds the pair A then V with offset -3.
    KernPair* av = layer.LookupKerningInfo(L'V', L'A');
    ASSERT_NE(av, nullptr);
    EXPECT_EQ(av->mOffset, -3);
    KernPair* va = layer.LookupKerningInfo(L'A', L'V');
    ASSERT_NE(va, nullptr);
    EXPECT_EQ(va->mOffset, -1);
    EXPECT_EQ(layer.LookupKerningInfo(L'A', L'A'), nullptr);
}

TEST(FontLayer, KerningKeysCompareUnsigned)
{
    FontLayer layer(nullptr);
    layer.mKerningPairs = new KernPair[3];
    layer.mKerningPairCount = 3;
    // MakeKey takes the earlier character first, unlike the lookup. The three keys are 0x00410042,
    // 0x7FFF0042 and 0xFFFF0042, ascending only as unsigned numbers. Read as signed, the last
    // would be negative and belong before the others.
    layer.mKerningPairs[0].mKey = KernPair::MakeKey(L'A', L'B');
    layer.mKerningPairs[1].mKey = KernPair::MakeKey(0x7FFF, L'B');
    layer.mKerningPairs[2].mKey = KernPair::MakeKey(0xFFFF, L'B');
    layer.mKerningPairs[2].mOffset = 5;
    ASSERT_NE(layer.LookupKerningInfo(L'B', 0xFFFF), nullptr);
    EXPECT_EQ(layer.LookupKerningInfo(L'B', 0xFFFF)->mOffset, 5);
    EXPECT_NE(layer.LookupKerningInfo(L'B', L'A'), nullptr);
}

TEST(FontLayer, CopyHasItsOwnTables)
{
    FontLayer layer(nullptr);
    layer.mLayerName = "FILL";
    layer.SetLayerCharacterMap({L"A"});
    layer.GetCharData(L'A')->mWidth = 4;
    layer.mKerningPairs = new KernPair[1];
    layer.mKerningPairCount = 1;
    // Both characters are the same, so the argument order of the lookup at the end does not
    // matter.
    layer.mKerningPairs[0].mKey = KernPair::MakeKey(L'A', L'A');
    layer.mExInfo[L"k"] = L"v";
    layer.mRequiredTags = {"BOLD"};

    FontLayer copy(layer);
    EXPECT_NE(copy.mCharData, layer.mCharData);
    EXPECT_NE(copy.mKerningPairs, layer.mKerningPairs);
    // Writing 8 through the copy must leave the 4 in the original, which a shared table would not.
    copy.GetCharData(L'A')->mWidth = 8;
    EXPECT_EQ(layer.GetCharData(L'A')->mWidth, 4);
    EXPECT_EQ(copy.mLayerName, "FILL");
    EXPECT_EQ(copy.mExInfo.at(L"k"), L"v");
    EXPECT_EQ(copy.mRequiredTags, layer.mRequiredTags);
    EXPECT_NE(copy.LookupKerningInfo(L'A', L'A'), nullptr);
}
