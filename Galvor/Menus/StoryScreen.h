#pragma once

// The page the adventure shows between stages: the stage's title, its
// character, a header and the stage's story typed out, then NEXT slides in.
// In the second pack two texts are typed with an interlude between them: a
// second portrait fades in over the first with a wavy distortion while
// sparkles rise around it. The ending page (a finished adventure or a new
// trophy tier) shows a picture, the pack's credit lines scrolling up in a
// box with trophy pictures, and fireworks. The screen can also capture the
// whole screen and dissolve it dreamily over the board that follows.
//
// Times count update steps of 10 ms.

#include <string>
#include <vector>

#include "Galvor/Effects/AreaParticleEffect.h"
#include "Galvor/Effects/CurvedVal.h"
#include "Galvor/Menus/Particle.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class MenuApp;
class GalvorButton;
class Graphics;
class HyperlinkWidget;
class MemoryImage;
class ScrollWidget;
class StageInfo;
class StoryData;
class TypingTextWidget;

class StoryScreen : public Widget, public ButtonListener {
public:
    StoryScreen(MenuApp* app, bool showEnding, bool unused);
    ~StoryScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(wchar_t ch) override;
    void KeyDown(KeyCode key) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    using ButtonListener::ButtonPress;
    void ButtonDepress(int id) override;

    void InitText();
    void StopTyping();
    void DoUpdate();
    void DrawCharacterPlusFrame(Graphics* g, int k, int x, int y);
    void DrawNewCharacterPlusFrame(Graphics* g, int k, int x, int y, bool wobble);

    // The ending page and the dissolve (StoryScreenEnding.cpp).
    void StartDreamTransition();
    void DrawWin(Graphics* g);
    void UpdateWin();
    void SpawnFireworks();
    void DrawFireworks(Graphics* g);
    void UpdateParticles();
    void DrawDream(Graphics* g);
    // The credit list the ending shows for the current profile, 0-3.
    int ChooseCreditList() const;
    // Updates the board waits for while the dissolve runs.
    int DreamHoldUpdates() const;

    // The active pack's first and last stage (from the profile).
    int FirstStage() const;
    int LastStage() const;
    // The typed text's box: the scroll view's rectangle, or the text's own.
    TRect<int> TextBox() const;

    MenuApp* mApp;
    GalvorButton* mNextButton = nullptr;
    HyperlinkWidget* mContinueLink = nullptr;
    TypingTextWidget* mTypingText = nullptr;
    ScrollWidget* mTextScroller = nullptr;
    StageInfo* mStageInfo = nullptr;
    int mStage = 0;
    int mNextTargetX = 0;
    int mNextTargetY = 0;
    bool mIsWinScreen = false;
    int mStorySlot = 0;
    bool mAutoScroll = true;
    bool mTypingDone = false;
    bool mShowEnding = false;
    int mStartDelay = 20;
    int mFlashCount = 0;
    int mPhase = 0;
    CurvedVal mFrameFade;
    CurvedVal mFrameWaveAmp;
    CurvedVal mFrameWavePhase;
    AreaParticleEffect mSparkles;

    // Ending page.
    bool mFireworksShown = true;
    float mRocketX = 0.0f;
    float mRocketY = 0.0f;
    float mRocketVX = 0.0f;
    float mRocketVY = 0.0f;
    int mRocketLife = -1;
    int mLaunchDelay = 200;
    std::vector<Particle*> mParticles;
    float mCreditsScroll = 0.0f;
    MemoryImage* mSnapshot = nullptr;
    CurvedVal mDreamFade;
    CurvedVal mDreamWaveAmp;
    CurvedVal mDreamWavePhase;
    bool mDreaming = false;
    int mDreamStartTick = 0;

    // Curve texts of the interlude and the dissolve. The second portrait
    // fades in over two seconds while its sway dies down and its phase runs;
    // sparkles rise for the first half of their run; the dissolve fades out
    // in a second and a half while its sway grows.
    static constexpr const char* FRAME_FADE_CURVE = "b#0,1,0.01,2,#         ~~";
    static constexpr const char* FRAME_WAVE_AMP_CURVE = "b#0,1,0.01,2,~         ~#";
    static constexpr const char* FRAME_WAVE_PHASE_CURVE = "b#0,1,0.01,2,#         ~~";
    static constexpr const char* SPARKLE_RATE_CURVE = "b#0,1,0,1,~    ~~    ~#";
    static constexpr const char* SPARKLE_SCALE_CURVE = "b#0,1,0,1,P ~~       ~>";
    static constexpr const char* SPARKLE_ALPHA_CURVE = "b#0,1,0,1,# ~~       ~#";
    static constexpr const char* DREAM_FADE_CURVE = "b#0,1,0.01,1.5,~         ~#";
    static constexpr const char* DREAM_WAVE_AMP_CURVE = "b#0,1,0.01,1.5,#         ~~";
    static constexpr const char* DREAM_WAVE_PHASE_CURVE = "b#0,1,0.01,1.5,#         ~~";

private:
    std::wstring Text(int id, const wchar_t* fallback) const;
    // Slot `slot`'s first text, empty when the slot is.
    const StoryData* FirstEntry(int slot) const;
};

} // namespace Tando
