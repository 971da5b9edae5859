// The showpieces on Mesa, drawn with small solid pictures of the test's
// own, one board unit to the pixel: the bolt between its ends, the space
// cracks over the background picture, the rainbow's arc as it grows, and a
// banner letter.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Poly.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "support/EffectDrawFixture.h"
#include "support/EffectHostStub.h"
#include "support/ImageDrawTestSupport.h"

using namespace Tando;
using TandoTest::Pixel;

namespace {

// Stands in for the board while drawing. By default there is a rod and a background, and a test
// flips mRod or mShowBackground between two draws to see what the same effect does without them.
class DrawHost : public TandoTest::EffectHostStub {
public:
    bool GetRodPosition(float* x, float* y) override
    {
        // On false the outputs are left unwritten, so a caller must check the result before using
        // x and y.
        if (!mRod)
            return false;
        *x = 500.0f;
        *y = 500.0f;
        return true;
    }
    bool ShowsBackground() override { return mShowBackground; }
    Image* GetBackgroundImage() override { return mBackground; }
    const std::list<SmartPtr<PhysObj>>* GetObjects() override { return &mObjects; }
    TRect<int> GetPlayFieldRect() override { return TRect<int>(0, 0, 650, 600); }

    bool mRod = true;
    bool mShowBackground = true;
    Image* mBackground = nullptr;
    std::list<SmartPtr<PhysObj>> mObjects;
};

// One channel above 40 is enough, so coloured pictures count as well as white ones, while very
// faint traces count as dark.
bool Lit(const Pixel& p)
{
    return p.r > 40 || p.g > 40 || p.b > 40;
}

class EffectShowpiecesDrawTest : public TandoTest::EffectDrawFixture {
protected:
    void SetUp() override
    {
        EffectDrawFixture::SetUp();
        Use(Res().IMAGE_LIGHTNING_FRONT, Solid(8, 100));
        Use(Res().IMAGE_LIGHTNING_FRONT_SMALL, Solid(8, 40));
        Use(Res().IMAGE_LIGHTNING_BACK, Solid(8, 100, 0xFF404040u));
        Use(Res().IMAGE_FEVERRAINBOW, Solid(50, 4, 0xFFFF8000u));
        Use(Res().IMAGE_SPACEBURST, Solid(32, 32));
        Use(Res().IMAGE_XFEVER, Solid(100, 40, 0xFF00FF00u, 1, 10));
        // With no glow picture, the green in the banner test can come from the letter's own
        // picture alone.
        Use(Res().IMAGE_XFEVERGLOW, nullptr);
        mBackground = Solid(64, 64, 0xFF2080FFu);
        mHost.mBackground = mBackground.get();
        // The board's object that draws it, where the board puts it.
        SmartPtr<Poly> background(new Poly());
        background->mBackground = true;
        background->mImage = mBackground.get();
        // The fixture's unique_ptr owns this picture, and both the host and this object merely
        // point at it.
        background->mImageShared = true;
        background->InitFromRect(0.0f, 0.0f, 64.0f, 64.0f);
        background->SetPos(325.0f, 280.0f);
        // The local pointer goes away when SetUp returns. The entry in the host's list is what
        // keeps the object alive for the draws.
        mHost.mObjects.push_back(SmartPtr<PhysObj>(background.get()));
        mMgr.SetHost(&mHost);
        Clear();
    }
    void TearDown() override
    {
        // Drawing may still be waiting in the batch, so it is flushed while the pictures it refers
        // to still exist. The effects go next, before the base fixture takes down what they were
        // drawn with.
        Tando::FlushGraphics();
        mMgr.Clear();
        EffectDrawFixture::TearDown();
    }
    // Besides drawing one layer, this checks after each draw that the effects put back the
    // colorize flag and draw mode they may have changed.
    void Draw(int priority)
    {
        Graphics g(nullptr);
        mMgr.Draw(&g, priority);
        EXPECT_FALSE(g.GetColorizeImages());
        EXPECT_EQ(g.GetDrawMode(), 0);
    }
    // The returned pointer is borrowed: mKeep holds the reference, so the ball lasts as long as
    // the fixture.
    Ball* At(float x, float y)
    {
        Ball* ball = new Ball(true);
        ball->SetPos(x, y);
        mKeep.push_back(SmartPtr<Ball>(ball));
        return ball;
    }

    // The order of these members matters. They are destroyed from last to first, so the manager
    // goes before the host it points to, and the picture goes after the host's list of objects
    // that refer to it.
    std::unique_ptr<Image> mBackground;
    std::vector<SmartPtr<Ball>> mKeep;
    DrawHost mHost;
    EffectMgr mMgr;
};

} // namespace

TEST_F(EffectShowpiecesDrawTest, BoltJoinsItsEnds)
{
    Ball* target = At(200.0f, 400.0f);
    Ball* source = At(200.0f, 100.0f);
    mMgr.AddLightningBolt(nullptr, target, source, 0, false, false);
    Draw(0);
    // The ends are at y 100 and y 400 on x 200. Three points between them must be lit, while one
    // 50 below the lower end and one 60 to the side must stay dark.
    EXPECT_TRUE(Lit(ScreenPixel(200, 150)));
    EXPECT_TRUE(Lit(ScreenPixel(200, 250)));
    EXPECT_TRUE(Lit(ScreenPixel(200, 350)));
    EXPECT_FALSE(Lit(ScreenPixel(200, 450)));
    EXPECT_FALSE(Lit(ScreenPixel(260, 250)));
}

TEST_F(EffectShowpiecesDrawTest, BoltFromTheRodNeedsTheRod)
{
    Ball* target = At(500.0f, 300.0f);
    // With no source ball the bolt starts at the host's rod, at (500, 500). The target is at y
    // 300, so y 400 is halfway along.
    mMgr.AddLightningBolt(nullptr, target, nullptr, 0, false, false);
    Draw(0);
    EXPECT_TRUE(Lit(ScreenPixel(500, 400)));
    Clear();
    mHost.mRod = false;
    // Without a rod the bolt is skipped for this draw but not removed, as the last draw shows it
    // again with no new effect added.
    Draw(0);
    EXPECT_FALSE(Lit(ScreenPixel(500, 400)));
    Clear();
    mHost.mRod = true;
    Draw(0);
    EXPECT_TRUE(Lit(ScreenPixel(500, 400)));
}

TEST_F(EffectShowpiecesDrawTest, SpaceCracksBreakTheBackgroundAroundTheBlast)
{
    Effect* cracks = mMgr.AddEffect(SpaceCracks, 300.0f, 300.0f, -1, false);
    cracks->mEndTick = 40;
    // The tick is set by hand, so the cracks are drawn part way through their life without any
    // update.
    cracks->mTick = 10;
    Draw(-1);
    // The wedges carry the background's blue near the blast point.
    int blue = 0;
    for (int y = 240; y <= 360; y += 6)
        for (int x = 240; x <= 360; x += 6)
            blue += ScreenPixel(x, y).b > 60 ? 1 : 0;
    // The grid has 21 by 21 points, 441 in all. Asking for just over 10 blue ones leaves the exact
    // shape of the wedges free.
    EXPECT_GT(blue, 10);
    EXPECT_FALSE(Lit(ScreenPixel(600, 600)));
    // A board drawn without its background shows neither glow nor cracks.
    Clear();
    mHost.mShowBackground = false;
    Draw(-1);
    EXPECT_FALSE(Lit(ScreenPixel(300, 300)));
}

TEST_F(EffectShowpiecesDrawTest, RainbowGrowsAlongItsArc)
{
    Effect* rainbow = mMgr.AddFeverRainbow(100000);
    // The arc's length follows the tick: at 10 it has not reached the top at (325, 150), and at
    // 120 it is past the top and down the left side.
    rainbow->mTick = 10;
    Draw(0);
    // Early only the first segments from angle 0 (the right-hand foot).
    EXPECT_TRUE(Lit(ScreenPixel(325 + 365, 470)));
    EXPECT_FALSE(Lit(ScreenPixel(325, 150)));
    Clear();
    rainbow->mTick = 120;
    Draw(0);
    EXPECT_TRUE(Lit(ScreenPixel(325, 150)));
    EXPECT_TRUE(Lit(ScreenPixel(30, 290)));   // far along, on the left
    EXPECT_FALSE(Lit(ScreenPixel(325, 300))); // under the band
}

TEST_F(EffectShowpiecesDrawTest, BannerLetterShowsItsCell)
{
    Effect* letter = mMgr.AddEffect(ExtremeFever, 300.0f, 200.0f, 3, false);
    letter->mEndTick = 300;
    letter->mTick = 100;
    letter->mVariant = 3;
    Draw(3);
    const Pixel p = ScreenPixel(300, 230);
    // The letter's picture is pure green, so a high green with a low red means that its own
    // colours were drawn, untinted.
    EXPECT_GT(p.g, 200);
    EXPECT_LT(p.r, 40);
    EXPECT_FALSE(Lit(ScreenPixel(300, 290)));
    // Faded to the alpha it keeps near a ball.
    Clear();
    // Here mColor acts as the alpha: full green at 100 of 255 over the dark screen gives about
    // 100, and the margin of 4 allows for rounding.
    letter->mColor = 100;
    Draw(3);
    EXPECT_NEAR(ScreenPixel(300, 230).g, 100, 4);
}
