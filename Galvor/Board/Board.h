#pragma once

// The play-field widget: one instance serves one game. It grows with the
// play session; for now it holds what the game's lower parts read of it.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class ButtonWidget;
class GalvorApp;

class Board : public Widget {
public:
    explicit Board(GalvorApp* app);
    ~Board() override;

    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    GalvorApp* mApp; // borrowed

    // The play field in game units: (75, 40, 650, 560) on the standard board.
    TRect<int> mBoardRect;

    // Child button with id 2; its pressed state lights the fire corner of
    // the screen frame. Null until the board builds its buttons.
    ButtonWidget* mFireButton = nullptr;

    // A touch that began in the fast-forward area is held.
    bool mSpeedUpHeld = false;
};

} // namespace Tando
