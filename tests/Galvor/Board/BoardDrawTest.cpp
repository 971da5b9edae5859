// The play field drawn on Mesa with the game's generated content: a level's
// first frame, the intro's fade-in of the background, the pause dimming, a
// zoomed frame, and pictures of a level before and during a shot written
// for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GameBundleFixture.h"
#include "support/RulesFixture.h"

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
        gPhysicalDisplayHeight = 768;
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
        ASSERT_TRUE(mRules->RunUntil([this] { return L().mState == LOGICSTATE_PRESHOT && L().mGunLoadState == 0; }));
        mRules->Step();
    }
    // A grey background picture over the whole field, as a level's own.
    void AddBackground()
    {
        std::vector<uint32_t> pixels(64 * 64, 0xFF808080u);
        mBackground = new MemoryImage(PIXEL_FORMAT_RGBA8888, 64, 64, pixels.data());
        Poly* poly = new Poly();
        poly->mBackground = true;
        poly->mCollidable = false;
        poly->mImage = mBackground;
        poly->mImageTile = true;
        poly->InitFromRect(0.0f, 0.0f, 650.0f, 560.0f);
        B().AddObj(poly);
        B().mBackgroundShown = true;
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
    L().mState = LOGICSTATE_INITLEVEL;
    // An empty corner of the field, away from the pegs.
    const int x = FIELD_X + 600, y = FIELD_Y + 100, w = 100, h = 100;
    std::vector<long> sums;
    for (int frame : {5, 20, 40}) {
        L().mStateFrame = frame;
        PixelImage image = DrawScreen(Pixel{255, 255, 255, 255});
        sums.push_back(SumBrightness(image, x, y, w, h));
    }
    EXPECT_EQ(sums[0], 0);            // black under the first frames
    EXPECT_LE(sums[1], sums[2]);      // not brighter half way
    EXPECT_GT(sums[2], 100L * w * h); // after the fade: the picture itself
}

TEST_F(BoardDrawTest, PauseDimsTheScreenAndShowsThePausePicture)
{
    StartToAiming();
    AddBackground();
    const PixelImage plain = DrawScreen();
    B().mPauseFade = 10;
    const PixelImage dimmed = DrawScreen();
    B().mPauseFade = 5;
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
    ASSERT_NE(IMAGE_PAUSED, nullptr);
    int pictured = 0;
    for (int y = 384 - 20; y < 384 + 20; ++y) {
        for (int x = 512 - 50; x < 512 + 50; ++x) {
            const int expected = plain.At(x, y).r * 155 / 255;
            pictured += std::abs(dimmed.At(x, y).r - expected) > 6;
        }
    }
    EXPECT_GT(pictured, 200);
}

TEST_F(BoardDrawTest, ZoomedFrameDoublesThePegsAroundTheCentre)
{
    StartToAiming();
    const PixelImage plain = DrawScreen();
    // Centred on the fixture's first peg (60, 220) in board units.
    B().mZoomAmount = 1.0f;
    B().mZoomCenterX = 75.0f + 60.0f;
    B().mZoomCenterY = 40.0f + 220.0f;
    const PixelImage zoomed = DrawScreen();
    EXPECT_TRUE(WritePNG(PicturePath("BoardZoomed.png"), zoomed));
    const int cx = static_cast<int>(135.0f * 768.0f / 600.0f);
    const int cy = static_cast<int>(260.0f * 768.0f / 600.0f);
    // The frame changes around the zoom centre.
    int changed = 0;
    for (int y = cy - 60; y < cy + 60; ++y)
        for (int x = cx - 60; x < cx + 60; ++x)
            changed += plain.At(x, y) != zoomed.At(x, y);
    EXPECT_GT(changed, 500);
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
    ASSERT_FALSE(B().mBalls.empty());
    const PixelImage during = DrawScreen();
    EXPECT_TRUE(WritePNG(PicturePath("BoardDuringShot.png"), during));
    // The ball in flight shows where it is.
    const Ball& ball = *B().mBalls.front();
    const int bx = static_cast<int>((ball.mDrawX + 75.0f) * 768.0f / 600.0f);
    const int by = static_cast<int>((ball.mDrawY + 40.0f) * 768.0f / 600.0f);
    EXPECT_GT(CountLit(during, bx - 8, by - 8, 16, 16), 20) << bx << "," << by;
}

TEST_F(BoardDrawTest, MissingPicturesAndFontsDrawNothing)
{
    StartToAiming();
    Image* paused = IMAGE_PAUSED;
    Image* cam = IMAGE_FEVERCAM;
    Image* hint = IMAGE_GUIDEHINT;
    Font* font = FONT_OVERLOAD12OUTLINE;
    IMAGE_PAUSED = nullptr;
    IMAGE_FEVERCAM = nullptr;
    IMAGE_GUIDEHINT = nullptr;
    FONT_OVERLOAD12OUTLINE = nullptr;
    B().mPauseFade = 10;
    B().mZindleZoom = true;
    B().mZoomHintShown = true;
    B().mZoomSteps = 5;
    B().mSlowZoom = true;
    const PixelImage image = DrawScreen(Pixel{200, 200, 200, 255});
    IMAGE_PAUSED = paused;
    IMAGE_FEVERCAM = cam;
    IMAGE_GUIDEHINT = hint;
    FONT_OVERLOAD12OUTLINE = font;
    // Only the dimming shows at the centre, where the pause picture would be.
    const Pixel centre = image.At(512, 384);
    EXPECT_EQ(centre.r, centre.g);
    EXPECT_EQ(centre.g, centre.b);
}

} // namespace
