#pragma once

// Who acts on the results dialog's buttons: the dialog hands the player's
// choice on and leaves the game's next step to its listener.

namespace Tando {

class EndLevelDialog;

// The dialog's buttons; what each means depends on the result mode.
enum class ResultsChoice {
    Yes,       // main menu, trophy menu, the next challenge level or a restart
    No,        // go on: next level or stage, retry, continue the challenge
    NewLevel,  // another level, or another challenge
    Character, // the character choice
    Other,     // any other button: nothing beyond stopping the music
};

class ResultsListener {
public:
    virtual ~ResultsListener() = default;
    virtual void ResultsChosen(EndLevelDialog& dialog, ResultsChoice choice) = 0;
};

} // namespace Tando
