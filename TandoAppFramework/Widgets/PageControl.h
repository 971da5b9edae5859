#pragma once

// A widget showing which page of a paged view is current. How it draws is up
// to its owner (a subclass).

#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class PageControl : public Widget {
public:
    PageControl();

    // Stores the page and asks for a full redraw.
    virtual void SetCurrentPage(int page);
    int GetCurrentPage() const { return mCurrentPage; }

    int mCurrentPage;
};

} // namespace Tando
