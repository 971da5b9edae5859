/*
 * Gives the parts of the game their clock, seed, texts, sounds and screen values through pointers
 * and callbacks that can be left unset. FromEnvironment builds services with a chosen clock and
 * seed, and Attach ties services to a running application. Two process-wide pointers, one
 * installed and one registered by the application, let code find them without being handed them.
 * Neither is owned, so the services must stay alive for as long as they are set there.
 */
#include "Galvor/Foundation/GameServices.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Resources/Brevloc.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tando {

namespace {

// Where the game's services are found: the ones installed over the
// application's, and the application's own; both are owned elsewhere.
struct ServicesRoot {
    // Atomic access covers the pointer alone, not the services it points to.
    std::atomic<const GameServices*> mInstalled{nullptr};
    std::atomic<const GameServices*> mApplication{nullptr};
};
ServicesRoot gServicesRoot;

} // namespace

// Most members point into the application or capture it by reference, so they follow its later
// changes and must not be used once it is gone. The acceleration flag, scale factor and path
// prefix are copied, and a later change to them needs another Attach.
void GameServices::Attach(TandoAppBase& app)
{
    mTexts = &app.mLocTable;
    mNamedTexts = &app.mStringProperties;
    mNamedIntegers = &app.mIntProperties;
    // The application's own call, which a test application may record.
    mPlaySound = [&app](int id) { app.PlaySample(id); };
    // The sound manager is made after the application, at its start.
    mSoundInstance = [&app](int id) {
        // Tested at each call rather than once here, since the manager may not exist yet when
        // Attach runs.
        return app.mSoundManager ? app.mSoundManager->GetSoundInstance(static_cast<unsigned int>(id)) : nullptr;
    };
    mStopSounds = [&app] {
        if (app.mSoundManager)
            app.mSoundManager->StopAllSounds();
    };
    // Made by the application's start too.
    mMusic = [&app] { return app.mMusicInterface; };
    mMusicVolume = &app.mMusicVolume;
    mSfxVolume = &app.mSfxVolume;
    mUpdateCount = &app.mUpdateCount;
    mScreenWidth = &app.mWidth;
    mScreenHeight = &app.mHeight;
    mOrientation = &app.mOrientation;
    mAccelerated = app.Is3DAccelerated();
    mLayoutScaleFactor = app.mLayoutScaleFactor;
    mResPathPrefix = app.mResPathPrefix;
    mReadFile = [&app](const std::string& path, Buffer* buffer) { return app.ReadBufferFromFile(path, buffer, false); };
    mLoadPicture = [&app](const std::string& path) { return app.GetImage(path, true); };
}

TandoString GameServices::Text(int id, const TandoString& fallback) const
{
    return mTexts ? mTexts->GetString(id, fallback) : fallback;
}

const TandoString* GameServices::NamedText(const std::string& key) const
{
    if (!mNamedTexts)
        return nullptr;
    auto it = mNamedTexts->find(key);
    // Points into the application's own map, so it holds only while that entry exists.
    return it != mNamedTexts->end() ? &it->second : nullptr;
}

int GameServices::NamedInteger(const std::string& key, int fallback) const
{
    if (!mNamedIntegers)
        return fallback;
    auto it = mNamedIntegers->find(key);
    return it != mNamedIntegers->end() ? it->second : fallback;
}

void GameServices::PlaySound(int id) const
{
    if (mPlaySound)
        mPlaySound(id);
}

std::time_t GameServices::Now() const
{
    return mClock ? mClock() : std::time(nullptr);
}

std::tm GameServices::LocalNow() const
{
    const std::time_t now = Now();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

unsigned GameServices::Seed() const
{
    return mSeed ? *mSeed : static_cast<unsigned>(Now());
}

int32_t GameServices::NextSortId() const
{
    // Wraps rather than overflows.
    *mLastSortId = static_cast<int32_t>(static_cast<uint32_t>(*mLastSortId) + 1u);
    return *mLastSortId;
}

int GameServices::LevelPack() const
{
    if (mLevelPack)
        return *mLevelPack;
    // Reads the application's member directly instead of calling its LevelPack, so the
    // application's own services without a pack end at 0 rather than calling themselves forever.
    const GameServices* app = Application();
    return app && app->mLevelPack ? *app->mLevelPack : 0;
}

bool GameServices::ParseClock(const char* text, std::time_t* out)
{
    std::tm when{};
    int seconds = 0;
    int fields = std::sscanf(text, "%d-%d-%dT%d:%d:%d", &when.tm_year, &when.tm_mon, &when.tm_mday, &when.tm_hour,
                             &when.tm_min, &seconds);
    // Five fields are enough, as seconds stay 0 when missing. A plain number such as 86400 fills
    // just one field and falls through to the second reading.
    if (fields >= 5) {
        // The tm structure counts years from 1900 and months from 0. The -1 below lets mktime work
        // out whether daylight saving applies.
        when.tm_year -= 1900;
        when.tm_mon -= 1;
        when.tm_sec = seconds;
        when.tm_isdst = -1;
        std::time_t t = std::mktime(&when);
        if (t == static_cast<std::time_t>(-1))
            return false;
        *out = t;
        return true;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an older error would otherwise be
    // taken for one here.
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno == ERANGE || value < 0)
        return false;
    *out = static_cast<std::time_t>(value);
    return true;
}

GameServices GameServices::FromEnvironment()
{
    GameServices services;
    const char* clock = std::getenv("ZINDLE_CLOCK");
    if (clock != nullptr && *clock != '\0') {
        std::time_t t = 0;
        // The parsed time is captured by value, so this clock stands still for the whole run.
        if (ParseClock(clock, &t))
            services.mClock = [t] { return t; };
        else
            Log(LogLevel::Warning, "App", "ZINDLE_CLOCK '%s' is not a time; using the system clock", clock);
    }
    const char* seed = std::getenv("ZINDLE_SEED");
    if (seed != nullptr && *seed != '\0') {
        char* end = nullptr;
        unsigned long value = std::strtoul(seed, &end, 10);
        // Text left after the digits rejects the whole value: 12x sets no seed, and Seed() then
        // uses the clock.
        if (*end == '\0')
            services.mSeed = static_cast<unsigned>(value);
        else
            Log(LogLevel::Warning, "App", "ZINDLE_SEED '%s' is not a number; seeding from the clock", seed);
    }
    return services;
}

const GameServices* GameServices::Install(const GameServices* services)
{
    // Swaps in one step and returns the previous pointer, so a caller can put it back with a
    // second Install.
    return gServicesRoot.mInstalled.exchange(services);
}

const GameServices* GameServices::Installed()
{
    return gServicesRoot.mInstalled.load();
}

void GameServices::RegisterApplication(const GameServices* services)
{
    gServicesRoot.mApplication.store(services);
}

void GameServices::WithdrawApplication(const GameServices* services)
{
    // Clears the pointer only if it still holds these services: when B has registered after A,
    // withdrawing A leaves B in place.
    gServicesRoot.mApplication.compare_exchange_strong(services, nullptr);
}

const GameServices* GameServices::Application()
{
    return gServicesRoot.mApplication.load();
}

} // namespace Tando
