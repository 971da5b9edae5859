// The rate prompt: shown over the main menu when the menu's rate note is
// tapped. The prompt closes itself on an answer; the application keeps it
// until the next showing or its own end.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Results/RateViewController.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

void GalvorApp::ShowRateView()
{
    CleanupScreens(true, false);
    if (mRateView) {
        if (mRateView->mManager)
            mRateView->mManager->RemoveWidget(mRateView);
        SafeDeleteWidget(mRateView);
    }
    RateViewController* prompt = new RateViewController(this);
    prompt->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    mRateView = prompt;
    mWidgetManager->AddWidget(prompt);
    mWidgetManager->AddBaseModal(prompt);
    mWidgetManager->SetFocus(prompt);
    ScrollOn(prompt);
    int shown = 0;
    if (!RegistryReadInteger("ShowedAppRaterCount", &shown))
        shown = 0;
    RegistryWriteInteger("ShowedAppRaterCount", shown + 1);
}

} // namespace Tando
