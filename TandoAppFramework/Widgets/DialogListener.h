#pragma once

// Told by dialogs when one of their own buttons (ids 1000 and 1001) is pressed
// or released. Owners are never deleted through it: its destructor is protected.

namespace Tando {

class DialogListener {
public:
    virtual void DialogButtonPress(int /*dialogId*/, int /*buttonId*/) {}
    // Release on one of the dialog's buttons: the dialog's answer.
    virtual void DialogButtonDepress(int /*dialogId*/, int /*buttonId*/) {}

protected:
    ~DialogListener() = default;
};

} // namespace Tando
