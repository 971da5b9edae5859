// The properties document read back with the game's own XML reader gives
// every text as written: line feeds and the spaces the reader would trim or
// fold survive, and XML's special characters come back whole.

#include "tools/bundle/PropertiesWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TandoAppFramework/Resources/XMLParser.h"

namespace {

using ZindleBundle::PropertyKind;
using ZindleBundle::PropertyValue;

// Byte by byte, as the reader widens a narrow text.
std::wstring Widen(const std::string& text)
{
    std::wstring wide;
    for (char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

// Each String element's text by id, as the game's reader sees it.
std::map<std::wstring, std::wstring> ReadBack(const std::string& xml)
{
    Tando::XMLParser parser;
    parser.SetStringSource(xml);
    std::map<std::wstring, std::wstring> texts;
    Tando::XMLElement element;
    std::wstring id;
    while (parser.NextElement(&element)) {
        if (element.mKind == Tando::XML_START && element.mValue == L"String") {
            id = element.mAttributes[L"id"];
            texts[id];
        } else if (element.mKind == Tando::XML_TEXT && !id.empty()) {
            texts[id] = element.mValue;
        } else if (element.mKind == Tando::XML_END) {
            id.clear();
        }
    }
    EXPECT_FALSE(parser.HasFailed()) << std::string(parser.GetErrorText().begin(), parser.GetErrorText().end());
    return texts;
}

TEST(PropertiesWriter, TextsReadBackAsWritten)
{
    const std::vector<std::string> cases = {
        "Ace Score\n", // a line feed at the end
        "Ace Score: ", // a space at the end
        "\n\nThis is your last life.",
        "ultra\nextreme\nfever",  // line feeds inside
        "menu.  ",                // two spaces at the end
        "  two  spaces  ",        // runs of spaces everywhere
        " ",                      // only a space
        "a \nb",                  // a space before a line feed
        "Tom & \"Jerry\" <3 > 2", // the escaped characters
        "plain words",
    };
    std::vector<PropertyValue> values;
    for (size_t i = 0; i < cases.size(); ++i)
        values.push_back({PropertyKind::STRING, std::to_string(i), cases[i]});
    const std::map<std::wstring, std::wstring> texts = ReadBack(ZindleBundle::PropertiesXml(values));
    for (size_t i = 0; i < cases.size(); ++i) {
        auto it = texts.find(std::to_wstring(i));
        ASSERT_NE(it, texts.end()) << i;
        EXPECT_EQ(it->second, Widen(cases[i])) << "case " << i;
    }
}

TEST(PropertiesWriter, EveryDefaultTextReadsBackUnchanged)
{
    const std::vector<PropertyValue>& values = ZindleBundle::DefaultProperties();
    const std::map<std::wstring, std::wstring> texts = ReadBack(ZindleBundle::PropertiesXml(values));
    int strings = 0;
    for (const PropertyValue& value : values) {
        if (value.mKind != PropertyKind::STRING || value.mValue.empty())
            continue;
        ++strings;
        auto it = texts.find(Widen(value.mId));
        ASSERT_NE(it, texts.end()) << value.mId;
        EXPECT_EQ(it->second, Widen(value.mValue)) << "text " << value.mId;
    }
    EXPECT_GT(strings, 100);
}

} // namespace
