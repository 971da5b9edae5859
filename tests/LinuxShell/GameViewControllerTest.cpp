/*
 * Checks that a controller makes a view locked to portrait bounds, and that a rotation, told to it
 * in the order will, first half, second half, did, ends in one call to the delegate. The delegate
 * here records the pairs it gets, so both their number and their order can be compared.
 */
#include "LinuxShell/GameViewController.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class RecordingRotation : public GameViewRotationDelegate {
public:
    std::vector<std::pair<int, int>> mCalls;
    void RotateOrientationFrom(UI_ORIENTATION from, UI_ORIENTATION to) override { mCalls.push_back({from, to}); }
};

} // namespace

TEST(GameViewController, LoadViewMakesALockedGameView)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GameViewController controller;
    EXPECT_EQ(controller.View(), nullptr);
    ASSERT_TRUE(controller.LoadView(1024, 768));
    ASSERT_NE(controller.View(), nullptr);
    EXPECT_TRUE(controller.View()->AutoresizesSurface());
    // Loading with 1024 x 768 gives a view 768 wide, and the lock makes this call a no-op: the
    // width still reads 768, not 10.
    controller.View()->SetBounds(10, 10);
    EXPECT_EQ(controller.View()->BoundsWidth(), 768);
    EXPECT_EQ(EAGLView::GetMainView(), controller.View());
}

TEST(GameViewController, FinishedRotationIsReportedOnceWithBothOrientations)
{
    GameViewController controller;
    RecordingRotation rotation;
    controller.SetRotationDelegate(&rotation);
    controller.WillRotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_RIGHT, 10.0);
    EXPECT_EQ(controller.ToOrientation(), UI_ORIENTATION_LANDSCAPE_RIGHT);
    controller.WillAnimateFirstHalfOfRotationToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_RIGHT, 0.3);
    controller.WillAnimateSecondHalfOfRotationFromInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT, 0.3);
    // This call names just the old orientation, so the new one must be kept from the earlier
    // steps. The pair is then 3 (left) to 4 (right).
    controller.DidRotateFromInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT);
    ASSERT_EQ(rotation.mCalls.size(), 1u);
    EXPECT_EQ(rotation.mCalls[0], std::make_pair(3, 4));
}

// While the core does not exist every rotation is refused.
TEST(GameViewController, AutorotationAsksTheCore)
{
    GameViewController controller;
    EXPECT_FALSE(controller.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT));
    controller.DidReceiveMemoryWarning();
}
