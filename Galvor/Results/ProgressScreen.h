#pragma once

// The trophy room of the Quorls pack: a full-screen widget with eleven
// character portraits (one per stage of the pack) and four trophies. New
// stages reached and trophies won since the last visit are presented one by
// one: a spotlight sweeps the darkened room, settles on each, and the room
// presents it with sound, a burst of particles and speech bubbles. The
// progress is saved after every single presentation, so leaving in the
// middle keeps what was shown. Afterwards the characters make idle remarks,
// a finger on a trophy brings up its lines, and a text button leaves the
// room. The state machine and the
// input are in ProgressScreen.cpp, the layout tables and drawing in
// ProgressScreenDraw.cpp. Ticks are the 100 Hz update steps; the state tick
// is the widget's own update count. Main thread only.

#include "Galvor/Effects/AreaParticleEffect.h"
#include "Galvor/Effects/CurvedVal.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Results/HelixEffect.h"
#include "Galvor/Results/SpeechBubble.h"
#include "Galvor/Results/SpotlightEffect.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Tando {

class ScreenApp;
class HyperlinkWidget;

class ProgressScreen : public Widget, public ButtonListener {
public:
    static constexpr int PORTRAIT_COUNT = 11;
    static constexpr int FIRST_STAGE = 11; // the pack's first absolute stage
    static constexpr int MAX_SPARKLES = 10;
    static constexpr int SPARKLE_LIFE = 60;

    enum ECloseTo {
        CLOSE_TO_STORY_ALT = -1,
        CLOSE_TO_ADVENTURE = 0,
        CLOSE_TO_STORY = 1,
        CLOSE_TO_MAIN_MENU = 2,
        CLOSE_TO_MAIN_MENU_AFTER_TROPHY = 4,
    };
    enum EState {
        STATE_CONSTRUCTED = 0,
        STATE_DONE = 1,
        STATE_IDLE = 2,
        STATE_SEEK_PORTRAIT = 3,
        STATE_INTRODUCE_PORTRAIT = 4,
        STATE_SEEK_TROPHY = 5,
        STATE_AWARD_TROPHY = 6,
    };
    struct Sparkle {
        float mX = 0.0f, mY = 0.0f;
        int mAge = 0;
    };
    typedef std::vector<std::pair<int, std::wstring>> Lines;

    ProgressScreen(ScreenApp* app, ECloseTo closeTo);
    ~ProgressScreen() override;
    ProgressScreen(const ProgressScreen&) = delete;
    ProgressScreen& operator=(const ProgressScreen&) = delete;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void KeyChar(wchar_t) override {}
    void ButtonDepress(int id) override;
    ECloseTo GetCloseTo() const { return mCloseTo; }

    void SetState(EState state);
    void DoSingleUpdate();
    bool TryAddIdleSpeech();
    SpeechBubble* ShowSpeech(int portrait, const std::wstring& text, int expireTicks, int showDelay, bool unused);
    void getTrophyWinDialogue(ETrophy trophy, Lines& lines);
    void showNextTrophy(bool seek);

    // The layout tables (ProgressScreenDraw.cpp), by portrait or trophy.
    static void GetPortraitCenterLoc(int portrait, int& x, int& y, int* midX, int* midY, int* w, int* h, bool* ellipse);
    static void GetPortraitSpeechInfo(int portrait, int& x, int& y, SpeechBubble::EArrowPlacement& placement);
    static void GetTrophyDrawLoc(ETrophy trophy, int& x, int& y, int* touchX, int* touchY, int* w, int* h);
    static void GetTrophyCenterParticleData(ETrophy trophy, int& x, int& y, int* particleX, int* particleY, int* w,
                                            int* h);
    void DrawPortraitPost(Graphics* g, int portrait, float alpha);
    void DrawTrophy(Graphics* g, ETrophy trophy, bool award);
    void CheckAddRandomTrophySparkle();
    void UpdateTrophySparkles();
    void DrawTrophySparkles(Graphics* g);
    void UpdateTrophyGlow();

    ScreenApp* mApp;
    HyperlinkWidget* mCloseButton = nullptr;
    bool mShake = false;
    std::vector<int> mIdlePortraitOrder;
    std::vector<int> mIdleLineOrders[PORTRAIT_COUNT];
    Lines mTrophyLineDeck;
    int mHeldTrophy = -1;
    HelixEffect mHelix;
    int mShownTrophy = -1;
    int mStateDuration = 100;
    int mIdleTimer = 0;
    std::list<Sparkle> mSparkles;
    CurvedVal mSparkleScale, mSparkleAlpha;
    EState mState = STATE_CONSTRUCTED;
    ECloseTo mCloseTo;
    CurvedVal mRiseCurve;
    float mTrophyGlow[NUM_QUORLS_TROPHIES] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The burst around the portrait or trophy being presented.
    AreaParticleEffect mParticles;
    SpotlightEffect mSpotlight;
    SpeechBubble* mPortraitBubbles[PORTRAIT_COUNT] = {};
    std::list<SpeechBubble*> mHidingBubbles;
    // Where the finger rests; (-1, -1) once it lifts.
    int mTouchX = -1, mTouchY = -1;

private:
    PlayerInfo* Profile() const;
    int ReachedPortraits() const; // furthest stage - 11
    void SaveProgress();
    void HideToList(int slot);
    // Restarts the burst over the rectangle centred on (x, y), for a run of
    // the given ticks at the rate the curve text gives.
    void StartBurst(int x, int y, int w, int h, int run, const char* rate);
    int StateTick() const { return mUpdateCount; }
};

} // namespace Tando
