/*
 * Checks how a dialog builds, places, colours and removes its buttons, how tall it wants to be,
 * how it is dragged and how an answer reaches its listener. The buttons are not children of the
 * dialog: they stand next to it in the manager's list, so the dialog has to move, reorder and
 * remove them along with itself. A touch goes from the manager to a button, from there to the
 * dialog's ButtonPress or ButtonDepress, and on to the dialog listener with both ids. The
 * application supplies captions, keeps the shared colours and is the default listener. The last
 * fixture draws a dialog and reads pixels back.
 */
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/DialogListener.h"
#include "support/FixedMetricsFont.h"
#include "support/ImageDrawTestSupport.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tando::Dialog;
using Tando::DialogButton;

namespace {

class RecordingDialogListener final : public Tando::DialogListener {
public:
    std::vector<std::string> mLog;
    // Logs the dialog id first and the button id second, so an exchange of the two would show up
    // in the comparison.
    void DialogButtonPress(int dialogId, int buttonId) override
    {
        mLog.push_back("Press " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void DialogButtonDepress(int dialogId, int buttonId) override
    {
        mLog.push_back("Depress " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
};

typedef std::vector<std::string> Lines;

class DialogTest : public TandoTest::WidgetTreeFixture {
protected:
    // The image needs no pixels here, because just its size matters: its height of 40 becomes the
    // button height in the layout tests.
    DialogTest()
    {
        mButtonImage.mWidth = 30;
        mButtonImage.mHeight = 40;
    }

    // Gives a missing button a text of its own, so that one table can cover modes with two
    // buttons, one or none.
    static std::wstring Caption(DialogButton* button) { return button ? button->mLabel : L"(none)"; }

    Tando::Image mButtonImage;
    TandoTest::FixedMetricsFont mFont;
};

// In footer mode the footer text becomes the caption of the yes button, while the other modes with
// buttons take theirs from the application. Mode 7 is none of the named ones and makes no buttons.
TEST_F(DialogTest, ButtonModesMakeTheirButtonsWithTheCurrentCaptions)
{
    struct Case {
        int mode;
        std::wstring yes;
        std::wstring no;
    };
    const Case cases[] = {
        {Dialog::ButtonsNone, L"(none)", L"(none)"},
        {Dialog::ButtonsYesNo, L"YES", L"NO"},
        {Dialog::ButtonsOkCancel, L"OK", L"CANCEL"},
        {Dialog::ButtonsFooter, L"Tap to go on", L"(none)"},
        {7, L"(none)", L"(none)"},
    };
    for (const Case& c : cases) {
        Dialog dialog(nullptr, &mButtonImage, 5, false, L"Head", L"Body", L"Tap to go on", c.mode);
        EXPECT_EQ(Caption(dialog.mYesButton), c.yes) << c.mode;
        EXPECT_EQ(Caption(dialog.mNoButton), c.no) << c.mode;
        if (dialog.mYesButton) {
            // These ids are what the listener receives and what mResult holds after an answer:
            // 1000 for yes, OK or the footer button, 1001 for no or cancel.
            EXPECT_EQ(dialog.mYesButton->mId, 1000);
            EXPECT_EQ(dialog.mYesButton->mComponentImage, &mButtonImage);
        }
        if (dialog.mNoButton) {
            EXPECT_EQ(dialog.mNoButton->mId, 1001);
        }
    }

    // The application's captions are read when each dialog is built.
    mApp.mDialogCaptions.mYes = L"JA";
    Dialog localised(nullptr, &mButtonImage, 5, false, L"", L"", L"", Dialog::ButtonsYesNo);
    EXPECT_EQ(localised.mYesButton->mLabel, L"JA");
}

TEST_F(DialogTest, DefaultsOfANewDialog)
{
    Dialog dialog(nullptr, &mButtonImage, 12, true, L"", L"x", L"", Dialog::ButtonsYesNo);
    EXPECT_EQ(dialog.mId, 12);
    EXPECT_TRUE(dialog.IsModal());
    // This value means that no answer has been given yet; it stays until a button is released.
    EXPECT_EQ(dialog.mResult, 0x7FFFFFFF);
    EXPECT_EQ(dialog.mPriority, 1);
    // The button height comes from the image, 40 here. Without an image it falls back to 24, as
    // the second dialog shows.
    EXPECT_EQ(dialog.mButtonHeight, 40);
    // No listener was set, so answers go to the application. The cast gives the address of its
    // DialogListener part, which is the pointer type the dialog stores.
    EXPECT_EQ(dialog.mDialogListener, static_cast<Tando::DialogListener*>(&mApp));

    Dialog plain(nullptr, nullptr, 1, false, L"", L"", L"", Dialog::ButtonsNone);
    EXPECT_EQ(plain.mButtonHeight, 24);
    EXPECT_FALSE(plain.IsModal());
}

TEST_F(DialogTest, TwoButtonsShareTheInnerWidth)
{
    Dialog dialog(nullptr, &mButtonImage, 5, false, L"", L"", L"", Dialog::ButtonsYesNo);
    dialog.Resize(100, 50, 400, 300);
    // (400 - 48 - 8) / 2 = 172 each, on the bottom inset.
    EXPECT_EQ(dialog.mYesButton->GetRect(), Tando::TRect<int>(124, 50 + 300 - 24 - 40, 172, 40));
    EXPECT_EQ(dialog.mNoButton->GetRect(), Tando::TRect<int>(124 + 172 + 8, 50 + 300 - 24 - 40, 172, 40));

    // Insets and side padding narrow the row.
    dialog.mContentInsets = Tando::Insets(10, 0, 6, 4);
    dialog.mButtonSidePadding = 5;
    dialog.Resize(Tando::TRect<int>(0, 0, 400, 300));
    // Taken off the width are the two fixed insets (48), the left and right content insets (10 +
    // 6), the padding on both sides (2 * 5) and the gap (8). That leaves 318, or 159 for each
    // button.
    int bw = (400 - 48 - 16 - 10 - 8) / 2;
    EXPECT_EQ(dialog.mYesButton->GetRect(), Tando::TRect<int>(10 + 24 + 5, 300 - 24 - 4 - 40, bw, 40));
    EXPECT_EQ(dialog.mNoButton->GetRect(), Tando::TRect<int>(10 + 24 + 5 + bw + 8, 300 - 24 - 4 - 40, bw, 40));

    // Moving the dialog moves its buttons.
    dialog.Move(30, 40);
    // 39 is the offset 10 + 24 + 5 found above, so the buttons keep their place within the dialog
    // without another Resize.
    EXPECT_EQ(dialog.mYesButton->mX, 30 + 39);
    EXPECT_EQ(dialog.mYesButton->mY, 40 + 300 - 24 - 4 - 40);
}

TEST_F(DialogTest, FooterModeHasOneButtonSpanningTheInnerWidthAndNoFooterLine)
{
    Dialog dialog(nullptr, &mButtonImage, 5, false, L"", L"Body text", L"Continue", Dialog::ButtonsFooter);
    dialog.SetLinesFont(&mFont);
    dialog.SetHeaderFont(&mFont);
    dialog.Resize(0, 0, 400, 300);
    EXPECT_EQ(dialog.mYesButton->GetRect(), Tando::TRect<int>(24, 300 - 24 - 40, 352, 40));
    EXPECT_EQ(dialog.mNoButton, nullptr);

    Tando::Graphics g;
    g.SetFont(&mFont);
    // The text wraps inside the dialog width less the two insets of 24 and 4 more, here 348. The
    // height is measured with the same font and width that the dialog uses, so the test does not
    // depend on where the lines break.
    int body = g.GetWordWrappedHeight(400 - 48 - 4, L"Body text", mFont.GetLineSpacing(), nullptr, -1);
    EXPECT_GT(body, 0);
    // Only body and buttons count: insets + body + 8 + button height + 8.
    EXPECT_EQ(dialog.GetPreferredHeight(400), 48 + body + 8 + 40 + 8);
}

// The base of 48 is the two insets. A gap is added only between parts that are present: 10 between
// header and body, 8 before a footer or a button row that follows something. The button row also
// has 8 below it, so buttons alone give 48 + 24 + 8 = 80, while a lone footer adds no gap.
TEST_F(DialogTest, PreferredHeightCountsEachPartPresent)
{
    Tando::Graphics g;
    g.SetFont(&mFont);
    const int spacing = mFont.GetLineSpacing();
    // The body is wrapped with the line spacing offset of 3 that the dialogs below are given. The
    // one-line footer is counted with the plain spacing.
    const int body = g.GetWordWrappedHeight(300 - 48 - 4, L"Some words here", spacing + 3, nullptr, -1);
    const int header = mFont.GetHeight() - mFont.GetAscentPadding();

    struct Case {
        const wchar_t* header;
        const wchar_t* lines;
        const wchar_t* footer;
        int mode;
        int expected;
    };
    const Case cases[] = {
        {L"", L"", L"", Dialog::ButtonsNone, 48},
        {L"", L"", L"", Dialog::ButtonsYesNo, 48 + 24 + 8},
        {L"Title", L"", L"", Dialog::ButtonsNone, 48 + header},
        {L"Title", L"Some words here", L"", Dialog::ButtonsNone, 48 + header + 10 + body},
        {L"Title", L"Some words here", L"Foot", Dialog::ButtonsOkCancel,
         48 + header + 10 + body + 8 + spacing + 8 + 24 + 8},
        {L"", L"", L"Foot", Dialog::ButtonsNone, 48 + spacing},
    };
    for (const Case& c : cases) {
        Dialog dialog(nullptr, nullptr, 1, false, c.header, c.lines, c.footer, c.mode);
        dialog.mLineSpacingOffset = 3;
        dialog.SetHeaderFont(&mFont);
        dialog.SetLinesFont(&mFont);
        EXPECT_EQ(dialog.GetPreferredHeight(300), c.expected) << c.expected;
    }
}

TEST_F(DialogTest, ButtonsJoinTheManagerAsSiblingsAboveTheDialog)
{
    auto* below = Make("below", 0, 0, 10, 10);
    mManager->AddWidget(below);
    Dialog dialog(nullptr, &mButtonImage, 5, false, L"", L"", L"", Dialog::ButtonsYesNo);
    dialog.Resize(100, 100, 400, 300);
    mManager->AddWidget(&dialog);
    auto* above = Make("above", 0, 0, 10, 10);
    mManager->AddWidget(above);

    typedef std::vector<Tando::Widget*> Order;
    // Copies the child list into a vector of base pointers, so that it can be compared with a list
    // written out in the test.
    auto order = [this] { return Order(mManager->mChildren.begin(), mManager->mChildren.end()); };
    EXPECT_EQ(order(), (Order{below, &dialog, dialog.mYesButton, dialog.mNoButton, above}));

    // The dialog and its buttons travel as a block in both directions. If the buttons stayed
    // behind, the dialog could cover them or another widget could slip in between.
    mManager->BringToFront(&dialog);
    EXPECT_EQ(order(), (Order{below, above, &dialog, dialog.mYesButton, dialog.mNoButton}));
    mManager->BringToBack(&dialog);
    EXPECT_EQ(order(), (Order{&dialog, dialog.mYesButton, dialog.mNoButton, below, above}));

    mManager->RemoveWidget(&dialog);
    EXPECT_EQ(order(), (Order{below, above}));
    // Removing the dialog also detaches the buttons, so they no longer refer to the manager.
    EXPECT_EQ(dialog.mYesButton->mManager, nullptr);
    mManager->RemoveWidget(below);
    mManager->RemoveWidget(above);
}

TEST_F(DialogTest, AnswerTravelsFromTheButtonToTheListener)
{
    RecordingDialogListener listener;
    Dialog dialog(nullptr, &mButtonImage, 5, false, L"", L"", L"", Dialog::ButtonsYesNo);
    dialog.mDialogListener = &listener;
    dialog.Resize(100, 100, 400, 300);
    mManager->AddWidget(&dialog);

    Tando::TRect<int> no = dialog.mNoButton->GetRect();
    Began(no.mX + 5, no.mY + 5);
    EXPECT_EQ(listener.mLog, (Lines{"Press 5 1001"}));
    // A press is reported but decides nothing; the result is stored on release.
    EXPECT_EQ(dialog.mResult, 0x7FFFFFFF);
    Ended(no.mX + 5, no.mY + 5);
    EXPECT_EQ(listener.mLog, (Lines{"Press 5 1001", "Depress 5 1001"}));
    EXPECT_EQ(dialog.mResult, 1001);

    // Other button ids answer nothing.
    dialog.ButtonPress(1002);
    dialog.ButtonDepress(1002);
    // The id 1000 is a valid one, which shows that ticks from a real button are ignored as well.
    dialog.ButtonDownTick(1000);
    EXPECT_EQ(listener.mLog.size(), 2u);
    EXPECT_EQ(dialog.mResult, 1001);
    mManager->RemoveWidget(&dialog);
}

TEST_F(DialogTest, DraggingKeepsTheDialogAtMostEightPixelsOffScreen)
{
    Dialog dialog(nullptr, &mButtonImage, 5, false, L"", L"", L"", Dialog::ButtonsFooter);
    dialog.Resize(300, 200, 400, 300);
    mManager->AddWidget(&dialog);

    // The grab offset of (20, 20) is subtracted from each later position: a finger at (120, 230)
    // puts the dialog at (100, 210). At x -500 this would give -520, which is limited to -8.
    Began(320, 220); // 20, 20 inside the dialog
    Moved(120, 230); // 200 left, 10 down
    EXPECT_EQ(dialog.mX, 100);
    EXPECT_EQ(dialog.mY, 210);
    Moved(-500, 230); // far left
    EXPECT_EQ(dialog.mX, -8);
    Moved(-500, 2000); // far down too
    // The limits are the screen size less the dialog size plus 8: 768 - 300 + 8 = 476 down and
    // 1024 - 400 + 8 = 632 to the right.
    EXPECT_EQ(dialog.mY, 768 - 300 + 8);
    Moved(3000, 2000);
    EXPECT_EQ(dialog.mX, 1024 - 400 + 8);
    EXPECT_EQ(dialog.mYesButton->mX, dialog.mX + 24);
    Ended(3000, 2000);
    EXPECT_FALSE(dialog.mDragging);

    // The grab point stays at least 8 pixels inside the dialog.
    Began(dialog.mX + 100, dialog.mY + 100);
    Moved(-3000, -3000);
    EXPECT_EQ(dialog.mX, -8);
    EXPECT_EQ(dialog.mY, -8);
    EXPECT_EQ(dialog.mDragGrabX, 8);
    EXPECT_EQ(dialog.mDragGrabY, 8);
    Ended(-3000, -3000);
    mManager->RemoveWidget(&dialog);
}

// The order of construction matters. The first dialog has to be checked while the captions are
// still white, because building the one without a button image changes the table that the third
// one starts from.
TEST_F(DialogTest, DialogWithoutButtonImageTurnsSharedCaptionColoursBlack)
{
    const Tando::Color white(255, 255, 255);
    const Tando::Color black(0, 0, 0);

    Dialog first(nullptr, &mButtonImage, 1, false, L"", L"", L"", Dialog::ButtonsYesNo);
    EXPECT_EQ(first.mYesButton->GetColor(0), white);
    EXPECT_EQ(first.mNoButton->GetColor(1), white);

    Dialog plain(nullptr, nullptr, 2, false, L"", L"", L"", Dialog::ButtonsYesNo);
    EXPECT_EQ(plain.GetColor(3), black);
    EXPECT_EQ(plain.mYesButton->GetColor(0), black);
    EXPECT_EQ(plain.mYesButton->GetColor(1), black);

    // The table stays changed for dialogs built afterwards.
    Dialog later(nullptr, &mButtonImage, 3, false, L"", L"", L"", Dialog::ButtonsYesNo);
    EXPECT_EQ(later.mNoButton->GetColor(0), black);
    // Colour 5 keeps its value, so the change to black does not spread over the whole table.
    EXPECT_EQ(later.GetColor(5), Tando::Color(80, 80, 80));

    // SetColor 3 and 4 reach both buttons' caption colours.
    later.SetColor(4, Tando::Color(1, 2, 3));
    EXPECT_EQ(later.mYesButton->GetColor(1), Tando::Color(1, 2, 3));
    EXPECT_EQ(later.mNoButton->GetColor(1), Tando::Color(1, 2, 3));
}

// Without an application nothing keeps the change: each dialog starts from
// the plain colours.
TEST(DialogWithoutApplication, EachDialogStartsFromThePlainColours)
{
    // A plain TEST has no fixture to create an application. The assertion stops the test if one is
    // still registered, since the colours could then carry over from dialog to dialog.
    ASSERT_EQ(Tando::gTandoAppBase, nullptr);
    Tando::Image buttonImage;
    buttonImage.mWidth = 30;
    buttonImage.mHeight = 40;
    Dialog plain(nullptr, nullptr, 1, false, L"", L"", L"", Dialog::ButtonsNone);
    EXPECT_EQ(plain.GetColor(3), Tando::Color(0, 0, 0));
    Dialog later(nullptr, &buttonImage, 2, false, L"", L"", L"", Dialog::ButtonsYesNo);
    EXPECT_EQ(later.GetColor(3), Tando::Color(255, 255, 255));
    EXPECT_EQ(later.mNoButton->GetColor(0), Tando::Color(255, 255, 255));
}

TEST_F(DialogTest, FontsAreOwnedCopies)
{
    Dialog dialog(nullptr, &mButtonImage, 1, false, L"", L"", L"", Dialog::ButtonsYesNo);
    auto* font = new TandoTest::FixedMetricsFont(7);
    dialog.SetHeaderFont(font);
    dialog.SetLinesFont(font);
    dialog.SetButtonFont(font);
    // The second call replaces fonts that the buttons already own.
    dialog.SetButtonFont(font);
    delete font;
    EXPECT_EQ(dialog.mHeaderFont->StringWidth(L"a"), 7);
    EXPECT_EQ(dialog.mLinesFont->StringWidth(L"a"), 7);
    // Each button needs a copy of its own, because a shared one would be deleted twice when both
    // buttons go away.
    EXPECT_NE(dialog.mYesButton->mFont, dialog.mNoButton->mFont);
    EXPECT_EQ(dialog.mNoButton->mFont->StringWidth(L"a"), 7);
}

TEST_F(DialogTest, DeletingAnAttachedDialogTakesItsButtonsOffTheScreen)
{
    auto* dialog = new Dialog(nullptr, &mButtonImage, 1, false, L"", L"", L"", Dialog::ButtonsYesNo);
    mManager->AddWidget(dialog);
    mManager->RemoveWidget(dialog);
    // The dialog itself is off the screen by now, so its destructor cannot rely on the manager's
    // removal of the dialog to take this button along. Otherwise the child list would keep a
    // pointer to a deleted button.
    mManager->AddWidget(dialog->mYesButton); // a stray button left behind by a caller
    delete dialog;
    EXPECT_TRUE(mManager->mChildren.empty());
}

class DialogDrawTest : public TandoTest::ImageDrawTest {};

// With neither a dialog image nor a button image the dialog draws its own frame, set in from its
// rectangle: (5, 5) stays untouched, and (195, 100) is in the half-transparent strip beyond the
// right edge.
TEST_F(DialogDrawTest, PlainFrameIsOutlineFillAndShadow)
{
    TandoTest::FixedMetricsFont font;
    Dialog dialog(nullptr, nullptr, 1, false, L"Head", L"Body", L"Foot", Dialog::ButtonsNone);
    dialog.SetHeaderFont(&font);
    dialog.SetLinesFont(&font);
    dialog.Resize(0, 0, 200, 150);
    Tando::Graphics g(nullptr);
    dialog.Draw(&g);

    TandoTest::PixelImage screen = ReadScreen();
    EXPECT_EQ(screen.At(12, 40), (TandoTest::Pixel{255, 255, 255, 255})); // outline
    EXPECT_EQ(screen.At(100, 75), (TandoTest::Pixel{80, 80, 80, 255}));   // fill
    EXPECT_EQ(screen.At(5, 5), (TandoTest::Pixel{0, 0, 0, 0}));           // outside the frame
    EXPECT_EQ(screen.At(195, 100).a, 128);                                // shadow strip
}

} // namespace
