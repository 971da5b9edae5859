#pragma once

// The options dialog (id 19), over the main menu or over a running game:
// the music and sound volumes, which change at once, the colour-blind box,
// which the application applies when the dialog closes, Help, and by where
// it stands the demo and credits (menus) or leaving, restarting or moving on
// and a new challenge (in game). It shows the program's version. Every way
// out closes it through the application's FinishOptionsDialog. Main thread
// only.

#include "Galvor/Foundation/GameMode.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/CheckboxListener.h"
#include "TandoAppFramework/Widgets/SliderListener.h"

#include <string>

namespace Tando {

class MenuApp;
class GalvorButton;
class GalvorCheckbox;
class GalvorSlider;
class Graphics;
class HyperlinkWidget;
class WidgetManager;

class OptionsDialog : public GalvorDialog, public SliderListener, public CheckboxListener {
public:
    static constexpr int DIALOG_ID = DIALOG_OPTIONS;
    enum ControlId {
        MUSIC_SLIDER = 0,
        SFX_SLIDER = 1,
        COLORBLIND_BOX = 5,
        HELP_BUTTON = 6,
        LEFT_HANDED_BOX = 7,
        MAIN_MENU_BUTTON = 8,
        LEVEL_BUTTON = 9,
        NEW_CHALLENGE_BUTTON = 10,
        DEMO_BUTTON = 11,
        CREDITS_LINK = 12,
        DONE_BUTTON = 1000,
    };
    // The notice the Demo button shows while the demo is locked.
    static constexpr int DEMO_LOCKED_DIALOG = DIALOG_DEMO_LOCKED;

    OptionsDialog(MenuApp* app, bool inGame);
    ~OptionsDialog() override;

    OptionsDialog(const OptionsDialog&) = delete;
    OptionsDialog& operator=(const OptionsDialog&) = delete;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override {}
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    using GalvorDialog::ButtonPress;
    void ButtonPress(int id) override;
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;
    void SliderVal(int id, double value) override;
    void CheckboxChecked(int, bool) override {}

    GalvorSlider* mMusicSlider;
    GalvorSlider* mSfxSlider;
    GalvorCheckbox* mColorblindCheckbox;
    GalvorCheckbox* mLeftHandedCheckbox; // never shown; not a child
    GalvorButton* mHelpButton;
    GalvorButton* mMainMenuButton;
    GalvorButton* mLevelButton;
    GalvorButton* mNewChallengeButton;
    GalvorButton* mDemoButton;
    GalvorButton* mDoneButton;
    HyperlinkWidget* mCreditsLink;
    bool mInGame;
    bool mMusicOn;
    std::wstring mMusicText;
    std::wstring mMusicOffText;
    std::wstring mSfxText;
    std::wstring mSfxOffText;
    MenuApp* mApp;
    std::wstring mVersionText;

private:
    // The game mode when in game, else 0.
    GameMode Mode() const;
    // Closes the dialog as its DONE button does.
    void Close();
};

} // namespace Tando
