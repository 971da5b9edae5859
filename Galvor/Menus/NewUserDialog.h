#pragma once

// The dialog in which the player types a profile name: a certificate with
// today's date when a profile is created (dialog 10), a plain game dialog
// when one is renamed (dialog 20). The return key submits the name as the
// dialog's affirmative button; the application checks it and, for a new
// profile, has the certificate stamped approved, after which the dialog
// closes itself.

#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/EditListener.h"

#include <string>

namespace Tando {

class EditWidget;
class MenuApp;
class Graphics;
class WidgetManager;

class NewUserDialog : public GalvorDialog, public EditListener {
public:
    static constexpr int MAX_NAME_CHARS = 7;
    static constexpr int STAMP_END = 130;

    // The rename form or the new-user form, with the certificate or without.
    struct Form {
        bool rename = false;
        bool certificate = false;
    };
    NewUserDialog(MenuApp* app, const Form& form);
    ~NewUserDialog() override;

    // The typed name as narrow text, one byte a character: leading blanks
    // dropped, runs of blanks cut to one, a trailing blank removed.
    std::string GetName() const;
    void SetName(const std::wstring& name);
    void DoApproved() { mApproved = true; }
    // Gives the name field the keyboard again.
    void FocusName();

    // The local date written by a format of 'd', 'm' and 'y' (any case);
    // other characters pass through.
    static std::wstring FormatDate(const std::wstring& format, int day, int month, int year);

    void EditWidgetText(int id, const std::wstring& text) override;
    bool AllowChar(int id, wchar_t ch) override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyboardDidHide(TRect<int>& rect) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    using Dialog::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    int GetPreferredHeight(int width) override;

    MenuApp* mApp;
    EditWidget* mNameField; // owned; a top-level widget while the dialog is up
    bool mCertificate;
    std::wstring mDateText;
    int mStampTimer = 0;
    bool mFocusPending = false;
    bool mApproved = false;
    int mFocusDelay = 2;

private:
    // The y the dialog rests at, or last rested at while it slides off: the
    // text box's correction is taken from it, so that the box keeps to its
    // field while the dialog slides.
    int RestY() const;
    int mRestY = 0;
};

} // namespace Tando
