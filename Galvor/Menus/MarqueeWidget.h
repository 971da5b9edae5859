#pragma once

// A score pod: a text of lines that the board shows over its frame. The
// least form: it keeps the text and its run state and draws the lines
// centred, without scrolling.

#include <string>

#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class Font;
class Graphics;

class MarqueeWidget : public Widget {
public:
    // -1 as line height takes the font's.
    MarqueeWidget(Font* font, int startPause, int ticksPerStep, int linePause, int endPause, int lineHeight);

    // "\n" separates lines; the second argument is the alignment.
    void SetText(const std::wstring& text, int align);
    const std::wstring& GetText() const { return mText; }
    // How often the text runs: -1 forever, 0 stops repeating.
    void SetRepeats(int repeats) { mRepeats = repeats; }
    void Reset() { mRunsLeft = mRepeats; }
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }

    void Draw(Graphics* g) override;

    Font* mFont;
    int mLineHeight;
    std::wstring mText;
    int mTextSets = 0;
    int mRepeats = -1;
    int mRunsLeft = -1;
    bool mPaused = false;
};

} // namespace Tando
