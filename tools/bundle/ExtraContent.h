#pragma once

// The remaining data files: the content-server properties (with no server:
// an empty update prefix skips the update check), the extra-games catalogue
// with its entry pictures.

#include <string>

namespace ZindleBundle {

std::string MoreGamesXml();

bool BuildExtraContent(const std::string& dir, std::string* error);

} // namespace ZindleBundle
