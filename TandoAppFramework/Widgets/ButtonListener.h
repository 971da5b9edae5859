#pragma once

// Told by push buttons, dialog buttons and link buttons. Every call carries the
// id the owner gave the button, so one owner can serve many buttons. Owners are
// never deleted through a listener pointer: its destructor is protected.

namespace Tando {

class ButtonListener {
public:
    virtual void ButtonPress(int /*id*/) {}
    // Touch-down on the button; a finger gives click count 1.
    virtual void ButtonPress(int id, int /*clickCount*/) { ButtonPress(id); }
    // Release over the button: the button's action.
    virtual void ButtonDepress(int /*id*/) {}
    // Every update tick while the button is held with the finger over it.
    virtual void ButtonDownTick(int /*id*/) {}
    virtual void ButtonMouseEnter(int /*id*/) {}
    virtual void ButtonMouseLeave(int /*id*/) {}
    // Hover movement, in button coordinates.
    virtual void ButtonMouseMove(int /*id*/, int /*x*/, int /*y*/) {}

protected:
    ~ButtonListener() = default;
};

} // namespace Tando
