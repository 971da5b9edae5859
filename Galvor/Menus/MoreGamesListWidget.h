#pragma once

// The extra-games catalogue's list: each entry's picture, centred, stacked
// with 2-pixel gaps. A release on a picture's band opens its link.

#include <string>
#include <vector>

#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class MenuApp;
class Graphics;
class Image;

class MoreGamesListWidget : public Widget {
public:
    struct GameInfo {
        Image* mImage; // owned by the list
        std::string mLink;
    };

    explicit MoreGamesListWidget(MenuApp* app);
    ~MoreGamesListWidget() override;

    // The list takes the image.
    void AddRow(Image* image, const std::string& link);
    // The pictures' heights with the gaps between them.
    int GetPreferredHeight();
    // The entry whose band holds y, or -1 (in a gap or past the end).
    int EntryAt(int y) const;
    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    MenuApp* mApp;
    std::vector<GameInfo> mGames;
};

} // namespace Tando
