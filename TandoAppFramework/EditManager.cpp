// Minimal form for now: the core's handle on the native text field, without the field itself.

#include "TandoAppFramework/EditManager.h"

#include "TandoAppFramework/EditManagerDelegate.h"

namespace Tando {

EditManager* EditManager::GetManager()
{
    // A function-local static is built once, even with concurrent first calls, and callers must
    // not delete it.
    static EditManager manager;
    return &manager;
}

EditManager::EditManager() : mDelegate(nullptr), mEditing(false) {}

void EditManager::SetDelegate(EditManagerDelegate* delegate)
{
    mDelegate = delegate;
}

bool EditManager::IsEditing() const
{
    return mEditing;
}

void EditManager::BeginEditing()
{
    mEditing = true;
}

void EditManager::EndEditing()
{
    // The next editing session has to call SetDelegate again, since BeginEditing only sets the
    // flag.
    mDelegate = nullptr;
    mEditing = false;
}

void EditManager::EditingEnded()
{
    // This only passes the report on; mEditing stays set until EndEditing is called.
    if (mDelegate)
        mDelegate->EditingEnded();
}

bool EditManager::ShouldChangeCharacters(int start, int length, const wchar_t* text)
{
    return mDelegate ? mDelegate->ShouldChangeCharacters(start, length, text) : false;
}

bool EditManager::ShouldClear()
{
    return mDelegate ? mDelegate->ShouldClear() : false;
}

} // namespace Tando
