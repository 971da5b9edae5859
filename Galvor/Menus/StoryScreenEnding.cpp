// The story screen's ending page (the credit list for what the player has
// done, scrolling in a box, and fireworks) and its dream dissolve.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Galvor/Effects/MiscEffectUtil.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Records/LevelPack.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// A random direction as the fireworks take it: (random() mod 100) of 6.283.
float RandomAngle()
{
    // The remainder gives 100 steps, 0 to 99, so 25 becomes about 1.57, a quarter turn. The
    // largest, about 6.22, stops short of the full turn that would repeat 0.
    return static_cast<float>(random() % 100) * 6.283f / 100.0f;
}

// The next rocket launches within this many updates of the last one's end.
constexpr int STORY_ENDING_LAUNCH_SPREAD = 250;
// The fireworks pop silently for the screen's first updates.
constexpr int STORY_ENDING_QUIET_START = 20;

// A rocket's exhaust particle lives this long (updates).
constexpr int STORY_ENDING_EXHAUST_LIFE = 30;

} // namespace

// Turns the profile's progress into an index into mStageInfo->mStories, with 0 as the fallback. A
// null mStageInfo also gives 0, so a caller has to test that pointer itself before indexing, as
// DrawWin does.
int StoryScreen::ChooseCreditList() const
{
    PlayerInfo* profile = mApp->CurProfile();
    int list = 0;
    if (gLevelPack == 1) {
        // No trophy would give -1, so it is raised to 0 and shares that list with one trophy;
        // three trophies give list 2.
        if (profile != nullptr)
            list = std::max(0, profile->GetNumTrophiesWon(false) - 1);
    } else if (profile != nullptr) {
        const int challenges = mApp->Trophies() != nullptr ? mApp->Trophies()->GetNumTrophiesCurGame() : 0;
        const int levels = mApp->Stages() != nullptr ? mApp->Stages()->GetNumLevelsCurGame() : 0;
        if (static_cast<int>(profile->GetmTrophySet().size()) >= challenges) {
            list = 1;
            // Nested on purpose of the result: list 2 needs both the trophies and the cleared
            // levels, while cleared levels without the trophies leave list 0.
            if (static_cast<int>(profile->GetmClearedLevelSet().size()) >= levels)
                list = 2;
        }
        // Tested outside the trophy check, so it overrides whichever of 0, 1 or 2 was chosen
        // above.
        if (static_cast<int>(profile->GetmAcedLevelSet().size()) >= levels && mApp->AceTrophyPending())
            list = 3;
    }
    // A trophy count can run past the slots, and a slot can have no text. Both fall back to list
    // 0, which keeps the index in range.
    if (mStageInfo == nullptr || list >= StageInfo::NUM_STORY_SLOTS || mStageInfo->mStories[list].empty())
        list = 0;
    return list;
}

// Paints back to front: picture, tinted box, credit lines, fireworks. The lines are laid out
// afresh on each call from mCreditsScroll, which UpdateWin advances. Without stage info it stops
// after the picture, so no fireworks are drawn either.
void StoryScreen::DrawWin(Graphics* g)
{
    const bool quorls = gLevelPack == 1;
    Image* picture = quorls ? Res().IMAGE_STORY_WIN_QUORLS : Res().IMAGE_STORY_WIN;
    if (picture != nullptr)
        g->DrawImage(picture, (mWidth - picture->GetWidth()) / 2, 0);
    if (mStageInfo == nullptr)
        return;

    // Being static, the box takes the layout's values at the first call and keeps them for the
    // rest of the run.
    static const TRect<int> box(Tando::Layout().STORY_CONTENTS_X, Tando::Layout().STORY_CONTENTS_Y,
                                Tando::Layout().STORY_CONTENTS_W, Tando::Layout().STORY_CONTENTS_H);
    g->SetColor(Color(0x00005E, 155));
    g->FillRect(box);
    g->SetColor(Color(0xFFFFFF));
    // The clip goes on a copy, so the fireworks, drawn later through g, can burst outside the box.
    Graphics clipped(*g);
    clipped.SetClipRect(box);

    const int list = ChooseCreditList();
    std::vector<StoryData>& lines = mStageInfo->mStories[list];
    PlayerInfo* profile = mApp->CurProfile();
    // At a display height of 600 the text starts at 455 and moves up with the scroll: after 400
    // updates mCreditsScroll is 100 and y is 355.
    int y = static_cast<int>(Tando::PhysicalDisplayHeight() * 455 / 600.0 - mCreditsScroll);
    const int cx = box.mX + box.mWidth / 2;
    // Entry 0 is left out of the scrolling lines, so a list with a single entry shows none.
    for (size_t i = 1; i < lines.size(); ++i) {
        StoryData& line = lines[i];
        Font* font = Res().FONT_PLAIN2OUTLINE;
        Color color(0xFFFFAA);
        if (line.mNumber == 0) {
            font = Res().FONT_OVERLOAD16OUTLINE;
            color = Color(0xFFFF88);
        } else if (line.mNumber == 1) {
            font = Res().FONT_OVERLOAD16OUTLINE;
            color = Color(0xFFFF00);
        } else if (line.mNumber == 2) {
            // This kind of line is just a 20 pixel gap; its text is not drawn.
            y += 20;
            continue;
        }
        clipped.SetFont(font);
        clipped.SetColor(color);
        // A leading $ stands for a trophy picture. It takes the cel's height plus the pad above
        // and below, so a 50 pixel cel with a pad of 5 moves the next line down by 60.
        if (!line.mText.empty() && line.mText[0] == L'$') {
            const int pad = Tando::Layout().STORY_TROPHY_PAD_TOP;
            Image* trophies = quorls ? Res().IMAGE_STORY_TROPHIES_QUORLS : Res().IMAGE_STORY_TROPHIES;
            int cel = list;
            if (quorls) {
                cel = 0;
                // With exactly four trophies the cel is picked anew at each draw; otherwise the
                // profile's stored picture is used, or cel 0 without a profile.
                if (profile != nullptr)
                    cel = profile->GetNumTrophiesWon(true) == 4 ? static_cast<int>(random() % 4)
                                                                : profile->mLastQuorlsTrophyPicture;
            }
            if (trophies != nullptr) {
                const int celW = trophies->GetCelWidth();
                const int celH = trophies->GetCelHeight();
                clipped.SetColor(Color(0xFFFFFF));
                clipped.DrawImageCel(trophies, box.mX + box.mWidth / 2 - celW / 2, y + pad, cel);
                y += celH + 2 * pad;
            } else {
                y += 2 * pad;
            }
            continue;
        }
        // The lines are held by reference, so the name replaces the marker in the stage info
        // itself and later draws find the name there.
        if (!line.mText.empty() && line.mText[0] == L'@' && profile != nullptr)
            line.mText = StringToWString(profile->mName);
        const int fontH = font != nullptr ? font->GetHeight() : 0;
        y += fontH;
        // y only grows down the list, so nothing further on can show once a line is this far
        // below. With the box ending at 400 and a 16 pixel font, 416 still draws and 417 ends the
        // loop.
        if (y > box.mY + box.mHeight + fontH)
            break;
        // Lines above the box are skipped after y has moved, so those that follow keep their
        // places.
        if (y < box.mY || font == nullptr)
            continue;
        clipped.DrawString(line.mText, cx - font->StringWidth(line.mText) / 2, y);
    }

    // SpawnFireworks reads this flag too, so bursts that are not drawn make no sound.
    mFireworksShown = g->Is3D();
    if (mFireworksShown)
        DrawFireworks(g);
}

// Runs one step of a cycle: mLaunchDelay counts down to a launch, mRocketLife counts down to the
// burst, and the burst sets a new delay. One counter runs at a time. Particles and credits move on
// in each step regardless.
void StoryScreen::UpdateWin()
{
    if (mLaunchDelay > 0) {
        if (--mLaunchDelay == 0) {
            const long r = random();
            mRocketY = static_cast<float>(mApp->mHeight);
            const int half = mApp->mWidth / 2;
            const int span = half * 3 / 4;
            // With a width of 800, half is 400 and span 300, so x is 100 to 399. An odd r adds
            // 400, giving 500 to 799.
            int x = (span > 0 ? Rand() % span : 0) + half / 4;
            if (r % 2 == 1)
                x += half;
            mRocketX = static_cast<float>(x);
            // The sideways drift runs from -1.08 to 1.2 pixels per update, while the rocket climbs
            // 4 from the bottom edge.
            mRocketVX = static_cast<float>(10 - random() % 20) * 0.12f;
            mRocketVY = -4.0f;
            // The life has to come out above 0. With both counters at 0 neither branch of this
            // method runs, and no further rocket would launch.
            mRocketLife =
                static_cast<int>(random() % Tando::Layout().ROCKET_LIFE_MODIFIER) + Tando::Layout().ROCKET_MIN_LIFE;
        }
    } else if (mRocketLife > 0) {
        --mRocketLife;
        mRocketX += mRocketVX;
        mRocketY += mRocketVY;
        if (mRocketLife == 0) {
            SpawnFireworks();
            // Adding 1 gives 1 to 250; a delay of 0 would end the cycle for the same reason.
            mLaunchDelay = static_cast<int>(random() % STORY_ENDING_LAUNCH_SPREAD) + 1;
        }
    }
    UpdateParticles();
    // A quarter pixel per update is 25 pixels a second. Past the credit length the text starts
    // again from the bottom.
    mCreditsScroll += 0.25f;
    if (mCreditsScroll > static_cast<float>(Tando::Layout().STORY_CREDITS_LENGTH))
        mCreditsScroll = 0.0f;
    MarkDirty();
}

// Adds exhaust while a rocket flies, then steps the live particles and frees the expired ones.
// mParticles owns its pointers, so removing one means deleting it here.
void StoryScreen::UpdateParticles()
{
    if (mRocketLife > 0) {
        for (int i = 0; i < 3; ++i) {
            auto* p = new Particle();
            // Shifted two updates' worth of drift backwards, so the exhaust trails behind: a drift
            // of 1.2 places it 2.4 pixels to the other side.
            p->mX = mRocketX + static_cast<float>(random() % 3) + mRocketVX * -2.0f;
            p->mY = mRocketY + static_cast<float>(random() % 3) - 1.0f;
            p->mLife = STORY_ENDING_EXHAUST_LIFE;
            p->mKind = 1;
            const float a = RandomAngle();
            const float s = static_cast<float>(random() % 10) * 0.03f;
            p->mVX = s * std::sin(a);
            p->mVY = s * std::cos(a);
            mParticles.push_back(p);
        }
    }
    for (size_t i = 0; i < mParticles.size();) {
        Particle* p = mParticles[i];
        if (p->mAge < p->mLife) {
            p->Update();
            ++i;
            continue;
        }
        delete p;
        // The last particle fills the gap, which avoids moving the rest but changes their order.
        // The index stays put so that the moved particle is checked next.
        mParticles[i] = mParticles.back();
        mParticles.pop_back();
    }
}

// Bursts at the rocket's last position, in one colour for the whole burst. 180 sparks form the
// common core, then a coin toss adds one of two shapes made of kind 4 particles.
void StoryScreen::SpawnFireworks()
{
    const float x0 = mRocketX;
    const float y0 = mRocketY;
    static const int COLORS[3] = {0x55FF22, 0x3355FF, 0xFF5511};
    const int color = COLORS[random() % 3];
    auto add = [&](int kind, float x, float y, float speed, float angle) {
        auto* p = new Particle();
        p->mKind = kind;
        p->mColor = color;
        p->mLife = GetParticleDuration();
        p->mX = x;
        p->mY = y;
        // Sine goes to x and cosine to y, and y grows downwards, so angle 0 heads straight down
        // and 3.14 straight up. DrawFireworks undoes this with atan2(x, y).
        p->mVX = speed * std::sin(angle);
        p->mVY = speed * std::cos(angle);
        mParticles.push_back(p);
        return p;
    };
    // Each spark draws its place first (within the spread), then its speed
    // and its angle.
    auto spark = [&](int kind, int spread, auto speedOf, auto angleOf) {
        const float px = x0 + static_cast<float>(random() % spread) - static_cast<float>(spread / 2);
        const float py = y0 + static_cast<float>(random() % spread) - static_cast<float>(spread / 2);
        // Held in locals because C++ leaves the order of argument evaluation open, and the order
        // of the random draws would then vary.
        const float speed = speedOf();
        const float angle = angleOf();
        return add(kind, px, py, speed, angle);
    };
    // Gives speeds from 0.4 to 1.8; the third group below runs from 1.0 to 1.9.
    auto slow = [] { return static_cast<float>(random() % 8 + 2) * 0.2f; };
    for (int i = 0; i < 45; ++i)
        spark(0, 10, slow, RandomAngle);
    for (int i = 0; i < 90; ++i)
        spark(2, 10, slow, RandomAngle);
    for (int i = 0; i < 45; ++i)
        spark(
            3, 8, [] { return static_cast<float>(random() % 10 + 10) * 0.1f; }, RandomAngle);
    if (random() % 2 == 1) {
        for (int i = 0; i < 142; ++i) {
            const float px = x0 + static_cast<float>(random() % 6) - 3.0f;
            const float py = y0 + static_cast<float>(random() % 6) - 3.0f;
            const float a = RandomAngle();
            // The speed is 1.9 straight down and falls to 0 straight up, which leaves a notch at
            // the top. Narrowing the downward half to a point completes a heart.
            Particle* p = add(4, px, py, (std::cos(a) + 1.0f) * 0.95f, a);
            if (p->mVY > 0.0f)
                p->mVX *= 1.0f - std::cos(a);
            // Lifts the whole shape, so the downward tip moves at 1.15 instead of 1.9. It has to
            // follow the sign test above, which relies on the unshifted speed.
            p->mVY -= 0.75f;
        }
    } else {
        // These draw the angle before the speed.
        auto fan = [&](int count, int spread, auto angleOf, auto speedOf) {
            for (int i = 0; i < count; ++i) {
                const float px = x0 + static_cast<float>(random() % spread) - static_cast<float>(spread / 2);
                const float py = y0 + static_cast<float>(random() % spread) - static_cast<float>(spread / 2);
                const float a = angleOf();
                add(4, px, py, speedOf(), a);
            }
        };
        // Angles from 2.2 to about 2.6 point up and to the right, and the next fan mirrors them to
        // the left. With the arc below, they spread out as two eyes and a mouth.
        fan(
            22, 8, [] { return static_cast<float>(random() % 100) * 0.4f / 100.0f + 2.2f; },
            [] { return static_cast<float>(random() % 2 + 4) * 0.2f; });
        fan(
            45, 8, [] { return static_cast<float>(random() % 100) * 0.4f / -100.0f - 2.2f; },
            [] { return static_cast<float>(random() % 2 + 4) * 0.2f; });
        // Angles from -1.0 to 0.98 centre on straight down. The speed is fixed, yet a number is
        // drawn and dropped, so a spark here uses as many draws as in the other fans.
        fan(
            67, 10, [] { return static_cast<float>(random() % 100) * 2.0f / 100.0f - 1.0f; },
            [] {
                (void)random();
                return 1.0f;
            });
    }
    if (mUpdateCount > STORY_ENDING_QUIET_START && mFireworksShown)
        mApp->PlaySample(Res().SOUND_FIREWORKPOP);
}

void StoryScreen::DrawFireworks(Graphics* g)
{
    g->SetColorizeImages(true);
    for (const Particle* p : mParticles) {
        // The share of life used up, from 0 to 1. A life of 0 counts as finished, which avoids
        // dividing by zero.
        const float f = p->mLife > 0 ? static_cast<float>(p->mAge) / static_cast<float>(p->mLife) : 1.0f;
        const int fade = static_cast<int>(255.0f - f * 255.0f);
        switch (p->mKind) {
        case 1:
            if (Image* smoke = Res().IMAGE_STORY_ROCKETFIRE) {
                const int c = static_cast<int>(f * 30.0f);
                // The alpha sinks from 40 towards 10 with age; at half life c is 15 and the alpha
                // 25.
                g->SetColor(Color(0, std::max(0, 40 - c)));
                g->DrawImageCel(smoke,
                                TRect<int>(static_cast<int>(p->mX) - 4, static_cast<int>(p->mY) - 4,
                                           static_cast<int>(0.4 * smoke->GetCelWidth()), smoke->GetCelHeight()),
                                c);
            }
            break;
        case 0:
            if (Image* sparkle = Res().IMAGE_STORY_BIGSPARKLE) {
                g->SetDrawMode(1);
                g->SetColor(Color(p->mColor, 120));
                g->DrawImageCel(sparkle, TRect<int>(static_cast<int>(p->mX) - 15, static_cast<int>(p->mY) - 15, 30, 30),
                                static_cast<int>(f * 14.0f));
            }
            break;
        case 2:
        case 4:
            if (Image* streak = Res().IMAGE_STORY_NUKESTREAK) {
                g->SetDrawMode(1);
                g->SetColor(Color(p->mColor, std::max(0, fade)));
                g->DrawImage(streak, static_cast<int>(p->mX) - 6, static_cast<int>(p->mY) - 6, 13, 13);
            }
            break;
        case 3:
            if (Image* fire = Res().IMAGE_STORY_FIRESTREAK) {
                g->SetDrawMode(1);
                g->SetColor(Color(p->mColor, std::max(0, fade)));
                Transform transform;
                transform.Scale(0.75f, 1.0f);
                // The angle comes from the velocity, plus half a turn: a spark moving straight up
                // gets nearly a full turn and so appears upright.
                transform.RotateRad(std::atan2(p->mVX, p->mVY) + 3.1415f);
                g->DrawImageTransform(fire, transform, p->mX, p->mY);
            }
            break;
        default: break;
        }
        // Restored after each particle, because the exhaust sets no mode of its own and would
        // inherit the previous one's.
        g->SetDrawMode(0);
    }
    // Holds between launch and burst: the life starts at -1 before the first rocket, and the burst
    // sets a delay above 0.
    if (mRocketLife >= 0 && mLaunchDelay == 0 && Res().IMAGE_STORY_ROCKET != nullptr) {
        g->SetColor(Color(0xFFFFFF));
        Transform transform;
        transform.Scale(0.75f, 0.5f);
        transform.RotateRad(std::atan2(mRocketVX, mRocketVY) + 3.1415f);
        g->DrawImageTransform(Res().IMAGE_STORY_ROCKET, transform, mRocketX, mRocketY);
    }
    g->SetColorizeImages(false);
}

// Captures the widgets once and starts the clock that DrawDream reads. The buttons are hidden
// after the capture, so they still appear in the dissolving picture. A repeat call keeps the first
// snapshot and start tick but plays the sound again.
void StoryScreen::StartDreamTransition()
{
    if (mSnapshot == nullptr && mManager != nullptr) {
        auto* shot = new MemoryImage();
        shot->Create(mManager->mWidth, mManager->mHeight, PIXEL_FORMAT_RGBA8888);
        Graphics g(shot);
        mManager->DrawWidgetsTo(&g);
        // The capture's batched drawing goes into the snapshot now, and the
        // next drawing starts on the screen again, whoever draws it.
        SwitchToMainContext();
        mDreamStartTick = mApp->mUpdateCount;
        mSnapshot = shot;
        mContinueLink->SetVisible(false);
        mNextButton->SetVisible(false);
    }
    mDreaming = true;
    mApp->PlaySample(Res().SOUND_STAGE_DREAMY_OUT);
}

// Ends the wait half a second before the fade does: a curve ending at 1.5 seconds gives 150 - 50 =
// 100 updates. The fade curve must be set before this is called.
int StoryScreen::DreamHoldUpdates() const
{
    return static_cast<int>(mDreamFade.mInMax * 100.0) - 50;
}

void StoryScreen::DrawDream(Graphics* g)
{
    if (mSnapshot == nullptr)
        return;
    // Ticks become seconds, the unit of the curve's input: 75 updates after the start t is 0.75.
    // Past the curve's end nothing is drawn, though the snapshot is kept.
    const double t = (mApp->mUpdateCount - mDreamStartTick) / 100.0;
    if (t > mDreamFade.mInMax)
        return;
    const double alpha = mDreamFade.GetOutVal(t);
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFFFF, static_cast<int>(alpha * 255.0)));
    MiscEffectUtil::DrawDreamImage(g, mSnapshot, 15.0, 120.0, t, 0, 0, mDreamWaveAmp, mDreamWavePhase, 2, 6.0f);
    g->SetColor(Color(0xFFFFFF));
    g->SetColorizeImages(false);
}

} // namespace Tando
