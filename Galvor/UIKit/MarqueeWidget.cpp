/*
 * Renders a wrapped text once into an image and scrolls that image upwards. SetText measures the
 * text, makes or reuses the image and fills it. Update moves mScrollOffset on by one pixel when
 * the pause and step countdowns have run out, and Draw shifts the image by that offset.
 * mTextHeight is the length of one loop, and mLineHeight is the distance between two stops.
 */
#include "Galvor/UIKit/MarqueeWidget.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Text/Font.h"

#include <memory>

namespace Tando {

namespace {

// The timings a text of a new height starts again with.
const int RESTART_TICKS_PER_STEP = 3;
const int RESTART_LINE_PAUSE = 30;
const int RESTART_START_PAUSE = 240;
const int RESTART_END_PAUSE = 240;

} // namespace

MarqueeWidget::MarqueeWidget(Font* font, int startPause, int ticksPerStep, int linePause, int endPause, int lineHeight)
    : mFont(font),
      mTicksPerStep(ticksPerStep),
      mLinePause(linePause),
      mStepCountdown(ticksPerStep),
      mPauseCountdown(startPause),
      mLineSpacing(lineHeight != -1 ? lineHeight : (font != nullptr ? font->GetHeight() : 0)),
      mStartPause(startPause),
      mEndPause(endPause),
      mLineHeight(mLineSpacing)
{
}

MarqueeWidget::~MarqueeWidget()
{
    delete mImage;
}

// The widget needs its width before this call, because the text is wrapped to mWidth as it is now.
// Without a font only the text is stored.
void MarqueeWidget::SetText(const std::wstring& text, int justification)
{
    mText = text;
    MarkDirty();
    if (mFont == nullptr)
        return;

    Graphics measure(nullptr);
    measure.SetClipRect(0, 0, 0, 0);
    measure.SetFont(mFont);
    const int height = GetWordWrappedHeight(&measure, mWidth, text, mLineSpacing);

    if (mImage != nullptr && mImage->GetHeight() != height) {
        delete mImage;
        mImage = nullptr;
        mScrollOffset = 0;
        mTicksPerStep = RESTART_TICKS_PER_STEP;
        mLinePause = RESTART_LINE_PAUSE;
        mStartPause = RESTART_START_PAUSE;
        mEndPause = RESTART_END_PAUSE;
        mPauseCountdown = mStartPause;
        mStepCountdown = mTicksPerStep;
    }
    if (mWidth <= 0 || height <= 0) {
        // Nothing to render into: the ticker shows nothing.
        delete mImage;
        mImage = nullptr;
        mTextHeight = 0;
        return;
    }
    if (mImage == nullptr) {
        mImage = new MemoryImage();
        mImage->Create(mWidth, height, PIXEL_FORMAT_RGBA4444);
    }
    // The measured height falls short of whole lines by the font's ascent
    // padding; rounding down would lose the last line, so whole lines are
    // counted upwards and the image sits with its bottom on the last one.
    mTextHeight =
        mLineHeight > 0 ? (mImage->GetHeight() + mLineHeight - 1) / mLineHeight * mLineHeight : mImage->GetHeight();

    // A reused image still holds the previous text.
    mImage->Clear();
    std::unique_ptr<Graphics> g(mImage->GetGraphics());
    g->SetFont(mFont);
    g->SetColor(Color(255, 255, 255, 255));
    WriteWordWrapped(g.get(), TRect<int>(0, 0, mWidth, mImage->GetHeight()), text, mLineSpacing, justification);
}

void MarqueeWidget::Update()
{
    Widget::Update();
    if (mPaused || mImage == nullptr || mLineHeight <= 0 || mTextHeight <= 0)
        return;
    if (mScrollOffset == mTextHeight - mLineHeight && mRepeatsLeft == 0)
        return;

    // The update that brings the pause to 0 goes on to count a step as well.
    if (mPauseCountdown > 0) {
        --mPauseCountdown;
        if (mPauseCountdown > 0)
            return;
    }
    if (mStepCountdown > 0) {
        --mStepCountdown;
        if (mStepCountdown != 0)
            return;
        ++mScrollOffset;
        mStepCountdown = mTicksPerStep;
    }
    // The second copy in Draw now stands exactly where the first one started, so the jump back to
    // 0 does not show.
    if (mScrollOffset == mTextHeight) {
        mScrollOffset = 0;
        mPauseCountdown = mStartPause;
    } else if (mScrollOffset == mTextHeight - mLineHeight) {
        mPauseCountdown = mEndPause;
        // With 2 runs left, the first arrival at the last line leaves 1 and the text loops; the
        // second leaves 0, and the check near the top holds it there. A count of -1 is never
        // lowered, so it loops without end.
        if (mRepeatsLeft > 0)
            --mRepeatsLeft;
    } else if (mScrollOffset % mLineHeight == 0) {
        mPauseCountdown = mLinePause;
    }
}

void MarqueeWidget::Draw(Graphics* g)
{
    if (mImage == nullptr)
        return;
    const TRect<int> savedClip = g->mClipRect;
    // The pods sit on the frame: the clip's rows are the pod window's.
    g->mClipRect.mY = Tando::Layout().BOARD_SCORE_POD_Y + Tando::Layout().BOARD_SCORE_POD_CLIP_OFFSET_Y;
    g->mClipRect.mHeight = Tando::Layout().BOARD_SCORE_POD_CLIP_HEIGHT;

    // An image 95 high with lines of 20 gives a mTextHeight of 100, so the image starts 5 pixels
    // down.
    const int y = mTextHeight - mImage->GetHeight();
    if (mHeight >= mTextHeight) {
        g->DrawImage(mImage, 0, y);
    } else {
        g->Translate(0, -mScrollOffset);
        g->DrawImage(mImage, 0, y);
        // One loop further down, so the first line comes in right below the last.
        g->DrawImage(mImage, 0, y + mTextHeight);
        g->Translate(0, mScrollOffset);
    }
    g->mClipRect = savedClip;
}

} // namespace Tando
