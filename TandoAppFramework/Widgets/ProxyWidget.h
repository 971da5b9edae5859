#pragma once

// A child that draws nothing of its own: its listener draws in its place, so
// an owner can paint above its other children.

#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class ProxyWidgetListener;

class ProxyWidget : public Widget {
public:
    // The listener is not owned; null draws nothing.
    explicit ProxyWidget(ProxyWidgetListener* listener);
    ~ProxyWidget() override;

    void Draw(Graphics* g) override;

    ProxyWidgetListener* mListener;
};

} // namespace Tando
