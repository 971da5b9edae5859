// The loading screen on the generated bundle: the bar, completion and the
// play button, the ball and its sparks, the phrases, the play action without
// a profile, a failed load, the update-notice check, and its picture by day
// and by night.

#include "Galvor/Menus/LoadingScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/NewUserDialog.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Base/FrameCosts.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "Win32Fakery/Win32Emulation.h"
#include "support/GalvorAppStaging.h"
#include "support/GameBundleApp.h"
#include "support/LogCapture.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"
#include "support/Utf16FileFixture.h"

using namespace Tando;

namespace {

class LoadingScreenTest : public TandoTest::MenuBundleTest {
protected:
    static void SetUpTestSuite() { OpenMenus(); }

    void SetUp() override
    {
        MenuBundleTest::SetUp();
        if (HasFatalFailure())
            return;
        sApp->GetLoadingRun() = GalvorApp::LoadingRun();
        sApp->mLoadingCompletedCalled = false;
        sApp->mLoadingFailed = false;
    }

    void TearDown() override
    {
        sApp->mLoadingCompletedCalled = false;
        sApp->mLoadingFailed = false;
        MenuBundleTest::TearDown();
    }

    LoadingScreen* Show()
    {
        sApp->ShowLoadingScreen();
        return GalvorAppStaging::CurLoadingScreen(*sApp);
    }

    // Frames (a step and a drawing) until the start-up groups are bound, at
    // most `most`: how many it took, or -1.
    int FramesUntilStartedUp(int most)
    {
        for (int frame = 1; frame <= most; ++frame) {
            sApp->UpdateFrames();
            if (!sApp->StartupGroupsPending())
                return frame;
            DrawScreen();
        }
        return -1;
    }
    void Step(LoadingScreen* screen, int updates)
    {
        for (int i = 0; i < updates; ++i)
            screen->Update();
    }
};

TEST_F(LoadingScreenTest, LogoCurveRisesAndSettles)
{
    float a = 0, b = 0;
    ASSERT_TRUE(Solve2Eq(2500, 50, -410, 4900, 70, -350, a, b));
    EXPECT_NEAR(a, 0.16f, 1e-5);
    EXPECT_NEAR(b, -16.2f, 1e-4);
    float x = 7, y = 9;
    EXPECT_FALSE(Solve2Eq(1, 2, 3, 2, 4, 6, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    EXPECT_NEAR(LoadingScreen::LogoCurve(0), 490.0f, 1e-3);
    EXPECT_NEAR(LoadingScreen::LogoCurve(50), 80.0f, 1e-2);
    EXPECT_NEAR(LoadingScreen::LogoCurve(70), 140.0f, 1e-2);
}

TEST_F(LoadingScreenTest, BarWaitsForLoadingThenShowsThePlayButton)
{
    LoadingScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sApp->mWidgetManager->mFocusWidget, screen);
    Step(screen, 200);
    // The clock has barely moved: the bar rests low, no completion.
    EXPECT_LT(screen->mBarValue, 0.9999f + 1e-6f);
    EXPECT_EQ(screen->mCompletionCounter, 0);
    EXPECT_FALSE(screen->mPlayButton->mVisible);
    EXPECT_EQ(sApp->MusicSlot(), GalvorApp::MUSIC_OPENING);
    // A touch before the button shows does nothing.
    screen->MouseDown(10, 10, 1);
    EXPECT_EQ(sApp->GetDialog(10), nullptr);

    sApp->mLoadingCompletedCalled = true;
    int updates = 0;
    while (screen->mCompletionCounter == 0 && updates < 30) {
        screen->Update();
        ++updates;
    }
    EXPECT_LE(updates, 25);
    EXPECT_EQ(screen->mBarValue, 1.0f);
    EXPECT_EQ(screen->mLitLights, 25);
    EXPECT_TRUE(screen->mPlayButton->mVisible);
    // The menus' atlases are unpacked at completion.
    EXPECT_NE(Res().IMAGE_MM_BUTTON_BLUE, nullptr);
    EXPECT_NE(Res().IMAGE_CERTIFICATE, nullptr);
}

// The threads keep their frame costs from the first update after the first
// frame until the loading completes, or the screen goes first: play keeps
// none.
TEST_F(LoadingScreenTest, FrameCostsAreKeptOnlyWhileLoading)
{
    for (bool completes : {true, false}) {
        SCOPED_TRACE(completes ? "the loading completes" : "the screen goes first");
        sApp->mLoadingCompletedCalled = false;
        LoadingScreen* screen = Show();
        ASSERT_NE(screen, nullptr);
        Step(screen, 1);
        EXPECT_FALSE(FrameCosts::Recording()) << "before the first frame";
        DrawScreen();
        Step(screen, 1);
        EXPECT_TRUE(FrameCosts::Recording());
        DrawScreen();
        Step(screen, 1);
        EXPECT_TRUE(FrameCosts::Recording());
        if (completes) {
            sApp->mLoadingCompletedCalled = true;
            Step(screen, 1);
            DrawScreen();
            EXPECT_FALSE(FrameCosts::Recording()) << "the frame after the loading completed";
        }
        sApp->CleanupScreens(true, true);
        sApp->ProcessSafeDeleteList();
        EXPECT_FALSE(FrameCosts::Recording());
        SetUp(); // the screen released its pictures
    }
}

double sFakeSeconds = 0.0;

double FakeClock()
{
    return sFakeSeconds;
}

TEST_F(LoadingScreenTest, ElapsedTimeRunsOnAcrossTheCounterRestartOnRegainedFocus)
{
    sFakeSeconds = 1000.0;
    Win32Emulation::SetTimeSource(&FakeClock);
    Win32Emulation::SetGenesis();
    LoadingScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    screen->Update(); // the clock starts
    sFakeSeconds += 3.0;
    Step(screen, 20);
    const float before = screen->mBarValue;
    EXPECT_GT(before, 0.25f);
    // Back from the background: the tick counter counts from 0 again.
    sApp->LostFocus();
    sApp->GotFocus();
    sFakeSeconds += 0.5;
    Step(screen, 5);
    EXPECT_GE(screen->mBarValue, before);
    EXPECT_GT(screen->mLogoClock, 20);

    TandoTest::CaptureLog();
    sApp->mLoadingCompletedCalled = true;
    for (int i = 0; i < 30 && screen->mCompletionCounter == 0; ++i)
        screen->Update();
    const std::string log = TandoTest::GetCapturedLog();
    Win32Emulation::SetTimeSource(nullptr);
    Win32Emulation::SetGenesis();
    EXPECT_NE(log.find("ELAPSED = 3500\n"), std::string::npos) << log;
}

TEST_F(LoadingScreenTest, BallDropsBouncesOffTheLogoAndLeaves)
{
    LoadingScreen* screen = Show();
    screen->KeyChar(L'b');
    EXPECT_EQ(screen->mBallState, 1);
    int bounceAt = -1;
    int goneAt = -1;
    size_t mostSparks = 0;
    for (int i = 1; i <= 400 && goneAt < 0; ++i) {
        screen->Update();
        mostSparks = std::max(mostSparks, screen->mParticles.size());
        if (bounceAt < 0 && screen->mBallState == 2) {
            bounceAt = i;
            EXPECT_EQ(screen->mBumpTimer, 2); // set on the hit, counted once since
        }
        if (screen->mBallState == 3)
            goneAt = i;
    }
    EXPECT_GT(bounceAt, 0);
    EXPECT_GT(goneAt, bounceAt);
    EXPECT_GT(screen->mBallX, 860.0f);
    EXPECT_GT(mostSparks, 0u);
    // Sparks live 42 updates.
    Step(screen, 43);
    EXPECT_TRUE(screen->mParticles.empty());

    // 'b' again restarts the ball from its drop point.
    screen->KeyChar(L'b');
    EXPECT_EQ(screen->mBallState, 1);
    EXPECT_EQ(screen->mBallX, 205.0f);
    EXPECT_EQ(screen->mBallY, -20.0f);
}

TEST_F(LoadingScreenTest, PhrasesRunOneShuffledCycleAndRepeatIt)
{
    LoadingScreen* screen = Show();
    std::vector<std::wstring> seen;
    for (int i = 0; i < 2 * LoadingScreen::PHRASE_COUNT; ++i) {
        seen.push_back(screen->mPhrase);
        Step(screen, 300);
    }
    std::set<std::wstring> distinct(seen.begin(), seen.begin() + LoadingScreen::PHRASE_COUNT);
    EXPECT_EQ(distinct.size(), static_cast<size_t>(LoadingScreen::PHRASE_COUNT));
    for (int i = 0; i < LoadingScreen::PHRASE_COUNT; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], seen[static_cast<size_t>(i + LoadingScreen::PHRASE_COUNT)]);
    EXPECT_EQ(GetPhrase(0), L"Arranging the pegs...");
    EXPECT_EQ(GetPhrase(26), L"Bathing in sunshine...");
    EXPECT_EQ(GetPhrase(27), L"");
    EXPECT_EQ(GetPhrase(-1), L"");
}

TEST_F(LoadingScreenTest, PlayWithoutAProfileOpensTheNameDialog)
{
    LoadingScreen* screen = Show();
    sApp->mLoadingCompletedCalled = true;
    Step(screen, 30);
    ASSERT_TRUE(screen->mPlayButton->mVisible);
    screen->ButtonDepress(0);
    EXPECT_TRUE(screen->mPlayButton->mDisabled);
    NewUserDialog* dialog = dynamic_cast<NewUserDialog*>(sApp->GetDialog(10));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->mCertificate);
    EXPECT_EQ(GalvorAppStaging::CurLoadingScreen(*sApp), screen); // the screen stays
    // A touch elsewhere runs the action again: a new dialog replaces it.
    screen->MouseDown(5, 5, 1);
    EXPECT_NE(sApp->GetDialog(10), nullptr);
}

TEST_F(LoadingScreenTest, FailedLoadSaysSoAndNeverCompletes)
{
    LoadingScreen* screen = Show();
    sApp->mLoadingCompletedCalled = true;
    sApp->mLoadingFailed = true;
    Step(screen, 400);
    EXPECT_EQ(screen->mCompletionCounter, 0);
    EXPECT_FALSE(screen->mPlayButton->mVisible);
    EXPECT_EQ(screen->mPhrase, LoadingScreen::LoadFailedText());
    const TandoTest::PixelImage image = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "LoadingScreenFailed").empty());
}

TEST_F(LoadingScreenTest, UpdateNoticeArmsTheCountdownForANewerVersion)
{
    const std::string folder = GetDocumentsDir() + "net_content/";
    std::filesystem::create_directories(folder);
    PlayerInfo profile;
    profile.mId = 77;
    sApp->SetCurProfile(&profile);
    LoadingScreen* screen = Show();
    struct Case {
        const wchar_t* file; // null: no file
        const wchar_t* lastSeen;
        int countBefore;
        const wchar_t* wantVersion;
        int wantCount;
        const wchar_t* wantText;
    };
    const Case cases[] = {
        {L"version: 1.9\ntext_en: \"Get it now\"\n", L"1.10", 0, L"1.9", 3, L"Get it now"},
        {L"version: 1.10\n", L"1.9", 2, L"1.9", 1, L""},
        {L"version: 2.0\n", L"2.0", 1, L"2.0", 0, L""},
        {L"Notice \"n\"\n{\n    version: 3.0\n}\n", L"2.0", 0, L"3.0", 3, L""},
        {L"version: 4.0\ntext_fr: \"Nouveau\"\n", L"3.0", 0, L"4.0", 3, L""},
        {nullptr, L"4.0", 3, L"4.0", 2, L""},
        {L"}\nversion: 5.0\n", L"4.0", 1, L"4.0", 0, L""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder + "latestVersion.cfg");
        if (c.file) {
            ASSERT_TRUE(Utf16FileFixture::WriteUtf16(folder + "latestVersion.cfg", c.file));
        }
        profile.mUpdateVersion = c.lastSeen;
        profile.mUpdateNoticeCount = c.countBefore;
        profile.mUpdateMessage.clear();
        screen->CheckUpdateAvailible();
        const std::wstring where = c.file ? c.file : L"(no file)";
        EXPECT_EQ(profile.mUpdateVersion, c.wantVersion) << WStringToString(where);
        EXPECT_EQ(profile.mUpdateNoticeCount, c.wantCount) << WStringToString(where);
        EXPECT_EQ(profile.mUpdateMessage, c.wantText) << WStringToString(where);
        // Each change is on disk at once, not only at a normal close.
        PlayerInfo stored;
        stored.mId = profile.mId;
        stored.LoadDetails();
        EXPECT_EQ(stored.mUpdateVersion, c.wantVersion) << WStringToString(where);
        EXPECT_EQ(stored.mUpdateNoticeCount, c.wantCount) << WStringToString(where);
        EXPECT_EQ(stored.mUpdateMessage, c.wantText) << WStringToString(where);
    }
    sApp->SetCurProfile(nullptr);
}

TEST_F(LoadingScreenTest, PicturesByDayAndByNight)
{
    for (bool evening : {false, true}) {
        GalvorAppStaging::SetEveningTheme(*sApp, evening);
        sApp->GetLoadingRun() = GalvorApp::LoadingRun();
        LoadingScreen* screen = Show();
        sApp->mLoadingCompletedCalled = true;
        Step(screen, 180);
        ASSERT_TRUE(screen->mPlayButton->mVisible);
        const TandoTest::PixelImage image = DrawScreen();
        // The scene fills the screen: the top and the bar are not black.
        const TandoTest::Pixel sky = image.At(512, 40);
        EXPECT_GT(sky.r + sky.g + sky.b, 60);
        const TandoTest::Pixel bar =
            image.At(Tando::Layout().LOADING_START_BUTTON_X + 40, Tando::Layout().LOADING_START_BUTTON_Y + 30);
        EXPECT_GT(bar.r + bar.g + bar.b, 60);
        const std::string path =
            TandoTest::WriteScreenPicture(image, evening ? "LoadingScreenEvening" : "LoadingScreen");
        ASSERT_FALSE(path.empty());
        EXPECT_GT(std::filesystem::file_size(path), 20000u);
        sApp->CleanupScreens(true, true);
        sApp->ProcessSafeDeleteList();
        SetUp(); // the screen released its pictures
    }
}

TEST_F(LoadingScreenTest, FirstFrameNeedsOnlyItsOwnPicturesAndTheRestFollowsIt)
{
    ResourceManager* manager = sApp->mResourceManager;
    const bool loadOnThread = sApp->mLoadOnThread;
    sApp->mLoadOnThread = false; // the loading thread's start is only asked for
    for (bool evening : {false, true}) {
        SCOPED_TRACE(evening ? "evening" : "day");
        const char* group = evening ? "LoadQuorls" : "Load";
        GalvorAppStaging::SetEveningTheme(*sApp, evening);
        sApp->GetLoadingRun() = GalvorApp::LoadingRun();
        Step(Show(), 1);
        const TandoTest::PixelImage whole = DrawScreen();
        sApp->CleanupScreens(true, true);
        sApp->ProcessSafeDeleteList();

        // As Init leaves them: the start-up groups hold the first frame's pictures only.
        manager->DeleteResources("LoadCommon");
        manager->DeleteResources(group);
        sApp->LoadFirstFramePictures();
        EXPECT_NE(Res().IMAGE_LOAD_BREVANE, nullptr);
        EXPECT_EQ(evening ? Res().IMAGE_LOAD_QUORLS_BACK : Res().IMAGE_LOAD_BACK, nullptr);
        EXPECT_EQ(Res().IMAGE_LOAD_PLAYNOW, nullptr);
        EXPECT_EQ(Res().FONT_OVERLOAD16OUTLINE, nullptr);
        sApp->Start();
        EXPECT_TRUE(GalvorAppStaging::StartDeferred(*sApp));

        sApp->GetLoadingRun() = GalvorApp::LoadingRun();
        sApp->PlayMusic(-1, false); // no song asked for yet
        LoadingScreen* screen = Show();
        sApp->UpdateFrames();
        EXPECT_TRUE(sApp->StartupGroupsPending()) << "nothing more before the first frame";
        EXPECT_EQ(sApp->MusicSlot(), -1) << "the song waits for the music to load";
        const TandoTest::PixelImage first = DrawScreen();
        ASSERT_EQ(first.pixels.size(), whole.pixels.size());
        EXPECT_TRUE(first.pixels == whole.pixels) << "the first frame differs without the rest";
        const int w = Res().IMAGE_LOAD_BREVANE->GetWidth();
        const int h = Res().IMAGE_LOAD_BREVANE->GetHeight();
        EXPECT_GT(TandoTest::SumRGB(first, (1024 - w) / 2, (768 - h) / 2, w, h), 0) << "the maker's logo is drawn";

        // The next steps bring the rest, each at least one resource and no
        // more than fit in its share of a frame, then the music and its
        // song, then the loading thread's start.
        const int resources = manager->GetNumResources("LoadCommon") + manager->GetNumResources(group);
        const int steps = FramesUntilStartedUp(resources + 1);
        EXPECT_GE(steps, 1) << "still pending after a frame a resource";
        EXPECT_LE(steps, resources);
        EXPECT_FALSE(sApp->StartupGroupsPending());
        EXPECT_FALSE(GalvorAppStaging::StartDeferred(*sApp));
        EXPECT_EQ(sApp->MusicSlot(), GalvorApp::MUSIC_OPENING);
        EXPECT_TRUE(manager->IsGroupLoaded("LoadCommon"));
        EXPECT_TRUE(manager->IsGroupLoaded(group));
        EXPECT_NE(evening ? Res().IMAGE_LOAD_QUORLS_BACK : Res().IMAGE_LOAD_BACK, nullptr);
        ASSERT_NE(Res().IMAGE_LOAD_PLAYNOW, nullptr);
        EXPECT_EQ(screen->mPlayButton->mButtonImage, Res().IMAGE_LOAD_PLAYNOW) << "the play button takes its picture";
        EXPECT_EQ(screen->mPlayButton->mWidth, Res().IMAGE_LOAD_PLAYNOW->GetWidth());
        EXPECT_EQ(screen->mPlayButton->mX, Tando::Layout().LOADING_START_BUTTON_X);

        sApp->CleanupScreens(true, true);
        sApp->ProcessSafeDeleteList();
        SetUp(); // the screen released its pictures
    }
    sApp->mLoadOnThread = loadOnThread;
}

// The music player's opening and adding of songs, and what it is asked to
// play, in order.
class SongLog : public MusicInterface {
public:
    std::unique_ptr<OpenedSong> OpenMusic(int id, const std::string&) const override
    {
        mLog.push_back("open " + std::to_string(id));
        auto song = std::make_unique<Slot>();
        song->mId = id;
        return song;
    }
    bool AddMusic(std::unique_ptr<OpenedSong> song) override
    {
        mLog.push_back("add " + std::to_string(static_cast<Slot&>(*song).mId));
        return true;
    }
    using MusicInterface::PlayMusic;
    void PlayMusic(int id, int, float, float, bool) override { mLog.push_back("play " + std::to_string(id)); }
    struct Slot : OpenedSong {
        int mId = -1;
    };
    mutable std::vector<std::string> mLog;
};

// With the loading thread, the start-up groups and the songs load on it; a
// frame binds the groups and adds the songs, and the next ends the start-up:
// the opening song plays then.
TEST_F(LoadingScreenTest, LoadingThreadOpensTheSongsWithTheStartUpGroups)
{
    ResourceManager* manager = sApp->mResourceManager;
    MusicInterface* player = sApp->mMusicInterface;
    SongLog songs;
    sApp->mMusicInterface = &songs;
    const bool loadOnThread = sApp->mLoadOnThread;
    sApp->mLoadOnThread = false; // no real thread: the test does its work
    GalvorAppStaging::SetEveningTheme(*sApp, false);
    manager->DeleteResources("LoadCommon");
    manager->DeleteResources("Load");
    sApp->LoadFirstFramePictures();
    sApp->GetLoadingRun() = GalvorApp::LoadingRun();
    sApp->PlayMusic(-1, false);
    Show();
    sApp->UpdateFrames();
    DrawScreen();
    GalvorAppStaging::HandStartupToThread(*sApp);
    sApp->UpdateFrames();
    DrawScreen();
    EXPECT_TRUE(sApp->StartupGroupsPending()) << "the thread has not loaded them yet";

    songs.mLog.clear();
    sApp->LoadStartupGroupsForMain(); // the loading thread's first work
    ASSERT_EQ(songs.mLog.size(), 14u);
    EXPECT_EQ(songs.mLog.front(), "open 0");
    EXPECT_EQ(songs.mLog[1], "open 2");
    EXPECT_EQ(songs.mLog.back(), "open 14");
    EXPECT_EQ(Res().IMAGE_LOAD_BACK, nullptr) << "loaded, not bound";

    songs.mLog.clear();
    sApp->UpdateFrames();
    EXPECT_NE(Res().IMAGE_LOAD_BACK, nullptr);
    ASSERT_EQ(songs.mLog.size(), 14u);
    EXPECT_EQ(songs.mLog.front(), "add 0");
    EXPECT_EQ(songs.mLog.back(), "add 14");
    EXPECT_TRUE(sApp->StartupGroupsPending()) << "the opening song waits for the next frame";
    DrawScreen();

    songs.mLog.clear();
    sApp->UpdateFrames();
    EXPECT_FALSE(sApp->StartupGroupsPending());
    EXPECT_EQ(songs.mLog, std::vector<std::string>{"play 2"});
    EXPECT_EQ(sApp->MusicSlot(), GalvorApp::MUSIC_OPENING);
    EXPECT_TRUE(manager->IsGroupLoaded("Load"));

    sApp->mMusicInterface = player;
    sApp->mLoadOnThread = loadOnThread;
    sApp->CleanupScreens(true, true);
    sApp->ProcessSafeDeleteList();
    SetUp(); // the screen released its pictures
}

// The frame drawn as the window loses its focus (also the last one before a
// quit) loads nothing more and starts no loading thread; the first step with
// the focus back starts both.
TEST_F(LoadingScreenTest, RestOfTheStartUpWaitsWhileTheFocusIsAway)
{
    ResourceManager* manager = sApp->mResourceManager;
    const bool loadOnThread = sApp->mLoadOnThread;
    sApp->mLoadOnThread = false; // the loading thread's start is only asked for
    GalvorAppStaging::SetEveningTheme(*sApp, false);
    manager->DeleteResources("LoadCommon");
    manager->DeleteResources("Load");
    sApp->LoadFirstFramePictures();
    sApp->Start();
    ASSERT_TRUE(GalvorAppStaging::StartDeferred(*sApp));
    sApp->GetLoadingRun() = GalvorApp::LoadingRun();
    Show();
    sApp->UpdateFrames();
    DrawScreen();

    sApp->LostFocus();
    for (int step = 0; step < 3; ++step)
        sApp->UpdateFrames();
    EXPECT_TRUE(sApp->StartupGroupsPending());
    EXPECT_TRUE(GalvorAppStaging::StartDeferred(*sApp));
    EXPECT_FALSE(manager->IsGroupLoaded("LoadCommon"));
    EXPECT_EQ(Res().IMAGE_LOAD_BACK, nullptr);

    sApp->GotFocus();
    EXPECT_GE(FramesUntilStartedUp(manager->GetNumResources("LoadCommon") + manager->GetNumResources("Load")), 1);
    EXPECT_FALSE(sApp->StartupGroupsPending());
    EXPECT_FALSE(GalvorAppStaging::StartDeferred(*sApp));
    EXPECT_TRUE(manager->IsGroupLoaded("LoadCommon"));
    EXPECT_TRUE(manager->IsGroupLoaded("Load"));
    EXPECT_NE(Res().IMAGE_LOAD_BACK, nullptr);

    sApp->CleanupScreens(true, true);
    sApp->ProcessSafeDeleteList();
    sApp->mLoadOnThread = loadOnThread;
    SetUp(); // the screen released its pictures
}

} // namespace
