#include "tools/bundle/PropertiesWriter.h"

#include "tools/bundle/TextDefaults.h"

#include <filesystem>
#include <fstream>

namespace ZindleBundle {

namespace {

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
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
