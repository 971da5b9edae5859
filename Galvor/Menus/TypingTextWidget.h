#pragma once

// The story text typed out letter by letter: one or two texts joined, with
// a pause after each punctuation mark, and in the second pack a long pause
// at the end of each text that lets the story screen run its interlude. The
// second text starts on a line of its own; that break is never typed.

#include <string>

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class Font;
class Graphics;
class StoryScreen;

class TypingTextWidget : public Widget {
public:
    explicit TypingTextWidget(StoryScreen* owner);
    ~TypingTextWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    // Taps go to the screen.
    void MouseDown(int x, int y, int clickCount) override;

    // Everything typed at once.
    void Finish();
    bool IsDone() const;
    // The joined texts' wrapped height at the width, plus 4.
    int GetPreferredHeight(int width, int maxChars);
    // The pause after a character: 20 after "!" and "?", 10 after "," and
    // ".", 2 after any other.
    static int DelayAfter(wchar_t c);

    StoryScreen* mOwner;
    std::wstring mTexts[2];
    Color mColor = Color(0xFFFFFF);
    Font* mFont = nullptr;
    int mTypedCount = 0;
    int mDelay = 0;
    int mLastLine = 0;

private:
    // The texts as drawn: the second after a line break.
    std::wstring GetJoinedText() const;
    // Characters of the joined text shown for mTypedCount: the break shows
    // with the second text's first character.
    int GetShownCount() const;
};

} // namespace Tando
