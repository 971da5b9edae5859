// The game view keeps its bounds whatever the window does, and turns mouse
// input into touches in its own portrait points.

#include "LinuxShell/GameView.h"

#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TandoTest::GLTestContext;

namespace {

// One delegate call, held by value: the touches are copied out of the caller's vector, so they can
// be checked after the view has moved on.
struct Delivery {
    std::string kind;
    std::vector<_Touch> touches;
    double timestamp;
};

// Logs the calls in order of arrival. A motion has no touches, so its subtype goes into the text,
// as in "motion began 1".
class RecordingDelegate : public GameViewEventDelegate {
public:
    std::vector<Delivery> mLog;

    void TouchesBegan(std::vector<_Touch>& t, double when) override { mLog.push_back({"began", t, when}); }
    void TouchesMoved(std::vector<_Touch>& t, double when) override { mLog.push_back({"moved", t, when}); }
    void TouchesEnded(std::vector<_Touch>& t, double when) override { mLog.push_back({"ended", t, when}); }
    void TouchesCancelled(std::vector<_Touch>& t, double when) override { mLog.push_back({"cancelled", t, when}); }
    void MotionBegan(int subtype, double when) override
    {
        mLog.push_back({"motion began " + std::to_string(subtype), {}, when});
    }
    void MotionEnded(int subtype, double when) override
    {
        mLog.push_back({"motion ended " + std::to_string(subtype), {}, when});
    }
    void MotionCancelled(int subtype, double when) override
    {
        mLog.push_back({"motion cancelled " + std::to_string(subtype), {}, when});
    }
};

// Builds the event by hand for HandleEvent, without SDL's queue. Ticks are milliseconds, and the
// view delivers seconds: the default 1500 arrives as 1.5. The event starts zeroed, so fields not
// set here have a known value.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint8 clicks = 1, Uint32 ticks = 1500)
{
    SDL_Event event{};
    event.type = type;
    event.button.timestamp = ticks;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The default of 1600 lies between the press at 1500 and the release at 1700, which keeps the drag
// in time order.
SDL_Event Motion(int x, int y, Uint32 ticks = 1600)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = ticks;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

} // namespace

TEST(GameView, LockedBoundsCentreAndTransformStayAsMade)
{
    GLTestContext gl; // the view comes from its controller, bounds locked
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    GameView& view = gl.View();
    EXPECT_EQ(view.BoundsWidth(), 768);
    EXPECT_EQ(view.BoundsHeight(), 1024);
    // Capture starts before the three setters, so the empty log below shows that a locked view
    // drops the calls without logging them.
    TandoTest::CaptureLog();
    view.SetBounds(1024, 768);
    view.SetCenter(5, 5);
    // A quarter turn about z, a change the lock has to hold off like the other two.
    const float turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    view.SetTransform(turn);
    EXPECT_EQ(TandoTest::GetCapturedLog(), "");
    EXPECT_EQ(view.BoundsWidth(), 768);
    EXPECT_EQ(view.BoundsHeight(), 1024);
    EXPECT_FLOAT_EQ(view.CenterX(), 384);
    EXPECT_FLOAT_EQ(view.CenterY(), 512);

    view.SetLockBounds(false);
    TandoTest::CaptureLog();
    view.SetBounds(600, 800);
    EXPECT_EQ(TandoTest::GetCapturedLog(), "Setting Bounds: 600x800\n");
    // The centre follows the bounds, not the arguments: 600 / 2 = 300 and 800 / 2 = 400, even with
    // the lock off.
    view.SetCenter(1, 2);
    EXPECT_FLOAT_EQ(view.CenterX(), 300);
    EXPECT_FLOAT_EQ(view.CenterY(), 400);
    // The surface never follows.
    EXPECT_EQ(view.SurfaceWidth(), 768);
    EXPECT_EQ(view.SurfaceHeight(), 1024);
    EXPECT_TRUE(view.CanBecomeFirstResponder());
    EXPECT_TRUE(view.CanResignFirstResponder());
}

// Plays a press, a drag, a drag out of the window and a release, then compares the log. The
// picture is turned against the view: view x is 768 minus window y, and view y is window x.
TEST(GameView, MouseBecomesOneFingerInViewPoints)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    RecordingDelegate delegate;
    gl.View().SetEventDelegate(&delegate);

    // Window (100, 200) of the 1024 x 768 picture is view point (568, 100).
    EXPECT_TRUE(gl.View().HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, 2)));
    // Window (110, 190) becomes view point (768 - 190, 110) = (578, 110).
    EXPECT_TRUE(gl.View().HandleEvent(Motion(110, 190)));
    EXPECT_TRUE(gl.View().HandleEvent(Motion(2000, -50))); // dragged out: held at the edge
    EXPECT_TRUE(gl.View().HandleEvent(Button(SDL_MOUSEBUTTONUP, 2000, -50, SDL_BUTTON_LEFT, 2, 1700)));
    // The release has ended the finger, so a later motion is refused and leaves no entry in the
    // log.
    EXPECT_FALSE(gl.View().HandleEvent(Motion(120, 120))); // no finger down
    // The right button goes to the delegate as the secondary button, not as a touch.
    EXPECT_TRUE(gl.View().HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(gl.View().HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_MIDDLE)));

    // The press, two motions and the release make four entries. The right button was taken but
    // adds none, and the middle button was not taken.
    ASSERT_EQ(delegate.mLog.size(), 4u);
    const _Touch& began = delegate.mLog[0].touches.at(0);
    EXPECT_EQ(delegate.mLog[0].kind, "began");
    EXPECT_DOUBLE_EQ(delegate.mLog[0].timestamp, 1.5);
    EXPECT_FLOAT_EQ(began.location.mX, 568);
    EXPECT_FLOAT_EQ(began.location.mY, 100);
    // A new touch has no earlier place, so its previous location equals its location.
    EXPECT_FLOAT_EQ(began.previousLocation.mX, 568);
    EXPECT_EQ(began.tapCount, 2);
    // The phases expected here are 0 for began, 1 for moved and 3 for ended.
    EXPECT_EQ(began.phase, 0);
    EXPECT_DOUBLE_EQ(began.timestamp, 1.5);

    const _Touch& moved = delegate.mLog[1].touches.at(0);
    EXPECT_EQ(delegate.mLog[1].kind, "moved");
    // The touch keeps its identity from press to motion, which lets a receiver follow the same
    // finger.
    EXPECT_EQ(moved.touch, began.touch);
    EXPECT_FLOAT_EQ(moved.location.mX, 578);
    EXPECT_FLOAT_EQ(moved.location.mY, 110);
    // The previous location is the one last delivered, here the press at (568, 100).
    EXPECT_FLOAT_EQ(moved.previousLocation.mX, 568);
    EXPECT_FLOAT_EQ(moved.previousLocation.mY, 100);
    EXPECT_EQ(moved.phase, 1);

    const _Touch& outside = delegate.mLog[2].touches.at(0);
    // Window y -50 is held at 0, giving x 768 - 0 = 768, and window x 2000 is held at 1024, giving
    // y 1024. The tolerance allows a limit just inside the edge.
    EXPECT_NEAR(outside.location.mX, 768, 0.01);  // the picture's top edge
    EXPECT_NEAR(outside.location.mY, 1024, 0.01); // its right edge

    const _Touch& ended = delegate.mLog[3].touches.at(0);
    EXPECT_EQ(delegate.mLog[3].kind, "ended");
    EXPECT_EQ(ended.phase, 3);
    EXPECT_DOUBLE_EQ(ended.timestamp, 1.7);

    // A press on a bar, outside the picture, is no touch.
    gl.ResizeWindow(1024, 1024);
    // A 1024 x 768 picture in a 1024 x 1024 window leaves 256 rows free. Split evenly, that is 128
    // above and 128 below, so y 50 is on the upper bar.
    EXPECT_FALSE(gl.View().HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 500, 50)));
    EXPECT_EQ(delegate.mLog.size(), 4u);
}

TEST(GameView, TouchesAndMotionsPassToTheDelegateUnchanged)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    std::vector<_Touch> touches(2);
    // Marks the second touch, so that the last check can tell that the vector arrived whole and in
    // order.
    touches[1].location = Tando::TPoint<float>(3, 4);
    // The seven entries expected below also show that this early call is not kept and delivered
    // once a delegate is set.
    gl.View().TouchesBegan(touches, 1.0); // no delegate: dropped
    RecordingDelegate delegate;
    gl.View().SetEventDelegate(&delegate);
    gl.View().TouchesBegan(touches, 1.0);
    gl.View().TouchesMoved(touches, 2.0);
    gl.View().TouchesEnded(touches, 3.0);
    gl.View().TouchesCancelled(touches, 4.0);
    gl.View().MotionBegan(1, 5.0);
    gl.View().MotionEnded(1, 6.0);
    gl.View().MotionCancelled(2, 7.0);
    const char* kinds[] = {
        "began", "moved", "ended", "cancelled", "motion began 1", "motion ended 1", "motion cancelled 2"};
    ASSERT_EQ(delegate.mLog.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(delegate.mLog[i].kind, kinds[i]);
        // The calls were sent with times 1 to 7, so entry i must carry i + 1; a lost, doubled or
        // swapped call would shift the times as well as the kinds.
        EXPECT_DOUBLE_EQ(delegate.mLog[i].timestamp, double(i + 1));
    }
    EXPECT_FLOAT_EQ(delegate.mLog[0].touches[1].location.mY, 4);
}
