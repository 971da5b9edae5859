#pragma once

// The flat functions through which the platform shell reaches the core; the
// shell never calls the core's classes directly. All are called on the main
// thread, and all that forward to the application expect it to exist (the
// shell calls them only after AppMain), except the autorotation question.

#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/App/UIOrientation.h"

// Touches and motion. The record may be rewritten in place during the call.
void TandoAppBridge_TouchBegan(_Touch* touch);
void TandoAppBridge_TouchMoved(_Touch* touch);
void TandoAppBridge_TouchEnded(_Touch* touch);
void TandoAppBridge_TouchesCancelled();
// A pointer's secondary button went down or up (no touch is made of it).
void TandoAppBridge_SecondaryButton(bool down);
void TandoAppBridge_ShakeBegan(double timestamp);
void TandoAppBridge_ShakeEnded(double timestamp);
void TandoAppBridge_ShakeCancelled(double timestamp);
void TandoAppBridge_AccelerometerDidAccelerate(double x, double y, double z, double timestamp);

// Life cycle and focus.
void TandoAppBridge_Init();
void TandoAppBridge_MemoryWarning();
void TandoAppBridge_Terminated();
void TandoAppBridge_AppWillEnterForeground();
void TandoAppBridge_AppBecameActive();
void TandoAppBridge_AppResignedActive();
void TandoAppBridge_AppDidEnterBackground();

// Orientation and screen.
void TandoAppBridge_InterfaceOrientationChanged(UI_ORIENTATION orientation);
void TandoAppBridge_DeviceOrientationChanged(UI_ORIENTATION orientation);
// False while there is no application or text is being edited.
bool TandoAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation);
// The smaller side of the logical screen over 320.
float TandoAppBridge_GetAppScaleFactor();
// rect: x, y, width and height in points; truncated to whole pixels.
void TandoAppBridge_KeyboardWillShow(const float* rect);
void TandoAppBridge_KeyboardDidShow(const float* rect);
void TandoAppBridge_KeyboardWillHide(const float* rect);
void TandoAppBridge_KeyboardDidHide(const float* rect);

// Frame. The update runs outside the graphics lock, the draw inside it.
void TandoAppBridge_Update();
void TandoAppBridge_Draw();
void TandoAppBridge_GraphicsLock();
void TandoAppBridge_GraphicsUnlock();
void TandoAppBridge_GraphicsSetWorldRotation(float degrees);
// Whether a resource load or unload has finished since the last call; clears it.
bool TandoAppBridge_UpdateAllowInputTimeStamp();

// Text entry and movies.
bool TandoAppBridge_EditShouldClear();
// text: the zero-terminated replacement, empty for a deletion.
bool TandoAppBridge_ShouldChangeCharacters(int location, int length, const wchar_t* text);
void TandoAppBridge_EditingEnded();
void TandoAppBridge_MoviePreloadDidFinish(bool ok);
void TandoAppBridge_MoviePlaybackDidFinish();
void TandoAppBridge_MovieScalingModeDidChange();
