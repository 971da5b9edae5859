#pragma once

// The game's localised texts by id, with their English wording, which
// "properties/default.xml" carries as string properties named by the id.

#include <string>
#include <vector>

namespace ZindleBundle {

struct TextDefault {
    int mId;
    const char* mText; // UTF-8
};

const std::vector<TextDefault>& TextDefaults();

} // namespace ZindleBundle
