/*
 * Holds the catalogue's pictures with their links and lays them out top to bottom.
 * GetPreferredHeight, EntryAt and Draw each walk the same stack with the same 2-pixel step, so a
 * change to the spacing must be made in all three, or releases would hit the wrong picture.
 */
#include "Galvor/Menus/MoreGamesListWidget.h"

#include "Galvor/Menus/MenuApp.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

MoreGamesListWidget::MoreGamesListWidget(MenuApp* app)
    : mApp(app)
{
}

MoreGamesListWidget::~MoreGamesListWidget()
{
    for (GameInfo& game : mGames)
        delete game.mImage;
    mGames.clear();
}

void MoreGamesListWidget::AddRow(Image* image, const std::string& link)
{
    mGames.push_back(GameInfo{image, link});
}

int MoreGamesListWidget::GetPreferredHeight()
{
    int height = 0;
    for (const GameInfo& game : mGames)
        height += game.mImage->GetHeight();
    // Three pictures 100 high give 300 + 6 - 2 = 304, as no gap follows the last.
    return height + 2 * static_cast<int>(mGames.size()) - 2;
}

int MoreGamesListWidget::EntryAt(int y) const
{
    int top = 0;
    for (size_t i = 0; i < mGames.size(); ++i) {
        const int h = mGames[i].mImage->GetHeight();
        // With a first picture 100 high, y 99 is still entry 0, 100 and 101 fall in the gap, and
        // 102 starts entry 1.
        if (top <= y && y < top + h)
            return static_cast<int>(i);
        top += h + 2;
    }
    return -1;
}

void MoreGamesListWidget::Draw(Graphics* g)
{
    int y = 0;
    for (const GameInfo& game : mGames) {
        g->DrawImage(game.mImage, mWidth / 2 - game.mImage->GetWidth() / 2, y);
        y += game.mImage->GetHeight() + 2;
    }
}

void MoreGamesListWidget::MouseUp(int, int y, int)
{
    // The link opens only on the player's own release over its picture.
    const int entry = EntryAt(y);
    if (entry >= 0 && mApp != nullptr)
        mApp->OpenURL(mGames[static_cast<size_t>(entry)].mLink);
}

} // namespace Tando
