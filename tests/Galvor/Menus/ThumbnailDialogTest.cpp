// The details card's flip: its ticks, the veil behind it, the buttons hidden
// while it turns, what PLAY and BACK tell the owner, the face rendered once
// at Show, and the layout of the card on the screen.

#include "Galvor/Menus/ThumbnailDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/ThumbnailDialogListener.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"
#include "support/LogCapture.h"

using namespace Tando;

namespace {

// Records each callback as a word in mLog, so the tests can compare the exact order and number of
// calls. GetThumbnailInfo is logged too, which shows when the card asks for the thumbnail: once as
// each flip starts, opening or closing.
struct ThumbOwner final : ThumbnailDialogListener {
    std::vector<std::string> mLog;
    Image* mThumb = nullptr;
    TRect<int> mRect{100, 200, 113, 100};
    void PlayPressed() override { mLog.push_back("play"); }
    void Closed() override { mLog.push_back("closed"); }
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override
    {
        mLog.push_back("info");
        *image = mThumb;
        *rect = mRect;
    }
};

// Counts the draws of the face and still passes each one on, so the picture made at Show has its
// real content.
class CountingCard : public ThumbnailDialog {
public:
    using ThumbnailDialog::ThumbnailDialog;
    void DrawContent(Graphics* g) override
    {
        ++mFaces;
        ThumbnailDialog::DrawContent(g);
    }
    int mFaces = 0;
};

class ThumbnailDialogTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        // The tests read several of these through Res(): the selector frame serves as the
        // thumbnail, the Zindle sheet gives the cell size for the layout, and the blue and orange
        // images give the button sizes.
        OpenBundle({IMAGE_MM_BUTTON_BLUE_ID, IMAGE_BUTTON_ORANGE_ID, IMAGE_LS_THUMBNAILS_ZINDLE_ID,
                    IMAGE_DLG_SELECTORFRAME_ID, IMAGE_DLG_THUMBFRAME_ID, FONT_OVERLOAD16_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would go on with resources that may not have loaded.
        if (HasFatalFailure())
            return;
        mOwner.mThumb = Res().IMAGE_DLG_SELECTORFRAME;
        mCard = new CountingCard(39, &mOwner);
        mCard->SetCaption(L"Peg Valley");
        // The layout test reads the card's rectangles without calling Show, so they have to be in
        // place by the end of SetUp.
        mCard->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    }

    void TearDown() override
    {
        // Still null if SetUp returned early; deleting null does nothing.
        delete mCard;
        RendererTest::TearDown();
    }

    // Time is counted in Update calls here, so a flip can be stopped at an exact step.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            mCard->Update();
    }

    bool ButtonsShown() const { return mCard->mPlayButton->mVisible && mCard->mBackButton->mVisible; }

    ThumbOwner mOwner;
    CountingCard* mCard = nullptr;
};

TEST_F(ThumbnailDialogTest, NeverShownItIsIdleAndItsButtonsAreHidden)
{
    EXPECT_FALSE(mCard->IsAnimating());
    EXPECT_FALSE(mCard->mPlayButton->mVisible);
    EXPECT_FALSE(mCard->mBackButton->mVisible);
    // The picture does not exist until the first Show makes it.
    EXPECT_EQ(mCard->mPicture, nullptr);
}

TEST_F(ThumbnailDialogTest, OpeningTakesTwentyFiveTicksAndShowsTheButtonsOnlyAtTheEnd)
{
    mCard->Show();
    // The owner is asked within Show itself, before any Update.
    EXPECT_EQ(mOwner.mLog, std::vector<std::string>{"info"});
    EXPECT_EQ(mCard->mFaces, 1); // the face is rendered for the flip
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(mCard->mPicture, nullptr);
    EXPECT_EQ(mCard->mPicture->GetWidth(), mCard->mCardRect.mWidth);
    // The opening flip turns the owner's thumbnail into the rendered face and ends on the card's
    // own rectangle.
    EXPECT_EQ(mCard->mFlipper.mFromImage, mOwner.mThumb);
    EXPECT_EQ(mCard->mFlipper.mToImage, mCard->mPicture);
    EXPECT_EQ(mCard->mFlipper.mToRect, mCard->mCardRect);

    struct Step {
        int tick, veil;
        bool animating;
    };
    // The veil grows in step with the flip, as 130 * tick / 25 rounded down: tick 1 gives 5.2, so
    // 5; tick 12 gives 62.4, so 62; tick 24 gives 124.8, so 124; tick 25 gives the full 130.
    const Step steps[] = {{0, 0, true}, {1, 5, true}, {12, 62, true}, {24, 124, true}, {25, 130, false}};
    int done = 0;
    for (const Step& s : steps) {
        // The table holds ticks since Show, so only the difference is run: 0, 1, 11, 12 and then
        // 1.
        Ticks(s.tick - done);
        done = s.tick;
        EXPECT_EQ(mCard->GetVeilAlpha(), s.veil) << s.tick;
        EXPECT_EQ(mCard->IsAnimating(), s.animating) << s.tick;
        EXPECT_EQ(ButtonsShown(), !s.animating) << s.tick;
    }
    // Updates after the end must not push the veil past 130.
    Ticks(10);
    EXPECT_EQ(mCard->GetVeilAlpha(), 130);
    EXPECT_EQ(mOwner.mLog, std::vector<std::string>{"info"}); // no Closed while open
}

// A person's tap lands only once the buttons show: the log says when, once
// for each opening flip, and never for a closing one.
TEST_F(ThumbnailDialogTest, TheLogSaysOnceAFlipWhenTheOpenCardTakesTaps)
{
    TandoTest::LogCapture log;
    mCard->Show();
    Ticks(24);
    // Take hands back only what was logged since the last Take; the empty result after closing
    // relies on that.
    EXPECT_EQ(log.Take(), "");
    Ticks(1);
    EXPECT_EQ(log.Take(), "Details card open\n");
    Ticks(10);
    mCard->ButtonDepress(ThumbnailDialog::BACK_ID);
    // Longer than the 25 ticks of the closing flip, so its end is covered as well.
    Ticks(30);
    EXPECT_EQ(log.Take(), "");
    mCard->Show();
    Ticks(25);
    EXPECT_EQ(log.Take(), "Details card open\n");
}

TEST_F(ThumbnailDialogTest, BackClosesIntoTheThumbnailAndClosedRepeatsUntilTheOwnerActs)
{
    mCard->Show();
    Ticks(25);
    // Drops the "info" of Show, so the one expected next can only come from the closing flip,
    // which asks again where the thumbnail is.
    mOwner.mLog.clear();
    mCard->ButtonDepress(ThumbnailDialog::BACK_ID);
    EXPECT_EQ(mOwner.mLog, std::vector<std::string>{"info"});
    EXPECT_FALSE(ButtonsShown());
    EXPECT_EQ(mCard->mFlipper.mFromImage, mCard->mPicture);
    EXPECT_EQ(mCard->mFlipper.mToRect, mOwner.mRect);
    // No tick has passed since BACK, so the veil is still full; it is down to 0 on the 25th.
    EXPECT_EQ(mCard->GetVeilAlpha(), 130);
    Ticks(24);
    EXPECT_TRUE(mCard->IsAnimating());
    EXPECT_FALSE(ButtonsShown());
    // Still only "info": Closed is not sent before the flip's last tick.
    EXPECT_EQ(mOwner.mLog.size(), 1u);
    Ticks(1);
    EXPECT_EQ(mCard->GetVeilAlpha(), 0);
    EXPECT_EQ(mOwner.mLog.back(), "closed");
    Ticks(2);
    // One "closed" came with the 25th tick and one with each of the two Updates after it, since
    // this owner does nothing about it.
    EXPECT_EQ(mOwner.mLog, (std::vector<std::string>{"info", "closed", "closed", "closed"}));
    EXPECT_FALSE(ButtonsShown());
}

TEST_F(ThumbnailDialogTest, PlayTellsTheOwnerAndLeavesTheCardOpen)
{
    mCard->Show();
    Ticks(25);
    mOwner.mLog.clear();
    mCard->ButtonDepress(ThumbnailDialog::PLAY_ID);
    // No "info" here: PLAY starts no flip, so the thumbnail is not asked for.
    EXPECT_EQ(mOwner.mLog, std::vector<std::string>{"play"});
    EXPECT_FALSE(mCard->IsAnimating());
    EXPECT_TRUE(ButtonsShown());
    // Any other id closes.
    mCard->ButtonDepress(7);
    EXPECT_TRUE(mCard->IsAnimating());
}

TEST_F(ThumbnailDialogTest, TouchesOffTheButtonsDoNothing)
{
    mCard->Show();
    Ticks(25);
    mOwner.mLog.clear();
    // Both halves of a tap are sent, so a reaction to either the press or the release would show.
    mCard->MouseDown(300, 300, 1);
    mCard->MouseUp(300, 300, 1);
    EXPECT_TRUE(mOwner.mLog.empty());
    EXPECT_FALSE(mCard->IsAnimating());
}

TEST_F(ThumbnailDialogTest, TheClosingFlipShowsTheFaceOfShowAndThePictureKeepsItsFirstSize)
{
    mCard->Show();
    Ticks(25);
    MemoryImage* picture = mCard->mPicture;
    const int faces = mCard->mFaces;
    // A new caption would change the face if it were rendered again, yet the counter must stay put
    // when Hide starts the closing flip.
    mCard->SetCaption(L"Another name");
    mCard->Hide();
    EXPECT_EQ(mCard->mFaces, faces); // not rendered again
    EXPECT_EQ(mCard->mFlipper.mFromImage, picture);

    const int width = picture->GetWidth();
    const int height = picture->GetHeight();
    mCard->Resize(0, 0, 800, 600);
    // Show comes straight after Hide, with the closing flip still at its start. Even with the
    // dialog resized, the same picture object is used again at its old size.
    mCard->Show();
    EXPECT_EQ(mCard->mPicture, picture);
    EXPECT_EQ(picture->GetWidth(), width);
    EXPECT_EQ(picture->GetHeight(), height);
}

TEST_F(ThumbnailDialogTest, LayoutPutsBackLeftPlayRightAndTheContentRightOfTheThumbnail)
{
    // The card ends a margin below its buttons and stands centred on the
    // screen.
    const TRect<int> card = mCard->mCardRect;
    EXPECT_EQ(card.mX, 58);
    // 116 is twice the left edge of 58, so the margins on both sides are equal.
    EXPECT_EQ(card.mWidth, Tando::Layout().SCREEN_WIDTH - 116);
    EXPECT_LT(card.mHeight, Tando::Layout().SCREEN_HEIGHT - 50);
    // Comparing doubled values avoids halves, and 1 is allowed for an odd remainder. On a screen
    // 640 high, a card of 501 at y 69 gives 2 * 69 + 501 = 639, which passes.
    EXPECT_LE(std::abs(2 * card.mY + card.mHeight - Tando::Layout().SCREEN_HEIGHT), 1);
    EXPECT_EQ(card.mY + card.mHeight,
              mCard->mPlayButton->mY + mCard->mPlayButton->mHeight + Tando::Layout().INFLATE_OFFSET + 25);
    const TRect<int> thumb = mCard->mThumbRect;
    EXPECT_EQ(thumb.mX, card.mX + Tando::Layout().THUMBNAIL_DIALOG_INSET_X - Tando::Layout().IPAD_THUMB_FRAME_OFFSET_X);
    EXPECT_EQ(thumb.mWidth,
              Res().IMAGE_LS_THUMBNAILS_ZINDLE->GetCelWidth() - Tando::Layout().IPAD_THUMB_FRAME_OFFSET_W);
    EXPECT_EQ(thumb.mHeight,
              Res().IMAGE_LS_THUMBNAILS_ZINDLE->GetCelHeight() - Tando::Layout().IPAD_THUMB_FRAME_OFFSET_H);
    const TRect<int> content = mCard->mContentRect;
    EXPECT_EQ(content.mX, thumb.mX + thumb.mWidth + Tando::Layout().THUMBNAIL_DIALOG_CONTENT_X);
    // The content keeps the same gap to the thumbnail on its left and to the card's edge on its
    // right.
    EXPECT_EQ(content.mX + content.mWidth, card.mX + card.mWidth - Tando::Layout().THUMBNAIL_DIALOG_CONTENT_X);
    EXPECT_EQ(content.mY, thumb.mY);
    EXPECT_EQ(mCard->mBackButton->mX, card.mX + Tando::Layout().THUMBNAIL_DIALOG_BUTTON_INSET_X);
    EXPECT_EQ(mCard->mPlayButton->mX + mCard->mPlayButton->mWidth,
              card.mX + card.mWidth - Tando::Layout().THUMBNAIL_DIALOG_BUTTON_INSET_X);
    EXPECT_EQ(mCard->mPlayButton->mY, Tando::Layout().THUMBNAIL_DIALOG_BUTTON_Y + card.mY - 25);
    EXPECT_EQ(mCard->mBackButton->mY, mCard->mPlayButton->mY);
    // Each button shows its own image whole: the orange one is not cut to
    // the blue one's size.
    EXPECT_EQ(mCard->mPlayButton->mWidth, Res().IMAGE_MM_BUTTON_BLUE->GetWidth());
    EXPECT_EQ(mCard->mPlayButton->mHeight, Res().IMAGE_MM_BUTTON_BLUE->GetHeight() / 2);
    EXPECT_EQ(mCard->mBackButton->mWidth, Res().IMAGE_BUTTON_ORANGE->GetWidth());
    EXPECT_EQ(mCard->mBackButton->mHeight, Res().IMAGE_BUTTON_ORANGE->GetHeight() / 2);
    // The card is the dialog's frame.
    const Insets& frame = mCard->mContentInsets;
    // The insets are turned back into a rectangle to compare. With the card at x 58 and 116
    // narrower than the screen, the left and right insets both come to 58.
    EXPECT_EQ(TRect<int>(frame.mLeft, frame.mTop, mCard->mWidth - frame.mLeft - frame.mRight,
                         mCard->mHeight - frame.mTop - frame.mBottom),
              card);
}

TEST_F(ThumbnailDialogTest, TheOpenCardSitsOnTheVeilAndShowsItsPanel)
{
    mCard->Show();
    Ticks(25);
    // A white ground makes the veil measurable: black at alpha 130 leaves 255 - 130 = 125 of each
    // channel. The tolerance of 3 takes up rounding in the blend.
    mG.SetColor(Color::White);
    mG.FillRect(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    mCard->Draw(&mG);
    const TandoTest::PixelImage shot = Capture();
    // White under black at alpha 130 outside the card; the dark panel inside.
    const TandoTest::Pixel outside = shot.At(10, 10);
    EXPECT_NEAR(outside.r, 125, 3);
    EXPECT_NEAR(outside.g, 125, 3);
    const TandoTest::Pixel panel = shot.At(600, 400);
    EXPECT_NEAR(panel.r, 20, 3);
    EXPECT_NEAR(panel.g, 24, 3);
    EXPECT_NEAR(panel.b, 50, 3);
}

} // namespace
