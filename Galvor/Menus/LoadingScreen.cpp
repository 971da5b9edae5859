/*
 * Runs the screen shown while the game loads, from the fade-in to the way on to the menu or a
 * resumed game. Update moves the counters, the progress bar, the ball and its trail; Draw and
 * DrawOverlay paint from that state. The bar follows the clock but cannot fill until the app
 * reports its loading complete, and filling it unpacks the menu images and offers the play button
 * or the launch replay. The clock and the preflight flags sit in the app's LoadingRun when there
 * is an app, so they are not tied to one screen object.
 */
#include "Galvor/Menus/LoadingScreen.h"

#include "DataLib/ConfigParser.h"
#include "DataLib/ParserException.h"
#include "DataLib/StringParser.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Base/FrameCosts.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Text/Font.h"
#include "Win32Fakery/Win32Emulation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace Tando {

namespace {

// The flags live in MenuApp and the table here; PreflightNextImage uses one index for both, so
// their sizes must match.
static_assert(std::tuple_size_v<decltype(MenuApp::LoadingRun::mPreflightDone)> == LoadingScreen::PREFLIGHT_COUNT);

// Pointers to members, not images, so each handle is looked up when it is needed and may be bound
// after this table is built. An entry removed without lowering PREFLIGHT_COUNT would leave a null
// member pointer at the end.
Image* ResourceHandles::*const PREFLIGHT[LoadingScreen::PREFLIGHT_COUNT] = {
    &ResourceHandles::IMAGE_LOAD_QUORLS_BACK,
    &ResourceHandles::IMAGE_LOAD_QUORLS_BALL,
    &ResourceHandles::IMAGE_LOAD_QUORLS_FRONT,
    &ResourceHandles::IMAGE_LOAD_QUORLS_HILL,
    &ResourceHandles::IMAGE_LOAD_QUORLS_LOADINGBAR,
    &ResourceHandles::IMAGE_LOAD_QUORLS_LOGO,
    &ResourceHandles::IMAGE_LOAD_QUORLS_LOGO_OVERLAY,
    &ResourceHandles::IMAGE_LOAD_QUORLS_MOON,
    &ResourceHandles::IMAGE_LOAD_BACK,
    &ResourceHandles::IMAGE_LOAD_BALL,
    &ResourceHandles::IMAGE_LOAD_HILL,
    &ResourceHandles::IMAGE_LOAD_LOGO,
    &ResourceHandles::IMAGE_LOAD_SHADOW,
    &ResourceHandles::IMAGE_LOAD_SUNGLOW_LOAD,
    &ResourceHandles::IMAGE_LOAD_SUNHEAD,
    &ResourceHandles::IMAGE_LOAD_BREVANE,
    &ResourceHandles::IMAGE_LOAD_TM,
    &ResourceHandles::IMAGE_LOAD_OVERLAY,
    &ResourceHandles::IMAGE_LOAD_LIGHTS,
    &ResourceHandles::IMAGE_LOAD_PLAYNOW,
    &ResourceHandles::IMAGE_CHARDIALOG,
    &ResourceHandles::IMAGE_CHARDIALOGQUORLS,
    &ResourceHandles::IMAGE_SCREENFRAMELEFT,
    &ResourceHandles::IMAGE_SCREENFRAMERIGHT,
    &ResourceHandles::IMAGE_SCREENFRAMETOP,
    &ResourceHandles::IMAGE_SCREENFRAMEBOTTOM,
    &ResourceHandles::IMAGE_CERTIFICATE,
    &ResourceHandles::IMAGE_UPDATE_DUNRO,
    &ResourceHandles::IMAGE_UPDATE_BUBBLE,
    &ResourceHandles::IMAGE_UPDATE_TEXT,
    &ResourceHandles::IMAGE_MAINMENU,
    &ResourceHandles::IMAGE_MAINMENU_LOC,
    &ResourceHandles::IMAGE_MAINMENUQUORLS,
    &ResourceHandles::IMAGE_MAINMENUQUORLS_LOC,
    &ResourceHandles::IMAGE_LS_LOCK_SMALL,
    &ResourceHandles::IMAGE_LS_THUMBNAILS_ZINDLE,
    &ResourceHandles::IMAGE_LS_THUMBNAILS_QUORLS,
    &ResourceHandles::IMAGE_BOARD,
    &ResourceHandles::IMAGE_FEVER_LOC,
    &ResourceHandles::IMAGE_TIPARROW,
    &ResourceHandles::IMAGE_TROPHYROOM,
    &ResourceHandles::IMAGE_BADGES,
    &ResourceHandles::IMAGE_TR_QUORLS_TROPHYQUORLS,
    &ResourceHandles::IMAGE_DIALOG,
    &ResourceHandles::IMAGE_DIALOG_LOC,
    &ResourceHandles::IMAGE_DIALOG8888,
    &ResourceHandles::IMAGE_DIALOG8888_LOC,
    &ResourceHandles::IMAGE_CHR_YINYANGEYE,
    &ResourceHandles::IMAGE_STORY_WIN,
    &ResourceHandles::IMAGE_STORY_WIN_QUORLS,
};

// The position in this table fixes the text id, 269 plus the index, so reordering the phrases
// would pair them with the wrong translations.
const wchar_t* const PHRASES[LoadingScreen::PHRASE_COUNT] = {
    L"Arranging the pegs...",
    L"Preparing the rainbows...",
    L"Adjusting Ode to Joy volume...",
    L"Doing Zindle Master stuff...",
    L"Loading Zindle Balls...",
    L"Coming up with witty sayings...",
    L"Calculating sparkles...",
    L"Fine-tuning bounciness...",
    L"Cranking awesomeness...",
    L"Sending good vibes...",
    L"Generating flow...",
    L"Maximizing fun factors...",
    L"Hoping this works...",
    L"Getting coffee...",
    L"Thinking about it...",
    L"Pushing electrons...",
    L"Polishing claws...",
    L"Summoning Zen...",
    L"Seeding random number generator...",
    L"Bioforming blasmatrons...",
    L"Playing with yarn...",
    L"Busting rad moves...",
    L"Printing diplomas...",
    L"Making lights blink...",
    L"Doing computery stuff...",
    L"Enacting syllogisms...",
    L"Bathing in sunshine...",
};

// S(v): reference units to display pixels, truncated.
int S(double v)
{
    // Both axes scale by the height, which keeps the proportions: on a display 768 high, S(100) is
    // 128 and S(-36) is -46.
    return static_cast<int>(static_cast<double>(Tando::PhysicalDisplayHeight()) * v / 600.0);
}

// Rises linearly to the peak over [0, up], falls back over the next `down`.
float InterpUpDown(int t, int up, int down, float from, float peak, float to)
{
    // With up 5 and down 25, as the logo's flash uses it, 0 to 1 and back gives 1.0 at t = 5, 0.8
    // at t = 10 and 0 from t = 30.
    if (t <= up)
        return from + (peak - from) * static_cast<float>(t) / static_cast<float>(up);
    if (t <= up + down)
        return peak + (to - peak) * static_cast<float>(t - up) / static_cast<float>(down);
    return to;
}

// How long the ball's bump lasts, and how long a loading phrase shows
// (updates).
constexpr int LOADING_BUMP_DURATION = 30;
constexpr int LOADING_PHRASE_INTERVAL = 300;

// Longer between two frames than 30 frames a second allow.
constexpr std::chrono::milliseconds LATE_GAP(34);

} // namespace

std::wstring LoadingScreen::LoadFailedText()
{
    return L"The game's data could not be loaded.";
}

// Maps phrase 0 to text id 269 and so on, with the English line as fallback; a number out of range
// gives an empty string.
std::wstring GetPhrase(int n)
{
    if (n < 0 || n >= LoadingScreen::PHRASE_COUNT)
        return std::wstring();
    return GetGameServices().Text(269 + n, PHRASES[n]);
}

// Solves a1*x + b1*y = c1 and a2*x + b2*y = c2 by Cramer's rule. With a zero determinant it
// returns false and leaves x and y untouched, so callers should set them first.
bool Solve2Eq(float a1, float b1, float c1, float a2, float b2, float c2, float& x, float& y)
{
    const float det = a1 * b2 - b1 * a2;
    if (det == 0.0f)
        return false;
    x = (c1 * b2 - b1 * c2) / det;
    y = (a1 * c2 - c1 * a2) / det;
    return true;
}

const std::vector<LoadingScreen::Picture>& LoadingScreen::FirstFramePictures()
{
    static const std::vector<Picture> PICTURES = {{"IMAGE_LOAD_BREVANE", &ResourceHandles::IMAGE_LOAD_BREVANE}};
    return PICTURES;
}

// The app may be null, in which case the screen uses its own run record, and the other methods
// test mApp before using it.
LoadingScreen::LoadingScreen(MenuApp* app)
    : mApp(app),
      mRun(app ? &app->GetLoadingRun() : &mOwnRun),
      mPlayButton(nullptr)
{
    const bool evening = mApp && mApp->EveningTheme();
    const int offset = evening ? Tando::Layout().LOADING_QUORLS_LOAD_LIGHT_OFFSET : 0;
    mPlayButton = new GalvorButton(Res().IMAGE_LOAD_PLAYNOW, 0, this);
    mPlayButton->mComponentImage = nullptr;
    // The picture may not be bound yet; Update then tries again until it is.
    FitPlayButton();
    mPlayButton->Move(Tando::Layout().LOADING_START_BUTTON_X, Tando::Layout().LOADING_START_BUTTON_Y + offset);
    mPlayButton->SetVisible(false);
    AddWidget(mPlayButton);

    // A shuffled order of the phrase numbers. LoadNextPhrase walks through it in a circle, so each
    // phrase comes up once before any is repeated.
    for (int i = 0; i < PHRASE_COUNT; ++i)
        mPhraseOrder[i] = i;
    // The shuffle draws from rand(), which the application seeds.
    for (int i = PHRASE_COUNT - 1; i > 0; --i)
        std::swap(mPhraseOrder[i], mPhraseOrder[std::rand() % (i + 1)]);
    LoadNextPhrase();
}

LoadingScreen::~LoadingScreen()
{
    // Gone before the loading completed (a quit): play keeps no costs.
    if (mLoadingFrames.mStarted && !mLoadingFrames.mReported)
        FrameCosts::SetRecording(false);
    // The play button holds a pointer to its picture, so it has to go before that picture is
    // deleted below.
    RemoveAllWidgets(true, false);
    if (!mApp || !mApp->mResourceManager)
        return;
    ResourceManager* manager = mApp->mResourceManager;
    for (const char* name :
         {"IMAGE_LOAD_BREVANE", "IMAGE_LOAD_TM", "IMAGE_LOAD_OVERLAY", "IMAGE_LOAD_LIGHTS", "IMAGE_LOAD_PLAYNOW"})
        manager->DeleteImage(name);
    // Only the pictures of the theme in use are released here.
    if (mApp->EveningTheme()) {
        for (const char* name : {"IMAGE_LOAD_QUORLS_BACK", "IMAGE_LOAD_QUORLS_HILL", "IMAGE_LOAD_QUORLS_LOGO",
                                 "IMAGE_LOAD_QUORLS_LOGO_OVERLAY", "IMAGE_LOAD_QUORLS_MOON", "IMAGE_LOAD_QUORLS_BALL",
                                 "IMAGE_LOAD_QUORLS_LOADINGBAR"})
            manager->DeleteImage(name);
    } else {
        for (const char* name : {"IMAGE_LOAD_BACK", "IMAGE_LOAD_HILL", "IMAGE_LOAD_LOGO", "IMAGE_LOAD_SHADOW",
                                 "IMAGE_LOAD_SUNHEAD", "IMAGE_LOAD_BALL"})
            manager->DeleteImage(name);
    }
    mApp->CleanSharedImages();
}

// Takes effect once: as soon as the button has its image, later calls return at the top. Update
// can therefore call it each time.
void LoadingScreen::FitPlayButton()
{
    if (!Res().IMAGE_LOAD_PLAYNOW || mPlayButton->mButtonImage)
        return;
    mPlayButton->mButtonImage = Res().IMAGE_LOAD_PLAYNOW;
    const int w = Res().IMAGE_LOAD_PLAYNOW->GetWidth();
    // The picture holds two states one above the other. The upper half is the normal look, the
    // lower half serves for both hover and press.
    const int h = Res().IMAGE_LOAD_PLAYNOW->GetHeight() / 2;
    mPlayButton->Resize(mPlayButton->mX, mPlayButton->mY, w, h);
    mPlayButton->mNormalRect = TRect<int>(0, 0, w, h);
    mPlayButton->mOverRect = TRect<int>(0, h, w, h);
    mPlayButton->mDownRect = TRect<int>(0, h, w, h);
}

// The logo's height as a parabola through three points. The start is y(0) = 490, and solving for
// the other two gives a = 0.16 and b = -16.2, so the logo shoots up to about 80 near t = 50 and
// settles down to 140 at t = 70.
float LoadingScreen::LogoCurve(int t)
{
    const float c = 140.0f + 350.0f;
    float a = 0;
    float b = 0;
    // y(50) = 80 and y(70) = 140.
    Solve2Eq(2500.0f, 50.0f, 80.0f - c, 4900.0f, 70.0f, 140.0f - c, a, b);
    const float ft = static_cast<float>(t);
    return a * ft * ft + b * ft + c;
}

// The jolt that the logo and its shadow get from the ball. It starts downward and swings up: a
// timer of 2 gives 5, a timer of 9 gives -5, and from 10 on they are at rest.
int LoadingScreen::BumpOffset() const
{
    if (mBumpTimer >= 1 && mBumpTimer <= 9)
        return static_cast<int>(8.0f - 1.5f * static_cast<float>(mBumpTimer));
    return 0;
}

// In reference units the sun climbs from 286 at no progress to -214 at full progress.
int LoadingScreen::SunY() const
{
    return static_cast<int>((1.0f - mShownProgress) * 500.0f - 214.0f);
}

// One step of the whole animation. The order matters: the clock gives the target, the target moves
// the bar, and the bar releases the button and the ball.
void LoadingScreen::Update()
{
    CountLoadingFrame(false);
    Widget::Update();
    const int n = ++mUpdates;
    // The start-up groups' rest is bound after the first frame.
    FitPlayButton();

    uint32_t elapsed = 0;
    const uint32_t now = Win32Emulation::GetTickCount();
    // The first update only notes the tick, so time spent before it does not count as progress.
    if (!mRun->mClockStarted) {
        mRun->mClockStarted = true;
    } else {
        // Below the last reading the counter has restarted: `now` is the
        // time since then.
        mRun->mElapsed += now >= mRun->mLastTick ? now - mRun->mLastTick : now;
        elapsed = mRun->mElapsed;
    }
    mRun->mLastTick = now;
    // The target reaches 1 after 9885 ms, so about 4.9 seconds give one half.
    float target = static_cast<float>(elapsed) / 9885.0f;
    if (target > 50.0f)
        target = 0.0f;

    // Stays at 0 until the bar is full, then counts updates. It is advanced before the place that
    // starts it, so the first value DrawOverlay sees is 1.
    if (mCompletionCounter != 0)
        ++mCompletionCounter;
    // The song once the start-up has loaded the music: at the first update,
    // or the one after the first frame at launch.
    if (!mMusicAsked && !(mApp && mApp->StartupGroupsPending())) {
        mMusicAsked = true;
        Log(LogLevel::Info, "Menus", "playing music...");
        if (mApp)
            mApp->PlayOpeningMusic();
    }
    UpdateBall();
    UpdateParticles();
    // Follows UpdateBall, so an impact that sets the timer to 1 is already at 2 when it is first
    // drawn.
    if (mBumpTimer > 0 && ++mBumpTimer > LOADING_BUMP_DURATION)
        mBumpTimer = 0;
    MarkDirty();
    if (target > 0.0f)
        ++mLogoClock;

    // A failed load never completes: the screen says so instead of the
    // phrases, and there is no way on to screens without their pictures.
    const bool loaded = mApp && mApp->mLoadingCompletedCalled && !mApp->mLoadingFailed;
    if (mApp && mApp->mLoadingFailed && mPhrase != LoadFailedText()) {
        mPhrase = LoadFailedText();
        MarkDirty();
    }
    // Time alone stops the target just short of 1, so the completion step below cannot run before
    // the content is there. Once loaded, the target is 1 however little time has passed.
    if (loaded)
        target = 1.0f;
    else if (target >= 1.0f)
        target = 0.9999f;
    if (target < 0.0f)
        target = 0.0f;

    if (mBarValue < target) {
        // At most 0.04 an update, so a quick load still fills the bar visibly: from 0.5 it takes
        // 13 updates. The bar never moves back.
        mBarValue = std::min(mBarValue + 0.04f, target);
        mLitLights = static_cast<int>(mBarValue * static_cast<float>(LIGHT_COUNT));
        MarkDirty();
        // Reached once, since a bar at 1 is no longer below any target.
        if (mBarValue >= 1.0f) {
            Log(LogLevel::Info, "Menus", "ELAPSED = %lu", static_cast<unsigned long>(elapsed));
            mCompletionCounter = 1;
            if (mApp) {
                ResourceManager* manager = mApp->mResourceManager;
                UnpackDialogAtlasImages(manager);
                UnpackDialog_locAtlasImages(manager);
                UnpackDIALOG8888AtlasImages(manager);
                UnpackDIALOG8888_locAtlasImages(manager);
                UnpackMainMenuCommonAtlasImages(manager);
                UnpackMainMenuCommon_locAtlasImages(manager);
                // Only the main menu images of the theme in use are unpacked.
                if (mApp->EveningTheme()) {
                    UnpackMainMenuQuorlsAtlasImages(manager);
                    UnpackMainMenuQuorls_locAtlasImages(manager);
                } else {
                    UnpackMainMenuAtlasImages(manager);
                    UnpackMainMenu_locAtlasImages(manager);
                }
                // Loaded with the play groups when those come on demand.
                if (manager->IsGroupLoaded("Fever"))
                    UnpackFever_locAtlasImages(manager);
            }
            // A replay named at launch needs no press of the button, so the button stays hidden
            // and a flag is set instead.
            if (mApp && !mApp->LaunchReplayFile().empty())
                mLaunchReplayDue = true;
            else
                mPlayButton->SetVisible(true);
        }
    }
    if (mShownProgress < mBarValue)
        mShownProgress = mBarValue;
    // The ball waits for a full bar and for more than 1400 updates, whichever comes later. State 0
    // means it has not run yet, so this starts it once.
    if (mShownProgress >= 1.0f && n > 1400) {
        mShownProgress = 1.0f;
        if (mBallState == 0)
            DoBallBounce();
    }
    // In degrees, so a full turn takes 1800 updates. Leaving 0 also makes Draw switch to the
    // turning glow.
    if (mShownProgress >= 1.0f)
        mSunAngle += 0.2f;

    // After a failed load the phrases stop changing, or the next one would overwrite the message.
    if (++mPhraseTimer >= LOADING_PHRASE_INTERVAL && !(mApp && mApp->mLoadingFailed))
        LoadNextPhrase();
}

// Puts the ball above the top edge in reference units and lets it fall. It can be called again at
// any time and then starts the run over; trail particles still alive are kept.
void LoadingScreen::DoBallBounce()
{
    mBallState = 1;
    mBallX = 205.0f;
    mBallY = -20.0f;
    mBallVX = 4.5f;
    mBallVY = 0.0f;
    mBumpTimer = 0;
}

// State 1 is the fall, 2 the flight after the bounce, 3 gone past the right edge; outside 1 and 2
// nothing moves.
void LoadingScreen::UpdateBall()
{
    if (mBallState != 1 && mBallState != 2)
        return;
    // Speed first, then position: after n updates y is -20 + 0.1 * n * (n + 1). It passes 170 at
    // update 44, with the ball at x = 403, y = 178.
    mBallVY += 0.2f;
    mBallX += mBallVX;
    mBallY += mBallVY;
    if (mBallY > 170.0f && mBallState == 1) {
        mBumpTimer = 1;
        mBallState = 2;
        // Turns the fall around and keeps three quarters of the speed: 8.8 becomes -6.6.
        mBallVY *= -0.75f;
        if (mApp && Res().SOUND_PEGHIT_LOW >= 0)
            mApp->PlaySample(Res().SOUND_PEGHIT_LOW);
    } else if (mBallX > 860.0f) {
        mBallState = 3;
    }
    // The trail ends a little before the ball is counted as gone.
    if (mBallX < 840.0f)
        SpawnParticles();
    MarkDirty();
}

// Lays a row of particles across the ball's path. a is the direction of flight and p the direction
// at a right angle to it; i counts outward from the ball, with its sign choosing the side.
void LoadingScreen::SpawnParticles()
{
    const double a = std::atan2(static_cast<double>(mBallVY), static_cast<double>(mBallVX));
    const double p = a + PI_D / 2.0;
    for (int i = Tando::Layout().LOADING_SPAWN_PARTICLES_START; i <= Tando::Layout().LOADING_SPAWN_PARTICLES_END; ++i) {
        TrailParticle spark;
        // Spaced 4.3 units apart, with a random shift of -15 to 14 on each axis.
        spark.x = static_cast<float>(mBallX + std::cos(p) * 4.3 * i + static_cast<double>(random() % 30) - 15.0);
        spark.y = static_cast<float>(mBallY + std::sin(p) * 4.3 * i + static_cast<double>(random() % 30) - 15.0);
        // Opposite in sign to the offset, so the particles drift back toward the path, the outer
        // ones faster.
        spark.vx = static_cast<float>(std::cos(p) * -0.071 * i);
        spark.vy = static_cast<float>(std::sin(p) * -0.071 * i);
        spark.alpha = 255;
        spark.side = i > 0;
        spark.angle = static_cast<float>(a);
        mParticles.push_back(spark);
    }
}

void LoadingScreen::UpdateParticles()
{
    size_t i = 0;
    while (i < mParticles.size()) {
        TrailParticle& spark = mParticles[i];
        // From 255 in steps of 6 a particle survives 42 updates and is removed in the 43rd.
        spark.alpha -= 6;
        if (spark.alpha <= 0) {
            // The last particle fills the gap, which avoids shifting the rest. The index stays
            // where it is, because the one moved in has not been updated yet.
            spark = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        const double s = static_cast<double>(spark.vx) * spark.vx + static_cast<double>(spark.vy) * spark.vy;
        // The speed along the ball's direction falls with the sideways speed. The middle particle
        // moves 0.75 an update, one at i = 5 about 0.37, and from i = 8 it turns negative, so the
        // outer ones fall behind.
        const double k = (0.25 - s) * 3.0;
        spark.y = static_cast<float>(spark.y + spark.vy + k * std::sin(static_cast<double>(spark.angle)));
        spark.x = static_cast<float>(spark.x + spark.vx + k * std::cos(static_cast<double>(spark.angle)));
        ++i;
    }
    if (!mParticles.empty() || mUpdates <= 550)
        MarkDirty();
}

// Colour and size are drawn anew for each particle at each call, which makes the trail flicker;
// only the alpha comes from the particle's age.
void LoadingScreen::DrawParticles(Graphics* g)
{
    if (mParticles.empty())
        return;
    g->SetDrawMode(1);
    const double h = static_cast<double>(Tando::PhysicalDisplayHeight());
    for (const TrailParticle& spark : mParticles) {
        const int r = static_cast<int>(random() % 128);
        const int gr = static_cast<int>(random() % 128);
        const int b = static_cast<int>(random() % 128);
        g->SetColor(Color(r, gr, b, spark.alpha));
        const int x = static_cast<int>(h * spark.x / 600.0 - 1.0 + Tando::Layout().LOADING_PARTICLE_TRAIL_OFFSET_X);
        const int y = static_cast<int>(h * spark.y / 600.0 - 1.0);
        const int w = static_cast<int>(random() % 2 + 1);
        const int ht = static_cast<int>(random() % 2 + 1);
        g->FillRect(x, y, w, ht);
    }
    // Put back so that what is drawn next does not inherit the particles' mode.
    g->SetDrawMode(0);
}

void LoadingScreen::DrawLight(Graphics* g, int i)
{
    if (!Res().IMAGE_LOAD_LIGHTS)
        return;
    // The two lights at either end have cels of their own, and lights 2 to 22 share cel 2. The
    // cels run against the lights: 0 takes cel 4, 24 takes cel 0.
    int cel = 2;
    if (i == 0)
        cel = 4;
    else if (i == 1)
        cel = 3;
    else if (i == 23)
        cel = 1;
    else if (i == 24)
        cel = 0;
    const int offset = (mApp && mApp->EveningTheme()) ? Tando::Layout().LOADING_QUORLS_LOAD_LIGHT_OFFSET : 0;
    // The position is cut to a whole reference unit before it is scaled, and S cuts again. Light 0
    // starts at reference x 224.
    const int x = S(static_cast<int>(static_cast<float>(i) * Tando::Layout().LOAD_BAR_X_END + 224.0f)) +
                  Tando::Layout().LOADING_LEFT_OFFSET;
    g->DrawImage(Res().IMAGE_LOAD_LIGHTS, x, Tando::Layout().LOADING_LIGHT_Y + offset,
                 Res().IMAGE_LOAD_LIGHTS->GetCelRect(cel));
}

// Draws a single pixel of one image that has not been drawn yet, then stops, so the cost of first
// use is spread over many frames. An image not bound yet is passed over without being marked and
// gets its turn in a later call.
void LoadingScreen::PreflightNextImage(Graphics* g)
{
    for (int i = 0; i < PREFLIGHT_COUNT; ++i) {
        Image* image = Res().*PREFLIGHT[i];
        if (mRun->mPreflightDone[static_cast<size_t>(i)] || !image)
            continue;
        g->DrawImage(image, 0, 0, TRect<int>(0, 0, 1, 1));
        mRun->mPreflightDone[static_cast<size_t>(i)] = true;
        return;
    }
}

void LoadingScreen::LoadNextPhrase()
{
    mPhraseTimer = 0;
    mPhrasePos = (mPhrasePos + 1) % PHRASE_COUNT;
    mPhrase = GetPhrase(mPhraseOrder[mPhrasePos]);
}

// Update calls this with false, which can only start the count; Draw calls it with true, which
// measures the gap since the last drawn frame. It does nothing before the first Draw, without an
// app or once the report is out.
void LoadingScreen::CountLoadingFrame(bool drawn)
{
    LoadingFrames& frames = mLoadingFrames;
    if (!mApp || frames.mReported || !mDrawn)
        return;
    // The wall clock, not the game's: it measures what the player sees. The
    // first frame's start-up is timed on its own; the count starts at the
    // first update after it.
    const auto now = std::chrono::steady_clock::now();
    const double processor = GetThreadProcessorSeconds();
    if (!frames.mStarted) {
        frames.mStarted = true;
        frames.mFirst = frames.mLast = now;
        frames.mLastProcessor = processor;
        // The threads keep their costs while the content loads, and only then.
        FrameCosts::SetRecording(true);
        FrameCosts::Take();
        return;
    }
    if (!drawn)
        return;
    using Ms = std::chrono::duration<double, std::milli>;
    const auto gap = now - frames.mLast;
    // Taken for each drawn frame, late or not, so that the figures logged for a late frame cover
    // that gap alone.
    const FrameCosts::Totals costs = FrameCosts::Take();
    // A frame later than the frame rate's period: what the main thread did
    // meanwhile, and how long it ran at all (the rest it slept, waited or
    // was kept off the processor).
    if (gap > LATE_GAP) {
        ++frames.mLate;
        std::string parts;
        for (size_t i = 0; i < costs.size(); ++i) {
            // snprintf cuts an entry that is too long instead of writing past the buffer.
            char part[64];
            std::snprintf(part, sizeof(part), "%s %s %.1f", i == 0 ? "" : ",",
                          FrameCosts::Name(static_cast<FrameCost>(i)), Ms(costs[i]).count());
            parts += part;
        }
        Log(LogLevel::Info, "Menus", "Loading screen: gap of %.0f ms, the main thread ran %.1f ms:%s ms",
            Ms(gap).count(), (processor - frames.mLastProcessor) * 1e3, parts.c_str());
    }
    frames.mLastProcessor = processor;
    frames.mLongestGap = std::max(frames.mLongestGap, gap);
    frames.mLast = now;
    ++frames.mCount;
    // Until the app reports completion the count goes on; the summary is then logged once and cost
    // recording ends.
    if (!mApp->mLoadingCompletedCalled)
        return;
    frames.mReported = true;
    FrameCosts::SetRecording(false);
    const double span = Ms(now - frames.mFirst).count();
    Log(LogLevel::Info, "Menus",
        "Loading screen: %d frames in %.0f ms while loading (%.1f a second), longest gap %.0f ms, %d gaps over %.0f ms",
        frames.mCount, span, span > 0.0 ? 1000.0 * static_cast<double>(frames.mCount) / span : 0.0,
        Ms(frames.mLongestGap).count(), frames.mLate, Ms(LATE_GAP).count());
}

void LoadingScreen::Draw(Graphics* g)
{
    // Counted before it is marked drawn: the first frame's own drawing is
    // start-up, not a gap between frames.
    CountLoadingFrame(true);
    mDrawn = true;
    ++mDraws;
    // Comes before the background, which paints over the test pixel.
    PreflightNextImage(g);
    // Through the first 159 updates only the overlay is asked for, unless the bar has filled by
    // then.
    if (mCompletionCounter == 0 && mUpdates <= 159) {
        DeferOverlay(0);
        return;
    }
    const bool evening = mApp && mApp->EveningTheme();
    const int offset = evening ? Tando::Layout().LOADING_QUORLS_LOAD_LIGHT_OFFSET : 0;
    const int t = mLogoClock;
    const int sunY = SunY();
    const int H = mHeight;

    // Many pictures are bound late or belong to one theme, so a null image is simply left out.
    auto draw = [g](Image* image, int x, int y) {
        if (image)
            g->DrawImage(image, x, y);
    };

    draw(evening ? Res().IMAGE_LOAD_QUORLS_BACK : Res().IMAGE_LOAD_BACK, 0, 0);
    if (evening) {
        draw(Res().IMAGE_LOAD_QUORLS_MOON, S(283 - Tando::Layout().LOADING_QUORLS_LOGO_OFFSET_X),
             S(sunY + 230 - Tando::Layout().LOADING_QUORLS_LOGO_OFFSET));
    } else if (Res().IMAGE_LOAD_SUNGLOW_LOAD) {
        const int x = S(-36) + Tando::Layout().LOADING_LEFT_OFFSET;
        const int y = S(sunY);
        // At rest one picture serves for the whole sun. Once it turns, the glow rotates about its
        // centre point and the head is drawn upright on top.
        if (mSunAngle == 0.0f) {
            g->DrawImage(Res().IMAGE_LOAD_SUNGLOW_LOAD, x, y);
        } else {
            g->DrawImageRotated(Res().IMAGE_LOAD_SUNGLOW_LOAD, x, y, mSunAngle * PI_D / 180.0, S(394), S(383), nullptr);
            draw(Res().IMAGE_LOAD_SUNHEAD, S(283) + Tando::Layout().LOADING_LEFT_OFFSET, S(sunY + 307));
        }
    }
    if (evening)
        draw(Res().IMAGE_LOAD_QUORLS_FRONT_TOP, 0, 0);

    Image* logo = evening ? Res().IMAGE_LOAD_QUORLS_LOGO : Res().IMAGE_LOAD_LOGO;
    const int logoX =
        evening ? S(170 - Tando::Layout().LOADING_QUORLS_LOGO_OFFSET_X) : S(170) + Tando::Layout().LOADING_LEFT_OFFSET;
    auto logoY = [&](double y) { return evening ? S(y) - Tando::Layout().LOADING_QUORLS_LOGO_OFFSET : S(y); };
    // Drawn before the hill while it rises, so the logo comes up from behind it. From t = 50, near
    // the top of the curve, it is drawn after the hill and lands in front.
    if (t < 50)
        draw(logo, logoX, logoY(LogoCurve(t)));

    Image* hill = evening ? Res().IMAGE_LOAD_QUORLS_HILL : Res().IMAGE_LOAD_HILL;
    if (hill)
        g->DrawImage(hill, 0, H - hill->GetHeight());
    if (!evening && Res().IMAGE_LOAD_SHADOW) {
        g->SetColorizeImages(true);
        // The shadow darkens with the square of the progress: alpha 30 at one half, 120 at the
        // end.
        g->SetColor(Color(0x10, 0x10, 0x10, static_cast<int>(120.0f * mShownProgress * mShownProgress)));
        g->DrawImage(Res().IMAGE_LOAD_SHADOW, S(162) + Tando::Layout().LOADING_LEFT_OFFSET, S(290 + BumpOffset()));
        g->SetColorizeImages(false);
    }
    if (evening) {
        draw(Res().IMAGE_LOAD_QUORLS_FRONT, 0, 515);
        draw(Res().IMAGE_LOAD_QUORLS_LOADINGBAR, Tando::Layout().LOADING_BAR_X,
             Tando::Layout().LOADING_BAR_Y + Tando::Layout().LOADING_QUORLS_LOAD_LIGHT_OFFSET);
    }

    if (t >= 50 && t < 70) {
        draw(logo, logoX, logoY(LogoCurve(t)));
    } else if (t >= 70 && logo) {
        // LogoCurve(70) is 140 as well, so the logo comes to rest without a jump.
        const int y = logoY(140 + BumpOffset());
        g->DrawImage(logo, logoX, y);
        if (evening) {
            // In the evening theme the overlay appears at the bounce and stays, even after the
            // ball has gone.
            if ((mBallState == 2 || mBallState == 3) && Res().IMAGE_LOAD_QUORLS_LOGO_OVERLAY) {
                g->SetDrawMode(1);
                g->DrawImage(Res().IMAGE_LOAD_QUORLS_LOGO_OVERLAY, logoX, y);
                g->SetDrawMode(0);
            }
        } else if (mBumpTimer != 0) {
            // The daytime logo flashes instead, with the logo laid over itself: alpha 128 at timer
            // 5, 76 at timer 15 and 0 at timer 30.
            const float f = InterpUpDown(mBumpTimer, 5, 25, 0.0f, 1.0f, 0.0f);
            g->SetColorizeImages(true);
            g->SetDrawMode(1);
            g->SetColor(Color(255, 255, 255, static_cast<int>(128.0f * f)));
            g->DrawImage(logo, logoX, y);
            g->SetDrawMode(0);
            g->SetColorizeImages(false);
        }
    }

    draw(Res().IMAGE_LOAD_OVERLAY, Tando::Layout().LOADING_BAR_X, Tando::Layout().LOADING_BAR_Y + offset);
    if (mLitLights <= 24) {
        for (int i = 0; i < mLitLights; ++i)
            DrawLight(g, i);
    }
    DrawParticles(g);
    if (mBallState == 1 || mBallState == 2) {
        Image* ball = evening ? Res().IMAGE_LOAD_QUORLS_BALL : Res().IMAGE_LOAD_BALL;
        if (ball) {
            const float h = static_cast<float>(Tando::PhysicalDisplayHeight());
            g->DrawImageTransform(ball, Transform(),
                                  h * mBallX / 600.0f + static_cast<float>(Tando::Layout().LOADING_LEFT_OFFSET),
                                  h * mBallY / 600.0f);
        }
    }
    // The phrase gives way to the play button. After a failed load the button never shows, so the
    // message stays.
    if (!mPhrase.empty() && !mPlayButton->mVisible && Res().FONT_OVERLOAD16OUTLINE) {
        g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
        g->SetColor(Color(0xFF, 0xEC, 0x91));
        g->DrawString(mPhrase, (mWidth - Res().FONT_OVERLOAD16OUTLINE->StringWidth(mPhrase)) / 2,
                      Tando::Layout().LOADING_BAR_TEXT_Y + Tando::Layout().LOADING_QUORLS_LOAD_LIGHT_OFFSET);
    }
    DeferOverlay(0);
}

// Paints above the screen in two phases. Before completion it shows the opening fade and the first
// picture, and for 49 updates after completion a glow on the play button.
void LoadingScreen::DrawOverlay(Graphics* g)
{
    const int k = mCompletionCounter;
    if (k >= 1 && k <= 49) {
        // Rises by 4 an update to 100 at k = 25 and falls back to 4 at k = 49.
        const float f = k <= 24 ? static_cast<float>(k) / 25.0f * 100.0f : static_cast<float>(50 - k) / 25.0f * 100.0f;
        const int b = static_cast<int>(f);
        // A copy, so the colour, the mode and the shift to the button's corner do not reach the
        // caller's Graphics.
        Graphics copy(*g);
        copy.SetColorizeImages(true);
        copy.SetDrawMode(1);
        copy.SetColor(Color(b, b, b));
        copy.Translate(mPlayButton->mX, mPlayButton->mY);
        mPlayButton->Draw(&copy);
        return;
    }
    if (k != 0)
        return;
    const int n = mUpdates;
    if (n <= 159) {
        // Fully black up to update 60, about half at 110, and gone at 160, when Draw starts to
        // paint the scene.
        g->SetColor(Color(0, 0, 0, std::min(255, 255 * (160 - n) / 100)));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    // The limit keeps the alpha below positive: at 127 it is 255 - 254 = 1.
    if (n <= 127 && Res().IMAGE_LOAD_BREVANE) {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, 255 - 2 * n));
        g->DrawImage(Res().IMAGE_LOAD_BREVANE, (mWidth - Res().IMAGE_LOAD_BREVANE->GetWidth()) / 2,
                     (mHeight - Res().IMAGE_LOAD_BREVANE->GetHeight()) / 2);
        g->SetColorizeImages(false);
    }
}

void LoadingScreen::KeyChar(wchar_t ch)
{
    if (ch == L'b')
        DoBallBounce();
}

// A touch anywhere on the screen counts as the play button once it is visible.
void LoadingScreen::MouseDown(int, int, int)
{
    if (mPlayButton->mVisible)
        ButtonDepress(0);
}

void LoadingScreen::ButtonPress(int, int)
{
    if (mApp && Res().SOUND_BUTTON1 >= 0)
        mApp->PlaySample(Res().SOUND_BUTTON1);
}

// Leaves the loading screen by one of three ways: the dialog for a new profile, the resumed game
// or the main menu. Without a profile it goes no further until one has been made.
void LoadingScreen::ButtonDepress(int)
{
    if (!mApp)
        return;
    if (!mApp->CurProfile()) {
        mPlayButton->SetDisabled(true);
        mApp->DoCreateUserDialog();
        return;
    }
    if (mApp->RestoreLocation() == 1) {
        // When the game cannot be restored, the player gets the main menu instead.
        if (!mApp->RestoreGame()) {
            CheckUpdateAvailible();
            mApp->ShowMainMenu();
            return;
        }
        ResourceManager* manager = mApp->mResourceManager;
        // A resumed game skips the menu, so with groups loaded on demand the menu's resources are
        // released again.
        if (mApp->LoadGroupsOnDemand() && manager->IsGroupLoaded("MainMenuCommon")) {
            manager->DeleteResources(std::string("MainMenuCommon"));
            manager->DeleteResources(std::string(mApp->EveningTheme() ? "MainMenuQuorls" : "MainMenuZindle"));
        }
        return;
    }
    // This object is still used after the call, so ShowMainMenu must not destroy the screen at
    // once.
    mApp->ShowMainMenu();
    // A replay named at launch plays over the menu.
    if (!mApp->LaunchReplayFile().empty())
        mApp->ShowReplay(false);
    CheckUpdateAvailible();
}

// Reads the newest version and its message from a file in the documents folder and updates the
// profile's notice. The app's LoadingThreadCompleted runs first, whether or not there is a profile
// or a file.
void LoadingScreen::CheckUpdateAvailible()
{
    if (!mApp)
        return;
    mApp->LoadingThreadCompleted();
    std::wstring version;
    std::wstring text;
    ConfigParser parser(true);
    try {
        // A file that cannot be opened ends in the handler below, so it is only logged and the
        // version stays empty.
        if (!parser.Open(GetDocumentsDir() + "net_content/latestVersion.cfg", true))
            throw ParserException(parser.GetError());
        const std::wstring language = StringToWString(mApp->mLanguageCode);
        static const wchar_t* const LANGUAGES[][2] = {
            {L"en", L"text_en"}, {L"fr", L"text_fr"}, {L"es", L"text_es"}, {L"de", L"text_de"}, {L"it", L"text_it"}};
        while (parser.ReadNext()) {
            if (parser.GetType() != 2)
                continue;
            if (parser.KeyIs(L"version")) {
                version = parser.GetValParser().ReadString(true, true);
                continue;
            }
            for (const auto& entry : LANGUAGES) {
                // The message is taken only from the key of the player's language; for a language
                // not in the table it stays empty.
                if (wcsicmp(language.c_str(), entry[0]) == 0) {
                    if (parser.KeyIs(entry[1]))
                        text = parser.GetValParser().ReadString(true, true);
                    break;
                }
            }
        }
    } catch (const ParserException& e) {
        const std::wstring& error = parser.GetError().empty() ? e.mMessage : parser.GetError();
        Log(LogLevel::Info, "Menus", "Version Number Error: %s", WStringToString(error).c_str());
    }
    PlayerInfo* profile = mApp->CurProfile();
    if (!profile)
        return;
    // A newer version starts the notice count at 3. Later calls without a newer one lower it to 2,
    // 1 and 0, each time saving the profile, and after that they return without saving.
    if (!version.empty() && profile->mUpdateVersion < version) {
        profile->mUpdateVersion = version;
        profile->mUpdateNoticeCount = 3;
        profile->mUpdateMessage = text;
    } else if (profile->mUpdateNoticeCount > 0) {
        --profile->mUpdateNoticeCount;
    } else {
        return;
    }
    // Kept at once: a run that is killed later must not offer the notice
    // again or forget the new version.
    if (!profile->SaveDetails())
        mApp->ShowSaveError();
}

} // namespace Tando
