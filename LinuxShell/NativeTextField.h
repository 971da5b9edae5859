#pragma once

// The one native text field of the Linux shell: typed text comes from SDL's
// text input, Backspace and Return from key presses, and the field draws
// itself with the framework's renderer over the logical rectangle it was
// given. It implements the core's TextField; the core reaches it through
// Tando::GetSharedTextField(). Main thread only.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Widgets/TextField.h"

#include <SDL.h>

#include <string>

class NativeTextField : public Tando::TextField {
public:
    // The field, made on first use, hidden and empty.
    static NativeTextField* Get();

    std::wstring GetText() const override { return mText; }
    void SetText(const std::wstring& text) override { mText = text; }
    void SetFrame(float x, float y, float width, float height) override;
    void SetCenter(float x, float y) override;
    void SetRotation(float angle) override { mRotation = angle; }
    void SetLogicalRect(const Tando::TRect<int>& rect) override { mLogicalRect = rect; }
    void SetTextColor(float red, float green, float blue, float alpha) override;
    void SetBackgroundColor(float red, float green, float blue, float alpha) override;
    void SetFont(Tando::Font* font) override { mFont = font; }
    void SetKeyboardType(int type) override { mKeyboardType = type; }
    void SetAutoCapitalizationType(int type) override { mAutoCapitalizationType = type; }
    void SetBorderStyle(int style) override { mBorderStyle = style; }
    void SetReturnKeyType(int type) override { mReturnKeyType = type; }
    void SetEnablesReturnKeyAutomatically(bool automatic) override { mReturnKeyAutomatic = automatic; }
    // Starts SDL's text input.
    void Show() override;
    // Stops SDL's text input and reports the end of editing if it was shown.
    void Hide() override;
    bool IsShown() const override { return mShown; }
    void Draw(Tando::Graphics* g) override;

    // Typed text, Backspace and Return while shown; true when the event was
    // the field's.
    bool HandleEvent(const SDL_Event& event);

    // What the core set, for the shell and its tests.
    Tando::TRect<float> mFrame;
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    float mRotation = 0.0f;
    Tando::TRect<int> mLogicalRect;
    Tando::Color mTextColor{0, 0, 0, 255};
    Tando::Color mBackgroundColor{255, 255, 255, 255};
    int mKeyboardType = 6;
    int mAutoCapitalizationType = 0;
    int mBorderStyle = 0;
    int mReturnKeyType = 0;
    bool mReturnKeyAutomatic = false;

private:
    NativeTextField() = default;

    // Offers the change to the core and applies it when accepted.
    void ProposeChange(int location, int length, const std::wstring& replacement);

    std::wstring mText;
    Tando::Font* mFont = nullptr; // not owned
    bool mShown = false;
};

// For the shell's event loop: hands an SDL event to the field; true when the
// field used it (the loop should then not pass it on).
bool NativeTextField_HandleEvent(const SDL_Event& event);
