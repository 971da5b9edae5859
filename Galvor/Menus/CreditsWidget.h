#pragma once

// The credit lines of the credits screen: the lines of the last base-pack
// stage's second credit list that follow its first line of one blank,
// headings (number 1) in yellow, the rest in pale yellow, one per line.
// A line that begins with "@" shows the player's name.

#include "TandoAppFramework/Widgets/Widget.h"

#include <string>

namespace Tando {

class MenuApp;
class Graphics;
class StageInfo;

class CreditsWidget : public Widget {
public:
    explicit CreditsWidget(MenuApp* app);
    ~CreditsWidget() override;

    void Draw(Graphics* g) override;
    // One line's height, and one more line pitch for each line shown.
    int GetPreferredHeight();
    // How many lines follow the marker line; 0 without one.
    int CountShownLines() const;
    // A line's text as shown: "@" stands for the current player's name
    // (nothing without a profile).
    std::wstring ShownText(const std::wstring& text) const;

    MenuApp* mApp;
    StageInfo* mCreditLines = nullptr; // not owned
};

} // namespace Tando
