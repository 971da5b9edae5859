#pragma once

// The one native text field as the core sees it. The shell owns the field and
// implements this interface; the core reaches it only through
// GetSharedTextField(). Geometry is in screen points: a frame (0, 0, w, h)
// placed by its centre and turned by a rotation, as the screen shows it; the
// logical rectangle is kept as well, since our field draws itself with the
// framework's renderer.
//
// The field reports back through the bridge's text-entry functions: each
// proposed change (TandoAppBridge_ShouldChangeCharacters), the clear button
// (TandoAppBridge_EditShouldClear) and the end of editing
// (TandoAppBridge_EditingEnded).

#include "TandoAppFramework/Base/TRect.h"

#include <string>

namespace Tando {

class Font;
class Graphics;

class TextField {
public:
    virtual ~TextField() = default;

    virtual std::wstring GetText() const = 0;
    virtual void SetText(const std::wstring& text) = 0;

    virtual void SetFrame(float x, float y, float width, float height) = 0;
    virtual void SetCenter(float x, float y) = 0;
    // Radians; 0 is the identity.
    virtual void SetRotation(float angle) = 0;
    virtual void SetLogicalRect(const TRect<int>& rect) = 0;
    // Channels 0 to 1.
    virtual void SetTextColor(float red, float green, float blue, float alpha) = 0;
    virtual void SetBackgroundColor(float red, float green, float blue, float alpha) = 0;
    // Not owned; the field draws its text with it. Null draws no text.
    virtual void SetFont(Font* font) = 0;
    // Platform codes, kept as given.
    virtual void SetKeyboardType(int type) = 0;
    virtual void SetAutoCapitalizationType(int type) = 0;
    virtual void SetBorderStyle(int style) = 0;
    virtual void SetReturnKeyType(int type) = 0;
    virtual void SetEnablesReturnKeyAutomatically(bool automatic) = 0;

    // Shown: takes typed text and draws itself. Hiding a shown field ends
    // its editing, which it reports.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // Draws the field over its logical rectangle; g is untranslated.
    virtual void Draw(Graphics* g) = 0;
};

// The registered platform back end's field (PlatformBackend.h); null where
// there is none.
TextField* GetSharedTextField();

} // namespace Tando
