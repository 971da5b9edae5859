#pragma once

// Slides whole screens and panels onto and off the screen in a straight line
// over 7 update steps, and takes out and deletes a widget that slid off when
// asked. The application owns one and advances it once per update step.
//
// The mover does not own the widgets it moves: a widget its owner deletes
// must first be dropped with RemoveWidget (after asking WillRemove, since a
// removing slide deletes the widget itself). Main thread only.

#include "Galvor/UIKit/MovingWidget.h"

#include <list>

namespace Tando {

class Widget;

class WidgetMover {
public:
    static constexpr int SLIDE_STEPS = 7;
    static constexpr int HOLD_UPDATES = 100;

    WidgetMover();
    virtual ~WidgetMover();

    WidgetMover(const WidgetMover&) = delete;
    WidgetMover& operator=(const WidgetMover&) = delete;

    // Slides the widget onto its current place, from the direction's edge,
    // and gives it back updates and input. The first Update moves it.
    void ScrollOn(Widget* widget, WidgetScroll direction);
    // Slides the widget off towards the direction's edge, without updates
    // or input meanwhile; with remove, it is taken out and deleted at the end.
    void ScrollOff(Widget* widget, WidgetScroll direction, bool remove);
    // One step of every slide; finished slides leave the list.
    void Update();
    bool WillRemove(Widget* widget);
    // Forgets the widget's slide; the widget stays where it is.
    void RemoveWidget(Widget* widget);
    // Ends every slide now: widgets of removing slides are taken out and
    // deleted, the others stay where their slide has brought them.
    void Clear();
    // The widget's record; with create, a new one is added when it has none,
    // else null.
    MovingWidget* GetWidgetData(Widget* widget, bool create);

    // In creation order, at most one per widget.
    std::list<MovingWidget> mMovingWidgets;

private:
    // One step of a record; false when its slide has ended.
    bool Step(MovingWidget& record);
    static void RemoveAndDelete(Widget* widget);
};

} // namespace Tando
