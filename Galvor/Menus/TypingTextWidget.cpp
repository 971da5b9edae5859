#include "Galvor/Menus/TypingTextWidget.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/StoryScreen.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// The typing's pace: a letter, the pause after a question or exclamation
// mark, after a comma or full stop, and after a whole text (updates).
constexpr int TYPING_LETTER_DELAY = 2;
constexpr int TYPING_PAUSE_AFTER_EXCLAIM = 20;
constexpr int TYPING_PAUSE_AFTER_STOP = 10;
constexpr int TYPING_PAUSE_AFTER_TEXT = 50;

} // namespace

TypingTextWidget::TypingTextWidget(StoryScreen* owner)
    : mOwner(owner)
{
}

TypingTextWidget::~TypingTextWidget() = default;

int TypingTextWidget::DelayAfter(wchar_t c)
{
    if (c == L'!' || c == L'?')
        return TYPING_PAUSE_AFTER_EXCLAIM;
    if (c == L',' || c == L'.')
        return TYPING_PAUSE_AFTER_STOP;
    return TYPING_LETTER_DELAY;
}

void TypingTextWidget::Update()
{
    Widget::Update();
    if (mDelay > 0) {
        --mDelay;
        return;
    }
    // Pauses follow a character only when one was typed: once the text is
    // done, the last character must not start its pause (and, in the
    // second pack, the screen's) over and over.
    if (IsDone())
        return;
    ++mTypedCount;
    GetGameServices().PlaySound(Res().SOUND_TYPING);
    const int index = mTypedCount - 1;
    if (GetGameServices().LevelPack() != 1) {
        if (index >= 0 && index < static_cast<int>(mTexts[0].size()))
            mDelay = DelayAfter(mTexts[0][static_cast<size_t>(index)]);
        return;
    }
    // The last character of each text holds both the typing and the screen
    // for the interlude.
    int passed = 0;
    for (const std::wstring& text : mTexts) {
        if (text.empty())
            return;
        const int at = index - passed;
        if (at >= 0 && at < static_cast<int>(text.size())) {
            mDelay = DelayAfter(text[static_cast<size_t>(at)]);
            if (at == static_cast<int>(text.size()) - 1) {
                mOwner->mStartDelay = TYPING_PAUSE_AFTER_TEXT;
                mDelay = TYPING_PAUSE_AFTER_TEXT;
            }
            return;
        }
        passed += static_cast<int>(text.size());
    }
}

void TypingTextWidget::Draw(Graphics* g)
{
    if (mTexts[0].empty()) {
        mLastLine = 0;
        return;
    }
    if ((mOwner != nullptr && mOwner->mDreaming && GetGameServices().LevelPack() == 1) || mFont == nullptr)
        return;
    g->SetFont(mFont);
    g->SetColor(mColor);
    const std::wstring text = GetJoinedText();
    const TRect<int> box(0, 4, mWidth, mHeight);
    const int limit = GetShownCount();
    g->WriteWordWrapped(box, text, -1, -1, nullptr, limit, nullptr, nullptr);
    // The typed part's line: the layout is by whole words, so the text up to
    // the end of the word being typed wraps as the whole text does. Its
    // lines are counted on a context that draws nothing.
    size_t end = static_cast<size_t>(limit);
    while (end < text.size() && text[end] != L' ' && text[end] != L'\n')
        ++end;
    Graphics measure(nullptr);
    measure.SetFont(mFont);
    measure.SetClipRect(0, 0, 0, 0);
    int lines = 1;
    measure.WriteWordWrapped(box, text.substr(0, end), -1, -1, nullptr, -1, nullptr, &lines);
    mLastLine = lines > 0 ? lines - 1 : 0;
}

void TypingTextWidget::MouseDown(int x, int y, int clickCount)
{
    if (mOwner != nullptr)
        mOwner->MouseDown(x, y, clickCount);
}

void TypingTextWidget::Finish()
{
    mTypedCount = 10000000;
    mDelay = 0;
}

bool TypingTextWidget::IsDone() const
{
    return mTypedCount >= static_cast<int>(mTexts[0].size() + mTexts[1].size());
}

int TypingTextWidget::GetPreferredHeight(int width, int)
{
    if (mFont == nullptr)
        return 4;
    Graphics g(nullptr);
    g.SetFont(mFont);
    return g.GetWordWrappedHeight(width, GetJoinedText(), -1, nullptr, -1) + 4;
}

std::wstring TypingTextWidget::GetJoinedText() const
{
    if (mTexts[0].empty() || mTexts[1].empty())
        return mTexts[0] + mTexts[1];
    return mTexts[0] + L'\n' + mTexts[1];
}

int TypingTextWidget::GetShownCount() const
{
    int shown = mTypedCount;
    if (!mTexts[0].empty() && !mTexts[1].empty() && mTypedCount > static_cast<int>(mTexts[0].size()))
        ++shown;
    const int joined = static_cast<int>(GetJoinedText().size());
    return shown < joined ? shown : joined;
}

} // namespace Tando
