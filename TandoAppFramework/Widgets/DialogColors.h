#pragma once

namespace Tando {

// The colours (red, green, blue) dialogs start from: header, body, footer,
// button caption, button caption hovered, plain frame fill, plain frame
// outline. An application keeps one set for its dialogs: a dialog built
// without a button image turns rows 3 and 4 black for itself and every
// dialog built after it.
struct DialogColors {
    int mRows[7][3] = {
        {255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {255, 255, 255},
        {255, 255, 255}, {80, 80, 80},  {255, 255, 255},
    };
};

} // namespace Tando
