/*
 * Passes the scrolled area's drawing on to EndLevelDialog::DrawContents through a borrowed pointer
 * that must stay valid.
 */
#include "Galvor/Results/EndLevelWidget.h"

#include "Galvor/Results/EndLevelDialog.h"

namespace Tando {

EndLevelWidget::EndLevelWidget(EndLevelDialog* dialog)
    : mDialog(dialog)
{
}

EndLevelWidget::~EndLevelWidget() = default;

void EndLevelWidget::Draw(Graphics* g)
{
    mDialog->DrawContents(g);
}

} // namespace Tando
