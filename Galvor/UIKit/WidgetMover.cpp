/*
 * Moves widgets in straight lines, one step per Update, from records kept in a list. ScrollOn and
 * ScrollOff only fill in a widget's record and switch its input; Update then hands each record to
 * Step, which places the widget and tells whether to go on. A finished record leaves the list, and
 * its widget is deleted if the record asks for that. A second slide reuses the widget's record, so
 * the latest call decides whether the widget is removed.
 */
#include "Galvor/UIKit/WidgetMover.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Widgets/FlagsMod.h"
#include "TandoAppFramework/Widgets/Widget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

int ScreenWidth()
{
    return GetGameServices().ScreenWidth();
}

int ScreenHeight()
{
    return GetGameServices().ScreenHeight();
}

} // namespace

WidgetMover::WidgetMover() = default;

WidgetMover::~WidgetMover() = default;

// The list keeps its nodes in place, so the returned pointer stays valid until that record is
// erased.
MovingWidget* WidgetMover::GetWidgetData(Widget* widget, bool create)
{
    for (MovingWidget& record : mMovingWidgets) {
        if (record.mWidget == widget)
            return &record;
    }
    if (!create)
        return nullptr;
    mMovingWidgets.emplace_back();
    mMovingWidgets.back().mWidget = widget;
    return &mMovingWidgets.back();
}

void WidgetMover::ScrollOn(Widget* widget, WidgetScroll direction)
{
    // The widget must already stand at its final place, since its position now becomes the slide's
    // end.
    MovingWidget* record = GetWidgetData(widget, true);
    const float x = static_cast<float>(widget->mX);
    const float y = static_cast<float>(widget->mY);
    record->mCountdown = SLIDE_STEPS;
    record->mTo = TandoVector2(x, y);
    // Cancels the deletion that an earlier removing ScrollOff asked for.
    record->mRemove = false;
    record->mKind = direction;
    switch (direction) {
    case WIDGET_SCROLL_NONE:
    case WIDGET_SCROLL_HOLD: record->mFrom = TandoVector2(x, y); break;
    case WIDGET_SCROLL_LEFT: record->mFrom = TandoVector2(static_cast<float>(ScreenWidth()), y); break;
    case WIDGET_SCROLL_RIGHT: record->mFrom = TandoVector2(static_cast<float>(-widget->mWidth), y); break;
    case WIDGET_SCROLL_DOWN: record->mFrom = TandoVector2(x, static_cast<float>(-widget->mHeight)); break;
    case WIDGET_SCROLL_UP: record->mFrom = TandoVector2(x, static_cast<float>(ScreenHeight())); break;
    }
    // Clears every removed flag, not just the three that ScrollOff sets.
    widget->mSubtreeFlagsMod.mRemoveFlags = 0;
    widget->mMouseVisible = true;
}

void WidgetMover::ScrollOff(Widget* widget, WidgetScroll direction, bool remove)
{
    MovingWidget* record = GetWidgetData(widget, true);
    const float x = static_cast<float>(widget->mX);
    const float y = static_cast<float>(widget->mY);
    record->mCountdown = SLIDE_STEPS;
    record->mFrom = TandoVector2(x, y);
    record->mRemove = remove;
    record->mKind = direction;
    switch (direction) {
    case WIDGET_SCROLL_NONE: record->mTo = TandoVector2(x, y); break;
    case WIDGET_SCROLL_LEFT: record->mTo = TandoVector2(static_cast<float>(-widget->mWidth), y); break;
    case WIDGET_SCROLL_RIGHT: record->mTo = TandoVector2(static_cast<float>(ScreenWidth()), y); break;
    case WIDGET_SCROLL_DOWN: record->mTo = TandoVector2(x, static_cast<float>(ScreenHeight())); break;
    case WIDGET_SCROLL_UP: record->mTo = TandoVector2(x, static_cast<float>(-widget->mHeight)); break;
    // Step never reads the end points of a hold, so mTo can stay as it was.
    case WIDGET_SCROLL_HOLD: break;
    }
    widget->mSubtreeFlagsMod.mRemoveFlags |= kFlagUpdate | kFlagMouse | kFlagFocus;
    widget->mMouseVisible = false;
}

void WidgetMover::RemoveAndDelete(Widget* widget)
{
    // Taken out of whatever holds it, so no container keeps a deleted child.
    if (widget->mParent != nullptr)
        widget->mParent->RemoveWidget(widget);
    delete widget;
}

bool WidgetMover::Step(MovingWidget& record)
{
    ++record.mTicks;
    --record.mCountdown;
    Widget* widget = record.mWidget;

    // A hold ignores the countdown and ends when mTicks reaches HOLD_UPDATES.
    if (record.mKind == WIDGET_SCROLL_HOLD) {
        // A screen held on its manager stays in front of what opens above it.
        if (widget->mManager != nullptr && widget->mParent == widget->mManager)
            widget->mManager->BringToFront(widget);
        widget->MarkDirty();
        return record.mTicks < HOLD_UPDATES;
    }

    // The countdown was lowered first, so t runs from 6/7 to 0: sliding from x 700 to 0, the first
    // step gives about 600 and the seventh lands exactly on mTo.
    const float t = static_cast<float>(record.mCountdown) / static_cast<float>(SLIDE_STEPS);
    const TandoVector2 at = record.mFrom * t + record.mTo * (1.0f - t);
    widget->Move(static_cast<int>(at.x), static_cast<int>(at.y));
    return record.mCountdown != 0;
}

void WidgetMover::Update()
{
    for (auto it = mMovingWidgets.begin(); it != mMovingWidgets.end();) {
        if (Step(*it)) {
            ++it;
            continue;
        }
        // Copied out because erase destroys the record, which must be gone before its widget is
        // deleted.
        Widget* widget = it->mWidget;
        const bool remove = it->mRemove;
        it = mMovingWidgets.erase(it);
        if (remove)
            RemoveAndDelete(widget);
    }
}

bool WidgetMover::WillRemove(Widget* widget)
{
    // Asks without creating, so a widget that has no slide gets no record and the answer is false.
    MovingWidget* record = GetWidgetData(widget, false);
    return record != nullptr && record->mRemove;
}

void WidgetMover::RemoveWidget(Widget* widget)
{
    // Drops a removing slide too without deleting its widget, which is then left to the caller.
    mMovingWidgets.remove_if([widget](const MovingWidget& record) { return record.mWidget == widget; });
}

void WidgetMover::Clear()
{
    // Emptying the member list first means that calls into the mover during a deletion cannot
    // disturb this loop.
    std::list<MovingWidget> records;
    records.swap(mMovingWidgets);
    for (MovingWidget& record : records) {
        if (record.mRemove)
            RemoveAndDelete(record.mWidget);
    }
}

} // namespace Tando
