#pragma once

// Minimal form for now: the renderer's entry points, with only the lock and the world rotation real.

#include "TandoAppFramework/CritSect.h"

namespace Tando {

// The graphics lock: serialises GL work between the main thread and the
// loading thread. Recursive, so drawing calls may take it again inside a frame.
extern CritSect GraphicsCritSect;

// Degrees the logical screen is turned inside the main frame buffer, and
// whether a new value waits for the next frame.
extern float WorldRotation;
extern bool NeedToSetWorldRotation;

void InitGraphics();
void BeginFrame();
void EndFrame();
void SetWorldRotation(float degrees);
void SwitchToMainContext();

} // namespace Tando
