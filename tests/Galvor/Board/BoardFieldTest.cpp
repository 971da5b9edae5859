// The play field as a player meets it: the adventure's first level started
// through the application on the generated content, with the pictures bound
// as the game binds them (the loading screen's groups, then the board's
// own), its background and base objects. Each frame is drawn as the game
// draws it and compared with the same frame without the element under test:
// the launcher's barrel along the aim, the guide while aiming (short, and
// long with the power), the ball in flight where the physics puts it and on
// top of the field, and the bucket's picture. Each case writes a picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/StageDialog.h"
#include "Galvor/Characters/CharacterDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/LogicMgrStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/PlayFieldStaging.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// 768 drawing units are 600 game units; the board's corner is (75, 40).
const double FIELD_UNIT = 768.0 / 600.0;

double FieldScreenX(float x)
{
    return (static_cast<double>(x) + 75.0) * FIELD_UNIT;
}

double FieldScreenY(float y)
{
    return (static_cast<double>(y) + 40.0) * FIELD_UNIT;
}

bool FieldDiffers(const PixelImage& a, const PixelImage& b, int x, int y)
{
    if (x < 0 || y < 0 || x >= a.width || y >= a.height)
        return false;
    const Pixel p = a.At(x, y);
    const Pixel q = b.At(x, y);
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
}

// The pixels that differ between two frames, within a box, and where they
// are centred.
struct FieldChange {
    int count = 0;
    double x = 0.0;
    double y = 0.0;
};

FieldChange FieldChangesIn(const PixelImage& a, const PixelImage& b, int x0, int y0, int w, int h)
{
    FieldChange change;
    for (int y = std::max(0, y0); y < std::min(a.height, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(a.width, x0 + w); ++x) {
            if (FieldDiffers(a, b, x, y)) {
                ++change.count;
                change.x += x;
                change.y += y;
            }
        }
    }
    if (change.count > 0) {
        change.x /= change.count;
        change.y /= change.count;
    }
    return change;
}

class BoardFieldTest : public TandoTest::AppProfileTest {
protected:
    BoardFieldTest()
        : AppProfileTest("Ada")
    {
    }

    static void SetUpTestSuite()
    {
        OpenMenus();
        // What the loading thread reads before the first game.
        if (sApp != nullptr) {
            sApp->Characters()->Load();
            sApp->Stages()->Load(nullptr);
            sApp->Trophies()->Load(nullptr);
        }
    }

    void SetUp() override
    {
        AppProfileTest::SetUp();
        if (HasFatalFailure())
            return;
        mProfile->SetmNeedShowStory(false);
    }

    Board& B() { return *sApp->CurBoard(); }
    LogicMgr& L() { return *sApp->CurBoard()->GetLogicMgr(); }

    // Starts the adventure as the menu does, picks the character and reads
    // the level's intro as a player would, until the first ball waits in
    // the launcher.
    void StartFirstLevel()
    {
        sApp->StartGame(GameMode::Adventure);
        ASSERT_NE(sApp->CurBoard(), nullptr);
        ASSERT_TRUE(RunUntil([this] { return L().State() == LOGICSTATE_PRESHOT && L().GunLoadState() == 0; }, 3000))
            << "state " << L().State();
        Step(2);
        ASSERT_TRUE(PlayFieldStaging::IsInputEnabled(B()));
    }

    // App updates until the test holds, answering the character and intro
    // dialogs on the way; false when it never held.
    bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (auto* chooser = dynamic_cast<CharacterDialog*>(sApp->GetDialog(DIALOG_CHARACTER)))
                chooser->ButtonDepress(CharacterDialog::DONE_ID);
            if (auto* intro = dynamic_cast<StageDialog*>(sApp->GetDialog(DIALOG_LEVEL_INTRO)))
                intro->ButtonDepress(1000);
            if (sApp->CurBoard() && done())
                return true;
            sApp->UpdateFrames();
        }
        return false;
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
            sApp->UpdateFrames();
    }

    // Aims at a board point as a finger on the field does.
    void AimAt(float x, float y)
    {
        _Touch touch{};
        touch.location = TPoint<float>(static_cast<float>(FieldScreenX(x)), static_cast<float>(FieldScreenY(y)));
        touch.previousLocation = touch.location;
        touch.tapCount = 1;
        B().TouchBegan(&touch);
        B().TouchEnded(&touch);
        Step(40);
    }

    // The frame drawn, then again with `hide` in force; `show` undoes it.
    std::pair<PixelImage, PixelImage> WithAndWithout(const std::function<void()>& hide,
                                                     const std::function<void()>& show)
    {
        PixelImage with = DrawScreen();
        hide();
        PixelImage without = DrawScreen();
        show();
        return {with, without};
    }
};

TEST_F(BoardFieldTest, TheBoardBindsItsOwnPicturesAndTheBucketWearsOne)
{
    StartFirstLevel();
    // The game's group is the board's to load: the menus never bind it.
    for (Image* picture :
         {Res().IMAGE_BALL, Res().IMAGE_BALLSHADOW, Res().IMAGE_GUIDERECT, Res().IMAGE_GUIDEARROW, Res().IMAGE_GUIDEHIT,
          Res().IMAGE_GUIDERECT2, Res().IMAGE_ALPHABALL, Res().IMAGE_LEVEL_CATCHERA, Res().IMAGE_IP_SHOOTER})
        EXPECT_NE(picture, nullptr);
    Hole* bucket = B().GetBucket();
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(bucket->mImage, Res().IMAGE_LEVEL_CATCHERA);
    ASSERT_TRUE(bucket->IsVisible());

    auto [with, without] = WithAndWithout([&] { bucket->mVisible = false; }, [&] { bucket->mVisible = true; });
    EXPECT_FALSE(TandoTest::WriteScreenPicture(with, "board_field_bucket").empty());
    // The picture fills its box; an outline would change only its edges.
    const int w = Res().IMAGE_LEVEL_CATCHERA->GetWidth();
    const int h = Res().IMAGE_LEVEL_CATCHERA->GetHeight();
    const int x0 = static_cast<int>(FieldScreenX(bucket->mX)) - w / 2;
    const int y0 = static_cast<int>(FieldScreenY(bucket->mY + bucket->mImageDY)) - h / 2;
    const FieldChange change = FieldChangesIn(with, without, x0, y0, w, h);
    EXPECT_GT(change.count, w * h / 2) << "at " << x0 << "," << y0;
    EXPECT_NEAR(change.x, x0 + w / 2.0, 6.0);
}

TEST_F(BoardFieldTest, TheLauncherBarrelPointsAlongTheAim)
{
    StartFirstLevel();
    const double pivotX = FieldScreenX(B().GetGun()->GetXPos());
    const double pivotY = FieldScreenY(B().GetGun()->GetYPos());
    struct Aim {
        float x, y; // the board point aimed at
        const char* picture;
    };
    const Aim aims[] = {{120.0f, 400.0f, "board_field_launcher_left"}, {560.0f, 300.0f, "board_field_launcher_right"}};
    for (const Aim& aim : aims) {
        AimAt(aim.x, aim.y);
        const float a = B().GetGun()->mAngle;
        Image* shooter = Res().IMAGE_IP_SHOOTER;
        auto [with, without] =
            WithAndWithout([] { Res().IMAGE_IP_SHOOTER = nullptr; }, [&] { Res().IMAGE_IP_SHOOTER = shooter; });
        EXPECT_FALSE(TandoTest::WriteScreenPicture(with, aim.picture).empty());
        // The barrel lies along the aim, between the pivot and the ball.
        const FieldChange change =
            FieldChangesIn(with, without, static_cast<int>(pivotX) - 160, static_cast<int>(pivotY) - 40, 320, 200);
        ASSERT_GT(change.count, 600) << aim.picture;
        const double dx = change.x - pivotX;
        const double dy = change.y - pivotY;
        const double along = dx * std::cos(a) - dy * std::sin(a);
        const double across = dx * std::sin(a) + dy * std::cos(a);
        EXPECT_GT(along, 70.0) << aim.picture;
        EXPECT_LT(along, 125.0) << aim.picture;
        EXPECT_LT(std::abs(across), 6.0) << aim.picture;
        // Under the barrel no outline of the launcher's shape is drawn.
        int white = 0;
        for (double d = 70.0; d < 108.0; d += 1.0) {
            for (double side = -14.0; side <= 14.0; side += 1.0) {
                const Pixel p = without.At(static_cast<int>(pivotX + d * std::cos(a) + side * std::sin(a)),
                                           static_cast<int>(pivotY - d * std::sin(a) + side * std::cos(a)));
                white += p.r > 235 && p.g > 235 && p.b > 235;
            }
        }
        EXPECT_EQ(white, 0) << aim.picture;
    }
}

TEST_F(BoardFieldTest, TheGuideShowsWhileAimingAndGrowsWithThePower)
{
    StartFirstLevel();
    // Wide of the first level's field of pegs, so the guide runs a while
    // before its first impact.
    AimAt(30.0f, 450.0f);
    Gun& gun = *B().GetGun();
    struct Case {
        bool power;
        const char* picture;
    };
    for (const Case c : {Case{false, "board_field_aiming"}, Case{true, "board_field_aiming_long_guide"}}) {
        if (c.power) {
            LogicMgrStaging::PowerTurns(L())[POWERUP_GUIDE][0] = 3;
            L().ActivatePowerup(POWERUP_GUIDE, true);
            Step(5);
            ASSERT_TRUE(gun.mDoBouncyGuide);
        }
        ASSERT_FALSE(gun.mGuidePath.empty());
        auto [with, without] = WithAndWithout([&] { B().EnableInput(false); }, [&] { B().EnableInput(true); });
        EXPECT_FALSE(TandoTest::WriteScreenPicture(with, c.picture).empty());
        // Along the path the guide covers, its pictures change the field:
        // the dotted arc up to the first impact, then with the power the
        // ribbon on to the second.
        const std::vector<TandoVector2> path(gun.mGuidePath.begin(), gun.mGuidePath.end());
        auto shownAlong = [&](int from, int to, int* samples) {
            int shown = 0;
            for (int i = from; i < std::min(to, static_cast<int>(path.size())); i += 4) {
                const TandoVector2 p = path[static_cast<size_t>(i)];
                const int x = static_cast<int>(FieldScreenX(p.x));
                const int y = static_cast<int>(FieldScreenY(p.y));
                ++*samples;
                shown += FieldChangesIn(with, without, x - 3, y - 3, 7, 7).count > 0;
            }
            return shown;
        };
        ASSERT_GT(gun.mHitStep, 10) << c.picture;
        int arcSamples = 0;
        const int arcShown = shownAlong(6, std::min(gun.mHitStep, 48), &arcSamples);
        EXPECT_GE(arcSamples, 2) << c.picture;
        EXPECT_GE(arcShown, arcSamples * 8 / 10) << c.picture << ": " << arcShown << " of " << arcSamples;
        const int after = static_cast<int>(path.size()) - gun.mHitStep - 1;
        if (c.power) {
            // The long guide goes on past the first impact.
            int ribbonSamples = 0;
            const int ribbonShown = shownAlong(gun.mHitStep + 2, static_cast<int>(path.size()), &ribbonSamples);
            EXPECT_GE(after, 4) << c.picture;
            EXPECT_GE(ribbonShown, ribbonSamples * 8 / 10) << ribbonShown << " of " << ribbonSamples;
        } else {
            EXPECT_LE(after, 1) << "the short guide ends at the first impact";
        }
    }
}

TEST_F(BoardFieldTest, TheBallIsSeenThroughoutItsFlight)
{
    StartFirstLevel();
    AimAt(330.0f, 500.0f);
    B().ButtonPress(2);
    B().ButtonDepress(2);
    ASSERT_TRUE(RunUntil([this] { return !B().Balls().empty(); }, 200));
    int frames = 0, seen = 0, written = 0;
    while (!B().Balls().empty() && L().State() == LOGICSTATE_SHOT && frames < 25) {
        Ball& ball = *B().Balls().front();
        const double x = FieldScreenX(ball.mDrawX);
        const double y = FieldScreenY(ball.mDrawY);
        auto [with, without] = WithAndWithout([&] { ball.mVisible = false; }, [&] { ball.mVisible = true; });
        if (written == 0 && y > 300.0) {
            EXPECT_FALSE(TandoTest::WriteScreenPicture(with, "board_field_mid_flight").empty());
            ++written;
        }
        // The ball's picture, whole and on top, where the physics says.
        const FieldChange change =
            FieldChangesIn(with, without, static_cast<int>(x) - 16, static_cast<int>(y) - 16, 32, 32);
        ++frames;
        const bool found = change.count > 200 && std::abs(change.x - x) < 3.0 && std::abs(change.y - y) < 4.0;
        seen += found;
        EXPECT_TRUE(found) << "frame " << frames << " at " << x << "," << y << ": " << change.count << " pixels at "
                           << change.x << "," << change.y;
        Step(10);
    }
    EXPECT_GT(frames, 10);
    EXPECT_EQ(seen, frames);
}

} // namespace
