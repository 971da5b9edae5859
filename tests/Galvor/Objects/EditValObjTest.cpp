// The property protocol: one call at a time, member conversions and clamps,
// delegation.

#include <gtest/gtest.h>

#include "Galvor/Objects/EditValObj.h"

using namespace Tando;

namespace {

// A small object with one member of each kind.
class Props : public EditValObj {
public:
    // Each key maps to one sync helper that moves the value either way. No helper is given a
    // direction, since that belongs to the running call; the set argument is only handed on to the
    // base hook.
    bool EditGetSetValHook(const std::string& key, bool set) override
    {
        if (key == "b")
            return EditValSyncBool(mBool);
        if (key == "s")
            return EditValSyncString(mText);
        if (key == "f")
            return EditValSyncNum(mFloat);
        if (key == "fc")
            return EditValSyncNum(mFloat, -1.0f, 1.0f);
        if (key == "u")
            return EditValSyncNum(mUnsigned);
        if (key == "i")
            return EditValSyncNum(mInt);
        // "i" and "ic" share mInt, as "f" and "fc" share mFloat, so a write through the limited
        // key also changes what the unlimited key reads.
        if (key == "ic")
            return EditValSyncNum(mInt, 20, 65000);
        if (key == "peek") {
            // The call state is gone once EditGetSetVal returns, so it is copied here for the test
            // to inspect afterwards.
            mSeenSetting = mEditSetting;
            mSeenKeep = mEditKeepEmpty;
            return true;
        }
        // The whole key is passed on with its prefix, so the child must itself recognise "child_x"
        // and not "x". With mChild null the delegation returns false.
        if (EditKeyPrefix(key, "child_"))
            return EditGetSetValDelegate(mChild, key);
        return EditValObj::EditGetSetValHook(key, set);
    }
    bool mBool = false;
    std::string mText;
    float mFloat = 0.0f;
    uint32_t mUnsigned = 7;
    int mInt = 0;
    Props* mChild = nullptr;
    bool mSeenSetting = false;
    bool mSeenKeep = false;
};

bool Set(Props& p, const std::string& key, EditVal v)
{
    // The value arrives by copy, so nothing done to it during the call reaches the caller's table.
    return p.EditGetSetVal(key, v, true, false);
}

EditVal Get(Props& p, const std::string& key)
{
    // The result of the call is dropped, so -999 marks a key that gave no answer: none of the
    // expected values equals it.
    EditVal v(-999.0);
    p.EditGetSetVal(key, v, false, false);
    return v;
}

} // namespace

TEST(EditValObjTest, SetConversions)
{
    Props p;
    struct Case {
        const char* key;
        EditVal value;
        double expected;
    };
    // Fractions are cut toward zero (-3.9 gives -3) and numbers outside the member's type stop at
    // its nearest limit (1e12 gives 2147483647, -1 gives 0 when unsigned). Text for a bool is
    // judged as a number, so "0.0" is false although it is not empty.
    const Case cases[] = {
        {"b", EditVal(std::string("0.0")), 0.0},
        {"b", EditVal(std::string("2")), 1.0},
        {"i", EditVal(-3.9), -3.0},
        {"i", EditVal(1e12), 2147483647.0},
        {"i", EditVal(-1e12), -2147483648.0},
        {"ic", EditVal(5.0), 20.0},
        {"ic", EditVal(70000.0), 65000.0},
        {"u", EditVal(-1.0), 0.0},
        {"u", EditVal(5e9), 4294967295.0},
        {"u", EditVal(3.7), 3.0},
        {"f", EditVal(std::string("1.25")), 1.25},
        {"fc", EditVal(4.0), 1.0},
        {"fc", EditVal(-4.0), -1.0},
    };
    for (const Case& c : cases) {
        // All rows share one object, so a refused write must stop the test before the value of an
        // earlier row is read back.
        ASSERT_TRUE(Set(p, c.key, c.value)) << c.key;
        EXPECT_EQ(Get(p, c.key).ToNum(), c.expected) << c.key << " from " << c.value.ToString();
    }
}

TEST(EditValObjTest, TextMembers)
{
    Props p;
    EXPECT_TRUE(Set(p, "s", EditVal(3.0)));
    EXPECT_EQ(p.mText, "3");
    // The reading must replace the number that Get starts with, not add text beside it. The flags
    // are checked before any ToNum call, which would add a number form again.
    EditVal v = Get(p, "s");
    EXPECT_TRUE(v.mHasString);
    EXPECT_FALSE(v.mHasNum);
    EXPECT_EQ(v.ToString(), "3");
}

TEST(EditValObjTest, UnknownKeyChangesNothing)
{
    Props p;
    EditVal v(5.0);
    EXPECT_FALSE(p.EditGetSetVal("nothing", v, false, false));
    EXPECT_EQ(v.ToNum(), 5.0);
    EXPECT_EQ(p.GetEditVal(), nullptr);
}

TEST(EditValObjTest, CallStateLastsOneCall)
{
    Props p;
    EditVal v(1.0);
    // Both flags are passed as true because the members that record them start as false.
    p.EditGetSetVal("peek", v, true, true);
    EXPECT_TRUE(p.mSeenSetting);
    EXPECT_TRUE(p.mSeenKeep);
    EXPECT_EQ(p.GetEditVal(), nullptr);
    // Outside a call the helpers are harmless.
    EXPECT_FALSE(p.SetEditValNum(2.0));
    EXPECT_EQ(p.GetEditValNum(), 0.0);
    // Unlike SetEditValNum, the sync helper reports true with no call running, so its result does
    // not prove that a value was moved.
    EXPECT_TRUE(p.EditValSyncNum(p.mInt));
}

TEST(EditValObjTest, Prefix)
{
    EXPECT_TRUE(EditValObj::EditKeyPrefix("zid_type", "zid_"));
    // A key shorter than the prefix must fail without a match on the part that is there.
    EXPECT_FALSE(EditValObj::EditKeyPrefix("zid", "zid_"));
    EXPECT_FALSE(EditValObj::EditKeyPrefix("zidtype", "zid_"));
}

TEST(EditValObjTest, DelegationPassesTheCallOn)
{
    Props parent;
    EditVal v(8.0);
    // No child: false, value untouched.
    EXPECT_FALSE(parent.EditGetSetVal("child_x", v, false, false));
    EXPECT_EQ(v.ToNum(), 8.0);

    // The child sees the same value, direction and keep flag.
    class Child : public Props {
    public:
        // "child_x" must be caught before the base hook runs. Props would take it for a key to
        // delegate, find its own mChild null and return false.
        bool EditGetSetValHook(const std::string& key, bool set) override
        {
            if (key == "child_x")
                return EditValSyncNum(mInt);
            return Props::EditGetSetValHook(key, set);
        }
    } c;
    // Props only borrows the child: mChild is a plain pointer and c lives on the stack.
    parent.mChild = &c;
    EXPECT_TRUE(parent.EditGetSetVal("child_x", v, true, false));
    EXPECT_EQ(c.mInt, 8);
    EditVal out(0.0);
    EXPECT_TRUE(parent.EditGetSetVal("child_x", out, false, false));
    EXPECT_EQ(out.ToNum(), 8.0);
    EXPECT_EQ(c.GetEditVal(), nullptr);
    EXPECT_FALSE(parent.EditGetSetValDelegate(&c, "child_x")); // no call running
}
