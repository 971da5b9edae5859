/*
 * Runs the room as a state machine stepped by the widget's updates: seek a portrait and introduce
 * it while newly reached ones remain, then seek and award the trophies still to display, then
 * rest. SetState does the work of entering a state and zeroes the tick; DoSingleUpdate decides
 * when to leave it, from that tick and the spotlight. What has been presented is kept in the
 * player profile, which the drawing code reads too, so a step counts once it is written there. A
 * speech bubble is owned by one portrait slot or by the hiding list until it is deleted.
 */
#include "Galvor/Results/ProgressScreen.h"

#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/CharacterInfo.h"
#include "Galvor/Results/ResultsText.h"
#include "Galvor/Results/ScreenApp.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Tando {

namespace {

constexpr int CLOSE_BUTTON_ID = 0;
// State tick given to the first seek of a visit, after SetState has zeroed it. MouseDown brings up
// the button once the tick passes 5, so a tap needs 156 updates of that seek behind it, unless the
// next state begins sooner and restarts the tick at 0.
constexpr int RUN_UP = -150;
constexpr int IDLE_REMARK_TICKS = 400;
constexpr uint32_t SPEECH_COLOUR = 0x494A8F;
// Loaded into mRiseCurve by Update; DrawTrophy reads from it how far the adventure trophy has come
// up.
const char* const RISE = "b#0,1,0,1,#  P-  PP  Pr  P~";
// The bursts' emission over their run: a portrait's bursts out at once and
// thins away; the adventure trophy's swells while it rises through the
// floor (at a lower peak, its area being the largest); the others' hold
// while the trophy fades in.
const char* const PORTRAIT_BURST_RATE = "b#0,1,0,1,~    ~?    ~#";
const char* const ADVENTURE_BURST_RATE = "b#0,0.6,0,1,#  ~~   ~~  ~#";
const char* const TROPHY_BURST_RATE = "b#0,1,0,1,~    ~~    ~#";
const int BURST_IMAGE_IDS[] = {IMAGE_TR_QUORLS_PARTICLE1_ID, IMAGE_TR_QUORLS_PARTICLE2_ID,
                               IMAGE_TR_QUORLS_PARTICLE3_ID, IMAGE_TR_QUORLS_PARTICLE4_ID,
                               IMAGE_TR_QUORLS_PARTICLE5_ID, IMAGE_TR_QUORLS_PARTICLE6_ID};

// Shuffles with the C generator the application seeds, like the rest of the
// room's chance.
template <typename T>
void Shuffle(std::vector<T>& list)
{
    // Walks from the back, swapping each entry with one at or before it. With three entries, i = 3
    // swaps [2] with one of [0..2], then i = 2 swaps [1] with one of [0..1]. Empty and
    // single-entry lists skip the loop, so the modulus is at least 2.
    for (size_t i = list.size(); i > 1; --i)
        std::swap(list[i - 1], list[static_cast<size_t>(random()) % i]);
}

// Sound ids of zero or below are skipped quietly, so callers pass resource ids without testing
// them.
void Play(ScreenApp* app, int sound)
{
    if (app != nullptr && sound > 0)
        app->PlaySample(sound);
}

// Returns a reference into the character's record, so it is good only as long as that record;
// getTrophyWinDialogue copies the text before keeping it. A trophy without a case of its own gets
// the ace line.
const std::wstring& TrophyLine(CharacterInfo& info, ETrophy trophy)
{
    switch (trophy) {
    case TROPHY_QUORLS_ADVENTURE: return info.mTrophyWinAdventure;
    case TROPHY_QUORLS_CLEARED: return info.mTrophyWinAllClear;
    case TROPHY_QUORLS_CHALLENGES: return info.mTrophyWinChallenge;
    default: return info.mTrophyWinAce;
    }
}

// Idle remarks: the first comes after the first wait plus up to its spread,
// the next ones after the shorter wait (updates).
constexpr int PROGRESS_FIRST_IDLE = 150;
// The first wait is 150 + 0..999, so 150 to 1149 updates, about 1.5 to 11.5 seconds.
constexpr int PROGRESS_FIRST_IDLE_SPREAD = 1000;
constexpr int PROGRESS_IDLE = 10;
// Later waits are 10 + 0..199 updates. The count stands still while a portrait slot holds a
// bubble, so this is the pause after a remark has gone, not the time from one remark to the next.
constexpr int PROGRESS_IDLE_SPREAD = 200;
// How long the opening, the portrait's entrance and a trophy's award last
// (updates).
constexpr int PROGRESS_OPENING_DURATION = 100;
constexpr int PROGRESS_PORTRAIT_DURATION = 200;
// The award's sounds and lines start at fixed ticks, the last at 375, and DrawTrophy divides by
// the duration less 130. A much shorter duration would leave the state before the later cues come
// up.
constexpr int PROGRESS_AWARD_DURATION = 400;

} // namespace

ProgressScreen::ProgressScreen(ScreenApp* app, ECloseTo closeTo)
    : mApp(app),
      mCloseTo(closeTo)
{
    if (mApp != nullptr && mApp->mResourceManager != nullptr) {
        // A failed load is reported but does not stop the constructor, which is why fonts and
        // images are tested for null where they are used.
        if (!mApp->mResourceManager->LoadResources("TrophyRoomQuorls"))
            mApp->ShowResourceError(true);
        if (!ExtractTrophyRoomQuorlsResources(mApp->mResourceManager, true))
            mApp->ShowResourceError(true);
    }
    mUpdateCount = 0;
    mState = STATE_CONSTRUCTED;
    mHeldTrophy = -1;
    mIdleTimer = PROGRESS_FIRST_IDLE + static_cast<int>(random() % PROGRESS_FIRST_IDLE_SPREAD);
    mStateDuration = PROGRESS_OPENING_DURATION;
    mShake = false;

    // The button must exist before the first SetState, since STATE_IDLE makes it visible at once.
    mCloseButton = new HyperlinkWidget(CLOSE_BUTTON_ID, this);
    Font* font = Res().FONT_OVERLOAD16OUTLINE;
    if (font != nullptr)
        mCloseButton->SetFont(font);
    mCloseButton->mTextColor = Color(0xFFFF88, 255);
    mCloseButton->mOverColor = Color(0x88FF88, 255);
    mCloseButton->mLabel = closeTo == CLOSE_TO_ADVENTURE ? ResultsText(725, L"Back") : ResultsText(593, L"Continue");
    mCloseButton->mUnderlineSize = Tando::Layout().PROGRESS_OK_BT_UNDERLINE_SIZE;
    mCloseButton->mUnderlineOffset =
        (font != nullptr ? font->GetDescent() : 0) - Tando::Layout().PROGRESS_OK_BT_UNDERLINE_SIZE;
    // The width follows the label, so translated texts fit, and half of it is taken off to centre
    // the button on the layout position. A label 80 wide gives a width of 88 and a left edge 44
    // left of that position.
    const int width = (font != nullptr ? font->StringWidth(mCloseButton->mLabel) : 0) + 8;
    mCloseButton->Resize(Tando::Layout().PROGRESS_OK_BT_X - width / 2, Tando::Layout().PROGRESS_OK_BT_Y, width,
                         (font != nullptr ? font->GetHeight() : 0) + Tando::Layout().PROGRESS_OK_BT_PAD_H);
    AddWidget(mCloseButton);
    mCloseButton->SetVisible(false);

    if (PlayerInfo* profile = Profile()) {
        mShownTrophy = profile->GetNextTrophyToDisplay();
        // Wins are brought up to date before the choice below, so that a trophy found here can
        // still be presented in this visit.
        profile->RefreshTrophyWins();
        // Portraits come before trophies. With a furthest stage of 14, three portraits are
        // reached; a profile that has been shown one starts at portrait 1. The second test stops
        // the count at the eleven portraits however far the player has got.
        if (profile->mProgressPortrait < ReachedPortraits() && profile->mProgressPortrait < PORTRAIT_COUNT) {
            SetState(STATE_SEEK_PORTRAIT);
            // Must follow SetState, which would put the tick back to 0.
            mUpdateCount = RUN_UP;
            return;
        }
        if (profile->GetNextTrophyToDisplay() != -1) {
            SetState(STATE_SEEK_TROPHY);
            mUpdateCount = RUN_UP;
            return;
        }
    }
    // Nothing new, or no profile: the room starts at rest with its button showing.
    SetState(STATE_IDLE);
}

ProgressScreen::~ProgressScreen()
{
    if (mApp != nullptr && mApp->mResourceManager != nullptr) {
        mApp->mResourceManager->DeleteResources("TrophyRoomQuorls");
        mApp->CleanSharedImages();
    }
    // The slots and the hiding list own their bubbles, and a bubble is moved out of its slot
    // before it joins the list, so none is deleted twice.
    for (SpeechBubble*& bubble : mPortraitBubbles) {
        delete bubble;
        bubble = nullptr;
    }
    for (SpeechBubble* bubble : mHidingBubbles)
        delete bubble;
    mHidingBubbles.clear();
    RemoveAllWidgets(true, false);
}

PlayerInfo* ProgressScreen::Profile() const
{
    return mApp != nullptr ? mApp->CurProfile() : nullptr;
}

// How many portraits the player has reached, used as the end of the range of portrait indices. It
// is negative before the pack's first stage and can exceed 11 after its last, so callers bound it:
// stage 8 gives -3, stage 30 gives 19.
int ProgressScreen::ReachedPortraits() const
{
    PlayerInfo* profile = Profile();
    return profile != nullptr ? profile->GetmMaxStage() - FIRST_STAGE : 0;
}

void ProgressScreen::SaveProgress()
{
    if (mApp != nullptr)
        mApp->SaveCurrentProfile("ProgressScreen");
}

// Enters a state: restarts the tick, stops the shaking and does the state's opening work. The seek
// states leave mStateDuration as it was, and callers that want another starting tick or spotlight
// movement must set it after this call.
void ProgressScreen::SetState(EState state)
{
    mState = state;
    mUpdateCount = 0;
    mShake = false;
    PlayerInfo* profile = Profile();
    switch (state) {
    case STATE_IDLE: mCloseButton->SetVisible(true); break;
    case STATE_SEEK_PORTRAIT:
        if (mApp != nullptr)
            mApp->StopMusic();
        Play(mApp, Res().SOUND_DRUMROLL);
        if (profile != nullptr && profile->mProgressPortrait != ReachedPortraits()) {
            int x = 0, y = 0;
            GetPortraitCenterLoc(profile->mProgressPortrait, x, y, nullptr, nullptr, nullptr, nullptr, nullptr);
            // A spotlight resting on an earlier target sweeps on from there; otherwise it is
            // started afresh.
            if (mSpotlight.IsPaused())
                mSpotlight.Seek(static_cast<float>(x), static_cast<float>(y), 1.0f);
            else
                mSpotlight.Start(static_cast<float>(x), static_cast<float>(y), 1.0f);
        }
        break;
    case STATE_INTRODUCE_PORTRAIT: {
        Play(mApp, Res().SOUND_TROPHY_PHOTO_IN);
        mStateDuration = PROGRESS_PORTRAIT_DURATION;
        // The portrait being introduced has the index of the count already shown: with two shown,
        // 0 and 1, this is portrait 2. The clamp keeps a stray count within the eleven.
        const int portrait = profile != nullptr ? std::clamp(profile->mProgressPortrait, 0, PORTRAIT_COUNT - 1) : 0;
        int x = 0, y = 0, midX = 0, midY = 0, w = 0, h = 0;
        GetPortraitCenterLoc(portrait, x, y, &midX, &midY, &w, &h, nullptr);
        StartBurst(midX, midY, w, h, mStateDuration, PORTRAIT_BURST_RATE);
        MarkDirty();
        break;
    }
    case STATE_SEEK_TROPHY:
        // Once a trophy is presented, the button leads to the main menu whatever the screen was
        // opened with: this value falls to the default case in ButtonDepress.
        mCloseTo = CLOSE_TO_MAIN_MENU_AFTER_TROPHY;
        if (mApp != nullptr)
            mApp->StopMusic();
        Play(mApp, Res().SOUND_DRUMROLL);
        // Starts the spotlight afresh. When the room goes on from an earlier presentation,
        // DoSingleUpdate follows this with showNextTrophy(true) to make it sweep instead.
        showNextTrophy(false);
        break;
    case STATE_AWARD_TROPHY:
        mShownTrophy = profile != nullptr ? profile->GetNextTrophyToDisplay() : -1;
        mStateDuration = PROGRESS_AWARD_DURATION;
        mCloseTo = CLOSE_TO_MAIN_MENU_AFTER_TROPHY;
        if (mShownTrophy >= 0) {
            int x = 0, y = 0, centreX = 0, centreY = 0, w = 0, h = 0;
            GetTrophyCenterParticleData(static_cast<ETrophy>(mShownTrophy), x, y, &centreX, &centreY, &w, &h);
            StartBurst(centreX, centreY, w, h, mStateDuration,
                       mShownTrophy == TROPHY_QUORLS_ADVENTURE ? ADVENTURE_BURST_RATE : TROPHY_BURST_RATE);
        }
        MarkDirty();
        break;
    default: break;
    }
}

// The particle system is shared by all presentations, so it is reset first; without that, images
// would be added again at each burst and the last run's settings could linger.
void ProgressScreen::StartBurst(int x, int y, int w, int h, int run, const char* rate)
{
    mParticles.Reset();
    for (int id : BURST_IMAGE_IDS)
        mParticles.AddParticleImageId(id);
    mParticles.mRateCurve.SetCurve(rate);
    mParticles.mCenter = TandoVector2(static_cast<float>(x), static_cast<float>(y));
    mParticles.mWidth = w;
    mParticles.mHeight = h;
    mParticles.mCircular = false;
    mParticles.mDuration = run;
    mParticles.mAlphaFactor = 1.0f;
    mParticles.mAdditive = true;
}

// Points the spotlight at the next trophy to display and records it in mShownTrophy. With none
// left, that becomes -1 and the spotlight is not touched.
void ProgressScreen::showNextTrophy(bool seek)
{
    PlayerInfo* profile = Profile();
    mShownTrophy = profile != nullptr ? profile->GetNextTrophyToDisplay() : -1;
    if (mShownTrophy < 0)
        return;
    int x = 0, y = 0;
    GetTrophyCenterParticleData(static_cast<ETrophy>(mShownTrophy), x, y, nullptr, nullptr, nullptr, nullptr);
    if (seek)
        mSpotlight.Seek(static_cast<float>(x), static_cast<float>(y), 1.0f);
    else
        mSpotlight.Start(static_cast<float>(x), static_cast<float>(y), 1.0f);
}

void ProgressScreen::Update()
{
    mRiseCurve.SetCurve(RISE);
    // Takes the keyboard focus while no story screen is up, provided this widget is attached to a
    // manager.
    if (mApp != nullptr && mApp->CurStoryScreen() == nullptr && mManager != nullptr && mApp->mWidgetManager != nullptr)
        mApp->mWidgetManager->SetFocus(this);
    DoSingleUpdate();
}

// One step of the room: effects first, then the state, then the bubbles. Widget::Update advances
// the tick, so the tests below see the tick of this step.
void ProgressScreen::DoSingleUpdate()
{
    mSpotlight.Update();
    Widget::Update();
    mParticles.Update();
    MarkDirty();
    UpdateTrophySparkles();

    bool helixActive = false;
    PlayerInfo* profile = Profile();
    const bool adventureScreenUp = mApp != nullptr && mApp->CurAdventureScreen() != nullptr;
    switch (mState) {
    case STATE_DONE:
        // After a presentation the button waits for tick 21; from there on this state behaves as
        // the idle one.
        if (StateTick() > 20)
            mCloseButton->SetVisible(true);
        [[fallthrough]];
    case STATE_IDLE:
        if (!adventureScreenUp) {
            // Speech is tried before the glow is stepped, so it reacts to the glow of the step
            // before.
            TryAddIdleSpeech();
            if (profile != nullptr)
                CheckAddRandomTrophySparkle();
            UpdateTrophyGlow();
        }
        break;
    case STATE_SEEK_PORTRAIT:
        // The entrance begins while the light is still on its way, at 70 percent of the sweep, so
        // the sound and the fade overlap its arrival.
        if (mSpotlight.GetSpotlightSeekPct() > 0.7)
            SetState(STATE_INTRODUCE_PORTRAIT);
        break;
    case STATE_INTRODUCE_PORTRAIT: {
        MarkDirty();
        // Both must be over, the sweep and the 200 ticks of the entrance; a slow sweep holds the
        // room here longer.
        if (!mSpotlight.IsPaused() || StateTick() <= mStateDuration)
            break;
        if (profile == nullptr) {
            SetState(STATE_DONE);
            break;
        }
        const int n = profile->mProgressPortrait;
        if (n < ReachedPortraits() && n < PORTRAIT_COUNT && mApp != nullptr && mApp->Characters() != nullptr) {
            if (CharacterInfo* info = mApp->Characters()->GetCharacterInfo(GetCharacterForStage(n, 1)))
                ShowSpeech(n, info->mTrophyWin, -1, 0, true);
        }
        // The count moves on even if the character had nothing to say, and is saved before the
        // next presentation begins. From here on n is an introduced portrait and the count is the
        // next index to introduce.
        profile->mProgressPortrait = n + 1;
        profile->mChanged = true;
        SaveProgress();
        const int count = profile->mProgressPortrait;
        // With three portraits reached, introducing portrait 1 makes the count 2 and the room goes
        // on to portrait 2; after that the count is 3 and trophies are looked for. The limit of 10
        // is the last portrait's index.
        if (count < ReachedPortraits() && count <= 10) {
            SetState(STATE_SEEK_PORTRAIT);
            int x = 0, y = 0;
            GetPortraitCenterLoc(count, x, y, nullptr, nullptr, nullptr, nullptr, nullptr);
            mSpotlight.Seek(static_cast<float>(x), static_cast<float>(y), 1.0f);
        } else if (profile->GetNextTrophyToDisplay() != -1) {
            SetState(STATE_SEEK_TROPHY);
            showNextTrophy(true);
        } else {
            if (mSpotlight.IsPaused())
                mSpotlight.Finish();
            if (mApp != nullptr)
                mApp->PlayMenuMusic();
            SetState(STATE_DONE);
        }
        break;
    }
    case STATE_SEEK_TROPHY:
        if (mSpotlight.GetSpotlightSeekPct() > 0.8)
            SetState(STATE_AWARD_TROPHY);
        break;
    case STATE_AWARD_TROPHY: {
        MarkDirty();
        if (profile == nullptr)
            break;
        // The trophy being awarded is the next one to display until it is marked as shown further
        // down, so it is asked for anew on each step.
        const int t = profile->GetNextTrophyToDisplay();
        const int tick = StateTick();
        if (tick == 2)
            Play(mApp, Res().SOUND_TROPHY_WIN_INTRO);
        // The adventure trophy's cues come later because it spends the first 120 ticks below the
        // floor.
        if (tick == (t == TROPHY_QUORLS_ADVENTURE ? 270 : 200))
            Play(mApp, Res().SOUND_AWARD);
        if (tick == (t == TROPHY_QUORLS_ADVENTURE ? 305 : 230))
            Play(mApp, Res().SOUND_APPLAUSE);
        if (tick == 375 && t > TROPHY_QUORLS_ADVENTURE) {
            // Only lines whose bubbles do not overlap are said; the trial
            // bubbles go again before the kept lines come up one by one.
            Lines lines;
            getTrophyWinDialogue(static_cast<ETrophy>(t), lines);
            Lines kept;
            std::vector<TRect<int>> taken;
            // The lines arrive shuffled, so which of two overlapping speakers is kept changes from
            // one award to another. Each trial bubble is made to measure where its text would lie.
            for (const auto& line : lines) {
                const int portrait = GetStageForCharacter(line.first);
                SpeechBubble* bubble = ShowSpeech(portrait, line.second, -1, 0, false);
                if (bubble == nullptr)
                    continue;
                const TRect<int> extents = bubble->GetExtents();
                bool overlaps = false;
                for (const TRect<int>& other : taken)
                    overlaps = overlaps || extents.Intersects(other);
                if (overlaps)
                    continue;
                taken.push_back(extents);
                kept.push_back(line);
            }
            // The slots must be emptied at once: ShowSpeech refuses a slot whose bubble is still
            // appearing, and the kept lines would be lost.
            for (SpeechBubble*& bubble : mPortraitBubbles) {
                delete bubble;
                bubble = nullptr;
            }
            int delay = 100;
            for (const auto& line : kept) {
                ShowSpeech(GetStageForCharacter(line.first), line.second, -1, delay, true);
                // Steps of 20 to 34 spread the speakers out: the first has a delay of 100, the
                // second 120 to 134, the third 140 to 168.
                delay += 20 + static_cast<int>(random() % 15);
            }
        }
        if (mSpotlight.IsPaused()) {
            if (tick > mStateDuration) {
                if (t != -1) {
                    // Makes the list long enough for any trophy index before it is written;
                    // entries added are 0, not yet shown.
                    profile->mQuorlsTrophiesShown.resize(NUM_QUORLS_TROPHIES, 0);
                    profile->mQuorlsTrophiesShown[static_cast<size_t>(t)] = 1;
                    profile->mChanged = true;
                }
                SaveProgress();
                // Asked again after the mark is set, so the answer concerns what remains.
                if (profile->GetNextTrophyToDisplay() != -1) {
                    SetState(STATE_SEEK_TROPHY);
                    showNextTrophy(true);
                } else {
                    mSpotlight.Finish();
                    SetState(STATE_DONE);
                }
            } else if (t == TROPHY_QUORLS_ADVENTURE) {
                // The helix runs while the adventure trophy is awarded under a resting spotlight;
                // on other steps its update is told it is inactive.
                helixActive = true;
            }
        }
        break;
    }
    default: break;
    }

    for (SpeechBubble*& bubble : mPortraitBubbles) {
        if (bubble == nullptr)
            continue;
        bubble->Update();
        // Hidden alone is not enough: a bubble waiting for its delayed start is hidden too, but
        // has a change of state pending and must stay.
        if (bubble->IsHidden() && !bubble->IsStatePending()) {
            delete bubble;
            bubble = nullptr;
        }
    }
    for (auto it = mHidingBubbles.begin(); it != mHidingBubbles.end();) {
        SpeechBubble* bubble = *it;
        bubble->Update();
        if (bubble->IsHidden() && !bubble->IsStatePending()) {
            delete bubble;
            it = mHidingBubbles.erase(it);
            continue;
        }
        // HideToList does not look at whether Hide was accepted, so the request is repeated on
        // each step until the bubble has gone.
        bubble->Hide(0);
        ++it;
    }
    mHelix.Update(helixActive);
}

// Gathers the line of each character that has one for this trophy, paired with the character, not
// the portrait; callers convert with GetStageForCharacter. The list comes out empty when there are
// no characters.
void ProgressScreen::getTrophyWinDialogue(ETrophy trophy, Lines& lines)
{
    lines.clear();
    if (mApp == nullptr || mApp->Characters() == nullptr)
        return;
    for (int character = 0; character < PORTRAIT_COUNT; ++character) {
        CharacterInfo* info = mApp->Characters()->GetCharacterInfo(character);
        if (info == nullptr)
            continue;
        const std::wstring& line = TrophyLine(*info, trophy);
        if (!line.empty())
            lines.emplace_back(character, line);
    }
    Shuffle(lines);
}

// The slot must hold a bubble. It is free for a new one straight away while the old one finishes
// hiding in the list.
void ProgressScreen::HideToList(int slot)
{
    SpeechBubble* bubble = mPortraitBubbles[slot];
    mPortraitBubbles[slot] = nullptr;
    bubble->Hide(0);
    mHidingBubbles.push_back(bubble);
}

// Puts a new bubble at the portrait and returns it, still owned by the slot. Null means that
// nothing was said: the portrait is out of range or its present bubble would not hide.
SpeechBubble* ProgressScreen::ShowSpeech(int portrait, const std::wstring& text, int expireTicks, int showDelay, bool)
{
    if (portrait < 0 || portrait >= PORTRAIT_COUNT)
        return nullptr;
    if (SpeechBubble* old = mPortraitBubbles[portrait]) {
        // A bubble still appearing keeps its slot: nothing is said.
        if (!old->Hide(0))
            return nullptr;
        mPortraitBubbles[portrait] = nullptr;
        mHidingBubbles.push_back(old);
    }
    SpeechBubble* bubble = new SpeechBubble();
    bubble->SetFontPadding(Tando::Layout().QUORLS_TROPHY_ROOM_SPEECH_BUBBLE_PAD_X,
                           Tando::Layout().QUORLS_TROPHY_ROOM_SPEECH_BUBBLE_PAD_Y);
    bubble->SetTextMaxWidth(Tando::Layout().PROGRESS_SPEECH_TEXT_MAX_W);
    bubble->SetFontJustification(0);
    if (Res().FONT_STAGE != nullptr)
        bubble->SetText(text, *Res().FONT_STAGE, Color(SPEECH_COLOUR, 255));
    int x = 0, y = 0;
    SpeechBubble::EArrowPlacement placement = SpeechBubble::ARROW_NONE;
    GetPortraitSpeechInfo(portrait, x, y, placement);
    bubble->Move(x, y, placement, 0, 0);
    bubble->Show(showDelay);
    bubble->SetExpireTime(expireTicks);
    bubble->SetMinTextHeight(Tando::Layout().PROGRESS_SPEECH_TEXT_MIN_H);
    // One speaker at a time: the others are asked to go. The new bubble enters its slot after this
    // loop, so it is not asked as well.
    for (SpeechBubble* other : mPortraitBubbles) {
        if (other != nullptr && !other->IsHidden())
            other->Hide(0);
    }
    mPortraitBubbles[portrait] = bubble;
    return bubble;
}

// Counts down to the next remark and picks it: a trophy's lines while one glows fully, otherwise
// an idle line of a reached portrait. Returns whether a bubble was put up.
bool ProgressScreen::TryAddIdleSpeech()
{
    int glowing = -1;
    for (int t = 0; t < NUM_QUORLS_TROPHIES; ++t) {
        if (mTrophyGlow[t] >= 1.0f) {
            glowing = t;
            break;
        }
    }
    // A newly held trophy cuts a long wait to 10 updates, so the answer comes soon after the glow
    // is full.
    if (glowing >= 0 && glowing != mHeldTrophy)
        mIdleTimer = std::min(mIdleTimer, 10);
    // Forgetting the trophy lets a second touch on it deal its lines again.
    if (glowing < 0)
        mHeldTrophy = -1;

    for (SpeechBubble* bubble : mPortraitBubbles) {
        if (bubble != nullptr)
            return false;
    }
    --mIdleTimer;
    if (mIdleTimer > 0)
        return false;

    bool shown = false;
    bool held = false;
    PlayerInfo* profile = Profile();
    CharacterMgr* characters = mApp != nullptr ? mApp->Characters() : nullptr;
    if (glowing < 0) {
        if (profile == nullptr || characters == nullptr)
            return false;
        // The order is dealt like a deck: each of the eleven portraits comes up once before it is
        // shuffled again. Characters without a record are dropped on the way, and an exhausted
        // deck ends the search for this step.
        if (mIdlePortraitOrder.empty()) {
            for (int p = 0; p < PORTRAIT_COUNT; ++p)
                mIdlePortraitOrder.push_back(p);
            Shuffle(mIdlePortraitOrder);
        }
        CharacterInfo* info = nullptr;
        int portrait = -1;
        while (info == nullptr) {
            if (mIdlePortraitOrder.empty())
                return false;
            portrait = mIdlePortraitOrder.back();
            mIdlePortraitOrder.pop_back();
            info = characters->GetCharacterInfo(GetCharacterForStage(portrait, 1));
        }
        // Only reached portraits speak; the timer stays run out, so the next
        // tick tries another.
        if (portrait >= ReachedPortraits())
            return false;
        std::vector<int>& order = mIdleLineOrders[portrait];
        // Each portrait has its own deck of line numbers, so it goes through its idle lines before
        // repeating one.
        if (order.empty()) {
            for (size_t i = 0; i < info->mTrophyIdle.size(); ++i)
                order.push_back(static_cast<int>(i));
            Shuffle(order);
        }
        if (order.empty())
            return false;
        const int line = order.back();
        order.pop_back();
        shown =
            ShowSpeech(portrait, info->mTrophyIdle[static_cast<size_t>(line)], IDLE_REMARK_TICKS, 0, true) != nullptr;
    } else {
        held = true;
        // A new trophy deals its lines. When they run out they are dealt again while the finger
        // stays, except for the adventure trophy, whose lines are said once per touch.
        if (glowing != mHeldTrophy || (mTrophyLineDeck.empty() && glowing != TROPHY_QUORLS_ADVENTURE)) {
            mHeldTrophy = glowing;
            getTrophyWinDialogue(static_cast<ETrophy>(glowing), mTrophyLineDeck);
        }
        if (!mTrophyLineDeck.empty()) {
            const auto entry = mTrophyLineDeck.back();
            mTrophyLineDeck.pop_back();
            shown = ShowSpeech(GetStageForCharacter(entry.first), entry.second, IDLE_REMARK_TICKS, 0, true) != nullptr;
        }
    }
    // A held trophy restarts the wait even with nothing left to say. Without either, the timer
    // stays at or below zero and the next step tries again.
    if (shown || held)
        mIdleTimer = PROGRESS_IDLE + static_cast<int>(random() % PROGRESS_IDLE_SPREAD);
    return shown;
}

void ProgressScreen::MouseDown(int x, int y, int)
{
    mTouchX = x;
    mTouchY = y;
    // A tap brings up the button during a presentation, which lets the player leave early; the
    // first ticks of a state do not count.
    if (StateTick() > 5)
        mCloseButton->SetVisible(true);
    // Draw paints the slots in rising order, so the search from the last one finds the bubble on
    // top, and only that one is dismissed.
    for (int slot = PORTRAIT_COUNT - 1; slot >= 0; --slot) {
        SpeechBubble* bubble = mPortraitBubbles[slot];
        if (bubble != nullptr && bubble->GetExtents().Contains(x, y)) {
            HideToList(slot);
            break;
        }
    }
}

void ProgressScreen::MouseDrag(int x, int y)
{
    mTouchX = x;
    mTouchY = y;
}

void ProgressScreen::MouseUp(int, int, int)
{
    mTouchX = -1;
    mTouchY = -1;
}

// Leaves the room. Ignored while the adventure screen is up.
void ProgressScreen::ButtonDepress(int id)
{
    if (mApp != nullptr && mApp->CurAdventureScreen() != nullptr)
        return;
    if (id != CLOSE_BUTTON_ID)
        return;
    if (PlayerInfo* profile = Profile()) {
        // Closing counts everything as presented.
        profile->mQuorlsTrophiesShown.resize(NUM_QUORLS_TROPHIES, 0);
        // Trophies not won keep their mark as it is, so they can still be presented in a later
        // visit.
        for (size_t t = 0; t < profile->mQuorlsTrophies.size() && t < NUM_QUORLS_TROPHIES; ++t) {
            if (profile->mQuorlsTrophies[t] != 0)
                profile->mQuorlsTrophiesShown[t] = 1;
        }
        // Not capped at eleven: a furthest stage of 30 stores 19. Readers of the count must bound
        // it themselves, as Draw does.
        profile->mProgressPortrait = std::max(0, ReachedPortraits());
        profile->mChanged = true;
        SaveProgress();
    }
    for (int slot = 0; slot < PORTRAIT_COUNT; ++slot) {
        if (mPortraitBubbles[slot] != nullptr)
            HideToList(slot);
    }
    if (mApp == nullptr)
        return;
    // The screen change comes last, and no member is used after it.
    switch (mCloseTo) {
    case CLOSE_TO_STORY:
    case CLOSE_TO_STORY_ALT: mApp->EndProgressScreen(); break;
    case CLOSE_TO_ADVENTURE: mApp->ShowAdventureScreen(true); break;
    default: mApp->ShowMainMenu(); break;
    }
}

} // namespace Tando
