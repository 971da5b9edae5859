#pragma once

// A fresh, empty folder for the running test under the program's scratch
// folder (ZINDLE_TEST_TMP), named after the test so tests never share one.

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace TandoTest {

// `fallback` stands in for ZINDLE_TEST_TMP when the program runs outside ctest.
inline std::filesystem::path TestScratchDir(const std::filesystem::path& fallback)
{
    const char* env = std::getenv("ZINDLE_TEST_TMP");
    std::filesystem::path dir = env != nullptr && env[0] != 0 ? env : fallback;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string sub = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : sub) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.')
            c = '_';
    }
    dir /= sub;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace TandoTest
