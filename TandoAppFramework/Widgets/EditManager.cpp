/*
 * Forwards placement, text and styling to the shared native text field, and sends the field's
 * reports back to the current delegate. An edit widget fills and styles the field, registers
 * itself with SetDelegate and then calls BeginEditing; EndEditing undoes this. The field is
 * fetched anew in each call and may be null, in which case setters do nothing and getters return
 * empty text or zero.
 */
#include "TandoAppFramework/Widgets/EditManager.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Widgets/EditManagerDelegate.h"
#include "TandoAppFramework/Widgets/TextField.h"

#include <algorithm>
#include <numbers>

namespace Tando {

EditManager* EditManager::GetManager()
{
    static EditManager manager;
    return &manager;
}

EditManager::EditManager()
    : mDelegate(nullptr),
      mEditing(false)
{
}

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
    // Set even when there is no field to show, so IsEditing tells what was asked for, not what is
    // on screen.
    mEditing = true;
    if (TextField* field = GetSharedTextField())
        field->Show();
}

void EditManager::EndEditing()
{
    // Has to come before Hide: a report sent by the field while it is being hidden would otherwise
    // reach the widget through EditingEnded.
    mDelegate = nullptr;
    if (TextField* field = GetSharedTextField()) {
        field->SetRotation(0.0f);
        // The font belongs to the widget that edited.
        field->SetFont(nullptr);
        field->Hide();
    }
    mEditing = false;
}

const wchar_t* EditManager::GetText()
{
    static wchar_t buffer[kMaxTextChars + 1];
    buffer[0] = 0;
    if (TextField* field = GetSharedTextField()) {
        std::wstring text = field->GetText();
        // The buffer has one place more than the limit, for the terminator: a text of 300
        // characters is cut to 255 and the zero goes to index 255.
        size_t count = std::min(text.size(), static_cast<size_t>(kMaxTextChars));
        std::copy_n(text.begin(), count, buffer);
        buffer[count] = 0;
    }
    return buffer;
}

int EditManager::GetTextLength()
{
    TextField* field = GetSharedTextField();
    if (!field)
        return 0;
    int units = 0;
    for (wchar_t ch : field->GetText())
        units += static_cast<uint32_t>(ch) > 0xFFFF ? 2 : 1;
    return units;
}

void EditManager::SetText(const std::wstring& text)
{
    if (TextField* field = GetSharedTextField())
        field->SetText(text);
}

void EditManager::SetBounds(int x, int y, int width, int height)
{
    TextField* field = GetSharedTextField();
    if (!field)
        return;
    // The frame carries just the size; the position on the screen is set through the centre
    // further down.
    field->SetFrame(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    field->SetLogicalRect(TRect<int>(x, y, width, height));

    float centerX = static_cast<float>(x + width / 2);
    float centerY = static_cast<float>(y + height / 2);
    float screenX = centerX;
    float screenY = centerY;
    float scale = 1.0f;
    float angle = 0.0f;
    if (gTandoAppBase) {
        gTandoAppBase->MapLogicalPointToScreenPoint(centerX, centerY, &screenX, &screenY);
        // The smaller side is used so that the scale does not depend on how the screen is turned.
        // At 640 the scale is 2, and a centre at screen x 320 is handed over as 160. Above 767 it
        // stays 1, and the test against zero keeps the divisions below valid.
        int smaller = std::min(gTandoAppBase->mWidth, gTandoAppBase->mHeight);
        if (smaller <= 767 && smaller > 0)
            scale = static_cast<float>(smaller) / 320.0f;
        // Orientation 2 is a half turn, 3 and 4 are quarter turns in opposite directions, and
        // other values leave the field upright.
        switch (gTandoAppBase->mOrientation) {
        case 2: angle = std::numbers::pi_v<float>; break;
        case 3: angle = std::numbers::pi_v<float> / 2.0f; break;
        case 4: angle = -std::numbers::pi_v<float> / 2.0f; break;
        default: break;
        }
    }
    field->SetCenter(screenX / scale, screenY / scale);
    field->SetRotation(angle);
}

void EditManager::SetTextColor(const Color& color)
{
    // The field takes components from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
    if (TextField* field = GetSharedTextField())
        field->SetTextColor(color.mRed / 255.0f, color.mGreen / 255.0f, color.mBlue / 255.0f, color.mAlpha / 255.0f);
}

void EditManager::SetBackgroundColor(const Color& color)
{
    if (TextField* field = GetSharedTextField())
        field->SetBackgroundColor(color.mRed / 255.0f, color.mGreen / 255.0f, color.mBlue / 255.0f,
                                  color.mAlpha / 255.0f);
}

void EditManager::SetFont(Font* font)
{
    if (TextField* field = GetSharedTextField())
        field->SetFont(font);
}

void EditManager::SetKeyboardType(KEYBOARD_TYPE type)
{
    if (TextField* field = GetSharedTextField())
        field->SetKeyboardType(type);
}

void EditManager::SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type)
{
    if (TextField* field = GetSharedTextField())
        field->SetAutoCapitalizationType(type);
}

void EditManager::SetBorderStyle(EDIT_BORDER_STYLE style)
{
    if (TextField* field = GetSharedTextField())
        field->SetBorderStyle(style);
}

void EditManager::SetReturnKeyType(RETURN_KEY_TYPE type)
{
    if (TextField* field = GetSharedTextField())
        field->SetReturnKeyType(type);
}

void EditManager::SetEnablesReturnKeyAutomatically(bool automatic)
{
    if (TextField* field = GetSharedTextField())
        field->SetEnablesReturnKeyAutomatically(automatic);
}

void EditManager::DrawTextField(Graphics* g)
{
    TextField* field = GetSharedTextField();
    if (field && field->IsShown())
        field->Draw(g);
}

void EditManager::EditingEnded()
{
    if (mDelegate)
        mDelegate->EditingEnded();
}

bool EditManager::ShouldChangeCharacters(int start, int length, const wchar_t* text)
{
    // A null text is passed on as an empty string, so the delegate can rely on a terminated one.
    return mDelegate ? mDelegate->ShouldChangeCharacters(start, length, text ? text : L"") : false;
}

bool EditManager::ShouldClear()
{
    return mDelegate ? mDelegate->ShouldClear() : false;
}

} // namespace Tando
