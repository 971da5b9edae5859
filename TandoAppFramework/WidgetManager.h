#pragma once

// Minimal form for now: the root of the widget tree with no widgets in it yet.

#include "TandoAppFramework/TRect.h"
#include "TandoAppFramework/Touch.h"
#include "TandoAppFramework/UIOrientation.h"

namespace Tando {

class TandoAppBase;
class Widget;

class WidgetManager {
public:
    explicit WidgetManager(TandoAppBase* app);
    virtual ~WidgetManager();

    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;

    // Sets the size only.
    void Resize(int width, int height);
    // One update pass over the tree; true.
    bool UpdateFrame();
    // Draws the whole screen; true.
    bool DrawScreen();
    void MarkAllDirty();

    void RemoveWidget(Widget* widget);

    // Passed on to every widget of the tree.
    void InterfaceOrientationChanged(UI_ORIENTATION orientation);
    void KeyboardWillShow(TRect<int>& rect);
    void KeyboardDidShow(TRect<int>& rect);
    void KeyboardWillHide(TRect<int>& rect);
    void KeyboardDidHide(TRect<int>& rect);

    // Touches in logical screen coordinates.
    void TouchBegan(_Touch* touch);
    void TouchMoved(_Touch* touch);
    void TouchEnded(_Touch* touch);
    void TouchesCanceled();

    TandoAppBase* mApp;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
    int mUpdateCount;   // update passes run so far
};

} // namespace Tando
