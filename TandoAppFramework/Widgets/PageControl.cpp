/*
 * Stores a page number unchecked and redraws even when it is unchanged.
 */
#include "TandoAppFramework/Widgets/PageControl.h"

namespace Tando {

PageControl::PageControl()
    : mCurrentPage(0)
{
}

void PageControl::SetCurrentPage(int page)
{
    mCurrentPage = page;
    MarkDirtyFull();
}

} // namespace Tando
