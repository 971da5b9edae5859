// The character panel on the bundle's own pictures, on the game's screen:
// the launcher turns about the centre of its back plate's socket and reaches
// into it at every aim, the power banner stands on the panel's middle line,
// every figure's pupils stay in its eyes wherever it looks, and its head
// shows whole below the skin's top strip and clear of the banner's count
// window. Pictures of the launcher, the pupils, a panel under the strip and
// the heads under the banner are written to the test's working folder.

#include "Galvor/Characters/CharacterMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/GameBundleApp.h"
#include "support/PixelChange.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelChange;
using TandoTest::PixelImage;

namespace {

// A line through the pixels a mark adds: their centre and the direction they
// spread along most.
struct PanelAxis {
    double x = 0.0, y = 0.0, dx = 0.0, dy = 0.0;
};

PanelAxis AxisOfChange(const PixelImage& with, const PixelImage& without)
{
    double n = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (TandoTest::ChannelDifference(with.At(x, y), without.At(x, y)) > 24) {
                n += 1.0;
                sx += x;
                sy += y;
                sxx += static_cast<double>(x) * x;
                syy += static_cast<double>(y) * y;
                sxy += static_cast<double>(x) * y;
            }
    PanelAxis axis;
    if (n == 0.0)
        return axis;
    axis.x = sx / n;
    axis.y = sy / n;
    const double cxx = sxx / n - axis.x * axis.x;
    const double cyy = syy / n - axis.y * axis.y;
    const double cxy = sxy / n - axis.x * axis.y;
    const double angle = 0.5 * std::atan2(2.0 * cxy, cxx - cyy);
    axis.dx = std::cos(angle);
    axis.dy = std::sin(angle);
    return axis;
}

// The nearest distance from (x, y) to a pixel the mark adds.
double NearestChange(const PixelImage& with, const PixelImage& without, double x, double y)
{
    double best = 1e9;
    for (int py = 0; py < with.height; ++py)
        for (int px = 0; px < with.width; ++px)
            if (TandoTest::ChannelDifference(with.At(px, py), without.At(px, py)) > 24)
                best = std::min(best, std::hypot(px - x, py - y));
    return best;
}

class PanelPlacementTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({GetIdByStringId("IMAGE_IP_SHOOTER"), GetIdByStringId("IMAGE_IP_SHOOTERBACK"),
                    GetIdByStringId("IMAGE_IP_BANNERS")});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(Res().IMAGE_IP_SHOOTER, nullptr);
        ASSERT_NE(Res().IMAGE_IP_SHOOTERBACK, nullptr);
        ASSERT_NE(Res().IMAGE_IP_BANNERS, nullptr);
        mBoard = std::make_unique<Board>(nullptr);
        // The first character's skin, as a level's start puts it on.
        mBoard->GetOverlay()->UpdateInterfaceColor();
        mBoard->SetGameMode(GameMode::QuickPlay);
        mBoard->GetLogicMgr()->SetState(LOGICSTATE_PRESHOT);
        mCharacters = std::make_unique<CharacterMgr>();
        mCharacters->Load();
        mCharacters->SetCurCharacter(0);
    }

    void TearDown() override
    {
        mCharacters.reset();
        mBoard.reset();
        GameBundleRendererTest::TearDown();
    }

    // The plate and launcher alone (no figure in front), aimed at the angle;
    // a null picture leaves its part out.
    PixelImage Launcher(float angle, Image* plate, Image* launcher)
    {
        Image* const savedPlate = Res().IMAGE_IP_SHOOTERBACK;
        Image* const savedLauncher = Res().IMAGE_IP_SHOOTER;
        Res().IMAGE_IP_SHOOTERBACK = plate;
        Res().IMAGE_IP_SHOOTER = launcher;
        mBoard->GetGun()->mAngle = angle;
        Wipe();
        mCharacters->DrawBack(&mG, &mG, mBoard.get());
        const PixelImage image = Capture();
        Res().IMAGE_IP_SHOOTERBACK = savedPlate;
        Res().IMAGE_IP_SHOOTER = savedLauncher;
        return image;
    }

    // The socket: the round plate as drawn.
    PixelChange Socket()
    {
        const PixelImage plate = Launcher(0.0f, Res().IMAGE_IP_SHOOTERBACK, nullptr);
        const PixelImage none = Launcher(0.0f, nullptr, nullptr);
        return TandoTest::ChangedPixels(plate, none);
    }

    std::unique_ptr<Board> mBoard;
    std::unique_ptr<CharacterMgr> mCharacters;
};

constexpr float PANEL_DOWN = -1.5707964f;

TEST_F(PanelPlacementTest, LauncherTurnsAboutTheSocketsCentre)
{
    const PixelChange socket = Socket();
    ASSERT_GT(socket.count, 1000) << "no plate drawn";
    EXPECT_NEAR(socket.right - socket.left, socket.bottom - socket.top, 2) << "the socket is round";
    Image* const plate = Res().IMAGE_IP_SHOOTERBACK;
    const PixelImage bare = Launcher(0.0f, plate, nullptr);
    // Two aims either side of straight down: their barrels' axes cross at
    // the point the launcher turns about.
    PanelAxis axes[2];
    const float swing[2] = {-1.0f, 1.0f};
    for (int i = 0; i < 2; ++i)
        axes[i] = AxisOfChange(Launcher(PANEL_DOWN + swing[i], plate, Res().IMAGE_IP_SHOOTER), bare);
    const double det = axes[0].dx * axes[1].dy - axes[0].dy * axes[1].dx;
    ASSERT_GT(std::fabs(det), 0.5) << "the two barrels do not cross";
    const double t = ((axes[1].x - axes[0].x) * axes[1].dy - (axes[1].y - axes[0].y) * axes[1].dx) / det;
    const double pivotX = axes[0].x + t * axes[0].dx;
    const double pivotY = axes[0].y + t * axes[0].dy;
    EXPECT_NEAR(pivotX, socket.CentreX(), 1.5) << "pivot " << pivotX << "," << pivotY;
    EXPECT_NEAR(pivotY, socket.CentreY(), 1.5)
        << "pivot " << pivotX << "," << pivotY << "; socket centre " << socket.CentreX() << "," << socket.CentreY();
}

TEST_F(PanelPlacementTest, LauncherReachesIntoTheSocketAtEveryAim)
{
    const PixelChange socket = Socket();
    ASSERT_GT(socket.count, 1000) << "no plate drawn";
    const double rim = (socket.right - socket.left) / 2.0;
    Image* const plate = Res().IMAGE_IP_SHOOTERBACK;
    const PixelImage bare = Launcher(0.0f, plate, nullptr);
    for (const float swing : {-1.35f, -0.9f, -0.45f, 0.0f, 0.45f, 0.9f, 1.35f}) {
        SCOPED_TRACE(testing::Message() << "aimed " << swing << " from straight down");
        const PixelImage aimed = Launcher(PANEL_DOWN + swing, plate, Res().IMAGE_IP_SHOOTER);
        if (swing == 1.35f) {
            ASSERT_FALSE(TandoTest::WriteScreenPicture(aimed, "CharacterPanel-LauncherAside").empty());
        }
        // Its near end lies well inside the socket's ring, never beyond it.
        EXPECT_LT(NearestChange(aimed, bare, socket.CentreX(), socket.CentreY()), rim - 10.0);
    }
}

TEST_F(PanelPlacementTest, BannerStandsOnThePanelsMiddleLine)
{
    const PixelChange socket = Socket();
    ASSERT_GT(socket.count, 1000) << "no plate drawn";
    for (int character : {0, 5, 10}) {
        SCOPED_TRACE(character);
        mCharacters->SetCurCharacter(character);
        auto panel = [&]() {
            Wipe();
            mCharacters->Draw(&mG, mBoard.get());
            mCharacters->DrawFront(&mG, &mG, mBoard.get());
            return Capture();
        };
        const PixelImage with = panel();
        Image* const banners = Res().IMAGE_IP_BANNERS;
        Res().IMAGE_IP_BANNERS = nullptr;
        const PixelImage without = panel();
        Res().IMAGE_IP_BANNERS = banners;
        const PixelChange banner = TandoTest::ChangedPixels(with, without);
        ASSERT_GT(banner.count, 1000) << "no banner drawn";
        EXPECT_NEAR(banner.CentreX(), socket.CentreX(), 1.0)
            << "banner " << banner.left << ".." << banner.right << ", socket " << socket.left << ".." << socket.right;
    }
}

// Every figure of the bundle, turned each way and looking about the board,
// with its pupils walking or held near the middle: what shows of a pupil
// shows in an eye (on the eye's white or its rim), not on the face round it.
class PupilPlacementTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite() { OpenBundle({GetIdByStringId("IMAGE_CHR_YINYANGEYE")}); }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mCharacters = std::make_unique<CharacterMgr>();
        mCharacters->Load();
    }

    void TearDown() override
    {
        mCharacters.reset();
        GameBundleRendererTest::TearDown();
    }

    PixelImage Figure()
    {
        Wipe();
        mCharacters->Draw(&mG, nullptr);
        return Capture();
    }

    std::unique_ptr<CharacterMgr> mCharacters;
};

bool PupilEyeWhite(Pixel p)
{
    return p.r > 235 && p.g > 235 && p.b > 235;
}

TEST_F(PupilPlacementTest, PupilsStayInTheirEyes)
{
    ASSERT_EQ(mCharacters->Characters().size(), 11u);
    const TandoVector2 looks[] = {{512, 400}, {110, 60}, {915, 60}, {512, 740}, {120, 600}, {905, 600}};
    int checked = 0;
    for (int c = 0; c < 11; ++c) {
        mCharacters->SetCurCharacter(c);
        CharacterInfo* info = mCharacters->GetCharacterInfo(c);
        ASSERT_NE(info, nullptr);
        const int frames = static_cast<int>(info->mFrames.size());
        for (int frame = 0; frame < frames; frame += std::max(1, frames / 2)) {
            info->mCurFrame = frame;
            Image* const pupils[2] = {info->mEyeImage, info->mEyeImage2};
            info->mEyeImage = info->mEyeImage2 = nullptr;
            const PixelImage bare = Figure();
            info->mEyeImage = pupils[0];
            info->mEyeImage2 = pupils[1];
            // The eye: its white, and the rim's width round it.
            std::vector<uint8_t> eye(static_cast<size_t>(bare.width * bare.height), 0);
            for (int y = 0; y < bare.height; ++y)
                for (int x = 0; x < bare.width; ++x)
                    if (PupilEyeWhite(bare.At(x, y)))
                        for (int v = std::max(0, y - 2); v <= std::min(bare.height - 1, y + 2); ++v)
                            for (int u = std::max(0, x - 2); u <= std::min(bare.width - 1, x + 2); ++u)
                                eye[static_cast<size_t>(v * bare.width + u)] = 1;
            for (const TandoVector2& look : looks) {
                for (const bool held : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "character " << c << ", frame " << frame << ", looking at "
                                                    << look.x << "," << look.y << (held ? ", held" : ", walking"));
                    mCharacters->LookAt(look, held);
                    mCharacters->Resync();
                    const PixelImage with = Figure();
                    if (c == 4 && frame == 0 && !held && look.y > 700) {
                        ASSERT_FALSE(TandoTest::WriteScreenPicture(with, "CharacterPanel-Pupils").empty());
                    }
                    const PixelChange shown = TandoTest::ChangedPixels(with, bare);
                    ASSERT_GT(shown.count, 3) << "no pupil shows";
                    int astray = 0;
                    for (int y = shown.top; y <= shown.bottom; ++y)
                        for (int x = shown.left; x <= shown.right; ++x)
                            if (TandoTest::ChannelDifference(with.At(x, y), bare.At(x, y)) > 24 &&
                                !eye[static_cast<size_t>(y * bare.width + x)])
                                ++astray;
                    EXPECT_EQ(astray, 0) << "pupil pixels " << shown.left << "," << shown.top << " to " << shown.right
                                         << "," << shown.bottom;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 11 * 2 * 6 * 2);
}

} // namespace

namespace {

// A quick play board waiting for the aim with the first skin on, and the
// bundle's characters, as the panel draws them.
struct FigurePanel {
    explicit FigurePanel(GalvorApp* app)
        : board(app)
    {
        board.SetGameMode(GameMode::QuickPlay);
        board.GetLogicMgr()->SetState(LOGICSTATE_PRESHOT);
        board.GetInterfaceMgr()->UpdateInterfaceColor();
        characters.Load();
    }

    Board board;
    CharacterMgr characters;
};

// Every figure of the bundle drawn as the board draws it, the skin's top
// strip over it: the whole head shows below the strip, none of it cut flat.
class FigureUnderStripTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({GetIdByStringId("IMAGE_IP_LEFT_WINDOW_FRAME"), GetIdByStringId("IMAGE_IP_SHOOTERORB")});
    }
};

TEST_F(FigureUnderStripTest, HeadsShowWholeBelowTheTopStrip)
{
    FigurePanel stage(sApp);
    Board& board = stage.board;
    InterfaceMgr& overlay = *board.GetInterfaceMgr();
    CharacterMgr& characters = stage.characters;
    ASSERT_EQ(characters.Characters().size(), 11u);
    const TRect<int> panel(Tando::Layout().CHAR_MGR_CLIP_RECT_X, Tando::Layout().CHAR_MGR_CLIP_RECT_Y,
                           Tando::Layout().CHAR_MGR_CLIP_RECT_W, Tando::Layout().CHAR_MGR_CLIP_RECT_H);
    const Color ground(60, 70, 110, 255);
    auto draw = [&](bool figure, bool strip) {
        Wipe();
        mG.SetColor(ground);
        mG.FillRect(0, 0, 1024, 768);
        if (figure)
            characters.Draw(&mG, &board);
        if (strip)
            overlay.DrawBack(&mG);
        return Capture();
    };
    // The strip's bottom edge over the panel (beside the orb), as drawn.
    const PixelImage stripOnly = draw(false, true);
    const PixelImage none = draw(false, false);
    int stripBottom = -1;
    for (int y = 0; y < panel.mY + panel.mHeight; ++y)
        if (TandoTest::ChannelDifference(stripOnly.At(panel.mX + panel.mWidth / 2 + 30, y),
                                         none.At(panel.mX + panel.mWidth / 2 + 30, y)) > 24)
            stripBottom = y;
    ASSERT_GT(stripBottom, 20) << "no strip over the panel";
    for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(c);
        characters.SetCurCharacter(c);
        characters.LookAt({512, 500}, true);
        characters.Resync();
        const PixelImage figure = draw(true, false);
        const PixelChange drawn = TandoTest::ChangedPixels(figure, none);
        ASSERT_GT(drawn.count, 1000) << "no figure drawn";
        if (c == 0) {
            ASSERT_FALSE(TandoTest::WriteScreenPicture(draw(true, true), "CharacterPanel-UnderStrip").empty());
        }
        EXPECT_GT(drawn.top, stripBottom)
            << "the head reaches up to " << drawn.top << ", under the strip to " << stripBottom;
    }
}

} // namespace

namespace {

// The power banner the board draws in front of the figure carries a round
// window for the power's count, shown or not. Every figure of the bundle,
// turned each way, stands clear of it: no pixel of the figure is hidden
// behind the window. A picture of the eleven heads with the banner and the
// skin's top strip over them, and without, is written to the test's
// working folder.
class FigureUnderBannerTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({GetIdByStringId("IMAGE_IP_BANNERS"), GetIdByStringId("IMAGE_IP_LEFT_WINDOW_FRAME"),
                    GetIdByStringId("IMAGE_IP_SHOOTERORB")});
    }
};

// Where a layer of the panel covers a block of the screen: the pixels it
// changes on a black ground or on a white one (one of them shows whatever it
// draws).
struct Cover {
    TRect<int> box;
    std::vector<uint8_t> covered;

    bool At(int x, int y) const
    {
        return x >= box.mX && y >= box.mY && x < box.mX + box.mWidth && y < box.mY + box.mHeight &&
               covered[static_cast<size_t>((y - box.mY) * box.mWidth + x - box.mX)] != 0;
    }
    int Count() const { return static_cast<int>(std::count(covered.begin(), covered.end(), 1)); }
};

// The window's disc as drawn: the round part of the banner that hangs below
// its plate (rows the banner covers less than half of).
struct BannerWindow {
    double x = 0.0, y = 0.0, r = 0.0;

    bool Covers(int px, int py) const { return std::hypot(px + 0.5 - x, py + 0.5 - y) < r; }
};

BannerWindow WindowOf(const Cover& banner)
{
    const TRect<int>& box = banner.box;
    PixelChange ring;
    for (int y = box.mY; y < box.mY + box.mHeight; ++y) {
        std::vector<int> row;
        for (int x = box.mX; x < box.mX + box.mWidth; ++x)
            if (banner.At(x, y))
                row.push_back(x);
        if (!row.empty() && static_cast<int>(row.size()) < box.mWidth / 2)
            for (const int x : row)
                ring.Add(x, y, 1.0);
    }
    BannerWindow window;
    if (ring.count == 0)
        return window;
    window.r = (ring.right - ring.left + 1) / 2.0;
    window.x = (ring.left + ring.right + 1) / 2.0;
    window.y = ring.bottom + 1 - window.r;
    return window;
}

TEST_F(FigureUnderBannerTest, NoFigurePixelBehindTheBannersWindow)
{
    FigurePanel stage(sApp);
    Board& board = stage.board;
    InterfaceMgr& overlay = *board.GetInterfaceMgr();
    CharacterMgr& characters = stage.characters;
    ASSERT_EQ(characters.Characters().size(), 11u);
    enum Layer { FIGURE = 1, STRIP = 2, BANNER = 4 };
    auto draw = [&](int layers, const Color& ground) {
        auto fill = [&]() {
            Wipe();
            mG.SetColor(ground);
            mG.FillRect(0, 0, 1024, 768);
        };
        fill();
        // The banner is drawn only after a figure was: drawn and wiped.
        characters.Draw(&mG, &board);
        if (!(layers & FIGURE))
            fill();
        if (layers & STRIP)
            overlay.DrawBack(&mG);
        if (layers & BANNER)
            characters.DrawFront(&mG, &mG, &board);
        return Capture();
    };
    const Color grounds[2] = {Color(0, 0, 0, 255), Color(255, 255, 255, 255)};
    characters.SetCurCharacter(0);
    const PixelImage none[2] = {draw(0, grounds[0]), draw(0, grounds[1])};
    auto cover = [&](int layer, const TRect<int>& box) {
        Cover c{box, std::vector<uint8_t>(static_cast<size_t>(box.mWidth * box.mHeight), 0)};
        for (int g = 0; g < 2; ++g) {
            const PixelImage drawn = draw(layer, grounds[g]);
            for (int y = 0; y < box.mHeight; ++y)
                for (int x = 0; x < box.mWidth; ++x)
                    if (TandoTest::ChannelDifference(drawn.At(box.mX + x, box.mY + y),
                                                     none[g].At(box.mX + x, box.mY + y)) > 24)
                        c.covered[static_cast<size_t>(y * box.mWidth + x)] = 1;
        }
        return c;
    };
    Image* const banners = Res().IMAGE_IP_BANNERS;
    ASSERT_NE(banners, nullptr);
    const TRect<int> bannerBox(Tando::Layout().CHAR_MGR_BANNER_X, Tando::Layout().CHAR_MGR_BANNER_Y,
                               banners->GetWidth() / 2, banners->GetHeight() / 11);
    const BannerWindow window = WindowOf(cover(BANNER, bannerBox));
    ASSERT_GT(window.r, 8.0) << "no window below the banner";
    const TRect<int> windowBox(static_cast<int>(window.x - window.r) - 1, static_cast<int>(window.y - window.r) - 1,
                               static_cast<int>(2 * window.r) + 3, static_cast<int>(2 * window.r) + 3);
    const TRect<int> panel(Tando::Layout().CHAR_MGR_CLIP_RECT_X, Tando::Layout().CHAR_MGR_CLIP_RECT_Y,
                           Tando::Layout().CHAR_MGR_CLIP_RECT_W, Tando::Layout().CHAR_MGR_CLIP_RECT_H);

    // The panel's top, each head with the strip and banner over it above the
    // same head bare, for a person to look at.
    const TRect<int> shot(panel.mX, 0, panel.mWidth, 110);
    const Color ground(60, 70, 110, 255);
    PixelImage heads;
    heads.width = shot.mWidth * 11;
    heads.height = shot.mHeight * 2;
    heads.pixels.resize(static_cast<size_t>(heads.width * heads.height));
    for (int c = 0; c < 11; ++c) {
        characters.SetCurCharacter(c);
        CharacterInfo* info = characters.GetCharacterInfo(c);
        ASSERT_NE(info, nullptr);
        const Cover banner = cover(BANNER, windowBox);
        const int frames = static_cast<int>(info->mFrames.size());
        for (int frame = 0; frame < frames; ++frame) {
            SCOPED_TRACE(testing::Message() << "character " << c << ", frame " << frame);
            info->mCurFrame = frame;
            characters.LookAt({512, 500}, true);
            characters.Resync();
            const Cover figure = cover(FIGURE, panel);
            ASSERT_GT(figure.Count(), 1000) << "no figure drawn";
            int hidden = 0;
            for (int y = windowBox.mY; y < windowBox.mY + windowBox.mHeight; ++y)
                for (int x = windowBox.mX; x < windowBox.mX + windowBox.mWidth; ++x)
                    if (window.Covers(x, y) && figure.At(x, y) && banner.At(x, y))
                        ++hidden;
            EXPECT_EQ(hidden, 0) << "figure pixels behind the window at " << window.x << "," << window.y << " (radius "
                                 << window.r << ")";
            if (frame == frames / 2) {
                const PixelImage shown[2] = {draw(FIGURE | STRIP | BANNER, ground), draw(FIGURE, ground)};
                for (int row = 0; row < 2; ++row)
                    for (int y = 0; y < shot.mHeight; ++y)
                        for (int x = 0; x < shot.mWidth; ++x)
                            heads.pixels[static_cast<size_t>((row * shot.mHeight + y) * heads.width + c * shot.mWidth +
                                                             x)] = shown[row].At(shot.mX + x, shot.mY + y);
            }
        }
    }
    EXPECT_FALSE(TandoTest::WriteScreenPicture(heads, "CharacterPanel-HeadsUnderBanner").empty());
}

} // namespace
