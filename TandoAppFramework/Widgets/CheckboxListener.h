#pragma once

// Told by check boxes. Owners are never deleted through it: its destructor is protected.

namespace Tando {

class CheckboxListener {
public:
    // A touch-down toggled the box, or its state was set with the tell flag
    // (even when the state did not change).
    virtual void CheckboxChecked(int /*id*/, bool /*checked*/) {}

protected:
    ~CheckboxListener() = default;
};

} // namespace Tando
