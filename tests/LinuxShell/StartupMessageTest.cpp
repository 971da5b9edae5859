// Where the message that stops the start goes when no person could close a
// box: a headless video driver or no display at all must never leave the
// program waiting on one. (The box itself is walked in a real window by the
// damaged-content walk.)

#include "LinuxShell/StartupMessage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Tando::ShowStartupMessage;
using Tando::StartupMessageShown;

// Sets or clears a variable for the test's span, then puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};

TEST(StartupMessage, NoBoxWhereNoOneCouldCloseIt)
{
    struct Case {
        const char* driver;
        const char* display;
        StartupMessageShown shown;
    };
    // A display that would answer is named where the driver alone must
    // decide; the headless ones win over it.
    const Case cases[] = {
        {"offscreen", ":0", StartupMessageShown::Headless}, {"dummy", ":0", StartupMessageShown::Headless},
        {"OFFSCREEN", ":0", StartupMessageShown::Headless}, {"offscreen,x11", ":0", StartupMessageShown::Headless},
        {"x11", nullptr, StartupMessageShown::NoDisplay},   {nullptr, nullptr, StartupMessageShown::NoDisplay},
        {"x11", "", StartupMessageShown::NoDisplay},
    };
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "(no driver)") + " on " + (c.display ? c.display : "none"));
        ScopedVariable driver("SDL_VIDEODRIVER", c.driver);
        ScopedVariable display("DISPLAY", c.display);
        EXPECT_EQ(ShowStartupMessage("Zindle cannot start", "The folder 'x'\nholds damaged content."), c.shown);
    }
}

} // namespace
