#pragma once

// What the profile dialog asks of the application: closing it, and opening
// the rename, delete-confirmation and create-profile dialogs over it. The
// application implements it; tests drive the dialog through their own.

#include <string>

namespace Tando {

class UserDialogHost {
public:
    virtual void FinishUserDialog(bool ok) = 0;
    virtual void DoRenameUserDialog(const std::string& name) = 0;
    virtual void DoConfirmDeleteUserDialog(const std::string& name) = 0;
    virtual void DoCreateUserDialog() = 0;

protected:
    ~UserDialogHost() = default;
};

} // namespace Tando
