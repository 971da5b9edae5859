#pragma once

// A text ticker: a word-wrapped text shown one line at a time in a box one
// line high. The text scrolls up a pixel at a time, stops on every line,
// waits longer at the start and on the last line, then runs again from the
// first line, forever or a set number of times. The text is rendered once
// into an image when it is set, so scrolling only moves that image. Times
// are in update steps (100 a second). Main thread only.

#include "TandoAppFramework/Widgets/Widget.h"

#include <string>

namespace Tando {

class Font;
class Graphics;
class MemoryImage;

class MarqueeWidget : public Widget {
public:
    // A line height of -1 takes the font's height.
    MarqueeWidget(Font* font, int startPause, int ticksPerStep, int linePause, int endPause, int lineHeight);
    ~MarqueeWidget() override;

    MarqueeWidget(const MarqueeWidget&) = delete;
    MarqueeWidget& operator=(const MarqueeWidget&) = delete;

    // Renders the text word-wrapped to the widget's width. A text of the
    // same wrapped height keeps the scroll position; another height starts
    // again from the top with the standard timings.
    void SetText(const std::wstring& text, int justification);
    const std::wstring& GetText() const { return mText; }
    // The running count is not touched until Reset.
    void SetRepeats(int repeats) { mRepeats = repeats; }
    void Reset() { mRepeatsLeft = mRepeats; }
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }

    void Update() override;
    void Draw(Graphics* g) override;

    bool mPaused = false;
    int mRepeats = -1;     // runs to the last line after Reset; -1 without end
    int mRepeatsLeft = -1; // stops on the last line when 0 there
    Font* mFont;           // not owned
    MemoryImage* mImage = nullptr;
    int mTicksPerStep;
    int mLinePause;
    int mScrollOffset = 0;
    int mStepCountdown;
    int mPauseCountdown;
    int mLineSpacing;
    int mStartPause;
    int mEndPause;
    int mTextHeight = 0; // the lines of the image, in pixels
    int mLineHeight;     // the scroll unit
    std::wstring mText;
};

} // namespace Tando
