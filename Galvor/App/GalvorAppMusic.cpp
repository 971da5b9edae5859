// The game's music: every track is loaded into a numbered slot at start-up
// (opened on the loading thread when it loads the start-up groups, added by
// the frame that binds them); these operations decide which slot plays.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Foundation/GameCommon.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Base/FrameCosts.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tando {

namespace {

// Fills numbered music slots and decides which one plays. LoadAllMusic loads every song straight
// into its slot, while OpenAllMusic opens them into mOpenedSongs and AddOpenedMusic later hands
// them to the music interface. The track methods all start their song through PlayMusic, which
// records the slot in mCurMusic. The flag mMenuMusicPlaying turns repeated menu requests into
// no-ops until StopMusic or a victory, challenge or level track clears it.
struct Song {
    int mSlot;
    std::string mPath;
};

// Every song with its slot: each numbered track goes to the slot two above
// its number.
std::vector<Song> AllSongs()
{
    std::vector<Song> songs = {{GalvorApp::MUSIC_FEVER, "music/odetojoy.caf"},
                               {GalvorApp::MUSIC_OPENING, "music/opening.caf"}};
    for (int track = 1; track <= 12; ++track) {
        char path[32];
        std::snprintf(path, sizeof(path), "music/%02d.caf", track);
        // Track 1 becomes "music/01.caf" in slot 3, and track 12 becomes "music/12.caf" in slot
        // 14.
        songs.push_back({track + 2, path});
    }
    return songs;
}

} // namespace

void GalvorApp::LoadMusic(int slot, const std::string& path)
{
    Log(LogLevel::Info, "App", "Loading music %s", path.c_str());
    FrameCosts::Scope cost(FrameCost::SOUND_DECODE);
    bool ok = mMusicInterface != nullptr && mMusicInterface->LoadMusic(slot, GetResourceDir() + path);
    Log(LogLevel::Info, "App", "Loaded music %s -- %s", path.c_str(), ok ? "ok" : "failed");
}

void GalvorApp::LoadAllMusic()
{
    for (const Song& song : AllSongs())
        LoadMusic(song.mSlot, song.mPath);
}

void GalvorApp::OpenAllMusic()
{
    // Songs left from an earlier run that were not added yet are dropped here.
    mOpenedSongs.clear();
    for (const Song& song : AllSongs()) {
        Log(LogLevel::Info, "App", "Loading music %s", song.mPath.c_str());
        std::unique_ptr<MusicInterface::OpenedSong> opened;
        if (mMusicInterface)
            opened = mMusicInterface->OpenMusic(song.mSlot, GetResourceDir() + song.mPath);
        Log(LogLevel::Info, "App", "Loaded music %s -- %s", song.mPath.c_str(), opened ? "ok" : "failed");
        // A song that failed to open is logged and left out, so AddOpenedMusic finds no null
        // entries.
        if (opened)
            mOpenedSongs.push_back(std::move(opened));
    }
}

void GalvorApp::AddOpenedMusic()
{
    FrameCosts::Scope cost(FrameCost::SOUND_DECODE);
    for (std::unique_ptr<MusicInterface::OpenedSong>& song : mOpenedSongs) {
        if (mMusicInterface)
            mMusicInterface->AddMusic(std::move(song));
    }
    // Each entry handed over is an empty pointer by now; without a music interface this frees the
    // opened songs instead.
    mOpenedSongs.clear();
}

void GalvorApp::PlayMusic(int slot, bool loop)
{
    // Only a change of slot stops the music first; a request for the current slot goes straight to
    // PlayMusic.
    if (slot != mCurMusic && mMusicInterface)
        mMusicInterface->StopMusic();
    mCurMusic = slot;
    if (mMusicInterface)
        mMusicInterface->PlayMusic(slot, loop);
}

void GalvorApp::PlayMenuMusic()
{
    if (mMenuMusicPlaying)
        return;
    PlayMusic(MUSIC_MENU, true);
    mMenuMusicPlaying = true;
}

void GalvorApp::StopMusic()
{
    // Without this the next PlayMenuMusic would return early and leave silence. mCurMusic keeps
    // the last slot.
    mMenuMusicPlaying = false;
    if (mMusicInterface)
        mMusicInterface->StopMusic(0.0f);
}

void GalvorApp::PlayVictoryTrack()
{
    mMenuMusicPlaying = false;
    Log(LogLevel::Info, "App", "Playing Victory Track!");
    PlayMusic(MUSIC_VICTORY, true);
}

void GalvorApp::PlayChallengeTrack()
{
    mMenuMusicPlaying = false;
    Log(LogLevel::Info, "App", "Playing challenge track!");
    PlayMusic(MUSIC_BANK_A + Rand() % 10, true);
}

void GalvorApp::PlayLevelMusicTrack()
{
    mMenuMusicPlaying = false;
    // Even stages use bank A and odd ones bank B: stage 2, level 3 plays MUSIC_BANK_A + 3, and
    // stage 3, level 3 plays MUSIC_BANK_B + 3.
    if (mCurStage % 2 == 0) {
        Log(LogLevel::Info, "App", "Playing Level Music:  Bank A Track %d", mCurLevel);
        PlayMusic(MUSIC_BANK_A + mCurLevel, true);
    } else {
        Log(LogLevel::Info, "App", "Playing Level Music:  Bank B Track %d", mCurLevel);
        PlayMusic(MUSIC_BANK_B + mCurLevel, true);
    }
}

} // namespace Tando
