#pragma once

// What a play session asks of the program that runs it: the records it reads
// and writes, where in the game it is, the music, the screens and notices it
// asks for and the dialogs it puts up. The application implements it and
// hands it to each board it makes; the board hands it on to its rules,
// characters and dialogs. A board made without one (tests, tools) plays on
// its own: every caller checks for null.

#include <string>

#include "Galvor/Foundation/GameMode.h"

namespace Tando {

class Board;
class CharacterMgr;
class Dialog;
class GameServices;
class HighScoreMgr;
class LevelEndHost;
class LevelInfo;
class PlayerInfo;
struct PlayMemory;
class ResourceManager;
class StageMgr;
class StatsMgr;
class TrophyMgr;
class WidgetManager;
class WidgetMover;

class PlayHost {
public:
    // --- Records: the current profile (null when none exists) and the
    // catalogues, never null while the host lives.
    virtual PlayerInfo* Profile() const = 0;
    virtual StageMgr* Stages() const = 0;
    virtual TrophyMgr* Trophies() const = 0;
    virtual HighScoreMgr* HighScores() const = 0;
    virtual StatsMgr* Stats() const = 0;
    virtual CharacterMgr* Characters() const = 0;
    virtual PlayMemory& Memory() = 0;
    virtual const GameServices& Services() const = 0;

    // --- Where in the game the play is.
    virtual Tando::GameMode GameMode() const = 0;
    // The active level pack: 0 base, 1 the second pack.
    virtual int LevelPack() const = 0;
    virtual int Stage() const = 0;
    virtual int Level() const = 0;
    // The level's catalogue record, borrowed; null when there is none.
    virtual LevelInfo* LevelRecord() const = 0;
    // The profile's furthest level as stage * 5 + level; 0 without a profile.
    virtual int FurthestLevel() const = 0;
    // A profile exists and the level is its furthest.
    virtual bool OnFurthestLevel() const = 0;
    // Moves the adventure position by n levels after a won level.
    virtual void AdvanceLevel(int n) = 0;
    // The board on the screen, null when none is.
    virtual const Board* CurrentBoard() const = 0;
    // The game's flow, which takes a board's finished level.
    virtual LevelEndHost* GetLevelEndHost() = 0;

    // --- The duel series.
    virtual void AddDuelFever(int player) = 0;
    // One finished duel game: its scores and tallies join the series.
    // A player's standing in the duel series: wins, fevers, points, and the
    // win streak when the player won last (0 otherwise).
    struct DuelStanding {
        int mWins = 0;
        int mFevers = 0;
        int mPoints = 0;
        int mStreak = 0;
    };
    virtual DuelStanding DuelStandingOf(int player) const = 0;

    // --- Music: a slot of the application's, the menu track, a mode's level
    // music (none for a mode without); the slot last asked for.
    virtual void PlayMusicSlot(int slot, bool loop) = 0;
    virtual void PlayMenuTrack() = 0;
    virtual void PlayLevelMusic(Tando::GameMode mode) = 0;
    virtual int MusicSlot() const = 0;

    // --- Screens and notices.
    // The board's pictures in, the menus' out; and out again.
    virtual void LoadPlayResources() = 0;
    virtual void ReleasePlayResources() = 0;
    virtual void OpenReplayBrowser() = 0;
    virtual void OpenOptions() = 0;
    virtual void ShowReplayError() = 0;
    // The notice of a save that could not be written.
    virtual void ReportSaveError() = 0;
    // The notice of resources that could not be loaded; play goes on.
    virtual void ReportResourceError() = 0;
    // The continue prompt's answer.
    virtual void AnswerContinue(bool yes) = 0;

    // --- Replay numbers: the next one whose file does not exist yet, and
    // the one a saved replay took.
    virtual int FreeReplayId() = 0;
    virtual void ReplayIdTaken(int id) = 0;

    // --- The screen, texts and dialogs.
    virtual WidgetManager* WidgetMgr() const = 0;
    virtual ResourceManager* ResourceMgr() const = 0;
    virtual WidgetMover* Mover() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual bool Accelerated() = 0;
    virtual std::wstring LocText(int id, const wchar_t* fallback) const = 0;
    virtual void ReleaseSharedImages() = 0;
    virtual Dialog* ShowDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                               const std::wstring& footer, int buttonMode) = 0;
    // ShowDialog, then a slide in from above.
    virtual void ShowDialogScroll(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                                  const std::wstring& footer, int buttonMode) = 0;
    virtual void RegisterDialog(int id, Dialog* dialog) = 0;
    virtual Dialog* FindDialog(int id) = 0;
    virtual bool IsDialogUp(int id) const = 0;
    virtual bool AnyDialogUp() const = 0;
    virtual void CloseDialog(int id) = 0;
    // Takes the dialog off and deletes it.
    virtual void DropDialog(int id) = 0;
    virtual void CloseDialog(Dialog* dialog) = 0;
    virtual void SlideDialogOff(int id) = 0;

protected:
    ~PlayHost() = default;
};

} // namespace Tando
