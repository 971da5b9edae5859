// The game's music: every track is loaded into a numbered slot at start-up;
// these operations decide which slot plays.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Foundation/GameCommon.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Base/FrameCosts.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <cstdio>

namespace Tando {

void GalvorApp::LoadMusic(int slot, const std::string& path)
{
    Log(LogLevel::Info, "App", "Loading music %s", path.c_str());
    FrameCosts::Scope cost(FrameCost::SOUND_DECODE);
    bool ok = mMusicInterface != nullptr && mMusicInterface->LoadMusic(slot, GetResourceDir() + path);
    Log(LogLevel::Info, "App", "Loaded music %s -- %s", path.c_str(), ok ? "ok" : "failed");
}

void GalvorApp::LoadAllMusic()
{
    LoadMusic(MUSIC_FEVER, "music/odetojoy.caf");
    LoadMusic(MUSIC_OPENING, "music/opening.caf");
    // Each numbered track goes to the slot two above its number.
    for (int track = 1; track <= 12; ++track) {
        char path[32];
        std::snprintf(path, sizeof(path), "music/%02d.caf", track);
        LoadMusic(track + 2, path);
    }
}

void GalvorApp::PlayMusic(int slot, bool loop)
{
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
    if (mCurStage % 2 == 0) {
        Log(LogLevel::Info, "App", "Playing Level Music:  Bank A Track %d", mCurLevel);
        PlayMusic(MUSIC_BANK_A + mCurLevel, true);
    } else {
        Log(LogLevel::Info, "App", "Playing Level Music:  Bank B Track %d", mCurLevel);
        PlayMusic(MUSIC_BANK_B + mCurLevel, true);
    }
}

} // namespace Tando
