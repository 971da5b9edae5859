// Every text the game shows, as the generated bundle holds it (the quoted
// texts of its configuration files and the text table), reads as sentences:
// no sentence end is glued to the next word, as in "Quorls.The".

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The where part is "file:line" for a configuration text and "text id" for a table entry; it
// serves only to name the culprit in a failure message.
struct ShownText {
    std::string where;
    std::wstring text;
};

// A file that cannot be opened reads as an empty string and not as an error, so the bundle test
// checks how many texts were found.
std::string ShownReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The configuration files are UTF-16, little-endian, after a byte-order mark.
std::wstring FromUtf16(const std::string& bytes)
{
    std::wstring out;
    // Starting at 2 skips the byte-order mark, and the i + 1 test drops an odd last byte. Each
    // byte goes through unsigned char, since a negative char would otherwise fill the high bits of
    // the result.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        out.push_back(
            static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

// The lead byte tells how many bytes follow, and the mask keeps its payload bits. For E2 80 99,
// more is 2 and the mask 0x0F, so point goes from 0x2 to 0x80 to 0x2019.
std::wstring FromUtf8(const std::string& bytes)
{
    std::wstring out;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        unsigned int point = more == 0 ? c : c & (0x3F >> more);
        // The size check keeps a sequence cut off at the end of the input from reading past it;
        // the step after it then ends the outer loop.
        for (int k = 1; k <= more && i + static_cast<size_t>(k) < bytes.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(static_cast<wchar_t>(point));
        i += static_cast<size_t>(more) + 1;
    }
    return out;
}

// For failure messages, which are narrow: whatever lies outside ASCII becomes "?".
std::string ShownNarrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The quoted texts of a configuration file, unescaped as its reader does.
std::vector<ShownText> ConfigTexts(const fs::path& path)
{
    const std::wstring file = FromUtf16(ShownReadAll(path));
    std::vector<ShownText> texts;
    int line = 1;
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == L'\n')
            ++line;
        if (file[i] != L'"')
            continue;
        std::wstring text;
        // The inner loop starts after the opening quote and stops on the closing one, which the
        // outer ++i then steps over, so it is not taken for the start of another text. A text with
        // no closing quote runs to the end of the file and is still kept.
        for (++i; i < file.size() && file[i] != L'"'; ++i) {
            // A backslash takes the next character with it: \n becomes a line break and any other
            // character stands for itself, so \" does not end the text.
            if (file[i] == L'\\' && i + 1 < file.size()) {
                ++i;
                text.push_back(file[i] == L'n' ? L'\n' : file[i]);
            } else {
                text.push_back(file[i]);
            }
        }
        texts.push_back({path.filename().string() + ":" + std::to_string(line), text});
    }
    return texts;
}

std::vector<ShownText> TableTexts(const fs::path& path)
{
    const std::string xml = ShownReadAll(path);
    std::vector<ShownText> texts;
    const std::regex entry(R"re(<String id="([0-9]+)">([^<]*)</String>)re");
    const std::map<std::string, std::string> entities = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (std::sregex_iterator it(xml.begin(), xml.end(), entry), end; it != end; ++it) {
        std::string text = (*it)[2];
        // Each replacement is one character long, so searching on from at + 1 steps over the
        // character just put in, and the same entity is not decoded twice in one place.
        for (const auto& [code, c] : entities)
            for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + 1))
                text.replace(at, code.size(), c);
        texts.push_back({"text " + std::string((*it)[1]), FromUtf8(text)});
    }
    return texts;
}

// The text as drawn: colour codes take no room and "^^" is one caret.
std::wstring Visible(const std::wstring& text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'^') {
            out.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == L'^') {
            out.push_back(L'^');
            ++i;
        } else {
            // With the loop's own ++i this skips eight characters, the length of "^00FF00^" and of
            // "^oldclr^". A single caret near the end pushes i past the size, which just ends the
            // loop.
            i += 7;
        }
    }
    return out;
}

// Where a sentence end runs into the next word; empty when none does.
// Not sentence ends: a lone letter's stop before another lone letter's
// ("e.g."), and a stop between digits or before a format code's "%".
std::wstring GluedAt(const std::wstring& text)
{
    const std::wstring shown = Visible(text);
    // A stop that is the last character has no next word, so the loop ends one short; the empty
    // text never enters it.
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        const wchar_t c = shown[i];
        // Only a letter straight after the stop counts as glue. A space, line break, digit, "%" or
        // further stop passes here, which covers "1.5", "%d.%s" and "...".
        if ((c != L'.' && c != L'!' && c != L'?') || !std::iswalpha(shown[i + 1]))
            continue;
        // In "e.g." the first stop has the lone "e" before it and "g." after it, so it is let
        // through. In "Quorls.The" the "s" follows another letter, so the exemption fails. It
        // holds for full stops only, not for "!" or "?".
        const bool loneBefore = i >= 1 && std::iswalpha(shown[i - 1]) && (i < 2 || !std::iswalpha(shown[i - 2]));
        const bool loneAfter = i + 2 < shown.size() && shown[i + 2] == L'.';
        if (c == L'.' && loneBefore && loneAfter)
            continue;
        // The excerpt runs from up to 12 characters before the stop to 11 after it. It includes
        // the stop itself, so it can't be empty, which callers rely on as the sign of a find.
        const size_t from = i >= 12 ? i - 12 : 0;
        return shown.substr(from, i + 12 - from);
    }
    return std::wstring();
}

TEST(ShownTexts, GlueIsFoundAndItsLookalikesAreNot)
{
    // The rows with colour codes show that the check must run on the drawn text:
    // "cleared.^00FF00^Next" is glued once the code is gone, while "Quorls.^00FF00^ The" still has
    // its space.
    const struct {
        const wchar_t* text;
        bool glued;
    } cases[] = {
        {L"They call themselves the Quorls.The honeycomb hums.", true},
        {L"Well done!Next level", true},
        {L"Are you?Yes", true},
        {L"Level cleared.^00FF00^Next^oldclr^ one", true},
        {L"Colours ^FF8800^end.^oldclr^Then more", true},
        {L"Quorls. The honeycomb hums.", false},
        {L"Quorls.\nThe honeycomb hums.", false},
        {L"Quorls.^00FF00^ The", false},
        {L"Speed 1.5 times", false},
        {L"%d.", false},
        {L"%d.%s", false},
        {L"Bricks, e.g. arches, count.", false},
        {L"Divining Best Shot...", false},
        {L"^FFFF00^DEMO MODE LOCKED!^oldclr^\nThis mode", false},
        {L"A caret ^^ shown.", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!GluedAt(c.text).empty(), c.glued) << ShownNarrow(c.text);
}

TEST(ShownTexts, NoSentenceEndOfTheBundleIsGluedToTheNextWord)
{
    const fs::path bundle(ZINDLE_BUNDLE_DIR);
    std::vector<ShownText> all = TableTexts(bundle / "properties/default.xml");
    // The lower bounds on counts keep the test from passing on nothing: a missing file or a
    // changed format would give no texts and so no failures.
    EXPECT_GT(all.size(), 400u) << "the text table";
    std::map<std::string, size_t> perFile;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(bundle)) {
        if (entry.path().extension() != ".cfg")
            continue;
        std::vector<ShownText> texts = ConfigTexts(entry.path());
        // Keyed by bare file name, so a second file of the same name in another folder would
        // replace the count. A file that was not found counts as 0 in the checks below.
        perFile[entry.path().filename().string()] = texts.size();
        all.insert(all.end(), texts.begin(), texts.end());
    }
    // Stories, credits, level titles and intros, and tips; challenges; the
    // characters' lines.
    EXPECT_GT(perFile["stages.cfg"], 100u);
    EXPECT_GT(perFile["trophy.cfg"], 100u);
    EXPECT_GT(perFile["characters.cfg"], 50u);
    // EXPECT lets the loop go on, so one run lists every glued text.
    for (const ShownText& shown : all) {
        const std::wstring glued = GluedAt(shown.text);
        EXPECT_TRUE(glued.empty()) << shown.where << ": \"" << ShownNarrow(glued) << "\" in \""
                                   << ShownNarrow(shown.text) << "\"";
    }
}

} // namespace
