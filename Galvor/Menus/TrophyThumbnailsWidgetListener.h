#pragma once

namespace Tando {

// Told by the challenge grid of each tap on a challenge.
class TrophyThumbnailsWidgetListener {
public:
    virtual ~TrophyThumbnailsWidgetListener() = default;
    virtual void SelectionChanged() {}
};

} // namespace Tando
