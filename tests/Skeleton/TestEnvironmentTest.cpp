#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Every test program runs with its own home folders and the leak suppressions;
// a test that saves settings must never reach the user's real files.
TEST(TestEnvironment, EachProgramHasItsOwnFolders)
{
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME", "ZINDLE_TEST_TMP", "LSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        if (std::string(name) != "LSAN_OPTIONS") {
            EXPECT_NE(std::string(value).find("/testhome/Skeleton_TestEnvironmentTest"), std::string::npos) << name;
        }
    }
}
