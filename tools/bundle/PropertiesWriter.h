#pragma once

// The typed values of "properties/default.xml". The game's code reads these
// ids; DefaultProperties is the one place to add a new one.

#include <string>
#include <vector>

namespace ZindleBundle {

enum class PropertyKind { STRING, BOOLEAN, INTEGER, DOUBLE };

struct PropertyValue {
    PropertyKind mKind;
    std::string mId;
    std::string mValue; // as written in the file
};

const std::vector<PropertyValue>& DefaultProperties();

// The properties document, UTF-8, with XML special characters escaped.
std::string PropertiesXml(const std::vector<PropertyValue>& values);

bool WritePropertiesFile(const std::string& path, const std::vector<PropertyValue>& values, std::string* error);

} // namespace ZindleBundle
