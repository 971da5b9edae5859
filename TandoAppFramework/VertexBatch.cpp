// Minimal form for now: the renderer's entry points, with only the lock and the world rotation real.

#include "TandoAppFramework/VertexBatch.h"

#include "TandoAppFramework/AutoCrit.h"

namespace Tando {

CritSect GraphicsCritSect;
float WorldRotation = 0.0f;
bool NeedToSetWorldRotation = false;

void InitGraphics()
{
    AutoCrit lock(GraphicsCritSect);
}

void BeginFrame() {}

void EndFrame() {}

void SetWorldRotation(float degrees)
{
    WorldRotation = degrees;
    NeedToSetWorldRotation = true;
}

void SwitchToMainContext() {}

} // namespace Tando
