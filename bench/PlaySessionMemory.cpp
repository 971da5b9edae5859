// Resident memory of the game played the way a player plays it, headless:
// the shell's start-up road on the generated bundle with a test clock, a new
// profile, twelve adventure levels in a row played to their ends, won or
// lost (the computer's shot search aims each of the player's turns, the
// player fires and taps on, through the trophy room and the story at a
// stage's end),
// then quick play with its replay saved, a duel against the computer, a
// challenge, the saved replay watched from the browser and the trophy room.
// Frames run as fast as they go; each drawn frame moves the clock 0.1 s, the
// most the frame driver steps at once (ten update steps a frame).
//
// Prints the resident set (VmRSS), its anonymous and file-backed parts, the
// heap in use and the bytes of the shared pictures' textures after start-up,
// at the menu (as it arrives and once the screens it replaced have gone), on
// the board, at the results, after each level, at the level picker, after
// each mode and in the trophy room, and the growth from the first level's end
// to the last's. --pictures also lists the largest
// textures at the menu, as uploaded and at the pictures' own size;
// --mappings the resident set at the menu by what maps it.
//
//   PlaySessionMemory [--levels N] [--pictures] [--mappings]   (ZINDLE_BUNDLE: another bundle folder)

#include "Galvor/App/AppEntry.h"
#include "Galvor/App/AutoplayDriver.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Characters/CharacterDialog.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Menus/GameSelectDialog.h"
#include "Galvor/Menus/LevelScreen.h"
#include "Galvor/Menus/LevelThumbnailsWidget.h"
#include "Galvor/Menus/LoadingScreen.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/NewUserDialog.h"
#include "Galvor/Menus/ReplayFileDialog.h"
#include "Galvor/Menus/ReplayThumbnailsWidget.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Menus/TrophyScreen.h"
#include "Galvor/Menus/TrophyThumbnailsWidget.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Results/TrophyRoom.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "LinuxShell/AppController.h"
#include "LinuxShell/GameView.h"
#include "LinuxShell/HeapSettings.h"
#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"
#include "tests/support/GalvorAppStaging.h"
#include "tests/support/LogicMgrStaging.h"
#include "tests/support/PlayFieldStaging.h"

#include <SDL.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace Tando;

// ---- memory ----

struct Memory {
    long rssKb = 0;
    long anonKb = 0;
    long fileKb = 0; // file-backed and shared: the resident set less the anonymous pages
    size_t heapBytes = 0;
    size_t textureBytes = 0; // the shared pictures' textures, as uploaded
};

// One shared picture's texture: bytes as uploaded and at its own size.
struct TextureUse {
    std::string name;
    size_t bytes = 0;
    size_t ownBytes = 0;
};

std::vector<TextureUse> Textures()
{
    std::vector<TextureUse> uses;
    if (gTandoAppBase == nullptr)
        return uses;
    AutoCrit lock(GraphicsCritSect);
    for (const auto& entry : gTandoAppBase->mSharedImageCache) {
        const DDImage* image = entry.second.mImage;
        if (image == nullptr || image->mIsSubImage || !image->mOwnsTexture)
            continue;
        const auto width = static_cast<size_t>(image->mTextureWidth);
        const auto height = static_cast<size_t>(image->mTextureHeight);
        const auto bytesPerPixel = static_cast<size_t>(std::max(1, GetBytesPerPixel(image->mFormat)));
        uses.push_back({entry.first.first, width * height * bytesPerPixel,
                        static_cast<size_t>(image->mTextureImageWidth) *
                            static_cast<size_t>(image->mTextureImageHeight) * bytesPerPixel});
    }
    return uses;
}

long FieldKb(const char* path, const char* field)
{
    std::ifstream in(path);
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, length, field) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    return -1;
}

Memory Sample()
{
    Memory m;
    m.rssKb = FieldKb("/proc/self/status", "VmRSS:");
    const long rollupRss = FieldKb("/proc/self/smaps_rollup", "Rss:");
    m.anonKb = FieldKb("/proc/self/smaps_rollup", "Anonymous:");
    m.fileKb = rollupRss - m.anonKb;
    const struct mallinfo2 info = mallinfo2();
    m.heapBytes = info.uordblks + info.hblkhd;
    for (const TextureUse& use : Textures())
        m.textureBytes += use.bytes;
    return m;
}

// The resident set by what holds it: each file mapped, the heap, the other
// anonymous mappings; the largest first.
void PrintMappings(const char* point)
{
    std::ifstream in("/proc/self/smaps");
    std::map<std::string, long> byName;
    std::string line;
    std::string name;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            // "start-end perms offset dev inode [path]"
            std::istringstream fields(line);
            std::string skip;
            for (int i = 0; i < 5; ++i)
                fields >> skip;
            name.clear();
            std::getline(fields >> std::ws, name);
            if (name.empty())
                name = "(anonymous)";
            continue;
        }
        if (line.compare(0, 4, "Rss:") == 0)
            byName[name] += std::strtol(line.c_str() + 4, nullptr, 10);
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [mapped, kb] : byName)
        sorted.emplace_back(kb, mapped);
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("  resident by mapping %s (MiB):\n", point);
    for (size_t i = 0; i < sorted.size() && i < 12; ++i)
        std::printf("  %8.1f  %s\n", static_cast<double>(sorted[i].first) / 1024.0, sorted[i].second.c_str());
}

double Mb(long kb)
{
    return static_cast<double>(kb) / 1024.0;
}

void Print(const std::string& point, const Memory& m)
{
    std::printf("%-36s %9.1f %9.1f %9.1f %9.1f %9.1f\n", point.c_str(), Mb(m.rssKb), Mb(m.anonKb), Mb(m.fileKb),
                static_cast<double>(m.heapBytes) / (1024.0 * 1024.0),
                static_cast<double>(m.textureBytes) / (1024.0 * 1024.0));
    std::fflush(stdout);
}

// ---- the test clock: one frame a frame ----

double sNow = 1000.0;
constexpr double kFrameSeconds = 0.1;

double BenchClock()
{
    return sNow;
}

std::time_t BenchWallClock()
{
    return static_cast<std::time_t>(1767225600 + sNow); // 2026-01-01, then the frames
}

// The game's application, made by AppMain; the framework's is the game's.
GalvorApp* App()
{
    return static_cast<GalvorApp*>(gTandoAppBase);
}

bool OnScreen(const Widget* widget)
{
    return widget != nullptr && widget->mManager != nullptr && widget->mVisible;
}

// ---- the player ----

// What the player does at a results dialog, by the mode of play.
enum class AtResults { NEXT, MENU };

class Player {
public:
    explicit Player(AppController& shell)
        : mShell(shell)
    {
    }

    long mFrames = 0;
    std::string mStuck; // what was up when a wait ran out

    // The results seen so far, by mode; reset by the caller.
    int mResults = 0;
    int mWins = 0;
    int mLosses = 0;
    EndLevelMode mLastResult = EndLevelMode::None;
    AtResults mAtResults = AtResults::NEXT;
    // Called at each results dialog before the player answers it; may take
    // the answer itself (true).
    std::function<bool(EndLevelDialog*)> mOnResults;
    bool mDuelAgainstComputer = false;
    // Called once a trophy room can be left, before the player leaves it.
    std::function<void()> mOnTrophyRoom;
    // Called once a story's Next is up, before the player taps it.
    std::function<void()> mOnStory;

    // One frame as the shell draws it.
    void Frame()
    {
        sNow += kFrameSeconds;
        mShell.PumpEvents();
        mShell.RenderGLScene();
        ++mFrames;
    }

    // Frames, with the player's reflexes, until done() or the frame budget
    // is spent (false, with what was up in mStuck).
    bool PlayUntil(const char* what, long budget, const std::function<bool()>& done)
    {
        for (long i = 0; i < budget; ++i) {
            if (done())
                return true;
            Frame();
            React();
        }
        mStuck = std::string(what) + ": " + Describe();
        return done();
    }

    // Waits until the widget has been up for a moment, as a player reads a
    // screen before pressing on it.
    bool Settled(const void* thing)
    {
        if (thing != mSeen) {
            mSeen = thing;
            mSeenFrames = 0;
            return false;
        }
        return ++mSeenFrames >= kSettleFrames;
    }

    std::string Describe()
    {
        GalvorApp* app = App();
        std::string text;
        if (!app)
            return "no application";
        for (auto& [id, dialog] : app->mDialogMap)
            text += "dialog " + std::to_string(id) + " " + typeid(*dialog).name() +
                    (OnScreen(dialog) ? " shown; " : " hidden; ");
        if (app->CurBoard()) {
            LogicMgr* l = app->CurBoard()->GetLogicMgr();
            Board* b = app->CurBoard();
            text += "board state " + std::to_string(l ? static_cast<int>(l->State()) : -1);
            if (l)
                text += " frame " + std::to_string(l->StateFrame()) +
                        (LogicMgrStaging::EndRewardWait(*l) ? " awaiting a tap" : "");
            text += std::string(OnScreen(b) ? " shown" : " not shown") +
                    (PlayFieldStaging::IsInputEnabled(*b) ? "" : " input off");
            if (OnScreen(b->GetEndLevelDialog()))
                text += " with results";
            else if (b->GetEndLevelDialog()->mVisible)
                text += " with results off the manager";
            text += "; ";
        }
        if (OnScreen(app->CurMainMenu()))
            text += "main menu; ";
        if (OnScreen(app->CurStoryScreen()))
            text += "story; ";
        if (OnScreen(GalvorAppStaging::CurTrophyRoom(*app)))
            text += "trophy room; ";
        return text;
    }

private:
    static constexpr int kSettleFrames = 20;

    // A finger on the window at a point of the game's screen, down and up,
    // through the shell's own mouse handling; delivered at the next frame.
    void TapAt(int x, int y)
    {
        const TRect<int> picture = mShell.EaglView()->GetPictureRect();
        GalvorApp* app = App();
        if (picture.mWidth <= 0 || app == nullptr || app->mWidth <= 0 || app->mHeight <= 0)
            return;
        SDL_Event event{};
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.x = picture.mX + (2 * x + 1) * picture.mWidth / (2 * app->mWidth);
        event.button.y = picture.mY + (2 * y + 1) * picture.mHeight / (2 * app->mHeight);
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.state = SDL_PRESSED;
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        event.button.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        mSeen = nullptr;
    }

    // A tap on the middle of a widget where it is drawn now.
    void TapOn(Widget* widget)
    {
        const TPoint<int> at = widget->GetAbsPos();
        TapAt(at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2);
    }

    void Tap(Board* board)
    {
        _Touch touch{};
        touch.location = TPoint<float>(400.0f, 400.0f);
        touch.previousLocation = touch.location;
        touch.tapCount = 1;
        board->TouchBegan(&touch);
        touch.phase = 3;
        board->TouchEnded(&touch);
    }

    // The player's answer to whatever is up this frame.
    void React()
    {
        GalvorApp* app = App();
        if (!app)
            return;
        // Dialogs first: they sit above the screens.
        for (auto& [id, dialog] : app->mDialogMap) {
            if (!OnScreen(dialog))
                continue;
            if (ReactToDialog(app, id, dialog))
                return;
        }
        // The rooms and the story cover the board: Continue, once the new
        // badges are revealed; the story's typing tapped away, then Next.
        if (auto* room = dynamic_cast<TrophyRoom*>(GalvorAppStaging::CurTrophyRoom(*app)); OnScreen(room)) {
            if (!room->IsScrolling() && OnScreen(room->mLeaveButton) && Settled(room)) {
                if (mOnTrophyRoom)
                    mOnTrophyRoom();
                TapOn(room->mLeaveButton);
            }
            return;
        }
        if (auto* story = dynamic_cast<StoryScreen*>(app->CurStoryScreen()); OnScreen(story)) {
            // A stage's page leaves by Next, the ending by its Continue.
            Widget* next = OnScreen(story->mNextButton)     ? static_cast<Widget*>(story->mNextButton)
                           : OnScreen(story->mContinueLink) ? story->mContinueLink
                                                            : nullptr;
            if (next != nullptr) {
                if (Settled(next)) {
                    if (mOnStory)
                        mOnStory();
                    TapOn(next);
                }
            } else if (Settled(story)) {
                // Its corner, clear of the text and the button.
                const TPoint<int> at = story->GetAbsPos();
                TapAt(at.mX + 10, at.mY + 10);
            }
            return;
        }
        if (Board* board = app->CurBoard(); board && OnScreen(board)) {
            if (OnScreen(board->GetEndLevelDialog())) {
                ReactToResults(board->GetEndLevelDialog());
                return;
            }
            LogicMgr* l = board->GetLogicMgr();
            if (LogicMgrStaging::EndRewardWait(*l)) {
                if (Settled(board))
                    Tap(board);
                return;
            }
            const auto* driver = dynamic_cast<const AutoplayDriver*>(GetGameServices().mDriver.get());
            if (l->State() == LOGICSTATE_PRESHOT && !l->IsComputerTurn() && driver && driver->Aimed(*board) &&
                PlayFieldStaging::IsInputEnabled(*board) && !board->IsDialogUp() && !board->IsReplayPlaying()) {
                if (Settled(l)) {
                    board->ButtonPress(2); // FIRE, pressed and let go
                    board->ButtonDepress(2);
                }
                return;
            }
        }
    }

    bool ReactToDialog(GalvorApp* app, int id, Dialog* dialog)
    {
        if (auto* user = dynamic_cast<NewUserDialog*>(dialog)) {
            if (!user->mApproved && Settled(user)) {
                user->SetName(L"Ada");
                user->ButtonDepress(Dialog::ButtonIdYes);
            }
            return true;
        }
        if (auto* characters = dynamic_cast<CharacterDialog*>(dialog)) {
            if (characters->IsScrolling() || !Settled(characters))
                return true;
            if (characters->mDuel && mDuelAgainstComputer &&
                !characters->mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked &&
                characters->mChecks[CharacterDialog::CHECK_COMPUTER]->mVisible) {
                characters->mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked = true;
                characters->CheckboxChecked(CharacterDialog::CHECK_COMPUTER, true);
            }
            if (characters->mCharButtons[0]->mVisible && characters->mSelected[characters->mChooser] == -1)
                characters->ButtonPress(0, 1);
            characters->ButtonDepress(characters->mDoneButton->mVisible ? CharacterDialog::DONE_ID
                                                                        : CharacterDialog::NEXT_ID);
            mSeen = nullptr;
            return true;
        }
        // Screens and bars the phases drive themselves.
        if (dynamic_cast<EndLevelDialog*>(dialog) || dynamic_cast<GameSelectDialog*>(dialog) ||
            dynamic_cast<LevelScreen*>(dialog) || dynamic_cast<TrophyScreen*>(dialog) ||
            dynamic_cast<ReplayFileDialog*>(dialog) || dynamic_cast<ReplayDialog*>(dialog))
            return false;
        // Any other notice (the stage's page, a tip, a confirmation): its
        // first button once it is readable.
        auto* galvor = dynamic_cast<GalvorDialog*>(dialog);
        if (galvor && galvor->IsScrolling())
            return true;
        if (dialog->mYesButton && dialog->mYesButton->mVisible && Settled(dialog)) {
            std::printf("  (answered dialog %d %s)\n", id, typeid(*dialog).name());
            dialog->ButtonDepress(Dialog::ButtonIdYes);
            mSeen = nullptr;
        }
        (void)app;
        return true;
    }

    void ReactToResults(EndLevelDialog* results)
    {
        if (results->IsScrolling() || !Settled(results))
            return;
        if (mHandled == results && mHandledFrame + 5 > mFrames)
            return;
        ++mResults;
        mLastResult = results->mMode;
        if (results->mMode == EndLevelMode::Beaten || results->mMode == EndLevelMode::ChallengePassed ||
            results->mMode == EndLevelMode::ChallengeBeaten || results->mMode == EndLevelMode::Plain)
            ++mWins;
        else
            ++mLosses;
        mHandled = results;
        mHandledFrame = mFrames;
        mSeen = nullptr;
        if (mOnResults && mOnResults(results))
            return;
        if (mAtResults == AtResults::MENU)
            results->ButtonDepress(Dialog::ButtonIdYes);
        else
            results->ButtonDepress(Dialog::ButtonIdNo);
    }

    AppController& mShell;
    const void* mSeen = nullptr;
    int mSeenFrames = 0;
    const void* mHandled = nullptr;
    long mHandledFrame = 0;
};

bool MenuUp()
{
    GalvorApp* app = App();
    return app && OnScreen(app->CurMainMenu()) && !app->CurBoard() && app->GetDialogCount() == 0;
}

// Frames until the widget has been up a moment, as a player reads a screen.
bool WaitFor(Player& player, const char* what, const std::function<bool()>& up)
{
    if (!player.PlayUntil(what, 600, up))
        return false;
    for (int i = 0; i < 10; ++i)
        player.Frame();
    return up();
}

// The first level of the level picker, through its card's Play; with a
// point's name, the memory is printed once the picker is up.
bool PickFirstLevel(Player& player, const char* point = nullptr)
{
    if (!WaitFor(player, "the level picker",
                 [] { return OnScreen(dynamic_cast<LevelScreen*>(GalvorAppStaging::CurLevelScreen(*App()))); }))
        return false;
    if (point != nullptr)
        Print(point, Sample());
    auto* picker = dynamic_cast<LevelScreen*>(GalvorAppStaging::CurLevelScreen(*App()));
    if (picker == nullptr)
        return false;
    picker->mGrid->mSelected = 0;
    picker->SelectionChanged();
    for (int i = 0; i < 10; ++i)
        player.Frame();
    picker->PlayPressed();
    return true;
}

// One game from its start to the results the player leaves it at (by the
// hook), then back at the menu. Empty when done, else why not.
std::string PlayToMenu(Player& player, int maxResults, const std::function<bool()>& ended)
{
    const int first = player.mResults;
    if (!player.PlayUntil("the game's end", 40000, [&] { return ended() || player.mResults - first >= maxResults; }))
        return player.mStuck;
    if (!player.PlayUntil("the main menu", 1500, MenuUp))
        return player.mStuck;
    return "";
}

int Fail(Player& player, const char* what)
{
    std::fprintf(stderr, "PlaySessionMemory: %s did not come: %s\n", what, player.mStuck.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    int levels = 12;
    bool pictures = false;
    bool mappings = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc) {
            levels = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--pictures") == 0) {
            pictures = true;
        } else if (std::strcmp(argv[i], "--mappings") == 0) {
            mappings = true;
        } else {
            std::fprintf(stderr, "usage: PlaySessionMemory [--levels N] [--pictures] [--mappings]\n");
            return 2;
        }
    }
    if (levels < 1)
        levels = 1;

    std::setlocale(LC_CTYPE, "C.UTF-8");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZINDLE_SEED", "7", 0);
    // A first launch: the player's folders start empty.
    char scratch[] = "/tmp/zindle-memory-XXXXXX";
    if (mkdtemp(scratch) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string home = scratch;
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    const char* bundle = std::getenv("ZINDLE_BUNDLE");
    SetResourceDirOption(std::string(bundle != nullptr ? bundle : ZINDLE_BUNDLE_DIR) + "/");
    if (!std::getenv("ZINDLE_LOG_LEVEL"))
        SetLogLevel(LogLevel::Warning);

    SetAbsoluteTimeSource(&BenchClock);
    ConfigureHeap();

    const auto started = std::chrono::steady_clock::now();
    std::printf("%-36s %9s %9s %9s %9s %9s\n", "point (MiB)", "VmRSS", "anon", "file", "heap", "textures");

    AppController::Options options;
    // The game on the benchmark's wall clock and seed, the person's turns
    // aimed by the game's own search.
    options.appMain = [] {
        GameServices services = GameServices::FromEnvironment();
        services.mClock = &BenchWallClock;
        services.mDriver = std::make_shared<AutoplayDriver>();
        AppMainWith(services);
    };
    options.appExit = &AppExit;
    AppController shell(options);
    if (!shell.ApplicationDidFinishLaunching()) {
        std::fprintf(stderr, "PlaySessionMemory: the shell did not start\n");
        return 1;
    }
    shell.ApplicationDidBecomeActive();
    if (!shell.AppFinishedLoading()) {
        std::fprintf(stderr, "PlaySessionMemory: the game did not load\n");
        return 1;
    }
    Player player(shell);

    // Start-up: the loading screen's Play once the loading is done.
    if (!player.PlayUntil("the loading screen's Play", 3000, [] {
            GalvorApp* app = App();
            return app && app->mLoadingCompletedCalled && GalvorAppStaging::CurLoadingScreen(*app) &&
                   OnScreen(GalvorAppStaging::CurLoadingScreen(*app)) &&
                   GalvorAppStaging::CurLoadingScreen(*app)->mPlayButton &&
                   GalvorAppStaging::CurLoadingScreen(*app)->mPlayButton->mVisible &&
                   !GalvorAppStaging::CurLoadingScreen(*app)->mPlayButton->mDisabled;
        }))
        return Fail(player, "the loading screen");
    Print("after start-up", Sample());
    GalvorAppStaging::CurLoadingScreen(*App())->ButtonDepress(0);
    if (!player.PlayUntil("the main menu", 3000, MenuUp))
        return Fail(player, "the main menu");
    Print("at the menu", Sample());
    // The loading screen slides off under the menu and lets go of its
    // pictures at the slide's end: the menu as a player sits at it.
    for (int i = 0; i < 30; ++i)
        player.Frame();
    Print("at the menu, settled", Sample());
    if (mappings)
        PrintMappings("at the menu");
    if (pictures) {
        std::vector<TextureUse> uses = Textures();
        std::sort(uses.begin(), uses.end(), [](const TextureUse& a, const TextureUse& b) { return a.bytes > b.bytes; });
        size_t own = 0;
        for (const TextureUse& use : uses)
            own += use.ownBytes;
        std::printf("  %zu textures, %.1f MiB at the pictures' own size; the largest (MiB, as uploaded / own):\n",
                    uses.size(), static_cast<double>(own) / (1024.0 * 1024.0));
        for (size_t i = 0; i < uses.size() && i < 15; ++i)
            std::printf("  %8.2f %8.2f  %s\n", static_cast<double>(uses[i].bytes) / (1024.0 * 1024.0),
                        static_cast<double>(uses[i].ownBytes) / (1024.0 * 1024.0), uses[i].name.c_str());
    }

    // The adventure of the base pack, from the pack chooser.
    App()->CurMainMenu()->ButtonDepress(MainMenu::ADVENTURE);
    if (!player.PlayUntil("the pack chooser", 300,
                          [] { return OnScreen(App()->GetDialog(GameSelectDialog::DIALOG_ID)); }))
        return Fail(player, "the pack chooser");
    for (int i = 0; i < 20; ++i)
        player.Frame();
    App()->GetDialog(GameSelectDialog::DIALOG_ID)->ButtonDepress(GameSelectDialog::BUTTON_BASE_PACK);

    // The levels played to their ends in a row: Next after a win, Try Again
    // after a loss (the only way on the results allow); the last one's
    // results lead to the menu.
    std::vector<Memory> atLevel;
    int roomAfter = 0;
    player.mOnTrophyRoom = [&] {
        if (roomAfter == static_cast<int>(atLevel.size()))
            return;
        roomAfter = static_cast<int>(atLevel.size());
        Print("in the trophy room (after level " + std::to_string(roomAfter) + ")", Sample());
    };
    int storyAfter = -1;
    player.mOnStory = [&] {
        if (storyAfter == static_cast<int>(atLevel.size()))
            return;
        storyAfter = static_cast<int>(atLevel.size());
        Print(storyAfter == 0 ? std::string("at the story (before level 1)")
                              : "at the story (after level " + std::to_string(storyAfter) + ")",
              Sample());
    };
    // Each level is read at its results, before the player answers them:
    // the last one's answer leaves for the menu.
    int stage = 0;
    int level = 0;
    player.mOnResults = [&](EndLevelDialog* results) {
        atLevel.push_back(Sample());
        Print("at level " + std::to_string(atLevel.size()) + "'s results (" + std::to_string(stage + 1) + "-" +
                  std::to_string(level + 1) + (results->mMode == EndLevelMode::Beaten ? " won)" : " lost)"),
              atLevel.back());
        if (static_cast<int>(atLevel.size()) < levels)
            return false;
        results->ButtonDepress(Dialog::ButtonIdYes);
        return true;
    };
    // The first level in play: the player's first aim, nothing over the board.
    if (!player.PlayUntil("the board in play", 6000, [] {
            Board* board = App()->CurBoard();
            return board && OnScreen(board) && App()->GetDialogCount() == 0 && !board->IsDialogUp() &&
                   board->GetLogicMgr()->State() == LOGICSTATE_PRESHOT && !board->GetLogicMgr()->IsComputerTurn();
        }))
        return Fail(player, "the board in play");
    Print("on the board (level 1)", Sample());
    while (static_cast<int>(atLevel.size()) < levels) {
        const int results = player.mResults;
        stage = App()->CurStage();
        level = App()->CurLevel();
        if (!player.PlayUntil("a level's results", 60000, [&] { return player.mResults > results; }))
            return Fail(player, "a level's end");
    }
    player.mOnResults = nullptr;
    player.mOnTrophyRoom = nullptr;
    player.mOnStory = nullptr;
    if (!player.PlayUntil("the main menu after the adventure", 3000, MenuUp))
        return Fail(player, "the main menu after the adventure");
    Print("after the adventure, at the menu", Sample());
    // The board and the results slide off under the menu and go at the
    // slide's end, as the loading screen does at the first menu.
    for (int i = 0; i < 30; ++i)
        player.Frame();
    Print("after the adventure, menu settled", Sample());

    const Memory afterAdventure = Sample();

    // Quick play on the picker's first level; at its results the shot is
    // watched again on the board and saved, then the menu.
    std::string why;
    // The replay corner at the results replays the level's last shot, which
    // stands still at the level's end until the bar's Stop.
    bool saved = false;
    bool replayed = false;
    player.mAtResults = AtResults::MENU;
    player.mOnResults = [&](EndLevelDialog*) {
        Board* board = App()->CurBoard();
        if (saved || board->SyncPoints().empty())
            return false;
        saved = true;
        replayed = true;
        board->ButtonDepress(1); // the replay corner
        return true;
    };
    App()->CurMainMenu()->ButtonDepress(MainMenu::QUICK_PLAY);
    if (!PickFirstLevel(player, "at the level picker")) {
        why = player.mStuck;
    } else {
        const int results = player.mResults;
        if (!player.PlayUntil("quick play's results", 40000, [&] { return player.mResults > results; }))
            why = player.mStuck;
        if (why.empty() && replayed) {
            // The replay plays to its end; Save, then Stop.
            if (!player.PlayUntil("the replay's end", 6000, [] {
                    Board* b = App()->CurBoard();
                    return b && b->IsReplayDialogShown() && !b->GetReplayDialog()->IsScrolling() &&
                           (!b->IsReplayPlaying() || b->GetLogicMgr()->State() == LOGICSTATE_LEVELDONE);
                }))
                why = player.mStuck;
            if (why.empty()) {
                for (int i = 0; i < 10; ++i)
                    player.Frame();
                App()->CurBoard()->GetReplayDialog()->ButtonDepress(ReplayDialog::BUTTON_SAVE);
                if (!player.PlayUntil("the replay saved", 600,
                                      [] { return App()->GetDialog(ReplayDialog::SAVE_DIALOG_ID) == nullptr; }))
                    why = player.mStuck;
                App()->CurBoard()->GetReplayDialog()->ButtonDepress(ReplayDialog::BUTTON_STOP);
            }
        }
        // The results' Main Menu leads there: nothing more to wait for.
        if (why.empty())
            why = PlayToMenu(player, 2, MenuUp);
    }
    player.mOnResults = nullptr;
    Print(why.empty() ? "after quick play" : "quick play (not to its end)", Sample());
    if (!why.empty())
        std::printf("  quick play: %s\n", why.c_str());

    // A duel against the computer on the same level.
    if (MenuUp()) {
        player.mDuelAgainstComputer = true;
        // Duels open with the adventure's second stage; a run of lost levels
        // may not have reached it: the profile is given it.
        if (App()->CurProfile()->mPacks[0].mMaxStage <= 0) {
            App()->CurProfile()->mPacks[0].mMaxStage = 1;
            std::printf("  (the profile is given the second stage, which opens duels)\n");
        }
        App()->CurMainMenu()->ButtonDepress(MainMenu::DUEL);
        why = PickFirstLevel(player) ? PlayToMenu(player, 1, [] { return false; }) : player.mStuck;
        Print(why.empty() ? "after a duel" : "a duel (not to its end)", Sample());
        if (!why.empty())
            std::printf("  duel: %s\n", why.c_str());
    }

    // A challenge: the first of the base pack's. Challenges open once the
    // adventure has been won, which a dozen levels do not reach: the profile is
    // given that win.
    if (MenuUp()) {
        App()->CurProfile()->mPacks[0].mAdventureWinCount = 1;
        player.mOnResults = [&](EndLevelDialog* results) {
            switch (results->mMode) {
            case EndLevelMode::ChallengePassed: results->ButtonDepress(Dialog::ButtonIdYes); return true;
            case EndLevelMode::ChallengeLost:
            case EndLevelMode::ChallengeDone: results->ButtonDepress(Dialog::ButtonIdNo); return true;
            default: return false; // beaten or failed: to the picker or the menu
            }
        };
        App()->CurMainMenu()->ButtonDepress(MainMenu::CHALLENGE);
        if (!WaitFor(player, "the pack chooser",
                     [] { return OnScreen(App()->GetDialog(GameSelectDialog::DIALOG_ID)); })) {
            why = player.mStuck;
        } else {
            App()->GetDialog(GameSelectDialog::DIALOG_ID)->ButtonDepress(GameSelectDialog::BUTTON_BASE_PACK);
            auto picker = [] { return dynamic_cast<TrophyScreen*>(GalvorAppStaging::CurTrophyScreen(*App())); };
            if (!WaitFor(player, "the challenge picker", [&] { return OnScreen(picker()); }) || !picker()) {
                why = player.mStuck;
            } else {
                TrophyScreen* screen = picker();
                screen->mThumbnails->mSelected = 0;
                screen->SelectionChanged();
                for (int i = 0; i < 10; ++i)
                    player.Frame();
                if (TrophyScreen* again = picker())
                    again->PlayPressed();
                // A challenge whose levels are picked opens the level picker.
                for (int i = 0; i < 20; ++i)
                    player.Frame();
                if (!App()->CurBoard() && !PickFirstLevel(player))
                    why = player.mStuck;
                const int results = player.mResults;
                // The ending's story and trophy room may follow a win and
                // lead to the menu themselves.
                if (why.empty() && !player.PlayUntil("the challenge's end", 60000, [&] {
                        if (MenuUp())
                            return true;
                        return player.mResults > results && (player.mLastResult == EndLevelMode::Failed ||
                                                             player.mLastResult == EndLevelMode::ChallengeBeaten ||
                                                             player.mLastResult == EndLevelMode::Plain);
                    }))
                    why = player.mStuck;
                // Beaten leads to the challenge picker; its Back to the menu.
                if (why.empty() && !player.PlayUntil("the menu after the challenge", 1500, [&] {
                        if (TrophyScreen* back = picker(); OnScreen(back) && player.Settled(back))
                            back->ButtonDepress(Dialog::ButtonIdYes);
                        return MenuUp();
                    }))
                    why = player.mStuck;
            }
        }
        player.mOnResults = nullptr;
        Print(why.empty() ? "after a challenge" : "a challenge (not to its end)", Sample());
        if (!why.empty())
            std::printf("  challenge: %s\n", why.c_str());
    }

    // The saved replay watched from the browser, then back to the menu.
    if (MenuUp()) {
        why.clear();
        App()->CurMainMenu()->ButtonDepress(MainMenu::REPLAYS);
        auto browser = [] { return dynamic_cast<ReplayFileDialog*>(App()->GetDialog(ReplayFileDialog::DIALOG_ID)); };
        ReplayFileDialog* list =
            WaitFor(player, "the replay browser", [&] { return OnScreen(browser()); }) ? browser() : nullptr;
        if (list == nullptr) {
            why = player.mStuck;
        } else if (list->mThumbnails->mFiles.empty()) {
            why = "no replay was saved";
            list->ButtonDepress(Dialog::ButtonIdNo);
        } else {
            list->mThumbnails->mSelected = 0;
            list->ButtonDepress(Dialog::ButtonIdYes);
            // At its end the browser comes back by itself, or the bar waits
            // for Stop.
            if (!player.PlayUntil("the replay watched", 20000, [&] {
                    Board* b = App()->CurBoard();
                    if (b && OnScreen(b) && !b->IsReplayPlaying() && b->IsReplayDialogShown() &&
                        !b->GetReplayDialog()->IsScrolling() && player.Settled(b->GetReplayDialog()))
                        b->GetReplayDialog()->ButtonDepress(ReplayDialog::BUTTON_STOP);
                    return OnScreen(browser()) && !(b && b->IsReplayPlaying());
                }))
                why = player.mStuck;
            else if (ReplayFileDialog* back = browser())
                back->ButtonDepress(Dialog::ButtonIdNo);
        }
        if (why.empty() && !player.PlayUntil("the menu after the replay", 1500, MenuUp))
            why = player.mStuck;
        Print(why.empty() ? "after a replay watched" : "a replay (not to its end)", Sample());
        if (!why.empty())
            std::printf("  replay: %s\n", why.c_str());
    }

    // The base pack's trophy room, from the menu's Trophies.
    if (MenuUp()) {
        why.clear();
        bool sampled = false;
        player.mOnTrophyRoom = [&] {
            if (!sampled)
                Print("in the trophy room", Sample());
            sampled = true;
        };
        App()->CurMainMenu()->ButtonDepress(MainMenu::TROPHIES);
        if (!WaitFor(player, "the pack chooser",
                     [] { return OnScreen(App()->GetDialog(GameSelectDialog::DIALOG_ID)); })) {
            why = player.mStuck;
        } else {
            App()->GetDialog(GameSelectDialog::DIALOG_ID)->ButtonDepress(GameSelectDialog::BUTTON_BASE_PACK);
            if (!player.PlayUntil("the trophy room left", 3000, [&] { return sampled && MenuUp(); }))
                why = player.mStuck;
        }
        player.mOnTrophyRoom = nullptr;
        if (!why.empty())
            std::printf("  trophy room: %s\n", why.c_str());
    }

    std::printf("%-36s %9.1f %9.1f %9.1f %9.1f\n", "growth, adventure to the modes' end",
                Mb(Sample().rssKb - afterAdventure.rssKb), Mb(Sample().anonKb - afterAdventure.anonKb),
                Mb(Sample().fileKb - afterAdventure.fileKb),
                (static_cast<double>(Sample().heapBytes) - static_cast<double>(afterAdventure.heapBytes)) /
                    (1024.0 * 1024.0));
    std::printf("%-36s %9.1f %9.1f %9.1f %9.1f\n", ("growth, level 1 to " + std::to_string(levels)).c_str(),
                Mb(atLevel.back().rssKb - atLevel.front().rssKb), Mb(atLevel.back().anonKb - atLevel.front().anonKb),
                Mb(atLevel.back().fileKb - atLevel.front().fileKb),
                (static_cast<double>(atLevel.back().heapBytes) - static_cast<double>(atLevel.front().heapBytes)) /
                    (1024.0 * 1024.0));

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%ld frames in %.1f s\n", player.mFrames, seconds);
    shell.Close();
    return 0;
}
