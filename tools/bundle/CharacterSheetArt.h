#pragma once

// The character dialog's and the characters' own small pictures: the grid of
// character cards and its greyed twin for locked characters, the Random
// portrait, the players' 1 and 2 badges, the duel's VS, the character who
// peeks in from the board's corner with his speech bubble, and the spinning
// yin-yang that replaces a figure's pupils.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "tools/bundle/PictureSpec.h"

namespace ZindleBundle {

// Sets the size and cel grid of one of these pictures; false for other names.
bool CharacterSheetPicture(const std::string& shortName, PictureSpec& design);
// Paints the picture of the short name (the id without "IMAGE_") into w x h;
// false when the name is not one of these.
bool PaintCharacterSheetArt(const std::string& shortName, cairo_t* cr, double w, double h);

// The colour the game shows each of the eleven characters in (their power's
// name, the stage they lead), 0xRRGGBB.
uint32_t CharacterTint(int character);

} // namespace ZindleBundle
