/*
 * Tests the part of ContentUpdateDriver that works on folders without any network: construction,
 * installing staged content at start and going back to the stock content. Each test lays out live,
 * staged, download and version files, runs the driver and compares folder snapshots and log lines.
 * ApplyUpdates looks for live files first and resets to stock if there are none; only then does it
 * look for staged content to install.
 */
#include "MacDynamicContentLib/ContentUpdateDriver.h"

#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/ContentUpdateFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ContentUpdateDriverTest : public TandoTest::ContentUpdateFixture {
protected:
    // The log shows the path as the driver built it, so callers add a '/' where the driver's own
    // path ends in one.
    std::string Exists(const fs::path& path) { return "ContentUpdateDriver::FileExists() - path is " + path.string(); }
};

TEST_F(ContentUpdateDriverTest, ConstructionCreatesOnlyTheVersionFolder)
{
    DynamicContent::ContentUpdateDriver driver;
    EXPECT_TRUE(fs::is_directory(mDocuments / "liveversion"));
    EXPECT_TRUE(fs::is_empty(mDocuments / "liveversion"));
    struct stat st;
    ASSERT_EQ(stat((mDocuments / "liveversion").c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: access for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The staging and live folders are made only when content arrives.
    EXPECT_FALSE(fs::exists(Downloads()));
    EXPECT_FALSE(fs::exists(Live()));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ContentUpdateDriverTest, ExistingVersionFileIsKept)
{
    WriteFile(Current(), "1.0.0.2,24\n");
    // Two drivers in a row, because construction must accept a version folder and file that are
    // already there.
    DynamicContent::ContentUpdateDriver first;
    DynamicContent::ContentUpdateDriver second;
    EXPECT_EQ(ReadFile(Current()), "1.0.0.2,24\n");
}

TEST_F(ContentUpdateDriverTest, FirstStartCopiesTheStockContent)
{
    DynamicContent::ContentUpdateDriver driver;
    driver.ApplyUpdates();
    EXPECT_EQ(Snapshot(Live()), Snapshot(mResources / "net_content"));
    // Without live files the reset runs: it clears the staging folder, then tries to remove the
    // version file. On a first start there is none, so that failure is logged and does not stop
    // the copy. The last line is the usual look for staged content.
    const std::vector<std::string> expected = {
        Exists(Live()),
        "LiveFilesExist() returned false. Calling ResetToStock()",
        "ResetToStock()",
        Exists(Staged().string() + "/"),
        "Failed to remove file: " + Current().string(),
        Exists(Staged()),
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(ContentUpdateDriverTest, LaterStartWithNothingStagedChangesNothing)
{
    WriteFile(Live() / "a.txt", "live");
    WriteFile(Current(), "1.0.0.2,24\n");
    DynamicContent::ContentUpdateDriver driver;
    driver.ApplyUpdates();
    // Live files exist, so there is no reset, and nothing is staged, so there is no install. These
    // two lookups are the whole run.
    EXPECT_EQ(Lines(), (std::vector<std::string>{Exists(Live()), Exists(Staged())}));
    EXPECT_EQ(ReadFile(Live() / "a.txt"), "live");
    EXPECT_EQ(ReadFile(Current()), "1.0.0.2,24\n");
}

TEST_F(ContentUpdateDriverTest, StagedContentIsInstalledWhole)
{
    WriteFile(Live() / "a.txt", "old a");
    // Not in the staged content, so it has to vanish: the install replaces the live folder and
    // does not merge into it.
    WriteFile(Live() / "removed.txt", "gone after install");
    WriteFile(Staged() / "a.txt", "new a");
    WriteFile(Staged() / "sub" / "b.txt", "new b");
    WriteFile(Downloads() / "latest.txt", "1.0.0.3,48\n");
    WriteFile(Downloads() / "manifest.xml", "<M/>");
    WriteFile(Downloads() / "update.qbx", "pkg");
    WriteFile(Current(), "1.0.0.2,24\n");
    // Taken before ApplyUpdates, since the staging folder is gone afterwards.
    const auto staged = Snapshot(Staged());

    DynamicContent::ContentUpdateDriver driver;
    driver.ApplyUpdates();
    EXPECT_EQ(Snapshot(Live()), staged);
    EXPECT_FALSE(fs::exists(Staged()));
    // latest.txt becomes the new version file, which also brings its interval of 48. The download
    // folder stays but is emptied of the manifest and package.
    EXPECT_EQ(ReadFile(Current()), "1.0.0.3,48\n");
    EXPECT_TRUE(fs::is_empty(Downloads()));
    // Nothing is left beside the live folder.
    for (const auto& entry : fs::directory_iterator(mDocuments))
        EXPECT_EQ(entry.path().filename().string().find(".net_content"), std::string::npos);
}

TEST_F(ContentUpdateDriverTest, MissingLatestFileKeepsTheOldVersionFile)
{
    WriteFile(Live() / "a.txt", "old");
    WriteFile(Staged() / "a.txt", "new");
    WriteFile(Current(), "1.0.0.2,24\n");
    DynamicContent::ContentUpdateDriver driver;
    driver.ApplyUpdates();
    EXPECT_EQ(ReadFile(Live() / "a.txt"), "new");
    EXPECT_EQ(ReadFile(Current()), "1.0.0.2,24\n");
    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Failed to update current.txt"), lines.end());
}

// The reset clears the staging folder before staged content is looked for, so the staged file is
// discarded and the stock content is what remains.
TEST_F(ContentUpdateDriverTest, NoLiveFolderButStagedResetsFirst)
{
    WriteFile(Staged() / "a.txt", "staged");
    DynamicContent::ContentUpdateDriver driver;
    driver.ApplyUpdates();
    EXPECT_EQ(Snapshot(Live()), Snapshot(mResources / "net_content"));
    EXPECT_FALSE(fs::exists(Staged()));
}

TEST_F(ContentUpdateDriverTest, MissingStockLeavesTheLiveFolderAlone)
{
    // With no stock to copy, the reset must not remove the live files first. The version file is
    // deleted all the same.
    fs::remove_all(mResources / "net_content");
    WriteFile(Live() / "a.txt", "live");
    WriteFile(Current(), "1.0.0.2,24\n");
    DynamicContent::ContentUpdateDriver driver;
    driver.ResetToStock();
    EXPECT_EQ(ReadFile(Live() / "a.txt"), "live");
    EXPECT_FALSE(fs::exists(Current()));
    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Failed to copy stock net_content to live."), lines.end());
}

TEST_F(ContentUpdateDriverTest, StagingFolderHelpers)
{
    DynamicContent::ContentUpdateDriver driver;
    // Nothing to delete counts as success.
    EXPECT_TRUE(driver.DeleteStagingNetContent());
    EXPECT_EQ(Lines(), (std::vector<std::string>{Exists(Staged().string() + "/")}));

    // The test makes the download folder itself before the destination is created. A second call
    // then fails because the folder exists, so callers have to delete it first.
    fs::create_directories(Downloads());
    EXPECT_TRUE(driver.MakeDestinationDirectory());
    ClearLines();
    EXPECT_FALSE(driver.MakeDestinationDirectory());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"mkdir failed with:File exists"}));

    // Subfolders are removed too, and links are not followed.
    WriteFile(mRoot / "outside" / "keep", "k");
    WriteFile(Staged() / "sub" / "deep" / "x", "x");
    // Deleting the staging folder must remove the link itself and leave the file behind it alone.
    fs::create_directory_symlink(mRoot / "outside", Staged() / "link");
    EXPECT_TRUE(driver.DeleteStagingNetContent());
    EXPECT_FALSE(fs::exists(Staged()));
    EXPECT_TRUE(fs::exists(mRoot / "outside" / "keep"));
}

} // namespace
