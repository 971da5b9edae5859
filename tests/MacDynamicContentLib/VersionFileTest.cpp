/*
 * Checks how VersionFile reads the line "version,hours", orders versions and decides whether an
 * update check is due. The line supplies the version and the interval, while the modification time
 * of the loaded file supplies the time of the last check. A line that cannot be parsed leaves the
 * earlier values in place.
 */
#include "MacDynamicContentLib/VersionFile.h"

#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <utime.h>

using DynamicContent::VersionFile;
namespace fs = std::filesystem;

namespace {

TEST(VersionFileTest, ParsesTheOneLineFormat)
{
    const struct {
        const char* text;
        bool ok;
        const char* version;
        int hours;
    } cases[] = {
        {"1.0.0.2,24\n", true, "1.0.0.2", 24},
        {"1.0.0.2 , 24", true, "1.0.0.2", 24},
        {"1.0.0.2\t,24\r\n", true, "1.0.0.2", 24},
        {"1.0.0.2,,\t 12, more text", true, "1.0.0.2", 12},
        {"7,1", true, "7", 1},
        {"1.02,3", true, "1.02", 3},
        {"1.0.0.2 24", false, "", 0},
        {"1.0.0.2.,24", false, "", 0},
        {"1..0,24", false, "", 0},
        {" 1.0,24", false, "", 0},
        {"1.0,24h", false, "", 0},
        {"1.0,", false, "", 0},
        {"1.0", false, "", 0},
        {"", false, "", 0},
        {"\xB1.0,24", false, "", 0},
        {"1.0,99999999999999999999", true, "1.0", VersionFile::MAX_UPDATE_INTERVAL},
    };
    for (const auto& c : cases) {
        // Starting from 9.9 and 5, values no row contains, shows that a refused line changes
        // neither field.
        VersionFile file("9.9", 5);
        EXPECT_EQ(file.parseVersionInfo(c.text), c.ok) << c.text;
        EXPECT_EQ(file.getVersion(), c.ok ? c.version : "9.9") << c.text;
        EXPECT_EQ(file.getUpdateInterval(), c.ok ? c.hours : 5) << c.text;
        // No file was loaded, so there is no last check to count from and one is due.
        EXPECT_TRUE(file.updateCheckNeeded());
    }
}

TEST(VersionFileTest, SetVersionKeepsTheInterval)
{
    VersionFile file("1.0.0.0", 24);
    file.setVersion("1.0.0.3");
    EXPECT_EQ(file.getVersion(), "1.0.0.3");
    EXPECT_EQ(file.getUpdateInterval(), 24);
    // Text that is not a version is ignored, and the earlier one stays.
    file.setVersion("bad");
    EXPECT_EQ(file.getVersion(), "1.0.0.3");
}

TEST(VersionFileTest, VersionsCompareByUnsignedParts)
{
    // Parts are compared as numbers from left to right. If one version runs out first, the longer
    // one is newer, even if the extra part is 0. "1.0" and "1.00" are equal, so neither is newer,
    // and an empty version is older than "1.0".
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"1.0.0.10", "1.0.0.9", true},
        {"1.0.0.9", "1.0.0.10", false},
        {"1.0.0.9", "1.0.0.9", false},
        {"1.0.1.0", "1.0.1", true},
        {"1.0.1", "1.0.1.0", false},
        {"1.0", "1.00", false},
        {"1.00", "1.0", false},
        {"", "1.0", false},
        {"1.0", "", true},
        {"1.3000000000", "1.2", true}, // would be negative as a signed 32-bit part
        {"1.2", "1.3000000000", false},
        {"1.99999999999999999999999", "1.5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionFile(c.a, 24) > VersionFile(c.b, 24), c.newer) << c.a << " > " << c.b;
}

TEST(VersionFileTest, LoadDatesTheCheckFromTheFile)
{
    const fs::path dir = TandoTest::TestScratchDir("/tmp/zindle-version-test");
    const fs::path path = dir / "current.txt";
    // Sets the file's modification time. Writing the file resets that time to now, so call this
    // after each write and before load.
    const auto age = [&path](int hours) {
        const time_t then = std::time(nullptr) - hours * 3600;
        utimbuf times{then, then};
        utime(path.c_str(), &times);
    };

    std::ofstream(path) << "1.0.0.2,24\nignored line\n";
    VersionFile file("1.0.0.0", 24);
    // With an interval of 24 hours, 23 is not yet due and 25 is.
    age(23);
    file.load(path.string());
    EXPECT_EQ(file.getVersion(), "1.0.0.2");
    EXPECT_FALSE(file.updateCheckNeeded());
    age(25);
    file.load(path.string());
    EXPECT_TRUE(file.updateCheckNeeded());

    // The file's own interval decides; a huge one is bounded, not wrapped.
    std::ofstream(path) << "1.0.0.2,4294967296\n";
    // 4294967296 is 2 to the power of 32 and would become 0 in 32 bits. The file is 9600 hours
    // old, which is past the maximum interval, so the check is due even with the capped value.
    age(24 * 400);
    VersionFile huge("1.0", 24);
    huge.load(path.string());
    EXPECT_EQ(huge.getUpdateInterval(), VersionFile::MAX_UPDATE_INTERVAL);
    EXPECT_TRUE(huge.updateCheckNeeded());

    // A broken file keeps the values but still dates the check.
    std::ofstream(path) << "garbage\n";
    VersionFile broken("1.0.0.7", 24);
    // One hour is inside the interval of 24 kept from the constructor, so no check is due although
    // the text was refused.
    age(1);
    broken.load(path.string());
    EXPECT_EQ(broken.getVersion(), "1.0.0.7");
    EXPECT_FALSE(broken.updateCheckNeeded());

    VersionFile missing("1.0", 24);
    // Without a file there is no time to count from, so the check stays due.
    missing.load((dir / "none.txt").string());
    EXPECT_TRUE(missing.updateCheckNeeded());
}

} // namespace
