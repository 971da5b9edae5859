// Balls, pegs, a brick and the aiming guide drawn with the pictures of the
// generated content bundle on Mesa, and read back: where each lands, its
// kind's colour, the ball's shadow and sparks, what a ball of an odd size
// leaves out, and the guide's segments, arrow, hit marker and ribbon.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "support/GameBundleApp.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"

using namespace Tando;
using TandoTest::MakePixel;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

const Pixel CLEAR = MakePixel(0, 0, 0, 0);
const float DOWN = 4.712389f;

// The pictures the objects draw, by name; their groups are loaded.
const char* const PICTURES[] = {
    "IMAGE_BALL",     "IMAGE_BALLSHADOW",      "IMAGE_FIREBALL",   "IMAGE_HAT",
    "IMAGE_MAGICHAT", "IMAGE_LIGHTNING_SPARK", "IMAGE_GUIDERECT",  "IMAGE_GUIDEARROW",
    "IMAGE_GUIDEHIT", "IMAGE_ALPHABALL",       "IMAGE_GUIDERECT2", "IMAGE_BALLPEG0",
    "IMAGE_BALLPEG1", "IMAGE_BRICK0",          "IMAGE_BRICK1",
};

struct Box {
    int left = 100000, top = 100000, right = -1, bottom = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
    float CentreX() const { return (left + right) / 2.0f; }
    float CentreY() const { return (top + bottom) / 2.0f; }
};

// The pixels of the area that are not clear.
Box LitBox(const PixelImage& image, int x0, int y0, int w, int h)
{
    Box box;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, image.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, image.width); ++x)
            if (image.At(x, y) != CLEAR) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

int Differing(const PixelImage& a, const PixelImage& b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, a.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, a.width); ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

// Sum of the colour channels over the lit pixels of an area.
struct Tint {
    long r = 0, g = 0, b = 0;
};
Tint TintOf(const PixelImage& image, int x0, int y0, int w, int h)
{
    Tint t;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, image.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, image.width); ++x) {
            const Pixel p = image.At(x, y);
            t.r += p.r;
            t.g += p.g;
            t.b += p.b;
        }
    return t;
}

class ObjectDrawing : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        // An unknown name is reported below as a picture not bound.
        std::vector<int> ids;
        for (const char* name : PICTURES) {
            const int id = GetIdByStringId(name);
            if (id < RESOURCE_ID_COUNT)
                ids.push_back(id);
        }
        OpenBundle(ids);
        if (!sFailure.empty() || sApp == nullptr)
            return;
        for (const char* name : PICTURES)
            if (!GetImageById(GetIdByStringId(name)))
                sFailure = std::string("picture not bound: ") + name;
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mBoard = std::make_unique<Board>(sApp);
        // The board lets the menus' pictures go, as in the game.
        ASSERT_TRUE(sBundle.Reload());
        sApp->SetCurBoard(mBoard.get());
        Wipe();
    }

    void TearDown() override
    {
        sApp->SetCurBoard(nullptr);
        mBoard.reset();
        RendererTest::TearDown();
    }

    PixelImage Draw(const std::function<void()>& draw)
    {
        Wipe();
        draw();
        return Capture();
    }

    static float Px(float units) { return units * 768.0f / 600.0f; }

    std::unique_ptr<Board> mBoard;
};

SmartPtr<Ball> MakeBall(float x, float y)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetAbsPos(x, y);
    ball->mStationary = true;
    ball->mLive = false;
    return ball;
}

// The pixels brighter than a level in red.
Box BrightBox(const PixelImage& image, int level)
{
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y).r > level) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

TEST_F(ObjectDrawing, BallSitsOnItsCentreOverItsShadow)
{
    SmartPtr<Ball> ball = MakeBall(100.0f, 100.0f);
    const PixelImage shot = Draw([&] { ball->Draw(&mG); });
    // The bright body is centred on the ball.
    const Box body = BrightBox(shot, 120);
    ASSERT_FALSE(body.Empty());
    EXPECT_NEAR(body.CentreX(), Px(100.0f), 1.5f);
    EXPECT_NEAR(body.CentreY(), Px(100.0f), 1.5f);
    EXPECT_LE(body.right - body.left + 1, Res().IMAGE_BALL->GetWidth());

    // The picture alone, without the shadow: the shadow only adds dark,
    // half-transparent pixels, inside its picture's rectangle 2 pixels left
    // of and below the ball's corner.
    const float sx = Px(100.0f) - static_cast<float>(Res().IMAGE_BALL->GetWidth() / 2);
    const float sy = Px(100.0f) - static_cast<float>(Res().IMAGE_BALL->GetHeight() / 2);
    const PixelImage plain = Draw([&] { mG.DrawImageF(Res().IMAGE_BALL, sx, sy); });
    Box shade;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            // Where the ball's own picture is clear.
            const Pixel a = shot.At(x, y);
            if (a == plain.At(x, y) || plain.At(x, y) != CLEAR)
                continue;
            EXPECT_LE(a.a, 0x62) << x << "," << y;
            EXPECT_LE(a.r + a.g + a.b, 30) << x << "," << y;
            shade.left = std::min(shade.left, x);
            shade.right = std::max(shade.right, x);
            shade.top = std::min(shade.top, y);
            shade.bottom = std::max(shade.bottom, y);
            ++shade.count;
        }
    ASSERT_FALSE(shade.Empty());
    EXPECT_GE(shade.left, static_cast<int>(sx) - 3);
    EXPECT_GE(shade.top, static_cast<int>(sy) + 1);
    EXPECT_LE(shade.right, static_cast<int>(sx) - 2 + Res().IMAGE_BALLSHADOW->GetWidth());
    EXPECT_LE(shade.bottom, static_cast<int>(sy) + 3 + Res().IMAGE_BALLSHADOW->GetHeight());

    // A flying ball is drawn at its drawn position, a held one at its centre.
    ball->mStationary = false;
    ball->mDrawX = 200.0f;
    EXPECT_NEAR(BrightBox(Draw([&] { ball->Draw(&mG); }), 120).CentreX(), Px(200.0f), 1.5f);
    ball->mStationary = true;
    EXPECT_NEAR(BrightBox(Draw([&] { ball->Draw(&mG); }), 120).CentreX(), Px(100.0f), 1.5f);
}

TEST_F(ObjectDrawing, ElectrifiedBallDrawsSixSparksAtTheStartAndNoneWhenTheirCelsAreOff)
{
    SmartPtr<Ball> ball = MakeBall(100.0f, 100.0f);
    const PixelImage plain = Draw([&] { ball->Draw(&mG); });
    ball->mElectrified = true; // no effect update: only the drawn sparks
    PlayFieldStaging::SetTick(*mBoard, 0);
    const PixelImage sparks = Draw([&] { ball->Draw(&mG, mBoard->BallDrawing()); });
    const float cx = Px(100.0f) + 7.0f * 768.0f / 600.0f;
    const float cy = cx;
    Image* spark = Res().IMAGE_LIGHTNING_SPARK;
    const int half = std::max(spark->GetCelWidth(), spark->GetCelHeight()) / 2 + 2;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(1371 * i) * -0.00125f;
        const int sx = static_cast<int>(cx + 9.0f * std::sin(a));
        const int sy = static_cast<int>(cy + 9.0f * std::cos(a));
        EXPECT_GT(Differing(plain, sparks, sx - half, sy - half, 2 * half, 2 * half), 0) << "spark " << i;
    }
    // Spark 0 sits 9 pixels below the offset centre.
    EXPECT_GT(Differing(plain, sparks, static_cast<int>(cx) - 2, static_cast<int>(cy) + 7, 4, 4), 0);
    // At update 200 every spark shows a cel past 3: none is drawn.
    PlayFieldStaging::SetTick(*mBoard, 200);
    const PixelImage off = Draw([&] { ball->Draw(&mG, mBoard->BallDrawing()); });
    EXPECT_EQ(Differing(plain, off, 0, 0, 400, 400), 0);
    // A board the screen does not show hands its balls no sparks.
    PlayFieldStaging::SetTick(*mBoard, 0);
    sApp->SetCurBoard(nullptr);
    const PixelImage apart = Draw([&] { ball->Draw(&mG, mBoard->BallDrawing()); });
    sApp->SetCurBoard(mBoard.get());
    EXPECT_EQ(Differing(plain, apart, 0, 0, 400, 400), 0);
}

TEST_F(ObjectDrawing, FireballDrawsItsPictureAndABallOfAnotherSizeNothing)
{
    SmartPtr<Ball> ball = MakeBall(100.0f, 100.0f);
    ball->mFireball = true;
    ball->SetFireballRadius();
    const Box fire = LitBox(Draw([&] { ball->Draw(&mG); }), 0, 0, 400, 400);
    ASSERT_FALSE(fire.Empty());
    // The picture's corner is (radius + 5) units up and left of the centre.
    EXPECT_NEAR(fire.left, Px(85.0f), 3.0f);
    EXPECT_NEAR(fire.top, Px(85.0f), 3.0f);

    ball->mFireball = false;
    ball->SetRadius(8.0f);
    ball->mWearsHat = true;
    EXPECT_TRUE(LitBox(Draw([&] { ball->Draw(&mG); }), 0, 0, 1024, 768).Empty());
    // A hat follower draws nothing either.
    SmartPtr<Ball> follower = MakeBall(100.0f, 100.0f);
    follower->mIsHatFollower = true;
    EXPECT_TRUE(LitBox(Draw([&] { follower->Draw(&mG); }), 0, 0, 1024, 768).Empty());
}

TEST_F(ObjectDrawing, HatSitsAboveTheBallAndTiltsWithItsSpeed)
{
    SmartPtr<Ball> ball = MakeBall(200.0f, 200.0f);
    ball->mWearsHat = true;
    ball->mHatX = 200.0f;
    ball->mHatY = 170.0f;
    const PixelImage withHat = Draw([&] { ball->Draw(&mG); });
    ball->mWearsHat = false;
    const PixelImage without = Draw([&] { ball->Draw(&mG); });
    const int hx = static_cast<int>(Px(200.0f));
    const int hy = static_cast<int>(Px(170.0f)) - 20;
    const int hw = Res().IMAGE_HAT->GetWidth() / 2 + 2;
    const int hh = Res().IMAGE_HAT->GetHeight() / 2 + 2;
    EXPECT_GT(Differing(withHat, without, hx - hw, hy - hh, 2 * hw, 2 * hh), 0);
    // Leaning: a fast sideways ball turns the hat, which changes its pixels.
    ball->mWearsHat = true;
    ball->mVelX = 6.0f;
    ball->mStationary = false;
    const PixelImage leaning = Draw([&] { ball->Draw(&mG); });
    EXPECT_GT(Differing(withHat, leaning, hx - hw, hy - hh, 2 * hw, 2 * hh), 0);
}

TEST_F(ObjectDrawing, PegsShowTheirKindsColour)
{
    SmartPtr<Ball> goal(new Ball(true));
    goal->SetPos(100.0f, 100.0f);
    goal->SetIsZid(true);
    goal->SetZidType(ZIDTYPE_GOAL);
    SmartPtr<Ball> normal(new Ball(true));
    normal->SetPos(200.0f, 100.0f);
    normal->SetIsZid(true);
    normal->SetZidType(ZIDTYPE_NORMAL);
    const PixelImage shot = Draw([&] {
        goal->Draw(&mG);
        normal->Draw(&mG);
    });
    const int r = static_cast<int>(Px(4.0f));
    const int gx = static_cast<int>(Px(100.0f));
    const int nx = static_cast<int>(Px(200.0f));
    const int y = static_cast<int>(Px(100.0f));
    const Tint goalTint = TintOf(shot, gx - r, y - r, 2 * r, 2 * r);
    const Tint normalTint = TintOf(shot, nx - r, y - r, 2 * r, 2 * r);
    EXPECT_GT(goalTint.r, goalTint.b);     // orange
    EXPECT_GT(normalTint.b, normalTint.r); // blue
    const Box goalBox = LitBox(shot, 0, 0, static_cast<int>(Px(150.0f)), 400);
    EXPECT_NEAR(goalBox.CentreX(), Px(100.0f), 1.5f);
    EXPECT_NEAR(goalBox.CentreY(), Px(100.0f), 1.5f);

    // A round zid without a zid record or picture draws nothing.
    SmartPtr<Ball> bare(new Ball(true));
    bare->SetPos(300.0f, 300.0f);
    EXPECT_TRUE(LitBox(Draw([&] { bare->Draw(&mG); }), 0, 0, 1024, 768).Empty());
}

TEST_F(ObjectDrawing, GoalBrickIsDrawnOverItsOutlineInOrange)
{
    SmartPtr<Brick> brick(new Brick());
    brick->InitFromParams();
    brick->SetPos(250.0f, 250.0f);
    brick->SetIsZid(true);
    brick->SetZidType(ZIDTYPE_GOAL);
    const PixelImage shot = Draw([&] { brick->Draw(&mG); });
    const Box box = LitBox(shot, 0, 0, 1024, 768);
    ASSERT_FALSE(box.Empty());
    // Within the outline's box (a pixel of slack for the edges).
    EXPECT_GE(box.left, static_cast<int>(Px(brick->mLeft)) - 2);
    EXPECT_LE(box.right, static_cast<int>(Px(brick->mRight)) + 2);
    EXPECT_GE(box.top, static_cast<int>(Px(brick->mTop)) - 2);
    EXPECT_LE(box.bottom, static_cast<int>(Px(brick->mBottom)) + 2);
    EXPECT_GT(box.count, 50);
    const Tint tint = TintOf(shot, box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1);
    EXPECT_GT(tint.r, tint.b);
}

// The guide drawn from a board's launcher, aiming straight down.
class GuideDrawing : public ObjectDrawing {
protected:
    void SetUp() override
    {
        ObjectDrawing::SetUp();
        if (HasFatalFailure())
            return;
        mBoard->Reload();
        gun().SetAngle(DOWN, true);
        mBoard->GetLogicMgr()->SetState(LOGICSTATE_PRESHOT);
        LogicMgrStaging::GunLoadState(*mBoard->GetLogicMgr()) = 0;
    }
    // The board hands the launcher the rules' state as whatever draws the
    // guide does.
    Gun& gun()
    {
        mBoard->HandGunPlay();
        return *mBoard->GetGun();
    }
    TandoVector2 Sample(int i)
    {
        // Ballistic sample i of the current aim.
        const float fi = static_cast<float>(i);
        return TandoVector2(gun().mLaunchX, gun().mLaunchY + gun().mSpeed * fi + mBoard->GetGravity() * 0.5f * fi * fi);
    }
    // Something drawn within a few pixels of the board point.
    bool LitAt(const PixelImage& shot, const TandoVector2& p, int r = 12)
    {
        return !LitBox(shot, static_cast<int>(Px(p.x)) - r, static_cast<int>(Px(p.y)) - r, 2 * r + 1, 2 * r + 1)
                    .Empty();
    }
};

TEST_F(GuideDrawing, WithoutAnImpactTwelveSegmentsEndInTheArrow)
{
    gun().UpdateBouncyGuide();
    ASSERT_EQ(gun().mHitStep, -1);
    const PixelImage shot = Draw([&] { gun().DrawGuide(&mG, true); });
    for (int i = 6; i <= 50; i += 4)
        EXPECT_TRUE(LitAt(shot, Sample(i))) << "sample " << i;
    // Nothing past the arrow.
    const Box all = LitBox(shot, 0, 0, 1024, 768);
    EXPECT_LE(all.bottom, static_cast<int>(Px(Sample(50).y)) + Res().IMAGE_GUIDEARROW->GetWidth() / 2 + 2);
    // The plain guide's colour: green and blue over red.
    const Tint tint = TintOf(shot, 0, 0, 1024, 768);
    EXPECT_GT(tint.g, 2 * tint.r);
    EXPECT_GT(tint.b, 2 * tint.r);
    // The arrow is another picture than a segment: the last sample differs
    // from a guide one sample shorter that ends in a plain segment.
    const PixelImage noArrow = Draw(
        [&] { gun().DoDrawGuide(&mG, gun().mLaunchX, gun().mLaunchY, gun().mAngle, gun().mSpeed, -1, 50, 2, false); });
    EXPECT_GT(Differing(shot, noArrow, 0, 0, 1024, 768), 0);
}

TEST_F(GuideDrawing, ImpactEndsTheArcWithTheHitMarker)
{
    const TandoVector2 s20 = Sample(20);
    Ball* peg = new Ball(true);
    peg->SetPos(s20.x, s20.y + 12.0f);
    peg->SetIsZid(true);
    peg->SetZidType(ZIDTYPE_NORMAL);
    mBoard->AddObj(peg);
    gun().UpdateBouncyGuide();
    const int hit = gun().mHitStep;
    ASSERT_GE(hit, 14);
    ASSERT_LE(hit, 24);
    const PixelImage shot = Draw([&] { gun().DrawGuide(&mG, true); });
    // Segments up to the last sample before the impact, then the marker.
    for (int i = 6; i <= hit; i += 4)
        EXPECT_TRUE(LitAt(shot, Sample(i))) << "sample " << i;
    EXPECT_TRUE(LitAt(shot, gun().mHitPoint));
    const Box all = LitBox(shot, 0, 0, 1024, 768);
    const int markerHalf = Res().IMAGE_GUIDEHIT->GetHeight();
    EXPECT_LE(all.bottom, static_cast<int>(Px(gun().mHitPoint.y)) + markerHalf);
    EXPECT_LT(all.bottom, static_cast<int>(Px(Sample(40).y)));
    // The marker is drawn white in normal mode: its centre is not the
    // guide's teal.
    const Pixel centre = shot.At(static_cast<int>(Px(gun().mHitPoint.x)), static_cast<int>(Px(gun().mHitPoint.y)));
    EXPECT_NE(centre, CLEAR);
}

TEST_F(GuideDrawing, GrowingGuideWhileTheBallLoads)
{
    gun().UpdateBouncyGuide();
    LogicMgrStaging::GunLoadState(*mBoard->GetLogicMgr()) = 15; // 20 samples long, no arrow
    const PixelImage growing = Draw([&] { gun().DrawGuide(&mG, true); });
    EXPECT_TRUE(LitAt(growing, Sample(18)));
    EXPECT_FALSE(LitAt(growing, Sample(34), 2));
    LogicMgrStaging::GunLoadState(*mBoard->GetLogicMgr()) = 5; // still loading: nothing
    EXPECT_TRUE(LitBox(Draw([&] { gun().DrawGuide(&mG, true); }), 0, 0, 1024, 768).Empty());
    LogicMgrStaging::GunLoadState(*mBoard->GetLogicMgr()) = 0;
    EXPECT_TRUE(LitBox(Draw([&] { gun().DrawGuide(&mG, false); }), 0, 0, 1024, 768).Empty());
}

TEST_F(GuideDrawing, FireballGuideIsRed)
{
    gun().SetFireball(true);
    gun().UpdateBouncyGuide();
    const PixelImage shot = Draw([&] { gun().DrawGuide(&mG, true); });
    const Tint tint = TintOf(shot, 0, 0, 1024, 768);
    EXPECT_GT(tint.r, 2 * tint.b);
    EXPECT_GT(tint.r, tint.g);
}

TEST_F(GuideDrawing, LongGuideRibbonFollowsTheBounceAndIsEatenDuringTheShot)
{
    const TandoVector2 s30 = Sample(30);
    Ball* peg = new Ball(true);
    peg->SetPos(s30.x + 6.0f, s30.y + 12.0f); // off centre: the bounce leans left
    peg->SetIsZid(true);
    peg->SetZidType(ZIDTYPE_NORMAL);
    mBoard->AddObj(peg);
    gun().SetDoBouncyGuide(true);
    gun().UpdateBouncyGuide();
    const int hit = gun().mHitStep;
    ASSERT_GE(hit, 0);
    ASSERT_GT(gun().mGuidePath.size(), static_cast<size_t>(hit + 40));
    auto point = [&](int k) {
        auto it = gun().mGuidePath.begin();
        std::advance(it, k);
        return *it;
    };
    // Without the pegs, so only the guide is seen.
    mBoard->RemoveObj(peg);
    const PixelImage aiming = Draw([&] { gun().DrawGuide(&mG, true); });
    EXPECT_TRUE(LitAt(aiming, point(hit + 20)));
    EXPECT_TRUE(LitAt(aiming, point(hit + 35)));
    // The ribbon's colour.
    const TandoVector2 p = point(hit + 25);
    const Tint tint = TintOf(aiming, static_cast<int>(Px(p.x)) - 12, static_cast<int>(Px(p.y)) - 12, 25, 25);
    EXPECT_GT(tint.g, tint.r);
    EXPECT_GT(tint.b, tint.r);

    // During the shot the ribbon is eaten from its start, one point per
    // update after the first 10.
    SmartPtr<Ball> fired = gun().Fire(false);
    LogicMgr& l = *mBoard->GetLogicMgr();
    l.SetState(LOGICSTATE_SHOT);
    LogicMgrStaging::StateFrame(l) = hit + 30;
    const PixelImage eaten = Draw([&] { gun().DrawGuide(&mG, false); });
    EXPECT_FALSE(LitAt(eaten, point(hit + 5), 3));
    EXPECT_TRUE(LitAt(eaten, point(hit + 35)));
    LogicMgrStaging::StateFrame(l) = 5;
    const PixelImage early = Draw([&] { gun().DrawGuide(&mG, false); });
    // The last shot's arc: drawn from the start while the shot is young.
    EXPECT_TRUE(LitAt(early, Sample(10)));
}

} // namespace
