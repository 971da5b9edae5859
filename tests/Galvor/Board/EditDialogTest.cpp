// The text-entry dialog: the letters-digits-blanks filter and the field's
// limits, Return answering as the yes button, and the keyboard coming up
// only once the dialog has glided to the top of the screen.

#include "Galvor/Board/EditDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/DialogListener.h"
#include "TandoAppFramework/Widgets/EditWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/RulesAppFixture.h"

using namespace Tando;

namespace {

// Keeps each answer as a dialog and button pair in order of arrival, so a test can check how many
// came as well as which.
struct Answers final : DialogListener {
    std::vector<std::pair<int, int>> mAnswers;
    void DialogButtonDepress(int dialog, int button) override { mAnswers.emplace_back(dialog, button); }
};

} // namespace

TEST(EditDialog, TheFilterTakesLettersDigitsAndBlanksOnly)
{
    EditDialog filtered(30, L"h", L"p", true);
    EditDialog open(30, L"h", L"p", false);
    struct Case {
        wchar_t ch;
        bool filteredTakes;
    };
    // 233 is an accented e, so letters beyond ASCII pass the filter, while the hyphen, apostrophe,
    // caret and the 0x263A symbol do not.
    const Case cases[] = {{L'a', true},   {L'Z', true},         {L'7', true},
                          {L' ', true},   {wchar_t(233), true}, {L'-', false},
                          {L'\'', false}, {L'^', false},        {wchar_t(0x263A), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ch));
        EXPECT_EQ(filtered.AllowChar(0, c.ch), c.filteredTakes);
        EXPECT_TRUE(open.AllowChar(0, c.ch));
    }
}

TEST(EditDialog, TheFieldStopsAtTwelveFilteredAndThirtyTwoOpen)
{
    // The native field refuses insertions beyond the field's limit.
    EXPECT_EQ(EditDialog(31, L"h", L"p", true).mEditWidget->mMaxChars, 12);
    // The last argument sets the limit as well as the filter: 12 characters with it, 32 without.
    EXPECT_EQ(EditDialog(31, L"h", L"p", false).mEditWidget->mMaxChars, 32);
}

TEST(EditDialog, ReturnAnswersAsTheYesButton)
{
    EditDialog d(30, L"h", L"p", false);
    Answers answers;
    d.mDialogListener = &answers;
    d.SetString(L"typed");
    // Calls the field's text callback directly, as Return would, so no application or key event is
    // needed.
    d.EditWidgetText(0, L"typed");
    ASSERT_EQ(answers.mAnswers.size(), 1u);
    // 30 is the id the dialog was built with and 1000 the yes button's.
    EXPECT_EQ(answers.mAnswers[0], std::make_pair(30, 1000));
    EXPECT_EQ(d.GetString(), L"typed");
}

TEST(EditDialog, TheFieldGetsTheKeyboardOnlyAtTheTop)
{
    TandoTest::RulesTestApp app;
    app.ChooseDisplay(768, 1024);
    EditDialog* d = new EditDialog(30, L"Save Replay", L"Enter a description for this replay.", false);
    PositionDialog(d, Tando::Layout().SCREEN_WIDTH, false, -1);
    // Starts the dialog at 300, away from the top, so there is a distance to glide.
    d->Resize(d->mX, 300, d->mWidth, d->mHeight);
    app.AddDialog(30, d);
    WidgetManager& manager = *app.mWidgetManager;
    ASSERT_EQ(d->mEditWidget->mManager, &manager);
    int updates = 0;
    // The cap of 500 makes a glide that never ends fail the checks below instead of hanging the
    // test.
    while (d->IsScrolling() && updates < 500) {
        d->Update();
        // This also runs after the update that ends the glide, so focus may come only with the
        // further Update after the loop.
        EXPECT_NE(manager.mFocusWidget, d->mEditWidget) << "focus during the glide";
        ++updates;
    }
    EXPECT_GT(updates, 0);
    EXPECT_EQ(d->mY, 0);
    d->Update();
    EXPECT_EQ(manager.mFocusWidget, d->mEditWidget);
    // The field leaves with the dialog.
    app.KillDialog(30, true, true);
    // Read before ProcessSafeDeleteList, while the closed dialog and its field still exist.
    EXPECT_EQ(d->mEditWidget->mManager, nullptr);
    app.ProcessSafeDeleteList();
}
