// The speech bubble on the game's content: where its pointer's tip lies for
// every placement, the pointer kept on the straight part of a short side,
// its width, its show, hide and expiry timeline, and its drawing on Mesa.

#include "Galvor/Results/SpeechBubble.h"

#include <gtest/gtest.h>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Text/Font.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"

using namespace Tando;
using TandoTest::PixelImage;

namespace {

class SpeechBubbleTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite() { OpenBundle({IMAGE_TR_QUORLS_SPEECH_C_ID, FONT_STAGE_ID}); }

    // A bubble as the trophy room makes one, with a box of W x H = 200 x 100
    // whatever the short text needs.
    static void Configure(SpeechBubble& bubble, const std::wstring& text = L"Hello!")
    {
        bubble.SetFontPadding(-24, -21);
        bubble.SetTextMaxWidth(200);
        bubble.SetFontJustification(0);
        bubble.SetText(text, *Res().FONT_STAGE, Color(0x494A8F, 255));
        bubble.SetMinTextHeight(100);
    }

    // Runs updates until the state is reached; the number run, or -1.
    static int RunUntil(SpeechBubble& bubble, SpeechBubble::EState state, int limit = 400)
    {
        for (int i = 1; i <= limit; ++i) {
            bubble.Update();
            if (bubble.mState == state)
                return i;
        }
        return -1;
    }
};

TEST_F(SpeechBubbleTest, ThePiecesAreTheSizesTheAttachPointsAssume)
{
    const int sizes[][3] = {{IMAGE_TR_QUORLS_SPEECH_TL_ID, 48, 48}, {IMAGE_TR_QUORLS_SPEECH_C_ID, 48, 48},
                            {IMAGE_TR_QUORLS_SPEECH_LP_ID, 36, 30}, {IMAGE_TR_QUORLS_SPEECH_RP_ID, 36, 30},
                            {IMAGE_TR_QUORLS_SPEECH_TP_ID, 30, 48}, {IMAGE_TR_QUORLS_SPEECH_BP_ID, 30, 36}};
    // A top pointer is as tall as a corner: the drawing lifts the picture
    // by the corner's height to put the frame where it belongs.
    for (const auto& size : sizes) {
        Image* image = GetImageById(size[0]);
        ASSERT_NE(image, nullptr) << GetStringIdById(size[0]);
        EXPECT_EQ(image->GetWidth(), size[1]) << GetStringIdById(size[0]);
        EXPECT_EQ(image->GetHeight(), size[2]) << GetStringIdById(size[0]);
    }
}

TEST_F(SpeechBubbleTest, MovePutsThePointersTipOnThePointForEveryPlacement)
{
    // Pieces 48 x 48, side pointers 36 x 30, top pointer 30 x 48, bottom
    // pointer 30 x 36; box 200 x 100.
    struct Case {
        SpeechBubble::EArrowPlacement placement;
        float attachX, attachY;
    };
    const Case cases[] = {
        {SpeechBubble::ARROW_NONE, 0, 0},
        {SpeechBubble::ARROW_LEFT_TOP, -21, 48 + 30 + 25},
        {SpeechBubble::ARROW_LEFT_BOTTOM, -21, 100 + 48 + 30 - 25},
        {SpeechBubble::ARROW_RIGHT_TOP, 48 + 36 + 200 + 14, 48 + 48 + 19},
        {SpeechBubble::ARROW_RIGHT_BOTTOM, 48 + 36 + 200 + 14, 100 + 48 + 48 - 19},
        {SpeechBubble::ARROW_TOP_LEFT, 48 - 30 + 40, -19},
        {SpeechBubble::ARROW_TOP_RIGHT, 48 - 30 + 200 - 40, -19},
        {SpeechBubble::ARROW_BOTTOM_LEFT, 48 - 30 + 40, 48 + 36 + 100 + 19},
        {SpeechBubble::ARROW_BOTTOM_RIGHT, 48 - 30 + 200 - 40, 48 + 36 + 100 + 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.placement));
        SpeechBubble bubble;
        Configure(bubble);
        bubble.Move(500, 400, c.placement, 0, 0);
        EXPECT_FLOAT_EQ(bubble.mAttachX, c.attachX);
        EXPECT_FLOAT_EQ(bubble.mAttachY, c.attachY);
        EXPECT_EQ(bubble.mX, 500 - static_cast<int>(c.attachX));
        EXPECT_EQ(bubble.mY, 400 - static_cast<int>(c.attachY));
        EXPECT_EQ(bubble.GetExtents(), TRect<int>(bubble.mX, bubble.mY, 48 + 200 + 48, 48 + 100 + 48));

        // An arrow offset shifts the tip's place on the bubble.
        bubble.Move(500, 400, c.placement, 3, -4);
        EXPECT_FLOAT_EQ(bubble.mAttachX, c.attachX + 3);
        EXPECT_FLOAT_EQ(bubble.mAttachY, c.attachY - 4);
    }
}

TEST_F(SpeechBubbleTest, MoveWithKeepAndNoOffsetKeepsThePlacementAndAttachPoint)
{
    SpeechBubble bubble;
    Configure(bubble);
    bubble.Move(300, 300, SpeechBubble::ARROW_RIGHT_TOP, 2, 0);
    const float x = bubble.mAttachX, y = bubble.mAttachY;
    bubble.Move(100, 200, SpeechBubble::ARROW_KEEP, 0, 0);
    EXPECT_EQ(bubble.mArrowPlacement, SpeechBubble::ARROW_RIGHT_TOP);
    EXPECT_FLOAT_EQ(bubble.mAttachX, x);
    EXPECT_FLOAT_EQ(bubble.mAttachY, y);
    EXPECT_EQ(bubble.mX, 100 - static_cast<int>(x));
}

TEST_F(SpeechBubbleTest, AShortTextIsStillAsWideAsAllowed)
{
    SpeechBubble bubble;
    bubble.SetFontPadding(-24, -21);
    bubble.SetTextMaxWidth(600);
    bubble.SetText(L"Hi", *Res().FONT_STAGE, Color::White);
    EXPECT_EQ(bubble.mTextWidth, 600);
    // A longer text wraps into more lines at the same width.
    SpeechBubble longer;
    longer.SetFontPadding(-24, -21);
    longer.SetTextMaxWidth(600);
    longer.SetText(std::wstring(40, L'x') + L" " + std::wstring(40, L'y') + L" " + std::wstring(40, L'z'),
                   *Res().FONT_STAGE, Color::White);
    EXPECT_EQ(longer.mTextWidth, 600);
    EXPECT_GT(longer.mTextHeight, bubble.mTextHeight);
    // Never narrower than the centre piece, even when asked to be.
    SpeechBubble narrow;
    narrow.SetTextMaxWidth(5);
    narrow.SetText(L"Hi", *Res().FONT_STAGE, Color::White);
    EXPECT_EQ(narrow.mTextWidth, 48);
}

TEST_F(SpeechBubbleTest, ASidePointerStaysOnTheStraightPartAndTheBubbleMovesInstead)
{
    struct Case {
        SpeechBubble::EArrowPlacement placement;
        int minHeight;
        int shift; // how far the bubble moves down so the tip stays
    };
    // Pointer 30 high, corner 48: the wanted top is the attach y less 30; it
    // is held to [48 - 5, 48 + H - 25] near the top, [43, 48 + H] near the bottom.
    const Case cases[] = {
        {SpeechBubble::ARROW_LEFT_TOP, 30, (48 + 30 + 25 - 30) - (48 + 30 - 25)},
        {SpeechBubble::ARROW_RIGHT_TOP, 30, (48 + 48 + 19 - 30) - (48 + 30 - 25)},
        {SpeechBubble::ARROW_LEFT_BOTTOM, 30, 0},
        {SpeechBubble::ARROW_LEFT_TOP, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.placement));
        SpeechBubble bubble;
        // Padding that leaves the one-line text less than any minimum height.
        bubble.SetFontPadding(-24, -60);
        bubble.SetTextMaxWidth(200);
        bubble.SetText(L"Hi", *Res().FONT_STAGE, Color::White);
        bubble.SetMinTextHeight(c.minHeight);
        ASSERT_EQ(bubble.mTextHeight, c.minHeight);
        bubble.Move(500, 400, c.placement, 0, 0);
        const int y = bubble.mY;
        bubble.RefreshImage();
        EXPECT_EQ(bubble.mY, y + c.shift);
        // The tip is still on the requested point.
        EXPECT_FLOAT_EQ(static_cast<float>(bubble.mY) + bubble.mAttachY, 400.0f);
    }
}

TEST_F(SpeechBubbleTest, ShowsAppearsStaysAndHidesOnItsTimeline)
{
    SpeechBubble bubble;
    Configure(bubble);
    bubble.Move(500, 400, SpeechBubble::ARROW_LEFT_TOP, 0, 0);
    EXPECT_TRUE(bubble.IsHidden());
    EXPECT_FALSE(bubble.Hide(0));

    ASSERT_TRUE(bubble.Show(0));
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_APPEARING);
    EXPECT_FALSE(bubble.Show(0));
    // Still appearing: it cannot be hidden, and nothing changes.
    EXPECT_FALSE(bubble.Hide(0));
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_APPEARING);
    EXPECT_FALSE(bubble.IsStatePending());
    const int appear = RunUntil(bubble, SpeechBubble::STATE_SHOWN);
    EXPECT_GT(appear, 10);
    EXPECT_LE(appear, 30);
    ASSERT_NE(bubble.mImage, nullptr);
    EXPECT_EQ(bubble.mImage->GetWidth(), 36 + 48 + 200 + 48);

    // Never expiring, it stays up.
    for (int i = 0; i < 1000; ++i)
        bubble.Update();
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_SHOWN);

    ASSERT_TRUE(bubble.Hide(0));
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_HIDING);
    const int hide = RunUntil(bubble, SpeechBubble::STATE_HIDDEN);
    EXPECT_GT(hide, 10);
    EXPECT_LE(hide, 30);
    EXPECT_TRUE(bubble.IsHidden());
}

TEST_F(SpeechBubbleTest, DelayedShowAndHideWaitTheirTicks)
{
    SpeechBubble bubble;
    Configure(bubble);
    ASSERT_TRUE(bubble.Show(50));
    for (int i = 0; i < 49; ++i) {
        bubble.Update();
        EXPECT_TRUE(bubble.IsHidden());
        EXPECT_TRUE(bubble.IsStatePending());
    }
    bubble.Update();
    EXPECT_FALSE(bubble.IsStatePending());
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_APPEARING);
    ASSERT_GT(RunUntil(bubble, SpeechBubble::STATE_SHOWN), 0);

    ASSERT_TRUE(bubble.Hide(10));
    for (int i = 0; i < 9; ++i)
        bubble.Update();
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_SHOWN);
    bubble.Update();
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_HIDING);
}

TEST_F(SpeechBubbleTest, ExpiryHidesAShownBubble)
{
    struct Case {
        int expire;
        int shownTicks; // ticks in state 2 before it starts to hide
    };
    const Case cases[] = {{0, 1}, {1, 1}, {40, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expire);
        SpeechBubble bubble;
        Configure(bubble);
        bubble.Show(0);
        bubble.SetExpireTime(c.expire);
        ASSERT_GT(RunUntil(bubble, SpeechBubble::STATE_SHOWN), 0);
        int ticks = 0;
        while (bubble.mState == SpeechBubble::STATE_SHOWN && ticks < 500) {
            bubble.Update();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.shownTicks);
        EXPECT_EQ(bubble.mState, SpeechBubble::STATE_HIDING);
    }
}

TEST_F(SpeechBubbleTest, DrawsTheFrameWithItsTextAndNothingWhenHidden)
{
    SpeechBubble bubble;
    Configure(bubble, L"Peg by peg, the room fills up.");
    bubble.Move(300, 300, SpeechBubble::ARROW_LEFT_TOP, 0, 0);
    bubble.Update();
    Wipe();
    bubble.Draw(&mG, 0, 0);
    PixelImage hidden = Capture();
    EXPECT_EQ(hidden.At(300 + 100, bubble.mY + 60).r, 0);

    bubble.Show(0);
    RunUntil(bubble, SpeechBubble::STATE_SHOWN);
    Wipe();
    bubble.Draw(&mG, 0, 0);
    PixelImage shown = Capture();
    // The bubble's inside is near white, its text dark blue somewhere in it.
    const TandoTest::Pixel inside = shown.At(bubble.mX + 48 + 190, bubble.mY + 48 + 90);
    EXPECT_GT(inside.r + inside.g + inside.b, 600);
    bool text = false;
    for (int y = bubble.mY + 24; y < bubble.mY + 172 && !text; ++y)
        for (int x = bubble.mX + 24; x < bubble.mX + 272 && !text; ++x) {
            const TandoTest::Pixel p = shown.At(x, y);
            text = p.b > p.r + 40 && p.r < 140;
        }
    EXPECT_TRUE(text);
}

} // namespace
