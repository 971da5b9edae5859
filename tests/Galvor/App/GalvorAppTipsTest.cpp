// The tip notices on the generated bundle: when the replays tip shows (a new
// tip, or again while no replay exists), its two texts, where it stands,
// what answering it does, the main menu's Replays button going through it,
// and its picture for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/ReplayFileDialog.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
namespace fs = std::filesystem;

namespace {

constexpr int TIP_DIALOG = 14;
constexpr int REPLAYS_TIP = 9;
constexpr const wchar_t* NO_REPLAYS = L"You don't have any saved replays";

class AppTips : public TandoTest::AppProfileTest {
protected:
    AppTips()
        : AppProfileTest("Tia")
    {
    }

    void SetUp() override
    {
        AppProfileTest::SetUp();
        if (HasFatalFailure())
            return;
        fs::remove_all(ReplayFile::Folder());
    }

    void TearDown() override
    {
        AppProfileTest::TearDown();
        fs::remove_all(ReplayFile::Folder());
    }

    static void SaveAReplay()
    {
        fs::create_directories(ReplayFile::Folder());
        std::ofstream(ReplayFile::PathForId(1000)) << "x";
    }

    static GalvorDialog* Tip() { return dynamic_cast<GalvorDialog*>(sApp->GetDialog(TIP_DIALOG)); }
};

TEST_F(AppTips, TheReplaysTipShowsWhenNewAndAgainWhileNoReplayExists)
{
    struct Case {
        const char* name;
        bool profile;
        int tip;
        bool alreadyHad; // the profile had the tip before
        bool replays;
        bool shown;
        bool noReplaysText;
    };
    const Case cases[] = {
        {"no profile", false, REPLAYS_TIP, false, false, false, false},
        {"first visit, no replay", true, REPLAYS_TIP, false, false, true, true},
        {"first visit, a replay", true, REPLAYS_TIP, false, true, true, false},
        {"later visit, no replay", true, REPLAYS_TIP, true, false, true, true},
        {"later visit, a replay", true, REPLAYS_TIP, true, true, false, false},
        {"a tip without a notice", true, 3, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sApp->KillDialog(TIP_DIALOG);
        fs::remove_all(ReplayFile::Folder());
        if (c.replays)
            SaveAReplay();
        mProfile->mTipsMask = c.alreadyHad ? 1u << c.tip : 0u;
        sApp->SetCurProfile(c.profile ? mProfile : nullptr);

        EXPECT_EQ(sApp->DoTipDialog(c.tip), c.shown);
        if (c.profile) {
            EXPECT_TRUE(mProfile->IsTipSet(c.tip));
        }
        GalvorDialog* tip = Tip();
        ASSERT_EQ(tip != nullptr, c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(tip->mValue, REPLAYS_TIP);
        EXPECT_EQ(tip->mHeader, L"Replays");
        EXPECT_NE(tip->mLines.find(L"^00FF00^Camera^oldclr^"), std::wstring::npos);
        EXPECT_EQ(tip->mLines.find(NO_REPLAYS) != std::wstring::npos, c.noReplaysText);
        EXPECT_EQ(tip->mButtonMode, Dialog::ButtonsFooter);
        // At the tip's width, centred, sliding in from above; the footer
        // button fitted to its label.
        EXPECT_EQ(tip->mWidth, Tando::Layout().DIALOG_REPLAY_TIP_WIDTH);
        EXPECT_EQ(tip->mX, sApp->mWidth / 2 - Tando::Layout().DIALOG_REPLAY_TIP_WIDTH / 2);
        EXPECT_TRUE(tip->IsScrolling());
        DialogButton* ok = tip->mYesButton;
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->mLabel, L"Ok");
        EXPECT_EQ(ok->mWidth, std::max(ok->mFont->StringWidth(ok->mLabel) + Tando::Layout().GALVOR_DIALOG_YES_BUTTON_W,
                                       Tando::Layout().GALVOR_DIALOG_YES_BUTTON_MIN_W));
    }
}

TEST_F(AppTips, AnsweringTheTipOpensTheBrowserOnlyWhenAReplayExists)
{
    for (bool replays : {false, true}) {
        SCOPED_TRACE(replays);
        sApp->KillDialog(ReplayFileDialog::DIALOG_ID);
        fs::remove_all(ReplayFile::Folder());
        mProfile->mTipsMask = 0;
        ASSERT_TRUE(sApp->DoTipDialog(REPLAYS_TIP));
        GalvorDialog* tip = Tip();
        ASSERT_NE(tip, nullptr);
        // A replay saved while the notice is up counts when it is answered.
        if (replays)
            SaveAReplay();
        tip->ButtonDepress(Dialog::ButtonIdYes);
        EXPECT_EQ(sApp->GetDialog(TIP_DIALOG), nullptr);
        EXPECT_TRUE(tip->mLeaving);
        EXPECT_EQ(sApp->GetDialog(ReplayFileDialog::DIALOG_ID) != nullptr, replays);
        for (int i = 0; i < 120; ++i)
            sApp->UpdateFrames();
        sApp->ProcessSafeDeleteList();
    }
    // With no notice up an answer does nothing.
    sApp->FinishTipDialog(true);
    EXPECT_EQ(sApp->GetDialog(TIP_DIALOG), nullptr);
}

TEST_F(AppTips, TheReplaysButtonShowsTheTipOnTheFirstVisitAndTheBrowserAfter)
{
    SaveAReplay();
    sApp->ShowMainMenu();
    ASSERT_NE(sApp->CurMainMenu(), nullptr);
    sApp->ViewReplaysWithTip();
    ASSERT_NE(Tip(), nullptr);
    EXPECT_NE(sApp->CurMainMenu(), nullptr); // the menu stays under the notice
    EXPECT_EQ(sApp->GetDialog(ReplayFileDialog::DIALOG_ID), nullptr);
    for (int i = 0; i < 120; ++i)
        sApp->UpdateFrames();
    const TandoTest::PixelImage image = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "tip_notice_replays").empty());
    // The notice's fill is drawn: a block inside its frame is lit.
    long lit = 0;
    const int x0 = Tip()->mX + Tip()->mContentInsets.mLeft + 40;
    const int y0 = Tip()->mY + Tip()->mHeight / 2;
    for (int y = y0; y < y0 + 20; ++y)
        for (int x = x0; x < x0 + 20; ++x) {
            const TandoTest::Pixel p = image.At(x, y);
            lit += p.r + p.g + p.b;
        }
    EXPECT_GT(lit / 400, 60);

    Tip()->ButtonDepress(Dialog::ButtonIdYes);
    EXPECT_NE(sApp->GetDialog(ReplayFileDialog::DIALOG_ID), nullptr);
    sApp->KillDialog(ReplayFileDialog::DIALOG_ID);

    // The second visit, with a replay saved, goes straight to the browser.
    sApp->ShowMainMenu();
    sApp->ViewReplaysWithTip();
    EXPECT_EQ(Tip(), nullptr);
    EXPECT_NE(sApp->GetDialog(ReplayFileDialog::DIALOG_ID), nullptr);
}

} // namespace
