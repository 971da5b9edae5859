// The texts that teach the controls and the first power, as the game shows
// them on the generated bundle through the application's own update and
// draw: the Super Guide tip at a turn's start names the control the board
// offers then, and the first stage's third level opens on a page whose
// picture shows the power its text tells of. Each writes a picture for a
// person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/LevelInfo.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelImage;

namespace {

// Rows of the rectangle (cut to the picture) where a clearly green pixel
// shows: how many such pixels, and the first and last row holding one.
struct GreenRows {
    int pixels = 0;
    int top = -1, bottom = -1;
};

GreenRows FindGreen(const PixelImage& image, int x0, int y0, int w, int h)
{
    GreenRows found;
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
            const TandoTest::Pixel p = image.At(x, y);
            if (p.g <= 150 || p.g <= p.r + 40 || p.g <= p.b + 40)
                continue;
            ++found.pixels;
            if (found.top < 0)
                found.top = y;
            found.bottom = y;
        }
    return found;
}

class ControlTexts : public TandoTest::PlayBundleTest {
protected:
    // With the bundle's texts, as the game's start reads them.
    static void SetUpTestSuite()
    {
        PlayBundleTest::SetUpTestSuite();
        if (sApp != nullptr && sFailure.empty() && !sApp->LoadProperties())
            sFailure = "the bundle's properties could not be read";
    }

    void Drag(float x0, float y0, float x1, float y1)
    {
        Touch(x0, y0, 0);
        Step(1);
        for (int i = 1; i <= 4; ++i) {
            Touch(x0 + (x1 - x0) * static_cast<float>(i) / 4.0f, y0 + (y1 - y0) * static_cast<float>(i) / 4.0f, 1);
            Step(1);
        }
        Touch(x1, y1, 3);
    }
};

TEST_F(ControlTexts, TheSuperGuideTipNamesTheDragOnTheBoardThatTheTurnOffers)
{
    Board* board = StartToFirstAim();
    ASSERT_NE(board, nullptr);
    LogicMgr* rules = Rules();
    // Torvek's power with turns to come, as a green peg gives it; the shot
    // spends one, and the next turn starts with the tip.
    LogicMgrStaging::PowerTurns(*rules)[POWERUP_GUIDE][0] = 3;
    board->ButtonPress(2);
    board->ButtonDepress(2);
    ASSERT_TRUE(RunUntil([rules] { return rules->State() == LOGICSTATE_SHOT; }, 200));
    ASSERT_TRUE(RunToAiming());
    ASSERT_GT(LogicMgrStaging::PowerTurns(*rules)[POWERUP_GUIDE][0], 1);
    // The tip waits for the shot's texts to go; it comes in a box.
    auto shownTip = [board, rules] {
        FloatingText* t = board->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TurnTextId(*rules));
        return t != nullptr && t->mBackShade ? t : nullptr;
    };
    ASSERT_TRUE(RunUntil([&shownTip] { return shownTip() != nullptr; }, 600));
    FloatingText* tip = shownTip();
    const std::string text = tip->GetRawText();
    ASSERT_EQ(text.rfind("Super Guide Tip:", 0), 0u) << text;
    // The ball tube shows the balls, not the dial, at a turn's start (the
    // dial comes only after a replay or in a continued game), and the shell
    // sends no mouse wheel: the tip names the drag on the board, which aims
    // at every turn.
    EXPECT_EQ(board->BallotronPanel(), 0);
    EXPECT_NE(text.find("Drag"), std::string::npos) << text;
    EXPECT_NE(text.find("board"), std::string::npos) << text;
    for (const char* absent : {"wheel", "dial", "arrow"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in " << text;

    // The tip shows once its wait is over, in a box under the launcher.
    ASSERT_TRUE(RunUntil([tip] { return tip->mAge > tip->mFadeInTicks; }, 200));
    const PixelImage shown = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "SuperGuideTip").empty());
    const int id = tip->mId;
    const float age = static_cast<float>(tip->mAge);
    board->GetFloatingTextMgr()->EraseText(id);
    const PixelImage bare = DrawScreen();
    EXPECT_GT(TandoTest::CountChanged(shown, bare, 0, 0, shown.width, shown.height), 2000) << "age " << age;

    // What it says works while it shows: a drag across the board turns the
    // aim toward the finger.
    const float before = rules->AimAngle();
    Drag(300.0f, 420.0f, 700.0f, 440.0f);
    EXPECT_GT(std::abs(rules->AimAngle() - before), 0.2f);
}

TEST_F(ControlTexts, TheThirdLevelOpensOnAPageShowingThePowerItTellsOf)
{
    mProfile->SetmMaxStage(0);
    mProfile->SetmMaxLevel(2);
    mProfile->SetmLastStageStage(0);
    mProfile->SetmLastStageLevel(2);
    Board* board = StartAdventure();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(sApp->CurStage(), 0);
    ASSERT_EQ(sApp->CurLevel(), 2);
    const LevelInfo* level = sApp->GetCurLevelInfo();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->mIntroTitle, L"Powers");
    EXPECT_NE(level->mIntroText.find(L"green peg"), std::wstring::npos);
    EXPECT_NE(level->mIntroText.find(L"guide"), std::wstring::npos);

    ASSERT_TRUE(RunUntil([] { return Intro() != nullptr; }));
    StageDialog* intro = Intro();
    EXPECT_EQ(intro->mPagesLeft, 0);
    EXPECT_EQ(intro->GetIntroPicture(), Res().IMAGE_DLG_INSTRUCTIONS3);
    Step(100);
    const PixelImage shown = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "PowersIntro").empty());
    // The page's picture, under the header and left of its text: green of
    // the power's lit peg and of its guide, which runs from under the
    // launcher down past the pegs to the foot of the picture's field.
    const TRect<int> page = intro->GetPageRect();
    const GreenRows green = FindGreen(shown, intro->mX + page.mX, intro->mY + page.mY,
                                      Tando::Layout().STAGE_DIALOG_TEXT_RECT_X - page.mX, page.mHeight);
    EXPECT_GT(green.pixels, 200) << "no green on the page";
    EXPECT_GT(green.bottom - green.top, 80) << green.top << " to " << green.bottom;
}

} // namespace
