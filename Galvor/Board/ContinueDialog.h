#pragma once

// The question "Continue Game?" (dialog 25) the application asks when a mode
// with a saved game is started: Continue, then Restart Level (adventure) or
// New Game (other modes) side by side over a Cancel footer button. The first
// two close the dialog at once and answer through the application's
// FinishContinueDialog; Cancel slides it off and leaves the saved game. The
// two answer buttons stand beside the dialog in the widget tree while it is
// up. Main thread only.

#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"

#include <string>

namespace Tando {

class PlayHost;
class GalvorButton;
class WidgetManager;

class ContinueDialog : public GalvorDialog {
public:
    static constexpr int DIALOG_ID = DIALOG_CONTINUE;
    enum { BUTTON_CONTINUE = 0, BUTTON_NEW_GAME = 1 };

    ContinueDialog(PlayHost* host, const std::wstring& description);
    ~ContinueDialog() override;

    ContinueDialog(const ContinueDialog&) = delete;
    ContinueDialog& operator=(const ContinueDialog&) = delete;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;

    PlayHost* mHost;
    GalvorButton* mContinueButton; // owned
    GalvorButton* mNewGameButton;  // owned
};

} // namespace Tando
