// The game-styled dialog drawn with the generated bundle's pictures and
// fonts: its dress (cover, fill, frame, fonts, game buttons), the slide on
// and off on update steps with the application's registry and deferred
// deletion, the text-only mode, the footer-button fit and its content area.
// A picture of a dialog with buttons is written to GalvorDialogTest.png in
// the test's working folder (<build>/tests under ctest).

#include "Galvor/UIKit/GalvorDialog.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/DisplayHeightServices.h"
#include "support/GameBundleFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// Reports its deletion.
class TrackedDialog : public GalvorDialog {
public:
    // The flag belongs to the test and must outlive the dialog, because the destructor writes
    // through the pointer.
    TrackedDialog(int id, bool* deleted)
        : GalvorDialog(id, true, L"PAUSED", L"Take a breath.", L"", ButtonsOkCancel),
          mDeleted(deleted)
    {
    }
    ~TrackedDialog() override { *mDeleted = true; }

private:
    bool* mDeleted;
};

class GalvorDialogTest : public TandoTest::GameBundleTest {
protected:
    void SetUp() override { GameBundleTest::SetUp(); }
    // The loop reads begin() anew on each turn because KillDialog() takes the entry out of the
    // map, which also is what ends the loop.
    void TearDown() override
    {
        // The registry forgets what a test left registered; the fixture deletes it.
        while (!App()->mDialogMap.empty())
            App()->KillDialog(App()->mDialogMap.begin()->first, true, false);
        // Has to come after the loop: it deletes the owned dialogs, and the registry would
        // otherwise still point at them.
        GameBundleTest::TearDown();
    }
    // A registered dialog the fixture owns, placed at its size for the width.
    GalvorDialog* Show(GalvorDialog* dialog, int width = 700)
    {
        // The fixture owns the dialog from here on, so a test must not let a slide delete one that
        // came from Show(). Registering it under its own mId lets tests look it up or kill it by
        // that number.
        Own(dialog);
        App()->AddDialog(dialog->mId, dialog);
        PositionDialog(dialog, width, false, 0);
        return dialog;
    }
    // Tests that build several dialogs in turn pass an id and kill the old dialog before using the
    // same id again.
    GalvorDialog* YesNo(int id = 40)
    {
        return Show(new GalvorDialog(id, true, L"QUIT GAME?", L"Your progress in this level will be lost.", L"",
                                     Dialog::ButtonsYesNo));
    }
    // Steps until the slide ends and returns the y after each step, so back() is where the dialog
    // came to rest. The result is empty when no slide was running, and the guard stops a slide
    // that never arrives after 200 steps.
    std::vector<int> SlideTrace(GalvorDialog* dialog)
    {
        std::vector<int> ys;
        for (int guard = 0; dialog->IsScrolling() && guard < 200; ++guard) {
            Step();
            ys.push_back(dialog->mY);
        }
        return ys;
    }
};

TEST_F(GalvorDialogTest, DressedInTheGameFontsColoursAndButtons)
{
    struct Case {
        int mode;
        const wchar_t* yes;
        const wchar_t* no;
    };
    // A null label means that the button must not exist. In footer mode the footer text, CONTINUE,
    // is the label of the yes button and there is no no button.
    for (Case c : {Case{Dialog::ButtonsYesNo, L"YES", L"NO"}, Case{Dialog::ButtonsOkCancel, L"OK", L"CANCEL"},
                   Case{Dialog::ButtonsFooter, L"CONTINUE", nullptr}, Case{Dialog::ButtonsNone, nullptr, nullptr}}) {
        SCOPED_TRACE(c.mode);
        GalvorDialog* dialog = Own(new GalvorDialog(7, false, L"HEADER", L"Lines", L"CONTINUE", c.mode));
        EXPECT_EQ(dialog->mComponentImage, Res().IMAGE_DLG_DIALOGBOX);
        EXPECT_EQ(dialog->mContentInsets.mLeft, 84);
        EXPECT_EQ(dialog->mContentInsets.mTop, 14);
        EXPECT_EQ(dialog->mContentInsets.mRight, 84);
        EXPECT_EQ(dialog->mContentInsets.mBottom, 56);
        EXPECT_FALSE(dialog->mClip);
        ASSERT_NE(dialog->mHeaderFont, nullptr);
        // The header font is an object of the dialog's own that measures like the shared one, so
        // the pointers differ while the heights agree.
        EXPECT_NE(dialog->mHeaderFont, Res().FONT_OVERLOAD24GRAD1);
        EXPECT_EQ(dialog->mHeaderFont->GetHeight(), Res().FONT_OVERLOAD24GRAD1->GetHeight());
        ASSERT_NE(dialog->mLinesFont, nullptr);
        EXPECT_EQ(dialog->mLinesFont->StringWidth(L"Lines"), Res().FONT_PLAINOUTLINE->StringWidth(L"Lines"));
        // The button picture holds three looks one above the other, so a button is a third of its
        // height.
        EXPECT_EQ(dialog->mButtonHeight, Res().IMAGE_DLG_BUTTON3->GetHeight() / 3);
        EXPECT_EQ(dialog->mSpaceAfterHeader, 48);
        EXPECT_EQ(dialog->GetColor(0), Color(99, 247, 255));
        EXPECT_EQ(dialog->GetColor(1), Color(255, 255, 255));
        EXPECT_EQ(dialog->GetColor(3), Color(255, 255, 255));
        EXPECT_EQ(dialog->GetColor(4), Color(255, 255, 255));
        // Building a dialog starts no slide; fast leaving is on unless a test or subclass turns it
        // off.
        EXPECT_FALSE(dialog->IsScrolling());
        EXPECT_TRUE(dialog->mFastLeave);

        struct Slot {
            DialogButton* button;
            const wchar_t* label;
            int id;
        };
        for (Slot s : {Slot{dialog->mYesButton, c.yes, Dialog::ButtonIdYes},
                       Slot{dialog->mNoButton, c.no, Dialog::ButtonIdNo}}) {
            // An absent button has nothing more to check, and going on would dereference null.
            if (s.label == nullptr) {
                EXPECT_EQ(s.button, nullptr);
                continue;
            }
            // The cast tells a game button from the framework's plain one; the ASSERT then
            // protects the reads below.
            GalvorButton* button = dynamic_cast<GalvorButton*>(s.button);
            ASSERT_NE(button, nullptr) << "a game button in place of the framework's";
            EXPECT_EQ(button->mId, s.id);
            EXPECT_EQ(button->mLabel, s.label);
            EXPECT_EQ(button->mButtonListener, dialog);
            EXPECT_EQ(button->mComponentImage, Res().IMAGE_DLG_BUTTON3);
            EXPECT_EQ(button->mFontColor, 3);
            EXPECT_EQ(button->mClickSound, Res().SOUND_BUTTON1);
            EXPECT_EQ(button->mNormalRect.mHeight, dialog->mButtonHeight);
            EXPECT_EQ(button->GetColor(0), Color(255, 255, 255));
        }
    }
}

TEST_F(GalvorDialogTest, DialogWithButtonsIsDrawnOverACoverAndWrittenAsAPicture)
{
    // Three different channel values, so that darkening can be checked in each channel separately.
    const Pixel background{200, 180, 160, 255};
    GalvorDialog* dialog = YesNo();
    PixelImage image = DrawScreen(background);
    const std::string path = (std::filesystem::current_path() / "GalvorDialogTest.png").string();
    EXPECT_TRUE(WritePNG(path, image)) << path;
    // Catches a picture that was written but is empty or cut short.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);

    // Outside the dialog: the screen under black at 170 of 255.
    Pixel covered = image.At(5, 5);
    // A cover of 170 leaves 85 of 255 of the background: 200 becomes 66, 180 becomes 60 and 160
    // becomes 53.
    EXPECT_NEAR(covered.r, 200 * 85 / 255, 2);
    EXPECT_NEAR(covered.g, 180 * 85 / 255, 2);
    EXPECT_NEAR(covered.b, 160 * 85 / 255, 2);
    // Inside: the dark blue fill, framed, down to the buttons' plate; the
    // header in cyan; both buttons.
    const int cx = dialog->mX + dialog->mWidth / 2;
    // Sampled in the middle, 4 pixels above the buttons' plate. The fill is striped, so the test
    // asks for dark and bluish, not for one exact colour.
    Pixel fill = image.At(cx, dialog->mY + dialog->GetButtonPlateRect().mY - 4);
    EXPECT_LT(fill.r, 60);
    EXPECT_GT(fill.b, fill.r);
    int cyan = 0;
    for (int y = dialog->mY; y < dialog->mY + 120; ++y)
        for (int x = dialog->mX; x < dialog->mX + dialog->mWidth; ++x) {
            // The header colour is (99, 247, 255). The limit on red keeps white text from being
            // counted as header.
            Pixel p = image.At(x, y);
            cyan += p.g > 150 && p.b > 150 && p.r < 150;
        }
    EXPECT_GT(cyan, 50) << "the header";
    for (DialogButton* button : {dialog->mYesButton, dialog->mNoButton}) {
        EXPECT_GT(button->mY, dialog->mY + dialog->mHeight / 2);
        EXPECT_LT(button->mY + button->mHeight, dialog->mY + dialog->mHeight);
        // A point 8 pixels inside the button's top edge must differ from the fill, which shows
        // that the button was drawn there.
        EXPECT_NE(image.At(button->mX + button->mWidth / 2, button->mY + 8), fill);
    }
}

TEST_F(GalvorDialogTest, StripedFillStaysInsideTheFrame)
{
    const Pixel background{200, 180, 160, 255};
    GalvorDialog* dialog = YesNo();
    PixelImage image = DrawScreen(background);
    const Insets& ci = dialog->mContentInsets;
    const int midY = dialog->mY + dialog->mHeight / 2;
    // Tells whether a point shows the background darkened by the cover and nothing else: about
    // (66, 60, 53), with 2 allowed either way.
    auto covered = [&](int x, int y) {
        const Pixel p = image.At(x, y);
        return std::abs(p.r - 200 * 85 / 255) <= 2 && std::abs(p.g - 180 * 85 / 255) <= 2 &&
               std::abs(p.b - 160 * 85 / 255) <= 2;
    };
    // Beside and below the frame only the cover shows.
    EXPECT_TRUE(covered(dialog->mX + ci.mLeft - 10, midY));
    // A fill that began a margin outside the content edge, instead of a margin inside it, would
    // reach this point.
    EXPECT_TRUE(covered(dialog->mX + ci.mLeft - Tando::Layout().DIALOG_FILL_MARGIN_LEFT + 2, midY));
    EXPECT_TRUE(covered(dialog->mX + dialog->mWidth - ci.mRight + 10, midY));
    // Just beyond the lower right corner of the content, close to the bottom of the widget's own
    // rectangle, where no part of the dialog may show.
    EXPECT_TRUE(covered(dialog->mX + dialog->mWidth - ci.mRight + 4, dialog->mY + dialog->mHeight - 4));
    // Inside the rims, the dark blue fill.
    const Pixel fill = image.At(dialog->mX + ci.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT + 3, midY);
    EXPECT_LT(fill.r, 60);
    EXPECT_GT(fill.b, fill.r);
    // On the left rim: the frame's picture, neither cover nor fill.
    const Pixel rim = image.At(dialog->mX + ci.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT / 2, midY);
    // Half a margin inside the content edge lies between the cover and the fill, so the colour
    // there has to come from the frame.
    EXPECT_FALSE(covered(dialog->mX + ci.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT / 2, midY));
    EXPECT_NE(rim, fill);
}

TEST_F(GalvorDialogTest, TextOnlyDialogDrawsJustItsBody)
{
    const Pixel background{200, 180, 160, 255};
    GalvorDialog* dialog = Show(new GalvorDialog(41, false, L"HEADER", L"Only these words.", L"", Dialog::ButtonsNone));
    // Set after the dialog was placed, so it changes what is drawn and not the size worked out in
    // Show().
    dialog->mLinesOnly = true;
    PixelImage image = DrawScreen(background);
    int changed = 0, outsideBody = 0;
    // No header height is added although the dialog has a header text: in this mode the body
    // starts right below the top insets.
    const int bodyTop = dialog->mY + dialog->mBackgroundInsets.mTop + dialog->mContentInsets.mTop;
    // One line of text plus 8 pixels of slack, as the body is short enough not to wrap.
    const int bodyBottom = bodyTop + dialog->mLinesFont->GetLineSpacing() + 8;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (image.At(x, y) != background) {
                ++changed;
                outsideBody += y < bodyTop - 4 || y >= bodyBottom;
            }
    EXPECT_GT(changed, 100) << "the body text";
    EXPECT_EQ(outsideBody, 0) << "no cover, fill, frame or header";
}

TEST_F(GalvorDialogTest, SlidesOnFromBelowBackToItsPlace)
{
    GalvorDialog* dialog = YesNo();
    // The place where the dialog stands when the slide begins becomes its target, so it has to be
    // moved before DoScroll().
    dialog->Move(dialog->mX, 300);
    // A direction of -1 moves up, so the dialog starts below the screen; 1 moves down from above
    // it.
    dialog->DoScroll(-1);
    EXPECT_EQ(App()->mPlayed, std::vector<int>{Res().SOUND_DIALOG_MOVE});
    EXPECT_EQ(dialog->mY, 768) << "starts at the bottom edge";
    // The buttons are carried along: the yes button sits at its usual offset from the dialog's
    // bottom even at the start.
    EXPECT_EQ(dialog->mYesButton->mY, 768 + dialog->mHeight - dialog->mBackgroundInsets.mBottom -
                                          dialog->mContentInsets.mBottom - dialog->mButtonHeight);
    EXPECT_TRUE(dialog->IsScrolling());
    EXPECT_TRUE(dialog->mMouseVisible) << "it takes input while it slides on";
    // Steps of 40 while the distance is large, then a fifth of what is left, cut to a whole
    // number: 188 away gives 37 (488 to 451) and 151 gives 30. From 351 on the step is held at 10,
    // and the last one is shortened to 1 to land on 300.
    EXPECT_EQ(SlideTrace(dialog), (std::vector<int>{728, 688, 648, 608, 568, 528, 488, 451, 421, 397, 378, 363, 351,
                                                    341, 331, 321, 311, 301, 300}));
    EXPECT_FALSE(dialog->IsScrolling());
    EXPECT_TRUE(App()->mWidgetManager->HasWidget(dialog));
}

TEST_F(GalvorDialogTest, DialogAboveTheScreenSlidesToASixthOfTheDisplay)
{
    struct Case {
        int displayHeight;
        int side;
        int start;
        int target;
    };
    // A sixth of the display is 128 for 768 and 53 for 320, the fraction dropped. A start of -1
    // stands for the dialog's own height above the screen, which is known once the dialog is
    // built.
    for (Case c : {Case{768, 1, -1, 128}, Case{768, -1, 768, 128}, Case{320, 1, -1, 53}}) {
        SCOPED_TRACE(testing::Message() << c.displayHeight << " side " << c.side);
        TandoTest::DisplayHeightServices display(c.displayHeight);
        GalvorDialog* dialog = YesNo(42 + c.side);
        // A negative y cannot serve as a resting place, so DoScroll() picks the target itself.
        dialog->Move(dialog->mX, -5);
        dialog->DoScroll(c.side);
        EXPECT_EQ(dialog->mY, c.start < 0 ? -dialog->mHeight : c.start);
        EXPECT_EQ(dialog->mScrollTarget, c.target);
        std::vector<int> ys = SlideTrace(dialog);
        ASSERT_FALSE(ys.empty());
        EXPECT_EQ(ys.back(), c.target);
        // Never past the target on the way.
        for (int y : ys)
            EXPECT_TRUE(c.side > 0 ? y <= c.target : y >= c.target) << y;
        // The first and third case use the same id, 43, so the registry has to forget each dialog
        // before the next turn.
        App()->KillDialog(dialog->mId, true, false);
    }
}

TEST_F(GalvorDialogTest, StepIsAFifthOfTheDistanceBetweenTenAndForty)
{
    struct Case {
        int from, to;
        bool leaving, fast;
        int next;
    };
    const Case cases[] = {
        {700, 100, false, true, 660}, // 600 away: 40
        {220, 100, false, true, 196}, // 120 away: 24
        {130, 100, false, true, 120}, // 30 away: 10
        {104, 100, false, true, 100}, // never past the target
        {220, 100, true, true, 180},  // a fast slide-off always takes 40
        {220, 100, true, false, 196}, // a slide-off without the flag follows the rule
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        GalvorDialog* dialog = YesNo(50);
        dialog->Move(dialog->mX, c.from);
        // As subclasses start their own slides.
        dialog->mScrollTarget = c.to;
        // The direction is set by hand along with the target and must agree with it: these cases
        // all move up, from a larger y to a smaller one.
        dialog->mScrollDir = -1;
        dialog->mLeaving = c.leaving;
        dialog->mFastLeave = c.fast;
        // Keeps the slide from deleting a dialog which the fixture owns and the loop goes on
        // using.
        dialog->mDeleteAfterScroll = false;
        Step();
        EXPECT_EQ(dialog->mY, c.next);
        // One step leaves most cases in mid-slide, so the slide is stopped before the dialog is
        // dropped and id 50 used again.
        dialog->CancelScroll();
        App()->KillDialog(dialog->mId, true, false);
    }
    // Downwards as well.
    GalvorDialog* dialog = YesNo(51);
    dialog->Move(dialog->mX, 100);
    dialog->mScrollTarget = 700;
    dialog->mScrollDir = 1;
    Step();
    // 600 away would give a step of 120, which the upper limit cuts to 40.
    EXPECT_EQ(dialog->mY, 140);
}

TEST_F(GalvorDialogTest, SlideOffLeavesTheTreeAndOnlyAskedIsDeleted)
{
    GalvorDialog* kept = YesNo(60);
    // false asks for no deletion, which this dialog needs because the fixture deletes it.
    kept->DoScrollOff(false);
    EXPECT_EQ(App()->GetDialog(60), nullptr) << "forgotten at once";
    EXPECT_EQ(App()->mPlayed, std::vector<int>{Res().SOUND_DIALOG_MOVE});
    // Input is switched off as soon as the slide-off starts, not when it ends.
    EXPECT_FALSE(kept->mMouseVisible);
    EXPECT_EQ(kept->mSubtreeFlagsMod.mRemoveFlags & 0x30, 0x30);
    const int from = kept->mY;
    std::vector<int> ys = SlideTrace(kept);
    // Makes sure that the first and last entries read below are different steps.
    ASSERT_GE(ys.size(), 2u);
    // A fast slide-off takes the full 40 from the first step, whatever the distance.
    EXPECT_EQ(ys[0], from - 40);
    EXPECT_EQ(ys.back(), -kept->mHeight);
    EXPECT_FALSE(App()->mWidgetManager->HasWidget(kept));
    EXPECT_FALSE(App()->mWidgetManager->HasWidget(kept->mYesButton)) << "its buttons leave with it";

    bool deleted = false;
    // Not handed to Own(): the application deletes this one, and the fixture would delete it a
    // second time.
    TrackedDialog* doomed = new TrackedDialog(61, &deleted);
    App()->AddDialog(61, doomed);
    PositionDialog(doomed, 600, false, 0);
    doomed->DoScrollOff(true);
    // Watches the flag and not the pointer, which is dangling once the dialog has been deleted.
    for (int guard = 0; guard < 100 && !deleted; ++guard)
        Step();
    EXPECT_TRUE(deleted) << "deleted at the end of the step it left in";
}

TEST_F(GalvorDialogTest, CancelledSlideOffLeavesTheDialogWhereItStopped)
{
    bool deleted = false;
    TrackedDialog* dialog = new TrackedDialog(62, &deleted);
    App()->AddDialog(62, dialog);
    PositionDialog(dialog, 600, false, 0);
    dialog->DoScrollOff(true);
    // Two steps of 40 leave the dialog well short of its target, so the cancel comes in mid-slide.
    Step(2);
    const int stopped = dialog->mY;
    dialog->CancelScroll();
    // Enough updates for the slide-off to have ended and deleted the dialog, had it still been
    // running.
    Step(30);
    EXPECT_EQ(dialog->mY, stopped);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(App()->mWidgetManager->HasWidget(dialog));
    // Cancelling undoes what the slide-off switched off, the input and the removed flags, but not
    // the loss of the registration.
    EXPECT_TRUE(dialog->mMouseVisible);
    EXPECT_EQ(dialog->mSubtreeFlagsMod.mRemoveFlags, 0);
    EXPECT_EQ(App()->GetDialog(62), nullptr) << "the application has already forgotten it";
    // With the slide cancelled, nobody else deletes this dialog. It leaves the tree first so that
    // the manager keeps no pointer to a deleted widget.
    App()->mWidgetManager->RemoveWidget(dialog);
    delete dialog;
}

TEST_F(GalvorDialogTest, FinishedSlideOffEndsOnTheNextUpdate)
{
    bool deleted = false;
    TrackedDialog* dialog = new TrackedDialog(63, &deleted);
    App()->AddDialog(63, dialog);
    PositionDialog(dialog, 600, false, 0);
    dialog->DoScrollOff(true);
    Step();
    // Jumps to the end position at once but leaves the rest, removal from the tree and deletion,
    // to the next update. The dialog may therefore still be read here, and no longer after the
    // Step() below.
    dialog->FinishScroll();
    EXPECT_EQ(dialog->mY, -dialog->mHeight);
    EXPECT_TRUE(App()->mWidgetManager->HasWidget(dialog));
    Step();
    EXPECT_TRUE(deleted);

    // Without a slide it does nothing.
    GalvorDialog* idle = YesNo(64);
    const int y = idle->mY;
    idle->FinishScroll();
    EXPECT_EQ(idle->mY, y);
}

TEST_F(GalvorDialogTest, LeavingDialogsButtonsNoLongerAnswer)
{
    GalvorDialog* dialog = YesNo(65);
    DialogButton* yes = dialog->mYesButton;
    dialog->DoScrollOff(false);
    Step();
    // Read after the step because the buttons have moved up with the dialog. One step is 40
    // pixels, so the button is still on the screen and the touch lands on it.
    const int x = yes->mX + yes->mWidth / 2, y = yes->mY + yes->mHeight / 2;
    TouchBegan(x, y);
    TouchEnded(x, y);
    EXPECT_TRUE(App()->mButtonDepresses.empty());
    // Brought back on, they answer again.
    dialog->CancelScroll();
    // The slide-off took the dialog out of the registry and CancelScroll() does not put it back,
    // so the test registers it again.
    App()->AddDialog(65, dialog);
    TouchBegan(yes->mX + 20, yes->mY + 20);
    TouchEnded(yes->mX + 20, yes->mY + 20);
    // The yes button is reported to the application as the dialog's id plus 2000; the no button,
    // in the next test, as the id plus 3000.
    EXPECT_EQ(App()->mButtonDepresses, std::vector<int>{65 + 2000});
}

TEST_F(GalvorDialogTest, BodyTouchDoesNothingWhileButtonsWork)
{
    GalvorDialog* dialog = YesNo(66);
    // A point near the upper left corner of the dialog, away from the buttons at its bottom.
    const int x = dialog->mX + 20, y = dialog->mY + 40;
    const int left = dialog->mX, top = dialog->mY;
    TouchBegan(x, y);
    // The finger moves 100 pixels each way while held, which would carry along a dialog that could
    // be dragged.
    TouchMoved(x + 100, y + 100);
    TouchEnded(x + 100, y + 100);
    EXPECT_EQ(dialog->mX, left) << "no drag";
    EXPECT_EQ(dialog->mY, top);
    EXPECT_FALSE(dialog->mDragging);

    DialogButton* no = dialog->mNoButton;
    TouchBegan(no->mX + 20, no->mY + 20);
    EXPECT_TRUE(App()->mButtonPresses.empty()) << "a press sends no notice";
    TouchEnded(no->mX + 20, no->mY + 20);
    EXPECT_EQ(App()->mButtonDepresses, std::vector<int>{66 + 3000});
    // The result keeps the bare button id, without the dialog's id that goes into the notice.
    EXPECT_EQ(dialog->mResult, Dialog::ButtonIdNo);
    // One sound in all, from the no button: touching the body was silent.
    EXPECT_EQ(App()->mPlayed, std::vector<int>{Res().SOUND_BUTTON1});
}

TEST_F(GalvorDialogTest, FooterButtonFitsItsLabelWhenAsked)
{
    struct Case {
        const wchar_t* footer;
        int minimumWins; // 1 when the label is short enough for the minimum width
    };
    for (Case c : {Case{L"OK", 1}, Case{L"CONTINUE TO THE NEXT CHALLENGE NOW", 0}}) {
        SCOPED_TRACE(testing::Message() << c.footer);
        GalvorDialog* dialog = Own(new GalvorDialog(70, false, L"DONE", L"Well played.", c.footer, 3));
        dialog->mFitFooterButton = true;
        // The button is fitted during the layout, so the flag has to be set before Resize().
        dialog->Resize(100, 50, 800, 400);
        DialogButton* button = dialog->mYesButton;
        // The fitted width is the label's width plus 120, but at least 360.
        const int labelled = button->mFont->StringWidth(c.footer) + 120;
        const int width = c.minimumWins ? 360 : labelled;
        // Checks the case itself: if a font change moved a label across the limit, the expected
        // width would be the wrong one.
        EXPECT_EQ(c.minimumWins == 1, labelled < 360);
        EXPECT_EQ(button->mWidth, width);
        // Centred in the dialog, whose middle is at 100 + 400: a button of 360 starts at 320.
        EXPECT_EQ(button->mX, 100 + 400 - width / 2);
        // Measured up from the dialog's bottom edge at 450: background inset, content inset of 56,
        // then the button's own height.
        EXPECT_EQ(button->mY, 50 + 400 - dialog->mBackgroundInsets.mBottom - 56 - dialog->mButtonHeight);
        EXPECT_EQ(button->mHeight, dialog->mButtonHeight);
    }
    // Two buttons stay where the framework dialog puts them.
    GalvorDialog* fitted = Own(new GalvorDialog(71, false, L"", L"", L"", Dialog::ButtonsYesNo));
    // Built and sized like the other but without the flag, so its buttons give the positions to
    // compare with.
    GalvorDialog* plain = Own(new GalvorDialog(72, false, L"", L"", L"", Dialog::ButtonsYesNo));
    fitted->mFitFooterButton = true;
    fitted->Resize(100, 50, 800, 400);
    plain->Resize(100, 50, 800, 400);
    EXPECT_EQ(fitted->mYesButton->GetRect(), plain->mYesButton->GetRect());
    EXPECT_EQ(fitted->mNoButton->GetRect(), plain->mNoButton->GetRect());
}

TEST_F(GalvorDialogTest, ContentAreaLiesBelowTheHeaderInsideTheFrame)
{
    GalvorDialog* dialog = Own(new GalvorDialog(80, false, L"OPTIONS", L"", L"", Dialog::ButtonsNone));
    dialog->Resize(100, 50, 800, 500);
    const Insets& bi = dialog->mBackgroundInsets;
    EXPECT_EQ(dialog->GetLeft(), 100 + 84 + bi.mLeft);
    // The area starts below the header: top insets, header height and the 48 of space after it,
    // less 12. A dialog without header text is not covered by this sum.
    EXPECT_EQ(dialog->GetTop(), 50 + 14 + bi.mTop + dialog->mHeaderFont->GetHeight() + 48 - 12);
    // Both side insets of 84 come off the width of 800, leaving 632 before the background insets.
    EXPECT_EQ(dialog->GetWidth(), 800 - 84 - 84 - bi.mLeft - bi.mRight);
}

} // namespace
