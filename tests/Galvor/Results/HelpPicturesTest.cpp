// The help's pictures on the generated bundle: each panel's picture shows the
// thing its text names, in the game's own look. The pages are drawn on Mesa
// as the help draws them, and each panel's picture is searched for the
// game's pictures of that thing, drawn as the game draws them (the board's
// keys from its skin at the board's slots, the ribbons beside a level, the
// bucket, the pegs), pixel for pixel where the help shows them at their own
// size. The pages are written as pictures for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Results/HelpWidget.h"
#include "Galvor/UIKit/ButtonFontColor.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/FontLayer.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "support/GalvorAppStaging.h"
#include "support/GameBundleApp.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// A thing the game draws, as it draws it: drawn by the call with its top
// left at the screen's corner; what lies in `part` of the screen is what a
// picture must show.
struct GameThing {
    std::string name;
    std::function<void(Graphics*)> draw;
    TRect<int> part;
    bool ownSize; // at its own size: pixel for pixel; else scaled, so only alike
};

// The pixels of a thing that cover what is under them, found by drawing it
// over black and over white.
struct Stamp {
    int width = 0, height = 0;
    std::vector<int> dx, dy;
    std::vector<Pixel> colour;
};

// How much of the stamp a block of the image shows where it shows most of
// it: the share of its pixels found there (near enough in colour), and where.
struct Fit {
    double share = 0.0;
    int x = -1, y = -1;
};

// Places whose first pixels show little of the stamp are passed over without
// the rest: the stamp's pixels come in a scattered order, so a few of them
// speak for all.
constexpr size_t FIRST_LOOK = 48;

Fit BestFit(const PixelImage& image, const TRect<int>& block, const Stamp& stamp, int near)
{
    Fit best;
    const size_t n = stamp.colour.size();
    if (n == 0)
        return best;
    const int right = std::min(block.mX + block.mWidth, image.width);
    const int bottom = std::min(block.mY + block.mHeight, image.height);
    for (int y = std::max(0, block.mY); y + stamp.height <= bottom; ++y)
        for (int x = std::max(0, block.mX); x + stamp.width <= right; ++x) {
            size_t found = 0, i = 0;
            for (; i < n; ++i) {
                const Pixel p = image.At(x + stamp.dx[i], y + stamp.dy[i]);
                const Pixel& q = stamp.colour[i];
                found += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) <= near;
                if (i + 1 == FIRST_LOOK &&
                    static_cast<double>(found) < std::max(0.3, best.share - 0.2) * static_cast<double>(FIRST_LOOK))
                    break;
            }
            if (i < n)
                continue;
            const double share = static_cast<double>(found) / static_cast<double>(n);
            if (share > best.share)
                best = {share, x, y};
        }
    return best;
}

// Pixel for pixel, the help's copy of a picture is the game's within the
// rounding of two blendings; scaled, the two filters differ at edges. A
// picture may lie partly under another (a ball in the bucket).
constexpr int OWN_SIZE_NEAR = 12;
constexpr double OWN_SIZE_SHARE = 0.85;
constexpr int SCALED_NEAR = 40;
constexpr double SCALED_SHARE = 0.75;

// A key of the board's skin with its rim, as the board lifts it from the
// skin for the left hand; the camera's rim is cut at its column's edge.
constexpr int SKIN_KEY_W = 66;
constexpr int SKIN_KEY_H = 62;

class HelpPictures : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_HELP_ICONS_ID,
                    IMAGE_DLG_BLUEFRAME_ID,
                    IMAGE_MM_BUTTON_BLUE_ID,
                    IMAGE_MM_QUORLS_BUTTON_PURPLE_ID,
                    FONT_PLAINOUTLINE_ID,
                    FONT_OVERLOAD24GRAD_BLUE_ID,
                    FONT_OVERLOAD24GRAD_PURPLE_ID,
                    IMAGE_IP_BALLOFRAME_ID,
                    IMAGE_IP_FEVERMETER_FRAME_ID,
                    IMAGE_IP_FFWD_GLOW_BUTTON_ID,
                    IMAGE_INT_FIRE_ID,
                    IMAGE_INT_WHEEL_ID,
                    IMAGE_SCREENFRAMEFF_ID,
                    IMAGE_BALLPEG0_ID,
                    IMAGE_BRICK0_ID,
                    IMAGE_BALL_ID,
                    IMAGE_INT_FEVERMETER_ID,
                    IMAGE_BONUS_08_10000_ID,
                    IMAGE_LEVEL_CATCHERA_ID,
                    IMAGE_INT_FBFREEBALL_ID,
                    IMAGE_COINHEADS_ID,
                    IMAGE_CHARSEL_14_ONE_ID,
                    IMAGE_IP_SAVEBUTTON_ID,
                    IMAGE_CHR_CHARACTERS_ID,
                    IMAGE_TINYBLUERIBBON_ID,
                    IMAGE_BLUERIBBON_ID,
                    IMAGE_BALLPEGCB0_ID,
                    IMAGE_MAGICHAT_ID,
                    IMAGE_FIREBALL_ID,
                    IMAGE_BALLPEG1_ID,
                    IMAGE_BALLPEG2_ID,
                    IMAGE_BALLPEG3_ID,
                    IMAGE_BALLPEG4_ID,
                    IMAGE_BALLPEG5_ID,
                    IMAGE_BALLPEG6_ID,
                    IMAGE_BALLPEG7_ID,
                    IMAGE_BALLPEGCB1_ID,
                    IMAGE_BALLPEGCB3_ID,
                    IMAGE_BRICK1_ID,
                    IMAGE_BRICK2_ID,
                    IMAGE_INT_FEVERBARLITES_ID,
                    IMAGE_LEVEL_CATCHERB_ID,
                    IMAGE_LEVEL_CATCHERCOVER_ID,
                    IMAGE_LEVEL_LEFTBUMPER_ID,
                    IMAGE_INT_FBPOINTS_ID,
                    IMAGE_CHARSEL_15_TWO_ID,
                    IMAGE_TINYACEDRIBBON_ID,
                    IMAGE_DLG_ACEDRIBBON_ID,
                    FONT_BUTTON_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        ResourceManager* manager = sApp->mResourceManager;
        if (!manager->IsGroupLoaded("Help")) {
            ASSERT_TRUE(manager->LoadResources("Help"));
            ASSERT_TRUE(ExtractHelpResources(manager, true));
        }
        GalvorAppStaging::SetEveningTheme(*sApp, false);
        mContent = std::make_unique<HelpWidget>(sApp);
        mContent->Resize(0, 0, Tando::Layout().SCREEN_WIDTH - Tando::Layout().HELPSCREEN_SCROLL_INSET_W,
                         Tando::Layout().SCREEN_HEIGHT);
    }

    void TearDown() override
    {
        mContent.reset();
        RendererTest::TearDown();
    }

    static Image* Picture(int id)
    {
        Image* image = GetImageById(id);
        EXPECT_NE(image, nullptr) << id;
        return image;
    }

    // The thing as the board or a screen draws one of its pictures: a cel
    // at its own size or scaled.
    static GameThing Cel(const char* name, int id, int cel = 0, float scale = 1.0f)
    {
        Image* image = Picture(id);
        const TRect<int> src = image ? image->GetCelRect(cel) : TRect<int>();
        const int w = static_cast<int>(static_cast<float>(src.mWidth) * scale + 0.5f);
        const int h = static_cast<int>(static_cast<float>(src.mHeight) * scale + 0.5f);
        return {name,
                [image, src, w, h](Graphics* g) {
                    if (image)
                        g->DrawImage(image, TRect<int>(0, 0, w, h), src);
                },
                TRect<int>(0, 0, w, h), scale == 1.0f};
    }

    // The top rows of a tall cel whose pattern repeats down it, as much as a
    // panel has room to show.
    static GameThing CelTop(const char* name, int id, int rows)
    {
        Image* image = Picture(id);
        TRect<int> src = image ? image->GetCelRect(0) : TRect<int>();
        src.mHeight = std::min(src.mHeight, rows);
        return {name,
                [image, src](Graphics* g) {
                    if (image)
                        g->DrawImage(image, TRect<int>(0, 0, src.mWidth, src.mHeight), src);
                },
                TRect<int>(0, 0, src.mWidth, src.mHeight), true};
    }

    // A fever light as the meter stacks them: each one's top rows lie under
    // the next one up.
    static GameThing Lights()
    {
        Image* light = Picture(IMAGE_INT_FEVERMETER_ID);
        const int hidden = Tando::Layout().INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_MID_Y;
        return {"a fever light of the meter",
                [light](Graphics* g) {
                    if (light)
                        g->DrawImage(light, 0, 0);
                },
                TRect<int>(0, hidden, light ? light->GetWidth() : 0, light ? light->GetHeight() - hidden : 0), true};
    }

    // The speed-up key and the camera as the board draws them for the right
    // hand: its skin's columns at the screen's edges, the keys at its slots.
    static GameThing SpeedUpKey(bool held)
    {
        Image* column = Picture(IMAGE_IP_BALLOFRAME_ID);
        Image* glow = Picture(IMAGE_IP_FFWD_GLOW_BUTTON_ID);
        const int x = Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_X;
        const int y = Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_Y;
        return {held ? "the speed-up key held down" : "the speed-up key",
                [column, glow, held](Graphics* g) {
                    if (column)
                        g->DrawImage(column, 0, 0);
                    if (held && glow)
                        g->DrawImage(glow, Tando::Layout().BOARD_FFWD_RECT_EXTRA_X,
                                     Tando::Layout().BOARD_FFWD_RECT_EXTRA_Y);
                },
                TRect<int>(x - 1, y - 1, SKIN_KEY_W, SKIN_KEY_H), true};
    }

    static GameThing CameraKey()
    {
        Image* column = Picture(IMAGE_IP_FEVERMETER_FRAME_ID);
        const int columnX = column ? Tando::Layout().SCREEN_WIDTH - column->GetWidth() : 0;
        const int x = Tando::Layout().INTERFACE_MGR_BTN_COVER_X - 2 - columnX;
        const int y = Tando::Layout().INTERFACE_MGR_BTN_COVER_Y - 2;
        return {"the camera key",
                [column](Graphics* g) {
                    if (column)
                        g->DrawImage(column, 0, 0);
                },
                TRect<int>(x, y - 1, SKIN_KEY_W - 2, SKIN_KEY_H), true};
    }

    // The things' covering pixels: each drawn in a slot of its own, the
    // slots side by side over black and then over white.
    std::vector<Stamp> StampsOf(const std::vector<const GameThing*>& things)
    {
        struct Slot {
            int x, y;
        };
        std::vector<Slot> slots;
        int x = 0, y = 0, rowHeight = 0;
        for (const GameThing* thing : things) {
            if (x + thing->part.mWidth > Tando::Layout().SCREEN_WIDTH) {
                x = 0;
                y += rowHeight + 2;
                rowHeight = 0;
            }
            EXPECT_LE(y + thing->part.mHeight, Tando::Layout().SCREEN_HEIGHT) << "the stamps fill the screen";
            slots.push_back({x, y});
            x += thing->part.mWidth + 2;
            rowHeight = std::max(rowHeight, thing->part.mHeight);
        }
        PixelImage over[2];
        for (int k = 0; k < 2; ++k) {
            Wipe();
            if (k == 1) {
                mG.SetColor(Color::White);
                mG.FillRect(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
            }
            for (size_t i = 0; i < things.size(); ++i) {
                const TRect<int>& part = things[i]->part;
                Graphics g(mG);
                g.Translate(slots[i].x - part.mX, slots[i].y - part.mY);
                g.ClipRect(part);
                g.SetColor(Color::White);
                things[i]->draw(&g);
            }
            over[k] = Capture();
        }
        std::vector<Stamp> stamps;
        for (size_t t = 0; t < things.size(); ++t) {
            Stamp stamp;
            stamp.width = things[t]->part.mWidth;
            stamp.height = things[t]->part.mHeight;
            for (int py = 0; py < stamp.height; ++py)
                for (int px = 0; px < stamp.width; ++px) {
                    const Pixel a = over[0].At(slots[t].x + px, slots[t].y + py);
                    if (!(a == over[1].At(slots[t].x + px, slots[t].y + py)))
                        continue;
                    stamp.dx.push_back(px);
                    stamp.dy.push_back(py);
                    stamp.colour.push_back(a);
                }
            // Scattered, so that the first pixels of a place speak for all.
            std::vector<size_t> order(stamp.colour.size());
            std::iota(order.begin(), order.end(), size_t{0});
            std::shuffle(order.begin(), order.end(), std::mt19937(1));
            Stamp scattered = stamp;
            for (size_t i = 0; i < order.size(); ++i) {
                scattered.dx[i] = stamp.dx[order[i]];
                scattered.dy[i] = stamp.dy[order[i]];
                scattered.colour[i] = stamp.colour[order[i]];
            }
            stamps.push_back(std::move(scattered));
        }
        return stamps;
    }

    // The page's whole content, as the help's scroll view shows it a part at
    // a time, as one picture; written for a person to look at.
    PixelImage WholePage(int page)
    {
        mContent->SetCurPage(page);
        // Down to the gap under the last panel, as the help screen sizes it.
        const TRect<int> last = HelpWidget::GetPanelRect2(HelpWidget::GetPanelCount(page) - 1, page, page >= 9);
        const int height = last.mY + last.mHeight + Tando::Layout().HELPSCREEN_ICON_SPACING_W;
        const int width = mContent->mWidth;
        const int step = Tando::Layout().SCREEN_HEIGHT;
        PixelImage whole;
        whole.width = width;
        whole.height = height;
        whole.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int top = 0; top < height; top += step) {
            Wipe();
            mG.Translate(0, -top);
            mContent->Draw(&mG);
            mG.Translate(0, top);
            const PixelImage shot = Capture();
            for (int y = top; y < std::min(height, top + step); ++y)
                for (int x = 0; x < width; ++x)
                    whole.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                        shot.At(x, y - top);
        }
        const std::string name = "HelpPage" + std::string(page < 10 ? "0" : "") + std::to_string(page);
        EXPECT_FALSE(TandoTest::WriteScreenPicture(whole, name).empty()) << name;
        return whole;
    }

    struct Panel {
        int page, panel;
        const char* text; // what the panel's text names
        std::vector<GameThing> shown;
        std::vector<GameThing> absent;
    };

    // Each panel's picture shows the things it should and none it should
    // not; the pages are written as pictures.
    void ExpectPanels(const std::vector<Panel>& panels)
    {
        std::vector<const GameThing*> things;
        for (const Panel& p : panels)
            for (const std::vector<GameThing>* list : {&p.shown, &p.absent})
                for (const GameThing& thing : *list)
                    things.push_back(&thing);
        const std::vector<Stamp> stamps = StampsOf(things);
        std::map<int, PixelImage> pages;
        for (const Panel& p : panels)
            if (pages.find(p.page) == pages.end())
                pages[p.page] = WholePage(p.page);
        const TRect<int> cel = Res().IMAGE_HELP_ICONS->GetCelRect(0, 0);
        size_t t = 0;
        for (const Panel& p : panels) {
            SCOPED_TRACE("page " + std::to_string(p.page) + " panel " + std::to_string(p.panel) + ": " + p.text);
            const TRect<int> block(Tando::Layout().HELPSCREEN_SUMMARY_ICON_GAP_X,
                                   HelpWidget::GetPanelRect2(p.panel, p.page, p.page >= 9).mY, cel.mWidth, cel.mHeight);
            for (const std::vector<GameThing>* list : {&p.shown, &p.absent})
                for (const GameThing& thing : *list) {
                    const Stamp& stamp = stamps[t++];
                    ASSERT_GT(stamp.colour.size(), 20u) << thing.name;
                    const int near = thing.ownSize ? OWN_SIZE_NEAR : SCALED_NEAR;
                    const double enough = thing.ownSize ? OWN_SIZE_SHARE : SCALED_SHARE;
                    const Fit fit = BestFit(pages[p.page], block, stamp, near);
                    if (list == &p.shown)
                        EXPECT_GE(fit.share, enough)
                            << thing.name << " is not in the picture; "
                            << (fit.x < 0 ? std::string("nothing like it")
                                          : "most of it at (" + std::to_string(fit.x - block.mX) + ", " +
                                                std::to_string(fit.y - block.mY) + ")");
                    else
                        EXPECT_LT(fit.share, enough) << thing.name << " is in the picture, at (" << fit.x - block.mX
                                                     << ", " << fit.y - block.mY << ")";
                }
        }
    }

    std::unique_ptr<HelpWidget> mContent;
};

// Pages 1 to 8: every panel's picture beside its text. Page 5's pictures are
// the mode buttons the widget makes itself.
TEST_F(HelpPictures, EachPicturePanelShowsWhatItsTextNames)
{
    const GameThing orangePeg = Cel("an orange peg", IMAGE_BALLPEG1_ID);
    // The flash's words as the board holds them once won: the first level's lit cel.
    const GameThing freeBall = Cel("the free-ball flash's FREE BALL", IMAGE_INT_FBFREEBALL_ID, 1);
    const GameThing duelPoints = Cel("the duel's POINTS flash", IMAGE_INT_FBPOINTS_ID, 1);
    const GameThing bucket = Cel("the free-ball bucket", IMAGE_LEVEL_CATCHERA_ID);
    const GameThing playerOne = Cel("player one's badge", IMAGE_CHARSEL_14_ONE_ID);
    const GameThing playerTwo = Cel("player two's badge", IMAGE_CHARSEL_15_TWO_ID);
    const std::vector<Panel> panels = {
        {1, 0, "aim, then the FIRE button", {Cel("the FIRE button", IMAGE_INT_FIRE_ID)}, {}},
        {1, 1, "the fast forward button", {SpeedUpKey(false)}, {}},
        {1, 2, "the dial beside the board", {CelTop("the dial's ribs", IMAGE_INT_WHEEL_ID, 128)}, {}},
        {1,
         3,
         "the double tap's zoom",
         {Cel("the zoom frame's corner", IMAGE_SCREENFRAMEFF_ID, 0, 0.5f), Cel("a peg, close", IMAGE_BALLPEG0_ID)},
         {}},
        {2,
         0,
         "round and rectangular pegs",
         {Cel("a round peg", IMAGE_BALLPEG0_ID), Cel("a rectangular peg", IMAGE_BRICK0_ID)},
         {}},
        {2, 1, "orange pegs", {orangePeg, Cel("an orange brick", IMAGE_BRICK1_ID)}, {}},
        {2, 2, "the purple zid", {Cel("a purple peg", IMAGE_BALLPEG2_ID), Cel("a purple brick", IMAGE_BRICK2_ID)}, {}},
        {2, 3, "the green zids", {Cel("a green peg", IMAGE_BALLPEG3_ID)}, {}},
        {3, 0, "the pegs a shot hits", {Cel("a hit orange peg", IMAGE_BALLPEG5_ID, 0, 0.6f)}, {}},
        {3, 1, "the Fevermeter", {Lights(), Cel("the lit x2 mark", IMAGE_INT_FEVERBARLITES_ID)}, {}},
        {3, 2, "style points on a shot", {Cel("a hit orange peg", IMAGE_BALLPEG5_ID, 0, 0.6f)}, {}},
        {3,
         3,
         "the bonus buckets",
         {Cel("a bonus bucket", IMAGE_LEVEL_CATCHERB_ID), Cel("its value", IMAGE_BONUS_08_10000_ID)},
         {}},
        {4, 0, "the Free Ball Bucket", {bucket, freeBall}, {}},
        {4, 1, "a score's Free Ball", {freeBall}, {}},
        {4, 2, "the coin flip", {Cel("the coin", IMAGE_COINHEADS_ID)}, {}},
        {4, 3, "Duel Mode's style points, no free balls", {duelPoints, bucket, playerOne, playerTwo}, {freeBall}},
        {6, 0, "two players' turns", {playerOne, playerTwo}, {}},
        {6, 1, "the orange zid a shot must hit", {orangePeg}, {}},
        {6, 2, "Duel Mode's style points, no free balls", {duelPoints, bucket, playerOne, playerTwo}, {freeBall}},
        {6, 3, "the last orange zid", {Cel("a hit orange peg", IMAGE_BALLPEG5_ID)}, {}},
        {7, 0, "the Camera icon", {CameraKey()}, {SpeedUpKey(false)}},
        // A replay hurries under the right mouse button held over the board:
        // the speed-up key lies under its cover then, so it is not shown.
        {7,
         1,
         "the right mouse button held over the board",
         {Cel("the replayed ball", IMAGE_BALL_ID, 0, 0.75f), Cel("a hit orange peg", IMAGE_BALLPEG5_ID, 0, 0.6f)},
         {SpeedUpKey(true), SpeedUpKey(false), CameraKey()}},
        {7, 2, "saving replays", {Cel("the replay bar's save key", IMAGE_IP_SAVEBUTTON_ID)}, {CameraKey()}},
        {8,
         0,
         "any Zindle Master",
         {Cel("a master's card", IMAGE_CHR_CHARACTERS_ID, 1, 0.5f),
          Cel("another master's card", IMAGE_CHR_CHARACTERS_ID, 4, 0.5f)},
         {}},
        {8,
         1,
         "the blue ribbon",
         {Cel("the ribbon beside a cleared level", IMAGE_TINYBLUERIBBON_ID),
          Cel("the blue rosette", IMAGE_BLUERIBBON_ID, 0, 0.8f)},
         {Cel("the ace ribbon", IMAGE_TINYACEDRIBBON_ID)}},
        {8,
         2,
         "the Ace Score's ribbon",
         {Cel("the ribbon beside an aced level", IMAGE_TINYACEDRIBBON_ID),
          Cel("the ace rosette", IMAGE_DLG_ACEDRIBBON_ID, 0, 0.8f)},
         {Cel("the blue ribbon", IMAGE_TINYBLUERIBBON_ID)}},
        {8,
         3,
         "the options' colour-blind mode",
         {Cel("a colour-blind orange peg", IMAGE_BALLPEGCB1_ID), Cel("a colour-blind green peg", IMAGE_BALLPEGCB3_ID)},
         {}},
    };
    ExpectPanels(panels);
    // The game modes' page draws no sheet pictures; it is written all the same.
    WholePage(5);
}

// The pictures that copy a part of the game's screens wear its colours, not
// white: the main menu's Replays lettering and the options dialog's
// Colorblind label as the shared button font is coloured for a standard
// button and for a check box, and the level picker's cell outline.
TEST_F(HelpPictures, CopiedScreenPartsWearTheGamesColours)
{
    // The face of the button font's lettering (its second layer; the first
    // is the rim) in the set the game gives it.
    const auto letters = [](ButtonFontColor set) {
        SetButtonFontColor(set, 1.0f);
        auto* font = dynamic_cast<ImageFont*>(Res().FONT_BUTTON);
        if (font == nullptr || font->mFontData == nullptr || font->mFontData->mFontLayerList.size() < 2)
            return Color::Black;
        return std::next(font->mFontData->mFontLayerList.begin())->mColorMult;
    };
    // The level picker outlines the first pack's cells in gold.
    const Color cellOutline(0xEAC76A, 255);
    const int cellRim = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_H;
    struct Case {
        const char* what;
        int page, panel;
        Color colour;
        int least; // pixels of that colour in the picture
    };
    const Case cases[] = {
        {"the main menu's Replays lettering", 7, 2, letters(BUTTON_FONT_COLOR_STANDARD), 40},
        {"the options dialog's Colorblind label", 8, 3, letters(BUTTON_FONT_COLOR_LABEL), 60},
        // Beside the blue ribbon: the ace ribbon's gold is too near it.
        {"the level picker's cell outline", 8, 1, cellOutline, cellRim},
    };
    std::map<int, PixelImage> pages;
    const TRect<int> cel = Res().IMAGE_HELP_ICONS->GetCelRect(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (pages.find(c.page) == pages.end())
            pages[c.page] = WholePage(c.page);
        const PixelImage& page = pages[c.page];
        const int x0 = Tando::Layout().HELPSCREEN_SUMMARY_ICON_GAP_X;
        const int y0 = HelpWidget::GetPanelRect2(c.panel, c.page, false).mY;
        int found = 0;
        for (int y = y0; y < std::min(page.height, y0 + cel.mHeight); ++y)
            for (int x = x0; x < std::min(page.width, x0 + cel.mWidth); ++x) {
                const Pixel p = page.At(x, y);
                found += std::max({std::abs(p.r - c.colour.mRed), std::abs(p.g - c.colour.mGreen),
                                   std::abs(p.b - c.colour.mBlue)}) <= 16;
            }
        EXPECT_GE(found, c.least);
    }
}

// Pages 9 to 13: each style shot's picture shows the shot with the game's
// pegs, ball, bucket and powers.
TEST_F(HelpPictures, EachStyleShotShowsItsShot)
{
    const GameThing hitOrange = Cel("a hit orange peg", IMAGE_BALLPEG5_ID, 0, 0.6f);
    const GameThing hitBlue = Cel("a hit blue peg", IMAGE_BALLPEG4_ID, 0, 0.6f);
    const GameThing bucket = Cel("the free-ball bucket", IMAGE_LEVEL_CATCHERA_ID, 0, 0.6f);
    const GameThing ball = Cel("the ball", IMAGE_BALL_ID, 0, 0.75f);
    const GameThing pyramid = Cel("the pyramid's bumper", IMAGE_LEVEL_LEFTBUMPER_ID, 0, 0.6f);
    const std::vector<Panel> panels = {
        {9, 0, "FREE BALL SKILLS", {hitOrange, bucket}, {}},
        {9, 1, "LONG SHOT", {hitOrange, Cel("a hit purple peg", IMAGE_BALLPEG6_ID, 0, 0.6f)}, {}},
        {9, 2, "DOUBLE LONG SHOT", {hitOrange, Cel("a hit green peg", IMAGE_BALLPEG7_ID, 0, 0.6f)}, {}},
        {9, 3, "SUPER LONG SHOT", {hitOrange}, {}},
        {10, 0, "EXTREME SLIDE", {Cel("a hit peg of the slide", IMAGE_BALLPEG4_ID, 0, 0.4f)}, {}},
        {10, 1, "OFF THE WALL", {hitOrange}, {}},
        {10, 2, "KICK THE BUCKET", {hitOrange, bucket}, {}},
        {10, 3, "LUCKY BOUNCE", {bucket, ball}, {}},
        {11, 0, "MAD SKILLZ", {bucket, Cel("a ball of the row", IMAGE_BALL_ID, 0, 0.55f)}, {}},
        {11, 1, "CRAZY MAD SKILLZ", {bucket, Cel("a ball of the row", IMAGE_BALL_ID, 0, 0.55f)}, {}},
        {11, 2, "ORANGE ATTACK", {hitOrange, Cel("an orange peg", IMAGE_BALLPEG1_ID, 0, 0.6f)}, {}},
        {11, 3, "COOL CLEAR", {hitOrange, hitBlue}, {}},
        {12, 0, "MULTIBALL MADNESS", {hitOrange, ball}, {}},
        {12, 1, "FREE BALL FRENZY", {bucket, ball}, {}},
        {12, 2, "FLIPPER MANIAC", {hitBlue}, {}},
        {12, 3, "SHOCK IT TO ME", {Cel("a zapped peg", IMAGE_BALLPEG4_ID, 0, 0.45f)}, {}},
        {13, 0, "EYE OF THE PYRAMID", {bucket, pyramid}, {}},
        {13, 1, "PYRAMID PICKUP", {bucket, pyramid, ball}, {}},
        {13, 2, "HAT TRICK", {bucket, Cel("the Magic Hat", IMAGE_MAGICHAT_ID, 0, 0.7f)}, {}},
        {13,
         3,
         "HOT STUFF",
         {bucket, Cel("the bucket's cap", IMAGE_LEVEL_CATCHERCOVER_ID, 0, 0.6f),
          Cel("the Fireball", IMAGE_FIREBALL_ID, 0, 0.8f)},
         {}},
    };
    ExpectPanels(panels);
}

} // namespace
