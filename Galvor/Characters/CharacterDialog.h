#pragma once

// The character select shown over the board before a level: one page to
// pick a character (or Random) with its portrait, power and description; in
// a duel first the opponent (a friend or the computer and its level), then
// player one's and player two's characters facing each other. The choice goes
// to the current profile and the board's rules.

#include <string>

#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/CheckboxListener.h"

namespace Tando {

class PlayField;
class CharacterMgr;
class PlayHost;
class GalvorButton;
class GalvorCheckbox;
class Graphics;
class PlayerInfo;

class CharacterDialog : public GalvorDialog, public CheckboxListener {
public:
    static constexpr int DIALOG_ID = DIALOG_CHARACTER;
    static constexpr int NEXT_ID = 1000;
    static constexpr int DONE_ID = 1100;
    static constexpr int RANDOM = 11;
    enum { CHECK_FRIEND = 0, CHECK_COMPUTER = 1, CHECK_EASY = 2, CHECK_NORMAL = 3, CHECK_HARD = 4, CHECK_MASTER = 5 };

    explicit CharacterDialog(PlayField* board);
    ~CharacterDialog() override;

    CharacterDialog(const CharacterDialog&) = delete;
    CharacterDialog& operator=(const CharacterDialog&) = delete;

    void Update() override;
    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    using GalvorDialog::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;
    void CheckboxChecked(int id, bool checked) override;
    using GalvorDialog::ButtonPress;
    void ButtonPress(int id, int clickCount) override;

    void SyncDifficultyVisibility();
    // Random always; a character only when the profile has unlocked it.
    bool CanSelectCharacter(int i);
    void PlayCharacterSound(int i);
    void SaveDetails();
    void DrawLeftCharacter(Graphics* g, int i);
    void DrawRightCharacter(Graphics* g, int i);
    void DrawCharacterInfo(Graphics* g, int i);

    PlayHost* mHost;
    PlayField* mBoard;
    CharacterMgr* mCharacterMgr;
    PlayerInfo* mPlayerInfo;
    GalvorCheckbox* mChecks[6];
    float mFade = 1.0f;
    int mChooser = 0;
    int mSelected[2] = {-1, -1};
    GalvorButton* mCharButtons[12];
    GalvorButton* mNextButton;
    GalvorButton* mDoneButton;
    bool mDuel;
    bool mChallengeDuel;

private:
    void ApplyFade();

    // The power title of each entry of the grid (characters 0-10 and
    // Random), from the localised texts.
    std::wstring mPowerTitles[12];
};

} // namespace Tando
