/*
 * Drives ContentDownloader over real HTTP against a server inside the test process and judges it
 * by its success flag, the files in the target folder and the number of requests per path. A run
 * fetches an index file first, then the resources whose URIs the index lists, and stores them side
 * by side in one folder. The fixture supplies the server, the folder and the limits. Responses and
 * limits must be set before Download is called, because that call runs the whole transfer and
 * returns its outcome.
 */
#include "MacDynamicContentLib/ContentDownloader.h"

#include "support/LocalHttpServer.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

using DynamicContent::ContentDownloader;
using DynamicContent::DownloadLimits;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The limits are plain members that Download reads at the time of the call, so a test may tighten
// or loosen them first.
class ContentDownloaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder itself is not created here. initWithURL makes it, which is also why tests may
        // delete it between cases.
        mFolder = TandoTest::TestScratchDir("/tmp/zindle-downloader-test") / "downloads";
        // The limits are chosen around the bodies used below: a 5000 byte index exceeds 4096,
        // while a 30000 byte resource fits in 65536 and a 100000 byte one does not.
        mLimits.timeoutSeconds = 2;
        mLimits.maxIndexBytes = 4096;
        mLimits.maxResourceBytes = 65536;
    }

    // Wraps each server path in its own File element, in the order given. The URIs go through
    // mServer.Url because the manifest has to name the test server.
    std::string Manifest(std::initializer_list<std::string> paths)
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<Manifest><Files>";
        for (const std::string& path : paths)
            xml += "<File><URI>" + mServer.Url(path) + "</URI></File>";
        return xml + "</Files></Manifest>\n";
    }

    // Returns false both when no downloader could be created and when the update failed. A test
    // that must tell these apart calls initWithURL itself.
    bool Download(const std::string& fileName)
    {
        auto downloader = ContentDownloader::initWithURL(mServer.Url("/base/"), fileName, mFolder.string(), mLimits);
        if (downloader == nullptr)
            return false;
        downloader->updateContent();
        return downloader->isSucceeded();
    }

    // Nothing half-written may stay in the folder.
    bool NoPartialFiles()
    {
        for (const auto& entry : fs::directory_iterator(mFolder)) {
            // Matches ".part" anywhere in the name. The iterator throws if the folder is missing,
            // so call this after a download has created it.
            if (entry.path().filename().string().find(".part") != std::string::npos)
                return false;
        }
        return true;
    }

    TandoTest::LocalHttpServer mServer;
    fs::path mFolder;
    DownloadLimits mLimits;
};

TEST_F(ContentDownloaderTest, PlainIndexFileIsFetchedWithoutResources)
{
    mServer.Serve("/base/latest.txt", "1.0.0.2,24\n");
    EXPECT_TRUE(Download("latest.txt"));
    EXPECT_EQ(ReadFile(mFolder / "latest.txt"), "1.0.0.2,24\n");
}

TEST_F(ContentDownloaderTest, ManifestResourcesLandUnderTheirLastComponent)
{
    // The server's folders are dropped: /pkg/v2/update.qbx is stored as update.qbx, directly
    // beside the manifest.
    mServer.Serve("/base/manifest.xml", Manifest({"/pkg/v2/update.qbx", "/other/notes.txt"}));
    mServer.Serve("/pkg/v2/update.qbx", "PACKAGE");
    mServer.Serve("/other/notes.txt", "NOTES");
    EXPECT_TRUE(Download("manifest.xml"));
    EXPECT_EQ(ReadFile(mFolder / "update.qbx"), "PACKAGE");
    EXPECT_EQ(ReadFile(mFolder / "notes.txt"), "NOTES");
    EXPECT_TRUE(fs::exists(mFolder / "manifest.xml"));
    EXPECT_TRUE(NoPartialFiles());
}

TEST_F(ContentDownloaderTest, StatusDecidesTheOutcome)
{
    // The border lies between 399 and 400: a status below 400 that brings no redirect counts as
    // success, even an unusual one.
    const struct {
        int status;
        bool ok;
    } cases[] = {{200, true}, {204, true}, {399, true}, {400, false}, {404, false}, {500, false}};
    for (const auto& c : cases) {
        // Without this, the update.qbx left by the 200 case would still exist when the 400 case
        // expects none.
        fs::remove_all(mFolder);
        mServer.Serve("/base/manifest.xml", Manifest({"/pkg/update.qbx"}));
        // A 204 response carries no body, so the expected result is an empty update.qbx, not a
        // missing one.
        mServer.Serve("/pkg/update.qbx", c.status == 204 ? "" : "P", c.status);
        EXPECT_EQ(Download("manifest.xml"), c.ok) << c.status;
        // The index was fetched before the resource failed, and it stays in the folder.
        EXPECT_TRUE(fs::exists(mFolder / "manifest.xml"));
        EXPECT_EQ(fs::exists(mFolder / "update.qbx"), c.ok) << c.status;
    }
}

TEST_F(ContentDownloaderTest, EmptyOrBrokenManifests)
{
    // An empty index lists no resources, so there is nothing left to fetch and the run succeeds.
    mServer.Serve("/base/manifest.xml", "");
    EXPECT_TRUE(Download("manifest.xml"));

    // URIs completed before a parse error are still fetched.
    mServer.Serve("/base/manifest.xml", "<M><URI>" + mServer.Url("/pkg/update.qbx") + "</URI><broken");
    mServer.Serve("/pkg/update.qbx", "P");
    EXPECT_TRUE(Download("manifest.xml"));
    EXPECT_EQ(ReadFile(mFolder / "update.qbx"), "P");
}

TEST_F(ContentDownloaderTest, UnsafeLocalNamesAreRefused)
{
    // The last component becomes the local file name. Refused here are a parent reference, the
    // index names (latest.txt even though manifest.xml was requested, and upper case makes no
    // difference), a leading dot, an encoded slash, an empty name and a space.
    const std::string names[] = {"/x/..",     "/x/latest.txt", "/x/MANIFEST.XML", "/x/.hidden",
                                 "/x/a%2f..", "/x/",           "/x/a b"};
    for (const std::string& name : names) {
        fs::remove_all(mFolder);
        mServer.Serve("/base/manifest.xml", "<M><URI>" + mServer.Url(name) + "</URI></M>");
        mServer.Serve(name, "EVIL");
        EXPECT_FALSE(Download("manifest.xml")) << name;
        // The name is served with a body, so a request would have succeeded. Zero hits shows that
        // the refusal comes before any request for it.
        EXPECT_EQ(mServer.Hits(name), 0) << name;
    }
}

TEST_F(ContentDownloaderTest, TooManyResourcesAreRefused)
{
    // Three URIs against a limit of two. The count is checked before the first fetch, so even
    // /a/1, which is available, is not requested.
    mLimits.maxResources = 2;
    mServer.Serve("/base/manifest.xml", Manifest({"/a/1", "/a/2", "/a/3"}));
    mServer.Serve("/a/1", "1");
    EXPECT_FALSE(Download("manifest.xml"));
    EXPECT_EQ(mServer.Hits("/a/1"), 0);
}

TEST_F(ContentDownloaderTest, NetworkFaultsFailAndKeepTheOldFile)
{
    // Larger than maxResourceBytes. It is sent once as a plain response and once chunked, where no
    // length is announced and the limit has to be applied to the bytes as they arrive.
    const std::string big(100000, 'B');
    const struct {
        const char* what;
        std::function<void(TandoTest::LocalHttpServer&)> set;
    } cases[] = {
        {"missing", [](TandoTest::LocalHttpServer& s) { s.Forget("/pkg/update.qbx"); }},
        {"bad request", [](TandoTest::LocalHttpServer& s) { s.Serve("/pkg/update.qbx", "x", 400); }},
        {"stalled", [](TandoTest::LocalHttpServer& s) { s.Stall("/pkg/update.qbx"); }},
        {"truncated", [](TandoTest::LocalHttpServer& s) { s.Truncate("/pkg/update.qbx", std::string(5000, 'T')); }},
        {"oversized", [&big](TandoTest::LocalHttpServer& s) { s.Serve("/pkg/update.qbx", big); }},
        {"oversized, no length", [&big](TandoTest::LocalHttpServer& s) { s.Chunked("/pkg/update.qbx", big); }},
        {"redirect to file",
         [](TandoTest::LocalHttpServer& s) { s.Redirect("/pkg/update.qbx", "file:///etc/hostname"); }},
        {"redirect to ftp",
         [](TandoTest::LocalHttpServer& s) { s.Redirect("/pkg/update.qbx", "ftp://127.0.0.1:1/x"); }},
        {"redirect loop", [](TandoTest::LocalHttpServer& s) { s.Redirect("/pkg/update.qbx", "/pkg/update.qbx"); }},
    };
    // Served once for the whole loop, since the cases change only the behaviour of the package
    // path.
    mServer.Serve("/base/manifest.xml", Manifest({"/pkg/update.qbx"}));
    for (const auto& c : cases) {
        fs::create_directories(mFolder);
        // Stands for the result of an earlier run. A failed transfer must leave it unchanged, so
        // new data may replace it only once it is complete.
        std::ofstream(mFolder / "update.qbx") << "previous";
        c.set(mServer);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(Download("manifest.xml")) << c.what;
        // The stalled case has to end through the 2 second time-out. The bound of 8 seconds leaves
        // room for a slow machine but not for an endless wait or redirect loop.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8)) << c.what;
        EXPECT_EQ(ReadFile(mFolder / "update.qbx"), "previous") << c.what;
        EXPECT_TRUE(NoPartialFiles()) << c.what;
    }
}

TEST_F(ContentDownloaderTest, RedirectsWithinHttpAreFollowedAndChunkedBodiesAccepted)
{
    mServer.Serve("/base/manifest.xml", Manifest({"/moved/update.qbx"}));
    mServer.Redirect("/moved/update.qbx", mServer.Url("/real/update.qbx"));
    // Chunked transfer has no announced length. That alone is no reason to refuse a body, and
    // 30000 bytes are within the limit.
    mServer.Chunked("/real/update.qbx", std::string(30000, 'C'));
    EXPECT_TRUE(Download("manifest.xml"));
    EXPECT_EQ(ReadFile(mFolder / "update.qbx"), std::string(30000, 'C'));
}

TEST_F(ContentDownloaderTest, OversizedIndexFails)
{
    // 5000 bytes would pass the resource limit of 65536, so this failure shows that the index is
    // held to its own limit of 4096.
    mServer.Serve("/base/manifest.xml", std::string(5000, ' '));
    EXPECT_FALSE(Download("manifest.xml"));
    EXPECT_FALSE(fs::exists(mFolder / "manifest.xml"));
}

TEST_F(ContentDownloaderTest, FolderThatCannotBeMadeGivesNoDownloader)
{
    // Only the last folder of the path is created. Here "a" does not exist, so "b" cannot be made;
    // in the next call the parent of mFolder exists and creation works.
    EXPECT_EQ(ContentDownloader::initWithURL(mServer.Url("/"), "latest.txt", (mFolder / "a" / "b").string(), mLimits),
              nullptr);
    EXPECT_NE(ContentDownloader::initWithURL(mServer.Url("/"), "latest.txt", mFolder.string(), mLimits), nullptr);
    EXPECT_TRUE(fs::is_directory(mFolder));
}

TEST_F(ContentDownloaderTest, CancelAbandonsAStalledTransfer)
{
    std::atomic<bool> cancel{false};
    // Much longer than the 5 seconds allowed below, so only the cancel flag can end the transfer
    // in time.
    mLimits.timeoutSeconds = 60;
    // The limits hold a pointer to this local flag, so it must outlive the download and the thread
    // that sets it.
    mLimits.cancel = &cancel;
    mServer.Serve("/base/manifest.xml", Manifest({"/pkg/update.qbx"}));
    mServer.Stall("/pkg/update.qbx");
    // Download blocks this thread, so the flag has to be raised from another one.
    std::thread stopper([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(Download("manifest.xml"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // Must be reached on every path: destroying a thread that is still joinable terminates the
    // program.
    stopper.join();
}

TEST_F(ContentDownloaderTest, ATrickleIsCutWhileASteadyLargeBodyArrives)
{
    using std::chrono::milliseconds;
    // The time-out of 1 second must not cap the whole transfer. The steady body needs 15 pieces
    // (60000 / 4096, rounded up) at 100 ms, about 1.5 seconds, and still has to arrive. The
    // trickle falls to the minimum rate instead: 10 bytes a second against 1024.
    mLimits.timeoutSeconds = 1;
    mLimits.minBytesPerSecond = 1024;
    const struct {
        const char* what;
        size_t size;
        size_t step;
        milliseconds interval;
        bool ok;
    } cases[] = {
        // 10 bytes a second: alive, but would take 8 s.
        {"trickle", 80, 1, milliseconds(100), false},
        // 40 KB a second for longer than the time-out.
        {"steady", 60000, 4096, milliseconds(100), true},
    };
    for (const auto& c : cases) {
        fs::remove_all(mFolder);
        const std::string body(c.size, 'P');
        mServer.Serve("/base/manifest.xml", Manifest({"/pkg/update.qbx"}));
        mServer.Paced("/pkg/update.qbx", body, c.step, c.interval);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Download("manifest.xml"), c.ok) << c.what;
        // Below the 8 seconds the trickle would need to finish, so it must have been cut off.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.what;
        EXPECT_EQ(fs::exists(mFolder / "update.qbx"), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(ReadFile(mFolder / "update.qbx"), body) << c.what;
        }
        EXPECT_TRUE(NoPartialFiles()) << c.what;
    }
}

} // namespace
