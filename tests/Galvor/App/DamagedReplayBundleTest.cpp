// Shared replays whose boards carry places far off the board or not numbers
// at all (a NaN peg, wall, hole, brick or ball; a ball or its track 1e30
// units above the board; a bolt to a peg 1e8 units away), played through the
// application on the generated bundle as the command line plays one: opened
// once the game has loaded and watched for 600 frames, each frame updated and
// drawn. Each is refused and the player told: a file whose layout is broken
// before any window opens (the command line's words) and over the menu; one
// whose shot's board holds such a value when the shot is shown, with the same
// notice over the menu and no replay left playing (its reader judges every
// place, speed and size). Were one to get past the readers, it must play to
// the end of its frames, never undefined, never a crash: the test says so
// before it fails.

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "Galvor/App/AppEntry.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Records/DialogIds.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "support/GalvorAppStaging.h"
#include "support/PlayBundleFixture.h"

using namespace Tando;

namespace {

class DamagedReplayPlay : public TandoTest::PlayBundleTest {
protected:
    // One frame as the shell presents it: an update, then the whole screen
    // drawn.
    static void Frame()
    {
        sApp->UpdateFrames();
        sGL->MakeMainFrameBufferCurrent();
        Tando::BeginFrame();
        sApp->mWidgetManager->DrawScreen();
        Tando::FlushGraphics();
    }
};

TEST_F(DamagedReplayPlay, EachIsRefusedAsDamagedAndNoneIsUndefinedWithItsBoardDrawn)
{
    const char* const names[] = {
        // Refused by its layout, before any float is read.
        "block-count-lowered-bytes-after-the-blocks.qvr",
        "replay-ball-y-minus1e30-touched-bucket.qvr",
        "replay-ball-track-y-minus1e30.qvr",
        "replay-ball-x-nan.qvr",
        "replay-pegs-at-nan.qvr",
        "replay-walls-bucket-hole-at-nan.qvr",
        "replay-brick-at-nan.qvr",
        "replay-bolt-to-peg-at-x-1e8.qvr",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = std::string(ZINDLE_FUZZ_REGRESSIONS "/ReplayFile/") + name;
        // What the command line says before it opens any window.
        const std::string problem = AppReplayProblem(path);
        GalvorAppStaging::SetLaunchReplayFile(*sApp, path);
        const bool loaded = sApp->mLoadingCompletedCalled;
        sApp->mLoadingCompletedCalled = true;
        sApp->ShowReplay(true);
        sApp->mLoadingCompletedCalled = loaded;
        ASSERT_TRUE(sApp->LaunchReplayFile().empty()) << "the replay was not opened";
        Board* board = sApp->CurBoard();
        const bool playing = board != nullptr && board->IsReplayPlaying();
        std::cout << name << ": "
                  << (!problem.empty() ? "refused before the window, " + problem
                      : playing        ? std::string("played")
                                       : std::string("refused when its shot was shown"))
                  << "\n";
        if (!problem.empty()) {
            EXPECT_EQ(problem, "it is damaged");
        }
        if (!playing) {
            Dialog* notice = sApp->GetDialog(DIALOG_REPLAY_LOAD_ERROR);
            ASSERT_NE(notice, nullptr) << "the player is not told";
            EXPECT_EQ(notice->mHeader, L"Replay Load Error");
            sApp->DialogButtonDepress(DIALOG_REPLAY_LOAD_ERROR, Dialog::ButtonIdYes);
        } else {
            ADD_FAILURE() << "taken as whole";
            for (int i = 0; i < 600; ++i)
                Frame();
        }
        CloseAllAndSettle();
    }
}

} // namespace
