#pragma once

namespace Tando {

class Graphics;
class ProxyWidget;

// Draws on behalf of a proxy widget.
class ProxyWidgetListener {
public:
    virtual void DrawProxyWidget(Graphics* g, ProxyWidget* proxy) = 0;

protected:
    ~ProxyWidgetListener() = default;
};

} // namespace Tando
