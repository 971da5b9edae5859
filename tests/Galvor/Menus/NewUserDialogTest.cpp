// The name dialog on the generated bundle: the typed name's squeezing, the
// characters it takes, the certificate's date, the first launch that creates
// and keeps a profile with the stamp, the name checks, and pictures of the
// certificate and of the rename form.

#include "Galvor/Menus/NewUserDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/ProfileMgr.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/EditWidget.h"
#include "support/GameBundleApp.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

class NewUserDialogTest : public TandoTest::MenuBundleTest {
protected:
    static void SetUpTestSuite() { OpenMenus(); }

    void TearDown() override
    {
        sApp->KillDialog(DIALOG_RENAME_USER, true, true);
        sApp->SetCurProfile(nullptr);
        for (auto& entry : sApp->Profiles()->GetProfileMap())
            entry.second.DeleteUserFiles();
        sApp->Profiles()->Clear();
        MenuBundleTest::TearDown();
    }

    NewUserDialog* Create()
    {
        sApp->DoCreateUserDialog();
        return dynamic_cast<NewUserDialog*>(sApp->GetDialog(10));
    }
};

TEST_F(NewUserDialogTest, NameIsSqueezedAndTrimmed)
{
    NewUserDialog* dialog = Create();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const wchar_t* typed;
        const char* name;
    };
    const Case cases[] = {
        {L"  Ada   Bo ", "Ada Bo"},
        {L"   ", ""},
        {L"Ada", "Ada"},
        {L"A B", "A B"},
        {L"", ""},
        // Latin-1 letters stay one byte each, as profile names are kept.
        {L"Zo\u00EB \u00C5s", "Zo\xEB \xC5s"},
    };
    for (const Case& c : cases) {
        dialog->SetName(c.typed);
        EXPECT_EQ(dialog->GetName(), c.name);
    }
}

TEST_F(NewUserDialogTest, FieldTakesLettersDigitsAndBlanksUpToSeven)
{
    NewUserDialog* dialog = Create();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        wchar_t ch;
        bool allowed;
    };
    const Case cases[] = {{L'a', true},          {L'Z', true},           {L'7', true},           {L' ', true},
                          {L'^', false},         {L'!', false},          {L'_', false},          {wchar_t(0xC0), true},
                          {wchar_t(0xFF), true}, {wchar_t(0xA9), false}, {wchar_t(0x100), false}};
    for (const Case& c : cases)
        EXPECT_EQ(dialog->AllowChar(0, c.ch), c.allowed) << static_cast<int>(c.ch);
    EXPECT_EQ(dialog->mNameField->mMaxChars, 7);
}

TEST_F(NewUserDialogTest, DateFollowsTheLocalisedFormat)
{
    struct Case {
        const wchar_t* format;
        const wchar_t* date;
    };
    const Case cases[] = {{L"m/d/y", L"3/7/2026"}, {L"D.M.Y", L"7.3.2026"}, {L"y-mm", L"2026-33"}, {L"(d)", L"(7)"}};
    for (const Case& c : cases)
        EXPECT_EQ(NewUserDialog::FormatDate(c.format, 7, 3, 2026), c.date) << c.format;
}

TEST_F(NewUserDialogTest, FirstLaunchKeepsTheNameAndStampsTheCertificate)
{
    NewUserDialog* dialog = Create();
    ASSERT_NE(dialog, nullptr);
    // An empty name without a profile: a message, and the dialog stays.
    dialog->SetName(L"   ");
    dialog->EditWidgetText(0, L"");
    EXPECT_NE(sApp->GetDialog(11), nullptr);
    EXPECT_EQ(sApp->GetDialog(10), dialog);
    sApp->DialogButtonDepress(11, 1000);

    dialog->SetName(L" Ada  Lu ");
    dialog->EditWidgetText(0, L"");
    ASSERT_NE(sApp->CurProfile(), nullptr);
    EXPECT_EQ(sApp->CurProfile()->mName, "Ada Lu");
    EXPECT_TRUE(dialog->mApproved);
    EXPECT_NE(sApp->Profiles()->GetProfile("ada lu"), nullptr);

    // The stamp lands with its sound and, 128 updates on, the dialog leaves
    // for the main menu.
    for (int i = 0; i < 3; ++i)
        dialog->Update();
    EXPECT_GE(dialog->mStampTimer, 1);
    const TandoTest::PixelImage stamped = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(stamped, "NewUserDialogStamped").empty());
    for (int i = 0; i < 130 && sApp->CurMainMenu() == nullptr; ++i)
        dialog->Update();
    EXPECT_NE(sApp->CurMainMenu(), nullptr);
    EXPECT_EQ(sApp->GetDialog(10), nullptr);
    // The slide off ends and the dialog goes.
    for (int i = 0; i < 40; ++i)
        sApp->UpdateFrames();

    // A name in use, ignoring case: a message, no second profile.
    NewUserDialog* again = Create();
    ASSERT_NE(again, nullptr);
    again->SetName(L"ADA LU");
    again->EditWidgetText(0, L"");
    EXPECT_NE(sApp->GetDialog(11), nullptr);
    EXPECT_EQ(sApp->Profiles()->GetProfileMap().size(), 1u);
    EXPECT_FALSE(again->mApproved);
}

TEST_F(NewUserDialogTest, PicturesOfTheCertificateAndTheRenameForm)
{
    NewUserDialog* dialog = Create();
    ASSERT_NE(dialog, nullptr);
    dialog->FinishScroll();
    dialog->Update();
    dialog->SetName(L"Ada");
    const TandoTest::PixelImage certificate = DrawScreen();
    // The certificate is drawn, without the dialog's header.
    EXPECT_EQ(dialog->mWidth, Res().IMAGE_CERTIFICATE->GetWidth());
    const TandoTest::Pixel paper = certificate.At(dialog->mX + 60, dialog->mY + 250);
    EXPECT_GT(paper.r, 200);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(certificate, "NewUserDialog").empty());
    sApp->KillDialog(10, true, true);

    NewUserDialog* rename = new NewUserDialog(sApp, {.rename = true, .certificate = false});
    const int w = rename->mWidth;
    rename->Resize((Tando::Layout().SCREEN_WIDTH - w) / 2, Tando::Layout().RENAME_USER_TEXT_OFFSET_Y, w,
                   rename->GetPreferredHeight(w));
    rename->SetName(L"Ada");
    sApp->AddDialog(20, rename);
    EXPECT_EQ(rename->mId, 20);
    EXPECT_EQ(rename->mHeader, L"Rename User");
    EXPECT_FALSE(rename->mYesButton->mVisible);
    const TandoTest::PixelImage form = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(form, "NewUserDialogRename").empty());
    sApp->KillDialog(20, true, true);
}

// While the rename form slides in and off, its name field's text box moves
// with it: the field's part of the dialog is drawn as at rest, only lower or
// higher.
TEST_F(NewUserDialogTest, TheRenameFormsTextBoxSlidesWithItsField)
{
    sApp->DoRenameUserDialog("Ada");
    auto* rename = dynamic_cast<NewUserDialog*>(sApp->GetDialog(DIALOG_RENAME_USER));
    ASSERT_NE(rename, nullptr);
    ASSERT_TRUE(rename->IsScrolling());
    const int restY = rename->mScrollTarget;
    const EditWidget* field = rename->mNameField;
    // Around the field's box, inside the dialog's panel.
    const int left = field->mX - 40, width = field->mWidth + 80, height = field->mHeight + 60;
    const int top = field->mY - rename->mY - 35; // from the dialog's top
    auto differing = [&](const TandoTest::PixelImage& sliding, int slidingY, const TandoTest::PixelImage& rest) {
        int differ = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const TandoTest::Pixel a = sliding.At(x, slidingY + top + y), b = rest.At(x, restY + top + y);
                differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            }
        }
        return differ;
    };

    for (int i = 0; i < 200 && rename->IsScrolling() && rename->mY + top < 0; ++i)
        rename->Update();
    ASSERT_TRUE(rename->IsScrolling());
    const int slidingIn = rename->mY;
    const TandoTest::PixelImage in = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(in, "NewUserDialogRenameSliding").empty());
    rename->FinishScroll();
    rename->Update();
    ASSERT_FALSE(rename->IsScrolling());
    ASSERT_EQ(rename->mY, restY);
    const TandoTest::PixelImage rest = DrawScreen();
    EXPECT_LT(differing(in, slidingIn, rest), width * height / 100) << "the text box stood still while sliding in";

    // Sliding off, a step or two up: the box still keeps to the field.
    rename->DoScrollOff(true);
    rename->Update();
    ASSERT_TRUE(rename->IsScrolling());
    ASSERT_LT(rename->mY, restY);
    ASSERT_GE(rename->mY + top, 0);
    const int slidingOff = rename->mY;
    const TandoTest::PixelImage off = DrawScreen();
    EXPECT_LT(differing(off, slidingOff, rest), width * height / 100) << "the text box stood still while sliding off";
    // The slide off ends and the dialog goes.
    for (int i = 0; i < 60; ++i)
        sApp->UpdateFrames();
}

TEST_F(NewUserDialogTest, TheCertificateSaysWhatToDoUnderTheNameLineUntilTheNameIsTaken)
{
    NewUserDialog* dialog = Create();
    ASSERT_NE(dialog, nullptr);
    dialog->FinishScroll();
    dialog->Update();
    // The band under the name field, where the certificate's line runs.
    const int left = Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_X;
    const int top = dialog->mY + Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_Y +
                    Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_H + 4;
    auto written = [&](const TandoTest::PixelImage& image) {
        int ink = 0;
        for (int y = top; y < top + 20; ++y)
            for (int x = left; x < left + Tando::Layout().NEWUSER_CERTIFICATE_NAME_EDIT_W; ++x) {
                const TandoTest::Pixel p = image.At(x, y);
                ink += p.r + p.g + p.b < 3 * 170 ? 1 : 0;
            }
        return ink;
    };
    EXPECT_GT(written(DrawScreen()), 200) << "no hint under the name line";
    dialog->mApproved = true;
    EXPECT_EQ(written(DrawScreen()), 0) << "the hint stays once the name is taken";
}

} // namespace
