/*
 * Forwards its draw call to a listener, passing itself so one listener can tell several proxies
 * apart.
 */
#include "TandoAppFramework/Widgets/ProxyWidget.h"

#include "TandoAppFramework/Widgets/ProxyWidgetListener.h"

namespace Tando {

ProxyWidget::ProxyWidget(ProxyWidgetListener* listener)
    : mListener(listener)
{
}

ProxyWidget::~ProxyWidget() = default;

void ProxyWidget::Draw(Graphics* g)
{
    if (mListener)
        mListener->DrawProxyWidget(g, this);
}

} // namespace Tando
