#pragma once

// A real X display for tests that run the built program in a window and play
// it with real input events: an X server of its own on a free display, the
// program started on it with its output in a log file, the pointer and keys
// driven by the input tool, and the screen read back from the server. Xvfb,
// xdotool and Xlib come from the project's package list.
//
//   XTest::XSession x;
//   ASSERT_TRUE(x.Start(folder, &error)) << error;
//   x.Launch(program, {"--seed", "7"}, {{"XDG_DATA_HOME", ...}}, folder + "/log.txt");
//   x.WaitForWindow("Zindle", 60s);
//   x.Click(512, 600);
//   XTest::WritePng(x.Capture(), folder + "/menu.png");

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace XTest {

// An RGB picture, rows from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool Empty() const { return width <= 0 || height <= 0; }
    // Number of distinct colours, counted up to limit.
    int Colours(int limit = 64) const;
    // Share of pixels that differ from other's (same size), 0 to 1; 1 when
    // the sizes differ.
    double Difference(const Screenshot& other) const;
    // The part at x, y of the given size, clipped to the picture.
    Screenshot Crop(int x, int y, int width, int height) const;
};

// A window area, in the window's pixels.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

bool WritePng(const Screenshot& shot, const std::string& path);

// The shots side by side, `columns` to a row, each scaled to tileWidth wide
// with its aspect kept, on a dark ground.
bool WriteContactSheet(const std::vector<Screenshot>& shots, int columns, int tileWidth, const std::string& path);

std::string ReadFile(const std::string& path);
bool OnPath(const char* tool);

// The build folder the running test program sits in (its parent folder).
std::string BuildFolder();

// Whether the text is in the file within the time limit.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::milliseconds limit);

// The text's last lines: a failure shows the log's end, where a report that
// keeps only the head and tail of a test's output would cut it.
std::string Tail(const std::string& text, int lines = 60);

class XSession {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    XSession() = default;
    // Ends the program (killed when still running) and the server.
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server on a display it picks itself, with a screen of
    // width x height; its log goes into folder.
    bool Start(const std::string& folder, std::string* error, int width = 1024, int height = 768);
    const std::string& Display() const { return mDisplay; }

    // Starts the program on the display with the environment added; its
    // standard output and error go to logPath. One program at a time.
    bool Launch(const std::string& program, const std::vector<std::string>& arguments, const Environment& environment,
                const std::string& logPath);
    pid_t Program() const { return mProgram; }
    // Whether the program is still running.
    bool Running();
    // Waits for the program to end by itself; its wait status. True once it
    // has ended, also when Running already saw it end.
    bool WaitForExit(std::chrono::milliseconds limit, int* status);
    // Asks it to end (SIGTERM) and waits; false when it did not end.
    bool Terminate(std::chrono::milliseconds limit, int* status);

    // Waits for the program's window by its exact title (or for a window
    // that names no process, as a message box); false when none came.
    // Remembers the window's place for the calls below.
    bool WaitForWindow(const std::string& title, std::chrono::milliseconds limit);
    const std::string& Window() const { return mWindow; }

    // A press and release of the left button at the window point, after
    // moving the pointer there; held for a few frames as a finger would be.
    void Click(int x, int y);
    void MoveTo(int x, int y);
    // The left button pressed at one window point, slid to another, let go.
    void Drag(int x0, int y0, int x1, int y1);
    // Types the text, a key at a time; presses one named key ("Return").
    void Type(const std::string& text);
    void Key(const std::string& name);

    // The window's part of the screen now (the whole screen before a window
    // was found): one whole frame of the program, never parts of two.
    Screenshot Capture() const;

    // Frames the program's window has shown since it was found, as the X
    // server saw them drawn (its damage reports): a program on a loaded
    // machine draws fewer a second, and its slides and stamps last frames,
    // not seconds. Never more than were drawn but one (a paint of the
    // server's own as the window is shown); fewer only while this process
    // lags behind the server.
    uint64_t Frames();
    // Waits until `frames` more frames were shown; false when the program
    // ended or drew none for the time limit.
    bool WaitFrames(uint64_t frames, std::chrono::milliseconds limit);
    // Waits until two captures `gap` frames apart are alike (a slide or a
    // stamp has ended), in the area when one is given (beside it a
    // background may move all the time), for at most `most` frames; false
    // when it still moved then, or the program drew no frame for half a
    // minute.
    bool WaitUntilStill(uint64_t gap, uint64_t most, const Area* area = nullptr);

    // Runs the input tool with the arguments on the display; its output.
    std::string Tool(const std::string& arguments) const;

private:
    void StopProgram();

    std::string mDisplay;
    std::string mWindow;
    int mWindowX = 0, mWindowY = 0, mWindowWidth = 0, mWindowHeight = 0;
    pid_t mServer = -1;
    _XDisplay* mConnection = nullptr; // the capture's own
    unsigned long mDamage = 0;        // reports the window's drawing, 0 before it was found
    int mDamageEvent = 0;             // the damage extension's first event number
    uint64_t mFrames = 0;
    pid_t mProgram = -1;
    bool mEnded = false; // the last program ended, with mStatus
    int mStatus = 0;
};

} // namespace XTest
