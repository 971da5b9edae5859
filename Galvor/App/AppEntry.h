#pragma once

// The game's two entry functions. The program's main hands them to the shell,
// which calls AppMain once at start-up to create, initialise and start the
// application object, and AppExit once at termination to shut it down and
// delete it.
//
// Before either, main asks the two checks below, so that a wrong content
// folder or replay named on the command line stops the program with a
// message instead of a window with nothing in it.

#include <string>

namespace Tando {
class GameServices;
}

// AppMain starts the game with the services of the program's environment
// (GameServices::FromEnvironment); AppMainAutoplay with them and a driver
// that plays the person's turns (FIRE stays the person's), for runs driven
// from outside; a program that drives the game itself hands its own to
// AppMainWith.
void AppMain();
void AppMainAutoplay();
void AppMainWith(const Tando::GameServices& services);
void AppExit();

// The first file the game cannot start without that the content folder
// (ending in '/') lacks, relative to it; empty when it holds them all.
std::string AppMissingContent(const std::string& folder);

// The first picture, sound or font the content folder's resource maps name
// that is missing or does not decode, with what is wrong with it ("images/
// 1024x768/BOARD.png is cut short"); empty when every one is sound. Only
// what can be checked without decoding in full: that the file is there and
// that its structure runs whole to its end.
std::string AppDamagedContent(const std::string& folder);

// Why the file cannot be played as a replay (it cannot be read, is damaged,
// holds no shot or is newer than this build), in the replay browser's
// judgement; empty when it can.
std::string AppReplayProblem(const std::string& path);
