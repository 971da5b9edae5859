/*
 * Shows the badges a player has earned on a shelf and reveals the new ones one at a time. The
 * constructor compares the computed badge count with the one stored in the profile and sets the
 * index of the first new badge. Update acts as the sequencer: it runs down a pause, then whichever
 * effect is active, and only when both are done steps to the next badge, and last to the ace
 * award. Draw paints the settled badges and the one in progress from the same tick counters. The
 * leave link stays hidden until nothing is left to reveal.
 */
#include "Galvor/Results/TrophyRoom.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Results/ResultsText.h"
#include "Galvor/Results/ScreenApp.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"

#include <algorithm>
#include <cmath>

namespace Tando {

namespace {

constexpr int STAR_COUNT = 300;
constexpr int RING_STAR_COUNT = 150;
constexpr int STAR_COLOUR_BLUE = 0x404080;
constexpr int STAR_COLOUR_GOLD = 0x808040;

void RoomPlay(ScreenApp* app, int sound)
{
    if (app != nullptr && sound > 0)
        app->PlaySample(sound);
}

int RoomScaled(int value)
{
    return value * LayoutScaleFactor();
}

int LocationX(int index)
{
    return RoomScaled(Tando::Layout().TROPHY_ROOM_BADGE_LOCATION_X[index]);
}

int LocationY(int index)
{
    return RoomScaled(Tando::Layout().TROPHY_ROOM_BADGE_LOCATION_Y[index]);
}

// Gives the x of a badge's mirrored copy, or -1 when it has none. The sign is tested before
// scaling, and callers treat a negative result as nothing to draw.
int LocationFlip(int index)
{
    const int flip = Tando::Layout().TROPHY_ROOM_BADGE_LOCATION_XFLIP[index];
    return flip >= 0 ? RoomScaled(flip) : -1;
}

// The stars scatter from or fly apart round the ring, each at its own pace.
int Spread(int tick, int k, int a, int b, bool sign)
{
    // The offset is zero at tick 175, so stars draw in before it and fly out on the other side
    // after it. For k = 3, a = 37, b = 51 the pace is 111 % 51 = 9; with sign false that is 90 at
    // tick 75 and -90 at tick 275.
    return static_cast<int>((tick - 175) * 0.1 * ((a * k) % b) * (sign ? 1 : -1));
}

// When a reveal's applause and award sound play, and a plain badge's applause
// (updates into the reveal).
constexpr int TROPHY_ROOM_APPLAUSE_AT = 10;
constexpr int TROPHY_ROOM_AWARD_AT = 160;
constexpr int TROPHY_ROOM_BADGE_APPLAUSE_AT = 20;

} // namespace

TrophyRoom::TrophyRoom(ScreenApp* app, DESTINATION destination)
    : GalvorDialog(DIALOG_ID, true, ResultsText(481, L""), L"", ResultsText(482, L""), 0),
      mApp(app),
      mDestination(destination)
{
    if (mApp != nullptr && mApp->mResourceManager != nullptr)
        mApp->LoadAndBindGroup("TrophyRoom", true);

    mLeaveButton = new HyperlinkWidget(LEAVE_BUTTON_ID, this);
    Font* font = Res().FONT_OVERLOAD16OUTLINE;
    if (font != nullptr)
        mLeaveButton->SetFont(font);
    mLeaveButton->mTextColor = Color(0xFFFF88, 255);
    mLeaveButton->mOverColor = Color(0x88FF88, 255);
    mLeaveButton->mLabel = destination == TO_MAIN_MENU ? ResultsText(762, L"Back") : ResultsText(483, L"Continue");
    mLeaveButton->mUnderlineSize = Tando::Layout().TROPHY_ROOM_UNDERLINE_H;
    mLeaveButton->mUnderlineOffset =
        (font != nullptr ? font->GetDescent() : 0) - Tando::Layout().TROPHY_ROOM_UNDERLINE_H;
    const int width = (font != nullptr ? font->StringWidth(mLeaveButton->mLabel) : 0) + 8;
    mLeaveButton->Resize((Tando::Layout().SCREEN_WIDTH - width) / 2, Tando::Layout().TROPHY_ROOM_CONT_BUTTON_Y, width,
                         (font != nullptr ? font->GetHeight() : 0) + Tando::Layout().TROPHY_ROOM_CONT_BUTTON_H);
    AddWidget(mLeaveButton);

    mBadgeCount = ComputeBadgeCount(app);
    PlayerInfo* profile = app != nullptr ? app->CurProfile() : nullptr;
    // Without a profile the two counts are made equal, so there is nothing to reveal or save.
    const int stored = profile != nullptr ? profile->mBadgeCount : mBadgeCount;
    if (mBadgeCount == stored) {
        mLeaveButton->SetVisible(true);
        mRevealIndex = -1;
    } else {
        // Only badges beyond the stored count are new; the count is saved now
        // so they are never revealed twice.
        mRevealIndex = std::clamp(stored, 0, BADGE_COUNT);
        if (profile != nullptr) {
            profile->SetBadgeCount(mBadgeCount);
            SaveProfile();
        }
        mLeaveButton->SetVisible(false);
    }
    // Tells Update that the reveal index already points at the first new badge and must not be
    // advanced on the first step.
    mFirstStep = true;
    mWait = 0;
    StageMgr* stages = app != nullptr ? app->Stages() : nullptr;
    // Holds when every level is in the aced set or the award was shown before, so an award once
    // given stays even if the level count grows.
    mAced = profile != nullptr && ((stages != nullptr && static_cast<int>(profile->mPacks[0].mAcedLevelSet.size()) >=
                                                             stages->GetNumLevelsCurGame()) ||
                                   profile->mAceAwardShown);
    mAcedReveal = false;
    // An ace award still to be shown keeps the link hidden even when there are no new badges;
    // Update brings it back after that reveal.
    if (mAced && !AcedShown())
        mLeaveButton->SetVisible(false);
}

TrophyRoom::~TrophyRoom()
{
    if (mApp != nullptr && mApp->mResourceManager != nullptr) {
        mApp->mResourceManager->DeleteResources("TrophyRoom");
        mApp->CleanSharedImages();
    }
    RemoveAllWidgets(true, false);
}

// One badge for each stage reached, one more for a full set of trophies, and a last one for
// clearing every level, which counts only once the trophies are complete. A max stage of 10 with
// both gives 12 before the clamp.
int TrophyRoom::ComputeBadgeCount(ScreenApp* app)
{
    PlayerInfo* profile = app != nullptr ? app->CurProfile() : nullptr;
    if (profile == nullptr)
        return 0;
    const PlayerInfo::PackProgress& base = profile->mPacks[0];
    int count = base.mMaxStage;
    if (app->Trophies() != nullptr &&
        static_cast<int>(base.mTrophySet.size()) >= app->Trophies()->GetNumTrophiesCurGame()) {
        ++count;
        if (app->Stages() != nullptr &&
            static_cast<int>(base.mClearedLevelSet.size()) >= app->Stages()->GetNumLevelsCurGame())
            ++count;
    }
    // A damaged file's stage cannot point past the shelf.
    return std::clamp(count, 0, BADGE_COUNT);
}

Image* TrophyRoom::BadgeImage(int index)
{
    if (index == ACED_LOCATION)
        return Res().IMAGE_DLG_TROPHY_ACED;
    // Relies on the badge images having consecutive ids in shelf order. The clamp keeps an index
    // of -1 or one past the end on a badge image.
    return GetImageById(IMAGE_TR_BADGE00_ID + std::clamp(index, 0, BADGE_COUNT - 1));
}

bool TrophyRoom::AcedShown() const
{
    return mApp != nullptr && mApp->CurProfile() != nullptr && mApp->CurProfile()->mAceAwardShown;
}

void TrophyRoom::SaveProfile()
{
    if (mApp != nullptr)
        mApp->SaveCurrentProfile("TrophyRoom");
}

void TrophyRoom::StartTrophyEffect()
{
    mTrophyTick = 0;
    mTrophyDuration = Tando::Layout().TROPHY_FADE_IN_DURATION;
}

void TrophyRoom::StartBadgeEffect()
{
    mBadgeTick = 0;
    mBadgeDuration = BADGE_DURATION;
}

void TrophyRoom::Update()
{
    // While the dialog scrolls, only the base class runs, so no reveal time passes before the room
    // has settled.
    if (IsScrolling()) {
        GalvorDialog::Update();
        return;
    }
    GalvorDialog::Update();
    if (mWait > 0) {
        --mWait;
        return;
    }
    // Each stage returns early, so pause, trophy effect and badge effect never advance in the same
    // update, and the stepping code below is reached only when all three have run out.
    if (mTrophyTick < mTrophyDuration) {
        ++mTrophyTick;
        MarkDirty();
        if (mTrophyTick == TROPHY_ROOM_APPLAUSE_AT)
            RoomPlay(mApp, Res().SOUND_APPLAUSE);
        if (mTrophyTick == TROPHY_ROOM_AWARD_AT)
            RoomPlay(mApp, Res().SOUND_AWARD);
        return;
    }
    if (mBadgeTick < mBadgeDuration) {
        ++mBadgeTick;
        MarkDirty();
        if (mAcedReveal) {
            if (mBadgeTick == TROPHY_ROOM_APPLAUSE_AT)
                RoomPlay(mApp, Res().SOUND_APPLAUSE);
            if (mBadgeTick == TROPHY_ROOM_AWARD_AT)
                RoomPlay(mApp, Res().SOUND_AWARD);
        } else if (mBadgeTick == TROPHY_ROOM_BADGE_APPLAUSE_AT) {
            RoomPlay(mApp, Res().SOUND_APPLAUSE);
        }
        return;
    }
    if (mRevealIndex < 0) {
        // Entered twice for one award: the first pass starts the effect, the second, after the
        // effect has ended, records it. Unlike the badge count, the flag is saved only after the
        // reveal, so a room closed midway shows the award again next time.
        if (mAced && !AcedShown()) {
            if (!mAcedReveal) {
                mWait = REVEAL_WAIT;
                mAcedReveal = true;
                StartBadgeEffect();
            } else {
                mAcedReveal = false;
                mApp->CurProfile()->mAceAwardShown = true;
                mApp->CurProfile()->mChanged = true;
                SaveProfile();
                mLeaveButton->SetVisible(true);
            }
        }
        return;
    }
    // The pause comes before the effect that is started below, because the wait is counted down
    // first; Draw holds the new badge back meanwhile.
    mWait = REVEAL_WAIT;
    if (mFirstStep)
        mFirstStep = false;
    else
        ++mRevealIndex;
    if (mRevealIndex < mBadgeCount) {
        // The first ten badges fade in within a swarm of stars; those from index 10 on are
        // trophies that rise out of a halo.
        if (mRevealIndex < 10)
            StartBadgeEffect();
        else
            StartTrophyEffect();
    } else {
        // Ends the badge sequence. With an ace award pending the link stays hidden, since the
        // branch for a negative index takes over on the next update.
        mRevealIndex = -1;
        if (!(mAced && !AcedShown()))
            mLeaveButton->SetVisible(true);
    }
}

void TrophyRoom::Draw(Graphics* g)
{
    const int n = mRevealIndex < 0 ? mBadgeCount : mRevealIndex;
    g->SetColor(Color::White);
    if (Res().IMAGE_TROPHYROOM != nullptr)
        g->DrawImage(Res().IMAGE_TROPHYROOM, 0, 0);
    // Tests the full count, not the revealed one, so the cover is already gone when the first
    // trophy starts its reveal.
    if (mBadgeCount < 11 && Res().IMAGE_DLG_TROPHY_COVER != nullptr)
        g->DrawImage(Res().IMAGE_DLG_TROPHY_COVER, Tando::Layout().TROPHY_ROOM_TROPHY_COVER_X,
                     Tando::Layout().TROPHY_ROOM_TROPHY_COVER_Y);
    for (int i = 0; i < n && i < BADGE_COUNT; ++i) {
        Image* image = BadgeImage(i);
        if (image == nullptr)
            continue;
        g->DrawImage(image, LocationX(i), LocationY(i));
        if (LocationFlip(i) >= 0)
            g->DrawImageMirror(image, LocationFlip(i), LocationY(i), true);
    }
    if (AcedShown() && Res().IMAGE_DLG_TROPHY_ACED != nullptr)
        g->DrawImage(Res().IMAGE_DLG_TROPHY_ACED, LocationX(ACED_LOCATION), LocationY(ACED_LOCATION));

    if (mWait != 0 || (mRevealIndex < 0 && !mAcedReveal))
        return;
    if (mTrophyTick < mTrophyDuration) {
        Image* image = BadgeImage(mRevealIndex);
        if (image != nullptr) {
            const int w = image->GetWidth();
            const int h = image->GetHeight();
            // Counts the rows still hidden at the top. At scale 1 an image 120 high hides 60 rows
            // at tick 80 and none from tick 160; adding k to both the source and the screen
            // position keeps the visible part in place.
            const int k = std::max(0, static_cast<int>(h - 0.75 * LayoutScaleFactor() * mTrophyTick));
            if (h - k > 0)
                g->DrawImage(image, LocationX(mRevealIndex), LocationY(mRevealIndex) + k, TRect<int>(0, k, w, h - k));
        }
        // Equality counts too, so a badge stays on screen in the frame between its last tick and
        // the update that hands it to the shelf loop above.
        DrawTrophyEffect(g);
    } else if (mBadgeTick <= mBadgeDuration) {
        const int location = mAcedReveal ? ACED_LOCATION : mRevealIndex;
        Image* image = BadgeImage(location);
        if (image != nullptr) {
            // Invisible up to tick 134, then 2.5 a tick: 100 at tick 174 and fully opaque from
            // tick 236.
            const int alpha = std::clamp(static_cast<int>((mBadgeTick - 134) * 2.5), 0, 255);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, alpha));
            g->DrawImage(image, LocationX(location), LocationY(location));
            if (LocationFlip(location) >= 0)
                g->DrawImageMirror(image, LocationFlip(location), LocationY(location), true);
            g->SetColorizeImages(false);
            g->SetColor(Color::White);
        }
        DrawBadgeEffect(g);
    }
}

void TrophyRoom::DrawBadgeEffect(Graphics* g)
{
    const int location = mAcedReveal ? ACED_LOCATION : mRevealIndex;
    Image* image = BadgeImage(location);
    Image* star = Res().IMAGE_SPACESTAR;
    if (image == nullptr || star == nullptr)
        return;
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    const int r = std::max(w, h) / 5;
    const int T = mBadgeTick;
    // The second pass repeats the swarm round the mirrored copy and is skipped when there is none.
    for (int pass = 0; pass < 2; ++pass) {
        const int x = pass == 0 ? LocationX(location) : LocationFlip(location);
        if (x < 0)
            continue;
        const int cx = x + w / 2;
        const int cy = LocationY(location) + h / 2;
        for (int k = 0; k < STAR_COUNT; ++k) {
            int alpha = 255;
            // Every star fades over its own 2 to 99 ticks, and the added 2 keeps the divisor above
            // zero. Star 1 takes 15 ticks: 170 at tick 180, gone at 190. The last ones are out by
            // tick 274.
            if (T > 175)
                alpha = 255 - (T - 175) * 255 / ((13 * k) % 98 + 2);
            if (alpha <= 0)
                continue;
            g->SetColor(Color(STAR_COLOUR_BLUE, alpha));
            const double a = T / 12.0 + 2.0 * PI_D * k / STAR_COUNT;
            // The two sign tests send four neighbouring stars to four different quarters, so the
            // burst spreads evenly. The ring itself turns once in about 75 ticks.
            const int dx = static_cast<int>(r * std::cos(a)) + Spread(T, k, 37, 51, k % 2 == 0);
            const int dy = static_cast<int>(r * std::sin(a)) + Spread(T, k, 51, 37, k % 4 <= 1);
            g->DrawImage(star, cx + dx - 5, cy + dy - 5, Tando::Layout().TROPHY_ROOM_SPACE_STAR_W,
                         Tando::Layout().TROPHY_ROOM_SPACE_STAR_W);
        }
    }
    // Draw mode and colourizing belong to the shared graphics object, so they are put back for
    // whatever is drawn next.
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
}

void TrophyRoom::DrawTrophyEffect(Graphics* g)
{
    Image* image = BadgeImage(mRevealIndex);
    if (image == nullptr)
        return;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    const int x = LocationX(mRevealIndex);
    const int y = LocationY(mRevealIndex);
    const int T = mTrophyTick;
    // Climbs at the same 0.75 scaled pixels a tick as the uncovering of the trophy in Draw; the
    // two rates must stay equal or the halo leaves the edge it follows.
    const int hy = static_cast<int>(h + y - Tando::Layout().TROPHY_ROOM_HALO_OFFSET_Y - 0.75 * LayoutScaleFactor() * T);
    const int ringW = w + Tando::Layout().TROPHY_ROOM_TROPHY_OFFSET_W;
    const int cx = ringW / 2 + x - Tando::Layout().TROPHY_ROOM_TROPHY_OFFSET_W;
    const int r = ringW / 2;
    int alpha = 255;
    // Loses 15 a tick counted from tick 300, so the halo and rays are gone at tick 317.
    if (T > Tando::Layout().TROPHY_TOP_COUNT)
        alpha = 255 - 15 * (T - 300);
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    if (alpha > 0) {
        if (Image* halo = Res().IMAGE_STORY_TROPHYREVEAL) {
            g->SetColor(Color(255, 255, 255, std::min(alpha, 255)));
            Transform transform;
            // Turned first and flattened second, the picture spins inside a level ellipse; the
            // other order would make the ellipse itself tumble.
            transform.RotateRad(static_cast<float>(-T / 12.0));
            transform.Scale(1.0f, 0.12f);
            g->DrawImageTransformF(halo, transform, static_cast<float>(cx),
                                   static_cast<float>(hy + Tando::Layout().TROPHY_ROOM_TROPHYREVEAL_OFFSET_Y));
        }
        if (Image* ray = Res().IMAGE_FEVERRAY) {
            g->SetColor(Color(0x101010, std::min(alpha, 255)));
            for (int j = 0; j < 15; ++j) {
                // Fifteen rays stand evenly round the ring, which is seen edge on, so only the
                // sine matters. Each leans in proportion to its distance from the centre: 100
                // pixels to the left gives 0.5 radians.
                const int rx = static_cast<int>(cx + r * std::sin(T / 120.0 + 2.0 * PI_D * j / 15.0));
                g->DrawImageRotated(ray, Tando::Layout().TROPHY_ROOM_FEVERRAY_X + rx - ray->GetWidth() / 2,
                                    hy - ray->GetHeight() + Tando::Layout().TROPHY_ROOM_FEVERRAY_Y, (cx - rx) * 0.005,
                                    nullptr);
            }
        }
    }
    if (Image* star = Res().IMAGE_SPACESTAR) {
        const int colour = image == Res().IMAGE_TR_BADGE10_TROPHY_STAGES ? STAR_COLOUR_BLUE : STAR_COLOUR_GOLD;
        for (int i = 0; i < RING_STAR_COUNT; ++i) {
            int starAlpha = 255;
            if (T > 300)
                starAlpha = 255 - (T - 300) * 255 / ((13 * i) % 98 + 2);
            if (starAlpha <= 0)
                continue;
            const double a = T / 12.0 + 2.0 * PI_D * i / RING_STAR_COUNT;
            int sx = static_cast<int>(cx + r * std::sin(a));
            int sy = static_cast<int>(hy - 8 * std::cos(a));
            // Only the front half of the ring.
            if (sy < hy - 15)
                continue;
            // Gives every star a fixed height offset from -5 to 27, so the ring looks like a loose
            // band. Star 1 gets (48 + 17) / 3 - 5 = 16.
            sy += ((1371 * i) % 63 + (313 * i) % 37) / 3 - 5;
            // These stars only fly apart; unlike the badge swarm they do not gather first, so the
            // offset starts at zero just after the ring stops.
            if (T > 300) {
                sx += static_cast<int>((T - 300) * 0.1 * ((37 * i) % 51) * (i % 2 == 0 ? 1 : -1));
                sy += static_cast<int>((T - 300) * 0.1 * ((51 * i) % 37) * (i % 4 <= 1 ? 1 : -1));
            }
            g->SetColor(Color(colour, starAlpha));
            g->DrawImage(star, sx, sy, Tando::Layout().TROPHY_ROOM_SPACE_STAR_W,
                         Tando::Layout().TROPHY_ROOM_SPACE_STAR_W);
        }
    }
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
    g->SetColor(Color::White);
}

void TrophyRoom::ButtonDepress(int id)
{
    if (id == LEAVE_BUTTON_ID) {
        LeaveRoom();
        return;
    }
    GalvorDialog::ButtonDepress(id);
}

void TrophyRoom::LeaveRoom()
{
    if (mApp == nullptr)
        return;
    switch (mDestination) {
    case TO_MAIN_MENU: mApp->DoToMenu(); break;
    case TO_GAME:
        // A story the profile still owes is shown before play; otherwise the board opens freshly
        // reset.
        if (mApp->CurProfile() != nullptr && mApp->CurProfile()->GetmNeedShowStory())
            mApp->ShowStoryScreen(false, false);
        else
            mApp->ShowBoard({.reset = true, .dream = false, .loaded = false});
        break;
    default: mApp->ShowAdventureScreen(false); break;
    }
}

} // namespace Tando
