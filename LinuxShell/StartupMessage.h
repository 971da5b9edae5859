#pragma once

#include <string>

namespace Tando {

// Where a message that stops the program before its window went.
enum class StartupMessageShown {
    Window,    // a message box the player closed
    Headless,  // the video driver draws nowhere a person looks: not shown
    NoDisplay, // no display to show it on
    Failed     // the display would not show it
};

// Says the message that stops the program at start in a message box of its
// own: a player who started the game from the desktop never sees standard
// error. Waits until the box is closed. A run without a display, or on a
// video driver that draws nowhere a person looks (the tests' "offscreen",
// "dummy"), shows nothing, so it cannot wait on a box no one can close.
// The outcome goes to the log as well; the message itself is the caller's
// to print.
StartupMessageShown ShowStartupMessage(const std::string& title, const std::string& text);

} // namespace Tando
