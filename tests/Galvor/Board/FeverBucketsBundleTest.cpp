// The fever finale's buckets on the generated content: when the finale
// starts on the adventure's first level, the shared base level's five fever
// buckets rise with their own picture, a halo and their value plates (not
// plain boxes); a ball dropping into one flashes its glow and lit label; and
// drawn as plain holes they show their points. Played through the
// application's own update; writes pictures to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/CollisionListener.h"
#include "Galvor/Objects/Hole.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

const float SCALE = 768.0f / 600.0f;

// A catch is checked without the rules hearing of it.
class NoListener : public CollisionListener {
public:
    void BallCollided(Ball*, PhysObj*) override {}
};

// The mean colour of a rectangle of the screen.
struct MeanColor {
    long r = 0, g = 0, b = 0;
};
MeanColor MeanOf(const PixelImage& image, int x0, int y0, int w, int h)
{
    MeanColor m;
    long n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
            const Pixel p = image.At(x, y);
            m.r += p.r;
            m.g += p.g;
            m.b += p.b;
            ++n;
        }
    if (n > 0) {
        m.r /= n;
        m.g /= n;
        m.b /= n;
    }
    return m;
}

class FeverBuckets : public TandoTest::PlayBundleTest {
protected:
    static std::vector<Hole*> Buckets()
    {
        std::vector<Hole*> found;
        for (const SmartPtr<PhysObj>& obj : sApp->CurBoard()->Objects())
            if (obj->mId == "fever" && obj->mType == PHYSOBJ_TYPE_HOLE)
                found.push_back(static_cast<Hole*>(obj.get()));
        return found;
    }

    // A board point on the screen.
    static int ScreenX(float x) { return static_cast<int>((x + static_cast<float>(Field().mX)) * SCALE); }
    static int ScreenY(float y) { return static_cast<int>((y + static_cast<float>(Field().mY)) * SCALE); }
    static const TRect<int>& Field() { return sApp->CurBoard()->BoardRect(); }

    // The adventure's first level at its first aim, the finale started as
    // the last goal peg starts it, after a tap (so no slow zoom).
    Board* StartFinale()
    {
        Board* board = StartToFirstAim();
        if (!board)
            return nullptr;
        LogicMgrStaging::NoTapThisTurn(*Rules()) = false;
        Rules()->DoFever();
        Step(2);
        return board;
    }

    // The screen without the buckets.
    PixelImage Hidden(const std::vector<Hole*>& buckets)
    {
        for (Hole* hole : buckets)
            hole->mVisible = false;
        PixelImage image = DrawScreen();
        for (Hole* hole : buckets)
            hole->mVisible = true;
        return image;
    }
};

TEST_F(FeverBuckets, RiseWithTheirPictureHaloAndValuePlates)
{
    ASSERT_NE(StartFinale(), nullptr);
    ASSERT_TRUE(Rules()->InFever());
    const std::vector<Hole*> buckets = Buckets();
    ASSERT_EQ(buckets.size(), 5u);
    ASSERT_NE(Res().IMAGE_LEVEL_CATCHERB, nullptr);
    ASSERT_NE(Res().IMAGE_BONUSHALO, nullptr);
    for (Hole* hole : buckets) {
        EXPECT_TRUE(hole->mVisible && hole->mCollidable) << "risen";
        EXPECT_EQ(hole->mImage, Res().IMAGE_LEVEL_CATCHERB) << "the bucket's own picture, not a plain box";
    }

    const PixelImage shown = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "FeverBuckets").empty());
    const PixelImage hidden = Hidden(buckets);

    // The plates' colours by value, as the content tool paints them: green
    // 10,000, blue 25,000, purple 50,000.
    struct Expect {
        int score;
        bool (*hue)(const MeanColor&);
    };
    const Expect expects[] = {
        {10000, [](const MeanColor& m) { return m.g > m.r + 30 && m.g > m.b + 30; }},
        {25000, [](const MeanColor& m) { return m.b > m.r + 40 && m.b > m.g + 20; }},
        {50000, [](const MeanColor& m) { return m.r > m.g + 30 && m.b > m.g + 30; }},
        {25000, [](const MeanColor& m) { return m.b > m.r + 40 && m.b > m.g + 20; }},
        {10000, [](const MeanColor& m) { return m.g > m.r + 30 && m.b + 30 < m.g; }},
    };
    for (size_t i = 0; i < buckets.size(); ++i) {
        SCOPED_TRACE("bucket " + std::to_string(i + 1));
        Hole* hole = buckets[i];
        EXPECT_EQ(hole->mScore, expects[i].score);
        const float lift = hole->mSubId == 3 ? 25.0f : 20.0f;
        const int cx = ScreenX(hole->mX);
        // The value plate, 104 by 40 pixels, its top 25 units above the lift.
        const int plateTop = ScreenY(hole->mY - lift - 25.0f);
        const int plateX = cx - 52;
        EXPECT_GT(TandoTest::CountChanged(shown, hidden, plateX, plateTop, 104, 40), 104 * 40 * 3 / 4)
            << "the plate stands above the bucket";
        // Its sides (the value's digits are white) show the plate's colour.
        const MeanColor left = MeanOf(shown, plateX + 6, plateTop + 8, 10, 24);
        const MeanColor right = MeanOf(shown, plateX + 88, plateTop + 8, 10, 24);
        EXPECT_TRUE(expects[i].hue(left)) << left.r << "," << left.g << "," << left.b;
        EXPECT_TRUE(expects[i].hue(right)) << right.r << "," << right.g << "," << right.b;
        // The halo rises above the plate.
        EXPECT_GT(TandoTest::CountChanged(shown, hidden, cx - 30, ScreenY(hole->mY - lift - 40.0f), 60, 12),
                  60 * 12 / 3)
            << "the halo";
        // The bucket itself: the picture, not a black box in a white
        // outline. Its body is the enamel's violet, its middle not black.
        const int top = ScreenY(hole->mY) - 20;
        EXPECT_GT(TandoTest::CountChanged(shown, hidden, cx - 60, top + 12, 120, 24), 120 * 24 * 3 / 4);
        const MeanColor body = MeanOf(shown, cx - 50, top + 22, 100, 10);
        EXPECT_GT(body.b, body.g + 30) << "violet enamel";
        EXPECT_GT(body.r + body.g + body.b, 150) << "not a black box";
    }

    // A score outside the table shows the 10,000 plate; with every peg gone
    // the rules raise a bucket to 100,000, an orange plate.
    Hole* first = buckets[0];
    const int plateX = ScreenX(first->mX) - 52, plateTop = ScreenY(first->mY - 45.0f);
    first->mScore = 12500;
    const PixelImage odd = DrawScreen();
    EXPECT_LT(TandoTest::CountChanged(odd, shown, plateX, plateTop, 104, 40), 20);
    first->mScore = 100000;
    const PixelImage best = DrawScreen();
    first->mScore = 10000;
    const MeanColor orange = MeanOf(best, plateX + 6, plateTop + 8, 10, 24);
    EXPECT_GT(orange.r, orange.g + 30) << orange.r << "," << orange.g << "," << orange.b;
    EXPECT_GT(orange.g, orange.b + 40) << orange.r << "," << orange.g << "," << orange.b;
}

TEST_F(FeverBuckets, ABallDroppingInFlashesTheGlowAndLabel)
{
    ASSERT_NE(StartFinale(), nullptr);
    const std::vector<Hole*> buckets = Buckets();
    ASSERT_EQ(buckets.size(), 5u);
    for (Image* glow : {Res().IMAGE_BONUSGLOW, Res().IMAGE_BONUSGLOW_BLUE, Res().IMAGE_BONUSGLOW_GREEN})
        ASSERT_NE(glow, nullptr);
    for (int id = IMAGE_BONUS_00_100000LIGHT_ID; id <= IMAGE_BONUS_09_5000_ID; ++id)
        ASSERT_NE(GetImageById(id), nullptr) << GetStringIdById(id);

    const PixelImage calm = DrawScreen();
    // A ball's centre in each bucket: a recorded catch flashes it.
    NoListener listener;
    for (Hole* hole : buckets) {
        SmartPtr<Ball> ball(new Ball(false));
        ball->SetPos(hole->mX, hole->mY);
        ASSERT_TRUE(hole->CheckCollision(ball.get(), &listener));
        ASSERT_EQ(hole->mFlashCount, 100);
        ASSERT_TRUE(hole->IsBlinkOn());
    }
    const PixelImage flash = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(flash, "FeverBucketsFlash").empty());
    for (size_t i = 0; i < buckets.size(); ++i) {
        SCOPED_TRACE("bucket " + std::to_string(i + 1));
        Hole* hole = buckets[i];
        const float lift = hole->mSubId == 3 ? 25.0f : 20.0f;
        const int cx = ScreenX(hole->mX);
        const int plateTop = ScreenY(hole->mY - lift - 25.0f);
        // Light is added over the plate and the bucket's lip.
        const MeanColor before = MeanOf(calm, cx - 52, plateTop, 104, 50);
        const MeanColor after = MeanOf(flash, cx - 52, plateTop, 104, 50);
        EXPECT_GT(after.r + after.g + after.b, before.r + before.g + before.b + 60);
        // The glow's colour: blue for the outer buckets, green beside them,
        // gold in the middle; seen where the plate does not cover it.
        const MeanColor edgeBefore = MeanOf(calm, cx - 78, ScreenY(hole->mY - 55.0f) + 24, 20, 16);
        const MeanColor edgeAfter = MeanOf(flash, cx - 78, ScreenY(hole->mY - 55.0f) + 24, 20, 16);
        const long dr = edgeAfter.r - edgeBefore.r, dg = edgeAfter.g - edgeBefore.g, db = edgeAfter.b - edgeBefore.b;
        if (hole->mSubId == 1 || hole->mSubId == 5)
            EXPECT_GT(db, dr + 10) << dr << "," << dg << "," << db;
        else if (hole->mSubId == 2 || hole->mSubId == 4)
            EXPECT_GT(dg, dr + 10) << dr << "," << dg << "," << db;
        else
            EXPECT_GT(dr, db + 10) << dr << "," << dg << "," << db;
    }
    // Between the blinks the glow stays and the label is off; when the
    // flash ends both go.
    for (Hole* hole : buckets)
        hole->SetFlashCount(80);
    const PixelImage between = DrawScreen();
    for (Hole* hole : buckets)
        hole->SetFlashCount(0);
    const PixelImage after = DrawScreen();
    for (Hole* hole : buckets) {
        const int cx = ScreenX(hole->mX);
        const int plateTop = ScreenY(hole->mY - (hole->mSubId == 3 ? 25.0f : 20.0f) - 25.0f);
        const MeanColor lit = MeanOf(flash, cx - 52, plateTop, 104, 40);
        const MeanColor glowOnly = MeanOf(between, cx - 52, plateTop, 104, 40);
        EXPECT_GT(lit.r + lit.g + lit.b, glowOnly.r + glowOnly.g + glowOnly.b + 20) << "the label blinks";
        EXPECT_LT(TandoTest::CountChanged(after, calm, cx - 80, plateTop - 30, 160, 80), 20) << "the flash is over";
    }
}

// Without its picture a fever bucket is a plain hole: a black box in a
// white border, with its points written inside in white.
TEST_F(FeverBuckets, WithoutAPictureAPlainHoleShowsItsPoints)
{
    ASSERT_NE(StartFinale(), nullptr);
    const std::vector<Hole*> buckets = Buckets();
    ASSERT_EQ(buckets.size(), 5u);
    ASSERT_NE(Res().FONT_PLAIN, nullptr);
    for (Hole* hole : buckets)
        hole->mImage = nullptr;
    const PixelImage plain = DrawScreen();
    for (Hole* hole : buckets)
        hole->mImage = Res().IMAGE_LEVEL_CATCHERB;
    EXPECT_FALSE(TandoTest::WriteScreenPicture(plain, "FeverBucketsPlain").empty());
    for (Hole* hole : buckets) {
        SCOPED_TRACE(hole->mScore);
        // Inside the 3-pixel border, on the black fill: the points in white.
        const int x = ScreenX(hole->mX) - 70, y = ScreenY(hole->mY) - 11;
        const int digits = TandoTest::CountBright(plain, x, y, 140, 22, 600);
        EXPECT_GT(digits, 40) << "the number";
        EXPECT_LT(digits, 140 * 22 / 3) << "on the black fill";
    }
}

// The catch holes of the other levels have no picture either: on a level
// with a pair of them each draws its white ring round a black inside.
TEST_F(FeverBuckets, CatchHolesOfALevelDrawTheirRings)
{
    Board* board = StartToFirstAim();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->LoadLevel(Board::MakeLevelPath("portal_1")));
    std::vector<Hole*> holes;
    for (const SmartPtr<PhysObj>& obj : board->Objects())
        if (obj->mType == PHYSOBJ_TYPE_HOLE && obj->mId.empty())
            holes.push_back(static_cast<Hole*>(obj.get()));
    ASSERT_EQ(holes.size(), 2u);
    ASSERT_NE(Res().IMAGE_CIRCLE, nullptr);
    const PixelImage shown = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "CatchHoles").empty());
    for (Hole* hole : holes) {
        ASSERT_TRUE(hole->mCircular);
        EXPECT_EQ(hole->mImage, nullptr);
        const int cx = ScreenX(hole->mX), cy = ScreenY(hole->mY);
        const int rx = hole->mWidth * 768 / 600 / 2;
        // The ring at the left and right ends of the ellipse is white, the
        // middle black.
        EXPECT_GT(TandoTest::CountBright(shown, cx - rx, cy - 2, 3, 5, 600), 5) << "left of the ring";
        EXPECT_GT(TandoTest::CountBright(shown, cx + rx - 3, cy - 2, 3, 5, 600), 5) << "right of the ring";
        EXPECT_EQ(TandoTest::CountBright(shown, cx - 5, cy - 5, 10, 10, 60), 0) << "black inside";
    }
}

} // namespace
