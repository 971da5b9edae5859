#pragma once

// Told by a scroll view about its eased scrolls. Owners are never
// deleted through a listener pointer: its destructor is protected.

namespace Tando {

class ScrollWidget;

class ScrollWidgetListener {
public:
    // An eased scroll reached its target.
    virtual void ScrollAnimationFinished(ScrollWidget* /*scrollWidget*/) {}
    // A touch stopped an eased scroll.
    virtual void ScrollAnimationInterrupted(ScrollWidget* /*scrollWidget*/) {}

protected:
    ~ScrollWidgetListener() = default;
};

} // namespace Tando
