// The overlay drawn on Mesa with the generated bundle: the button covers
// opening from the middle, the fever lights and their brightness, the fever
// wash on its lamp, the free-ball meter's two columns and their cap, the
// free-ball flash and its glow on the count window, the skin frame (and
// nothing for a missing skin picture), the Lucky Spin wheel's quarters, rim
// lights and random-power labels, and a whole in-play frame written as a
// picture for a person to look at.

#include "Galvor/Board/InterfaceMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/SlotMachineDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/BoardStaging.h"
#include "support/CharacterMgrStaging.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"
#include "support/InterfaceMgrStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/OverlayBlock.h"
#include "support/PixelChange.h"
#include "support/PlayFieldStaging.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::BlobOfColour;
using TandoTest::ChangedPixels;
using TandoTest::OverlayBlock;
using TandoTest::Pixel;
using TandoTest::PixelChange;
using TandoTest::PixelImage;
using TandoTest::StageOverlay;
using TandoTest::SumRGB;

namespace {

const char* const PICTURES[] = {
    "IMAGE_INT_BALL",
    "IMAGE_INT_BALLGLASS",
    "IMAGE_INT_PLUNGER",
    "IMAGE_INT_BUTTONCOVER",
    "IMAGE_INT_FEVERMETER",
    "IMAGE_INT_FEVERMETERBOTTOM",
    "IMAGE_INT_FEVERMETERTOP",
    "IMAGE_INT_FEVERBARS",
    "IMAGE_INT_FEVERBARLITES",
    "IMAGE_INT_FEVERGLOW",
    "IMAGE_INT_FEVERGLOW1",
    "IMAGE_INT_FREEBALLMETER",
    "IMAGE_INT_FREEBALLMETERTOP",
    "IMAGE_INT_FBLIGHTUP",
    "IMAGE_INT_FBFREEBALL",
    "IMAGE_INT_FBPOINTS",
    "IMAGE_INT_FBGLOW",
    "IMAGE_INT_SCOREHILIGHT",
    "IMAGE_INT_BALLOTRON_COVER_LEFT",
    "IMAGE_INT_BALLOTRON_COVER_RIGHT",
    "IMAGE_INT_WHEEL",
    "IMAGE_INT_WHEELSHADOW",
    "IMAGE_INT_REPLAY_BGD",
    "IMAGE_IP_PLAYBUTTON",
    "IMAGE_IP_SAVEBUTTON",
    "IMAGE_IP_STOPBUTTON",
    "IMAGE_IP_FEVERMETER_BADGE",
    "IMAGE_IP_BALLOTRON_BADGE",
    "IMAGE_IP_SHOOTERORB",
    "IMAGE_IP_MENU",
    "IMAGE_INT_FIRE",
    "IMAGE_SPIN_SPINNER",
    "IMAGE_SPIN_TRIPLEON",
    "IMAGE_SPIN_HATON",
    "IMAGE_SPIN_RANDOMON",
    "IMAGE_SPIN_EXTRAON",
    "IMAGE_SPIN_RANDOMTEXT",
    "IMAGE_SPIN_RANDOMTEXTON",
    "IMAGE_SPIN_RIMLIGHT",
    "IMAGE_SPIN_RIMLIGHT2",
    "IMAGE_SPIN_ARROW",
    "IMAGE_BALLPEG1",
    "FONT_SCORE_DISP",
};

// The pixels of the block (x0, y0) to (x1, y1), exclusive, that a mark changes.
PixelChange ChangedInBlock(const PixelImage& with, const PixelImage& without, int x0, int y0, int x1, int y1,
                           int tolerance = 24)
{
    PixelChange c;
    for (int y = std::max(y0, 0); y < std::min(y1, with.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, with.width); ++x) {
            const int d = TandoTest::ChannelDifference(with.At(x, y), without.At(x, y));
            if (d > tolerance)
                c.Add(x, y, d);
        }
    return c;
}

// The hue (0..360) of the colour a mark adds, each changed pixel weighed by
// how much it changed; and its mean brightness.
struct OverlayMarkColour {
    double hue = 0.0;
    double brightness = 0.0;
};

OverlayMarkColour ColourOfMean(double r, double g, double b)
{
    OverlayMarkColour colour;
    colour.brightness = (r + g + b) / 3;
    colour.hue = std::fmod(std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 180.0 / M_PI + 360.0, 360.0);
    return colour;
}

OverlayMarkColour MarkColourOf(const PixelImage& with, const PixelImage& without)
{
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const Pixel p = with.At(x, y);
            const int d = TandoTest::ChannelDifference(p, without.At(x, y));
            if (d <= 24)
                continue;
            r += d * p.r;
            g += d * p.g;
            b += d * p.b;
            weight += d;
        }
    }
    return weight > 0 ? ColourOfMean(r / weight, g / weight, b / weight) : OverlayMarkColour{};
}

OverlayMarkColour BlockColourOf(const PixelImage& image, int x0, int y0, int w, int h)
{
    double r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            r += image.At(x, y).r;
            g += image.At(x, y).g;
            b += image.At(x, y).b;
        }
    }
    const double n = std::max(1, w * h);
    return ColourOfMean(r / n, g / n, b / n);
}

double HueApart(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

class OverlayDrawing : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        std::vector<int> ids;
        for (const char* name : PICTURES) {
            const int id = GetIdByStringId(name);
            if (id < RESOURCE_ID_COUNT)
                ids.push_back(id);
        }
        OpenBundle(ids);
        if (!sFailure.empty() || sApp == nullptr)
            return;
        for (const char* name : PICTURES) {
            const int id = GetIdByStringId(name);
            if (id >= RESOURCE_ID_COUNT || (!GetImageById(id) && !GetFontById(id)))
                sFailure = std::string("resource not bound: ") + name;
        }
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mBoard = std::make_unique<Board>(sApp);
        sApp->SetCurBoard(mBoard.get());
        PlayFieldStaging::SetCharacterMgr(*mBoard, &mCharacters);
        Wipe();
    }

    void TearDown() override
    {
        if (mBoard) {
            sApp->SetCurBoard(nullptr);
            mBoard.reset();
        }
        RendererTest::TearDown();
    }

    InterfaceMgr& Overlay() { return *mBoard->GetInterfaceMgr(); }

    PixelImage Draw(const std::function<void()>& draw)
    {
        Wipe();
        draw();
        return Capture();
    }

    PixelImage Back()
    {
        return Draw([&] { Overlay().DrawBack(&mG); });
    }

    // Goal pegs so that n of the 25 fever lights are earned.
    void EarnLights(int n)
    {
        LogicMgr& l = *mBoard->GetLogicMgr();
        LogicMgrStaging::LeftGoalPegs(l).clear();
        for (int i = 0; i < 25 - n; ++i) {
            Ball* peg = new Ball(true);
            peg->SetPos(10.0f * static_cast<float>(i), 300.0f);
            mPegs.push_back(peg);
            LogicMgrStaging::LeftGoalPegs(l).insert(SmartPtr<PhysObj>(peg));
        }
    }

    static bool WritePicture(const std::string& path, const PixelImage& image)
    {
        return TandoTest::WritePicturePng(image, path);
    }

    // The board's Lucky Spin wheel, made with every rim light out.
    static void DarkWheel(SlotMachineDialog& wheel)
    {
        wheel.Init(nullptr, nullptr);
        for (int& light : wheel.mLights)
            light = 0;
    }

    CharacterMgr mCharacters;
    std::vector<SmartPtr<Ball>> mPegs;
    std::unique_ptr<Board> mBoard;
};

// The score pods' highlight, as a blink and as the duel's turn mark, frames
// the pod window the skin's top strip holds for each player.
TEST_F(OverlayDrawing, ScoreHighlightFramesThePlayersPodWindow)
{
    InterfaceMgr& o = Overlay();
    LogicMgr& l = *mBoard->GetLogicMgr();
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    o.UpdateInterfaceColor();
    l.SetState(LOGICSTATE_SHOT);
    const PixelImage bare = Back();
    struct Row {
        const char* name;
        bool duel;
        int player;
    };
    const Row rows[] = {{"blink 1", false, 0}, {"blink 2", false, 1}, {"duel 1", true, 0}, {"duel 2", true, 1}};
    PixelImage marked[2];
    for (const Row& r : rows) {
        // The window: the dark well in the player's half of the strip, darker
        // and less blue than the metal round it.
        const int half = r.player == 0 ? 96 : 512;
        const PixelChange window = BlobOfColour(bare, half, 0, half + 416, 51, Pixel{8, 12, 28, 255}, 20);
        ASSERT_GT(window.right - window.left, 150) << r.name;
        LogicMgrStaging::Duel(l) = r.duel;
        LogicMgrStaging::CurPlayer(l) = r.player;
        StageOverlay(o, [&](OverlayBlock& b) {
            b.scoreBlinkTick[0] = !r.duel && r.player == 0 ? 1 : 0;
            b.scoreBlinkTick[1] = !r.duel && r.player == 1 ? 1 : 0;
        });
        const PixelImage image = Back();
        const PixelChange ring = ChangedPixels(image, bare);
        ASSERT_GT(ring.count, 0) << r.name;
        EXPECT_NEAR(ring.CentreX(), window.CentreX(), 3.0) << r.name;
        EXPECT_NEAR(ring.CentreY(), window.CentreY(), 3.0) << r.name;
        // Round it, close on every side.
        EXPECT_TRUE(ring.left <= window.left && ring.left >= window.left - 8) << r.name << " left " << ring.left;
        EXPECT_TRUE(ring.right >= window.right && ring.right <= window.right + 8) << r.name << " right " << ring.right;
        EXPECT_TRUE(ring.top <= window.top && ring.top >= window.top - 8) << r.name << " top " << ring.top;
        EXPECT_TRUE(ring.bottom >= window.bottom && ring.bottom <= window.bottom + 8)
            << r.name << " bottom " << ring.bottom;
        if (r.duel)
            marked[r.player] = image;
    }
    LogicMgrStaging::Duel(l) = false;
    StageOverlay(o, [](OverlayBlock& b) { b.scoreBlinkTick[0] = b.scoreBlinkTick[1] = 0; });
    for (int p = 0; p < 2; ++p) {
        const std::string path =
            (std::filesystem::current_path() / ("OverlayScorePod" + std::to_string(p + 1) + ".png")).string();
        EXPECT_TRUE(WritePicture(path, marked[p])) << path;
    }
}

// Each multiplier mark's lit lamp fills the socket of its dark bar, and its
// label still reads lit.
TEST_F(OverlayDrawing, FeverMarkLampsLightTheirBarsSocket)
{
    InterfaceMgr& o = Overlay();
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    EarnLights(25);
    StageOverlay(o, [](OverlayBlock& b) { b.feverTick = 0; });
    Image* lamps = Res().IMAGE_INT_FEVERBARLITES;
    Res().IMAGE_INT_FEVERBARLITES = nullptr;
    const PixelImage dark = Back();
    Res().IMAGE_INT_FEVERBARLITES = lamps;
    const PixelImage lit = Back();
    // The dark bars alone, to find them.
    Image* bars = Res().IMAGE_INT_FEVERBARS;
    Res().IMAGE_INT_FEVERBARLITES = nullptr;
    Res().IMAGE_INT_FEVERBARS = nullptr;
    const PixelImage none = Back();
    Res().IMAGE_INT_FEVERBARS = bars;
    Res().IMAGE_INT_FEVERBARLITES = lamps;
    const int marksY[4] = {
        Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y,
        Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT3_Y, Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y};
    for (int k = 0; k < 4; ++k) {
        const int y0 = marksY[k] - 4, y1 = marksY[k] + 24;
        const PixelChange bar = ChangedInBlock(dark, none, 0, y0, 96, y1);
        ASSERT_GT(bar.count, 0) << k;
        // The socket: the darkest well inside the bar.
        const PixelChange socket = BlobOfColour(dark, bar.left, bar.top, bar.right + 1, bar.bottom + 1,
                                                dark.At(bar.right - 4, (bar.top + bar.bottom) / 2), 6);
        ASSERT_GT(socket.count, 100) << k;
        const PixelChange lamp = ChangedInBlock(lit, dark, 0, y0, 96, y1);
        ASSERT_GT(lamp.count, 0) << k;
        EXPECT_NEAR(lamp.CentreX(), socket.CentreX(), 1.5) << k;
        EXPECT_NEAR(lamp.CentreY(), socket.CentreY(), 1.5) << k;
        EXPECT_TRUE(lamp.Inside(socket.left - 2, socket.top - 2, socket.right + 2, socket.bottom + 2)) << k;
        // The label in dark letters on the lit lamp.
        int letters = 0;
        for (int y = lamp.top; y <= lamp.bottom; ++y)
            for (int x = lamp.left; x <= lamp.right; ++x)
                letters += std::max({lit.At(x, y).r, lit.At(x, y).g, lit.At(x, y).b}) < 140 ? 1 : 0;
        EXPECT_GT(letters, 12) << k;
    }
    const std::string path = (std::filesystem::current_path() / "OverlayFeverMarks.png").string();
    EXPECT_TRUE(WritePicture(path, lit)) << path;
}

// The dial's ribs fill its window whatever the aim: scrolled by twice the
// aim's degrees, -9 to 370 over the launcher's range.
TEST_F(OverlayDrawing, DialRibsFillTheWindowForEveryAim)
{
    InterfaceMgr& o = Overlay();
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    InterfaceMgrStaging::ShowTubePanel(o, 1);
    const int x0 = Tando::Layout().BOARD_DIAL_RECT_X;
    const int y0 = Tando::Layout().BOARD_DIAL_RECT_Y;
    const int h = Res().IMAGE_INT_WHEELSHADOW->GetHeight();
    const int w = Res().IMAGE_INT_WHEELSHADOW->GetWidth();
    auto at = [&](int scroll) {
        mBoard->Dial()->mScroll = scroll;
        return Back();
    };
    // A rib is 6 of each 16 rows: over four frames a quarter of that apart,
    // every row the ribs cover changes, and a bare row never does.
    PixelImage down;
    for (int first : {-9, 54, 168, 358}) {
        PixelImage frames[4];
        for (int k = 0; k < 4; ++k)
            frames[k] = at(first + 4 * k);
        int bare = 0, firstBare = -1;
        for (int y = y0; y < y0 + h; ++y) {
            int changed = 0;
            for (int k = 1; k < 4; ++k)
                for (int x = x0 + 8; x < x0 + w - 8; ++x)
                    changed += TandoTest::ChannelDifference(frames[k].At(x, y), frames[0].At(x, y)) > 2 ? 1 : 0;
            if (changed == 0) {
                ++bare;
                if (firstBare < 0)
                    firstBare = y;
            }
        }
        EXPECT_EQ(bare, 0) << "scroll " << first << " to " << first + 12 << ": first bare row " << firstBare;
        if (first == 168)
            down = frames[3];
    }
    mBoard->Dial()->mScroll = 0;
    const std::string path = (std::filesystem::current_path() / "OverlayDialAimingDown.png").string();
    EXPECT_TRUE(WritePicture(path, down)) << path;
}

// Play, Save and Stop stand on the replay bar's film strip, none hanging off it.
TEST_F(OverlayDrawing, ReplayKeysStandOnTheFilmStrip)
{
    InterfaceMgr& o = Overlay();
    InterfaceMgrStaging::ShowTubePanel(o, 2);
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    mBoard->PositionReplayDialog();
    mBoard->GetReplayDialog()->SetMode({.fromFile = false, .browse = false, .reset = true});
    Image** keys[3] = {&Res().IMAGE_IP_PLAYBUTTON, &Res().IMAGE_IP_SAVEBUTTON, &Res().IMAGE_IP_STOPBUTTON};
    Image* kept[3] = {*keys[0], *keys[1], *keys[2]};
    for (Image** key : keys)
        *key = nullptr;
    const PixelImage strip = Back();
    Image* backdrop = Res().IMAGE_INT_REPLAY_BGD;
    Res().IMAGE_INT_REPLAY_BGD = nullptr;
    const PixelImage housing = Back();
    Res().IMAGE_INT_REPLAY_BGD = backdrop;
    const PixelChange film = ChangedPixels(strip, housing, 4);
    ASSERT_GT(film.count, 0);
    const char* names[3] = {"Play", "Save", "Stop"};
    for (int i = 0; i < 3; ++i) {
        *keys[i] = kept[i];
        const PixelChange key = ChangedPixels(Back(), strip);
        *keys[i] = nullptr;
        EXPECT_TRUE(key.Inside(film.left + 1, film.top + 1, film.right - 1, film.bottom - 1))
            << names[i] << " at (" << key.left << ", " << key.top << ")-(" << key.right << ", " << key.bottom
            << "), the strip (" << film.left << ", " << film.top << ")-(" << film.right << ", " << film.bottom << ")";
        EXPECT_NEAR(key.CentreX(), film.CentreX(), 1.5) << names[i];
    }
    for (int i = 0; i < 3; ++i)
        *keys[i] = kept[i];
    const std::string path = (std::filesystem::current_path() / "OverlayReplayKeys.png").string();
    EXPECT_TRUE(WritePicture(path, Back())) << path;
}

TEST_F(OverlayDrawing, ButtonCoversOpenFromTheMiddle)
{
    Image* cover = Res().IMAGE_INT_BUTTONCOVER;
    const int w = cover->GetWidth();
    const int h = cover->GetHeight();
    const int x = Tando::Layout().INTERFACE_MGR_BTN_COVER_X - 2;
    const int y = Tando::Layout().INTERFACE_MGR_BTN_COVER_Y - 2;
    InterfaceMgr& o = Overlay();
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    const PixelImage open = Back();
    o.SetReplayCover(10);
    const PixelImage closed = Back();
    o.SetReplayCover(5);
    const PixelImage half = Back();
    const int midY = y + h / 2;
    // Closed: the cover over the middle; half open: the middle shows what
    // lies under it, the outer quarters are still covered.
    EXPECT_NE(SumRGB(closed, x + w / 2 - 2, midY - 2, 4, 4), SumRGB(open, x + w / 2 - 2, midY - 2, 4, 4));
    EXPECT_EQ(SumRGB(half, x + w / 2 - 2, midY - 2, 4, 4), SumRGB(open, x + w / 2 - 2, midY - 2, 4, 4));
    EXPECT_EQ(SumRGB(half, x + 2, y, 8, h), SumRGB(closed, x + 2, y, 8, h));
    EXPECT_EQ(SumRGB(half, x + w - 10, y, 8, h), SumRGB(closed, x + w - 10, y, 8, h));

    // The fast-forward cover: drawn by its state, not while the near-win
    // zoom runs, and whole over the replay controls.
    struct Row {
        int state;
        bool slowZoom;
        int panel;
        bool covered;
    };
    const Row rows[] = {{10, false, 0, true}, {0, false, 0, false}, {10, true, 0, false}, {0, false, 2, true}};
    const int fx = mBoard->SpeedUpRect().mX + Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_X;
    const int fy = mBoard->SpeedUpRect().mY + Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_Y;
    o.SetReplayCover(0);
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    const PixelImage uncovered = Back();
    const long under = SumRGB(uncovered, fx + w / 2 - 2, fy + h / 2 - 2, 4, 4);
    for (const Row& r : rows) {
        InterfaceMgrStaging::SetFfwdCover(o, r.state);
        mBoard->RequestZoom(r.slowZoom);
        InterfaceMgrStaging::ShowTubePanel(o, r.panel);
        const PixelImage image = Back();
        const bool covered = SumRGB(image, fx + w / 2 - 2, fy + h / 2 - 2, 4, 4) != under;
        EXPECT_EQ(covered, r.covered) << r.state << " " << r.slowZoom << " " << r.panel;
    }
}

// The replay panel: its background, then Play, Save and Stop one above the
// other at the replay bar's place; a replay watched from a file offers no
// Save unless the viewer opened it.
TEST_F(OverlayDrawing, ReplayControlsShowTheBarsButtons)
{
    InterfaceMgr& o = Overlay();
    InterfaceMgrStaging::ShowTubePanel(o, 2);
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    const int x = mBoard->Width() - Tando::Layout().REPLAY_FRAME_W + Tando::Layout().REPLAY_CONTROLS_OFFSET_X +
                  Tando::Layout().REPLAY_BUTTON_X;
    const int top = Tando::Layout().SCREEN_HEIGHT - Tando::Layout().REPLAY_DIALOG_H;
    struct Button {
        Image** image;
        int y;
    };
    Button buttons[3] = {{&Res().IMAGE_IP_PLAYBUTTON, top + Tando::Layout().REPLAY_BUTTON1_Y},
                         {&Res().IMAGE_IP_SAVEBUTTON, top + Tando::Layout().REPLAY_BUTTON2_Y},
                         {&Res().IMAGE_IP_STOPBUTTON, top + Tando::Layout().REPLAY_BUTTON3_Y}};
    // The panel without the buttons' pictures, to tell them apart from it.
    Image* kept[3];
    for (int i = 0; i < 3; ++i) {
        kept[i] = *buttons[i].image;
        ASSERT_NE(kept[i], nullptr);
        *buttons[i].image = nullptr;
    }
    const PixelImage bare = Back();
    for (int i = 0; i < 3; ++i)
        *buttons[i].image = kept[i];
    struct Row {
        bool fromFile;
        bool viewer;
        bool save;
    };
    for (const Row& r : {Row{false, false, true}, Row{true, false, false}, Row{true, true, true}}) {
        PlayFieldStaging::SetReplayMode(*mBoard, r.fromFile);
        mBoard->SetReplayViewer(r.viewer);
        mBoard->PositionReplayDialog();
        mBoard->GetReplayDialog()->SetMode({.fromFile = r.fromFile, .browse = false, .reset = true});
        const PixelImage image = Back();
        if (r.save && !r.fromFile) {
            EXPECT_TRUE(WritePicture("OverlayReplayControls.png", image));
        }
        for (int i = 0; i < 3; ++i) {
            // A band of the button's own place, below where the picture above
            // it may reach.
            const int w = kept[i]->GetCelWidth();
            const int y = buttons[i].y + 12;
            const bool drawn = SumRGB(image, x, y, w, 20) != SumRGB(bare, x, y, w, 20);
            EXPECT_EQ(drawn, i != 1 || r.save) << "button " << i << " file " << r.fromFile << " viewer " << r.viewer;
        }
    }
    PlayFieldStaging::SetReplayMode(*mBoard, false);
    mBoard->SetReplayViewer(false);
    mBoard->GetReplayDialog()->SetMode({.fromFile = false, .browse = false, .reset = true});
}

TEST_F(OverlayDrawing, FeverLightsStackUpAndTheShotsLightsShineBrighter)
{
    InterfaceMgr& o = Overlay();
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    const int x = Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_X;
    const int lw = Res().IMAGE_INT_FEVERMETER->GetWidth();
    // The y of each light as the meter stacks them.
    std::vector<int> ys;
    int y = Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_Y;
    for (int i = 0; i < 25; ++i) {
        Image* light = i == 0 ? Res().IMAGE_INT_FEVERMETERBOTTOM
                              : (i == 24 ? Res().IMAGE_INT_FEVERMETERTOP : Res().IMAGE_INT_FEVERMETER);
        y -= light->GetHeight();
        ys.push_back(y + light->GetHeight() / 2);
        y += i == 0 ? Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_BTM_Y
                    : Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_MID_Y;
    }
    EarnLights(0);
    const PixelImage none = Back();
    EarnLights(8);
    const PixelImage eight = Back();
    for (int i : {0, 4, 7})
        EXPECT_GT(SumRGB(eight, x, ys[static_cast<size_t>(i)] - 1, lw, 2),
                  SumRGB(none, x, ys[static_cast<size_t>(i)] - 1, lw, 2))
            << "light " << i;
    EXPECT_EQ(SumRGB(eight, x + 2, ys[12] - 1, lw - 4, 2), SumRGB(none, x + 2, ys[12] - 1, lw - 4, 2));

    // In a shot begun with 5 lights, the lights from 5 on are drawn again,
    // additive: brighter than the earlier ones of the same picture.
    StageOverlay(o, [](OverlayBlock& b) { b.feverLevel = 5; });
    const PixelImage shot = Back();
    EXPECT_GT(SumRGB(shot, x, ys[6] - 1, lw, 2), SumRGB(eight, x, ys[6] - 1, lw, 2));
    EXPECT_EQ(SumRGB(shot, x, ys[3] - 1, lw, 2), SumRGB(eight, x, ys[3] - 1, lw, 2));

    // The blink hides the shot's lights in alternate 30-step phases.
    StageOverlay(o, [](OverlayBlock& b) {
        b.feverBlinkTick = 5;
        b.feverBlinkLevel = 5;
    });
    const PixelImage hidden = Back();
    EXPECT_EQ(SumRGB(hidden, x + 2, ys[6] - 1, lw - 4, 2), SumRGB(none, x + 2, ys[6] - 1, lw - 4, 2));
    StageOverlay(o, [](OverlayBlock& b) { b.feverBlinkTick = 35; });
    const PixelImage shown = Back();
    EXPECT_GT(SumRGB(shown, x, ys[6] - 1, lw, 2), SumRGB(none, x, ys[6] - 1, lw, 2));
    StageOverlay(o, [](OverlayBlock& b) {
        b.feverBlinkTick = 0;
        b.feverLevel = -1;
    });

    // In fever the glow behind the meter follows the light pattern.
    EarnLights(25);
    StageOverlay(o, [](OverlayBlock& b) { b.feverTick = 0; });
    const PixelImage calm = Back();
    StageOverlay(o, [](OverlayBlock& b) { b.feverTick = 40; }); // pattern value 7: every glow
    const PixelImage fever = Back();
    const int gx = Tando::Layout().INTERFACE_MGR_FEVER_GLOW_X * 768 / 600;
    const int gy = Tando::Layout().INTERFACE_MGR_FEVER_GLOW_Y * 768 / 600;
    EXPECT_GT(SumRGB(fever, gx - 10, gy - 10, 20, 20), SumRGB(calm, gx - 10, gy - 10, 20, 20));
}

TEST_F(OverlayDrawing, ShotMeterFillsBothColumnsFromTheBottom)
{
    InterfaceMgr& o = Overlay();
    Image* meter = Res().IMAGE_INT_FREEBALLMETER;
    const int h = meter->GetCelHeight();
    const int y0 = Tando::Layout().INTERFACE_MGR_FREE_BALL_MTR_Y;
    const int w = Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIP_W;
    auto front = [&] { return Draw([&] { o.DrawFront(&mG); }); };
    StageOverlay(o, [](OverlayBlock& b) { b.freeBallShown = 0; });
    const PixelImage empty = front();
    StageOverlay(o, [](OverlayBlock& b) { b.freeBallShown = 5000; }); // a fifth of the first level
    const PixelImage fifth = front();
    const int f = h * 5000 / 25000;
    const int capH = Res().IMAGE_INT_FREEBALLMETERTOP->GetHeight();
    // The fill and above it the cap, at most as high as the fill.
    const int capTop = y0 + h - f - std::min(f, capH);
    for (int column :
         {Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIPL_X, Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIPR_X}) {
        EXPECT_GT(SumRGB(fifth, column, y0 + h - f, w, f), SumRGB(empty, column, y0 + h - f, w, f)) << column;
        EXPECT_EQ(SumRGB(fifth, column, y0, w, capTop - y0 - 1), SumRGB(empty, column, y0, w, capTop - y0 - 1))
            << column;
        // Nothing leaves the column's clip (the edge pixel may take a filtered share).
        EXPECT_EQ(SumRGB(fifth, column + w + 1, y0, 4, h), SumRGB(empty, column + w + 1, y0, 4, h)) << column;
    }
    // Over the dial the meter is not drawn.
    InterfaceMgrStaging::ShowTubePanel(o, 1);
    const PixelImage dial = front();
    EXPECT_EQ(SumRGB(dial, Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIPL_X, y0, w, h),
              SumRGB(empty, Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIPL_X, y0, w, h));
}

// The cap of the filling column: each level's cap is the filling's colour,
// never a slice of the picture beside it in the atlas.
TEST_F(OverlayDrawing, ShotMeterCapIsTheFillingLevelsOwn)
{
    InterfaceMgr& o = Overlay();
    Image*& cap = Res().IMAGE_INT_FREEBALLMETERTOP;
    Image* kept = cap;
    const int w = Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIP_W;
    auto front = [&] { return Draw([&] { o.DrawFront(&mG); }); };
    struct Row {
        int shown;
        const char* level;
    };
    for (const Row& r : {Row{10000, "first"}, Row{50000, "second"}, Row{100000, "third"}}) {
        SCOPED_TRACE(r.level);
        StageOverlay(o, [&](OverlayBlock& b) { b.freeBallShown = r.shown; });
        const PixelImage with = front();
        cap = nullptr;
        const PixelImage without = front();
        cap = kept;
        const TandoTest::PixelChange mark = TandoTest::ChangedPixels(with, without);
        ASSERT_GT(mark.count, 20) << "no cap drawn";
        // On the two columns only, at the top of the fill.
        const int left = Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIPL_X;
        const int right = Tando::Layout().INTERFACE_MGR_SHOT_MTR_CLIPR_X;
        EXPECT_GE(mark.left, left);
        EXPECT_LE(mark.right, right + w);
        EXPECT_LE(mark.bottom - mark.top, kept->GetCelHeight());
        // The fill just below the cap, read off the frame without it.
        const OverlayMarkColour fill = BlockColourOf(without, left + 3, mark.bottom + 2, w - 6, 10);
        const OverlayMarkColour top = MarkColourOf(with, without);
        EXPECT_LT(HueApart(top.hue, fill.hue), 30.0) << "cap hue " << top.hue << ", fill hue " << fill.hue;
    }
}

// The free-ball flash on the ball count's window, drawn by the overlay over
// its skin with some of its pictures left out.
class FreeBallFlashDrawing : public OverlayDrawing {
protected:
    enum { BURST = 1, FREE_BALL = 2, POINTS = 4, GLOW = 8 };

    void SetUp() override
    {
        OverlayDrawing::SetUp();
        if (HasFatalFailure())
            return;
        InterfaceMgr& o = Overlay();
        o.UpdateInterfaceColor();
        InterfaceMgrStaging::SetFfwdCover(o, 0);
        o.SetReplayCover(0);
        // The window: the dark disc in the right column, read off the frame.
        mWindow = TandoTest::BlobOfColour(Flash(320, 50000, 0), 928, 70, 1024, 260, Pixel{6, 8, 26, 255}, 6);
        ASSERT_GT(mWindow.count, 2000) << "no count window";
    }

    // The frame at the flash's tick for the shot's peak, with only the
    // pictures of the mask.
    PixelImage Flash(int tick, int peak, int mask)
    {
        InterfaceMgr& o = Overlay();
        StageOverlay(o, [&](OverlayBlock& b) {
            b.freeBallBlinkTick = tick;
            b.freeBallPeak = peak;
        });
        Image** const pictures[4] = {&Res().IMAGE_INT_FBLIGHTUP, &Res().IMAGE_INT_FBFREEBALL, &Res().IMAGE_INT_FBPOINTS,
                                     &Res().IMAGE_INT_FBGLOW};
        Image* kept[4];
        for (int i = 0; i < 4; ++i) {
            kept[i] = *pictures[i];
            if ((mask & (1 << i)) == 0)
                *pictures[i] = nullptr;
        }
        const PixelImage image = Draw([&] {
            o.DrawBack(&mG);
            o.DrawFront(&mG);
        });
        for (int i = 0; i < 4; ++i)
            *pictures[i] = kept[i];
        return image;
    }

    static constexpr int PEAKS[3] = {50000, 100000, 150000}; // the three levels
    TandoTest::PixelChange mWindow;
};

// The burst of the level and the word of the level in its blinking dim and
// lit columns, each found against the frame without any of the flash.
TEST_F(FreeBallFlashDrawing, EachLevelDrawsItsOwnCelsOnTheCountWindow)
{
    const double wx = mWindow.CentreX();
    const double wy = mWindow.CentreY();
    // The hues the flash's glow takes for levels 0, 1 and 2.
    const double LEVEL_HUES[3] = {120.0, 300.0, 60.0};

    struct Row {
        const char* what;
        int picture; // BURST, FREE_BALL or POINTS
        int tick;    // 15-tick phases blink the word's columns; from 300 it stays lit
        bool lit;
        int w, h; // the cel, centred on the window
    };
    const Row rows[] = {
        {"burst", BURST, 320, true, 96, 96},
        {"FREE BALL lit", FREE_BALL, 15, true, 96, 40},
        {"FREE BALL dim", FREE_BALL, 30, false, 96, 40},
        {"FREE BALL won", FREE_BALL, 320, true, 96, 40},
        {"POINTS lit", POINTS, 75, true, 96, 40},
        {"POINTS dim", POINTS, 90, false, 96, 40},
    };
    double brightness[3][2][2] = {}; // level, FREE BALL or POINTS, dim or lit
    for (int level = 0; level < 3; ++level) {
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << r.what << ", level " << level);
            const PixelImage with = Flash(r.tick, PEAKS[level], r.picture);
            const PixelImage without = Flash(r.tick, PEAKS[level], 0);
            const TandoTest::PixelChange mark = TandoTest::ChangedPixels(with, without);
            if (mark.count <= 60) {
                ADD_FAILURE() << "nothing drawn";
                continue;
            }
            EXPECT_TRUE(mark.Inside(static_cast<int>(wx - r.w / 2.0 - 3), static_cast<int>(wy - r.h / 2.0 - 3),
                                    static_cast<int>(wx + r.w / 2.0 + 3), static_cast<int>(wy + r.h / 2.0 + 3)))
                << "drawn at " << mark.left << "," << mark.top << " to " << mark.right << "," << mark.bottom
                << "; window centre " << wx << "," << wy;
            const OverlayMarkColour colour = MarkColourOf(with, without);
            EXPECT_LT(HueApart(colour.hue, LEVEL_HUES[level]), 30.0) << "hue " << colour.hue;
            if (r.picture != BURST && r.tick < 300)
                brightness[level][r.picture == POINTS][r.lit ? 1 : 0] = colour.brightness;
        }
        for (int word : {0, 1})
            EXPECT_GT(brightness[level][word][1], brightness[level][word][0]) << "word " << word << " level " << level;
    }

    EXPECT_FALSE(
        TandoTest::WriteScreenPicture(Flash(320, PEAKS[1], BURST | FREE_BALL | GLOW), "Overlay-FreeBallFlash").empty());
}

// The glow the flash casts: its light centres on the count window and
// covers it.
TEST_F(FreeBallFlashDrawing, GlowLightsTheCountWindow)
{
    const PixelImage light = Flash(320, PEAKS[0], GLOW);
    const TandoTest::PixelChange glow = TandoTest::ChangedPixels(light, Flash(320, PEAKS[0], 0), 8);
    ASSERT_GT(glow.count, 100) << "no glow";
    EXPECT_NEAR(glow.CentreX(), mWindow.CentreX(), 3.0);
    EXPECT_NEAR(glow.CentreY(), mWindow.CentreY(), 3.0);
    EXPECT_TRUE(glow.left <= mWindow.left && glow.right >= mWindow.right && glow.top <= mWindow.top &&
                glow.bottom >= mWindow.bottom)
        << "glow " << glow.left << "," << glow.top << " to " << glow.right << "," << glow.bottom;
}

// In fever the wash over the left column is centred on the fever lamp.
TEST_F(OverlayDrawing, FeverWashLightsTheLamp)
{
    InterfaceMgr& o = Overlay();
    o.UpdateInterfaceColor();
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    EarnLights(25);
    StageOverlay(o, [](OverlayBlock& b) { b.feverTick = 40; }); // pattern value 7: the wash at full
    Image*& wash = Res().IMAGE_INT_FEVERGLOW;
    Image* kept = wash;
    const PixelImage with = Back();
    wash = nullptr;
    const PixelImage without = Back();
    wash = kept;
    StageOverlay(o, [](OverlayBlock& b) { b.feverTick = 0; });
    const PixelImage calm = Back();
    // The lamp: the dark amber glass under the speed-up key, read off the frame.
    const TandoTest::PixelChange lamp = TandoTest::BlobOfColour(calm, 0, 70, 96, 260, Pixel{60, 40, 30, 255}, 36);
    ASSERT_GT(lamp.count, 1500) << "no lamp";
    const TandoTest::PixelChange light = TandoTest::ChangedPixels(with, without, 8);
    ASSERT_GT(light.count, 100) << "no wash";
    EXPECT_TRUE(light.left <= lamp.left && light.right >= lamp.right && light.top <= lamp.top &&
                light.bottom >= lamp.bottom)
        << "wash " << light.left << "," << light.top << " to " << light.right << "," << light.bottom << "; lamp "
        << lamp.left << "," << lamp.top << " to " << lamp.right << "," << lamp.bottom;
    // The screen's edge cuts the wash on the left: its other three edges
    // are as far from the lamp's centre.
    EXPECT_NEAR(light.CentreY(), lamp.CentreY(), 3.0);
    EXPECT_NEAR(light.right - lamp.CentreX(), lamp.CentreY() - light.top, 3.0);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(with, "Overlay-FeverWash").empty());
}

TEST_F(OverlayDrawing, SkinFrameIsDrawnAndAMissingPictureDrawsNothing)
{
    InterfaceMgr& o = Overlay();
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    const PixelImage bare = Back();
    o.UpdateInterfaceColor();
    ASSERT_EQ(InterfaceMgrStaging::SkinGroup(o), "IP");
    Image* frame = o.GetSkinImage(InterfaceMgr::SKIN_BALLOFRAME);
    ASSERT_NE(frame, nullptr);
    const PixelImage skinned = Back();
    const int fw = frame->GetWidth();
    const int fh = frame->GetHeight();
    EXPECT_NE(SumRGB(skinned, 0, 0, fw, fh), SumRGB(bare, 0, 0, fw, fh));
    // A skin whose frame picture is missing draws no frame, the rest as before.
    Image* ballFrame = Res().IMAGE_IP_BALLOFRAME;
    Image* leftFrame = Res().IMAGE_IP_LEFT_WINDOW_FRAME;
    Image* back = Res().IMAGE_IP_B;
    Res().IMAGE_IP_BALLOFRAME = nullptr;
    Res().IMAGE_IP_LEFT_WINDOW_FRAME = nullptr;
    Res().IMAGE_IP_B = nullptr;
    EXPECT_EQ(o.GetSkinImage(InterfaceMgr::SKIN_BALLOFRAME), nullptr);
    const PixelImage missing = Back();
    Res().IMAGE_IP_BALLOFRAME = ballFrame;
    Res().IMAGE_IP_LEFT_WINDOW_FRAME = leftFrame;
    Res().IMAGE_IP_B = back;
    EXPECT_EQ(SumRGB(missing, 0, 0, fw, fh), SumRGB(bare, 0, 0, fw, fh));

    // Another character's skin replaces the group.
    for (int i = 0; i < 3; ++i)
        CharacterMgrStaging::AddCharacter(mCharacters, CharacterInfo());
    mCharacters.SetCurCharacter(2);
    o.UpdateInterfaceColor();
    EXPECT_EQ(InterfaceMgrStaging::SkinGroup(o), "IP_2");
    EXPECT_FALSE(sApp->mResourceManager->IsGroupLoaded("IP"));
    EXPECT_NE(o.GetSkinImage(InterfaceMgr::SKIN_BALLOFRAME), nullptr);
}

TEST_F(OverlayDrawing, WheelLightsItsQuarterAndRimLights)
{
    SlotMachineDialog wheel(mBoard.get());
    DarkWheel(wheel);
    auto draw = [&] { return Draw([&] { wheel.Draw(&mG); }); };
    wheel.mAngle = 0.0f;
    wheel.mSegment = 0;
    const PixelImage held = draw(); // the hold shows no quarter
    wheel.mStartHold = 0;
    const PixelImage lit = draw();
    const int qx = Tando::Layout().SLOT_MACHINE_SPIN_POS1_X;
    const int qy = Tando::Layout().SLOT_MACHINE_SPIN_POS1_Y;
    const int qw = Res().IMAGE_SPIN_TRIPLEON->GetWidth();
    const int qh = Res().IMAGE_SPIN_TRIPLEON->GetHeight();
    EXPECT_NE(SumRGB(lit, qx, qy, qw, qh), SumRGB(held, qx, qy, qw, qh));
    // Rim light 10 at full timer, then at a third.
    wheel.mLights[10] = 30;
    const PixelImage rim = draw();
    wheel.mLights[10] = 10;
    const PixelImage dim = draw();
    const int lx = Tando::Layout().SLOT_MACHINE_LIGHTS_X[10] - 13;
    const int ly = Tando::Layout().SLOT_MACHINE_LIGHTS_Y[10] - 13;
    const long base = SumRGB(lit, lx, ly, 26, 26);
    EXPECT_GT(SumRGB(rim, lx, ly, 26, 26), SumRGB(dim, lx, ly, 26, 26));
    EXPECT_NE(SumRGB(dim, lx, ly, 26, 26), base);
    // Nothing while the board's pause fades in.
    PlayFieldStaging::SetPauseFade(*mBoard, 3);
    const PixelImage paused = draw();
    EXPECT_EQ(SumRGB(paused, 0, 0, 400, 400), 0);
    PlayFieldStaging::SetPauseFade(*mBoard, 0);
    const std::string path = (std::filesystem::current_path() / "SlotMachineDialog.png").string();
    EXPECT_TRUE(WritePicture(path, rim)) << path;
}

// A lit quarter of the Lucky Spin wheel lights the wheel's own sector, its
// label on the wheel's label; the rim lights ring the wheel's centre.
TEST_F(OverlayDrawing, WheelsLitQuarterIsItsOwnSectorAndTheRimLightsRingIt)
{
    SlotMachineDialog wheel(mBoard.get());
    DarkWheel(wheel);
    auto draw = [&] { return Draw([&] { wheel.Draw(&mG); }); };
    wheel.mAngle = 0.0f;
    wheel.mStartHold = 1;
    const PixelImage held = draw(); // no quarter lit
    wheel.mStartHold = 0;
    // The wheel's centre: the middle of its dark rim's disc.
    const PixelChange disc = BlobOfColour(held, 0, 0, 400, 400, Pixel{0x20, 0x20, 0x5A, 255}, 8);
    ASSERT_GT(disc.count, 1000);
    const double cx = disc.CentreX(), cy = disc.CentreY();
    const double radius = (disc.right - disc.left) / 2.0;
    const Pixel white{255, 255, 255, 255};
    struct Row {
        const char* name;
        double middle; // the quarter's middle direction, in degrees from +x, y down
        bool label;
    };
    const Row rows[] = {{"x3", -90, true}, {"HAT", 180, true}, {"random", 90, false}, {"+1", 0, true}};
    PixelImage shown[4];
    for (int q = 0; q < 4; ++q) {
        const Row& r = rows[q];
        wheel.mSegment = q;
        shown[q] = draw();
        const PixelImage& lit = shown[q];
        // Nothing is lit outside the quarter's sector of the disc.
        int outside = 0, inside = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                if (TandoTest::ChannelDifference(lit.At(x, y), held.At(x, y)) <= 24)
                    continue;
                const double dx = x - cx, dy = y - cy;
                double off = std::atan2(dy, dx) * 180.0 / 3.14159265358979 - r.middle;
                off = std::fmod(off + 540.0, 360.0) - 180.0;
                if (std::abs(off) > 47.0 || std::hypot(dx, dy) > radius * 0.86)
                    ++outside;
                else
                    ++inside;
            }
        EXPECT_GT(inside, 3000) << r.name;
        EXPECT_LT(outside, inside / 100) << r.name;
        // And it lights the whole sector: every pixel the dark wheel paints
        // in the quarter's colour (read beside its label, short of the rim).
        const double mid = r.middle * 3.14159265358979 / 180.0;
        const double aside = mid + 25.0 * 3.14159265358979 / 180.0;
        const Pixel paint = held.At(static_cast<int>(cx + std::cos(aside) * radius * 0.7),
                                    static_cast<int>(cy + std::sin(aside) * radius * 0.7));
        int painted = 0, unlit = 0;
        double nearest = radius;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                if (TandoTest::ChannelDifference(held.At(x, y), paint) > 8)
                    continue;
                const double dx = x - cx, dy = y - cy;
                double off = std::atan2(dy, dx) - mid;
                off = std::fmod(off + 3.0 * 3.14159265358979, 2.0 * 3.14159265358979) - 3.14159265358979;
                if (std::abs(off) > 44.0 * 3.14159265358979 / 180.0)
                    continue;
                ++painted;
                if (TandoTest::ChannelDifference(lit.At(x, y), held.At(x, y)) <= 24) {
                    ++unlit;
                    nearest = std::min(nearest, std::hypot(dx, dy));
                }
            }
        EXPECT_GT(painted, 3000) << r.name;
        EXPECT_LE(unlit, painted / 500) << r.name << ": " << unlit << " of the sector's " << painted
                                        << " pixels stay dark, the nearest " << nearest << " px from the hub";
        if (!r.label)
            continue;
        // The label's white letters, lit and not, in one place.
        const double mx = cx + std::cos(r.middle * 3.14159265358979 / 180.0) * radius * 0.5;
        const double my = cy + std::sin(r.middle * 3.14159265358979 / 180.0) * radius * 0.5;
        const int x0 = static_cast<int>(mx) - 45, y0 = static_cast<int>(my) - 30;
        const PixelChange before = BlobOfColour(held, x0, y0, x0 + 90, y0 + 60, white, 10);
        const PixelChange after = BlobOfColour(lit, x0, y0, x0 + 90, y0 + 60, white, 10);
        ASSERT_GT(before.count, 20) << r.name;
        ASSERT_GT(after.count, 20) << r.name;
        EXPECT_NEAR(after.CentreX(), before.CentreX(), 1.0) << r.name;
        EXPECT_NEAR(after.CentreY(), before.CentreY(), 1.0) << r.name;
        EXPECT_NEAR(after.count, before.count, before.count / 5) << r.name;
    }
    // Every rim light on: their ring centres on the wheel.
    wheel.mStartHold = 1;
    for (int& light : wheel.mLights)
        light = 30;
    const PixelImage rim = draw();
    const PixelChange ring = ChangedPixels(rim, held);
    EXPECT_NEAR(ring.CentreX(), cx, 1.5);
    EXPECT_NEAR(ring.CentreY(), cy, 1.5);
    for (int q : {0, 3}) {
        const std::string path =
            (std::filesystem::current_path() / ("SlotMachineLitQuarter" + std::to_string(q) + ".png")).string();
        EXPECT_TRUE(WritePicture(path, shown[q])) << path;
    }
}

// The random quarter's label names the power the wheel would give: a label
// of its own for each of the ten, lit or not.
TEST_F(OverlayDrawing, WheelLabelsEachRandomPower)
{
    SlotMachineDialog wheel(mBoard.get());
    DarkWheel(wheel);
    wheel.mStartHold = 0;
    const int x = Tando::Layout().SLOT_MACHINE_RAND_IMG_X;
    const int y = Tando::Layout().SLOT_MACHINE_RAND_IMG_Y;
    Image*& dark = Res().IMAGE_SPIN_RANDOMTEXT;
    Image*& lit = Res().IMAGE_SPIN_RANDOMTEXTON;
    const int w = dark->GetCelWidth();
    const int h = dark->GetCelHeight();
    const int POWERS[] = {POWERUP_GUIDE,    POWERUP_MULTIBALL,     POWERUP_PYRAMID,     POWERUP_SPACEBLAST,
                          POWERUP_FLIPPERS, POWERUP_SPOOKYBALL,    POWERUP_FLOWERPOWER, POWERUP_FIREBALL,
                          POWERUP_ZENBALL,  POWERUP_CHAINLIGHTNING};
    for (int segment : {0, 2}) { // another quarter lit, then the random one
        wheel.mSegment = segment;
        std::vector<PixelImage> labels;
        for (int power : POWERS) {
            SCOPED_TRACE(testing::Message() << "power " << power << ", segment " << segment);
            wheel.mRandomPowerCel = SlotMachineDialog::RandomPowerCel(power);
            const PixelImage with = Draw([&] { wheel.Draw(&mG); });
            Image* keptDark = dark;
            Image* keptLit = lit;
            dark = lit = nullptr;
            const PixelImage without = Draw([&] { wheel.Draw(&mG); });
            dark = keptDark;
            lit = keptLit;
            const TandoTest::PixelChange mark = TandoTest::ChangedPixels(with, without);
            if (mark.count <= 100) {
                ADD_FAILURE() << "no label";
                continue;
            }
            EXPECT_TRUE(mark.Inside(x, y, x + w - 1, y + h - 1));
            for (size_t k = 0; k < labels.size(); ++k)
                EXPECT_GT(TandoTest::ChangedPixels(with, labels[k]).count, 50)
                    << "the same label as power " << POWERS[k];
            labels.push_back(with);
            if (segment == 2 && power == POWERUP_SPOOKYBALL) {
                EXPECT_FALSE(TandoTest::WriteScreenPicture(with, "LuckySpin-RandomPower").empty());
            }
        }
    }
}

TEST_F(OverlayDrawing, MenuAndFireShowTheirWholeFaceInsideTheWindowInEitherHand)
{
    struct Case {
        const char* name;
        ButtonWidget* button;
        Image* image;
    };
    const Case cases[] = {{"MENU", mBoard->MenuButton(), Res().IMAGE_IP_MENU},
                          {"FIRE", BoardStaging::FireButton(*mBoard), Res().IMAGE_INT_FIRE}};
    for (bool right : {true, false}) {
        mBoard->SetPadLayout(right);
        for (const Case& c : cases) {
            ASSERT_NE(c.button, nullptr) << c.name;
            ASSERT_NE(c.image, nullptr) << c.name;
            // The normal face is the picture's upper cel, whole; the pressed
            // face is the one below it.
            EXPECT_EQ(c.button->mWidth, c.image->GetCelWidth()) << c.name;
            EXPECT_EQ(c.button->mHeight, c.image->GetCelHeight()) << c.name;
            EXPECT_EQ(c.image->GetHeight(), 2 * c.button->mHeight) << c.name;
            const int left = mBoard->mX + c.button->mX;
            const int top = mBoard->mY + c.button->mY;
            EXPECT_GE(top, 0) << c.name;
            EXPECT_LE(top + c.button->mHeight, 768) << c.name << (right ? " right" : " left") << "-handed";
            EXPECT_GT(left + c.button->mWidth / 2, 0) << c.name;
            EXPECT_LT(left + c.button->mWidth / 2, 1024) << c.name;
        }
    }
    // The overlay draws MENU down to its plate's lower edge.
    auto* menu = static_cast<GalvorButton*>(mBoard->MenuButton());
    const PixelImage drawn = Draw([&] { DrawButtonImage(&mG, menu, false); });
    const int h = menu->mHeight;
    EXPECT_GT(SumRGB(drawn, menu->mX, menu->mY + h / 2, menu->mWidth, h / 2), 0) << "the face's lower half";
    EXPECT_GT(SumRGB(drawn, menu->mX, menu->mY + h - 6, menu->mWidth, 5), 0) << "the plate's lower edge";
}

TEST_F(OverlayDrawing, WholeInPlayFrameIsWrittenAsAPicture)
{
    LogicMgr& l = *mBoard->GetLogicMgr();
    Overlay().UpdateInterfaceColor();
    // A few rows of pegs on the field.
    std::vector<SmartPtr<Ball>> pegs;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 9; ++col) {
            Ball* peg = new Ball(true);
            peg->SetPos(80.0f + 60.0f * static_cast<float>(col) + (row % 2) * 30.0f, 200.0f + 55.0f * row);
            peg->SetIsZid(true);
            peg->SetZidType((row + col) % 3 == 0 ? ZIDTYPE_GOAL : ZIDTYPE_NORMAL);
            mBoard->AddObj(peg);
            pegs.push_back(peg);
        }
    }
    EarnLights(11);
    l.SetState(LOGICSTATE_PRESHOT);
    l.SetBalls(0, 8);
    LogicMgrStaging::Score(l)[0] = 48250;
    InterfaceMgr& o = Overlay();
    o.SetNumBalls(8);
    o.SettleDown();
    StageOverlay(o, [](OverlayBlock& b) { b.freeBallShown = 40000; });
    InterfaceMgrStaging::SetFfwdCover(o, 0);
    o.SetReplayCover(0);
    const PixelImage frame = Draw([&] {
        mG.SetColor(Color(10, 12, 40, 255));
        mG.FillRect(0, 0, 1024, 768);
        Graphics field(mG);
        const int ox = 75 * 768 / 600;
        const int oy = 40 * 768 / 600;
        field.ClipRect(ox, oy, 650 * 768 / 600, 560 * 768 / 600);
        field.Translate(ox, oy);
        for (const SmartPtr<PhysObj>& obj : mBoard->Objects())
            obj->Draw(&field);
        o.DrawBack(&mG);
        o.DrawFront(&mG);
    });
    const std::string path = (std::filesystem::current_path() / "InterfaceMgrFrame.png").string();
    EXPECT_TRUE(WritePicture(path, frame)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    // The tube shows its balls under the glass.
    const int bx = static_cast<int>(static_cast<double>(o.GetBallX()) * 768 / 600);
    const int by = static_cast<int>(o.Balls()[0].mY * 768.0f / 600.0f);
    EXPECT_GT(SumRGB(frame, bx, by, 20, 20), 0);
    for (SmartPtr<Ball>& peg : pegs)
        mBoard->RemoveObj(peg.get());
}

} // namespace
