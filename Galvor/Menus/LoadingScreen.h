#pragma once

// The first screen of every start: the maker's logo fading out, then a day or
// evening landscape with a sun (or moon) rising with the load, the game's
// logo over a hill and a bar of 25 lights under a changing phrase. When
// loading has completed, a play button replaces the phrase and leads on: to
// the new-profile dialog, back into the game that was up when the
// application last went to the background, or to the main menu (after the
// update-notice check). Later a ball drops on the logo, bounces off and
// leaves to the right trailing sparks.
//
// Times count updates of 10 ms; the bar follows the wall clock.

#include "Galvor/Menus/MenuApp.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Tando {

class GalvorButton;
class Graphics;
class Image;
class ResourceHandles;

// One spark of the ball's trail, on the 600-high reference scale.
struct TrailParticle {
    float x = 0, y = 0;
    int alpha = 255;
    float vx = 0, vy = 0; // drift per update, across the ball's path
    bool side = false;    // spawned on the positive side of the path
    float angle = 0;      // the ball's direction at birth, radians
};

// The loading phrase n (0-26) from the application's texts; empty otherwise.
std::wstring GetPhrase(int n);
// Solves a1 x + b1 y = c1, a2 x + b2 y = c2; false, writing nothing, when the
// determinant is 0.
bool Solve2Eq(float a1, float b1, float c1, float a2, float b2, float c2, float& x, float& y);

class LoadingScreen : public Widget, public ButtonListener {
public:
    static constexpr int PHRASE_COUNT = 27;
    static constexpr int LIGHT_COUNT = 25;
    static constexpr int PREFLIGHT_COUNT = 50;

    // A picture of the start-up groups by resource name, and its handle.
    struct Picture {
        const char* mName;
        Image* ResourceHandles::*mImage;
    };
    // What the first frame draws (the maker's logo over black): the
    // application binds these before the screen is shown, and the rest of
    // the start-up groups once the first frame has been drawn. The scene
    // appears only after the logo has faded, and the play button after
    // loading.
    static const std::vector<Picture>& FirstFramePictures();

    explicit LoadingScreen(MenuApp* app);
    ~LoadingScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    void KeyChar(wchar_t ch) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id, int clickCount) override;
    void ButtonDepress(int id) override;

    void CheckUpdateAvailible();
    void DoBallBounce();
    void UpdateBall();
    void SpawnParticles();
    void UpdateParticles();
    void DrawParticles(Graphics* g);
    void DrawLight(Graphics* g, int i);
    void PreflightNextImage(Graphics* g);
    void LoadNextPhrase();
    // Called by each update (drawn false) and draw (true).
    void CountLoadingFrame(bool drawn);
    // Takes its picture and size when the picture is bound and the button
    // has none yet.
    void FitPlayButton();

    // The logo's height on the reference scale at logo clock t, and its
    // resting height with the bump.
    static float LogoCurve(int t);
    int BumpOffset() const;
    // Shown in place of the phrases when a resource group failed to load.
    static std::wstring LoadFailedText();
    int SunY() const;

    MenuApp* mApp;
    // The application's, or this screen's own without one.
    MenuApp::LoadingRun* mRun;
    MenuApp::LoadingRun mOwnRun;
    GalvorButton* mPlayButton; // child
    float mBarValue = 0;
    float mSunAngle = 0; // degrees
    int mCompletionCounter = 0;
    float mShownProgress = 0;
    int mBallState = 0; // 0 not dropped, 1 falling, 2 bounced, 3 gone
    int mBumpTimer = 0;
    float mBallX = 0, mBallY = 0, mBallVX = 0, mBallVY = 0;
    std::vector<TrailParticle> mParticles;
    std::wstring mPhrase;
    int mPhraseOrder[PHRASE_COUNT];
    int mPhrasePos = -1;
    int mPhraseTimer = 0;
    int mLogoClock = 0;
    int mLitLights = 0;
    // Updates seen, this one included.
    int mUpdates = 0;
    // Drawn at least once.
    bool mDrawn = false;
    int mDraws = 0; // frames drawn
    // Frames drawn from the first one's end until the loading completes,
    // logged then: whether the loading lets the screen keep its frame rate.
    struct LoadingFrames {
        bool mStarted = false;
        int mCount = 0;
        std::chrono::steady_clock::time_point mFirst;
        std::chrono::steady_clock::time_point mLast;
        std::chrono::steady_clock::duration mLongestGap{};
        int mLate = 0;             // gaps longer than the frame rate allows
        double mLastProcessor = 0; // the main thread's processor seconds at the last frame
        bool mReported = false;
    };
    LoadingFrames mLoadingFrames;
    // The opening song has been asked for.
    bool mMusicAsked = false;
    // Loading has completed and a replay was named at launch: the
    // application opens it at its next step, in place of PLAY NOW.
    bool mLaunchReplayDue = false;
};

} // namespace Tando
