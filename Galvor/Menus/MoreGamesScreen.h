#pragma once

// The "More Games!" page: Brusko's portrait, the catalogue's text, and the
// catalogue's games as pictures in a scrolling list; a tap on a picture
// opens its link, BACK returns to the main menu. The catalogue is the
// bundle's "net_content/<display prefix>more_games.xml", read as outside
// data: entries need both a picture and a link, and pictures are plain file
// names in the same folder.

#include <string>

#include "Galvor/UIKit/GalvorDialog.h"

namespace Tando {

class MenuApp;
class GalvorButton;
class GalvorScrollWidget;
class Graphics;
class MoreGamesListWidget;
class XMLParser;

class MoreGamesScreen : public GalvorDialog {
public:
    explicit MoreGamesScreen(MenuApp* app);
    ~MoreGamesScreen() override;

    void LoadGames();
    // Reads a catalogue from the parser, already open, into the list and
    // the text; pictures are looked up in the catalogue's folder.
    void ReadCatalogue(XMLParser& parser);
    // The bundle path of a file of the catalogue's folder; empty when there
    // is none or when the name is not a plain file name.
    static std::string CataloguePath(const std::string& name);
    static bool IsPlainFileName(const std::string& name);

    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void ButtonDepress(int id) override;

    MenuApp* mApp;
    GalvorButton* mBackButton = nullptr;
    MoreGamesListWidget* mList = nullptr;
    GalvorScrollWidget* mScrollWidget = nullptr;
    std::wstring mText;
};

} // namespace Tando
