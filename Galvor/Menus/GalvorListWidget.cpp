/*
 * Keeps the settings of a text list together with its own copy of the font, and paints just the
 * optional frame.
 */
#include "Galvor/Menus/GalvorListWidget.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

GalvorListWidget::GalvorListWidget(int id, Font* font, ListListener* listener)
    : mId(id),
      mFont(font != nullptr ? font->Duplicate() : nullptr),
      mListener(listener),
      mFrame(true),
      mRowHeight(font != nullptr ? font->GetHeight() : 0)
{
    // Gives six colour slots a start value, so Draw can read slot 1 before a caller has set one.
    for (int i = 0; i < 6; ++i)
        SetColor(i, Color(0, 0, 0));
}

GalvorListWidget::~GalvorListWidget()
{
    delete mFont;
}

void GalvorListWidget::Draw(Graphics* g)
{
    if (mFrame) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Tando
