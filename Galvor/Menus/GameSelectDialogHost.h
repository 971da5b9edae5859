#pragma once

// What the pack chooser asks of the application once a pack is picked:
// starting an adventure or the challenges, the statistics screen and the
// trophy rooms, and closing the chooser. The application implements it;
// tests drive the chooser through their own.

#include "Galvor/Foundation/GameMode.h"

namespace Tando {

class GameSelectDialogHost {
public:
    // The adventure of either pack.
    virtual void StartGame(GameMode mode) = 0;
    virtual void SetLevelPack(int pack) = 0;
    // True when a saved game of the current mode and pack was offered.
    virtual bool CheckSaveGame(bool offer, bool load) = 0;
    // The main menu's start of the game mode the application holds.
    virtual void StartMainMenuGame() = 0;
    virtual void ShowAdventureScreen(bool secondPack) = 0;
    // The base pack's trophy room, leaving to the destination (1 the main menu).
    virtual void ShowTrophyRoom(int destination) = 0;
    // The second pack's trophy room, closing to the target (2 the main menu).
    virtual void ShowProgressScreen(int closeTo) = 0;
    virtual void DoScrollOff(int dialogId) = 0;
    virtual void FinishGameSelectDialog() = 0;

protected:
    ~GameSelectDialogHost() = default;
};

} // namespace Tando
