#pragma once

// The title screen every mode starts from: a day or evening scene with the
// first character, a greeting bubble with the profile's name and a link to
// switch profiles, four mode buttons, four small buttons and the catalogue
// button, a quit button; a rate cameo or an update notice when the application asks. Its
// buttons ask the application to open dialogs or switch screens. It keeps
// the profile's rank up to date and, while shown, reports achievements every
// 100 updates once the achievement list has been loaded.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <string>

namespace Tando {

class MenuApp;
class GalvorButton;
class Graphics;
class HyperlinkWidget;
class SimpleButton;

class MainMenu : public Widget, public ButtonListener {
public:
    enum ButtonId {
        ADVENTURE = 0,
        QUICK_PLAY = 1,
        DUEL = 2,
        CHALLENGE = 3,
        REPLAYS = 4,
        OPTIONS = 5,
        STATS = 6,
        TROPHIES = 7,
        USER_LINK = 9,
        MORE_GAMES = 10,
        UPDATE = 11,
        QUIT = 12,
    };
    static constexpr int NOTE_COUNT = 15;
    // The hidden sequence of buttons touched in turn that opens the ending.
    static const int NOTE_LIST[NOTE_COUNT];

    explicit MainMenu(MenuApp* app);
    ~MainMenu() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    void KeyChar(wchar_t) override {}
    void MouseMove(int, int) override {}
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;

    bool HandleControlClick(int) { return false; }
    void StartGame();
    void DoNotYet(const std::wstring& text, int width);
    void SyncPlayerInfo();
    void DrawSpeechBubble(Graphics* g, int unused, int alpha, bool unused2);
    void DrawDunro(Graphics* g);
    void UpdateDunro();

    MenuApp* mApp;
    int mDunroX = -1;
    int mDunroY;
    int mUpdateCnt = 0;
    TRect<int> mRateRect;
    SimpleButton* mUpdateButton = nullptr;
    bool mShowRateBubble = false;
    HyperlinkWidget* mUserLink = nullptr;
    GalvorButton* mAdventureButton = nullptr;
    GalvorButton* mQuickPlayButton = nullptr;
    GalvorButton* mDuelButton = nullptr;
    GalvorButton* mChallengeButton = nullptr;
    GalvorButton* mStatsButton = nullptr;
    GalvorButton* mTrophiesButton = nullptr;
    GalvorButton* mReplaysButton = nullptr;
    GalvorButton* mOptionsButton = nullptr;
    GalvorButton* mMoreGamesButton = nullptr;
    // In the mode column's free fifth place: a desktop program needs a way out.
    GalvorButton* mQuitButton = nullptr;
    int mStage = 0;
    int mLevel = 0;
    int mQuorlsStage = 11;
    int mQuorlsLevel = 0;
    int mNoteIndex = 0;
    int mGlowCnt = 0;
};

} // namespace Tando
