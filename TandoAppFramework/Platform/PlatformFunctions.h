#pragma once

// The core's only road to the platform: small free functions. Those that need
// no window system are defined over POSIX (PlatformFunctions.cpp); the GL
// contexts and the screen saver go to the platform back end the shell
// registers (PlatformBackend.h), and answer null or do nothing without one.

#include "TandoAppFramework/App/UIOrientation.h"
#include "TandoAppFramework/Base/TandoString.h"

#include <string>

namespace Tando {

// The folder of the program's read-only data, ending in '/': the shell's
// --data option, else $ZINDLE_DATA, else the folder "data" beside the
// executable. Worked out once the folder exists and then kept; "" while the
// chosen folder does not exist.
std::string GetResourceDir();

// The full path of the file or folder `name` below the resource folder,
// localised: name is split at its last separator into folder and file, and
// the file is looked for in the folder's "<language>.lproj" subfolder for the
// application's language, then in the folder itself, then in "en.lproj".
// "" when none exists.
std::string GetResourceDir(const std::string& name);

// The folder given with --data; it wins over the environment. Either way the
// folder worked out before is forgotten; "" leaves the choice to the
// environment again.
void SetResourceDirOption(const std::string& folder);

// The program's version as one number (major * 10000 + minor * 100 + patch:
// 10000 for 1.0.0), and as its short text ("1.0.0").
int GetBundleVersionInteger();
TandoString GetBundleShortVersionString();

// The folder that holds the player's files, ending in '/'; it exists once
// this has answered. Worked out on the first call that succeeds; "" while
// no folder can be named.
std::string GetDocumentsDir();

// Seconds on a clock that moves with real time and never steps back; its
// origin is arbitrary. The fixed-step update runs on it.
double GetCurrentAbsoluteTime();

// Seconds of processor time the calling thread has used; 0 where the system
// cannot tell.
double GetThreadProcessorSeconds();

// The clock GetCurrentAbsoluteTime and the tick counter read: what source
// answers, or the steady clock while it is null (the default).
void SetAbsoluteTimeSource(double (*source)());

// The interface orientation the program starts in.
UI_ORIENTATION GetStartupOrientation();

// The display's size in pixels in portrait terms: the width is the short side.
// It is the display class's (768 x 1024 for the 1024 x 768 class), not the
// monitor's: the window shows it scaled.
int GetPhysicalDisplayWidth();
int GetPhysicalDisplayHeight();

// The user's preferred language ("en", "de", ...), and the localisation the
// program uses for it; "en" when the user names none.
std::string GetPreferredOSLang();
std::string GetPreferredOSLocale();

// Asks the platform's back end to open the URL; true when it accepted. Only
// http and https addresses without blanks or control characters are passed
// on; anything else (another scheme, a local file, an option-like text) is
// refused and logged.
bool OpenURL(const char* url);
// Whether OpenURL would pass the text on.
bool IsOpenableURL(const std::string& url);

// True keeps the screen saver from starting (and the screen from dimming);
// false lets it run again.
void SetIdleTimerDisabled(bool disabled);

// Asks the platform to end the program after this frame, through the same
// closing sequence as closing the window (to the background, then exit).
void RequestQuit();

// Asks the platform to hand memory the heap keeps after frees back to the
// system: called when a screen's pictures have gone.
void ReleaseFreedMemory();

// Scopes for the platform's temporary objects on a worker thread; there are
// none here, so both do nothing (the pool is null).
void* CreateAutoReleasePool();
void DestroyAutoReleasePool(void* pool);

// GL contexts, as opaque handles. The main context draws the frames; every
// other thread that uses GL takes a context of its own from a pool, one that
// shares textures and buffers with the main one, and gives it back when it is
// done. Contexts are taken and given back under the graphics lock.

// The GL view's context; null while there is no GL view.
void* GetMainGLContext();
// The GL name of the GL view's main frame buffer, the screen the renderer
// draws into (portrait, GetPhysicalDisplayWidth x GetPhysicalDisplayHeight);
// 0 while there is none, or when the shell has the renderer draw straight
// into its window.
unsigned int GetMainFrameBuffer();
// Whether the main frame buffer is the landscape window itself, so the
// renderer turns its portrait picture a quarter as it draws: the picture's
// top-right corner to the window's top-left, as presenting would.
bool IsMainFrameBufferTurned();
// The calling thread's current context; null if none.
void* GetCurrentGLContext();
// Makes the context current on the calling thread; null leaves it with none.
void SetCurrentGLContext(void* context);
// A context sharing objects with the main one: from the pool, taken under
// the graphics lock, or else made on the calling thread outside it (the
// caller need not hold it). Null when there is no GL view.
void* CreateGLContext();
// Gives a context back to the pool. When it is current on the calling thread,
// its GL work is finished first (so the textures it made are complete before
// another context draws them) and the thread is left without a context. The
// main context is never pooled: giving it back does nothing. A pool of 100
// releases them all.
void DestroyGLContext(void* context);

// The address of a GL entry point the GL library does not export directly
// (the OES frame-buffer functions); null when the driver lacks it. Needs a
// current context.
void* GetGLProcAddress(const char* name);

} // namespace Tando
