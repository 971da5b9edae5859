#pragma once

// Told by a scroll view about its eased scrolls. No virtual destructor: owners
// are never deleted through a listener pointer.

namespace Tando {

class ScrollWidget;

class ScrollWidgetListener {
public:
    // An eased scroll reached its target.
    virtual void ScrollAnimationFinished(ScrollWidget* /*scrollWidget*/) {}
    // A touch stopped an eased scroll.
    virtual void ScrollAnimationInterrupted(ScrollWidget* /*scrollWidget*/) {}
};

} // namespace Tando
