#pragma once

// What the help screen, the trophy rooms and the rate prompt ask of the
// application, beyond the framework's: the records they show, the screens
// that are up and where they lead. The application implements it and hands
// itself to each screen it makes; the menus' own needs extend it (MenuApp).

#include "TandoAppFramework/App/TandoApp.h"

#include <string>

namespace Tando {

// How a new board comes up: reset starts its level; dream dissolves the story
// page into it; loaded: a saved game is about to be loaded into it.
struct BoardOpening {
    bool reset = false;
    bool dream = false;
    bool loaded = false;
};

class Board;
class CharacterMgr;
class PlayerInfo;
class StageMgr;
class TrophyMgr;
class Widget;

class ScreenApp : public TandoApp {
public:
    // The records; the profile is null while none exists.
    virtual PlayerInfo* CurProfile() const = 0;
    virtual StageMgr* Stages() const = 0;
    virtual TrophyMgr* Trophies() const = 0;
    virtual CharacterMgr* Characters() const = 0;
    // The evening look of the second pack's screens.
    virtual bool EveningTheme() const = 0;

    // The screens that are up; null when not.
    virtual Board* CurBoard() const = 0;
    virtual Widget* CurStoryScreen() const = 0;
    virtual Widget* CurAdventureScreen() const = 0;

    // Loads and binds one resource group now; each failure reported.
    virtual void LoadAndBindGroup(const std::string& group, bool unpack) = 0;
    // Saves the current profile, if any; a failure is logged under room.
    virtual void SaveCurrentProfile(const char* room) = 0;
    virtual void StopMusic() = 0;
    virtual void PlayMenuMusic() = 0;
    virtual void CheckConditionsToRate() = 0;

    // Where the screens lead.
    virtual void ShowMainMenu() = 0;
    virtual void DoToMenu() = 0;
    virtual void ShowBoard(const BoardOpening& opening) = 0;
    virtual void ShowStoryScreen(bool showEnding, bool unused) = 0;
    virtual void ShowAdventureScreen(bool secondPack) = 0;
    virtual void EndProgressScreen() = 0;
    virtual void EndHelpScreen() = 0;
};

} // namespace Tando
