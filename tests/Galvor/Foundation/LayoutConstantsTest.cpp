// The display classes and what each gives the resource paths.

#include "Galvor/Foundation/LayoutConstants.h"

#include <gtest/gtest.h>

TEST(DisplayClass, EachLongSideHasItsClassFactorAndPrefix)
{
    struct Case {
        int longSide;
        int displayClass;
        int factor;
        const char* prefix;
    };
    for (const Case& c : {Case{480, 0, 1, "480x320/"}, Case{1024, 1, 1, "1024x768/"}, Case{960, 2, 2, "960x640/"},
                          Case{1136, 0, 1, "480x320/"}, Case{0, 0, 1, "480x320/"}}) {
        int displayClass = Tando::DisplayClassForLongSide(c.longSide);
        EXPECT_EQ(displayClass, c.displayClass) << c.longSide;
        EXPECT_EQ(Tando::RESOLUTION_SCALE_FACTOR[displayClass], c.factor) << c.longSide;
        EXPECT_EQ(Tando::PATH_RESOLUTION_PREFIX[displayClass], c.prefix) << c.longSide;
    }
}

TEST(DisplayClass, ThePhysicalHeightStartsAt320)
{
    EXPECT_EQ(Tando::gPhysicalDisplayHeight, 320);
}
