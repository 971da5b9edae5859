#pragma once

// One widget waiting on the application's deferred-delete list. The record does
// not own the widget: only the list's processing deletes it.

namespace Tando {

class Widget;

struct WidgetSafeDeleteInfo {
    int mUpdateDepth; // the application's update depth when the widget was queued
    Widget* mWidget;
};

} // namespace Tando
