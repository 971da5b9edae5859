#pragma once

// The push button a dialog makes for itself, drawn as a nine-part box from
// its component image (or, without one, as a plain push button).

#include "TandoAppFramework/Widgets/ButtonWidget.h"

namespace Tando {

// Default colours (red, green, blue) of dialog buttons, numbered as a push
// button's.
extern const int gDialogButtonColors[6][3];

class DialogButton : public ButtonWidget {
public:
    Image* mComponentImage; // nine-part box; not owned
    int mPressTranslateX;   // shift of the drawing while pressed
    int mPressTranslateY;
    int mTextOffsetX; // caption offset
    int mTextOffsetY;

    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
};

} // namespace Tando
