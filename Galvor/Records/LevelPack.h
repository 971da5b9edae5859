#pragma once

namespace Tando {

// The level pack the game is on, one value for the whole game: 1 the second
// pack, any other value the base pack. The application sets it when the
// player changes pack (GalvorApp::SetLevelPack); the records read the
// progress, the score tables and the catalogue sizes of that pack from it.
extern int gLevelPack;

} // namespace Tando
