// The kinds' drawings on Mesa: where each puts its quads (read from the
// vertex batch) and what reaches the screen. The effects draw with small
// solid pictures of the test's own, one board unit to the pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "support/EffectDrawFixture.h"
#include "support/GameBundleApp.h"
#include "support/ImageDrawTestSupport.h"
#include "support/PixelChange.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::BatchVertexF;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

struct Drawn {
    int quads = 0;
    float cx = 0.0f, cy = 0.0f; // centre of all vertices
    float w = 0.0f, h = 0.0f;   // bounding box
};

class EffectDrawTest : public TandoTest::EffectDrawFixture {
protected:
    void SetUp() override
    {
        EffectDrawFixture::SetUp();
        Use(Res().IMAGE_STREAK, Solid(8, 32));
        Use(Res().IMAGE_SPACESTAR, Solid(16, 16));
        Use(Res().IMAGE_CIRCLE, Solid(32, 32));
        Use(Res().IMAGE_MASTERBADGE, Solid(20, 10));
        Use(Res().IMAGE_BUBBLES, Solid(64, 16, 0xFFFFFFFFu, 1, 4));
        Use(Res().IMAGE_FLECK, Solid(64, 16, 0xFFFFFFFFu, 1, 4));
        Use(Res().IMAGE_FEVERRAY, Solid(10, 100));
        Use(Res().IMAGE_SPACEHALO, nullptr); // a missing picture
        Tando::FlushGraphics();
        Clear();
    }

    // Draws the layer of the effect alone and reads what it put in the batch.
    Drawn DrawOne(EffectMgr& mgr, int priority)
    {
        Tando::FlushGraphics();
        Graphics g(nullptr);
        mgr.Draw(&g, priority);
        const std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
        Drawn d;
        d.quads = static_cast<int>(batch.size() / 6);
        if (batch.empty())
            return d;
        float minX = batch[0].x, maxX = minX, minY = batch[0].y, maxY = minY;
        for (const BatchVertexF& v : batch) {
            d.cx += v.x;
            d.cy += v.y;
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        d.cx /= static_cast<float>(batch.size());
        d.cy /= static_cast<float>(batch.size());
        d.w = maxX - minX;
        d.h = maxY - minY;
        return d;
    }
};

// Where each kind draws at a given tick: quads, centre and extent.
TEST_F(EffectDrawTest, KindsPutTheirQuadsWhereTheirRulesSay)
{
    struct Row {
        const char* name;
        EffectType type;
        int tick, endTick, size, variant, mode;
        float vx, vy;
        int quads;
        float cx, cy, w, h;
    } rows[] = {
        // A red circle of the size's radius, not scaled by the display.
        {"explosion", Explosion, 10, 100, 40, 0, 0, 0.0f, 0.0f, 1, 200.0f, 100.0f, 80.0f, 80.0f},
        // The streak stands along its velocity: 0.65 wide, speed 1 * 0.5 + 0.3 long.
        {"streak", Streak, 0, 25, 0, 0, 0, 0.0f, 1.0f, 1, 200.0f, 100.0f, 8.0f * 0.65f, 32.0f * 0.8f},
        // A 2 x 2 square from one unit up and left.
        {"flower sparkle", FlowerSparkle, 0, 50, 0, 0, 0, 0.0f, 0.0f, 1, 200.0f, 100.0f, 2.0f, 2.0f},
        // The star stretched over a square of (end - tick) * 0.05 each side.
        {"lightning crackle", LightningCrackle, 30, 130, 0, 0, 0, 0.0f, 0.0f, 1, 200.0f, 100.0f, 10.0f, 10.0f},
        // A crackle is 2 before its trail tick, then (end - tick) * 0.35.
        {"crackle early", FeverCrackle, 1, 40, 0, 0, 5, 0.0f, 0.0f, 1, 200.0f, 100.0f, 4.0f, 4.0f},
        {"crackle late", FeverCrackle, 10, 40, 0, 0, 5, 0.0f, 0.0f, 1, 200.0f, 100.0f, 20.0f, 20.0f},
        // The badge grows from 0.2 and settles at 2 from tick 30.
        {"badge", MasterBadge, 40, 0, 0, 0, 0, 0.0f, 0.0f, 1, 200.0f, 100.0f, 40.0f, 20.0f},
        {"badge peak", MasterBadge, 20, 0, 0, 0, 0, 0.0f, 0.0f, 1, 200.0f, 100.0f, 64.0f, 32.0f},
        // One cel of four, its top-left half a cel up and left.
        {"bubble", Bubble, 1, 0, 2, 0, 0, 0.0f, 0.0f, 1, 200.0f, 100.0f, 16.0f, 16.0f},
        // A fleck cel at a third of its size.
        {"fleck", Fleck, 0, 50, 0, 0, 0, 0.0f, 0.0f, 1, 200.0f, 100.0f, 16.0f * 0.33f, 16.0f * 0.33f},
        // Nothing without its picture, past its cels, or without a rule.
        {"halo without picture", SpaceHalo, 5, 40, 0, 0, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0},
        {"bubble past its cels", Bubble, 1, 0, 4, 0, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0},
        {"kind without drawing", SparkleFever, 5, 40, 0, 0, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0},
        {"no kind", static_cast<EffectType>(3), 5, 40, 0, 0, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EffectMgr mgr;
        Effect* e = mgr.AddEffect(r.type, 200.0f, 100.0f, 1, false);
        e->mTick = r.tick;
        e->mEndTick = r.endTick;
        e->mSize = r.size;
        e->mVariant = r.variant;
        e->mMode = r.mode;
        e->mVX = r.vx;
        e->mVY = r.vy;
        const Drawn d = DrawOne(mgr, 1);
        EXPECT_EQ(d.quads, r.quads) << r.name;
        if (r.quads == 0)
            continue;
        EXPECT_NEAR(d.cx, r.cx, 1.0f) << r.name;
        EXPECT_NEAR(d.cy, r.cy, 1.0f) << r.name;
        EXPECT_NEAR(d.w, r.w, 1.0f) << r.name;
        EXPECT_NEAR(d.h, r.h, 1.0f) << r.name;
    }
}

TEST_F(EffectDrawTest, WaitingEffectsAndOtherLayersDrawNothing)
{
    EffectMgr mgr;
    mgr.AddEffect(FlowerSparkle, 10.0f, 10.0f, 1, false)->mTick = -1;
    mgr.AddEffect(FlowerSparkle, 10.0f, 10.0f, 2, false);
    EXPECT_EQ(DrawOne(mgr, 1).quads, 0);
    EXPECT_EQ(DrawOne(mgr, 2).quads, 1);
    EXPECT_EQ(DrawOne(mgr, 7).quads, 0);
}

TEST_F(EffectDrawTest, ExplosionFadesRedOverItsLife)
{
    EffectMgr mgr;
    Effect* e = mgr.AddEffect(Explosion, 300.0f, 300.0f, 0, false);
    e->mSize = 20;
    Graphics g(nullptr);
    mgr.Draw(&g, 0);
    const Pixel young = ScreenPixel(300, 300);
    EXPECT_NEAR(young.r, 150, 3); // alpha 150 over black
    EXPECT_EQ(young.g, 0);
    EXPECT_EQ(young.b, 0);
    EXPECT_EQ(ScreenPixel(300 + 25, 300).r, 0); // outside the radius

    Clear();
    e->mTick = 50;
    mgr.Draw(&g, 0);
    EXPECT_NEAR(ScreenPixel(300, 300).r, 75, 3);
    // The drawing leaves plain drawing behind it.
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_EQ(g.GetDrawMode(), 0);
}

TEST_F(EffectDrawTest, AdditiveKindsAddToWhatIsBelow)
{
    Graphics g(nullptr);
    g.SetColor(Color(0x404040));
    g.FillRect(390, 190, 20, 20);
    EffectMgr mgr;
    Effect* e = mgr.AddEffect(FeverCrackle, 400.0f, 200.0f, 0, false);
    e->mColor = 0x200010;
    e->mEndTick = 100;
    mgr.Draw(&g, 0);
    const Pixel p = ScreenPixel(400, 200);
    EXPECT_NEAR(p.r, 0x60, 2);
    EXPECT_NEAR(p.g, 0x40, 2);
    EXPECT_NEAR(p.b, 0x50, 2);
    EXPECT_EQ(g.GetDrawMode(), 0);
}

TEST_F(EffectDrawTest, StreakFadesOverItsLastTicks)
{
    struct Row {
        int tick, endTick, variant;
        int red; // of the tint 0xFF9944 over black, at the centre
    } rows[] = {{0, 100, 0, 255}, {95, 100, 0, 127}, {90, 100, 2, 127}, {100, 100, 0, 0}};
    for (const Row& r : rows) {
        Clear();
        EffectMgr mgr;
        Effect* e = mgr.AddEffect(Streak, 500.0f, 300.0f, 0, false);
        e->mTick = r.tick;
        e->mEndTick = r.endTick;
        e->mVariant = r.variant;
        e->mVY = 1.0f;
        Graphics g(nullptr);
        mgr.Draw(&g, 0);
        EXPECT_NEAR(ScreenPixel(500, 300).r, r.red, 3) << r.tick << " " << r.variant;
    }
}

TEST_F(EffectDrawTest, FeverRayStartsAtItsPointAndTurns)
{
    EffectMgr mgr;
    Effect* e = mgr.AddEffect(FeverRay, 300.0f, 400.0f, 1, false);
    e->mTick = 30;
    e->mEndTick = 200;
    e->mSize = 100;
    e->mVariant = 2;
    // Straight up: from the point to 100 * (1 + 0.004 * 30) above it.
    Drawn up = DrawOne(mgr, 1);
    EXPECT_EQ(up.quads, 1);
    EXPECT_NEAR(up.cx, 300.0f, 1.0f);
    EXPECT_NEAR(up.cy, 400.0f - 56.0f, 1.0f);
    EXPECT_NEAR(up.h, 112.0f, 1.0f);
    // A quarter turn lays it along x.
    e->mAngle = 1.5707964f;
    Drawn turned = DrawOne(mgr, 1);
    EXPECT_NEAR(turned.cy, 400.0f, 1.0f);
    EXPECT_NEAR(turned.w, 112.0f, 1.0f);
    EXPECT_NEAR(std::fabs(turned.cx - 300.0f), 56.0f, 1.0f);
}

// The coin of a shot that touched nothing, with the bundle's own faces and
// highlight on the game's display: the stopped coin blinks on itself.
class CoinBlinkTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({GetIdByStringId("IMAGE_COINHEADS"), GetIdByStringId("IMAGE_COINTAILS"),
                    GetIdByStringId("IMAGE_COINHILIGHT")});
    }

    // The coin stopped on a face (colour 1 heads, 0 tails) `sinceStop` ticks
    // ago, in mid-life, without its caption.
    PixelImage Coin(int colour, int sinceStop, bool drawn = true)
    {
        Effect coin;
        coin.mType = CoinFlip;
        coin.mX = 300.0f;
        coin.mY = 250.0f;
        coin.mEndTick = 250;
        coin.mTick = 100;
        coin.mSize = sinceStop - coin.mTick;
        coin.mColor = colour;
        Wipe();
        Font* caption = Res().FONT_OVERLOAD24GRAD2;
        Res().FONT_OVERLOAD24GRAD2 = nullptr;
        if (drawn)
            coin.Draw(&mG);
        Res().FONT_OVERLOAD24GRAD2 = caption;
        return Capture();
    }
};

TEST_F(CoinBlinkTest, HighlightBlinksOnTheCoinWithItsFacesCel)
{
    ASSERT_NE(Res().IMAGE_COINHEADS, nullptr);
    ASSERT_NE(Res().IMAGE_COINHILIGHT, nullptr);
    const PixelImage none = Coin(1, 0, false);
    struct Row {
        const char* face;
        int colour;
        int glintSide; // where the face's cel has its big glint: -1 upper left, 1 lower right
    };
    for (const Row& row : {Row{"heads", 1, -1}, Row{"tails", 0, 1}}) {
        SCOPED_TRACE(row.face);
        const PixelImage lit = Coin(row.colour, 5);   // the first blink
        const PixelImage dark = Coin(row.colour, 20); // between blinks
        if (row.colour == 1) {
            ASSERT_FALSE(TandoTest::WriteScreenPicture(lit, "CoinBlink").empty());
        }
        const TandoTest::PixelChange coin = TandoTest::ChangedPixels(dark, none, 8);
        ASSERT_GT(coin.count, 1500) << "no coin drawn";
        const TandoTest::PixelChange hilite = TandoTest::ChangedPixels(lit, dark);
        ASSERT_GT(hilite.count, 100) << "no highlight drawn";
        EXPECT_TRUE(TandoTest::CentredOn(hilite, coin, 2, 2.0));
        // The face's own cel: its big glint whitens the face on its side,
        // inside the rim the ring lights all round.
        int upperLeft = 0, lowerRight = 0;
        const double r = (coin.right - coin.left) / 2.0;
        for (int y = coin.top; y <= coin.bottom; ++y) {
            for (int x = coin.left; x <= coin.right; ++x) {
                const double dx = x - coin.CentreX(), dy = y - coin.CentreY();
                const Pixel a = lit.At(x, y), b = dark.At(x, y);
                if (dx * dx + dy * dy > 0.64 * r * r || std::min({a.r, a.g, a.b}) < 220 ||
                    std::min({b.r, b.g, b.b}) > 200)
                    continue;
                upperLeft += dx < 0 && dy < 0;
                lowerRight += dx > 0 && dy > 0;
            }
        }
        const int glintSide = row.glintSide < 0 ? upperLeft : lowerRight;
        const int otherSide = row.glintSide < 0 ? lowerRight : upperLeft;
        EXPECT_GT(glintSide, 2 * otherSide) << upperLeft << " whitened upper left, " << lowerRight << " lower right";
        // No blink once the three are over.
        EXPECT_EQ(TandoTest::ChangedPixels(Coin(row.colour, 95), dark).count, 0);
    }
}

} // namespace
