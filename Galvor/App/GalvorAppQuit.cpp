// Quitting from the main menu: a yes/no question, and on yes the shell's own
// closing sequence (to the background, which keeps the resume state and the
// profile, then the application's shutdown), so a quit from the menu ends
// the program exactly as closing its window does.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/Dialog.h"

namespace Tando {

namespace {

constexpr int DIALOG_QUIT = 5;

} // namespace

void GalvorApp::DoConfirmQuitDialog()
{
    KillDialog(DIALOG_QUIT);
    GalvorDialog* dialog = new GalvorDialog(DIALOG_QUIT, true, mLocTable.GetString(396, L"Quit Zindle?"),
                                            mLocTable.GetString(397, L"Are you sure you want to\nquit the game?"), L"",
                                            Dialog::ButtonsYesNo);
    // A fixed place, not scaled with the display class, centred across; it
    // rises from below.
    const int width = SCREEN_WIDTH - 2 * 235;
    dialog->Resize(235, 280, width, dialog->GetPreferredHeight(width));
    AddDialog(DIALOG_QUIT, dialog);
    dialog->DoScroll(-1);
}

void GalvorApp::FinishConfirmQuitDialog(bool yes)
{
    if (!yes) {
        DoScrollOff(DIALOG_QUIT);
        return;
    }
    KillDialog(DIALOG_QUIT);
    // Shutting down here, inside the dialog's own button, would delete the
    // screens and the dialog under the caller's feet: the shell closes after
    // this frame and shuts the application down on its closing road.
    Log(LogLevel::Info, "App", "Quit confirmed");
    RequestQuit();
}

} // namespace Tando
