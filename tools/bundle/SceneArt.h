#pragma once

// The pictures of the first screens, drawn whole: the loading screen's day
// and evening landscapes (sky, sun and its rays, moon, hills, logo, bar,
// play button, maker's emblem) and the main menu's (backgrounds, the first
// character, the greeting bubble, the certificate and its stamp, the update
// notice).

#include <cairo.h>

#include <string>

namespace ZindleBundle {

// The size of the scene piece of the short name (without "IMAGE_"); false
// when the name is not a scene piece.
bool ScenePieceSize(const std::string& shortName, int* width, int* height);
// Draws the piece at its own size.
void DrawScenePiece(cairo_t* cr, const std::string& shortName, double w, double h);

} // namespace ZindleBundle
