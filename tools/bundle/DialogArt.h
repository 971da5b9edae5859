#pragma once

// The pictures of the game's dialogs and the statistics screen: the dialog
// box (a header plate and rims round an open middle, where the dialog's
// striped fill shows) and the page bullet.

#include <cairo.h>

#include <string>

namespace ZindleBundle {

// The dialog box's rims, which the game's striped fill meets exactly.
constexpr int DIALOG_BOX_SIZE = 240;
constexpr int DIALOG_BOX_SIDE = 22;
constexpr int DIALOG_BOX_TOP = 75;
constexpr int DIALOG_BOX_BOTTOM = 20;

// Paints the picture of the short name (the id without "IMAGE_") into w x h;
// false when the name is not one of these.
bool PaintDialogArt(const std::string& shortName, cairo_t* cr, double w, double h);

} // namespace ZindleBundle
