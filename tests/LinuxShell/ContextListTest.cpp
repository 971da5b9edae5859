/*
 * Checks the order in which a context list hands out and releases its pointers, through a callback
 * that records each one.
 */
#include "LinuxShell/ContextList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<void*> sReleased;

void Release(void* context)
{
    sReleased.push_back(context);
}

} // namespace

TEST(ContextList, HandsContextsOutFirstInFirstOutAndPurgesThemAll)
{
    // The record outlives the test body, so a repeated run would otherwise see old entries.
    sReleased.clear();
    int a, b, c;
    {
        Tando::ContextList list(&Release);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.take_front(), nullptr);
        list.push_back(&a);
        list.push_back(&b);
        list.push_back(&c);
        EXPECT_EQ(list.size(), 3);
        EXPECT_EQ(list.take_front(), &a); // handed out unchanged, not released
        EXPECT_TRUE(sReleased.empty());
        list.purge();
        EXPECT_TRUE(list.empty());
        // Released oldest first; a is absent because take_front had already removed it.
        EXPECT_EQ(sReleased, (std::vector<void*>{&b, &c}));
        list.push_back(&a);
    }
    // The pool releases what it still holds when it goes.
    EXPECT_EQ(sReleased, (std::vector<void*>{&b, &c, &a}));
}
