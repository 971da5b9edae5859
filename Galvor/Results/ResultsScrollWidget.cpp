/*
 * Sets up the results dialog's scroll view with the game's own scroll indicator picture.
 */
#include "Galvor/Results/ResultsScrollWidget.h"

#include "Galvor/Foundation/Resources.h"

namespace Tando {

ResultsScrollWidget::ResultsScrollWidget()
{
    EnableIndicators(Res().IMAGE_DLG_SCROLL_INDICATOR);
}

ResultsScrollWidget::~ResultsScrollWidget() = default;

} // namespace Tando
