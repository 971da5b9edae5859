#pragma once

// What the parts of the game share for as long as it runs: the wall clock
// and the random seed it was started with, whether the computer aims the
// player's shots, and the picture cache. The application makes them from
// what the program was started with and keeps them; a part without the
// application (a tool, a benchmark, a test) installs its own.

#include <ctime>
#include <functional>
#include <optional>

namespace Tando {

class ImageMgr;

class GameServices {
public:
    typedef std::function<std::time_t()> Clock;

    // The wall clock in seconds since 1970; the system's while none is set.
    Clock mClock;
    // The seed the random generators start from; the clock's seconds while
    // none is set.
    std::optional<unsigned> mSeed;
    // The computer's shot search aims the player's turns and holds the field
    // while it waits for FIRE, so a run driven from outside can finish a
    // level and one seed plays one game.
    bool mAutoplay = false;
    // Pictures loaded by path at run time; not owned.
    ImageMgr* mPictures = nullptr;

    std::time_t Now() const;
    std::tm LocalNow() const;
    unsigned Seed() const;

    // From the program's environment at start-up: ZINDLE_CLOCK (seconds since
    // 1970, or "YYYY-MM-DDTHH:MM[:SS]" in local time), ZINDLE_SEED and
    // ZINDLE_AUTOPLAY=1. A value that cannot be read is logged and left out.
    static GameServices FromEnvironment();
    // "YYYY-MM-DDTHH:MM[:SS]" in local time, or whole seconds since 1970.
    static bool ParseClock(const char* text, std::time_t* out);

    // Makes these (null: none) the services of the parts run without the
    // application, over the application's; answers the ones installed before.
    static const GameServices* Install(const GameServices* services);
    static const GameServices* Installed();
};

} // namespace Tando
