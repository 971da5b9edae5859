/*
 * Keeps a text and draws its lines one under another, each centred on the widget's width. SetText
 * only stores the text and marks the widget dirty; the splitting at newlines happens afresh in
 * Draw.
 */
#include "Galvor/Menus/MarqueeWidget.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

MarqueeWidget::MarqueeWidget(Font* font, int, int, int, int, int lineHeight)
    : mFont(font),
      mLineHeight(lineHeight)
{
}

void MarqueeWidget::SetText(const std::wstring& text, int)
{
    mText = text;
    ++mTextSets;
    MarkDirty();
}

void MarqueeWidget::Draw(Graphics* g)
{
    if (!mFont)
        return;
    const int lineHeight = mLineHeight > 0 ? mLineHeight : mFont->GetLineSpacing();
    g->SetFont(mFont);
    g->SetColor(Color(255, 255, 255, 255));
    int y = mFont->GetAscent();
    size_t start = 0;
    // Equality is let in so that an empty text, or what follows a final newline, still passes
    // through once as an empty line.
    while (start <= mText.size()) {
        size_t end = mText.find(L'\n', start);
        const std::wstring line = mText.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        g->DrawString(line, (mWidth - mFont->StringWidth(line)) / 2, y);
        y += lineHeight;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
}

} // namespace Tando
