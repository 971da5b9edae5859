#pragma once

// The core's only road to the platform: small free functions, each defined by
// the platform layer (LinuxShell/PlatformFunctions.cpp).

#include "TandoAppFramework/UIOrientation.h"

#include <string>

namespace Tando {

// The folder that holds the player's files, ending in '/'; it exists once
// this has answered. Worked out on the first call that succeeds; "" while
// no folder can be named.
std::string GetDocumentsDir();

// Seconds on a clock that moves with real time and never steps back; its
// origin is arbitrary. The fixed-step update runs on it.
double GetCurrentAbsoluteTime();

// Tests only: makes GetCurrentAbsoluteTime answer what source answers; null
// returns to the real clock.
void SetAbsoluteTimeSourceForTests(double (*source)());

// The interface orientation the program starts in.
UI_ORIENTATION GetStartupOrientation();

// The display's size in pixels in portrait terms: the width is the short side.
int GetPhysicalDisplayWidth();
int GetPhysicalDisplayHeight();

// The user's preferred language ("en", "de", ...), and the localisation the
// program uses for it; "en" when the user names none.
std::string GetPreferredOSLang();
std::string GetPreferredOSLocale();

// Asks the platform to open the URL; true when it accepted.
bool OpenURL(const char* url);

// The address of a GL entry point the GL library does not export directly
// (the OES frame-buffer functions); null when the driver lacks it. Needs a
// current context.
void* GetGLProcAddress(const char* name);

} // namespace Tando
