#pragma once

// The scroll view of the results dialog: the framework's
// touch scroll view with the settings of the game's styled one (shadow tint,
// top and bottom shadows), which its owners set. The styled view takes this
// place once it exists; until then the shadows are not drawn.

#include <cstdint>

#include "TandoAppFramework/Widgets/ScrollWidget.h"

namespace Tando {

class ResultsScrollWidget : public ScrollWidget {
public:
    ResultsScrollWidget();
    ~ResultsScrollWidget() override;

    uint32_t mShadowTint = 0x100840; // 0xAARRGGBB; a top byte of 0 is opaque
    bool mTopShadow = true;
    bool mBottomShadow = true;
};

} // namespace Tando
