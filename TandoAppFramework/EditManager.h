#pragma once

// Minimal form for now: the core's handle on the native text field, without the field itself.

namespace Tando {

class EditManagerDelegate;

class EditManager {
public:
    // The one manager, made on first use with no listener and editing off.
    static EditManager* GetManager();

    EditManager(const EditManager&) = delete;
    EditManager& operator=(const EditManager&) = delete;

    // The listener is not owned.
    void SetDelegate(EditManagerDelegate* delegate);
    bool IsEditing() const;
    void BeginEditing();
    // Forgets the listener and clears the editing flag.
    void EndEditing();

    // The field's reports, passed to the listener; without one, changes and
    // clears are refused.
    void EditingEnded();
    bool ShouldChangeCharacters(int start, int length, const wchar_t* text);
    bool ShouldClear();

private:
    EditManager();

    EditManagerDelegate* mDelegate;
    bool mEditing;
};

} // namespace Tando
