#pragma once

// One saved state of the widget manager's modal-layer stack: what was base
// modal and focused before a layer was pushed, restored when it is popped.
// None of the pointers is owned; the saved base-modal and focus widgets are
// cleared when they leave the tree.

#include "TandoAppFramework/Widgets/FlagsMod.h"

namespace Tando {

class Widget;

class PreModalInfo {
public:
    Widget* mWidget; // the widget this layer made base modal
    Widget* mPrevBaseModal;
    Widget* mPrevFocus;
    FlagsMod mPrevBelowModalFlagsMod;

    PreModalInfo()
        : mWidget(nullptr),
          mPrevBaseModal(nullptr),
          mPrevFocus(nullptr)
    {
    }
};

} // namespace Tando
