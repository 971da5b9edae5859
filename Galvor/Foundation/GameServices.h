#pragma once

// What the parts of the game share for as long as it runs: the wall clock
// and the random seed it was started with, the play random generator,
// what drives play from outside, the picture cache, the drawing settings
// (colour-blind, outlines), the handles of the bound resources and what the
// parts read of the application they run in (its texts, sounds, music,
// update count and screen). The application makes them from what the
// program was started with, sets the drawing settings from the player's and
// keeps them; a part without the application (a tool, a benchmark, a test)
// installs its own.

#include "Galvor/Foundation/CurveTableCache.h"
#include "Galvor/Foundation/LayoutTable.h"
#include "Galvor/Foundation/ParticleCounts.h"
#include "Galvor/Foundation/ResourceHandles.h"
#include "TandoAppFramework/App/UIOrientation.h"
#include "TandoAppFramework/Base/MTRand.h"
#include "TandoAppFramework/Base/TandoString.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Tando {

class Brevloc;
class Buffer;
class DDImage;
class FieldDriver;
class ImageMgr;
class MusicInterface;
class PhysObj;
class SoundInstance;
class TandoAppBase;

class GameServices {
public:
    typedef std::function<std::time_t()> Clock;

    // The wall clock in seconds since 1970; the system's while none is set.
    Clock mClock;
    // The seed the random generators start from; the clock's seconds while
    // none is set.
    std::optional<unsigned> mSeed;
    // What drives play from outside the game, for a run that plays the
    // person's turns; none for a person's game. Copies share it.
    std::shared_ptr<FieldDriver> mDriver;
    // Pictures loaded by path at run time; not owned.
    ImageMgr* mPictures = nullptr;
    // The particle emitters' shared counts; copies of these services share
    // them.
    std::shared_ptr<ParticleCounts> mParticles = std::make_shared<ParticleCounts>();
    // The curve values' shared tables; copies share them too.
    std::shared_ptr<CurveTableCache> mCurveTables = std::make_shared<CurveTableCache>();
    // The handles the resource groups are bound into (Res() reads them);
    // copies share them.
    std::shared_ptr<ResourceHandles> mResources = std::make_shared<ResourceHandles>();
    // The play random generator: the rules, the effects and the computer's
    // choices draw from it in one sequence, so that one seed plays one game.
    // Starts from the generator's default seed; copies share it. Used from
    // the main thread only.
    std::shared_ptr<MTRand> mRandom = std::make_shared<MTRand>();
    // Makes the particle emitter for the object factory: its class lives with
    // the effects, above the objects. Without one an emitter record is
    // refused, as read as a plain object it would misread everything after it.
    PhysObj* (*mEmitterMaker)() = nullptr;
    // The sort id last handed to a level object. Sort ids order the collision
    // pairs, so the numbering restarts when a level loads and the search's
    // copies of the board continue the board's: copies share it.
    std::shared_ptr<int32_t> mLastSortId = std::make_shared<int32_t>(0);
    // The level pack being played: 1 the second pack, any other value the
    // base pack. The application owns one; copies share it, and services
    // without one follow the application's.
    std::shared_ptr<int> mLevelPack;

    // What the application keeps, not owned; each may be left unset, and the
    // calls below then answer as without an application: the fallback text,
    // no sound or music, update 0, a 0 x 0 screen of unknown orientation.
    // The localised texts by id.
    const Brevloc* mTexts = nullptr;
    // The texts the properties name by key.
    const std::map<std::string, TandoString>* mNamedTexts = nullptr;
    // The whole numbers the properties name by key.
    const std::map<std::string, int>* mNamedIntegers = nullptr;
    // Plays a sound effect once.
    std::function<void(int)> mPlaySound;
    // An instance of the sound for a loop to hold; null when none is free.
    std::function<SoundInstance*(int)> mSoundInstance;
    // Stops every sound effect playing.
    std::function<void()> mStopSounds;
    // The music player; null while there is none.
    std::function<MusicInterface*()> mMusic;
    // The player's music and sound-effect volumes, 0..1.
    const double* mMusicVolume = nullptr;
    const double* mSfxVolume = nullptr;
    // The application's fixed update steps run so far.
    const int* mUpdateCount = nullptr;
    // The screen's logical size.
    const int* mScreenWidth = nullptr;
    const int* mScreenHeight = nullptr;
    // The way the screen is turned.
    const UI_ORIENTATION* mOrientation = nullptr;
    // The layout of the display class the application chose; the 1024x768
    // one without an application.
    LayoutTable mLayout = kLayout1024;
    // The physical display's short side in pixels (the landscape height).
    // Play-field units convert to pixels as units * height / 600.
    int32_t mPhysicalDisplayHeight = 320;
    // The display class's layout scale factor and the folder prefix of its
    // pictures and data, as the application's; 1 and none without one.
    int mLayoutScaleFactor = 1;
    std::string mResPathPrefix;
    // Whether drawing runs on graphics hardware (the emitters' rates).
    bool mAccelerated = true;
    // Whether the texts floating over the field have the rules' English
    // phrases rewritten into their localised forms.
    bool mRewritePhrases = false;
    // Reads a whole file; without one the readers open it themselves.
    std::function<bool(const std::string&, Buffer*)> mReadFile;
    // Loads a picture the cache has no loader of its own for.
    std::function<DDImage*(const std::string&)> mLoadPicture;
    // The player's colour-blind setting: zids draw their marked pictures.
    bool mColorblind = false;
    // How level objects draw: 0 their pictures, 1 pictures and outlines, 2
    // outlines only.
    int mOutlineMode = 0;

    // Points the members above at what the application keeps, and takes its
    // display class's scale factor and folder prefix.
    void Attach(TandoAppBase& app);

    // The text of the id, else the fallback.
    TandoString Text(int id, const TandoString& fallback) const;
    // The text the properties name by the key; null without one.
    const TandoString* NamedText(const std::string& key) const;
    // The number the properties name by the key, else the fallback.
    int NamedInteger(const std::string& key, int fallback) const;
    void PlaySound(int id) const;
    SoundInstance* SoundInstanceOf(int id) const { return mSoundInstance ? mSoundInstance(id) : nullptr; }
    void StopSounds() const
    {
        if (mStopSounds)
            mStopSounds();
    }
    MusicInterface* Music() const { return mMusic ? mMusic() : nullptr; }
    // True when the update count is the application's.
    bool HasUpdateCount() const { return mUpdateCount != nullptr; }
    int UpdateCount() const { return mUpdateCount ? *mUpdateCount : 0; }
    int ScreenWidth() const { return mScreenWidth ? *mScreenWidth : 0; }
    int ScreenHeight() const { return mScreenHeight ? *mScreenHeight : 0; }
    int Orientation() const { return mOrientation ? static_cast<int>(*mOrientation) : 0; }

    std::time_t Now() const;
    std::tm LocalNow() const;
    unsigned Seed() const;
    MTRand& Random() const { return *mRandom; }
    // The sort id for a new level object: the one after the last, wrapping.
    int32_t NextSortId() const;
    // The next sort id handed out is 1 again.
    void RestartSortIds() const { *mLastSortId = 0; }
    // The level pack of these services, else the application's, else 0.
    int LevelPack() const;

    // From the program's environment at start-up: ZINDLE_CLOCK (seconds since
    // 1970, or "YYYY-MM-DDTHH:MM[:SS]" in local time) and ZINDLE_SEED. A
    // value that cannot be read is logged and left out.
    static GameServices FromEnvironment();
    // "YYYY-MM-DDTHH:MM[:SS]" in local time, or whole seconds since 1970.
    static bool ParseClock(const char* text, std::time_t* out);

    // Makes these (null: none) the services of the parts run without the
    // application, over the application's; answers the ones installed before.
    static const GameServices* Install(const GameServices* services);
    static const GameServices* Installed();
    // The application's services, which it registers when made and withdraws
    // when destroyed; read under the installed ones without finding the
    // application each time. A withdrawal of others than the registered ones
    // is ignored.
    static void RegisterApplication(const GameServices* services);
    static void WithdrawApplication(const GameServices* services);
    static const GameServices* Application();
};

} // namespace Tando
