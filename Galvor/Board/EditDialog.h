#pragma once

// A small game dialog that asks for one line of text: a header, a prompt
// line, a text field and yes and no buttons. It glides to the top edge of
// the screen and only then gives its field the keyboard. Return in the field
// answers as the yes button does; the listener reads the text with
// GetString.

#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/EditListener.h"

#include <string>

namespace Tando {

class EditWidget;
class Graphics;
class WidgetManager;

class EditDialog : public GalvorDialog, public EditListener {
public:
    // The field's character limits with and without the filter.
    static constexpr int FILTERED_MAX_CHARS = 12;
    static constexpr int MAX_CHARS = 32;

    // filter: only letters, digits and blanks are taken.
    EditDialog(int id, const std::wstring& header, const std::wstring& prompt, bool filter);
    ~EditDialog() override;

    void SetString(const std::wstring& text);
    std::wstring GetString() const;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    bool AllowChar(int id, wchar_t ch) override;
    void EditWidgetText(int id, const std::wstring& text) override;

    EditWidget* mEditWidget; // owned; a top-level widget while the dialog is up
    bool mFilter;
    std::wstring mPrompt;
    bool mFocusPending = true;
    int mEditOffsetY = 0; // extra drop of the field
};

} // namespace Tando
