/*
 * Checks how a pair of add and remove masks changes flag words: on a plain int, on the two words
 * of a modal state, and for the length of a scope that puts both words back at its end.
 */
#include "TandoAppFramework/Widgets/FlagsMod.h"

#include "TandoAppFramework/Widgets/AutoModalFlags.h"
#include "TandoAppFramework/Widgets/ModalFlags.h"

#include <gtest/gtest.h>

using Tando::FlagsMod;

TEST(FlagsMod, AppliesAddThenRemove)
{
    struct Case {
        int flags;
        int add;
        int remove;
        int expected;
    };
    // Removal comes second and wins where the masks overlap: 0x3D with 0x10 added is still 0x3D,
    // and taking 0x10 away leaves 0x2D.
    const Case cases[] = {
        {0x3D, 0, 0, 0x3D},       {0x3D, 0x2, 0, 0x3F},
        {0x3D, 0, 0x30, 0x0D},    {0x00, 0x10, 0x10, 0x00}, // added and removed: cleared
        {0x3D, 0x10, 0x10, 0x2D}, {0x3D, 0x40, 0x1, 0x7C},
    };
    for (const Case& c : cases) {
        FlagsMod mod(c.add, c.remove);
        EXPECT_EQ(Tando::GetModFlags(c.flags, mod), c.expected)
            << std::hex << c.flags << " " << c.add << " " << c.remove;
        int flags = c.flags;
        Tando::ModFlags(flags, mod);
        EXPECT_EQ(flags, c.expected);
    }
    FlagsMod empty;
    EXPECT_EQ(empty.mAddFlags, 0);
    EXPECT_EQ(empty.mRemoveFlags, 0);
}

TEST(ModalFlags, GetFlagsFollowsTheSideAndChangesApplyToBothWords)
{
    Tando::ModalFlags flags;
    EXPECT_TRUE(flags.mIsAbove);
    flags.mAboveFlags = 0x3D;
    flags.mBelowFlags = 0x0D;
    EXPECT_EQ(flags.GetFlags(), 0x3D);
    flags.mIsAbove = false;
    EXPECT_EQ(flags.GetFlags(), 0x0D);

    // Both words change whichever side is current: 0x3D goes to 0x3F and then 0x3B, 0x0D to 0x0F
    // and then 0x0B.
    flags.ModFlags(FlagsMod(0x2, 0x4));
    EXPECT_EQ(flags.mAboveFlags, 0x3B);
    EXPECT_EQ(flags.mBelowFlags, 0x0B);
}

TEST(AutoModalFlags, RestoresBothWordsButNotTheSide)
{
    Tando::ModalFlags flags;
    flags.mAboveFlags = 0x3D;
    flags.mBelowFlags = 0x0D;
    flags.mIsAbove = false;
    {
        Tando::AutoModalFlags scoped(&flags, FlagsMod(0, 0x1));
        EXPECT_EQ(flags.mAboveFlags, 0x3C);
        EXPECT_EQ(flags.mBelowFlags, 0x0C);
        {
            // The inner scope saves the words as the outer one left them, so its end returns 0x3E
            // to 0x3C and not to 0x3D.
            Tando::AutoModalFlags inner(&flags, FlagsMod(0x2, 0));
            EXPECT_EQ(flags.mAboveFlags, 0x3E);
            flags.mIsAbove = true; // a pass reached the base-modal widget
        }
        EXPECT_EQ(flags.mAboveFlags, 0x3C);
    }
    EXPECT_EQ(flags.mAboveFlags, 0x3D);
    EXPECT_EQ(flags.mBelowFlags, 0x0D);
    EXPECT_TRUE(flags.mIsAbove) << "once above, a pass stays above";
}
