#pragma once

// One widget's slide on or off the screen, as the widget mover keeps it.

#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class Widget;

// The edge a slide comes in from (slide-on) or leaves towards (slide-off).
enum WidgetScroll {
    WIDGET_SCROLL_NONE = 0,  // stays in place
    WIDGET_SCROLL_LEFT = 1,  // on from the right edge, off past the left: moves leftwards
    WIDGET_SCROLL_RIGHT = 2, // on from the left edge, off past the right: moves rightwards
    WIDGET_SCROLL_DOWN = 3,  // on from the top edge, off past the bottom: moves downwards
    WIDGET_SCROLL_UP = 4,    // on from the bottom edge, off past the top: moves upwards
    WIDGET_SCROLL_HOLD = 5,  // no motion: held in front for 100 updates
};

struct MovingWidget {
    Widget* mWidget = nullptr; // not owned, unless a removing slide deletes it at its end
    int mCountdown = 0;        // steps left; 7 when a slide starts
    bool mRemove = false;      // at the end, take the widget out of the tree and delete it
    TandoVector2 mFrom;        // top-left corners
    TandoVector2 mTo;
    WidgetScroll mKind = WIDGET_SCROLL_NONE;
    int mTicks = 0; // updates since the record was made
};

} // namespace Tando
