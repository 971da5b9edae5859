#pragma once

// The single-line text entry box. It does no keyboard handling of its own:
// while it has the focus, the one shared native text field (through
// EditManager) is placed over it and edits, asking the widget about every
// change; the widget keeps its own copy of the text, enforces the length
// limit and asks its owner about each character and each resulting text.
// Without the focus the widget draws its text itself.

#include "TandoAppFramework/Widgets/EditManager.h"
#include "TandoAppFramework/Widgets/EditManagerDelegate.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <string>

namespace Tando {

class EditListener;
class Font;

class EditWidget : public Widget, public EditManagerDelegate {
public:
    // The priority of the overlay in which the native field draws itself
    // while editing: above every ordinary overlay.
    static constexpr int kTextFieldOverlayPriority = 0x40000000;

    int mId; // passed back to the listener
    std::wstring mText;
    std::wstring mPasswordDisplayText; // cached mask shown instead of mText
    Font* mFont;                       // owned copy
    EditListener* mListener;           // the owner; not owned
    int mMaxChars;                     // 0 or less: no limit
    wchar_t mPasswordChar;             // 0: show the text
    bool mEditing;                     // the native field edits for this widget
    bool mReturnKeyAlwaysEnabled;      // false: return enabled only while there is text
    KEYBOARD_TYPE mKeyboardType;
    AUTO_CAPITALIZATION_TYPE mAutoCapitalizationType;
    EDIT_BORDER_STYLE mBorderStyle;
    RETURN_KEY_TYPE mReturnKeyType;

    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g, int priority) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override;
    bool WantsFocus() override;
    void GotFocus() override;
    void LostFocus() override;

    // Keeps a Duplicate of the font, dropping the previous copy.
    virtual void SetFont(Font* font);
    virtual void SetText(const std::wstring& text);
    // mText, or the mask of the same length when mPasswordChar is set.
    const std::wstring& GetDisplayString();

    // The native field's reports (through EditManager).
    void EditingEnded() override;
    bool ShouldChangeCharacters(int location, int length, const wchar_t* replacement) override;
    bool ShouldClear() override;
};

} // namespace Tando
