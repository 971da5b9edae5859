#pragma once

// The game's two entry functions. The program's main hands them to the shell,
// which calls AppMain once at start-up to create, initialise and start the
// application object, and AppExit once at termination to shut it down and
// delete it.

void AppMain();
void AppExit();
