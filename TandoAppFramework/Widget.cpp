// Minimal form for now: a widget is only something the deferred-delete list can delete.

#include "TandoAppFramework/Widget.h"

namespace Tando {

Widget::Widget() = default;

Widget::~Widget() = default;

} // namespace Tando
