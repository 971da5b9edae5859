// The character panel drawn on Mesa: two characters' figures read from
// fixture strips (a two-eyed one with three frames, a one-eyed one), their
// pupils inside the eye holes, the yin-yang eyes, the launcher's cels over
// its back plate, and the power banner with its counter. The panel's
// pictures of the bundle are stood in for by plain fixture pictures whose
// colours tell which cel was drawn. Pictures of both panels are written to
// CharacterPanel-<name>.png in the test's working folder.

#include "Galvor/Characters/CharacterMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/CharacterFixtures.h"
#include "support/DisplayHeightServices.h"
#include "support/GameBundleApp.h"
#include "support/GameBundleFixture.h"
#include "support/LogicMgrStaging.h"
#include "support/PixelChange.h"
#include "support/ScreenPicture.h"
#include "support/TestScratchDir.h"

using namespace Tando;
using TandoTest::FigureSpec;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// Pixels as the renderer takes them from memory: red in the low byte.
uint32_t Rgba(int r, int g, int b)
{
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 | 0xFF000000u;
}

// A picture of cels (columns x rows) of the given size, each cel one colour.
Image* CelImage(int columns, int rows, int w, int h, const std::function<uint32_t(int column, int row)>& colour)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(columns * w * rows * h));
    for (int y = 0; y < rows * h; ++y)
        for (int x = 0; x < columns * w; ++x)
            pixels[static_cast<size_t>(y * columns * w + x)] = colour(x / w, y / h);
    return new Image(PIXEL_FORMAT_RGBA8888, columns * w, rows * h, pixels.data());
}

bool Near(Pixel p, int r, int g, int b, int tolerance = 6)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

int CountBright(const PixelImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += image.At(x, y).r > 200 && image.At(x, y).g > 200 && image.At(x, y).b > 200;
    return n;
}

class CharacterPanelTest : public TandoTest::GameBundleTest {
protected:
    void SetUp() override
    {
        GameBundleTest::SetUp();
        mBundle = GetResourceDir();
        const std::string root = TandoTest::TestScratchDir("/tmp/characterpanel").string() + "/";
        SetResourceDirOption(std::string());
        SetResourceDirOption(root);
        const std::string folder = root + "characters/1024x768/";
        FigureSpec ann;
        ann.width = 60;
        ann.frameHeight = 60;
        ann.face = 0xFF30A030;
        ann.eyeX = ann.pupilX = 10;
        ann.eyeY = ann.pupilY = 20;
        ann.eyeW = ann.pupilW = 40;
        ann.eyeH = ann.pupilH = 16;
        TandoTest::WriteFigure(folder, "ann", ann);
        FigureSpec bo = ann;
        bo.frames = 1;
        bo.face = 0xFFA030A0;
        TandoTest::WriteFigure(folder, "bo", bo);
        TandoTest::WriteFlatTga(folder + "pupil.tga", 8, 8, 0xFF200020);
        TandoTest::WriteConfig(
            folder + "characters.cfg",
            L"Character Ann\n{\n pos: -2, 0\n image: ann, 3\n eyes: 32, 44, 63, 44\n eyes: 32, 139, 63, 139\n"
            L" eyes: 32, 234, 63, 234\n eyeimage: pupil\n}\n"
            L"Character Bo\n{\n pos: -2, 0\n image: bo\n eyes: 48, 44, -1, 0\n eyeimage: pupil\n"
            L" Powerup: Multiball\n}\n");
        mMgr = std::make_unique<CharacterMgr>();
        mMgr->Load();
        ASSERT_EQ(mMgr->Characters().size(), 2u);
        ASSERT_EQ(mMgr->Characters()[0].mFrames.size(), 3u);

        mSaved = {Res().IMAGE_IP_SHOOTER, Res().IMAGE_IP_SHOOTERBACK, Res().IMAGE_IP_BANNERS,
                  Res().IMAGE_CHR_YINYANGEYE};
        const uint32_t shooterCels[3] = {Rgba(255, 255, 0), Rgba(0, 255, 255), Rgba(255, 0, 255)};
        mFixtures.emplace_back(CelImage(1, 3, 20, 20, [&](int, int row) { return shooterCels[row]; }));
        Res().IMAGE_IP_SHOOTER = mFixtures.back().get();
        mFixtures.emplace_back(CelImage(1, 1, 40, 10, [](int, int) { return Rgba(128, 128, 128); }));
        Res().IMAGE_IP_SHOOTERBACK = mFixtures.back().get();
        mFixtures.emplace_back(CelImage(2, 11, 10, 5, [](int c, int r) { return Rgba(c * 255, r * 20, 100); }));
        Res().IMAGE_IP_BANNERS = mFixtures.back().get();
        mFixtures.emplace_back(CelImage(1, 1, 8, 8, [](int, int) { return Rgba(255, 0, 0); }));
        Res().IMAGE_CHR_YINYANGEYE = mFixtures.back().get();

        mBoard = std::make_unique<Board>(nullptr);
        // The first character's skin, as a level's start puts it on.
        mBoard->GetOverlay()->UpdateInterfaceColor();
        mBoard->SetGameMode(GameMode::QuickPlay);
        LogicMgr& rules = *mBoard->GetLogicMgr();
        rules.SetState(LOGICSTATE_PRESHOT);
        rules.SetCharacterPower(0, POWERUP_GUIDE);
        LogicMgrStaging::PowerTurns(rules)[POWERUP_GUIDE][0] = 3;
        mBoard->GetGun()->mAngle = -1.5707964f; // straight down
    }

    void TearDown() override
    {
        mBoard.reset();
        mMgr.reset();
        Res().IMAGE_IP_SHOOTER = mSaved[0];
        Res().IMAGE_IP_SHOOTERBACK = mSaved[1];
        Res().IMAGE_IP_BANNERS = mSaved[2];
        Res().IMAGE_CHR_YINYANGEYE = mSaved[3];
        mFixtures.clear();
        SetResourceDirOption(std::string());
        SetResourceDirOption(mBundle);
        GameBundleTest::TearDown();
    }

    // The current character looking straight down, its pupils settled.
    void Show(int character)
    {
        mMgr->SetCurCharacter(character);
        const CharacterInfo& info = mMgr->Characters()[static_cast<size_t>(character)];
        const CharacterImage& frame = info.mFrames[static_cast<size_t>(info.mCurFrame)];
        const TandoVector2 o = mMgr->GetOrigin(info, frame);
        const TandoVector2 mid = (frame.mEyeCentre + frame.mEyeCentre2) * 0.5f;
        mMgr->LookAt(o + mid + TandoVector2(0.0f, 500.0f), true);
        mMgr->Resync();
    }

    PixelImage DrawPanel()
    {
        return DrawScreen(Pixel{0, 0, 0, 255}, [this](Graphics& g) {
            mMgr->DrawBack(&g, &g, mBoard.get());
            mMgr->Draw(&g, mBoard.get());
            mMgr->DrawFront(&g, &g, mBoard.get());
        });
    }

    std::unique_ptr<CharacterMgr> mMgr;
    std::unique_ptr<Board> mBoard;
    std::vector<std::unique_ptr<Image>> mFixtures;
    std::vector<Image*> mSaved;
    std::string mBundle;
};

TEST_F(CharacterPanelTest, TwoEyedFigureWithPupilsLauncherAndBanner)
{
    mMgr->GetCharacterInfo(0)->mCurFrame = 1;
    Show(0);
    const PixelImage image = DrawPanel();
    ASSERT_TRUE(WritePNG("CharacterPanel-Ann.png", image));

    // The figure stands at 398 * 1.28 - 30 = 479 across and 70 * 1.28 - 34
    // = 55 down; its eye hole spans 489-529 by 75-91.
    EXPECT_TRUE(Near(image.At(484, 60), 0x30, 0xA0, 0x30)) << image.At(484, 60);
    EXPECT_TRUE(Near(image.At(535, 110), 0x30, 0xA0, 0x30)) << image.At(535, 110);
    // Pupils 5 pixels below the eye centres (20, 27.7) and (39.7, 27.6), 2
    // lower as drawn: centred near (500, 84) and (519, 84).
    EXPECT_TRUE(Near(image.At(500, 84), 0x20, 0, 0x20)) << image.At(500, 84);
    EXPECT_TRUE(Near(image.At(519, 84), 0x20, 0, 0x20)) << image.At(519, 84);
    // Between and above the pupils the hole shows the strip's eye whites.
    EXPECT_TRUE(Near(image.At(509, 78), 0xF0, 0xF0, 0xF0)) << image.At(509, 78);
    EXPECT_TRUE(Near(image.At(494, 77), 0xF0, 0xF0, 0xF0)) << image.At(494, 77);
    // Nothing of the figure outside the panel's clip.
    EXPECT_TRUE(Near(image.At(475, 60), 0, 0, 0));

    // The back plate at ((1024 - 40) / 2, 36); the launcher's resting cel
    // centred 101 below the launcher at (400, 70) * 1.28.
    EXPECT_TRUE(Near(image.At(500, 40), 128, 128, 128)) << image.At(500, 40);
    EXPECT_TRUE(Near(image.At(512, 190), 255, 255, 0)) << image.At(512, 190);

    // Banner row 0, column 1 (Guide with turns left, active); the counter 3
    // round (512, 47), where a banner has its window.
    EXPECT_TRUE(Near(image.At(440, 3), 255, 0, 100)) << image.At(440, 3);
    EXPECT_GT(CountBright(image, 497, 32, 527, 62), 3);

    // A cocked shot shows cel 1; the yin-yang eyes replace the pupils.
    mBoard->GetLogicMgr()->MouseDown(400, 300, 1, false, false); // the tap that fires
    mMgr->ShowYinYangEye(true);
    const PixelImage zen = DrawPanel();
    EXPECT_TRUE(Near(zen.At(512, 190), 0, 255, 255)) << zen.At(512, 190);
    EXPECT_TRUE(Near(zen.At(500, 84), 255, 0, 0)) << zen.At(500, 84);
    EXPECT_TRUE(Near(zen.At(519, 84), 255, 0, 0)) << zen.At(519, 84);
}

TEST_F(CharacterPanelTest, OneEyedFigureAndAnIdleBanner)
{
    LogicMgr& rules = *mBoard->GetLogicMgr();
    rules.SetCharacterPower(0, POWERUP_MULTIBALL);
    LogicMgrStaging::PowerupZidHit(rules) = false;
    Show(1);
    const PixelImage image = DrawPanel();
    ASSERT_TRUE(WritePNG("CharacterPanel-Bo.png", image));

    EXPECT_TRUE(Near(image.At(484, 60), 0xA0, 0x30, 0xA0)) << image.At(484, 60);
    // One pupil under the eye at 30.2 across; no second one.
    EXPECT_TRUE(Near(image.At(510, 84), 0x20, 0, 0x20)) << image.At(510, 84);
    EXPECT_TRUE(Near(image.At(497, 84), 0xF0, 0xF0, 0xF0)) << image.At(497, 84);
    EXPECT_TRUE(Near(image.At(522, 84), 0xF0, 0xF0, 0xF0)) << image.At(522, 84);
    // Row 1, column 0: no power in effect, and no counter.
    EXPECT_TRUE(Near(image.At(440, 3), 0, 20, 100)) << image.At(440, 3);
    EXPECT_EQ(CountBright(image, 497, 32, 527, 62), 0);

    // While the character dialog is up no figure is drawn, nor the banner.
    mBoard->SetDialogUp(true);
    const PixelImage hidden = DrawPanel();
    EXPECT_TRUE(Near(hidden.At(484, 60), 0, 0, 0)) << hidden.At(484, 60);
    EXPECT_TRUE(Near(hidden.At(440, 3), 0, 0, 0)) << hidden.At(440, 3);
}

// The bundle's own figures: each stands in the panel, so its pupils (drawn
// unclipped over the whole overlay) sit in its eye holes and nothing of it
// shows outside the panel's clip.
class BundleFigureTest : public TandoTest::GameBundleTest {
protected:
    void SetUp() override
    {
        GameBundleTest::SetUp();
        mMgr = std::make_unique<CharacterMgr>();
        mMgr->Load();
    }

    void TearDown() override
    {
        mMgr.reset();
        GameBundleTest::TearDown();
    }

    std::unique_ptr<CharacterMgr> mMgr;
};

TEST_F(BundleFigureTest, EveryFigureAndItsPupilsStayInThePanel)
{
    ASSERT_EQ(mMgr->Characters().size(), 11u);
    const Pixel grey{128, 128, 128, 255};
    const TRect<int> panel(Tando::Layout().CHAR_MGR_CLIP_RECT_X, Tando::Layout().CHAR_MGR_CLIP_RECT_Y,
                           Tando::Layout().CHAR_MGR_CLIP_RECT_W, Tando::Layout().CHAR_MGR_CLIP_RECT_H);
    for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(c);
        mMgr->SetCurCharacter(c);
        const CharacterInfo& info = mMgr->Characters()[static_cast<size_t>(c)];
        const CharacterImage& frame = info.mFrames[static_cast<size_t>(info.mCurFrame)];
        mMgr->LookAt(mMgr->GetOrigin(info, frame) + frame.mEyeCentre + TandoVector2(0.0f, 500.0f), true);
        mMgr->Resync();
        const PixelImage image = DrawScreen(grey, [this](Graphics& g) { mMgr->Draw(&g, nullptr); });
        if (c == 0) {
            ASSERT_TRUE(WritePNG("CharacterPanel-Bundle.png", image));
        }
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Pixel p = image.At(x, y);
                const bool drawn = !Near(p, grey.r, grey.g, grey.b, 2);
                if (panel.Contains(x, y))
                    inside += drawn;
                else
                    outside += drawn;
            }
        }
        EXPECT_EQ(outside, 0);
        // The figure stands below the skin's top strip, which hides the
        // clip's upper rows: it fills a good part of what is left.
        EXPECT_GT(inside, Tando::Layout().CHAR_MGR_CLIP_RECT_W * Tando::Layout().CHAR_MGR_CLIP_RECT_H / 6);
    }
}

// The bundle's own banners and count font: the turns left of a lasting
// power are written in the round window of the banner's picture, on the
// game's display and on another height.
class BannerCountTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({GetIdByStringId("IMAGE_IP_BANNERS"), GetIdByStringId("FONT_OVERLOAD10OUTLINE")});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(Res().IMAGE_IP_BANNERS, nullptr);
        ASSERT_NE(Res().FONT_OVERLOAD10OUTLINE, nullptr);
        mBoard = std::make_unique<Board>(nullptr);
        // The first character's skin, as a level's start puts it on.
        mBoard->GetOverlay()->UpdateInterfaceColor();
        mBoard->SetGameMode(GameMode::QuickPlay);
        LogicMgr& rules = *mBoard->GetLogicMgr();
        rules.SetState(LOGICSTATE_PRESHOT);
        rules.SetCharacterPower(0, POWERUP_GUIDE);
    }

    void TearDown() override
    {
        mBoard.reset();
        GameBundleRendererTest::TearDown();
    }

    // The whole panel of the Super Guide's character with the turns left,
    // drawn by a manager that has seen no other count (so it does not blink).
    PixelImage Panel(int turns)
    {
        LogicMgrStaging::PowerTurns(*mBoard->GetLogicMgr())[POWERUP_GUIDE][0] = turns;
        CharacterMgr characters;
        characters.Load();
        characters.SetCurCharacter(0);
        Wipe();
        characters.DrawBack(&mG, &mG, mBoard.get());
        characters.Draw(&mG, mBoard.get());
        characters.DrawFront(&mG, &mG, mBoard.get());
        return Capture();
    }

    std::unique_ptr<Board> mBoard;
};

TEST_F(BannerCountTest, TurnsLeftSitInTheBannersWindow)
{
    Image* banners = Res().IMAGE_IP_BANNERS;
    const int celW = banners->GetWidth() / 2;
    const int celH = banners->GetHeight() / 11;
    const int bannerX = Tando::Layout().CHAR_MGR_BANNER_X;
    const int bannerY = Tando::Layout().CHAR_MGR_BANNER_Y;
    for (const int height : {768, 320}) {
        TandoTest::DisplayHeightServices display(height);
        for (const int turns : {3, 12}) {
            SCOPED_TRACE(testing::Message() << "display height " << height << ", " << turns << " turns");
            const PixelImage with = Panel(turns);
            Font* font = Res().FONT_OVERLOAD10OUTLINE;
            Res().FONT_OVERLOAD10OUTLINE = nullptr;
            const PixelImage without = Panel(turns);
            Res().FONT_OVERLOAD10OUTLINE = font;
            if (height == 768 && turns == 12) {
                ASSERT_FALSE(TandoTest::WriteScreenPicture(with, "CharacterPanel-BannerCount").empty());
            }

            // The window: the lit banner's dark disc inside its white ring,
            // read off the banner as drawn.
            const TandoTest::PixelChange window = TandoTest::BlobOfColour(without, bannerX, bannerY, bannerX + celW,
                                                                          bannerY + celH, Pixel{39, 43, 62, 255}, 8);
            ASSERT_GT(window.count, 200) << "no window in the banner";
            EXPECT_NEAR(window.right - window.left, window.bottom - window.top, 2) << "the window is round";

            const TandoTest::PixelChange count = TandoTest::ChangedPixels(with, without);
            ASSERT_GT(count.count, 10) << "no count drawn";
            EXPECT_TRUE(TandoTest::CentredOn(count, window, 3, 2.5));
        }
    }
}

} // namespace
