#pragma once

// The screens' buttons on an image of two looks stacked (upper normal and
// highlighted, lower pressed), as wide as the image and half as high, with
// their caption in the game's button font.

#include <string>

namespace Tando {

class ButtonListener;
class GalvorButton;
class Image;

GalvorButton* MakeTwoLookButton(Image* image, int id, ButtonListener* listener, const std::wstring& label);

} // namespace Tando
