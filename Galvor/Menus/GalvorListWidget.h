#pragma once

// The game's list of text rows. For now it holds what the widget factories
// set up: its id, font, listener, colours, frame flag and row height; the
// rows, scrolling and selection come with the menus that use them.

#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class Font;
class Graphics;
class ListListener;

class GalvorListWidget : public Widget {
public:
    int mId;
    Font* mFont;             // owned copy; null without a font
    ListListener* mListener; // not owned
    bool mFrame;             // draw a frame in colour 1
    int mRowHeight;

    // The row height is the font's height.
    GalvorListWidget(int id, Font* font, ListListener* listener);
    ~GalvorListWidget() override;

    GalvorListWidget(const GalvorListWidget&) = delete;
    GalvorListWidget& operator=(const GalvorListWidget&) = delete;

    void Draw(Graphics* g) override;
};

} // namespace Tando
