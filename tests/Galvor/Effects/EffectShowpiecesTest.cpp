// The showpieces' timelines: bolt segments by length, the rainbow's drawn
// arc over its life, the banner letters' slides, sounds, shake and fading
// near a ball, and the cameo's early exit.

#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <memory>
#include <vector>

#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "support/EffectHostStub.h"

using namespace Tando;

namespace {

// Checks effect timelines in two ways. The shape tests call Effect's position and range helpers
// directly with chosen ticks, so they need no manager. The timeline tests tie an EffectMgr to a
// stub host, set an effect's tick just below the one that matters, call Update, and read the
// effect's fields or the sounds and shake the host recorded. ShowHost adds what those effects ask
// of a board: a 650 by 600 play field and balls at chosen places.
class ShowHost : public TandoTest::EffectHostStub {
public:
    TRect<int> GetPlayFieldRect() override { return TRect<int>(0, 0, 650, 600); }

    // The host's list holds the reference that keeps the ball alive. The raw pointer returned is
    // for moving the ball between updates and must not be deleted.
    Ball* AddBall(float x, float y)
    {
        Ball* ball = new Ball(false);
        ball->mX = x;
        ball->mY = y;
        mBalls.push_back(SmartPtr<Ball>(ball));
        return ball;
    }
};

// Plain white pixels will do, because the bolt test depends on image size alone: heights of 100
// and 40 set the lengths in its table.
std::unique_ptr<Image> Blank(int w, int h)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFFFFFFFFu);
    return std::make_unique<Image>(PIXEL_FORMAT_RGBA8888, w, h, pixels.data());
}

} // namespace

TEST(EffectShowpiecesTest, BoltSegmentsByLength)
{
    // The resource table is shared by the whole program, so the real pointers are kept here and
    // put back at the end.
    Image* saved[2] = {Res().IMAGE_LIGHTNING_FRONT, Res().IMAGE_LIGHTNING_FRONT_SMALL};
    std::unique_ptr<Image> front = Blank(16, 100);
    std::unique_ptr<Image> small = Blank(8, 40);
    Res().IMAGE_LIGHTNING_FRONT = front.get();
    Res().IMAGE_LIGHTNING_FRONT_SMALL = small.get();
    // Up to the small image's height of 40, one small segment is enough. Beyond that the count is
    // the length over 100, rounded up, and held to 1 to 64: 301 gives 4, and 6401 would give 65
    // but stays at 64. Infinity and NaN must give the limit too.
    struct Row {
        float length;
        bool small;
        int segments;
    } rows[] = {{0.0f, true, 1},
                {10.0f, true, 1},
                {40.0f, true, 1},
                {41.0f, false, 1},
                {300.0f, false, 3},
                {301.0f, false, 4},
                // A peg far off the board: no more segments than a bolt
                // across the field on a large screen could use.
                {6300.0f, false, 63},
                {6400.0f, false, 64},
                {6401.0f, false, 64},
                {1e8f, false, 64},
                {1e30f, false, 64},
                {std::numeric_limits<float>::infinity(), false, 64},
                {std::numeric_limits<float>::quiet_NaN(), false, 64}};
    for (const Row& r : rows) {
        bool isSmall = false;
        EXPECT_EQ(Effect::GetBoltSegments(r.length, &isSmall), r.segments) << r.length;
        EXPECT_EQ(isSmall, r.small) << r.length;
    }
    // The local images die with this function, so the table must stop pointing at them first. The
    // checks above are EXPECT, not ASSERT, so a failed row still gets here.
    Res().IMAGE_LIGHTNING_FRONT = saved[0];
    Res().IMAGE_LIGHTNING_FRONT_SMALL = saved[1];
}

TEST(EffectShowpiecesTest, RainbowGrowsFromTheLeftAndFadesFromIt)
{
    // The right end moves 1.5 points a tick and stops at the last index: tick 83 gives 124.5, cut
    // to 124, and tick 84 gives 126, held to 125. In the last 40 ticks the left end covers the 125
    // steps evenly: tick 180 is 20 in, so 20 * 125 / 40 = 62.5, cut to 62.
    struct Row {
        int tick, endTick, first, last;
    } rows[] = {
        {0, 100000, 0, 0},
        {10, 100000, 0, 15},
        {83, 100000, 0, 124},
        {84, 100000, 0, 125},
        {500, 100000, 0, 125},
        // The last 40 ticks: the whole arc, its left end going.
        {160, 200, 0, 125},
        {161, 200, 3, 125},
        {180, 200, 62, 125},
        {200, 200, 125, 125},
    };
    for (const Row& r : rows) {
        // -1 is no valid index, so an output left unwritten fails the row.
        int first = -1;
        int last = -1;
        Effect::GetRainbowRange(r.tick, r.endTick, 126, &first, &last);
        EXPECT_EQ(first, r.first) << r.tick;
        EXPECT_EQ(last, r.last) << r.tick;
    }
}

TEST(EffectShowpiecesTest, BannerLettersSlideInAndOut)
{
    Effect e;
    e.mType = ExtremeFever;
    e.mX = 100.0f;
    e.mY = 50.0f;
    e.mEndTick = 300;
    // The sideways offset at both ends of the slide: 100 - 500 = -400. Sliding in takes 20 ticks
    // and sliding out the last 10, so ticks 10 and 295 are both halfway, at -150.
    e.mSize = -500;
    e.mAngle = 20.0f;
    struct Row {
        int tick;
        float x;
    } rows[] = {{0, -400.0f},  {10, -150.0f},  {20, 100.0f},  {150, 100.0f},
                {290, 100.0f}, {295, -150.0f}, {300, -400.0f}};
    for (const Row& r : rows) {
        e.mTick = r.tick;
        float x = 0.0f;
        float y = 0.0f;
        e.GetExtremeFeverPos(x, y);
        EXPECT_FLOAT_EQ(x, r.x) << r.tick;
        EXPECT_FLOAT_EQ(y, 50.0f);
    }
    // The top line stays put sideways and flies up at the end.
    e.mSize = 0;
    e.mMode = 1;
    // Halfway through the exit the letter has risen by 100, from 50 to -50.
    e.mTick = 295;
    float x = 0.0f;
    float y = 0.0f;
    e.GetExtremeFeverPos(x, y);
    EXPECT_FLOAT_EQ(x, 100.0f);
    EXPECT_FLOAT_EQ(y, -50.0f);
}

TEST(EffectShowpiecesTest, BannerSoundsAndShakeOnTheirTicks)
{
    ShowHost host;
    EffectMgr mgr;
    mgr.SetHost(&host);
    mgr.AddExtremeFever(325.0f, 150.0f, true, 0);
    std::vector<Effect*> letters;
    mgr.GetEffectsByType(letters, ExtremeFever);
    // An ASSERT, since the letters are indexed below.
    ASSERT_EQ(letters.size(), 17u);
    // The first top-line letter shakes the board at its tick 15, with the
    // hit sound; the second whistles when its wait ends at tick 0.
    for (int i = 0; i < 14; ++i)
        mgr.Update(false);
    EXPECT_EQ(letters[0]->mTick, 14);
    // -1 is the stub's value while no shake has been asked for.
    EXPECT_EQ(host.mShake, -1);
    mgr.Update(false);
    EXPECT_EQ(host.mShake, 10);
    ASSERT_FALSE(host.mSounds.empty());
    EXPECT_EQ(host.mSounds.back().first, Res().SOUND_FEVERHIT);
    const size_t before = host.mSounds.size();
    // Fifteen updates have run, so five more make twenty. The second letter stands at 0 after
    // them, which means it started at tick -20.
    for (int i = 0; i < 5; ++i)
        mgr.Update(false);
    EXPECT_EQ(letters[1]->mTick, 0);
    ASSERT_EQ(host.mSounds.size(), before + 1);
    EXPECT_EQ(host.mSounds.back().first, Res().SOUND_WHISTLE);
    for (auto& s : host.mSounds)
        EXPECT_EQ(s.second, 1);
}

TEST(EffectShowpiecesTest, BannerLetterFadesWhileABallIsNear)
{
    ShowHost host;
    EffectMgr mgr;
    mgr.SetHost(&host);
    Effect* e = mgr.AddEffect(ExtremeFever, 200.0f, 300.0f, 3, false);
    e->mEndTick = 300;
    // The next update makes it tick 50, the first at which a ball counts.
    e->mTick = 49;
    Ball* ball = host.AddBall(210.0f, 290.0f);
    mgr.Update(false);
    EXPECT_EQ(e->mColor, 250);
    // Each update near the ball takes off 5. From 250 the floor of 100 is reached after 30 of
    // these 40, and the rest must leave it there.
    for (int i = 0; i < 40; ++i)
        mgr.Update(false);
    EXPECT_EQ(e->mColor, 100);
    ball->mX = 500.0f;
    mgr.Update(false);
    EXPECT_EQ(e->mColor, 105);
    // Recovery is also 5 an update: 105 + 30 * 5 = 255, where it must stay.
    for (int i = 0; i < 30; ++i)
        mgr.Update(false);
    EXPECT_EQ(e->mColor, 255);
    mgr.Update(false);
    EXPECT_EQ(e->mColor, 255);
    // Before tick 50 no ball counts.
    Effect* early = mgr.AddEffect(ExtremeFever, 500.0f, 300.0f, 3, false);
    early->mEndTick = 300;
    early->mTick = 10;
    ball->mX = 500.0f;
    ball->mY = 300.0f;
    mgr.Update(false);
    EXPECT_EQ(early->mColor, 0);
}

TEST(EffectShowpiecesTest, CameoLeavesEarlyWhenABallEntersItsCorner)
{
    // A ball in the cameo's own bottom corner sends the tick to the matching point of the exit:
    // the end tick less the ticks already spent entering, at most 20. Tick 30 gives 150 - 20 =
    // 130, and tick 10 gives 150 - 10 = 140. A ball in the other corner or too high changes
    // nothing, and a cameo already at 130 just goes on.
    struct Row {
        bool right;
        int tick;
        float bx, by;
        int expected;
    } rows[] = {
        {false, 29, 20.0f, 580.0f, 130}, {false, 9, 20.0f, 580.0f, 140}, {true, 29, 630.0f, 580.0f, 130},
        {true, 29, 20.0f, 580.0f, 30},   {false, 29, 20.0f, 500.0f, 30}, {false, 129, 20.0f, 580.0f, 130},
    };
    for (const Row& r : rows) {
        // A new host for each row, so that no ball from an earlier row is still in a corner.
        ShowHost host;
        EffectMgr mgr;
        mgr.SetHost(&host);
        Effect* e = mgr.AddEffect(DunroCameo, 0.0f, 0.0f, -1, false);
        e->mEndTick = 150;
        e->mVariant = r.right ? 1 : 0;
        e->mTick = r.tick;
        host.AddBall(r.bx, r.by);
        mgr.Update(false);
        EXPECT_EQ(e->mTick, r.expected) << r.right << " " << r.tick << " " << r.bx;
    }
    // Its sound at tick 1, once.
    ShowHost host;
    EffectMgr mgr;
    mgr.SetHost(&host);
    mgr.AddDunro(true, 4, 0);
    mgr.Update(false);
    ASSERT_EQ(host.mSounds.size(), 2u); // one per cameo copy
    mgr.Update(false);
    EXPECT_EQ(host.mSounds.size(), 2u);
    EXPECT_EQ(host.mSounds[0].first, Res().SOUND_POWERUP_01_MULTIBALL);
    EXPECT_EQ(host.mSounds[0].second, 100);
}
