#pragma once

namespace Tando {

// Told by the level grid after every touch on a selectable cell.
class LevelThumbnailsWidgetListener {
public:
    virtual ~LevelThumbnailsWidgetListener() = default;
    virtual void SelectionChanged() {}
};

} // namespace Tando
