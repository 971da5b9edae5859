/*
 * Asks for a profile name in one of two forms: a certificate with the date and an approval stamp,
 * or a plain dialog for renaming. The name field is a widget of its own, handed to the widget
 * manager beside the dialog, so the dialog has to place, add, remove and delete it itself. A
 * finished entry goes to the application through EditWidgetText. Once mApproved is set, Update
 * runs the stamp's timer and then leads to the main menu, while DrawOverlay shows the stamp
 * landing.
 */
#include "Galvor/Menus/NewUserDialog.h"

#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerFile.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/EditWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>
#include <cwctype>

namespace Tando {

namespace {

// The hint under the certificate's name line, in the certificate's ink.
constexpr int NEWUSER_HINT_COLOR = 0x8A5A20;
constexpr int NEWUSER_HINT_GAP = 6;
// Between the rename field's text box and the panel's sides.
constexpr int NEWUSER_BOX_GAP = 8;

std::wstring NewUserText(MenuApp* app, int id, const wchar_t* fallback)
{
    return app ? app->mLocTable.GetString(id, fallback) : std::wstring(fallback);
}

// The approved stamp shrinks onto the card over this many updates.
constexpr int NEWUSER_STAMP_LANDING = 20;

} // namespace

NewUserDialog::NewUserDialog(MenuApp* app, const Form& form)
    : GalvorDialog(form.rename ? DIALOG_RENAME_USER : DIALOG_NEW_USER, true,
                   NewUserText(app, form.rename ? 324 : 325, form.rename ? L"Rename User" : L"New User"),
                   NewUserText(app, 326, L"Please enter your name."), L"", 2),
      mApp(app),
      mNameField(nullptr),
      mCertificate(form.certificate)
{
    // The certificate form takes its picture's width; if that picture is not loaded, it keeps the
    // plain form's width.
    int width = Tando::Layout().NEWUSER_NOCERTIFICATE_W;
    if (form.certificate && Res().IMAGE_CERTIFICATE)
        width = Res().IMAGE_CERTIFICATE->GetWidth();
    mWidth = width;

    mNameField = CreateEditWidget(0, this, form.certificate);
    mNameField->mReturnKeyAlwaysEnabled = false;
    mNameField->mMaxChars = MAX_NAME_CHARS;
    mNameField->mAutoCapitalizationType = 1; // each word capitalised
    if (form.certificate) {
        // Without an application the global services give the time. tm_mon counts from 0 and
        // tm_year from 1900, hence the additions below.
        std::tm today = (app ? app->Services() : GetGameServices()).LocalNow();
        mDateText =
            FormatDate(NewUserText(app, 10001, L"m/d/y"), today.tm_mday, today.tm_mon + 1, today.tm_year + 1900);
        if (Res().FONT_PLAIN)
            mNameField->SetFont(Res().FONT_PLAIN);
        mNameField->SetColor(2, Color(0x00, 0x00, 0x60));
        mNameField->SetColor(3, Color(0x00, 0x00, 0x80));
        mNameField->SetColor(4, Color(0xFF, 0xFF, 0xFF));
    }
    // The entry is confirmed from the name field through EditWidgetText, so the base dialog's own
    // buttons are hidden.
    if (mYesButton)
        mYesButton->SetVisible(false);
    if (mNoButton)
        mNoButton->SetVisible(false);
}

NewUserDialog::~NewUserDialog()
{
    RemoveAllWidgets(true, false);
    // The field is not a child of this dialog, so it must leave its manager before it is deleted,
    // or the manager would hold a dangling pointer.
    if (mNameField && mNameField->mManager)
        mNameField->mManager->RemoveWidget(mNameField);
    delete mNameField;
}

// Replaces each y, m or d, in either case, with its plain number and copies other characters:
// "m/d/y" for day 5, month 3, year 2024 gives "3/5/2024", without leading zeros.
std::wstring NewUserDialog::FormatDate(const std::wstring& format, int day, int month, int year)
{
    std::wstring out;
    for (wchar_t c : format) {
        switch (std::towlower(static_cast<wint_t>(c))) {
        case L'y': out += std::to_wstring(year); break;
        case L'm': out += std::to_wstring(month); break;
        case L'd': out += std::to_wstring(day); break;
        default: out += c; break;
        }
    }
    return out;
}

std::string NewUserDialog::GetName() const
{
    std::wstring squeezed;
    // Starting with a space makes leading spaces count as repeats, so they are dropped. "  Ann
    // Lee  " becomes "Ann Lee " in the loop, and the one trailing space left is taken off after
    // it.
    wchar_t previous = L' ';
    for (wchar_t c : mNameField->mText) {
        if (c != L' ' || previous != L' ')
            squeezed += c;
        previous = c;
    }
    if (!squeezed.empty() && squeezed.back() == L' ')
        squeezed.pop_back();
    // One byte a character, as profile names are kept.
    return PlayerFile::NarrowName(squeezed);
}

void NewUserDialog::SetName(const std::wstring& name)
{
    mNameField->SetText(name);
}

void NewUserDialog::FocusName()
{
    if (mNameField->mManager)
        mNameField->mManager->SetFocus(mNameField);
}

// The application hears of the finished entry as if a button had been pressed: it gets this
// dialog's id, which tells a new user from a rename, and the number 1000.
void NewUserDialog::EditWidgetText(int, const std::wstring&)
{
    if (mApp)
        mApp->DialogButtonDepress(mId, 1000);
}

bool NewUserDialog::AllowChar(int, wchar_t ch)
{
    // The caret is turned down first, so it stays out whatever isalnum answers.
    if (ch == L'^')
        return false;
    return ch == L' ' || isalnum(ch);
}

void NewUserDialog::AddedToManager(WidgetManager* manager)
{
    GalvorDialog::AddedToManager(manager);
    // The field joins the manager after the dialog itself. Focus is only noted as pending here,
    // because Update gives it once the dialog has stopped sliding.
    manager->AddWidget(mNameField);
    mFocusPending = true;
}

void NewUserDialog::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mNameField);
}

int NewUserDialog::GetPreferredHeight(int width)
{
    // The certificate's height is its picture's alone; the plain form adds padding to the base
    // dialog's height, which makes room for the name field.
    if (mCertificate && Res().IMAGE_CERTIFICATE)
        return Res().IMAGE_CERTIFICATE->GetHeight();
    return GalvorDialog::GetPreferredHeight(width) + Tando::Layout().NEWUSER_NOCERTIFICATE_PADDING_H;
}

void NewUserDialog::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
    if (mCertificate) {
        // The X here is used without mX, unlike in the plain form below, while the Y is counted
        // from the dialog's top.
        mNameField->Resize(
            Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_X, mY + Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_Y,
            Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_W, Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_H);
        return;
    }
    // The fixed place puts the field's text box 3 px inside the frame's
    // outer edge, across both rims: the field comes in until its box stands
    // inside the panel the rims hold.
    const int boxLeft = Tando::Layout().DIALOG_EDIT_BOX_PAD_X;
    // The pad's width covers both sides of the box, so taking off the left part leaves the right
    // one.
    const int boxRight = Tando::Layout().DIALOG_EDIT_BOX_PAD_W - Tando::Layout().DIALOG_EDIT_BOX_PAD_X;
    const int panelLeft = mContentInsets.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT;
    const int panelRight = mWidth - mContentInsets.mRight - Tando::Layout().DIALOG_FILL_MARGIN_RIGHT;
    // The left edge is the further right of the fixed place and the panel's limit. With a panel
    // starting at 20 and a box reaching 10 past the field, the limit is 20 + 8 + 10 = 38, so a
    // fixed place of 30 gives way to 38.
    const int left = std::max(Tando::Layout().NEWUSER_NOCERTIFICATE_NAME_EDIT_X, panelLeft + NEWUSER_BOX_GAP + boxLeft);
    // The layout's W is what the field falls short of the dialog's width: X 30, W 60 and a dialog
    // 400 wide put the right edge at 370, unless the panel's limit comes first.
    const int right = std::min(Tando::Layout().NEWUSER_NOCERTIFICATE_NAME_EDIT_X + mWidth -
                                   Tando::Layout().NEWUSER_NOCERTIFICATE_NAME_EDIT_W,
                               panelRight - NEWUSER_BOX_GAP - boxRight);
    // In a very narrow dialog the two limits can cross, and the width then stops at 0 instead of
    // turning negative.
    mNameField->Resize(mX + left, mY + Tando::Layout().NEWUSER_NOCERTIFICATE_NAME_EDIT_Y, std::max(0, right - left),
                       Tando::Layout().NEWUSER_NOCERTIFICATE_NAME_EDIT_H);
}

// At rest this is the current place, and while sliding in it is where the slide ends. While
// leaving, the scroll target is no longer the resting place, so the value Update last remembered
// is used.
int NewUserDialog::RestY() const
{
    if (!IsScrolling())
        return mY;
    return mLeaving ? mRestY : mScrollTarget;
}

void NewUserDialog::Update()
{
    // Frozen as soon as the dialog starts to leave, so RestY does not follow the slide out.
    if (!mLeaving)
        mRestY = RestY();
    // The field follows the certificate while it slides.
    if (mCertificate)
        mNameField->Resize(mNameField->mX, mY + Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_Y, mNameField->mWidth,
                           mNameField->mHeight);
    // Focus waits for the slide to end and then for mFocusDelay further updates: a delay of 3 lets
    // three updates pass and focuses on the fourth. Clearing the flag makes it happen once for
    // each time the dialog is added.
    if (mFocusPending && !IsScrolling()) {
        if (mFocusDelay > 0) {
            --mFocusDelay;
        } else {
            FocusName();
            mFocusPending = false;
        }
    }
    GalvorDialog::Update();
    // A timer at 0 means the stamp has not started, so the sound plays at the start and not on
    // every update. The increment below runs in the same update, so the first drawing already sees
    // 2.
    if (mApproved && mStampTimer == 0) {
        mStampTimer = 1;
        if (mApp && Res().SOUND_STAMP >= 0)
            mApp->PlaySample(Res().SOUND_STAMP);
    }
    if (mStampTimer > 0 && ++mStampTimer >= STAMP_END) {
        // The dialog leads on only when there is a current profile to show. A main menu that is
        // already up just gets the focus back; otherwise it is opened.
        if (mApp && mApp->CurProfile()) {
            mApp->KillDialog(DIALOG_USERS);
            mApp->DoScrollOff(mId);
            if (mApp->CurMainMenu())
                mApp->mWidgetManager->SetFocus(mApp->CurMainMenu());
            else
                mApp->ShowMainMenu();
        } else {
            mStampTimer = 0;
        }
    }
}

void NewUserDialog::Draw(Graphics* g)
{
    // The certificate form skips the base dialog's drawing altogether, as its picture stands in
    // for the frame.
    if (!mCertificate) {
        GalvorDialog::Draw(g);
        DrawEditBox(g, mNameField, RestY() - 10);
        return;
    }
    if (Res().IMAGE_CERTIFICATE)
        g->DrawImage(Res().IMAGE_CERTIFICATE, 0, 0);
    if (Res().FONT_PLAIN) {
        g->SetFont(Res().FONT_PLAIN);
        g->SetColor(Color(0x00, 0x00, 0x80));
        g->DrawString(mDateText,
                      Tando::Layout().NEWUSER_CERTIFICATE_DATE_X - Res().FONT_PLAIN->StringWidth(mDateText) / 2,
                      Tando::Layout().NEWUSER_CERTIFICATE_DATE_Y);
    }
    // The certificate shows no line of text: under the name line it says
    // what to do there, until the name is taken.
    if (Res().FONT_SMALL && !mApproved) {
        const std::wstring hint = mLines + L" " + NewUserText(mApp, 10002, L"Press Return when done.");
        g->SetFont(Res().FONT_SMALL);
        g->SetColor(Color(NEWUSER_HINT_COLOR));
        // The field's X is in the manager's coordinates while drawing here is relative to the
        // dialog, so mX is taken off. The Y below needs no such step, since Resize adds mY to it.
        const int centre =
            Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_X - mX + Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_W / 2;
        const int top = Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_Y +
                        Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_H + NEWUSER_HINT_GAP;
        g->DrawString(hint, centre - Res().FONT_SMALL->StringWidth(hint) / 2, top + Res().FONT_SMALL->GetAscent());
    }
    // The stamp is left to DrawOverlay, because the name field is a separate widget and not part
    // of this drawing.
    if (mStampTimer >= 1)
        DeferOverlay(0);
}

void NewUserDialog::DrawOverlay(Graphics* g)
{
    if (mStampTimer < 1)
        return;
    Image* stamp = (mApp && mApp->EveningTheme()) ? Res().IMAGE_MM_QUORLS_APPROVEDSTAMP : Res().IMAGE_MM_APPROVEDSTAMP;
    if (!stamp)
        return;
    Transform transform;
    if (mStampTimer < NEWUSER_STAMP_LANDING) {
        // The scale falls evenly towards 1: at timer 2 it is 0.9 * 2 + 1 = 2.8, at 10 it is 2, and
        // from 20 on the stamp is drawn at its own size.
        const float scale =
            (1.0f - static_cast<float>(mStampTimer) / static_cast<float>(NEWUSER_STAMP_LANDING)) * 2.0f + 1.0f;
        transform.Scale(scale, scale);
    }
    g->DrawImageTransform(stamp, transform, static_cast<float>(Tando::Layout().NEWUSER_APPROVED_STAMP_X),
                          static_cast<float>(Tando::Layout().NEWUSER_APPROVED_STAMP_Y));
}

void NewUserDialog::KeyboardDidHide(TRect<int>&)
{
    Log(LogLevel::Debug, "Menus", "keyboard hidden!");
}

} // namespace Tando
