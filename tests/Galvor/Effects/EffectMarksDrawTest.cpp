// The effects' marks on the generated bundle's pictures at 1024x768: each
// mark is found against the frame drawn without it and must land on the
// feature of the picture it belongs to, found in the drawn pixels: the rod's
// orb, the background under the space cracks, the fever letter under its
// flame, the cameo's bubble, the ball count's window under the tip's arrow and
// the bucket under its light. The embers, smoke and flecks show every cel
// the game reads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Poly.h"
#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/PixelConversion.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "support/BundleLevels.h"
#include "support/EffectHostStub.h"
#include "support/GameBundleApp.h"
#include "support/PixelChange.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelChange;
using TandoTest::PixelImage;

namespace {

// Where the board puts the play field on this screen: effects draw from
// here, board objects one pixel lower.
constexpr int FIELD_X = 96;
constexpr int FIELD_Y = 51;

class MarksHost : public TandoTest::EffectHostStub {
public:
    MarksHost()
    {
        mBucket->SetSize(76, 16);
        mBucket->SetPos(325.0f, 548.0f);
        mBucket->mId = "freeball";
        mBucket->mImageDY = -4.0f;
    }
    Hole* GetBucket() override { return mBucket.get(); }
    bool GetRodPosition(float* x, float* y) override
    {
        *x = static_cast<float>(mRod->mX);
        *y = mRod->mY;
        return true;
    }
    bool ShowsBackground() override { return true; }
    Image* GetBackgroundImage() override { return mBackground; }
    const std::list<SmartPtr<PhysObj>>* GetObjects() override { return &mObjects; }
    TRect<int> GetPlayFieldRect() override { return TRect<int>(75, 40, 650, 600); }

    SmartPtr<Hole> mBucket{new Hole()};
    LightningOrb* mRod = nullptr;
    Image* mBackground = nullptr;
    std::list<SmartPtr<PhysObj>> mObjects;
};

// Sets a resource handle aside for the life of the scope.
class WithoutPicture {
public:
    template <typename T>
    explicit WithoutPicture(T*& handle)
        : mRestore([&handle, saved = handle] { handle = saved; })
    {
        handle = nullptr;
    }
    ~WithoutPicture() { mRestore(); }
    WithoutPicture(const WithoutPicture&) = delete;
    WithoutPicture& operator=(const WithoutPicture&) = delete;

private:
    std::function<void()> mRestore;
};

class EffectMarksTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        std::vector<int> ids;
        for (const char* name : {"IMAGE_LIGHTNING_ROD",
                                 "IMAGE_LIGHTNING_BALLSPARK",
                                 "IMAGE_LIGHTNING_FRONT",
                                 "IMAGE_LIGHTNING_BACK",
                                 "IMAGE_SPACEBURST",
                                 "IMAGE_FLAMETRAIL",
                                 "IMAGE_XFEVER",
                                 "IMAGE_XFEVERGLOW",
                                 "IMAGE_DUNRO",
                                 "IMAGE_DUNROSPEECH",
                                 "FONT_OVERLOAD16OUTLINE",
                                 "FONT_OVERLOAD12OUTLINE",
                                 "IMAGE_TIPARROW",
                                 "IMAGE_DLG_TEXTRECT",
                                 "IMAGE_IP_1_FEVERMETER_FRAME",
                                 "IMAGE_CATCHERGLOW",
                                 "IMAGE_LEVEL_CATCHERA",
                                 "IMAGE_EMBER",
                                 "IMAGE_SMOKE",
                                 "IMAGE_FLECK"})
            ids.push_back(GetIdByStringId(name));
        OpenBundle(ids);
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mHost.mRod = &mRod;
        mRod.SetHost(&mHost);
        mMgr.SetHost(&mHost);
        // Unlit and hovering over the bucket: no glow round the orb.
        mRod.mState = LightningOrb::STATE_WAIT;
        mRod.mX = 325;
        mRod.mY = 512.0f;
        mRod.mBaseX = mRod.mX;
        mRod.mBaseY = mRod.mY;
    }

    void TearDown() override
    {
        mMgr.Clear();
        GameBundleRendererTest::TearDown();
    }

    // A frame of what `draw` draws from the play field's corner (objects one
    // pixel lower, as the board draws them).
    PixelImage Frame(const std::function<void(Graphics&)>& draw, bool object = false)
    {
        Wipe();
        Graphics g(mG);
        g.Translate(FIELD_X, FIELD_Y + (object ? 1 : 0));
        draw(g);
        return Capture();
    }

    MarksHost mHost;
    LightningOrb mRod{nullptr};
    EffectMgr mMgr;
};

struct Point {
    double x = 0.0, y = 0.0;
};

// The rod's orb in its drawing: from the top, the first run of rows at least
// 12 px wide (the pole below it is narrower); its middle.
Point OrbOf(const PixelImage& rod, const PixelImage& none)
{
    const PixelChange all = TandoTest::ChangedPixels(rod, none, 8);
    int first = -1, last = -1;
    double sumX = 0.0;
    for (int y = all.top; y <= all.bottom; ++y) {
        int left = all.right + 1, right = all.left - 1;
        for (int x = all.left; x <= all.right; ++x) {
            if (TandoTest::ChannelDifference(rod.At(x, y), none.At(x, y)) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        const bool wide = right - left + 1 >= 12;
        if (wide && first < 0)
            first = y;
        if (wide) {
            last = y;
            sumX += (left + right) / 2.0;
        } else if (first >= 0) {
            break;
        }
    }
    if (first < 0)
        return {};
    return {sumX / (last - first + 1), (first + last) / 2.0};
}

TEST_F(EffectMarksTest, RodsBoltAndSparksMeetAtItsOrb)
{
    ASSERT_NE(Res().IMAGE_LIGHTNING_ROD, nullptr);
    const PixelImage none = Frame([](Graphics&) {});
    const PixelImage rod = Frame([this](Graphics& g) { mRod.Draw(&g); }, true);
    const Point orb = OrbOf(rod, none);
    ASSERT_GT(orb.y, 0.0) << "no orb drawn";

    // A bolt from a ball up on the left down to the rod.
    SmartPtr<Ball> target(new Ball(true));
    target->SetPos(150.0f, 250.0f);
    Effect* bolt = mMgr.AddLightningBolt(nullptr, target.get(), nullptr, 0, false, false);
    ASSERT_NE(bolt, nullptr);
    const PixelImage bolted = Frame([&](Graphics& g) {
        Graphics objects(g);
        objects.Translate(0, 1);
        mRod.Draw(&objects);
        bolt->Draw(&g);
    });
    const PixelChange boltPixels = TandoTest::ChangedPixels(bolted, rod, 40);
    ASSERT_GT(boltPixels.count, 200) << "no bolt drawn";
    // Its end at the rod: the bolt's pixel furthest along from the ball.
    const double fromX = FIELD_X + 150.0 * 1.28, fromY = FIELD_Y + 250.0 * 1.28;
    const double dx = orb.x - fromX, dy = orb.y - fromY;
    double best = -std::numeric_limits<double>::max();
    Point end;
    for (int y = boltPixels.top; y <= boltPixels.bottom; ++y)
        for (int x = boltPixels.left; x <= boltPixels.right; ++x) {
            if (TandoTest::ChannelDifference(bolted.At(x, y), rod.At(x, y)) <= 40)
                continue;
            const double along = (x - fromX) * dx + (y - fromY) * dy;
            if (along > best) {
                best = along;
                end = {static_cast<double>(x), static_cast<double>(y)};
            }
        }
    EXPECT_LE(std::hypot(end.x - orb.x, end.y - orb.y), 8.0)
        << "bolt ends at " << end.x << "," << end.y << "; orb at " << orb.x << "," << orb.y;

    // A spark crackling at the tip, halfway through its life.
    mRod.mSparkEffect.mSparks = {{0.0f, mRod.mSparkEffect.mSparkLife / 2}};
    const PixelImage sparked = Frame([this](Graphics& g) { mRod.Draw(&g); }, true);
    const PixelChange spark = TandoTest::ChangedPixels(sparked, rod, 16);
    ASSERT_GT(spark.count, 20) << "no spark drawn";
    EXPECT_NEAR(spark.MassX(), orb.x, 3.0);
    EXPECT_NEAR(spark.MassY(), orb.y, 4.0);
    const PixelImage both = Frame([&](Graphics& g) {
        Graphics objects(g);
        objects.Translate(0, 1);
        mRod.Draw(&objects);
        bolt->Draw(&g);
    });
    ASSERT_FALSE(TandoTest::WriteScreenPicture(both, "RodMarks").empty());
}

// The offset (dx, dy) at which the background best explains what the cracks
// show, over the pixels they cover, and the share of those it explains. A
// piece is drawn at the given alpha, twice where pieces overlap.
struct Shift {
    int x = 0, y = 0;
    double matched = 0.0;
};

Shift BestShift(const PixelImage& cracks, const PixelImage& background, double alpha)
{
    std::vector<std::pair<int, int>> covered;
    for (int y = 0; y < cracks.height; y += 3)
        for (int x = 0; x < cracks.width; x += 3) {
            const Pixel p = cracks.At(x, y);
            if (p.r + p.g + p.b > 60)
                covered.emplace_back(x, y);
        }
    const double twice = alpha * (2.0 - alpha);
    Shift best;
    for (int sy = -160; sy <= 160; sy += 2)
        for (int sx = -200; sx <= 200; sx += 2) {
            int matched = 0;
            for (const auto& [x, y] : covered) {
                const int bx = x + sx, by = y + sy;
                if (bx < 0 || by < 0 || bx >= background.width || by >= background.height)
                    continue;
                const Pixel c = cracks.At(x, y), b = background.At(bx, by);
                for (double a : {alpha, twice}) {
                    if (std::abs(c.r - a * b.r) + std::abs(c.g - a * b.g) + std::abs(c.b - a * b.b) <= 9.0) {
                        ++matched;
                        break;
                    }
                }
            }
            const double share = covered.empty() ? 0.0 : static_cast<double>(matched) / covered.size();
            if (share > best.matched)
                best = {sx, sy, share};
        }
    return best;
}

// The level's picture cut to a size other than the standard one (the
// board places such a background otherwise): its top left w x h.
std::unique_ptr<MemoryImage> CutPicture(const std::string& path, int w, int h)
{
    std::unique_ptr<ImageLib::Image> whole(ImageLib::GetImage(path, true, true));
    if (!whole || whole->mWidth < w || whole->mHeight < h)
        return nullptr;
    const size_t count = static_cast<size_t>(whole->mWidth) * static_cast<size_t>(whole->mHeight);
    if (!ConvertPixels(whole->GetBits(), count, PIXEL_FORMAT_RGBA8888))
        return nullptr;
    std::vector<uint32_t> cut(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(whole->GetBits() + static_cast<size_t>(y) * whole->mWidth, w, cut.begin() + y * w);
    return std::make_unique<MemoryImage>(PIXEL_FORMAT_RGBA8888, w, h, cut.data());
}

TEST_F(EffectMarksTest, SpaceCracksShowTheBackgroundUnderThem)
{
    const std::string level = TandoTest::FirstBundleLevel();
    ASSERT_FALSE(level.empty());
    const std::string path = TandoTest::BundleFolder() + "levels/1024x768/" + level + ".png";
    ImageMgr cache;
    Image* standard = cache.GetImage(path);
    ASSERT_NE(standard, nullptr);
    ASSERT_EQ(standard->mWidth, Tando::Layout().BACKGROUND_IMAGE_WIDTH);
    ASSERT_EQ(standard->mHeight, Tando::Layout().BACKGROUND_IMAGE_HEIGHT);
    const std::unique_ptr<MemoryImage> other = CutPicture(path, 800, 690);
    ASSERT_NE(other, nullptr);
    WithoutPicture noBurst(Res().IMAGE_SPACEBURST);
    // The standard size centred on the board's (325, 280), another on the
    // screen's middle, (400, 300) less the field's corner: where the board
    // puts each. Blasts near the middle, over the picture's arcs, and towards
    // a corner; just broken and with a long life, the pieces have not yet
    // moved apart.
    struct Row {
        const char* where;
        float x, y;
    };
    struct Background {
        const char* size;
        Image* picture;
        float x, y;
        Row blasts[2];
    };
    const Background backgrounds[] = {
        {"standard", standard, 325.0f, 280.0f, {{"middle", 325.0f, 280.0f}, {"lower right", 520.0f, 470.0f}}},
        {"other", other.get(), 325.0f, 260.0f, {{"middle", 325.0f, 230.0f}, {"lower right", 520.0f, 450.0f}}}};
    for (const Background& b : backgrounds) {
        SCOPED_TRACE(b.size);
        mHost.mBackground = b.picture;
        SmartPtr<Poly> background(new Poly());
        background->mBackground = true;
        background->mImage = b.picture;
        background->mImageShared = true;
        background->InitFromRect(0.0f, 0.0f, static_cast<float>(b.picture->mWidth),
                                 static_cast<float>(b.picture->mHeight));
        background->SetNormalDir(-1);
        background->SetPos(b.x, b.y);
        mHost.mObjects = {SmartPtr<PhysObj>(background.get())};
        const PixelImage field = Frame([&](Graphics& g) { background->Draw(&g); }, true);

        for (const Row& row : b.blasts) {
            SCOPED_TRACE(row.where);
            Effect* cracks = mMgr.AddEffect(SpaceCracks, row.x, row.y, -1, false);
            cracks->mEndTick = 400;
            cracks->mTick = 1;
            // The pieces' jitter draws on random(): the same pieces every run.
            srandom(7);
            const PixelImage pieces = Frame([&](Graphics& g) { cracks->Draw(&g); });
            // Drawn at 0.85 of full alpha this early.
            const Shift shift = BestShift(pieces, field, 0.85);
            EXPECT_GT(shift.matched, 0.8);
            EXPECT_LE(std::abs(shift.x), 2) << "pieces show the background from " << shift.x << "," << shift.y;
            EXPECT_LE(std::abs(shift.y), 2) << "pieces show the background from " << shift.x << "," << shift.y;
            if (row.x == 325.0f) {
                srandom(7);
                const PixelImage over = Frame([&](Graphics& g) {
                    Graphics objects(g);
                    objects.Translate(0, 1);
                    background->Draw(&objects);
                    cracks->mEndTick = 40;
                    cracks->mTick = 12;
                    cracks->Draw(&g);
                });
                ASSERT_FALSE(
                    TandoTest::WriteScreenPicture(over, std::string("SpaceCracks-") + b.size + "Background").empty());
            }
            mMgr.Clear();
        }
    }
    mHost.mObjects.clear();
}

// The first flicker of the fever flame: the seed whose first number leaves
// the flame's added copy where the flame is.
unsigned StillFlickerSeed()
{
    for (unsigned seed = 1;; ++seed) {
        srandom(seed);
        if (random() % 20 == 10)
            return seed;
    }
}

TEST_F(EffectMarksTest, FeverFlameTrailsStreamFromTheirLetter)
{
    ASSERT_NE(Res().IMAGE_FLAMETRAIL, nullptr);
    ASSERT_NE(Res().IMAGE_XFEVER, nullptr);
    const PixelImage none = Frame([](Graphics&) {});
    struct Row {
        const char* line;
        int mode;
        bool mirrored; // thick end on the right
    };
    for (const Row& row : {Row{"middle line, mirrored", 2, true}, Row{"bottom line", 3, false}}) {
        SCOPED_TRACE(row.line);
        Effect* letter = mMgr.AddEffect(ExtremeFever, 300.0f, 250.0f, 3, false);
        letter->mMode = row.mode;
        letter->mEndTick = 300;
        letter->mAngle = 50.0f; // the trail burns until tick 70
        letter->mTick = 20;
        letter->mVariant = 0;
        const unsigned seed = StillFlickerSeed();
        auto draw = [&](Graphics& g) {
            srandom(seed);
            letter->Draw(&g);
        };
        PixelImage glyph, trail, all;
        {
            WithoutPicture noTrail(Res().IMAGE_FLAMETRAIL);
            WithoutPicture noGlow(Res().IMAGE_XFEVERGLOW);
            glyph = Frame(draw);
        }
        {
            WithoutPicture noLetters(Res().IMAGE_XFEVER);
            WithoutPicture noGlow(Res().IMAGE_XFEVERGLOW);
            trail = Frame(draw);
        }
        all = Frame(draw);
        const PixelChange letterPixels = TandoTest::ChangedPixels(glyph, none);
        const PixelChange flame = TandoTest::ChangedPixels(trail, none);
        ASSERT_GT(letterPixels.count, 100) << "no letter drawn";
        ASSERT_GT(flame.count, 500) << "no flame drawn";
        // The flame's thick end and the middle of its band there.
        const int end = row.mirrored ? flame.right : flame.left;
        PixelChange band;
        for (int x = std::min(end, end - 12 * (row.mirrored ? 1 : -1));
             x <= std::max(end, end - 12 * (row.mirrored ? 1 : -1)); ++x)
            for (int y = flame.top; y <= flame.bottom; ++y) {
                const int d = TandoTest::ChannelDifference(trail.At(x, y), none.At(x, y));
                if (d > 24)
                    band.Add(x, y, d);
            }
        EXPECT_NEAR(end, letterPixels.CentreX(), 4.0);
        EXPECT_NEAR(band.MassY(), letterPixels.CentreY(), 4.0);
        ASSERT_FALSE(
            TandoTest::WriteScreenPicture(all, std::string("FeverFlame") + (row.mirrored ? "Mirrored" : "")).empty());
        mMgr.Clear();
    }
}

TEST_F(EffectMarksTest, CameosWordSitsInItsBubblesBody)
{
    ASSERT_NE(Res().IMAGE_DUNROSPEECH, nullptr);
    ASSERT_NE(Res().FONT_OVERLOAD16OUTLINE, nullptr);
    for (int side : {0, 1}) {
        SCOPED_TRACE(side == 1 ? "right, mirrored" : "left");
        Effect* cameo = mMgr.AddEffect(DunroCameo, 0.0f, 0.0f, 1, false);
        cameo->mVariant = side;
        cameo->mEndTick = 200;
        cameo->mTick = 60;
        cameo->mColor = 8; // the widest word
        auto draw = [&](Graphics& g) { cameo->Draw(&g); };
        PixelImage plain, bubbled;
        {
            WithoutPicture noWord(Res().FONT_OVERLOAD16OUTLINE);
            bubbled = Frame(draw);
            WithoutPicture noBubble(Res().IMAGE_DUNROSPEECH);
            plain = Frame(draw);
        }
        const PixelImage all = Frame(draw);
        const PixelChange bubble = TandoTest::ChangedPixels(bubbled, plain);
        const PixelChange word = TandoTest::ChangedPixels(all, bubbled, 40);
        ASSERT_GT(bubble.count, 2000) << "no bubble drawn";
        ASSERT_GT(word.count, 100) << "no word drawn";
        // The body's edges on the word's row (the tail is below it).
        const int y = static_cast<int>(word.CentreY());
        int left = bubble.right, right = bubble.left;
        for (int x = bubble.left; x <= bubble.right; ++x)
            if (TandoTest::ChannelDifference(bubbled.At(x, y), plain.At(x, y)) > 24) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        EXPECT_NEAR(word.CentreX(), (left + right) / 2.0, 3.0) << "body " << left << " to " << right;
        EXPECT_TRUE(word.Inside(left, bubble.top, right, bubble.bottom));
        ASSERT_FALSE(TandoTest::WriteScreenPicture(all, side == 1 ? "CameoWordRight" : "CameoWordLeft").empty());
        mMgr.Clear();
    }
}

TEST_F(EffectMarksTest, FourBallsTipPointsUpAtTheBallCountsWindow)
{
    Image* column = Res().IMAGE_IP_1_FEVERMETER_FRAME;
    ASSERT_NE(column, nullptr);
    ASSERT_NE(Res().IMAGE_TIPARROW, nullptr);
    // The tip as the rules place it: its top-left corner given.
    FloatingTextMgr texts;
    FloatingText* tip = texts.AddText();
    tip->mFontId = 6;
    tip->mLayer = 1;
    tip->mColor = 0xFFFFFF;
    tip->mHAlign = 0;
    tip->mVAlign = 0;
    tip->mShadowColor = 0;
    tip->SetText("You have ^00FF00^4 balls left!^oldclr^");
    tip->mBackShade = true;
    tip->mTipKind = 1;
    tip->mX = static_cast<float>(Layout().LOGICMGR_TIP_4_BALLS_LEFT_X) + tip->mWidth / 2.0f * 600.0f / 768.0f;
    tip->mY = static_cast<float>(Layout().LOGICMGR_TIP_4_BALLS_LEFT_Y) + tip->mHeight / 2.0f * 600.0f / 768.0f;
    auto screen = [&](bool withTip) {
        Wipe();
        mG.DrawImage(column, Layout().BOARD_W - column->GetWidth(), 0);
        if (withTip) {
            Graphics g(mG);
            g.Translate(FIELD_X, FIELD_Y);
            texts.Draw(&g, 1);
        }
        return Capture();
    };
    const PixelImage bare = screen(false);
    const PixelImage shown = screen(true);
    PixelImage arrowless;
    {
        WithoutPicture noArrow(Res().IMAGE_TIPARROW);
        arrowless = screen(true);
    }
    const PixelChange window = TandoTest::BlobOfColour(bare, Layout().BOARD_W - column->GetWidth(), 0, Layout().BOARD_W,
                                                       400, Pixel{0x06, 0x08, 0x1A, 255}, 6);
    ASSERT_GT(window.count, 2000) << "no ball count window";
    const PixelChange arrow = TandoTest::ChangedPixels(shown, arrowless);
    ASSERT_GT(arrow.count, 50) << "no arrow drawn";
    // The arrow's tip: the middle of its top row.
    int left = arrow.right, right = arrow.left;
    for (int x = arrow.left; x <= arrow.right; ++x)
        if (TandoTest::ChannelDifference(shown.At(x, arrow.top), arrowless.At(x, arrow.top)) > 24) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_NEAR((left + right) / 2.0, window.CentreX(), 2.0) << "window " << window.left << " to " << window.right;
    EXPECT_GT(arrow.top, window.CentreY());
    EXPECT_LE(arrow.top, window.bottom + 8);
    ASSERT_FALSE(TandoTest::WriteScreenPicture(shown, "FourBallsTip").empty());
}

TEST_F(EffectMarksTest, CatcherLightRisesFromTheBucketsMouth)
{
    ASSERT_NE(Res().IMAGE_CATCHERGLOW, nullptr);
    ASSERT_NE(Res().IMAGE_LEVEL_CATCHERA, nullptr);
    mHost.mBucket->mImage = Res().IMAGE_LEVEL_CATCHERA;
    const PixelImage none = Frame([](Graphics&) {});
    const PixelImage bucket = Frame([this](Graphics& g) { mHost.mBucket->Draw(&g); }, true);
    Effect* glow = mMgr.AddEffect(CatcherGlow, 325.0f, 548.0f, 0, false);
    glow->mObjA = mHost.mBucket.get();
    glow->mEndTick = 90;
    glow->mTick = 40;
    const PixelImage light = Frame([glow](Graphics& g) { glow->Draw(&g); });
    const PixelChange bucketPixels = TandoTest::ChangedPixels(bucket, none);
    const PixelChange lightPixels = TandoTest::ChangedPixels(light, none, 8);
    ASSERT_GT(bucketPixels.count, 1000) << "no bucket drawn";
    ASSERT_GT(lightPixels.count, 500) << "no light drawn";
    // The light's brightest row: where it comes from.
    int brightest = -1;
    long most = 0;
    for (int y = lightPixels.top; y <= lightPixels.bottom; ++y) {
        long sum = 0;
        for (int x = lightPixels.left; x <= lightPixels.right; ++x) {
            const Pixel p = light.At(x, y);
            sum += p.r + p.g + p.b;
        }
        if (sum > most) {
            most = sum;
            brightest = y;
        }
    }
    EXPECT_GE(brightest, bucketPixels.top) << "bucket from " << bucketPixels.top;
    EXPECT_LE(brightest, bucketPixels.top + 16) << "bucket from " << bucketPixels.top;
    EXPECT_NEAR(lightPixels.CentreX(), bucketPixels.CentreX(), 2.0);
    const PixelImage both = Frame([&](Graphics& g) {
        Graphics objects(g);
        objects.Translate(0, 1);
        mHost.mBucket->Draw(&objects);
        glow->Draw(&g);
    });
    ASSERT_FALSE(TandoTest::WriteScreenPicture(both, "CatcherLight").empty());
}

// Each tick of the life draws its cel: a small mark about the point.
TEST_F(EffectMarksTest, EmbersSmokeAndFlecksShowAllTheirLife)
{
    struct Row {
        const char* kind;
        EffectType type;
        int variant, color, endTick;
        int ticks; // the ticks that must show
        int reach; // the cel's half side on the screen, at most
    } rows[] = {
        {"rod ember", Ember, 0, 0, 35, 35, 10},
        {"fireball ember", FireballEmber, 0, 0, 100, 100, 10},
        // A smoke puff fades with its life: its first three quarters.
        {"smoke", Smoke, 1, 0xFFFFFF, 39, 29, 16},
        {"fleck", Fleck, 0, 0xFFFFFF, 60, 48, 5},
    };
    const PixelImage none = Frame([](Graphics&) {});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        Effect* e = mMgr.AddEffect(row.type, 300.0f, 300.0f, 0, false);
        e->mVariant = row.variant;
        e->mColor = row.color;
        e->mEndTick = row.endTick;
        std::vector<int> blank;
        for (int tick = 0; tick < row.ticks; ++tick) {
            e->mTick = tick;
            const PixelChange mark = TandoTest::ChangedPixels(Frame([e](Graphics& g) { e->Draw(&g); }), none, 1);
            const int cx = FIELD_X + 384, cy = FIELD_Y + 384; // 300 units
            if (!mark.Inside(cx - row.reach, cy - row.reach, cx + row.reach, cy + row.reach))
                blank.push_back(tick);
        }
        EXPECT_TRUE(blank.empty()) << blank.size() << " ticks show nothing of their own, the first "
                                   << (blank.empty() ? -1 : blank.front());
        mMgr.Clear();
    }
}

} // namespace
