#pragma once

// The application's dialog ids: one table for every file that opens, finds
// or closes a dialog by its number (GalvorApp::AddDialog, GetDialog and
// KillDialog). A dialog class names its own id (DIALOG_ID) from here.

namespace Tando {

inline constexpr int DIALOG_CHARACTER = 1;
inline constexpr int DIALOG_DELETE_USER = 2;
inline constexpr int DIALOG_LEAVE_GAME = 4;
inline constexpr int DIALOG_QUIT = 5;
inline constexpr int DIALOG_RESTART_LEVEL = 6;
inline constexpr int DIALOG_NEW_CHALLENGE = 7;
inline constexpr int DIALOG_RESTART_ADVENTURE = 8;
inline constexpr int DIALOG_NEW_USER = 10;
inline constexpr int DIALOG_NEW_USER_ERROR = 11;
inline constexpr int DIALOG_END_LEVEL = 12;
inline constexpr int DIALOG_DUEL_NOTICE = 13;
inline constexpr int DIALOG_TIP = 14;
// The level picker's number, which the trophy screen shares.
inline constexpr int DIALOG_LEVEL_PICKER = 15;
inline constexpr int DIALOG_HIGH_SCORE_ENTRY = 16;
inline constexpr int DIALOG_LEVEL_LOAD_ERROR = 17;
inline constexpr int DIALOG_OPTIONS = 19;
inline constexpr int DIALOG_RENAME_USER = 20;
inline constexpr int DIALOG_RENAME_USER_ERROR = 21;
inline constexpr int DIALOG_REPLAY = 22;
inline constexpr int DIALOG_USERS = 24;
inline constexpr int DIALOG_CONTINUE = 25;
inline constexpr int DIALOG_SAVE_ERROR = 26;
inline constexpr int DIALOG_FILE_DAMAGED = 27;
inline constexpr int DIALOG_REPLAY_FILES = 28;
inline constexpr int DIALOG_REPLAY_DELETE = 29;
inline constexpr int DIALOG_REPLAY_SAVE = 30;
inline constexpr int DIALOG_REPLAY_RENAME = 31;
inline constexpr int DIALOG_REPLAY_FILE_ERROR = 32;
inline constexpr int DIALOG_REPLAY_LOAD_ERROR = 34;
inline constexpr int DIALOG_LEVEL_INTRO = 35;
inline constexpr int DIALOG_DEMO_LOCKED = 38;
inline constexpr int DIALOG_LEVEL_DETAILS = 39;
inline constexpr int DIALOG_TROPHY_DETAILS = 40;
inline constexpr int DIALOG_TROPHY_ROOM = 41;
inline constexpr int DIALOG_HELP = 42;
inline constexpr int DIALOG_GAME_SELECT = 45;
inline constexpr int DIALOG_RATE = 57;

} // namespace Tando
