// Every fuzz target, fed its seeds and every input it once failed on
// (fuzz/regressions/<target>/), under the regular build's sanitizers. A target
// that crashes, leaks or trips the undefined-behaviour checker fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "support/FuzzSeeds.h"

namespace {

// Takes the keys of the target table, so a newly registered target gets its own test case without
// any change here.
std::vector<std::string> TargetNames()
{
    std::vector<std::string> names;
    for (const auto& entry : ZindleFuzz::Targets())
        names.push_back(entry.first);
    return names;
}

std::vector<std::string> RegressionFiles(const std::string& target)
{
    std::vector<std::string> files;
    // With the error code, a target that has no regression folder yields an empty list instead of
    // an exception.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZINDLE_FUZZ_REGRESSIONS) + "/" + target, ec)) {
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting keeps the replay order the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators read raw bytes and skip no whitespace. A file that cannot be opened
    // gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, SeedsAndKeptFailuresRunClean)
{
    const std::string& name = GetParam();
    ZindleFuzz::Entry entry = ZindleFuzz::Targets().at(name);
    auto seeds = FuzzSeeds::MakeSeeds();
    // The lookup inserts an empty list for an unknown name, so a target without seeds stops here
    // instead of passing with an empty loop.
    ASSERT_FALSE(seeds[name].empty()) << "no seeds for " << name;
    for (size_t i = 0; i < seeds[name].size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        const std::vector<uint8_t>& seed = seeds[name][i];
        EXPECT_EQ(entry(seed.data(), seed.size()), 0);
    }
    for (const std::string& path : RegressionFiles(name)) {
        SCOPED_TRACE(path);
        std::vector<uint8_t> input = ReadAll(path);
        EXPECT_EQ(entry(input.data(), input.size()), 0);
    }
    // The empty input, which every reader must refuse quietly.
    EXPECT_EQ(entry(nullptr, 0), 0);
}

// The target's name becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(TargetNames()),
                         [](const auto& caseInfo) { return caseInfo.param; });

// Catches a folder left behind by a renamed or misspelt target, whose inputs the replay above
// would never open.
TEST(FuzzReplay, EveryKeptFolderNamesATarget)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ZINDLE_FUZZ_REGRESSIONS, ec)) {
        if (entry.is_directory()) {
            EXPECT_EQ(ZindleFuzz::Targets().count(entry.path().filename().string()), 1u) << entry.path();
        }
    }
}

TEST(FuzzReplay, EveryTargetHasSeeds)
{
    auto seeds = FuzzSeeds::MakeSeeds();
    for (const std::string& name : TargetNames())
        EXPECT_FALSE(seeds[name].empty()) << name;
    // By now the loop has inserted every target's name, so the sizes differ only if some seeds
    // name no target: with 5 targets and one stray name, 6 is compared with 5.
    EXPECT_EQ(seeds.size(), ZindleFuzz::Targets().size());
}

} // namespace
