#pragma once

// Minimal form for now: a widget is only something the deferred-delete list can delete.

namespace Tando {

class Widget {
public:
    Widget();
    virtual ~Widget();

    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
};

} // namespace Tando
