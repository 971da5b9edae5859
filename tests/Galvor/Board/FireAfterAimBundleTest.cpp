// FIRE pressed right after the aim is let go, on the adventure's first level
// through the application's touches and updates: the shot leaves at once, or
// as soon as the launcher holds its ball when the press came while the ball
// was still rolling in, along the aim the player set.

#include <gtest/gtest.h>

#include <cmath>

#include "Galvor/Objects/Gun.h"
#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/App/Touch.h"
#include "support/BoardStaging.h"
#include "support/PlayBundleFixture.h"

using namespace Tando;

namespace {

class FireAfterAim : public TandoTest::PlayBundleTest {
protected:
    void TouchBegan(float x, float y) { Touch(x, y, 0); }
    void TouchMoved(float x, float y) { Touch(x, y, 1); }
    void TouchEnded(float x, float y) { Touch(x, y, 3); }
};

TEST_F(FireAfterAim, AFireClickSoonAfterTheAimIsReleasedShoots)
{
    Board* board = StartAdventure();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(RunUntil([] { return Intro() != nullptr || (Rules() && Rules()->State() == LOGICSTATE_PRESHOT); }));
    ASSERT_TRUE(CloseIntro());
    ASSERT_TRUE(RunToAiming());
    ButtonWidget* fire = BoardStaging::FireButton(*board);
    ASSERT_NE(fire, nullptr);
    const float fx = static_cast<float>(board->mX + fire->mX + fire->mWidth / 2);
    const float fy = static_cast<float>(board->mY + fire->mY + fire->mHeight / 2);
    for (int delay : {0, 1, 5, 15, 30}) {
        SCOPED_TRACE(delay);
        // Aim by a drag across the field, let go, then FIRE.
        TouchBegan(300.0f, 420.0f);
        Step(2);
        TouchMoved(340.0f, 430.0f);
        Step(2);
        TouchEnded(340.0f, 430.0f);
        Step(delay);
        const float aim = Rules()->AimAngle();
        TouchBegan(fx, fy);
        TouchEnded(fx, fy);
        ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 120)) << "the click fired";
        EXPECT_NEAR(sApp->CurBoard()->GetGun()->mAngle, aim, 0.02f) << "along the aim set";
        ASSERT_TRUE(RunToAiming());
    }
    // As soon as the next ball rolls in: aimed and FIRE pressed before the
    // launcher holds it, the shot leaves once it does.
    board->ButtonPress(2);
    board->ButtonDepress(2);
    ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }));
    ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_PRESHOT && Rules()->GunLoadState() != 0; }));
    TouchBegan(300.0f, 420.0f);
    TouchMoved(360.0f, 440.0f);
    TouchEnded(360.0f, 440.0f);
    ASSERT_NE(Rules()->GunLoadState(), 0);
    TouchBegan(fx, fy);
    TouchEnded(fx, fy);
    ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 200)) << "the early click fired";
}

} // namespace
