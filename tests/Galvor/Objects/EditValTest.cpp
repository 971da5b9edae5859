// Property values: number and text forms and their conversions.

#include <gtest/gtest.h>

#include "Galvor/Objects/EditVal.h"

using Tando::EditVal;

TEST(EditValTest, NumberToText)
{
    struct Case {
        double num;
        const char* text;
    };
    // Text keeps six significant digits, drops trailing zeros and turns to an exponent for large
    // numbers.
    const Case cases[] = {{0.5, "0.5"}, {1e20, "1e+20"}, {3.0, "3"}, {-2.25, "-2.25"}};
    for (const Case& c : cases)
        EXPECT_EQ(EditVal(c.num).ToString(), c.text);
}

TEST(EditValTest, TextToNumber)
{
    struct Case {
        const char* text;
        double num;
    };
    // The longest leading number counts, after any blanks; text without one gives 0.
    const Case cases[] = {{"12abc", 12.0}, {"abc", 0.0}, {"", 0.0}, {" 7.5", 7.5}, {"-3.9", -3.9}};
    for (const Case& c : cases)
        EXPECT_EQ(EditVal(std::string(c.text)).ToNum(), c.num) << c.text;
}

TEST(EditValTest, BuiltFormWinsOverTheParsedOne)
{
    // The number has more digits than its text keeps, so parsing "0.123457" back would show up as
    // a loss.
    EditVal v(0.1234567891234);
    EXPECT_EQ(v.ToString(), "0.123457");
    EXPECT_TRUE(v.mHasNum && v.mHasString);
    EXPECT_EQ(v.ToNum(), 0.1234567891234);
    EXPECT_EQ(static_cast<double>(v), 0.1234567891234);
}

TEST(EditValTest, AssignmentCopiesBothForms)
{
    EditVal a(std::string("42"));
    // Called only for its side effect: it stores the parsed number beside the text, so the copy
    // has two forms to carry.
    a.ToNum();
    EditVal b(1.0);
    b = a;
    EXPECT_TRUE(b.mHasNum && b.mHasString);
    EXPECT_EQ(b.mString, "42");
    EXPECT_EQ(b.mNum, 42.0);
}
