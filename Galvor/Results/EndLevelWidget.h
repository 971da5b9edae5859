#pragma once

// The results dialog's scrolled content: it draws by asking its dialog.

#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class EndLevelDialog;

class EndLevelWidget : public Widget {
public:
    explicit EndLevelWidget(EndLevelDialog* dialog);
    ~EndLevelWidget() override;

    void Draw(Graphics* g) override;

    EndLevelDialog* mDialog; // the owner's owner
};

} // namespace Tando
