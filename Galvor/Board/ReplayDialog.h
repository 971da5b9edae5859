#pragma once

// The replay control bar: three touch buttons at the board's right edge that
// start a replay again, save it as a replay file and leave it. The bar and
// its buttons draw nothing: the in-game overlay draws the controls at the
// buttons' places from the bar's state. The board owns one bar for its
// whole life and puts it on the screen when a replay starts.

#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/DialogListener.h"

namespace Tando {

class Board;
class GalvorButton;

class ReplayDialog : public GalvorDialog, public DialogListener {
public:
    static constexpr int DIALOG_ID = DIALOG_REPLAY;
    static constexpr int SAVE_DIALOG_ID = DIALOG_REPLAY_SAVE;
    enum { BUTTON_PLAY = 0, BUTTON_SAVE = 1, BUTTON_STOP = 2, NUM_BUTTONS = 3 };

    explicit ReplayDialog(Board* board);
    ~ReplayDialog() override;

    // Sets the bar up for a replay: from a replay file or from the game
    // being played, browsing the earlier shots (only when the board holds
    // more than one), and with reset the latest shot again.
    struct Mode {
        bool fromFile = false;
        bool browse = false;
        bool reset = false;
    };
    void SetMode(const Mode& mode);
    // Fast play: the second mouse button held over the board (anywhere
    // while no finger is down, as that button moves no touch). Touches hold
    // only the first, so under touch this stays false.
    bool IsFast() const;
    void SetMouseVisibility(bool visible);
    void BlinkDoneButton();
    void StopBlinkingButtons();
    bool IsSaveShown() const;

    using GalvorDialog::RemovedFromManager;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    using GalvorDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    int GetPreferredHeight(int width) override;
    using GalvorDialog::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    Board* mBoard;
    GalvorButton* mButtons[NUM_BUTTONS] = {};
    int mShotIndex = -1; // the sync point Play starts from; -1 the latest
    bool mBrowse = false;
    bool mFromFile = false;

    // Writes the board's replay under the next free replay number, which
    // then moves on; false (the number kept) when nothing was written.
    bool SaveReplay(const std::wstring& caption);
    // Replay numbers whose files exist are skipped, this many at most.
    static constexpr int MAX_ID_SKIPS = 1000;

private:
    void DoSaveDialog();
    void FinishSave(int buttonId);
};

} // namespace Tando
