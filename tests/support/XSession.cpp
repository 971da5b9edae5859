/*
 * Runs a program on a private X server, sends it mouse and key input and reads back what it draws,
 * with helpers to compare, crop and save the pictures. Start has to succeed before Launch, and
 * WaitForWindow has to find the window before clicks make sense, since it stores the origin that
 * window points are added to and creates the damage object that Frames counts from. Input goes out
 * through shell runs of xdotool, while captures and damage reports use one Xlib connection.
 * Running collects the program's exit status and keeps it for WaitForExit; WaitFrames and
 * WaitUntilStill measure progress in drawn frames instead of seconds.
 */
#include "support/XSession.h"

#include "support/ImageFixtures.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace XTest {

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A true-colour channel's place in a pixel: its lowest bit and largest value.
struct ChannelMask {
    explicit ChannelMask(unsigned long mask)
        : bits(static_cast<uint32_t>(mask))
    {
        // For a mask of 0x00ff0000 the loop ends at shift 16 and max becomes 255. The test for
        // zero bits keeps an empty mask from shifting for ever; its max stays 0.
        while (bits != 0 && ((bits >> shift) & 1u) == 0)
            ++shift;
        max = bits >> shift;
    }
    // The channel's value in the pixel, scaled to 0-255.
    uint8_t operator()(uint32_t pixel) const
    {
        // A 5-bit channel has max 31, so 31 becomes 255 and 16 becomes 131 (rounded down); an
        // 8-bit channel passes through unchanged. A max of 0 would divide by zero, so it yields 0.
        return max == 0 ? 0 : static_cast<uint8_t>(((pixel & bits) >> shift) * 255u / max);
    }
    uint32_t bits;
    int shift = 0;
    uint32_t max = 0;
};

// The picture of a 32-bit true-colour image the server sent.
Screenshot FromImage(const XImage& image)
{
    Screenshot shot;
    // Any other layout gives an empty picture, which callers detect with Empty(). The
    // bytes_per_line test ensures that four bytes per pixel fit in a row before the loops below
    // read them.
    if (image.bits_per_pixel != 32 || image.width <= 0 || image.height <= 0 || image.bytes_per_line < image.width * 4)
        return shot;
    const ChannelMask red(image.red_mask), green(image.green_mask), blue(image.blue_mask);
    shot.width = image.width;
    shot.height = image.height;
    shot.rgb.resize(size_t(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y) {
        // Rows are stepped by bytes_per_line, not width * 4, because an image row may carry
        // padding at its end.
        const auto* row = reinterpret_cast<const unsigned char*>(image.data) + size_t(y) * image.bytes_per_line;
        uint8_t* out = &shot.rgb[size_t(y) * shot.width * 3];
        for (int x = 0; x < shot.width; ++x, out += 3) {
            const unsigned char* p = row + size_t(x) * 4;
            // The pixel is put together byte by byte in the image's stated order, so the result
            // does not depend on the byte order of the machine running the test.
            const uint32_t pixel =
                image.byte_order == LSBFirst
                    ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24)
                    : (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
            out[0] = red(pixel);
            out[1] = green(pixel);
            out[2] = blue(pixel);
        }
    }
    return shot;
}

// Averages the boxes of the source that fall on each pixel of the tile.
void DrawScaled(const Screenshot& shot, std::vector<uint8_t>& sheet, int sheetWidth, int left, int top, int width,
                int height)
{
    // Nothing here checks bounds: the caller passes a shot that is not empty and a tile that lies
    // wholly inside the sheet.
    for (int y = 0; y < height; ++y) {
        const int y0 = y * shot.height / height;
        // At least one source row is taken, so count below is never 0 even when the tile is larger
        // than the shot. Shrinking 768 rows to 192 makes tile row 1 cover source rows 4 to 7;
        // stretching 100 rows to 200 makes tile row 0 use source row 0 alone.
        const int y1 = std::max(y0 + 1, (y + 1) * shot.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * shot.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * shot.width / width);
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &shot.rgb[(size_t(sy) * shot.width + sx) * 3];
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++count;
                }
            // The tile's own row and column are offset by top and left within the sheet, whose
            // rows are sheetWidth pixels of three bytes.
            uint8_t* out = &sheet[(size_t(top + y) * sheetWidth + left + x) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(sum[c] / count);
        }
    }
}

} // namespace

int Screenshot::Colours(int limit) const
{
    std::set<uint32_t> seen;
    // Stops as soon as limit colours were found, so a result equal to limit means "that many or
    // more". Packing the three channels into one number makes two pixels equal exactly when all
    // their channels are.
    for (size_t i = 0; i + 2 < rgb.size() && static_cast<int>(seen.size()) < limit; i += 3)
        seen.insert((uint32_t(rgb[i]) << 16) | (uint32_t(rgb[i + 1]) << 8) | rgb[i + 2]);
    return static_cast<int>(seen.size());
}

double Screenshot::Difference(const Screenshot& other) const
{
    // An empty picture counts as wholly different, even from another empty one, so two failed
    // captures do not pass for a match. It also keeps the division below away from zero.
    if (Empty() || width != other.width || height != other.height)
        return 1.0;
    size_t differ = 0;
    // A pixel adds 1 however many of its channels differ: 2 changed pixels in a 2 x 2 picture give
    // 0.5.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        differ += rgb[i] != other.rgb[i] || rgb[i + 1] != other.rgb[i + 1] || rgb[i + 2] != other.rgb[i + 2];
    return static_cast<double>(differ) / (static_cast<double>(width) * height);
}

Screenshot Screenshot::Crop(int x, int y, int partWidth, int partHeight) const
{
    Screenshot part;
    x = std::max(0, x);
    y = std::max(0, y);
    // Cuts the part at the right edge: 50 columns from x = 1000 in a picture 1024 wide leave 24.
    // The outer max turns a negative remainder into 0.
    part.width = std::max(0, std::min(partWidth, width - x));
    part.height = std::max(0, std::min(partHeight, height - y));
    part.rgb.reserve(static_cast<size_t>(part.width) * static_cast<size_t>(part.height) * 3);
    for (int row = y; row < y + part.height; ++row) {
        const auto start = rgb.begin() + (static_cast<std::ptrdiff_t>(row) * width + x) * 3;
        part.rgb.insert(part.rgb.end(), start, start + static_cast<std::ptrdiff_t>(part.width) * 3);
    }
    return part;
}

bool WritePng(const Screenshot& shot, const std::string& path)
{
    // An empty picture is refused before any file is opened, so a file already at the path stays
    // as it was.
    if (shot.Empty())
        return false;
    ImageFixtures::PngLayout layout;
    layout.width = static_cast<unsigned>(shot.width);
    layout.height = static_cast<unsigned>(shot.height);
    layout.colourType = 2;
    layout.rows = shot.rgb;
    const ImageFixtures::Bytes bytes = ImageFixtures::MakePNG(layout);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, in which the write does nothing, so this
    // one test covers both.
    return static_cast<bool>(out);
}

bool WriteContactSheet(const std::vector<Screenshot>& shots, int columns, int tileWidth, const std::string& path)
{
    constexpr int kGap = 8;
    // The tallest scaled shot sets the height of every row, so shots of different shapes cannot
    // overlap. At tileWidth 256 a 1024 x 768 shot needs 192. It stays 0 when all shots are empty,
    // and then no sheet is written.
    int tileHeight = 0;
    for (const Screenshot& shot : shots)
        if (!shot.Empty())
            tileHeight = std::max(tileHeight, tileWidth * shot.height / shot.width);
    if (shots.empty() || tileHeight == 0 || columns <= 0)
        return false;
    // Rounds up so that a part-filled last row still gets its space: 5 shots in 2 columns take 3
    // rows.
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    Screenshot sheet;
    // One gap follows each tile and one more leads the row: 4 columns of 256 give 4 * 264 + 8 =
    // 1064 pixels.
    sheet.width = columns * (tileWidth + kGap) + kGap;
    sheet.height = rows * (tileHeight + kGap) + kGap;
    sheet.rgb.assign(size_t(sheet.width) * sheet.height * 3, 0x20);
    for (size_t i = 0; i < shots.size(); ++i) {
        const Screenshot& shot = shots[i];
        // An empty shot keeps its place as bare ground, so a tile's position still tells its index
        // in shots.
        if (shot.Empty())
            continue;
        // With 4 columns and tiles of 256 x 192, shot 5 falls in column 1 of row 1: left 8 + 264 =
        // 272, top 8 + 200 = 208.
        const int left = kGap + static_cast<int>(i % columns) * (tileWidth + kGap);
        const int top = kGap + static_cast<int>(i / columns) * (tileHeight + kGap);
        DrawScaled(shot, sheet.rgb, sheet.width, left, top, tileWidth, tileWidth * shot.height / shot.width);
    }
    return WritePng(sheet, path);
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, with no error. WaitForText relies on
    // this while the file does not exist yet.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool OnPath(const char* tool)
{
    // The shell looks the name up and answers with its exit status, so the tool itself is not run.
    std::string command = std::string("command -v ") + tool + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string BuildFolder()
{
    char self[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::string();
    std::string path(self, static_cast<size_t>(length));
    // Two cuts at the last slash: "/b/tests/run" becomes "/b/tests" here and "/b" in the return.
    std::string folder = path.substr(0, path.rfind('/'));
    return folder.substr(0, folder.rfind('/'));
}

bool WaitForText(const std::string& path, const std::string& text, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    for (;;) {
        // The file is read before the clock is checked, so even a limit of zero gets one look.
        // Reading it whole each time also finds text that was written in several pieces.
        if (ReadFile(path).find(text) != std::string::npos)
            return true;
        if (Clock::now() >= end)
            return false;
        Sleep(50);
    }
}

std::string Tail(const std::string& text, int lines)
{
    // From the end, past the last line's own newline, back to the newline
    // before the first line kept.
    size_t start = text.size();
    // For "a\nb\nc\n" and 2 lines, the final newline is skipped, the one after b counts 1 and the
    // one after a counts 2, which leaves start at "b\nc\n". With no more lines than asked for,
    // start reaches 0 and the text comes back whole, without the "[...]" mark.
    for (int kept = 0; start > 0; --start)
        if (text[start - 1] == '\n' && start < text.size() && ++kept == lines)
            break;
    return start > 0 ? "[...]\n" + text.substr(start) : text;
}

XSession::~XSession()
{
    // The clients go before their server: Xlib ends the whole process by default when it finds its
    // connection broken, so the display must be closed while the server still runs.
    StopProgram();
    if (mConnection) {
        XCloseDisplay(mConnection);
        mConnection = nullptr;
    }
    if (mServer > 0) {
        kill(mServer, SIGTERM);
        // Collects the server's exit status, so no zombie process stays behind for the rest of the
        // test run.
        waitpid(mServer, nullptr, 0);
        mServer = -1;
    }
}

bool XSession::Start(const std::string& folder, std::string* error, int width, int height)
{
    int ready[2];
    if (pipe(ready) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const std::string log = folder + "/xvfb.txt";
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The server inherits the pipe's write end through fork and exec under the same number, so
    // that number can be passed as an argument.
    const std::string fd = std::to_string(ready[1]);
    mServer = fork();
    if (mServer == 0) {
        close(ready[0]);
        // The second open appends, because opening with "w" again would cut off what standard
        // output had already written to the same file.
        if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr))
            _exit(126);
        // -displayfd: the server picks a free display and writes its number
        // here once it takes connections.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must give up its copy of the write end: then a server that dies early closes the
    // pipe and read returns 0, instead of the loop running through its 30 seconds.
    close(ready[1]);
    if (mServer < 0) {
        close(ready[0]);
        *error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    std::string number;
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end && number.find('\n') == std::string::npos) {
        // Short polls let the loop check its deadline again. The number may arrive in pieces, so
        // reading goes on until its newline.
        pollfd wait{ready[0], POLLIN, 0};
        if (poll(&wait, 1, 200) <= 0)
            continue;
        char buffer[16];
        ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(ready[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    // Reached when the server ended or stayed silent. mServer keeps its process id, so the
    // destructor still stops and collects it.
    if (number.empty()) {
        *error = "the X server did not start: " + ReadFile(log);
        return false;
    }
    mDisplay = ":" + number;
    mConnection = XOpenDisplay(mDisplay.c_str());
    if (!mConnection) {
        *error = "cannot connect to the X server on " + mDisplay;
        return false;
    }
    int damageError = 0;
    if (!XDamageQueryExtension(mConnection, &mDamageEvent, &damageError)) {
        *error = "the X server on " + mDisplay + " has no damage reports";
        return false;
    }
    // A window that closed under a request (the program ended between its
    // search and the request) is no fault of the test: the request's result
    // says so where it matters.
    XSetErrorHandler([](_XDisplay*, XErrorEvent*) { return 0; });
    return true;
}

bool XSession::Launch(const std::string& program, const std::vector<std::string>& arguments,
                      const Environment& environment, const std::string& logPath)
{
    StopProgram();
    mWindow.clear();
    // The server drops the damage object with its window.
    mDamage = 0;
    // Forgets the previous program's end; otherwise WaitForExit could report the old status for
    // the new program.
    mEnded = false;
    mProgram = fork();
    // In the parent, true means only that the fork worked. A program that cannot be executed shows
    // up later as an exit with code 127, or 126 when its log could not be opened.
    if (mProgram != 0)
        return mProgram > 0;
    if (!freopen(logPath.c_str(), "w", stdout) || !freopen(logPath.c_str(), "a", stderr))
        _exit(126);
    // Set before the caller's variables, which overwrite existing ones, so an entry for DISPLAY in
    // environment wins.
    setenv("DISPLAY", mDisplay.c_str(), 1);
    for (const auto& variable : environment)
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    // The pointers lead into program and arguments, which stay alive until execv replaces the
    // process. The list must end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // _exit skips the exit handlers and unwritten stream buffers this child copied from the test
    // process, which plain exit would run and flush a second time.
    _exit(127);
}

bool XSession::Running()
{
    if (mProgram <= 0)
        return false;
    int status = 0;
    // With WNOHANG the call returns 0 while the program runs. Its status can be collected just
    // once, so it is stored below and mProgram is cleared, which also keeps later signals from
    // going to a reused process id.
    if (waitpid(mProgram, &status, WNOHANG) != mProgram)
        return true;
    mProgram = -1;
    mEnded = true;
    mStatus = status;
    return false;
}

bool XSession::WaitForExit(std::chrono::milliseconds limit, int* status)
{
    const auto end = Clock::now() + limit;
    for (;;) {
        if (!Running()) {
            *status = mStatus;
            // False when nothing was launched or StopProgram killed the program, since neither
            // sets mEnded; the status is then not that of a finished program.
            return mEnded;
        }
        if (Clock::now() >= end)
            return false;
        Sleep(20);
    }
}

bool XSession::Terminate(std::chrono::milliseconds limit, int* status)
{
    // Also false when Running has already seen the program end; WaitForExit still gives the status
    // in that case.
    if (mProgram <= 0)
        return false;
    kill(mProgram, SIGTERM);
    // A program that outlasts the limit is left running; the next Launch or the destructor kills
    // it.
    return WaitForExit(limit, status);
}

void XSession::StopProgram()
{
    if (mProgram <= 0)
        return;
    // SIGKILL cannot be caught or ignored, so the wait that follows needs no time limit. mEnded
    // stays false, as this is not an end of the program's own.
    kill(mProgram, SIGKILL);
    waitpid(mProgram, nullptr, 0);
    mProgram = -1;
}

std::string XSession::Tool(const std::string& arguments) const
{
    // No window manager answers here: no call may wait without end.
    const std::string line = "DISPLAY=" + mDisplay + " timeout 20 xdotool " + arguments + " 2>&1";
    // A shell reads the line, so quoting inside arguments matters. Error text is merged into the
    // output, and callers must be ready to find it there.
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return std::string();
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    // Trimming the end lets a one-line answer, such as a window's name, be compared directly with
    // the expected text.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

bool XSession::WaitForWindow(const std::string& title, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    for (;;) {
        // The program's windows by its process; the one with the title is
        // the window (the others are the hidden surfaces of its worker GL
        // contexts). A search by name misses titles set as UTF-8 only. A
        // window that names no process (a message box SDL draws from a
        // process of its own) is looked for among all of them.
        auto titled = [&](const std::string& list) {
            // Lines that are not pure digits are passed over, because the tool's error messages
            // arrive in the same output as the window numbers.
            std::istringstream windows(list);
            std::string candidate;
            while (std::getline(windows, candidate))
                if (!candidate.empty() && candidate.find_first_not_of("0123456789") == std::string::npos &&
                    Tool("getwindowname " + candidate) == title)
                    return candidate;
            return std::string();
        };
        std::string found = titled(mProgram > 0 ? Tool("search --pid " + std::to_string(mProgram)) : "");
        if (found.empty())
            found = titled(Tool("search --classname ''"));
        if (!found.empty()) {
            // The answer is read as KEY=value lines; keys other than the four below are ignored.
            std::istringstream place(Tool("getwindowgeometry --shell " + found));
            std::string line;
            int values = 0;
            while (std::getline(place, line)) {
                const size_t equals = line.find('=');
                if (equals == std::string::npos)
                    continue;
                const std::string key = line.substr(0, equals);
                const int value = std::atoi(line.c_str() + equals + 1);
                int* field = key == "X"        ? &mWindowX
                             : key == "Y"      ? &mWindowY
                             : key == "WIDTH"  ? &mWindowWidth
                             : key == "HEIGHT" ? &mWindowHeight
                                               : nullptr;
                if (field) {
                    *field = value;
                    ++values;
                }
            }
            // If the window vanished between the search and this query, fewer than four values
            // arrive, and the outer loop searches again instead of accepting a half-known place.
            if (values == 4 && mWindowWidth > 0 && mWindowHeight > 0) {
                mWindow = found;
                // Every drawn area reported as it comes, from now on.
                mFrames = 0;
                mDamage =
                    XDamageCreate(mConnection, std::strtoul(found.c_str(), nullptr, 10), XDamageReportRawRectangles);
                // Xlib holds requests back in a buffer; without the flush the server would learn
                // of the damage object later and frames drawn until then would go uncounted.
                XFlush(mConnection);
                return true;
            }
        }
        // Gives up early once a launched program has ended. Running keeps the exit status, so
        // WaitForExit can still report it afterwards.
        if (Clock::now() >= end || (mProgram > 0 && !Running()))
            return false;
        Sleep(200);
    }
}

void XSession::MoveTo(int x, int y)
{
    // Uses the origin stored when the window was found; a window that moves later is not followed.
    Tool("mousemove " + std::to_string(mWindowX + x) + " " + std::to_string(mWindowY + y));
}

void XSession::Click(int x, int y)
{
    // The press below carries no position and lands wherever the pointer is, so the move has to
    // come first.
    MoveTo(x, y);
    Sleep(80);
    Tool("mousedown 1");
    Sleep(120);
    Tool("mouseup 1");
}

void XSession::Drag(int x0, int y0, int x1, int y1)
{
    MoveTo(x0, y0);
    Sleep(80);
    Tool("mousedown 1");
    // A few steps on the way, as a finger slides.
    const int steps = 8;
    // Multiplying before dividing makes the last step land exactly on the end point: from 100 to
    // 200 the stops are 112, 125 and so on up to 200.
    for (int i = 1; i <= steps; ++i) {
        Sleep(40);
        MoveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    Sleep(120);
    Tool("mouseup 1");
}

void XSession::Type(const std::string& text)
{
    // The single quotes make the text one argument and keep the shell from acting on spaces or
    // dollar signs in it.
    Tool("type --delay 80 '" + text + "'");
}

void XSession::Key(const std::string& name)
{
    Tool("key " + name);
}

Screenshot XSession::Capture() const
{
    // The server runs one request at a time, and a frame of the program
    // reaches it as one PutImage request: the image it sends back holds one
    // whole frame. A read of its frame buffer file instead raced its copy of
    // a frame and showed the top of one frame over the bottom of another.
    const int screenWidth = DisplayWidth(mConnection, DefaultScreen(mConnection));
    const int screenHeight = DisplayHeight(mConnection, DefaultScreen(mConnection));
    int left = 0, top = 0, width = screenWidth, height = screenHeight;
    if (!mWindow.empty()) {
        // Only the window's part on the screen: beyond it the request fails.
        left = std::clamp(mWindowX, 0, screenWidth);
        top = std::clamp(mWindowY, 0, screenHeight);
        // A window at x = 900 and 200 wide on a 1024 screen gives 124 columns; at x = -50 it gives
        // 150, starting from the screen's edge.
        width = std::min(mWindowX + mWindowWidth, screenWidth) - left;
        height = std::min(mWindowY + mWindowHeight, screenHeight) - top;
    }
    if (width <= 0 || height <= 0)
        return Screenshot();
    // Reads from the root window in screen coordinates, so whatever lies over the program's window
    // is in the picture too.
    XImage* image = XGetImage(mConnection, DefaultRootWindow(mConnection), left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return Screenshot();
    Screenshot shot = FromImage(*image);
    // FromImage has copied the pixels by now, so the server's image can be freed.
    XDestroyImage(image);
    return shot;
}

uint64_t XSession::Frames()
{
    if (!mConnection || !mDamage)
        return mFrames;
    // XNextEvent blocks when no event is waiting, so XPending is asked first; this keeps the call
    // from stalling. Other events are taken off the queue and dropped.
    while (XPending(mConnection) > 0) {
        XEvent event;
        XNextEvent(mConnection, &event);
        // A frame is put as one picture, or as bands of rows on a server
        // that takes no big requests: the band at its top row counts it.
        if (event.type == mDamageEvent + XDamageNotify) {
            // An extension's events are numbered from the base found in Start. Comparing the
            // damage object leaves out late reports that belong to an earlier window.
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (damage.damage == mDamage && damage.area.y == 0)
                ++mFrames;
        }
    }
    return mFrames;
}

bool XSession::WaitFrames(uint64_t frames, std::chrono::milliseconds limit)
{
    const uint64_t due = Frames() + frames;
    uint64_t seen = Frames();
    auto lastNew = Clock::now();
    while (Frames() < due) {
        if (!Running())
            return false;
        // The loop condition has just refreshed mFrames. Each new frame restarts the clock, so the
        // limit bounds the silence between frames and not the whole wait: 100 frames at one a
        // second pass with a limit of 2 seconds.
        if (mFrames != seen) {
            seen = mFrames;
            lastNew = Clock::now();
        } else if (Clock::now() - lastNew > limit) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

bool XSession::WaitUntilStill(uint64_t gap, uint64_t most, const Area* area)
{
    auto look = [&] {
        Screenshot shot = Capture();
        return area ? shot.Crop(area->x, area->y, area->width, area->height) : shot;
    };
    const uint64_t end = Frames() + most;
    Screenshot last = look();
    // Another round starts only if its gap still fits: with gap 10 and most 25 there are at most
    // two comparisons, after about 10 and 20 frames.
    while (Frames() + gap <= end && Running()) {
        if (!WaitFrames(gap, std::chrono::seconds(30)))
            return false;
        Screenshot now = look();
        // Exact equality is sound here, since zero differing pixels divide to exactly 0. A failed
        // capture is never taken for stillness.
        if (!now.Empty() && now.Difference(last) == 0.0)
            return true;
        // The next round compares with this look, not the first one, so a picture that came to
        // rest in a new place also counts as still.
        last = std::move(now);
    }
    return false;
}

} // namespace XTest
