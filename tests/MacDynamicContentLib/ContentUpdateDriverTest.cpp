#include "MacDynamicContentLib/ContentUpdateDriver.h"

#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(ContentUpdateDriverTest, ConstructionCreatesOnlyTheVersionFolder)
{
    const std::string documents = Tando::GetDocumentsDir();
    ASSERT_FALSE(documents.empty());
    ASSERT_EQ(documents.back(), '/');
    fs::remove_all(documents + "liveversion");
    fs::remove_all(documents + "tmpcontent");
    fs::remove_all(documents + "net_content");

    {
        DynamicContent::ContentUpdateDriver driver;
        EXPECT_TRUE(fs::is_directory(documents + "liveversion"));
        EXPECT_TRUE(fs::is_empty(documents + "liveversion"));
        struct stat st;
        ASSERT_EQ(stat((documents + "liveversion").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // The staging and live folders are made only when content arrives.
        EXPECT_FALSE(fs::exists(documents + "tmpcontent"));
        EXPECT_FALSE(fs::exists(documents + "net_content"));
    }
}

TEST(ContentUpdateDriverTest, ExistingVersionFolderIsKept)
{
    const std::string documents = Tando::GetDocumentsDir();
    ASSERT_FALSE(documents.empty());
    fs::create_directories(documents + "liveversion");
    std::ofstream(documents + "liveversion/current.txt") << "1.0.0.2,24\n";

    DynamicContent::ContentUpdateDriver first;
    DynamicContent::ContentUpdateDriver second;
    std::ifstream in(documents + "liveversion/current.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "1.0.0.2,24");
}

} // namespace
