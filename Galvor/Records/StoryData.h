#pragma once

#include <string>

namespace Tando {

// One story text of a stage.
class StoryData {
public:
    std::wstring mText;
    // The number written after the text; for the first text of slot 1 a
    // value of 0 or more names a character the story screen shows.
    int mNumber = -1;
};

} // namespace Tando
