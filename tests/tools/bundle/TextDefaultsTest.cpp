// Every text id the game's code asks for (a call with an id and an English
// fallback) is in the generated "properties/default.xml" with that fallback's
// whole wording, and every text there has a text; the scan reads the
// sources, so new ids are caught.

#include "tools/bundle/TextDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string DefaultsReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The source tree, from this file's place in it.
fs::path SourceRoot()
{
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// The game's and the framework's sources, where the code asks for texts.
std::vector<fs::path> CodeSources()
{
    std::vector<fs::path> paths;
    for (const char* folder : {"Galvor", "TandoAppFramework", "LinuxShell", "MacDynamicContentLib"}) {
        if (!fs::exists(SourceRoot() / folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceRoot() / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".cpp" || ext == ".h")
                paths.push_back(entry.path());
        }
    }
    return paths;
}

// Ids in calls such as RulesText(498, L"Player2"); a text whose default is
// empty (a footer, say) needs no entry.
std::map<int, std::string> CodeTextIds()
{
    std::map<int, std::string> ids;
    const std::regex call(R"re(\(\s*([0-9]+),\s*L"[^"])re");
    for (const fs::path& path : CodeSources()) {
        const std::string text = DefaultsReadAll(path);
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
            ids.emplace(std::stoi((*it)[1]), path.filename().string());
    }
    return ids;
}

std::map<int, std::string> BundleTexts()
{
    std::map<int, std::string> texts;
    const std::string xml = DefaultsReadAll(fs::path(ZINDLE_BUNDLE_DIR) / "properties/default.xml");
    const std::regex entry(R"re(<String id="([0-9]+)">([^<]*)</String>)re");
    for (std::sregex_iterator it(xml.begin(), xml.end(), entry), end; it != end; ++it)
        texts[std::stoi((*it)[1])] = (*it)[2];
    return texts;
}

TEST(TextDefaults, EveryTextIdOfTheCodeIsInTheBundle)
{
    std::map<int, std::string> code = CodeTextIds();
    ASSERT_FALSE(code.empty()) << "no text ids found under " << SourceRoot();
    std::map<int, std::string> bundle = BundleTexts();
    for (const auto& [id, file] : code)
        EXPECT_EQ(bundle.count(id), 1u) << "text " << id << " of " << file;
}

TEST(TextDefaults, TableIsSortedUniqueAndFilled)
{
    std::set<int> seen;
    int last = -1;
    for (const ZindleBundle::TextDefault& text : ZindleBundle::TextDefaults()) {
        EXPECT_TRUE(seen.insert(text.mId).second) << text.mId;
        EXPECT_GT(text.mId, last);
        last = text.mId;
        EXPECT_NE(std::string(text.mText), "") << text.mId;
    }
    EXPECT_EQ(BundleTexts().size(), seen.size());
}

// Each call's or entry's id and its text, the pieces of a literal split over
// lines joined as the compiler joins them; `prefix` marks the pieces (L for
// the code's wide fallbacks).
std::vector<std::pair<int, std::string>> IdTexts(const std::string& text, const std::string& open,
                                                 const std::string& prefix)
{
    std::vector<std::pair<int, std::string>> found;
    const std::string pieceText = prefix + R"re("(?:[^"\\]|\\.)*")re";
    const std::regex call(open + R"re(\s*([0-9]+),\s*((?:)re" + pieceText + R"re(\s*)+))re");
    const std::regex piece(prefix + R"re("((?:[^"\\]|\\.)*)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const std::string pieces = (*it)[2];
        std::string joined;
        for (std::sregex_iterator p(pieces.begin(), pieces.end(), piece); p != end; ++p)
            joined += (*p)[1];
        found.emplace_back(std::stoi((*it)[1]), joined);
    }
    return found;
}

// The table's wording is the code's, escapes and all, so a text split over
// lines in the code is not cut short in the bundle. An id may be asked for
// with more than one wording.
TEST(TextDefaults, EachTextIsTheCodesWholeFallback)
{
    std::map<int, std::set<std::string>> code;
    for (const fs::path& path : CodeSources())
        for (const auto& [id, text] : IdTexts(DefaultsReadAll(path), R"re(\()re", "L"))
            if (!text.empty())
                code[id].insert(text);
    ASSERT_FALSE(code.empty());
    int compared = 0;
    for (const auto& [id, text] :
         IdTexts(DefaultsReadAll(SourceRoot() / "tools/bundle/TextDefaults.cpp"), R"re(\{)re", "")) {
        const auto found = code.find(id);
        if (found == code.end())
            continue;
        ++compared;
        EXPECT_EQ(found->second.count(text), 1u) << "text " << id << " reads \"" << text << "\"";
    }
    EXPECT_GT(compared, 300);
}

} // namespace
