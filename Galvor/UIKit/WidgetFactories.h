#pragma once

// Makers of the game's standard controls, so every screen gets the same
// images, fonts, sizes, colours and sounds. Each returns a new widget that
// the caller owns, places and adds to its tree; none adds it anywhere.

#include <string>

#include "TandoAppFramework/Base/TRect.h"

namespace Tando {

class ButtonListener;
class CheckboxListener;
class DialogButton;
class EditListener;
class EditWidget;
class GalvorButton;
class GalvorCheckbox;
class GalvorListWidget;
class Graphics;
class Image;
class ListListener;
class SimpleButton;

// A labelled button from a three-state image stacked vertically (null:
// IMAGE_DLG_BUTTON3), sized to one state, in the standard colour sets.
GalvorButton* MakeButton(int id, ButtonListener* listener, const std::wstring& label, Image* image);
// A label-less button whose image holds its own looks, side by side (more
// than one cel column) or stacked. With glow and a single-cell image, the
// whole image is every look and a press adds the additive glow.
GalvorButton* MakeEmbeddedButton(int id, ButtonListener* listener, Image* image, bool glow);
// The image centred in its size grown by the extras.
SimpleButton* MakeSimpleButton(int id, ButtonListener* listener, Image* image, int extraWidth, int extraHeight);
// Cuts the button's component image into three looks (side by side when
// horizontal, else stacked) and gives it the button font in white. A null
// button is left alone.
void SetupButton(DialogButton* button, bool horizontal);

// Style 0: IMAGE_DLG_BUTTON1 with four looks stacked (unchecked, unchecked
// highlighted, checked, checked highlighted). Style 1: IMAGE_DLG_BUTTON2
// with three (no checked highlight).
GalvorCheckbox* MakeCheckbox(int id, CheckboxListener* listener, int style);
// Widened to the label: plus 60 in style 0, 30 otherwise.
GalvorCheckbox* MakeCheckbox2(int id, CheckboxListener* listener, const std::wstring& label, int style);
// As MakeCheckbox2; a checked box stays checked when touched.
GalvorCheckbox* MakeRadioButton(int id, CheckboxListener* listener, const std::wstring& label, int style);

// The field draws no box of its own; its dialog draws one with DrawEditBox.
// A compact field is 64 high, another one 20 more.
EditWidget* CreateEditWidget(int id, EditListener* listener, bool compact);
void SetupEditWidget(EditWidget* field, bool compact);
// The field's frame, shifted up by extraShift, undoing g's translation
// (the dialog that owns the field calls it from its own drawing).
void DrawEditBox(Graphics* g, EditWidget* field, int extraShift);
// Where that frame lies, in the field's own coordinates.
TRect<int> EditBoxRect(const EditWidget* field, int extraShift);

GalvorListWidget* MakeListWidget(int id, ListListener* listener);

} // namespace Tando
