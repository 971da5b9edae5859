#include "TandoAppFramework/Threads/CSignal.h"

#include <gtest/gtest.h>

TEST(CSignal, KeepsItsFlagsAndPassesSharedOn)
{
    Tando::CSignal plain(false, false);
    EXPECT_FALSE(plain.mSignalled);
    EXPECT_FALSE(plain.mShared);
    Tando::CSignal shared(true, true);
    EXPECT_TRUE(shared.mSignalled);
    EXPECT_TRUE(shared.mShared);
    EXPECT_TRUE(shared.mMutex.mShared);
    EXPECT_TRUE(shared.mCondition.mShared);
    // The mutex is a plain one: a second lock by its holder fails at once.
    ASSERT_EQ(pthread_mutex_lock(&shared.mMutex.mMutex), 0);
    EXPECT_NE(pthread_mutex_trylock(&shared.mMutex.mMutex), 0);
    pthread_mutex_unlock(&shared.mMutex.mMutex);
}
