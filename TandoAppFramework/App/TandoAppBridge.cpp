/*
 * Passes the shell's flat calls on to the application object, the edit manager and the graphics
 * functions, keeping no state of its own. Most calls go straight through the global application
 * pointer; the autorotation and input time stamp questions test it first. What is added on the way
 * is small: keyboard rectangles become whole numbers, update and draw are timed, and the two
 * drawing locks are taken and released as a pair. A frame runs the update first, then the draw
 * between the lock and unlock calls.
 */
#include "TandoAppFramework/App/TandoAppBridge.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/FrameCosts.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Text/RenderCommand.h"
#include "TandoAppFramework/Widgets/EditManager.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

using Tando::gTandoAppBase;

namespace {

// Reads four floats, so the pointer must not be null. The casts cut toward zero: 215.7 becomes 215
// and -0.5 becomes 0.
Tando::TRect<int> KeyboardRect(const float* rect)
{
    return Tando::TRect<int>(static_cast<int>(rect[0]), static_cast<int>(rect[1]), static_cast<int>(rect[2]),
                             static_cast<int>(rect[3]));
}

} // namespace

void TandoAppBridge_TouchBegan(_Touch* touch)
{
    gTandoAppBase->TouchBegan(touch);
}

void TandoAppBridge_TouchMoved(_Touch* touch)
{
    gTandoAppBase->TouchMoved(touch);
}

void TandoAppBridge_TouchEnded(_Touch* touch)
{
    gTandoAppBase->TouchEnded(touch);
}

void TandoAppBridge_TouchesCancelled()
{
    gTandoAppBase->TouchesCanceled();
}

void TandoAppBridge_SecondaryButton(bool down)
{
    // Goes to the widget manager directly rather than through the application's touch handling,
    // and is dropped while there is no widget manager.
    if (gTandoAppBase->mWidgetManager)
        gTandoAppBase->mWidgetManager->SetRightButtonDown(down);
}

void TandoAppBridge_ShakeBegan(double timestamp)
{
    gTandoAppBase->ShakeBegan(timestamp);
}

void TandoAppBridge_ShakeEnded(double timestamp)
{
    gTandoAppBase->ShakeEnded(timestamp);
}

void TandoAppBridge_ShakeCancelled(double timestamp)
{
    gTandoAppBase->ShakeCancelled(timestamp);
}

void TandoAppBridge_AccelerometerDidAccelerate(double x, double y, double z, double timestamp)
{
    gTandoAppBase->AccelerometerDidAccelerate(x, y, z, timestamp);
}

void TandoAppBridge_Init() {}

void TandoAppBridge_MemoryWarning() {}

void TandoAppBridge_Terminated() {}

// Returning to the foreground does nothing by itself; sound and music come back through GotFocus
// when the application becomes active.
void TandoAppBridge_AppWillEnterForeground() {}

void TandoAppBridge_AppBecameActive()
{
    gTandoAppBase->GotFocus();
}

void TandoAppBridge_AppResignedActive()
{
    gTandoAppBase->LostFocus();
}

void TandoAppBridge_AppDidEnterBackground()
{
    gTandoAppBase->AppEnteredBackground();
}

void TandoAppBridge_InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    gTandoAppBase->InterfaceOrientationChanged(orientation);
}

void TandoAppBridge_DeviceOrientationChanged(UI_ORIENTATION orientation)
{
    gTandoAppBase->DeviceOrientationChanged(orientation);
}

bool TandoAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation)
{
    // The platform may ask at any time, before the application exists too.
    if (!gTandoAppBase)
        return false;
    // Turning is refused during text entry before the application is asked, so its own answer
    // cannot override this.
    if (Tando::EditManager::GetManager()->IsEditing())
        return false;
    return gTandoAppBase->ShouldAutorotateToInterfaceOrientation(orientation);
}

float TandoAppBridge_GetAppScaleFactor()
{
    // Taking the smaller side gives the same factor in portrait and landscape: 320 by 480 gives
    // 1.0, and 768 by 1024 gives 2.4 either way up.
    int smaller = gTandoAppBase->mWidth < gTandoAppBase->mHeight ? gTandoAppBase->mWidth : gTandoAppBase->mHeight;
    return static_cast<float>(static_cast<float>(smaller) / 320.0);
}

void TandoAppBridge_KeyboardWillShow(const float* rect)
{
    Tando::TRect<int> r = KeyboardRect(rect);
    gTandoAppBase->KeyboardWillShow(r);
}

void TandoAppBridge_KeyboardDidShow(const float* rect)
{
    Tando::TRect<int> r = KeyboardRect(rect);
    gTandoAppBase->KeyboardDidShow(r);
}

void TandoAppBridge_KeyboardWillHide(const float* rect)
{
    Tando::TRect<int> r = KeyboardRect(rect);
    gTandoAppBase->KeyboardWillHide(r);
}

void TandoAppBridge_KeyboardDidHide(const float* rect)
{
    Tando::TRect<int> r = KeyboardRect(rect);
    gTandoAppBase->KeyboardDidHide(r);
}

void TandoAppBridge_Update()
{
    // The scope object lives until the function returns, so the context switch at the end is
    // counted as update time too.
    Tando::FrameCosts::Scope cost(Tando::FrameCost::UPDATE);
    gTandoAppBase->UpdateApp();
    // Each frame's drawing starts on the screen, even when the update drew
    // into an off-screen image.
    Tando::SwitchToMainContext();
}

void TandoAppBridge_Draw()
{
    Tando::FrameCosts::Scope cost(Tando::FrameCost::DRAW);
    Tando::BeginFrame();
    gTandoAppBase->DrawDirtyStuff();
    Tando::EndFrame();
    // Asked after the frame has ended, so that storage freed while drawing is included. Memory is
    // released only after such frames, not after each one.
    if (Tando::TextureStorageFreedThisFrame())
        Tando::ReleaseFreedMemory();
}

// The font lock comes before the graphics lock everywhere: a frame may draw
// text, and so may the loading thread.
void TandoAppBridge_GraphicsLock()
{
    // If two threads took these locks in opposite orders, each could hold the one the other waits
    // for. Each call needs a matching TandoAppBridge_GraphicsUnlock on the same thread.
    Tando::gRenderCritSec.Lock();
    Tando::GraphicsCritSect.Lock();
}

void TandoAppBridge_GraphicsUnlock()
{
    // Released in the reverse of the order taken.
    Tando::GraphicsCritSect.Unlock();
    Tando::gRenderCritSec.Unlock();
}

void TandoAppBridge_GraphicsSetWorldRotation(float degrees)
{
    Tando::SetWorldRotation(degrees);
}

bool TandoAppBridge_UpdateAllowInputTimeStamp()
{
    // Answers false while there is no application; the pointer test must stay on the left, since
    // it guards the call.
    return gTandoAppBase && gTandoAppBase->UpdateAllowInputTimeStamp();
}

bool TandoAppBridge_EditShouldClear()
{
    // The three text entry calls go to the edit manager alone and do not use the application
    // pointer.
    return Tando::EditManager::GetManager()->ShouldClear();
}

bool TandoAppBridge_ShouldChangeCharacters(int location, int length, const wchar_t* text)
{
    return Tando::EditManager::GetManager()->ShouldChangeCharacters(location, length, text);
}

void TandoAppBridge_EditingEnded()
{
    Tando::EditManager::GetManager()->EditingEnded();
}

void TandoAppBridge_MoviePreloadDidFinish(bool ok)
{
    gTandoAppBase->MoviePlayerContentPreloadDidFinish(ok);
}

void TandoAppBridge_MoviePlaybackDidFinish()
{
    gTandoAppBase->MoviePlayerPlaybackDidFinish();
}

void TandoAppBridge_MovieScalingModeDidChange()
{
    gTandoAppBase->MoviePlayerScalingModeDidChange();
}
