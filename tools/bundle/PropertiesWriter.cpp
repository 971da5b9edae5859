#include "tools/bundle/PropertiesWriter.h"

#include "tools/bundle/TextDefaults.h"

#include <filesystem>
#include <fstream>

namespace ZindleBundle {

namespace {

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The game's XML reader trims a text and folds each run of white space into
// one space, so a line feed is written as the reader's "&cr;" and a space
// that would be trimmed or folded (at either end, beside other white space)
// as "&nbsp;": "Ace Score\n" and "Ace Score: " then keep their endings.
std::string Escape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&cr;"; break;
        case ' ': {
            const bool between = i > 0 && i + 1 < text.size() && !IsXmlSpace(text[i - 1]) && !IsXmlSpace(text[i + 1]);
            out += between ? " " : "&nbsp;";
            break;
        }
        default: out += c; break;
        }
    }
    return out;
}

const char* Element(PropertyKind kind)
{
    switch (kind) {
    case PropertyKind::BOOLEAN: return "Boolean";
    case PropertyKind::INTEGER: return "Integer";
    case PropertyKind::DOUBLE: return "Double";
    default: return "String";
    }
}

} // namespace

const std::vector<PropertyValue>& DefaultProperties()
{
    static const std::vector<PropertyValue> values = {
        // Extra pixels between the lines of the adventure-complete text.
        {PropertyKind::INTEGER, "ENDLEVELDIALOG_ADVENTURECOMPLETE_FONT_LINESPACING", "0"},
        // Nudges the main menu's welcome line sideways.
        {PropertyKind::INTEGER, "MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSETX", "0"},
    };
    static const std::vector<PropertyValue> withTexts = [] {
        std::vector<PropertyValue> all = values;
        // The localised texts are string properties named by their ids.
        for (const TextDefault& text : TextDefaults())
            all.push_back({PropertyKind::STRING, std::to_string(text.mId), text.mText});
        return all;
    }();
    return withTexts;
}

std::string PropertiesXml(const std::vector<PropertyValue>& values)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Properties>\n";
    for (const PropertyValue& value : values) {
        const char* element = Element(value.mKind);
        xml += "  <" + std::string(element) + " id=\"" + Escape(value.mId) + "\">" + Escape(value.mValue) + "</" +
               element + ">\n";
    }
    xml += "</Properties>\n";
    return xml;
}

bool WritePropertiesFile(const std::string& path, const std::vector<PropertyValue>& values, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << PropertiesXml(values);
    out.close();
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace ZindleBundle
