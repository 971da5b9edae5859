#pragma once

// Told by an edit widget: the final text when editing ends, and questions on
// each proposed change. Every call carries the id the owner gave the widget.
// Owners are never deleted through a listener pointer: its destructor is
// protected.

#include <string>

namespace Tando {

class EditListener {
public:
    // Editing ended; text is the widget's final text.
    virtual void EditWidgetText(int /*id*/, const std::wstring& /*text*/) {}
    virtual bool AllowChar(int /*id*/, wchar_t /*ch*/) { return true; }
    // Whether the widget's text may become this.
    virtual bool AllowText(int /*id*/, const std::wstring& /*text*/) { return true; }
    // Whether the field's clear button may empty it.
    virtual bool ShouldClear() { return true; }

protected:
    ~EditListener() = default;
};

} // namespace Tando
