// The Quorls trophy room's fixed geometry and everything it draws: the room,
// the portraits, the four trophies with their touch glow, the adventure
// trophy rising out of the floor, the sparkles on won trophies, the helix,
// the spotlight and the speech bubbles.

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Results/ProgressScreen.h"
#include "Galvor/Results/ScreenApp.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

#include <algorithm>
#include <cstdlib>

namespace Tando {

namespace {

// The size and opacity of a sparkle over its life; both are read at the same point of age, from 0
// at birth to just under 1.
const char* const SPARKLE_SCALE = "b#0,1,0,1,#  Pn  P~  P]  P#";
const char* const SPARKLE_ALPHA = "b#0,1,0,1,#  P~  P~  PP  P#";
// Tints a second copy of the trophy's image, laid over the first while it is touched.
constexpr int GLOW_COLOUR = 0xFFCC55;
constexpr int SPARKLE_POINTS = 13;

// Arrays marked for their readers to scale.
int Scaled(int value)
{
    // For the array entries and trophy records below. The single layout values, such as a
    // portrait's corner or the hole's position, are used as they stand.
    return value * LayoutScaleFactor();
}

// The table's members, so that the one static table serves every layout.
struct PortraitLayout {
    // Members, not values: they are looked up in the current layout at each use, so a change of
    // layout needs no new table. The speech offsets are fractions added to a position that is
    // already scaled.
    int32_t LayoutTable::*x;
    int32_t LayoutTable::*y;
    float LayoutTable::*speechX;
    float LayoutTable::*speechY;
    SpeechBubble::EArrowPlacement placement;
};

// By character.
const PortraitLayout& PortraitOf(int character)
{
    // The row order must match the character numbers, since callers index it with the result of
    // CharacterOfPortrait, as they do the layout's portrait arrays.
    static const PortraitLayout TABLE[ProgressScreen::PORTRAIT_COUNT] = {
        {&LayoutTable::PROGRESS_PORTRAIT_TORVEK_X, &LayoutTable::PROGRESS_PORTRAIT_TORVEK_Y,
         &LayoutTable::PROGRESS_PORTRAIT_TORVEK_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_TORVEK_SPEECH_Y,
         SpeechBubble::ARROW_LEFT_BOTTOM},
        {&LayoutTable::PROGRESS_PORTRAIT_DUNRO_X, &LayoutTable::PROGRESS_PORTRAIT_DUNRO_Y,
         &LayoutTable::PROGRESS_PORTRAIT_DUNRO_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_DUNRO_SPEECH_Y,
         SpeechBubble::ARROW_RIGHT_BOTTOM},
        {&LayoutTable::PROGRESS_PORTRAIT_ZEFIRA_X, &LayoutTable::PROGRESS_PORTRAIT_ZEFIRA_Y,
         &LayoutTable::PROGRESS_PORTRAIT_ZEFIRA_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_ZEFIRA_SPEECH_Y,
         SpeechBubble::ARROW_BOTTOM_LEFT},
        {&LayoutTable::PROGRESS_PORTRAIT_GLOOBIX_X, &LayoutTable::PROGRESS_PORTRAIT_GLOOBIX_Y,
         &LayoutTable::PROGRESS_PORTRAIT_GLOOBIX_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_GLOOBIX_SPEECH_Y,
         SpeechBubble::ARROW_LEFT_TOP},
        {&LayoutTable::PROGRESS_PORTRAIT_CRUSTOV_X, &LayoutTable::PROGRESS_PORTRAIT_CRUSTOV_Y,
         &LayoutTable::PROGRESS_PORTRAIT_CRUSTOV_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_CRUSTOV_SPEECH_Y,
         SpeechBubble::ARROW_RIGHT_TOP},
        {&LayoutTable::PROGRESS_PORTRAIT_HOLLISK_X, &LayoutTable::PROGRESS_PORTRAIT_HOLLISK_Y,
         &LayoutTable::PROGRESS_PORTRAIT_HOLLISK_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_HOLLISK_SPEECH_Y,
         SpeechBubble::ARROW_LEFT_BOTTOM},
        {&LayoutTable::PROGRESS_PORTRAIT_VENNIA_X, &LayoutTable::PROGRESS_PORTRAIT_VENNIA_Y,
         &LayoutTable::PROGRESS_PORTRAIT_VENNIA_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_VENNIA_SPEECH_Y,
         SpeechBubble::ARROW_LEFT_BOTTOM},
        {&LayoutTable::PROGRESS_PORTRAIT_BRUSKO_X, &LayoutTable::PROGRESS_PORTRAIT_BRUSKO_Y,
         &LayoutTable::PROGRESS_PORTRAIT_BRUSKO_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_BRUSKO_SPEECH_Y,
         SpeechBubble::ARROW_RIGHT_BOTTOM},
        {&LayoutTable::PROGRESS_PORTRAIT_SMOLDRETH_X, &LayoutTable::PROGRESS_PORTRAIT_SMOLDRETH_Y,
         &LayoutTable::PROGRESS_PORTRAIT_SMOLDRETH_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_SMOLDRETH_SPEECH_Y,
         SpeechBubble::ARROW_BOTTOM_LEFT},
        {&LayoutTable::PROGRESS_PORTRAIT_WEXU_X, &LayoutTable::PROGRESS_PORTRAIT_WEXU_Y,
         &LayoutTable::PROGRESS_PORTRAIT_WEXU_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_WEXU_SPEECH_Y,
         SpeechBubble::ARROW_RIGHT_BOTTOM},
        {&LayoutTable::PROGRESS_PORTRAIT_ZARINDA_X, &LayoutTable::PROGRESS_PORTRAIT_ZARINDA_Y,
         &LayoutTable::PROGRESS_PORTRAIT_ZARINDA_SPEECH_X, &LayoutTable::PROGRESS_PORTRAIT_ZARINDA_SPEECH_Y,
         SpeechBubble::ARROW_RIGHT_BOTTOM},
    };
    // Clamped, so a stray number gives the first or last row and not a read past the table.
    return TABLE[std::clamp(character, 0, ProgressScreen::PORTRAIT_COUNT - 1)];
}

// Portraits are counted in stage order, the artwork and layout arrays by character. Functions
// taking a portrait go through here before they touch either; using the portrait index directly
// would mix up the characters.
int CharacterOfPortrait(int portrait)
{
    return std::clamp(GetCharacterForStage(portrait, 1), 0, ProgressScreen::PORTRAIT_COUNT - 1);
}

// The record of one trophy, read by position: 0 and 1 are the spotlight's target, 2 and 3 the
// width and height, 4 and 5 the centre of the burst, 6 and 7 where the image is drawn, 8 and 9 the
// corner of the touch box. It needs ten entries. The size is shared by the burst and the touch
// box, so changing it for one changes the other.
const int32_t* TrophyRecord(ETrophy trophy)
{
    switch (trophy) {
    case TROPHY_QUORLS_ADVENTURE: return Tando::Layout().PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ADVWIN;
    case TROPHY_QUORLS_CLEARED: return Tando::Layout().PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ALLCLEAR;
    case TROPHY_QUORLS_CHALLENGES: return Tando::Layout().PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ALLTROPHIES;
    default: return Tando::Layout().PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ALLACED;
    }
}

// Points on each trophy where sparkles may sit, in play-field units from the
// trophy's top-left corner.
const int SPARKLE_FACTORS[NUM_QUORLS_TROPHIES][SPARKLE_POINTS][2] = {
    {{4, 28},
     {13, 2},
     {140, 29},
     {134, 10},
     {107, 23},
     {90, 66},
     {72, 12},
     {30, 60},
     {118, 92},
     {56, 118},
     {84, 140},
     {22, 104},
     {64, 40}},
    {{36, 4},
     {10, 30},
     {62, 28},
     {18, 70},
     {54, 66},
     {36, 96},
     {8, 110},
     {66, 112},
     {30, 132},
     {48, 44},
     {22, 50},
     {60, 88},
     {36, 140}},
    {{64, 4},
     {10, 24},
     {124, 22},
     {30, 60},
     {100, 58},
     {66, 40},
     {8, 100},
     {128, 96},
     {50, 112},
     {90, 120},
     {66, 138},
     {24, 132},
     {110, 132}},
    {{28, 2},
     {6, 24},
     {54, 26},
     {14, 58},
     {46, 60},
     {30, 84},
     {4, 100},
     {56, 104},
     {20, 120},
     {40, 120},
     {30, 40},
     {12, 80},
     {50, 80}},
};

} // namespace

// Gives the spotlight's target in x and y, which is also the point speech is placed from, and on
// request the middle and size of the picture for the burst. Null pointers are skipped, so callers
// ask for just what they need.
void ProgressScreen::GetPortraitCenterLoc(int portrait, int& x, int& y, int* midX, int* midY, int* w, int* h,
                                          bool* ellipse)
{
    const int k = CharacterOfPortrait(portrait);
    x = Scaled(Tando::Layout().PROGRESS_SPEECH_BUBBLE_X[k]);
    y = Scaled(Tando::Layout().PROGRESS_SPEECH_BUBBLE_Y[k]);
    if (midX != nullptr)
        *midX = Scaled(Tando::Layout().PROGRESS_PORTRAIT_MIDX[k]);
    if (midY != nullptr)
        *midY = Scaled(Tando::Layout().PROGRESS_PORTRAIT_MIDY[k]);
    if (w != nullptr)
        *w = Scaled(Tando::Layout().PROGRESS_PORTRAIT_W[k]);
    if (h != nullptr)
        *h = Scaled(Tando::Layout().PROGRESS_PORTRAIT_H[k]);
    if (ellipse != nullptr)
        *ellipse = false;
}

// Gives where the bubble's arrow setup starts from, and on which side the arrow sits.
void ProgressScreen::GetPortraitSpeechInfo(int portrait, int& x, int& y, SpeechBubble::EArrowPlacement& placement)
{
    const int k = CharacterOfPortrait(portrait);
    const PortraitLayout& layout = PortraitOf(k);
    // The sum is made in floating point and cut once at the end: 200 with an offset of -12.5 gives
    // 187.5, so 187.
    x = static_cast<int>(static_cast<float>(Scaled(Tando::Layout().PROGRESS_SPEECH_BUBBLE_X[k])) +
                         (Tando::Layout().*layout.speechX));
    y = static_cast<int>(static_cast<float>(Scaled(Tando::Layout().PROGRESS_SPEECH_BUBBLE_Y[k])) +
                         (Tando::Layout().*layout.speechY));
    placement = layout.placement;
}

// Where the image goes, and on request the touch box. The box has a corner of its own in the
// record, so it need not match the image.
void ProgressScreen::GetTrophyDrawLoc(ETrophy trophy, int& x, int& y, int* touchX, int* touchY, int* w, int* h)
{
    const int32_t* record = TrophyRecord(trophy);
    x = Scaled(record[6]);
    y = Scaled(record[7]);
    if (touchX != nullptr)
        *touchX = Scaled(record[8]);
    if (touchY != nullptr)
        *touchY = Scaled(record[9]);
    if (w != nullptr)
        *w = Scaled(record[2]);
    if (h != nullptr)
        *h = Scaled(record[3]);
}

// The spotlight's target in x and y, and on request the centre and size of the burst. The two
// points are separate entries, so the light and the particles can be centred differently.
void ProgressScreen::GetTrophyCenterParticleData(ETrophy trophy, int& x, int& y, int* particleX, int* particleY, int* w,
                                                 int* h)
{
    const int32_t* record = TrophyRecord(trophy);
    x = Scaled(record[0]);
    y = Scaled(record[1]);
    if (particleX != nullptr)
        *particleX = Scaled(record[4]);
    if (particleY != nullptr)
        *particleY = Scaled(record[5]);
    if (w != nullptr)
        *w = Scaled(record[2]);
    if (h != nullptr)
        *h = Scaled(record[3]);
}

// Raises the glow of the trophy under the finger by 0.02 per update and lowers the others by as
// much, within 0 and 1. From dark to full takes about 50 updates, half a second, and a full glow
// is what TryAddIdleSpeech waits for.
void ProgressScreen::UpdateTrophyGlow()
{
    PlayerInfo* profile = Profile();
    for (int t = 0; t < NUM_QUORLS_TROPHIES; ++t) {
        bool touched = false;
        // A trophy must have been presented to react. The size is tested first because the
        // profile's list can be shorter than the number of trophies.
        if (profile != nullptr && static_cast<size_t>(t) < profile->mQuorlsTrophiesShown.size() &&
            profile->mQuorlsTrophiesShown[static_cast<size_t>(t)] != 0) {
            int x = 0, y = 0, tx = 0, ty = 0, w = 0, h = 0;
            GetTrophyDrawLoc(static_cast<ETrophy>(t), x, y, &tx, &ty, &w, &h);
            // After the finger lifts, the stored point is (-1, -1), and the glow fades from where
            // it stood.
            touched = TRect<int>(tx, ty, w, h).Contains(mTouchX, mTouchY);
        }
        mTrophyGlow[t] = touched ? std::min(1.0f, mTrophyGlow[t] + 0.02f) : std::max(0.0f, mTrophyGlow[t] - 0.02f);
    }
}

// Paints the room from back to front. The order matters: what comes before the spotlight is
// darkened by it, while the burst's overlay, the sparkles and the speech bubbles are painted later
// and stay on top of it.
void ProgressScreen::Draw(Graphics* g)
{
    int shakeX = 0, shakeY = 0;
    // The flag was set by DrawTrophy in an earlier pass, so the shaking lags the trophy by one
    // drawing. The offset runs from -B to A - 1 - B: with A = 5 and B = 2, from -2 to 2. A must
    // not be 0.
    if (mShake) {
        shakeX = static_cast<int>(random() % Tando::Layout().PROGRESS_SHAKE_EQ_A) - Tando::Layout().PROGRESS_SHAKE_EQ_B;
        shakeY = static_cast<int>(random() % Tando::Layout().PROGRESS_SHAKE_EQ_A) - Tando::Layout().PROGRESS_SHAKE_EQ_B;
        g->Translate(shakeX, shakeY);
    }
    g->SetColor(Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(Color::White);
    // The tick is negative during the first seek's run-up.
    const int T = std::max(0, StateTick());
    if (Res().IMAGE_TR_QUORLS_TROPHYROOM_SCREEN != nullptr)
        g->DrawImage(Res().IMAGE_TR_QUORLS_TROPHYROOM_SCREEN, 0, 0);

    PlayerInfo* profile = Profile();
    if (profile != nullptr) {
        // The stored count can exceed the eleven portraits once the player is past the pack.
        const int introduced = std::min(profile->mProgressPortrait, PORTRAIT_COUNT);
        if (mState == STATE_INTRODUCE_PORTRAIT) {
            // The portrait being introduced has the index of the count, hence the <=; the ones
            // before it are drawn in full. At tick 50 of 200 the new one has an alpha of 0.25.
            // With eleven already introduced, the second test ends the loop.
            for (int p = 0; p <= introduced && p < PORTRAIT_COUNT; ++p)
                DrawPortraitPost(g, p, p == introduced ? static_cast<float>(T) / mStateDuration : 1.0f);
        } else {
            for (int p = 0; p < introduced; ++p)
                DrawPortraitPost(g, p, 1.0f);
        }
    }
    mParticles.Draw(g);
    // The helix is drawn in two passes around the trophies, so that the trophy stands between
    // them.
    mHelix.Draw(g, false);
    if (profile != nullptr) {
        for (size_t t = 0; t < profile->mQuorlsTrophiesShown.size() && t < NUM_QUORLS_TROPHIES; ++t) {
            if (profile->mQuorlsTrophiesShown[t] != 0)
                DrawTrophy(g, static_cast<ETrophy>(t), false);
        }
        const int next = profile->GetNextTrophyToDisplay();
        // The trophy being awarded is not marked as shown yet, so the loop above has left it out
        // and it is drawn here once.
        if (mState == STATE_AWARD_TROPHY && next != -1)
            DrawTrophy(g, static_cast<ETrophy>(next), true);
    }
    mHelix.Draw(g, true);
    mSpotlight.Draw(g, false);
    mParticles.DrawOverlay(g);
    DrawTrophySparkles(g);
    // Rising slot order, which MouseDown relies on to find the bubble on top.
    for (SpeechBubble* bubble : mPortraitBubbles) {
        if (bubble != nullptr)
            bubble->Draw(g, 0, 0);
    }
    for (SpeechBubble* bubble : mHidingBubbles)
        bubble->Draw(g, 0, 0);
    // Takes the shift back, so that what is drawn with the same graphics afterwards is not moved.
    if (shakeX != 0 || shakeY != 0)
        g->Translate(-shakeX, -shakeY);
    if (mManager != nullptr)
        DeferOverlay(0);
}

// Draw has already painted the layers that lie on top, so nothing is left for the deferred call.
void ProgressScreen::DrawOverlay(Graphics*) {}

void ProgressScreen::DrawPortraitPost(Graphics* g, int portrait, float alpha)
{
    const int k = CharacterOfPortrait(portrait);
    // The eleven portrait images must have consecutive ids in character order.
    Image* image = GetImageById(IMAGE_TR_QUORLS_PORTRAIT_01_ID + k);
    if (image == nullptr)
        return;
    const PortraitLayout& layout = PortraitOf(k);
    // A full portrait skips the colouring, and the graphics state is changed and put back under
    // the same test. An alpha above 1, from a tick past the entrance, counts as full.
    if (alpha < 1.0f) {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, std::clamp(static_cast<int>(alpha * 255.0f), 0, 255)));
    }
    g->DrawImage(image, Tando::Layout().*layout.x, Tando::Layout().*layout.y);
    if (alpha < 1.0f) {
        g->SetColor(Color::White);
        g->SetColorizeImages(false);
    }
}

// Draws a trophy standing in the room, or with award set, one frame of its presentation. That
// second form takes its progress from the state tick and mStateDuration, so it makes sense only in
// STATE_AWARD_TROPHY.
void ProgressScreen::DrawTrophy(Graphics* g, ETrophy trophy, bool award)
{
    Image* image = PlayerInfo::TrophyToImage(trophy, true);
    if (image == nullptr)
        return;
    int x = 0, y = 0;
    GetTrophyDrawLoc(trophy, x, y, nullptr, nullptr, nullptr, nullptr);
    const int T = StateTick();
    const int D = mStateDuration;
    if (!award) {
        g->DrawImage(image, x, y);
        const float glow = mTrophyGlow[trophy];
        if (glow > 0.0f) {
            g->SetDrawMode(1);
            g->SetColorizeImages(true);
            // A full glow gives an alpha of 100 out of 255, so the picture still shows through.
            g->SetColor(Color(GLOW_COLOUR, static_cast<int>(glow * 100.0f)));
            g->DrawImage(image, x, y);
            g->SetDrawMode(0);
            g->SetColor(Color::White);
            g->SetColorizeImages(false);
        }
        return;
    }
    if (trophy != TROPHY_QUORLS_ADVENTURE) {
        g->SetColorizeImages(true);
        // Fades in evenly over the whole award: tick 100 of 400 gives 100 * 255 / 400 = 63. A
        // duration of 0 shows the trophy in full and avoids the division.
        g->SetColor(Color(255, 255, 255, std::clamp(D > 0 ? T * 255 / D : 255, 0, 255)));
        g->DrawImage(image, x, y);
        g->SetColor(Color::White);
        g->SetColorizeImages(false);
        return;
    }

    // The adventure trophy: a hole opens, a beam comes up, the floor shakes
    // and the trophy rises through it.
    double s = 1.0;
    // Decided anew at each drawing of the award. SetState clears the flag as well, so the shaking
    // cannot outlast the state.
    mShake = false;
    // s is the opening of the hole. With a duration of 400 it grows to 1 over the first 20 ticks,
    // stays there, and shrinks from tick 381, being 0.5 at ticks 10 and 390. The floor shakes from
    // tick 61 to 329.
    if (T < 20)
        s = T / 20.0;
    else if (T > D - 20)
        s = (D - T) / 20.0;
    else if (T > 60 && T < D - 70)
        mShake = true;
    if (Image* hole = Res().IMAGE_TR_QUORLS_HOLE) {
        const int hw = static_cast<int>(hole->GetWidth() * s);
        const int hh = static_cast<int>(hole->GetHeight() * s);
        // Half the current size is taken off, so the hole opens and closes around its centre.
        g->DrawImage(hole, Tando::Layout().PROGRESS_TROPHY_HOLE_X - hw / 2,
                     Tando::Layout().PROGRESS_TROPHY_HOLE_Y - hh / 2, hw, hh);
    }
    if (Image* beam = Res().IMAGE_CATCHERGLOW) {
        const int gw = static_cast<int>(static_cast<int>(beam->GetWidth() * s) * 1.32);
        // The height follows the square of s, so the beam opens sideways before it shoots up: at s
        // = 0.5 it has half its full width but a quarter of its full height.
        const int gh = static_cast<int>(static_cast<int>(beam->GetHeight() * s * s) * 1.5);
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFF00, 255));
        g->DrawImage(beam, Tando::Layout().PROGRESS_TROPHY_HOLE_X + 1 - gw / 2,
                     static_cast<int>(Tando::Layout().PROGRESS_TROPHY_HOLE_Y - 0.9 * gh), gw, gh);
        g->SetColor(Color::White);
        g->SetColorizeImages(false);
    }
    // The rise runs from tick 120 to D - 10. With D = 400 that is (T - 120) / 270: 0 up to tick
    // 120, 0.5 at 255 and 1 from 390. D must be more than 130.
    const double r = std::clamp(static_cast<double>(T - 120) / (D - 130), 0.0, 1.0);
    // The progress is stretched to the curve's input range, so the curve's text may use another
    // range than 0 to 1.
    const double c = mRiseCurve.GetOutVal(r * mRiseCurve.mInMax);
    const int tableH =
        Res().IMAGE_TR_QUORLS_TABLE_BOTTOM != nullptr ? Res().IMAGE_TR_QUORLS_TABLE_BOTTOM->GetHeight() : 0;
    const int bottom = Tando::Layout().PROGRESS_TROPHY_HOLE_Y + tableH;
    // At c = 0 the trophy's top is at the lower edge and nothing shows; at c = 1 it has reached
    // its normal place y.
    const int ty = static_cast<int>(y + (bottom - y) * (1.0 - c));
    if (ty < bottom) {
        // The part still under the floor is cut off. With y = 100, bottom = 400 and c = 0.5 the
        // top is at 250, so an image 200 high shows its upper 150 rows.
        const int rows = std::min(image->GetHeight(), bottom - ty);
        g->DrawImage(image, x, ty, TRect<int>(0, 0, image->GetWidth(), rows));
    }
    // Painted after the trophy, so that the table's front covers it as it comes up.
    if (Res().IMAGE_TR_QUORLS_TABLE_BOTTOM != nullptr)
        g->DrawImage(Res().IMAGE_TR_QUORLS_TABLE_BOTTOM, Tando::Layout().PROGRESS_TABLE_BOTTOM_X,
                     Tando::Layout().PROGRESS_TABLE_BOTTOM_Y);
}

// Now and then adds one sparkle to a won trophy. It is called while the room is at rest, but the
// sparkles go on ageing in the other states too.
void ProgressScreen::CheckAddRandomTrophySparkle()
{
    PlayerInfo* profile = Profile();
    if (profile == nullptr)
        return;
    auto won = [profile](int t) {
        return static_cast<size_t>(t) < profile->mQuorlsTrophies.size() &&
               profile->mQuorlsTrophies[static_cast<size_t>(t)] != 0;
    };
    int n = 0;
    for (int t = 0; t < NUM_QUORLS_TROPHIES; ++t)
        n += won(t) ? 1 : 0;
    // The chance is n in 150 per update, so it grows with the trophies won: four give about 2.7 a
    // second at 100 updates. With none won the test holds for every draw, so the search below has
    // a trophy to find.
    if (static_cast<int>(mSparkles.size()) >= MAX_SPARKLES || static_cast<int>(random() % 150) >= n)
        return;

    // Starts at a random trophy and goes on to the next won one. This is not even: with just the
    // first two won, the first also takes the draws for the last two, three out of four.
    const int first = static_cast<int>(random() % NUM_QUORLS_TROPHIES);
    for (int i = 0; i < NUM_QUORLS_TROPHIES; ++i) {
        const int t = (first + i) % NUM_QUORLS_TROPHIES;
        if (!won(t))
            continue;
        int x = 0, y = 0;
        GetTrophyDrawLoc(static_cast<ETrophy>(t), x, y, nullptr, nullptr, nullptr, nullptr);
        const int start = static_cast<int>(random() % SPARKLE_POINTS);
        // Tries the points in a circle from a random one, so that two sparkles do not sit on the
        // same spot. At most nine sparkles exist here, against thirteen points.
        for (int j = 0; j < SPARKLE_POINTS; ++j) {
            const int p = (start + j) % SPARKLE_POINTS;
            // The points follow the display height as it is now.
            const float px = static_cast<float>(x + SPARKLE_FACTORS[t][p][0] * Tando::PhysicalDisplayHeight() / 600);
            // Multiplied before dividing, to keep precision in whole numbers: 29 becomes 58 at a
            // height of 1200 and 14 at 300.
            const float py = static_cast<float>(y + SPARKLE_FACTORS[t][p][1] * Tando::PhysicalDisplayHeight() / 600);
            // Exact comparison of floats works here because both sides come from the same
            // whole-number calculation.
            const bool taken = std::any_of(mSparkles.begin(), mSparkles.end(),
                                           [&](const Sparkle& s) { return s.mX == px && s.mY == py; });
            if (taken)
                continue;
            mSparkles.push_back(Sparkle{px, py, 0});
            return;
        }
    }
}

void ProgressScreen::UpdateTrophySparkles()
{
    // Erasing returns the next entry, so the iterator is stepped by hand only when the sparkle
    // stays. One lives for 60 updates, 0.6 seconds.
    for (auto it = mSparkles.begin(); it != mSparkles.end();) {
        ++it->mAge;
        if (it->mAge >= SPARKLE_LIFE)
            it = mSparkles.erase(it);
        else
            ++it;
    }
}

void ProgressScreen::DrawTrophySparkles(Graphics* g)
{
    Image* image = Res().IMAGE_TR_QUORLS_SPARKLE;
    if (image == nullptr || mSparkles.empty())
        return;
    mSparkleScale.SetCurve(SPARKLE_SCALE);
    mSparkleAlpha.SetCurve(SPARKLE_ALPHA);
    g->SetColorizeImages(true);
    for (const Sparkle& sparkle : mSparkles) {
        // Ages run from 0 to 59 when drawn, so this stays below 1.
        const double a = sparkle.mAge / static_cast<double>(SPARKLE_LIFE);
        const double scale = mSparkleScale.GetOutVal(a);
        const int w = static_cast<int>(image->GetWidth() * scale);
        const int h = static_cast<int>(image->GetHeight() * scale);
        const int alpha = static_cast<int>(mSparkleAlpha.GetOutVal(a) * 255.0);
        g->SetColor(Color(255, 255, 255, std::clamp(alpha, 0, 255)));
        // The stored point is the sparkle's centre; half the current size is taken off so that it
        // grows and shrinks in place.
        g->DrawImage(image, static_cast<int>(sparkle.mX) - w / 2, static_cast<int>(sparkle.mY) - h / 2, w, h);
    }
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

} // namespace Tando
