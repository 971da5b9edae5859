// The texts that say where a control of the board stands, held against the
// real board drawn with each hand setting on the generated bundle: the help's
// fever meter and camera panels and the replays notice; and the replay's end,
// which names the replay bar's buttons in colours, held against the bundle's
// buttons. Help page 3 and the board are written as pictures for each hand,
// for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Results/HelpScreen.h"
#include "Galvor/Results/HelpWidget.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayBundleFixture.h"
#include "support/RecordingFont.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::ChangedExtent;
using TandoTest::Extent;
using TandoTest::PixelImage;
namespace fs = std::filesystem;

namespace {

constexpr int TIP_DIALOG = 14;
constexpr int REPLAYS_TIP = 9;

// The words of the sentence of `text` that names `thing`, in lower case,
// without the colour marks; empty when no sentence names it.
std::vector<std::wstring> SentenceWords(const std::wstring& text, const std::wstring& thing)
{
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == L'^' ? text.find(L'^', i + 1) : std::wstring::npos;
        if (close != std::wstring::npos && close - i <= 7) {
            i = close;
            continue;
        }
        plain += text[i];
    }
    const size_t at = plain.find(thing);
    if (at == std::wstring::npos)
        return {};
    const std::wstring ends = L".!?\n";
    const size_t start = plain.find_last_of(ends, at);
    const size_t end = plain.find_first_of(ends, at);
    const std::wstring sentence = plain.substr(
        start == std::wstring::npos ? 0 : start + 1,
        end == std::wstring::npos ? std::wstring::npos : end - (start == std::wstring::npos ? 0 : start + 1));
    std::vector<std::wstring> words(1);
    for (wchar_t c : sentence) {
        if (std::iswalpha(c))
            words.back() += static_cast<wchar_t>(std::towlower(c));
        else if (!words.back().empty())
            words.emplace_back();
    }
    return words;
}

// The place words of the sentence naming `thing` that the drawn extent does
// not bear out on a screen of the given size; empty when all hold.
std::wstring UntruePlaces(const std::wstring& text, const std::wstring& thing, const Extent& drawn, int w, int h)
{
    std::wstring untrue;
    for (const std::wstring& word : SentenceWords(text, thing)) {
        const bool holds = word == L"left"     ? drawn.right < w / 2
                           : word == L"right"  ? drawn.left >= w / 2
                           : word == L"top"    ? drawn.bottom < h / 2
                           : word == L"bottom" ? drawn.top >= h / 2
                                               : true;
        if (!holds)
            untrue += word + L" ";
    }
    return untrue;
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class HelpPlaces : public TandoTest::PlayBundleTest {
protected:
    void SetUp() override
    {
        PlayBundleTest::SetUp();
        if (HasFatalFailure())
            return;
        fs::remove_all(ReplayFile::Folder());
    }

    void TearDown() override
    {
        mProfile->SetLeftHanded(false);
        PlayBundleTest::TearDown();
        fs::remove_all(ReplayFile::Folder());
    }

    // The first level at its first aim with the options' hand setting.
    Board* AimWith(bool leftHanded)
    {
        mProfile->SetLeftHanded(leftHanded);
        Board* board = StartToFirstAim();
        if (board)
            Step(120); // the covers and score pods come to rest
        return board;
    }

    static void LeaveBoard()
    {
        sApp->ShowMainMenu();
        Step(120);
        sApp->ProcessSafeDeleteList();
    }

    // The words of the help page's panel as the page lays them out.
    std::wstring PanelWords(HelpWidget* help, int page, int panel)
    {
        help->SetCurPage(page);
        std::vector<TandoTest::DrawnText> drawn;
        TandoTest::RecordingFont font(&drawn);
        TandoTest::FontSwap swap({&Res().FONT_PLAINOUTLINE}, &font);
        Wipe();
        help->Draw(&mG);
        const TRect<int> rect = HelpWidget::GetPanelRect2(panel, page, false);
        std::wstring words;
        for (const TandoTest::DrawnText& d : drawn)
            if (d.y >= rect.mY && d.y < rect.mY + rect.mHeight)
                words += (words.empty() ? L"" : L" ") + d.text;
        return words;
    }

    // The help screen over the board, on the page, as a picture.
    HelpScreen* ShowHelp(int page)
    {
        sApp->ShowHelpScreen(false, true);
        auto* screen = dynamic_cast<HelpScreen*>(sApp->CurHelpScreen());
        if (!screen)
            return nullptr;
        Step(60); // it slides on
        screen->mContent->SetCurPage(page);
        screen->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        return screen;
    }

    static void EndHelp()
    {
        sApp->EndHelpScreen();
        sApp->ProcessSafeDeleteList();
    }
};

// Help page 3 names the fever meter's side: the board draws its lights and
// multiplier marks there with either hand.
TEST_F(HelpPlaces, PageThreeNamesTheSideTheFeverMeterIsDrawnOn)
{
    const int w = Tando::Layout().SCREEN_WIDTH, h = Tando::Layout().SCREEN_HEIGHT;
    for (bool leftHanded : {false, true}) {
        SCOPED_TRACE(leftHanded ? "left-handed" : "right-handed");
        const std::string hand = leftHanded ? "LeftHanded" : "RightHanded";
        Board* board = AimWith(leftHanded);
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->ReplayRect().mX < board->SpeedUpRect().mX, leftHanded);

        // A dozen orange pegs gone, so the meter shows lights too.
        LogicMgr& rules = *board->GetLogicMgr();
        auto& goals = LogicMgrStaging::LeftGoalPegs(rules);
        const auto kept = goals;
        for (int i = 0; i < 12 && !goals.empty(); ++i)
            goals.erase(goals.begin());
        const PixelImage drawn = DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(drawn, "FeverMeter" + hand).empty());
        // The same screen without the meter's lights and marks shows where
        // they stood.
        std::vector<std::pair<Image**, Image*>> meter;
        for (Image** slot : {&Res().IMAGE_INT_FEVERBARS, &Res().IMAGE_INT_FEVERMETER, &Res().IMAGE_INT_FEVERMETERTOP,
                             &Res().IMAGE_INT_FEVERMETERBOTTOM}) {
            ASSERT_NE(*slot, nullptr);
            meter.emplace_back(slot, *slot);
            *slot = nullptr;
        }
        const PixelImage without = DrawScreen();
        for (auto& [slot, image] : meter)
            *slot = image;
        goals = kept;
        const Extent feverMeter = ChangedExtent(drawn, without);
        ASSERT_FALSE(feverMeter.Empty());
        EXPECT_GT(feverMeter.bottom - feverMeter.top, h / 3) << "the lights' column";

        HelpScreen* screen = ShowHelp(3);
        ASSERT_NE(screen, nullptr);
        const PixelImage page = DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(page, "HelpPage3" + hand).empty());
        const std::wstring words = PanelWords(screen->mContent, 3, 1);
        EndHelp();
        ASSERT_NE(words.find(L"Fevermeter"), std::wstring::npos) << Narrow(words);
        EXPECT_EQ(UntruePlaces(words, L"Fevermeter", feverMeter, w, h), L"")
            << Narrow(words) << "\nthe meter is drawn from x " << feverMeter.left << " to " << feverMeter.right;
        LeaveBoard();
    }
}

// The help's replay panel and the replays notice say where the camera is:
// where the board draws the camera key under its cover and takes its touch,
// with either hand.
TEST_F(HelpPlaces, TheCameraTextsNameWhereTheBoardDrawsTheCamera)
{
    const int w = Tando::Layout().SCREEN_WIDTH, h = Tando::Layout().SCREEN_HEIGHT;
    for (bool leftHanded : {false, true}) {
        SCOPED_TRACE(leftHanded ? "left-handed" : "right-handed");
        Board* board = AimWith(leftHanded);
        ASSERT_NE(board, nullptr);
        InterfaceMgr& overlay = *board->GetInterfaceMgr();
        // The camera key bare and under its shut cover.
        overlay.SetReplayCover(0);
        const PixelImage open = DrawScreen();
        overlay.SetReplayCover(10);
        const PixelImage shut = DrawScreen();
        overlay.SetReplayCover(0);
        EXPECT_FALSE(
            TandoTest::WriteScreenPicture(open, leftHanded ? "CameraLeftHanded" : "CameraRightHanded").empty());
        const Extent camera = ChangedExtent(open, shut);
        ASSERT_FALSE(camera.Empty());
        const TRect<int> touch = board->ReplayRect();
        EXPECT_TRUE(touch.Contains((camera.left + camera.right) / 2, (camera.top + camera.bottom) / 2))
            << "the camera's touch area holds the drawn key";

        struct Text {
            const char* name;
            std::wstring words;
        };
        std::vector<Text> texts;
        HelpScreen* screen = ShowHelp(7);
        ASSERT_NE(screen, nullptr);
        texts.push_back({"help page 7", PanelWords(screen->mContent, 7, 0)});
        EndHelp();
        // The notice as the main menu's Replays button shows it, with no
        // replay saved (its own text) and with one.
        for (bool saved : {false, true}) {
            fs::remove_all(ReplayFile::Folder());
            if (saved) {
                fs::create_directories(ReplayFile::Folder());
                std::ofstream(ReplayFile::PathForId(1000)) << "x";
            }
            mProfile->mTipsMask = 0;
            sApp->KillDialog(TIP_DIALOG);
            ASSERT_TRUE(sApp->DoTipDialog(REPLAYS_TIP));
            auto* tip = dynamic_cast<GalvorDialog*>(sApp->GetDialog(TIP_DIALOG));
            ASSERT_NE(tip, nullptr);
            texts.push_back({saved ? "replays notice" : "replays notice, none saved", tip->mLines});
            sApp->KillDialog(TIP_DIALOG);
        }
        for (const Text& t : texts) {
            SCOPED_TRACE(t.name);
            ASSERT_NE(t.words.find(L"Camera"), std::wstring::npos) << Narrow(t.words);
            EXPECT_EQ(UntruePlaces(t.words, L"Camera", camera, w, h), L"")
                << Narrow(t.words) << "\nthe camera is drawn at x " << camera.left << " to " << camera.right;
        }
        LeaveBoard();
    }
}

// The replay's end names the replay bar's buttons each in a colour of its
// own: the colour of the button the bundle draws, so that the player looks
// for the right one (the blue one is Save).
TEST_F(HelpPlaces, TheReplaysEndNamesEachButtonInTheColourItIsDrawn)
{
    // The text as the bundle's table gives it, as the game loads it.
    ASSERT_TRUE(sApp->LoadProperties());
    const std::wstring text = sApp->mLocTable.GetString(717, L"");
    ASSERT_NE(text.find(L"Button"), std::wstring::npos) << Narrow(text);
    // The hue of a colour, in degrees; -1 for a grey.
    const auto hueOf = [](int r, int g, int b) {
        const int hi = std::max({r, g, b});
        const int chroma = hi - std::min({r, g, b});
        if (chroma < 60)
            return -1.0;
        double hue = hi == r   ? 60.0 * (g - b) / chroma
                     : hi == g ? 120.0 + 60.0 * (b - r) / chroma
                               : 240.0 + 60.0 * (r - g) / chroma;
        return hue < 0 ? hue + 360.0 : hue;
    };
    const struct {
        const wchar_t* name;
        Image* picture;
    } buttons[] = {{L"Stop Button", Res().IMAGE_IP_STOPBUTTON}, {L"Play Button", Res().IMAGE_IP_PLAYBUTTON}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(Narrow(button.name));
        ASSERT_NE(button.picture, nullptr);
        // "^RRGGBB^Name"
        const size_t at = text.find(button.name);
        ASSERT_TRUE(at != std::wstring::npos && at >= 8 && text[at - 1] == L'^' && text[at - 8] == L'^')
            << Narrow(text);
        const unsigned long rgb = std::stoul(text.substr(at - 7, 6), nullptr, 16);
        const double named =
            hueOf(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
        ASSERT_GE(named, 0.0) << "a colour, not a grey";
        // The button at rest as the bar draws it: its coloured pixels.
        Wipe();
        mG.DrawImageCel(button.picture, 0, 0, 0);
        const PixelImage drawn = Capture();
        const TRect<int> cel = button.picture->GetCelRect(0, 0);
        int coloured = 0, near = 0;
        for (int y = 0; y < cel.mHeight; ++y)
            for (int x = 0; x < cel.mWidth; ++x) {
                const TandoTest::Pixel p = drawn.At(x, y);
                const double hue = hueOf(p.r, p.g, p.b);
                if (hue < 0)
                    continue;
                ++coloured;
                const double apart = std::abs(hue - named);
                near += std::min(apart, 360.0 - apart) <= 30.0;
            }
        ASSERT_GT(coloured, 0);
        EXPECT_GT(static_cast<double>(near) / coloured, 0.8)
            << "named in hue " << named << "; " << near << " of " << coloured << " coloured pixels near it";
    }
}

} // namespace
