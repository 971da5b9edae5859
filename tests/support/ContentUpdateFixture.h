#pragma once

// Common ground of the content-update driver tests: a documents folder and a
// resource folder with stock content of the test's own, the driver's
// console lines captured word for word, and small file helpers.

#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace TandoTest {

class ContentUpdateFixture : public testing::Test {
protected:
    void SetUp() override
    {
        mRoot = TestScratchDir("/tmp/zindle-content-update-test");
        // Each test runs in its own process under ctest, so the documents
        // folder (looked up once per process) is the test's own. Run as one
        // program, the tests share it and clear it here.
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
        mDocuments = Tando::GetDocumentsDir();
        ASSERT_FALSE(mDocuments.empty());
        for (const char* name : {"net_content", "tmpcontent", "liveversion"})
            std::filesystem::remove_all(mDocuments / name);

        mResources = mRoot / "bundle";
        WriteFile(mResources / "net_content" / "latestVersion.cfg", "stock");
        WriteFile(mResources / "net_content" / "catalogue" / "games.xml", "<games/>");
        Tando::SetResourceDirOption(mResources.string());

        std::filesystem::create_directories(mRoot / "tmp");
        setenv("TMPDIR", (mRoot / "tmp").c_str(), 1);

        Tando::SetLogSink([this](Tando::LogLevel, const char* tag, const char* message) {
            if (std::string(tag) != "ContentUpdate")
                return;
            std::lock_guard<std::mutex> guard(mLinesLock);
            mLines.push_back(message);
        });
    }

    void TearDown() override
    {
        Tando::SetLogSink(Tando::LogSink());
        Tando::SetResourceDirOption(std::string());
    }

    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> guard(mLinesLock);
        return mLines;
    }
    void ClearLines()
    {
        std::lock_guard<std::mutex> guard(mLinesLock);
        mLines.clear();
    }
    // The captured lines that are among the wanted ones, in order.
    std::vector<std::string> LinesAmong(const std::vector<std::string>& wanted)
    {
        std::vector<std::string> out;
        for (const std::string& line : Lines()) {
            for (const std::string& w : wanted) {
                if (line == w) {
                    out.push_back(line);
                    break;
                }
            }
        }
        return out;
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder)
    {
        std::map<std::string, std::string> files;
        if (!std::filesystem::exists(folder))
            return files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string rel = std::filesystem::relative(entry.path(), folder).string();
            files[rel] = entry.is_regular_file() ? ReadFile(entry.path()) : std::string("<dir>");
        }
        return files;
    }

    std::filesystem::path Live() const { return mDocuments / "net_content"; }
    std::filesystem::path Downloads() const { return mDocuments / "tmpcontent"; }
    std::filesystem::path Staged() const { return mDocuments / "tmpcontent" / "net_content"; }
    std::filesystem::path Current() const { return mDocuments / "liveversion" / "current.txt"; }

    std::filesystem::path mRoot;
    std::filesystem::path mDocuments;
    std::filesystem::path mResources;
    std::mutex mLinesLock;
    std::vector<std::string> mLines;
};

} // namespace TandoTest
