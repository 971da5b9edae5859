#pragma once

// A widget for tests of the widget tree: it writes what reaches it into a
// shared log, one line per event ("name.Event args"), and lets a test run
// code from inside a handler (to remove, reorder or disable widgets while the
// tree is walking or routing a touch).

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TandoTest {

class WidgetProbe : public Tando::Widget {
public:
    typedef std::vector<std::string> Log;

    WidgetProbe(Log* log, std::string name, int x = 0, int y = 0, int width = 0, int height = 0)
        : mLog(log),
          mName(std::move(name))
    {
        Resize(x, y, width, height);
    }
    ~WidgetProbe() override
    {
        if (mOnDelete)
            mOnDelete();
    }

    // Run after the event is logged.
    std::function<void()> mOnUpdate;
    std::function<void()> mOnDraw;
    std::function<void()> mOnEnter;
    std::function<void()> mOnLeave;
    std::function<void()> mOnDown;
    std::function<void()> mOnUp;
    std::function<void()> mOnDrag;
    std::function<void()> mOnGotFocus;
    std::function<void()> mOnLostFocus;
    std::function<void()> mOnDelete;
    std::function<void(Tando::Graphics*, int)> mOnOverlay;
    // Logs Draw and Update only when set, so a routing test's log stays short.
    bool mLogPasses = true;
    // Where IsPointVisible answers false: a see-through rectangle in widget coordinates.
    Tando::TRect<int> mHole;
    // The drawing state each Draw saw: translation and clip.
    std::vector<Tando::GraphicsState> mDrawStates;
    int mUpdates = 0;

    void Update() override
    {
        Widget::Update();
        ++mUpdates;
        if (mLogPasses)
            Add("Update");
        Run(mOnUpdate);
    }
    void Draw(Tando::Graphics* g) override
    {
        mDrawStates.push_back(*g);
        if (mLogPasses)
            Add("Draw");
        // Drawing may change the state; the caller must put it back.
        g->Translate(1000, 1000);
        g->SetClipRect(0, 0, 1, 1);
        Run(mOnDraw);
    }
    using Widget::DrawOverlay;
    void DrawOverlay(Tando::Graphics* g, int priority) override
    {
        Add("Overlay " + std::to_string(priority) + " at " + std::to_string(static_cast<int>(g->mTransX)) + "," +
            std::to_string(static_cast<int>(g->mTransY)));
        if (mOnOverlay) {
            std::function<void(Tando::Graphics*, int)> copy = mOnOverlay;
            copy(g, priority);
        }
    }
    void MouseEnter() override
    {
        Add("Enter");
        Run(mOnEnter);
    }
    void MouseLeave() override
    {
        Add("Leave");
        Run(mOnLeave);
    }
    void MouseMove(int x, int y) override { Add("Move " + Point(x, y)); }
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int count) override
    {
        Add("Down " + Point(x, y) + " b" + std::to_string(button) + " c" + std::to_string(count) +
            (mIsOver ? " over" : ""));
        Run(mOnDown);
    }
    void MouseUp(int x, int y, int button, int count) override
    {
        Add("Up " + Point(x, y) + " b" + std::to_string(button) + " c" + std::to_string(count) +
            (mIsOver ? " over" : ""));
        Run(mOnUp);
    }
    void MouseDrag(int x, int y) override
    {
        Add("Drag " + Point(x, y));
        Run(mOnDrag);
    }
    void GotFocus() override
    {
        Widget::GotFocus();
        Add("GotFocus");
        Run(mOnGotFocus);
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Add("LostFocus");
        Run(mOnLostFocus);
    }
    void ShowFinger(bool on) override { Add(on ? "FingerOn" : "FingerOff"); }
    bool IsPointVisible(int x, int y) override { return !mHole.Contains(x, y); }
    void InterfaceOrientationChanged(UI_ORIENTATION o) override
    {
        Add("Orientation " + std::to_string(static_cast<int>(o)));
        Widget::InterfaceOrientationChanged(o);
    }
    void KeyboardWillShow(Tando::TRect<int>& r) override
    {
        Add("KeyboardWillShow " + std::to_string(r.mWidth));
        Widget::KeyboardWillShow(r);
    }
    void OrderInManagerChanged() override { Add("OrderChanged"); }
    void AddedToManager(Tando::WidgetManager* m) override
    {
        Add("Added");
        Widget::AddedToManager(m);
    }
    void RemovedFromManager(Tando::WidgetManager* m) override
    {
        Add("Removed");
        Widget::RemovedFromManager(m);
    }

    const std::string& Name() const { return mName; }

private:
    void Add(const std::string& what) { mLog->push_back(mName + "." + what); }
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // A handler may be replaced (or the probe removed) from inside it: run a copy.
    static void Run(const std::function<void()>& f)
    {
        if (f) {
            std::function<void()> copy = f;
            copy();
        }
    }

    Log* mLog;
    std::string mName;
};

} // namespace TandoTest
