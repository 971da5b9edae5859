/*
 * Checks formatting, level filtering and default output of the logger. The fixture routes lines
 * into mLines through a sink; sink and level are process-wide, so TearDown resets both, and the
 * console test relies on that to see stderr.
 */
#include "Win32Fakery/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Captured {
    Tando::LogLevel level;
    std::string tag;
    std::string message;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOldLevel = Tando::GetLogLevel();
        Tando::SetLogSink([this](Tando::LogLevel level, const char* tag, const char* message) {
            // The texts are copied into strings, so they can be examined after the Log call has
            // returned.
            mLines.push_back({level, tag, message});
        });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        Tando::SetLogSink({});
        Tando::SetLogLevel(mOldLevel);
    }
    std::vector<Captured> mLines;
    Tando::LogLevel mOldLevel = Tando::LogLevel::Info;
};

TEST_F(LogTest, FormatsAndKeepsTextWordForWord)
{
    Tando::Log(Tando::LogLevel::Error, "Font", "FontData: Error: %s: %d\n", "a.dat", 7);
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0].level, Tando::LogLevel::Error);
    EXPECT_EQ(mLines[0].tag, "Font");
    // The newline at the end of the format is dropped.
    EXPECT_EQ(mLines[0].message, "FontData: Error: a.dat: 7");
}

TEST_F(LogTest, DropsMessagesBelowTheLevel)
{
    Tando::SetLogLevel(Tando::LogLevel::Warning);
    Tando::Log(Tando::LogLevel::Info, "t", "quiet");
    // The threshold is inclusive: a Warning passes at level Warning.
    Tando::Log(Tando::LogLevel::Warning, "t", "loud");
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0].message, "loud");
}

TEST_F(LogTest, LongMessagesAreNotCut)
{
    const std::string longText(5000, 'x');
    Tando::Log(Tando::LogLevel::Info, "t", "%s!", longText.c_str());
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0].message, longText + "!");
}

TEST(LogConsoleTest, WritesOneTimestampedLineToStderr)
{
    testing::internal::CaptureStderr();
    Tando::Log(Tando::LogLevel::Warning, "Audio", "no device; %s", "running silent");
    const std::string out = testing::internal::GetCapturedStderr();
    // The search starts after the timestamp, whose value changes with each run.
    EXPECT_NE(out.find(" W Audio: no device; running silent\n"), std::string::npos) << out;
    EXPECT_EQ(out.back(), '\n');
}

} // namespace
