#pragma once

// The core's handle on the one native text field: places, fills, styles, shows
// and hides it, remembers whether editing is under way, and passes the
// field's questions and its end-of-editing report to one listener (the edit
// widget that has the focus). Main thread only.

#include "TandoAppFramework/Base/Color.h"

#include <string>

namespace Tando {

class EditManagerDelegate;
class Graphics;
class Font;

// Platform codes handed to the field unchanged.
typedef int KEYBOARD_TYPE;
typedef int AUTO_CAPITALIZATION_TYPE;
typedef int EDIT_BORDER_STYLE;
typedef int RETURN_KEY_TYPE;

class EditManager {
public:
    // Characters GetText returns at most.
    static constexpr int kMaxTextChars = 255;

    // The one manager, made on first use with no listener and editing off.
    static EditManager* GetManager();

    EditManager(const EditManager&) = delete;
    EditManager& operator=(const EditManager&) = delete;

    // The listener is not owned.
    void SetDelegate(EditManagerDelegate* delegate);
    EditManagerDelegate* GetDelegate() const { return mDelegate; }
    bool IsEditing() const;
    // Sets the flag and shows the field.
    void BeginEditing();
    // Forgets the listener, hides the field (its end-of-editing report then
    // reaches nobody), and clears the editing flag.
    void EndEditing();

    // The field's text, zero-terminated, in a buffer shared by all callers and
    // overwritten by the next call; longer texts are cut to kMaxTextChars.
    const wchar_t* GetText();
    // The field's length in 16-bit units, as the platform counts it.
    int GetTextLength();
    void SetText(const std::wstring& text);
    // Places the field over a logical rectangle.
    void SetBounds(int x, int y, int width, int height);
    void SetTextColor(const Color& color);
    void SetBackgroundColor(const Color& color);
    // Not owned: the font the field draws with (ours has no system fonts).
    void SetFont(Font* font);
    void SetKeyboardType(KEYBOARD_TYPE type);
    void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type);
    void SetBorderStyle(EDIT_BORDER_STYLE style);
    void SetReturnKeyType(RETURN_KEY_TYPE type);
    void SetEnablesReturnKeyAutomatically(bool automatic);
    // Draws the field while it is shown; g is untranslated.
    void DrawTextField(Graphics* g);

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
