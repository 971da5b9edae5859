// The play field drawn on Mesa with the game's generated content: a level's
// first frame, the intro's fade-in of the background, the pause dimming, a
// zoomed frame, and pictures of a level before and during a shot written
// for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/BoardStaging.h"
#include "support/BundleLevels.h"
#include "support/GameBundleFixture.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::GameBundleTest;
using TandoTest::Pixel;
using TandoTest::PixelImage;
using TandoTest::RulesBoard;

namespace {

// The board's area on the 1024 x 768 screen: (75, 40, 650, 560) units of
// 768 / 600.
const int FIELD_X = 96;
const int FIELD_Y = 51;
const int FIELD_W = 832;
const int FIELD_H = 716;

int Brightness(const Pixel& p)
{
    return p.r + p.g + p.b;
}

// Pixels of the rectangle brighter than a dark grey.
int CountLit(const PixelImage& image, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += Brightness(image.At(x, y)) > 90;
    return n;
}

long SumBrightness(const PixelImage& image, int x0, int y0, int w, int h)
{
    long sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            sum += Brightness(image.At(x, y));
    return sum;
}

class BoardDrawTest : public GameBundleTest {
protected:
    static void SetUpTestSuite()
    {
        GameBundleTest::SetUpTestSuite();
        if (!sFailure.empty() || sManager == nullptr)
            return;
        for (const char* group : {"Game", "IP"}) {
            if (!sManager->LoadResources(group) || !ExtractResourcesByName(sManager, group, true)) {
                sFailure = std::string("loading ") + group + " failed: " + sManager->GetErrorText();
                return;
            }
        }
    }
    static void TearDownTestSuite()
    {
        if (sManager != nullptr)
            for (const char* group : {"IP", "Game"})
                sManager->DeleteResources(group);
        GameBundleTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        GameBundleTest::SetUp();
        mRules = std::make_unique<RulesBoard>();
        // The bundle's 1024 x 768 layout: 768 drawing units are 600 game units.
        mRules->mDisplay->SetHeight(768);
        mRules->BuildLevel();
        sApp->mWidgetManager->AddWidget(mRules->mBoard.get());
    }
    void TearDown() override
    {
        sApp->mWidgetManager->RemoveWidget(mRules->mBoard.get());
        mRules.reset();
        if (mBackground)
            delete mBackground;
        GameBundleTest::TearDown();
    }

    Board& B() { return *mRules->mBoard; }
    LogicMgr& L() { return *mRules->mLogic; }
    void StartToAiming()
    {
        mRules->StartLevel();
        ASSERT_TRUE(mRules->RunUntil([this] { return L().State() == LOGICSTATE_PRESHOT && L().GunLoadState() == 0; }));
        mRules->Step();
    }
    // A grey background picture over the whole field, as a level's own.
    void AddBackground()
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(FIELD_W) * FIELD_H, 0xFF808080u);
        mBackground = new MemoryImage(PIXEL_FORMAT_RGBA8888, FIELD_W, FIELD_H, pixels.data());
        Poly* poly = new Poly();
        poly->mBackground = true;
        poly->mCollidable = false;
        poly->mImage = mBackground;
        poly->mImageTile = true;
        poly->InitFromRect(0.0f, 0.0f, 650.0f, 560.0f);
        B().AddObj(poly);
        BoardStaging::SetBackgroundShown(B(), true);
    }
    static std::string PicturePath(const char* name) { return (std::filesystem::current_path() / name).string(); }

    std::unique_ptr<RulesBoard> mRules;
    MemoryImage* mBackground = nullptr;
};

TEST_F(BoardDrawTest, FirstFrameOfALevelShowsItsPegsInTheField)
{
    StartToAiming();
    PixelImage image = DrawScreen();
    EXPECT_TRUE(WritePNG(PicturePath("BoardFirstFrame.png"), image));
    // The pegs sit in the left half of the field, the right half is empty.
    const int left = CountLit(image, FIELD_X, FIELD_Y + 250, FIELD_W / 2, 250);
    const int right = CountLit(image, FIELD_X + FIELD_W / 2 + 40, FIELD_Y + 250, FIELD_W / 2 - 60, 250);
    EXPECT_GT(left, 500);
    EXPECT_LT(right, left / 20);
}

TEST_F(BoardDrawTest, IntroFadesTheBackgroundInFromBlack)
{
    AddBackground();
    L().SetState(LOGICSTATE_INITLEVEL);
    // An empty corner of the field, away from the pegs.
    const int x = FIELD_X + 600, y = FIELD_Y + 100, w = 100, h = 100;
    struct Row {
        int frame;
        double share; // of the picture's own brightness
    };
    // Black for ten frames, then the picture comes up over twenty.
    const Row rows[] = {{5, 0.0}, {10, 0.0}, {15, 0.25}, {20, 0.5}, {25, 0.75}, {40, 1.0}};
    std::vector<long> sums;
    for (const Row& r : rows) {
        LogicMgrStaging::StateFrame(L()) = r.frame;
        PixelImage image = DrawScreen(Pixel{255, 255, 255, 255});
        if (r.frame == 20) {
            EXPECT_TRUE(WritePNG(PicturePath("BoardIntroHalfway.png"), image));
        }
        sums.push_back(SumBrightness(image, x, y, w, h));
    }
    const long full = sums.back();
    EXPECT_GT(full, 100L * w * h); // after the fade: the picture itself
    for (size_t i = 0; i < sums.size(); ++i)
        EXPECT_NEAR(static_cast<double>(sums[i]) / static_cast<double>(full), rows[i].share, 0.05)
            << "frame " << rows[i].frame;
}

TEST_F(BoardDrawTest, PauseDimsTheScreenAndShowsThePausePicture)
{
    StartToAiming();
    AddBackground();
    const PixelImage plain = DrawScreen();
    PlayFieldStaging::SetPauseFade(B(), 10);
    const PixelImage dimmed = DrawScreen();
    PlayFieldStaging::SetPauseFade(B(), 5);
    const PixelImage half = DrawScreen();
    EXPECT_TRUE(WritePNG(PicturePath("BoardPaused.png"), dimmed));
    // A corner of the background, away from the centred pause picture.
    const Pixel p = plain.At(FIELD_X + 700, FIELD_Y + 600);
    const Pixel d = dimmed.At(FIELD_X + 700, FIELD_Y + 600);
    const Pixel hf = half.At(FIELD_X + 700, FIELD_Y + 600);
    EXPECT_NEAR(d.r, p.r * 155 / 255, 3);
    EXPECT_NEAR(hf.r, p.r * 205 / 255, 3);
    // The pause picture is drawn at the centre: there the dimmed frame is
    // more than the plain one darkened.
    ASSERT_NE(Res().IMAGE_PAUSED, nullptr);
    int pictured = 0;
    for (int y = 384 - 20; y < 384 + 20; ++y) {
        for (int x = 512 - 50; x < 512 + 50; ++x) {
            const int expected = plain.At(x, y).r * 155 / 255;
            pictured += std::abs(dimmed.At(x, y).r - expected) > 6;
        }
    }
    EXPECT_GT(pictured, 200);
}

// Where a peg shows: the centre of the field's pixels that differ between a
// frame with it and one without, and how many there are.
struct Spot {
    double x = 0.0;
    double y = 0.0;
    int count = 0;
};

Spot FindPeg(const PixelImage& with, const PixelImage& without)
{
    Spot spot;
    double sx = 0.0, sy = 0.0;
    for (int y = FIELD_Y; y < FIELD_Y + FIELD_H - 1; ++y) {
        for (int x = FIELD_X; x < FIELD_X + FIELD_W; ++x) {
            if (std::abs(Brightness(with.At(x, y)) - Brightness(without.At(x, y))) > 60) {
                sx += x;
                sy += y;
                ++spot.count;
            }
        }
    }
    if (spot.count > 0) {
        spot.x = sx / spot.count;
        spot.y = sy / spot.count;
    }
    return spot;
}

TEST_F(BoardDrawTest, ZoomScalesAboutItsCentreWithinItsLimits)
{
    // One peg on an empty board, away from the zoom centre.
    B().Clear(true);
    Ball* peg = mRules->AddPeg(300.0f, 300.0f, ZIDTYPE_GOAL);
    PlayFieldStaging::SetZoomCenter(B(), 75.0f + 250.0f, 40.0f + 280.0f);
    const double unit = 768.0 / 600.0;
    const double cx = (75.0 + 250.0) * unit;
    const double cy = (40.0 + 280.0) * unit;
    auto findPeg = [&] {
        peg->mVisible = false;
        const PixelImage without = DrawScreen();
        peg->mVisible = true;
        return FindPeg(DrawScreen(), without);
    };
    const Spot plain = findPeg();
    ASSERT_GT(plain.count, 50);
    EXPECT_NEAR(plain.x, (75.0 + 300.0) * unit, 3.0);
    EXPECT_NEAR(plain.y, (40.0 + 300.0) * unit, 3.0);

    struct Row {
        float amount;
        bool enabled;
        double scale; // as drawn
    };
    // Zooming in and back out, and a zoom the board has switched off.
    const Row rows[] = {{0.25f, true, 1.25}, {0.5f, true, 1.5}, {1.0f, true, 2.0},
                        {0.5f, true, 1.5},   {0.0f, true, 1.0}, {1.0f, false, 1.0}};
    for (const Row& r : rows) {
        PlayFieldStaging::SetZoomAmount(B(), r.amount);
        PlayFieldStaging::EnableZoom(B(), r.enabled);
        if (r.amount == 1.0f && r.enabled) {
            EXPECT_TRUE(WritePNG(PicturePath("BoardZoomed.png"), DrawScreen()));
        }
        const Spot zoomed = findPeg();
        // Zoomed in, the field has its round zids draw their large pictures.
        EXPECT_EQ(B().DrawsZoomedIn(), r.amount > 0.0f && r.enabled) << r.amount << " " << r.enabled;
        // The peg moves away from the centre by the scale and grows by its
        // square; the centre itself stays put.
        EXPECT_NEAR(zoomed.x, cx + (plain.x - cx) * r.scale, 3.0) << r.amount << " " << r.enabled;
        EXPECT_NEAR(zoomed.y, cy + (plain.y - cy) * r.scale, 3.0) << r.amount << " " << r.enabled;
        const double growth = static_cast<double>(zoomed.count) / plain.count;
        EXPECT_NEAR(growth, r.scale * r.scale, 0.25 * r.scale * r.scale) << r.amount << " " << r.enabled;
    }
    PlayFieldStaging::EnableZoom(B(), true);
    PlayFieldStaging::SetZoomAmount(B(), 0.0f);
}

TEST_F(BoardDrawTest, LevelBeforeAndDuringAShotIsWrittenAsPictures)
{
    StartToAiming();
    L().MouseMove(300, 420);
    mRules->Step();
    const PixelImage before = DrawScreen();
    EXPECT_TRUE(WritePNG(PicturePath("BoardBeforeShot.png"), before));
    ASSERT_TRUE(mRules->Fire());
    mRules->Step(60);
    ASSERT_FALSE(B().Balls().empty());
    const PixelImage during = DrawScreen();
    EXPECT_TRUE(WritePNG(PicturePath("BoardDuringShot.png"), during));
    // The ball in flight shows where it is.
    const Ball& ball = *B().Balls().front();
    const int bx = static_cast<int>((ball.mDrawX + 75.0f) * 768.0f / 600.0f);
    const int by = static_cast<int>((ball.mDrawY + 40.0f) * 768.0f / 600.0f);
    EXPECT_GT(CountLit(during, bx - 8, by - 8, 16, 16), 20) << bx << "," << by;
}

// Effects of every priority are drawn by the board: -1 to 1 in its own pass,
// 2 and 3 in its overlay pass.
TEST_F(BoardDrawTest, EffectsOfEachPriorityAreDrawnOnTheField)
{
    StartToAiming();
    const PixelImage plain = DrawScreen();
    for (int priority = -1; priority <= 3; ++priority) {
        B().GetEffectMgr()->Clear();
        Effect* e = B().GetEffectMgr()->AddEffect(Explosion, 500.0f, 300.0f, priority, false);
        e->mSize = 30;
        const PixelImage drawn = DrawScreen();
        int reddened = 0;
        for (int y = FIELD_Y; y < FIELD_Y + FIELD_H - 1; ++y)
            for (int x = FIELD_X; x < FIELD_X + FIELD_W; ++x)
                reddened += drawn.At(x, y).r > plain.At(x, y).r + 40;
        EXPECT_GT(reddened, 500) << "priority " << priority;
    }
}

TEST_F(BoardDrawTest, FeverFinaleIsWrittenAsAPicture)
{
    StartToAiming();
    ASSERT_TRUE(mRules->Fire());
    mRules->Step(30);
    ASSERT_FALSE(B().Balls().empty());
    const PixelImage shot = DrawScreen();
    // The last goal zid is hit: the banner, the blasts, the sparks and the
    // fever buckets take the field.
    L().DoFever();
    ASSERT_TRUE(L().InFever());
    mRules->Step(80);
    ASSERT_NE(B().GetEffectMgr()->GetEffectByType(ExtremeFever), nullptr);
    const PixelImage finale = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(finale, "fever_finale").empty());
    int changed = 0;
    for (int y = FIELD_Y; y < FIELD_Y + FIELD_H - 1; y += 2)
        for (int x = FIELD_X; x < FIELD_X + FIELD_W; x += 2)
            changed += std::abs(Brightness(finale.At(x, y)) - Brightness(shot.At(x, y))) > 60;
    EXPECT_GT(changed, 500) << "the finale's effects show on the field";
}

_Touch TouchAt(float x, float y)
{
    _Touch touch{};
    touch.location = TPoint<float>(x, y);
    touch.previousLocation = touch.location;
    touch.tapCount = 1;
    return touch;
}

// A level of the generated bundle, loaded with the shared base level, played
// through the board's own update, touch and draw roads.
TEST_F(BoardDrawTest, BundleLevelLoadsWithItsBaseAndPlaysAShotByTouch)
{
    ImageMgr cache;
    GameServices services;
    services.mPictures = &cache;
    services.Attach(*App());
    const GameServices* saved = GameServices::Install(&services);
    const std::string name = TandoTest::FirstBundleLevel();
    ASSERT_FALSE(name.empty()) << "no level in " << GetResourceDir();
    B().Clear(true);
    B().SetShowBackground(true);
    ASSERT_TRUE(B().LoadLevel(Board::MakeLevelPath(name)));
    EXPECT_EQ(BoardStaging::LoadErrorCount(B()), 0);
    // The base level's bucket and the level's own background picture.
    ASSERT_NE(B().GetBucket(), nullptr);
    ASSERT_NE(B().GetBackgroundImage(), nullptr);
    EXPECT_TRUE(BoardStaging::IsBackgroundShown(B()));
    int goals = 0;
    for (const SmartPtr<PhysObj>& obj : B().Objects())
        goals += obj->mZidInfo && obj->mZidInfo->mZidType == ZIDTYPE_GOAL;
    EXPECT_GT(goals, 0);

    L().InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
    ASSERT_TRUE(mRules->RunUntil([this] { return L().State() == LOGICSTATE_PRESHOT && L().GunLoadState() == 0; }));
    mRules->Step(); // input enabled
    // A finger on the field turns the launcher toward it.
    const float angleBefore = B().GetGun()->mTargetAngle;
    _Touch touch = TouchAt(300.0f, 500.0f);
    B().TouchBegan(&touch);
    touch = TouchAt(350.0f, 520.0f);
    B().TouchMoved(&touch);
    mRules->Step(5);
    EXPECT_NE(B().GetGun()->mTargetAngle, angleBefore);
    EXPECT_FALSE(B().GetGun()->mGuidePath.empty());
    const PixelImage before = DrawScreen();
    EXPECT_TRUE(WritePNG(PicturePath("BoardBundleLevelAiming.png"), before));
    // The board's right half holds the level's pegs and background: not black.
    EXPECT_GT(CountLit(before, FIELD_X + 40, FIELD_Y + 200, FIELD_W - 80, 300), 2000);

    // Lifting the finger leaves the aim; the fire button fires. The ball
    // flies and lights pegs, with sound.
    B().TouchEnded(&touch);
    EXPECT_EQ(L().State(), LOGICSTATE_PRESHOT);
    B().ButtonPress(2);
    B().ButtonDepress(2);
    ASSERT_TRUE(mRules->RunUntil([this] { return L().State() == LOGICSTATE_SHOT; }, 200));
    ASSERT_FALSE(B().Balls().empty());
    mRules->Step(40);
    const PixelImage during = DrawScreen();
    EXPECT_TRUE(WritePNG(PicturePath("BoardBundleLevelShot.png"), during));
    ASSERT_TRUE(mRules->RunUntil([this] { return L().State() != LOGICSTATE_SHOT; }, 20000));
    int lit = 0;
    for (const SmartPtr<PhysObj>& obj : B().Objects())
        lit += obj->mZidInfo && obj->mZidInfo->mHit;
    EXPECT_GT(lit + L().ShotScore(), 0);
    EXPECT_FALSE(B().GetSoundMgr()->GetPlayed().empty());
    GameServices::Install(saved);
}

TEST_F(BoardDrawTest, MissingPicturesAndFontsDrawNothing)
{
    StartToAiming();
    Image* paused = Res().IMAGE_PAUSED;
    Image* cam = Res().IMAGE_FEVERCAM;
    Image* hint = Res().IMAGE_GUIDEHINT;
    Font* font = Res().FONT_OVERLOAD12OUTLINE;
    Res().IMAGE_PAUSED = nullptr;
    Res().IMAGE_FEVERCAM = nullptr;
    Res().IMAGE_GUIDEHINT = nullptr;
    Res().FONT_OVERLOAD12OUTLINE = nullptr;
    PlayFieldStaging::SetPauseFade(B(), 10);
    // The aiming guide would cross the centre.
    B().EnableInput(false);
    PlayFieldStaging::SetZindleZoom(B(), true);
    PlayFieldStaging::MarkZoomHintShown(B());
    PlayFieldStaging::SetZoomSteps(B(), 5);
    B().RequestZoom(true);
    const PixelImage image = DrawScreen(Pixel{200, 200, 200, 255});
    Res().IMAGE_PAUSED = paused;
    Res().IMAGE_FEVERCAM = cam;
    Res().IMAGE_GUIDEHINT = hint;
    Res().FONT_OVERLOAD12OUTLINE = font;
    // Only the dimming shows at the centre, where the pause picture would be.
    const Pixel centre = image.At(512, 384);
    EXPECT_EQ(centre.r, centre.g);
    EXPECT_EQ(centre.g, centre.b);
}

} // namespace
