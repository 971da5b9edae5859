#pragma once

// One picture showing every generated picture with its string id under it,
// on a checkered ground so transparency shows, for reviewing the art.

#include <string>
#include <vector>

namespace ZindleBundle {

struct SheetItem {
    std::string mId;
    std::string mFile; // the PNG to show
    // The part of it to show; a width of 0 shows the whole picture.
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};

bool WriteContactSheet(const std::vector<SheetItem>& items, const std::string& path, std::string* error);

} // namespace ZindleBundle
