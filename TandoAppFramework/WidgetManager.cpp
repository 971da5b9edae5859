// Minimal form for now: the root of the widget tree with no widgets in it yet.

#include "TandoAppFramework/WidgetManager.h"

namespace Tando {

// The app pointer is only stored; the defaulted destructor does not delete it.
WidgetManager::WidgetManager(TandoAppBase* app)
    : mApp(app), mX(0), mY(0), mWidth(0), mHeight(0), mUpdateCount(0)
{
}

WidgetManager::~WidgetManager() = default;

// Values are taken as given, without clamping, and mX and mY stay put.
void WidgetManager::Resize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

// Counts before returning, so mUpdateCount is 1 after the first pass.
bool WidgetManager::UpdateFrame()
{
    ++mUpdateCount;
    return true;
}

// Unlike UpdateFrame, changes no member.
bool WidgetManager::DrawScreen()
{
    return true;
}

void WidgetManager::MarkAllDirty() {}

void WidgetManager::RemoveWidget(Widget*) {}

void WidgetManager::InterfaceOrientationChanged(UI_ORIENTATION) {}

// The rectangle comes by non-const reference but goes back unchanged.
void WidgetManager::KeyboardWillShow(TRect<int>&) {}

void WidgetManager::KeyboardDidShow(TRect<int>&) {}

void WidgetManager::KeyboardWillHide(TRect<int>&) {}

void WidgetManager::KeyboardDidHide(TRect<int>&) {}

void WidgetManager::TouchBegan(_Touch*) {}

void WidgetManager::TouchMoved(_Touch*) {}

void WidgetManager::TouchEnded(_Touch*) {}

void WidgetManager::TouchesCanceled() {}

} // namespace Tando
