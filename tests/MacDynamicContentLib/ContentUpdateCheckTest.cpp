/*
 * Runs complete update checks of ContentUpdateDriver against a local HTTP server and follows their
 * results through the log lines, the request counts and the folders on disk. A check reads
 * latest.txt, asks for the differential package made for the installed version, and unpacks it
 * into a staging folder; if unpacking fails it tries the full package under "global". The live
 * folder changes only when a later driver calls ApplyUpdates. The check works on its own thread,
 * so a test has to wait for it, or destroy the driver, before looking at the results.
 */
#include "MacDynamicContentLib/ContentUpdateDriver.h"

#include "support/ContentUpdateFixture.h"
#include "support/DiffArchiveWriter.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>
#include <utime.h>

using DynamicContent::ContentUpdateDriver;
using TandoTest::DiffArchiveWriter;
namespace fs = std::filesystem;

namespace {

// Built from iterators, so zero bytes inside a package are kept.
std::string AsString(const TandoTest::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Each test starts with a working server and a known live folder, then breaks or changes one
// thing. mLiveBefore is the reference for showing that a check left the live folder alone.
class ContentUpdateCheckTest : public TandoTest::ContentUpdateFixture {
protected:
    void SetUp() override
    {
        ContentUpdateFixture::SetUp();
        // Kept short because the stalled package case has to wait for it.
        mLimits.timeoutSeconds = 1;
        mLimits.maxIndexBytes = 4096;
        mLimits.maxResourceBytes = 65536;
        ServeGoodFiles();
    }

    // The live content and the server as every test starts with them.
    void ServeGoodFiles()
    {
        // Also called between the cases of a loop, so files from the previous case must go first.
        fs::remove_all(Live());
        fs::remove_all(Downloads());
        WriteFile(Live() / "a.txt", "old a");
        WriteFile(Live() / "keep.txt", "keep");

        // The differential package turns "old a" into "new a" and adds b.txt. It does not mention
        // keep.txt, so that file has to reach the staging folder from the live one.
        DiffArchiveWriter diff;
        diff.OldEntry(1, u"a.txt", "old a");
        diff.NewEntry(1, u"a.txt", "new a");
        diff.NewEntry(2, u"b.txt", "bee");
        diff.Change(1, 1, {{0, 5, "new a"}});
        diff.Add(2, "bee");
        // The full package has no old entries and so does not depend on what the live folder
        // holds. Its "full a" differs from "new a", which lets a test see which package was used.
        DiffArchiveWriter full;
        full.NewEntry(1, u"a.txt", "full a");
        full.NewEntry(2, u"keep.txt", "keep");
        full.Add(1, "full a");
        full.Add(2, "keep");

        mServer.Serve("/content/Zindle/latest.txt", "1.0.0.1,24\n");
        mServer.Serve("/content/Zindle/1.0.0.0/en-us/manifest.xml", Manifest("/files/diff/update.qbx"));
        mServer.Serve("/files/diff/update.qbx", AsString(diff.File()));
        mServer.Serve("/content/Zindle/global/en-us/manifest.xml", Manifest("/files/full/update.qbx"));
        mServer.Serve("/files/full/update.qbx", AsString(full.File()));
        // Taken after the live files are written. A test that edits them later must take the
        // snapshot again.
        mLiveBefore = Snapshot(Live());
    }

    // The URI sits directly under the root, without File elements around it; the downloader finds
    // it there as well.
    std::string Manifest(const std::string& path)
    {
        return "<?xml version=\"1.0\"?><Manifest><URI>" + mServer.Url(path) + "</URI></Manifest>";
    }

    std::string Base() { return mServer.Url("/content/Zindle"); }
    std::string DownloadLine(const std::string& url) { return "DownloadFile: " + url + " --> " + Downloads().string(); }

    // Runs one whole check and waits for its thread.
    void RunCheck(ContentUpdateDriver& driver, const std::string& prefix = std::string())
    {
        // The limits must be set before the check starts, since its thread uses them.
        driver.SetDownloadLimits(mLimits);
        // An empty prefix means the test server's /content, because a default argument cannot
        // refer to the member mServer.
        driver.CheckForUpdates(prefix.empty() ? mServer.Url("/content") : prefix, "Zindle", "en-us");
        driver.WaitForCheck();
    }

    // Moves the file's modification time back, which is what the driver takes as the time of the
    // last check. The file must exist already: the result of utime is ignored, so a missing file
    // would go unnoticed.
    void Age(const fs::path& path, int hours)
    {
        const time_t then = std::time(nullptr) - hours * 3600;
        utimbuf times{then, then};
        utime(path.c_str(), &times);
    }

    TandoTest::LocalHttpServer mServer;
    DynamicContent::DownloadLimits mLimits;
    std::map<std::string, std::string> mLiveBefore;
};

TEST_F(ContentUpdateCheckTest, DifferentialPackageIsStagedAndInstalledAtTheNextStart)
{
    {
        ContentUpdateDriver driver;
        RunCheck(driver);
        // The complete log in order, compared exactly, so adding or moving a log line in the
        // driver means changing this list.
        const std::vector<std::string> expected = {
            "ContentUpdateDriver::FileExists() - path is " + Downloads().string(),
            "mStagingDirectory does not exist, create it",
            DownloadLine(Base() + "/latest.txt"),
            Base() + "/1.0.0.0/en-us/manifest.xml",
            DownloadLine(Base() + "/1.0.0.0/en-us/manifest.xml"),
            "ContentUpdateDriver::FileExists() - path is " + Staged().string() + "/",
            "DiffArchive.RunInstructions return value: 0",
        };
        EXPECT_EQ(Lines(), expected);
        EXPECT_EQ(Snapshot(Live()), mLiveBefore);
        // "new a" and b.txt come from the package and keep.txt from the live folder: the staging
        // folder holds the whole new content, not just the changes.
        EXPECT_EQ(Snapshot(Staged()),
                  (std::map<std::string, std::string>{{"a.txt", "new a"}, {"b.txt", "bee"}, {"keep.txt", "keep"}}));
    }
    // A second driver plays the next start of the program. Only its ApplyUpdates moves the staged
    // files to the live folder and the downloaded latest.txt to the version file.
    ContentUpdateDriver nextStart;
    nextStart.ApplyUpdates();
    EXPECT_EQ(ReadFile(Live() / "a.txt"), "new a");
    EXPECT_EQ(ReadFile(Live() / "b.txt"), "bee");
    EXPECT_EQ(ReadFile(Current()), "1.0.0.1,24\n");
    EXPECT_FALSE(fs::exists(Staged()));
}

TEST_F(ContentUpdateCheckTest, NoCheckBeforeTheIntervalHasPassed)
{
    WriteFile(Current(), "1.0.0.0,24\n");
    // 23 hours is still inside the interval of 24 stored in the file. The hours in the log line
    // are that interval, not the time left.
    Age(Current(), 23);
    ContentUpdateDriver driver;
    RunCheck(driver);
    // WaitForCheck has already returned although no check was started, so it may be called in
    // either case.
    EXPECT_FALSE(driver.CheckStarted());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Not time for an update. Next update check in 24 hour(s)."}));
    EXPECT_EQ(mServer.Hits("/content/Zindle/latest.txt"), 0);
}

TEST_F(ContentUpdateCheckTest, SameVersionRenewsTheVersionFile)
{
    // Same version but a different interval. The version file takes over the new 12 hours, and no
    // manifest is requested.
    mServer.Serve("/content/Zindle/latest.txt", "1.0.0.0,12\n");
    ContentUpdateDriver driver;
    RunCheck(driver);
    const auto lines = LinesAmong({"Current version is the latest.", "Failed to download latest.txt."});
    EXPECT_EQ(lines, (std::vector<std::string>{"Current version is the latest."}));
    EXPECT_EQ(ReadFile(Current()), "1.0.0.0,12\n");
    EXPECT_EQ(mServer.Hits("/content/Zindle/1.0.0.0/en-us/manifest.xml"), 0);
}

TEST_F(ContentUpdateCheckTest, JunkVersionLineIsRefusedAndTheStoredFileKept)
{
    // Besides plain junk, the list has a version without an interval, an empty body and an
    // interval without a version.
    const char* const junk[] = {"<html>Not Found</html>\n", "latest\n", "1.0.0.5\n", "", ",24\n"};
    WriteFile(Current(), "1.0.0.0,24\n");
    for (const char* text : junk) {
        // Repeated in each round so that the check is due, 30 hours against an interval of 24,
        // whatever happened to the file before.
        Age(Current(), 30);
        mServer.Serve("/content/Zindle/latest.txt", text);
        ClearLines();
        {
            ContentUpdateDriver driver;
            RunCheck(driver);
        }
        const std::string refused = "latest.txt holds no version; the stored version file is kept.";
        // Filtering for both lines and expecting just one also proves that the other was not
        // logged.
        EXPECT_EQ(LinesAmong({refused, "Current version is the latest."}), (std::vector<std::string>{refused})) << text;
        EXPECT_EQ(ReadFile(Current()), "1.0.0.0,24\n") << text;
        EXPECT_FALSE(fs::exists(Downloads() / "latest.txt")) << text;
        EXPECT_EQ(mServer.Hits("/content/Zindle/1.0.0.0/en-us/manifest.xml"), 0) << text;
    }
}

TEST_F(ContentUpdateCheckTest, VersionFromTheApplicationAndNumericOrder)
{
    mServer.Serve("/content/Zindle/latest.txt", "1.0.0.10,24\n");
    ContentUpdateDriver driver;
    driver.SetContentVersion("1.0.0.9");
    // A trailing '/' on the prefix gives no doubled '/'.
    RunCheck(driver, mServer.Url("/content/"));
    EXPECT_EQ(mServer.Hits("/content/Zindle/latest.txt"), 1);
    EXPECT_EQ(mServer.Hits("/content/Zindle/1.0.0.9/en-us/manifest.xml"), 1);
    const auto lines = LinesAmong({"Failed to download content update package."});
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ContentUpdateCheckTest, FailedDifferentialFallsBackToTheFullPackage)
{
    // The package expects "old a" in this file, so applying the differential fails with 1 and the
    // full package is fetched.
    WriteFile(Live() / "a.txt", "changed locally");
    mLiveBefore = Snapshot(Live());
    ContentUpdateDriver driver;
    RunCheck(driver);
    const auto lines = LinesAmong({"DiffArchive.RunInstructions return value: 1", "Failed to unpack update package.",
                                   "DiffArchive.RunInstructions return value: 0"});
    EXPECT_EQ(lines, (std::vector<std::string>{"DiffArchive.RunInstructions return value: 1",
                                               "Failed to unpack update package.",
                                               "DiffArchive.RunInstructions return value: 0"}));
    // The staging folder matches the full package alone. b.txt is absent, so nothing is left over
    // from the failed differential.
    EXPECT_EQ(Snapshot(Staged()), (std::map<std::string, std::string>{{"a.txt", "full a"}, {"keep.txt", "keep"}}));
    EXPECT_EQ(Snapshot(Live()), mLiveBefore);
}

TEST_F(ContentUpdateCheckTest, NothingUsableResetsToStockAtTheNextStartOnly)
{
    WriteFile(Live() / "a.txt", "changed locally");
    mLiveBefore = Snapshot(Live());
    // With the full package gone as well, both ways to an update are closed: the differential does
    // not fit the edited file and the fallback cannot be downloaded.
    mServer.Forget("/content/Zindle/global/en-us/manifest.xml");
    // The version file is written so that its removal at the next start can be seen, and aged so
    // that the check is due.
    WriteFile(Current(), "1.0.0.0,24\n");
    Age(Current(), 30);
    {
        ContentUpdateDriver driver;
        RunCheck(driver);
        EXPECT_EQ(LinesAmong({"Failed to unpack update package.", "Failed to download global content update package."}),
                  (std::vector<std::string>{"Failed to unpack update package.",
                                            "Failed to download global content update package."}));
        // The running game's content is never touched by the check.
        EXPECT_EQ(Snapshot(Live()), mLiveBefore);
        EXPECT_FALSE(fs::exists(Staged()));
    }
    // The wish to reset has to outlast the first driver, as this is a new object and the live
    // folder still looks intact.
    ContentUpdateDriver nextStart;
    nextStart.ApplyUpdates();
    EXPECT_EQ(Snapshot(Live()), Snapshot(mResources / "net_content"));
    EXPECT_FALSE(fs::exists(Current()));
}

// In these cases the download itself fails. Unlike a package that will not unpack, this leads
// neither to the full package, although it is available, nor to a reset: the next check can simply
// try again.
TEST_F(ContentUpdateCheckTest, ServerFaultsLeaveEverythingAsItWas)
{
    const std::string oversized(100000, 'O');
    const struct {
        const char* what;
        std::function<void(TandoTest::LocalHttpServer&)> set;
        const char* line;
    } cases[] = {
        {"latest missing", [](auto& s) { s.Forget("/content/Zindle/latest.txt"); }, "Failed to download latest.txt."},
        {"latest bad request", [](auto& s) { s.Serve("/content/Zindle/latest.txt", "", 400); },
         "Failed to download latest.txt."},
        {"manifest missing", [](auto& s) { s.Forget("/content/Zindle/1.0.0.0/en-us/manifest.xml"); },
         "Failed to download content update package."},
        {"package bad request", [](auto& s) { s.Serve("/files/diff/update.qbx", "", 400); },
         "Failed to download content update package."},
        {"package stalled", [](auto& s) { s.Stall("/files/diff/update.qbx"); },
         "Failed to download content update package."},
        {"package truncated", [](auto& s) { s.Truncate("/files/diff/update.qbx", std::string(3000, 'T')); },
         "Failed to download content update package."},
        {"package oversized", [&oversized](auto& s) { s.Serve("/files/diff/update.qbx", oversized); },
         "Failed to download content update package."},
        {"package redirected to another scheme",
         [](auto& s) { s.Redirect("/files/diff/update.qbx", "ftp://127.0.0.1:1/update.qbx"); },
         "Failed to download content update package."},
    };
    WriteFile(Current(), "1.0.0.0,24\n");
    for (const auto& c : cases) {
        // Keeps the check due in each round; otherwise the driver would log none of the expected
        // failures.
        Age(Current(), 30);
        const std::string currentBefore = ReadFile(Current());
        c.set(mServer);
        ClearLines();
        {
            ContentUpdateDriver driver;
            RunCheck(driver);
        }
        EXPECT_EQ(LinesAmong({c.line}), (std::vector<std::string>{c.line})) << c.what;
        EXPECT_EQ(Snapshot(Live()), mLiveBefore) << c.what;
        EXPECT_FALSE(fs::exists(Staged())) << c.what;
        EXPECT_EQ(ReadFile(Current()), currentBefore) << c.what;
        // Undoes the fault just set, so that the next case has only its own.
        ServeGoodFiles();
    }
}

TEST_F(ContentUpdateCheckTest, ShutdownDuringADownloadJoinsPromptly)
{
    mServer.Stall("/files/diff/update.qbx");
    // Far longer than the 3 seconds allowed below, so the destructor must interrupt the transfer
    // instead of waiting for the time-out.
    mLimits.timeoutSeconds = 60;
    auto driver = std::make_unique<ContentUpdateDriver>();
    driver->SetDownloadLimits(mLimits);
    // Called directly because RunCheck would wait for the check to end.
    driver->CheckForUpdates(mServer.Url("/content"), "Zindle", "en-us");
    // The check runs on its own thread, however late a busy machine runs it.
    while (mServer.Hits("/files/diff/update.qbx") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(mServer.Hits("/files/diff/update.qbx"), 1);

    // Started only once the request has reached the server, so a slow thread start does not count
    // against the limit.
    const auto started = std::chrono::steady_clock::now();
    driver.reset(); // the destructor stops and joins the check
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_FALSE(fs::exists(Staged()));
    EXPECT_EQ(Snapshot(Live()), mLiveBefore);
    EXPECT_FALSE(fs::exists(Downloads() / "update.qbx"));
}

} // namespace
