#pragma once

// The listener of the one native text field: the edit widget that has the focus.

namespace Tando {

class EditManagerDelegate {
public:
    virtual ~EditManagerDelegate() = default;

    virtual void EditingEnded() = 0;
    // Whether to replace length characters at start with text (zero-terminated).
    virtual bool ShouldChangeCharacters(int start, int length, const wchar_t* text) = 0;
    // Whether the clear button may empty the field.
    virtual bool ShouldClear() = 0;
};

} // namespace Tando
