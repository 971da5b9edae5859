// The rate prompt on the game's content: its column of answers, the cover
// fading in, each answer reaching the launch tracker, and its picture drawn
// on Mesa and written for a person to look at.

#include "Galvor/Results/RateViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Platform/TrackerFunctions.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GalvorAppStaging.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelImage;
using TandoTest::SumRGB;

namespace {

// Drives the rate prompt inside a real widget manager and checks what its updates, answers and
// drawing leave behind. Most tests act on the prompt held in mPrompt: SetUp adds it to the
// manager, the test calls Update or ButtonDepress directly, and TearDown removes it if no answer
// has done so. The last test has the application build its own prompt through ShowRateView.
// Preferences outlast a single answer, so the tests clear them or compare against a value read
// beforehand.
class RateViewControllerTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_DLG_DIALOGBOX_ID, IMAGE_DLG_BUTTON3_ID, IMAGE_DUNRO_WANTS_YOU_ID, IMAGE_RATE_SPEECH_BUBBLE_ID,
                    FONT_OVERLOAD24GRAD1_ID, FONT_OVERLOAD12_ID, FONT_PLAINOUTLINE_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the prompt would be built on an application that failed to start.
        if (HasFatalFailure())
            return;
        mPrompt = std::make_unique<RateViewController>(sApp);
        mPrompt->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        // The manager gets a plain pointer while mPrompt keeps ownership, so the widget must leave
        // the manager before mPrompt is reset.
        sApp->mWidgetManager->AddWidget(mPrompt.get());
    }

    void TearDown() override
    {
        // mPrompt is null when SetUp returned early, and mManager is null when an answer has
        // already closed the prompt.
        if (mPrompt && mPrompt->mManager != nullptr)
            mPrompt->mManager->RemoveWidget(mPrompt.get());
        mPrompt.reset();
        RendererTest::TearDown();
    }

    std::unique_ptr<RateViewController> mPrompt;
};

TEST_F(RateViewControllerTest, AnswersSitInOneColumnTenApart)
{
    // A button is one third of its picture's height. A picture 90 high would give h = 30 and tops
    // 0, 40 and 80 below the first button's.
    const int h = Res().IMAGE_DLG_BUTTON3->GetHeight() / 3;
    GalvorButton* buttons[] = {mPrompt->mRateNowButton, mPrompt->mRateLaterButton, mPrompt->mNoThanksButton};
    const wchar_t* labels[] = {L"Rate Now", L"Rate Later", L"No Thanks"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(buttons[k]->mId, k);
        EXPECT_EQ(buttons[k]->mLabel, labels[k]);
        EXPECT_EQ(buttons[k]->mX, Tando::Layout().RATE_BOX_BTN_X_OFFSET);
        EXPECT_EQ(buttons[k]->mY, Tando::Layout().RATE_BOX_Y + Tando::Layout().RATE_BOX_BTN_Y_OFFSET + k * (h + 10));
        EXPECT_EQ(buttons[k]->mHeight, h);
        EXPECT_EQ(buttons[k]->mParent, mPrompt.get());
    }
    // The mixed capitals and the double blank are the text's own.
    EXPECT_NE(mPrompt->mBodyText.find(L"AwEsomE?  WEll"), std::wstring::npos);
}

TEST_F(RateViewControllerTest, CoverFadesInOverTenUpdates)
{
    EXPECT_EQ(mPrompt->mOverlayAlpha, 0.0f);
    // Two updates past the tenth show that the value stops: i = 3 expects 30, while i = 10, 11 and
    // 12 all expect 100.
    for (int i = 1; i <= 12; ++i) {
        mPrompt->Update();
        EXPECT_EQ(mPrompt->mOverlayAlpha, static_cast<float>(std::min(i, 10) * 10)) << i;
    }
    EXPECT_EQ(mPrompt->mOverlayFading, 0.0f);
}

TEST_F(RateViewControllerTest, EachAnswerReachesTheTrackerAndClosesThePrompt)
{
    struct Case {
        int id;
        bool readyAfter;    // the prompt can come back
        bool launchesReset; // launch count back to 0
    };
    const Case cases[] = {
        {RateViewController::RATE_LATER_ID, true, true},
        {RateViewController::NO_THANKS_ID, false, false},
        {RateViewController::RATE_NOW_ID, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each answer from a tracker that has none yet.
        PreferencesStore::Application().Update([](PreferenceMap& values) {
            values.clear();
            return true;
        });
        // An empty store counts as ready, so a false result further down comes from the answer
        // just given.
        ASSERT_TRUE(IsAppReadyToRate());
        // The first case uses the prompt from SetUp; each later one needs a new prompt because the
        // answer before it took the old one out of the manager.
        if (mPrompt->mManager == nullptr) {
            mPrompt = std::make_unique<RateViewController>(sApp);
            sApp->mWidgetManager->AddWidget(mPrompt.get());
        }
        mPrompt->ButtonDepress(c.id);
        // Closing removes the prompt without destroying it, so its fields can still be read here.
        EXPECT_FALSE(mPrompt->mVisible);
        EXPECT_EQ(mPrompt->mManager, nullptr);
        // Out of the manager, the answers are off the prompt too.
        EXPECT_EQ(mPrompt->mRateNowButton->mParent, nullptr);
        EXPECT_EQ(IsAppReadyToRate(), c.readyAfter);
        if (c.launchesReset) {
            EXPECT_EQ(GetAppLaunchCount(), 0);
        }
    }
    // Other ids do nothing.
    mPrompt = std::make_unique<RateViewController>(sApp);
    // The last answer closed the previous prompt, so a fresh one is needed to show that 7, outside
    // the button ids 0 to 2, leaves it open.
    sApp->mWidgetManager->AddWidget(mPrompt.get());
    mPrompt->ButtonDepress(7);
    EXPECT_TRUE(mPrompt->mVisible);
    EXPECT_NE(mPrompt->mManager, nullptr);
}

TEST_F(RateViewControllerTest, PromptIsDrawnAndWrittenAsAPicture)
{
    // Ten updates bring the cover to its full 100 before the picture is taken.
    for (int i = 0; i < 10; ++i)
        mPrompt->Update();
    // The sums below are only compared with zero, so the screen is cleared first to keep earlier
    // drawing from satisfying them.
    mG.Clear();
    FlushGraphics();
    sApp->mWidgetManager->DrawScreen();
    const PixelImage image = Capture();
    // The character, the text area and the answers all show.
    EXPECT_GT(SumRGB(image, 60, 85, 100, 100), 0);
    EXPECT_GT(SumRGB(image, mPrompt->mTextRect.mX, mPrompt->mTextRect.mY, mPrompt->mTextRect.mWidth, 80), 0);
    GalvorButton* b = mPrompt->mNoThanksButton;
    // The sample is inset by 20 at the sides and 10 at top and bottom, which keeps it within the
    // button.
    EXPECT_GT(SumRGB(image, b->mX + 20, b->mY + 10, b->mWidth - 40, b->mHeight - 20), 0);
    const std::string path = (std::filesystem::current_path() / "RateViewController.png").string();
    ASSERT_TRUE(TandoTest::WritePicturePng(image, path)) << path;
    // file_size throws when the file is absent, so the write is asserted first.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
}

} // namespace

namespace {

TEST_F(RateViewControllerTest, TheApplicationShowsThePromptAsTheModalScreenAndCountsIt)
{
    // Starts at 0 in case no count is stored yet, which is why the result of this first read is
    // not checked.
    int before = 0;
    sApp->RegistryReadInteger("ShowedAppRaterCount", &before);
    // The prompt from SetUp is still in the manager, but this call makes a separate one held by
    // the application, and the checks below concern that one.
    sApp->ShowRateView();
    auto* prompt = dynamic_cast<RateViewController*>(GalvorAppStaging::CurRateView(*sApp));
    // The cast gives null for a missing prompt or another type, and the test must stop there
    // because the pointer is used below.
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(sApp->mWidgetManager->mBaseModalWidget, prompt);
    EXPECT_EQ(sApp->mWidgetManager->mFocusWidget, prompt);
    int after = 0;
    ASSERT_TRUE(sApp->RegistryReadInteger("ShowedAppRaterCount", &after));
    EXPECT_EQ(after, before + 1);

    // An answer closes it and the screens below take input again.
    prompt->ButtonDepress(RateViewController::RATE_LATER_ID);
    EXPECT_EQ(prompt->mManager, nullptr);
    EXPECT_EQ(sApp->mWidgetManager->mBaseModalWidget, nullptr);

    // A second showing replaces the first prompt.
    sApp->ShowRateView();
    EXPECT_NE(GalvorAppStaging::CurRateView(*sApp), nullptr);
    sApp->RegistryReadInteger("ShowedAppRaterCount", &after);
    EXPECT_EQ(after, before + 2);
    static_cast<RateViewController*>(GalvorAppStaging::CurRateView(*sApp))
        ->ButtonDepress(RateViewController::NO_THANKS_ID);
    // Runs the application's pending deletions before the fixture is torn down.
    sApp->ProcessSafeDeleteList();
}

} // namespace
