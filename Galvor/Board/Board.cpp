#include "Galvor/Board/Board.h"

namespace Tando {

Board::Board(GalvorApp* app)
    : mApp(app),
      mBoardRect((800 - 650) / 2, 600 - 560, 650, 560)
{
}

Board::~Board() = default;

} // namespace Tando
