/*
 * Keeps the text being edited and offers each keystroke to the core before changing it. SDL events
 * enter through HandleEvent, which turns them into a proposed replacement; the core may refuse it,
 * or change the field while answering. Events are taken and the field is drawn only between Show
 * and Hide, and ending an edit is reported to the core once.
 */
#include "LinuxShell/NativeTextField.h"

#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

#include <cmath>
#include <cstring>

namespace {

Tando::Color ToColor(float red, float green, float blue, float alpha)
{
    // The negated test also sends NaN to 0, so lround never sees it. In between, 0.5 gives 127.5,
    // which rounds to 128.
    auto channel = [](float v) {
        if (!(v > 0.0f))
            return 0;
        if (v >= 1.0f)
            return 255;
        return static_cast<int>(std::lround(v * 255.0f));
    };
    return Tando::Color(channel(red), channel(green), channel(blue), channel(alpha));
}

// SDL hands typed text as UTF-8; bytes that do not decode are dropped.
std::wstring DecodeUtf8(const char* text)
{
    std::wstring out;
    int left = static_cast<int>(std::strlen(text));
    while (left > 0) {
        wchar_t ch = 0;
        const char* before = text;
        int used = GetUTF8Char(&text, left, &ch);
        if (used <= 0) {
            // Steps exactly one byte past the failed position, wherever the decoder left the
            // pointer, so the loop always advances and can pick up at the next good character.
            text = before + 1;
            left -= 1;
            continue;
        }
        left -= used;
        out.push_back(ch);
    }
    return out;
}

} // namespace

NativeTextField* NativeTextField::Get()
{
    static NativeTextField field;
    return &field;
}

void NativeTextField::SetFrame(float x, float y, float width, float height)
{
    mFrame = Tando::TRect<float>(x, y, width, height);
}

void NativeTextField::SetCenter(float x, float y)
{
    mCenterX = x;
    mCenterY = y;
}

void NativeTextField::SetTextColor(float red, float green, float blue, float alpha)
{
    mTextColor = ToColor(red, green, blue, alpha);
}

void NativeTextField::SetBackgroundColor(float red, float green, float blue, float alpha)
{
    mBackgroundColor = ToColor(red, green, blue, alpha);
}

void NativeTextField::Show()
{
    if (mShown)
        return;
    mShown = true;
    SDL_StartTextInput();
}

void NativeTextField::Hide()
{
    if (!mShown)
        return;
    // Cleared before the core is told, so a Hide called from inside that report returns at once
    // instead of reporting twice.
    mShown = false;
    SDL_StopTextInput();
    TandoAppBridge_EditingEnded();
}

void NativeTextField::ProposeChange(int location, int length, const std::wstring& replacement)
{
    if (!TandoAppBridge_ShouldChangeCharacters(location, length, replacement.c_str()))
        return;
    // The core may have replaced or hidden the field from inside its answer.
    if (location > static_cast<int>(mText.size()))
        location = static_cast<int>(mText.size());
    // A start beyond the end would throw, hence the clamp; a length beyond it is merely cut. If
    // Backspace on "abc" proposes (2, 1) and the core sets "a" meanwhile, the start becomes 1 and
    // nothing is erased.
    mText.replace(static_cast<size_t>(location), static_cast<size_t>(length), replacement);
}

bool NativeTextField::HandleEvent(const SDL_Event& event)
{
    if (!mShown)
        return false;
    if (event.type == SDL_TEXTINPUT) {
        std::wstring typed = DecodeUtf8(event.text.text);
        // There is no movable caret: typing appends and Backspace takes the last character.
        if (!typed.empty())
            ProposeChange(static_cast<int>(mText.size()), 0, typed);
        return true;
    }
    if (event.type != SDL_KEYDOWN)
        return false;
    switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE:
        if (!mText.empty())
            ProposeChange(static_cast<int>(mText.size()) - 1, 1, std::wstring());
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // A return key enabled only with text does nothing on an empty field.
        if (mReturnKeyAutomatic && mText.empty())
            return true;
        Hide();
        return true;
    default: return false;
    }
}

void NativeTextField::Draw(Tando::Graphics* g)
{
    if (!mShown)
        return;
    const Tando::TRect<int>& r = mLogicalRect;
    Tando::Graphics field(*g);
    field.ClipRect(r);
    field.SetColor(mBackgroundColor);
    field.FillRect(r);

    int textX = r.mX + 4;
    int caretHeight = r.mHeight / 2;
    int baseline = r.mY + r.mHeight / 2;
    if (mFont) {
        // In a field 100 wide, a text of 120 exceeds the 90 available and starts 30 further left.
        // The caret then stands at 95, just where a text of exactly 90 puts it.
        int width = mFont->StringWidth(mText);
        // Keep the end of a long text, where typing happens, in view.
        if (width > r.mWidth - 10)
            textX -= width - (r.mWidth - 10);
        baseline = r.mY + (r.mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent();
        field.SetFont(mFont);
        field.SetColor(mTextColor);
        field.DrawString(mText, textX, baseline);
        textX += width;
        caretHeight = mFont->GetHeight();
    }
    field.SetColor(mTextColor);
    field.FillRect(textX + 1, r.mY + (r.mHeight - caretHeight) / 2, 2, caretHeight);
    if (mBorderStyle != 0)
        field.DrawRect(r.mX, r.mY, r.mWidth - 1, r.mHeight - 1);
}

bool NativeTextField_HandleEvent(const SDL_Event& event)
{
    return NativeTextField::Get()->HandleEvent(event);
}
