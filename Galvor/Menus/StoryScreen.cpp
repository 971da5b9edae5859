// The story page: construction, the typed text and its pauses, the second
// pack's interlude, NEXT, and the page's drawing. The ending page and the
// dissolve are in StoryScreenEnding.cpp.

#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Foundation/GameServices.h"

#include <algorithm>
#include <cstdlib>

#include "Galvor/Effects/MiscEffectUtil.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/TypingTextWidget.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/TwoLookButton.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"
#include "TandoAppFramework/Widgets/ScrollWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// A missing picture counts as 0 wide, so layout sums can use the result without a test.
int ImageW(Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int ImageH(Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}

// Loads a resource group and binds its pictures, once: a group that is already loaded is left
// alone. Loading and binding are checked separately, so a failed load is reported and the binding
// is still tried.
void LoadAndBind(MenuApp* app, const char* group, bool (*extract)(ResourceManager*, bool))
{
    ResourceManager* manager = app->mResourceManager;
    if (manager == nullptr || manager->IsGroupLoaded(group))
        return;
    if (!manager->LoadResources(group))
        app->ShowResourceError(true);
    if (!extract(manager, true))
        app->ShowResourceError(true);
}

// The ending's first rocket waits this long (updates).
constexpr int STORY_FIRST_LAUNCH_DELAY = 200;
// A page waits this long before the typing starts, which waits again
// (updates).
constexpr int STORY_START_DELAY = 20;
constexpr int STORY_TYPING_START_DELAY = 20;
// How long a page's flash lasts (updates).
constexpr int STORY_FLASH_DURATION = 20;
// The dream's sparkles run their rate curve over this many updates.
constexpr int STORY_SPARKLE_DURATION = 200;

} // namespace

// Frees the menu's and the game's resources, loads the character pictures, builds the widgets and
// then has InitText choose between the story page and the win page. InitText must follow the rest
// because it moves and hides the NEXT button, shows or hides the link, and reads mStage. The
// unnamed third argument is ignored.
StoryScreen::StoryScreen(MenuApp* app, bool showEnding, bool)
    : mApp(app)
{
    mApp->UnloadMainMenuResources();
    mApp->UnloadGameResources();
    if (mApp->LoadGroupsOnDemand()) {
        LoadAndBind(mApp, "CharSelect", &ExtractCharSelectResources);
        LoadAndBind(mApp, "CharInGame", &ExtractCharInGameResources);
    }
    mShowEnding = showEnding;
    mRocketLife = -1;
    mLaunchDelay = STORY_FIRST_LAUNCH_DELAY;
    mFireworksShown = true;

    mNextButton = MakeTwoLookButton(Res().IMAGE_MM_BUTTON_BLUE, 0, this, Text(1014, L"NEXT"));

    mContinueLink = new HyperlinkWidget(0, this);
    Font* linkFont = Res().FONT_OVERLOAD16OUTLINE;
    if (linkFont != nullptr)
        mContinueLink->SetFont(linkFont);
    mContinueLink->mTextColor = Color(0xFFFF88);
    mContinueLink->mOverColor = Color(0x88FF88);
    mContinueLink->mLabel = Text(376, L"Continue");
    mContinueLink->mUnderlineSize = 0;
    mContinueLink->mUnderlineOffset = 0;
    // The decoration offset is added on both sides of the text. Without a font the width is 0.
    const int linkW =
        linkFont != nullptr ? linkFont->StringWidth(mContinueLink->mLabel) + 2 * linkFont->GetDecorationOffset() : 0;
    const int linkH = (linkFont != nullptr ? linkFont->GetHeight() : 0) + 18;
    mContinueLink->Resize(30, Tando::PhysicalDisplayHeight() - 31, linkW, linkH);
    mContinueLink->SetVisible(false);

    mNextTargetX = Tando::Layout().STORY_OK_BT_X;
    mNextTargetY = Tando::Layout().STORY_OK_BT_Y;
    // This is the button's resting place. InitText then moves it off the left edge at the same
    // height, and Update slides it back here.
    mNextButton->Resize(mNextTargetX, mNextTargetY, mNextButton->mWidth, mNextButton->mHeight);
    AddWidget(mNextButton);
    AddWidget(mContinueLink);

    mSparkles.mAdditive = true;
    mSparkles.mAlphaFactor = 1.0f;
    mFrameFade.SetCurve(FRAME_FADE_CURVE);
    mFrameWaveAmp.SetCurve(FRAME_WAVE_AMP_CURVE);
    mFrameWavePhase.SetCurve(FRAME_WAVE_PHASE_CURVE);
    mDreamFade.SetCurve(DREAM_FADE_CURVE);
    mDreamWaveAmp.SetCurve(DREAM_WAVE_AMP_CURVE);
    mDreamWavePhase.SetCurve(DREAM_WAVE_PHASE_CURVE);
    // Relies on the six particle ids being consecutive.
    for (int id = IMAGE_CHR_QUORLS_PARTICLE1_ID; id <= IMAGE_CHR_QUORLS_PARTICLE6_ID; ++id)
        mSparkles.AddParticleImageId(id);
    mSparkles.mRateCurve.SetCurve(SPARKLE_RATE_CURVE);
    // The area stays empty until InitText fits it to the portrait, which it does only on the
    // second pack's story pages.
    mSparkles.mCenter = TandoVector2(0.0f, 0.0f);
    mSparkles.mWidth = 0;
    mSparkles.mHeight = 0;
    mSparkles.mDuration = STORY_SPARKLE_DURATION;
    mSparkles.mEdgeBandX = 5;
    mSparkles.mEdgeBandY = 5;
    mSparkles.mVelXRange = 200;
    mSparkles.mVelYRange = 200;
    mSparkles.mDensity = 0.00006;
    mSparkles.mScaleCurve.SetCurve(SPARKLE_SCALE_CURVE);
    mSparkles.mAlphaCurve.SetCurve(SPARKLE_ALPHA_CURVE);

    PlayerInfo* profile = mApp->CurProfile();
    mStage = profile != nullptr ? profile->GetmLastStageStage() : FirstStage();
    // Only the low end is clamped. A stage above the last one has to survive, because InitText
    // takes last + 1 as the sign for the win page.
    if (mStage < FirstStage())
        mStage = FirstStage();
    InitText();

    // mIsWinScreen is known only after InitText. Half the link's width is subtracted so that the
    // layout's x is its centre.
    if (mIsWinScreen) {
        mContinueLink->mUnderlineSize = 2;
        mContinueLink->Resize(Tando::Layout().STORY_CONTINUE_BT_X - mContinueLink->mWidth / 2,
                              Tando::Layout().STORY_CONTINUE_BT_Y, mContinueLink->mWidth, mContinueLink->mHeight);
    }
}

// Releases the resource groups first, then the widgets and particles. The shared character groups
// need care, since the next story screen or a running board may still be using them.
StoryScreen::~StoryScreen()
{
    delete mSnapshot;
    mSnapshot = nullptr;
    ResourceManager* manager = mApp->mResourceManager;
    // A story screen that replaced this one keeps the characters' pictures.
    const bool replaced = mApp->CurStoryScreen() != nullptr && mApp->CurStoryScreen() != this;
    if (mApp->LoadGroupsOnDemand() && manager != nullptr && !replaced) {
        manager->DeleteResources("CharSelect");
        // The board draws from this group too, so it goes only when there is no board.
        if (mApp->CurBoard() == nullptr)
            manager->DeleteResources("CharInGame");
    }
    if (mIsWinScreen && manager != nullptr) {
        if (Res().IMAGE_STORY_WIN != nullptr) {
            manager->DeleteResources("Story");
            // The global pointer is cleared by hand because its image went with the group. The
            // null also tells later code, such as the test above, that the group is not loaded.
            Res().IMAGE_STORY_WIN = nullptr;
        }
        if (Res().IMAGE_STORY_WIN_QUORLS != nullptr) {
            manager->DeleteResources("StoryQuorls");
            Res().IMAGE_STORY_WIN_QUORLS = nullptr;
        }
    }
    mApp->CleanSharedImages();
    RemoveAllWidgets(true, false);
    for (Particle* p : mParticles)
        delete p;
    mParticles.clear();
}

std::wstring StoryScreen::Text(int id, const wchar_t* fallback) const
{
    return mApp->mLocTable.GetString(id, fallback);
}

// The profile's own range wins. Without a profile the pack decides: stages 11 to 22 for pack 1,
// otherwise 0 to 10.
int StoryScreen::FirstStage() const
{
    if (mApp->CurProfile() != nullptr)
        return mApp->CurProfile()->mFirstStage;
    return GetGameServices().LevelPack() == 1 ? 11 : 0;
}

int StoryScreen::LastStage() const
{
    if (mApp->CurProfile() != nullptr)
        return mApp->CurProfile()->mLastStage;
    return GetGameServices().LevelPack() == 1 ? 22 : 10;
}

// Gives null when there is no stage info, the slot is out of range or the slot is empty, so
// callers test the pointer and nothing else. The pointer leads into the stage info's own list and
// must not be deleted or kept after that list changes.
const StoryData* StoryScreen::FirstEntry(int slot) const
{
    if (mStageInfo == nullptr || slot < 0 || slot >= StageInfo::NUM_STORY_SLOTS || mStageInfo->mStories[slot].empty())
        return nullptr;
    return &mStageInfo->mStories[slot].front();
}

// The scroller is asked first: when there is one, the typed text lies inside it and its
// coordinates are relative to the scroller, not the screen. The layout's box serves when the page
// has no typed text.
TRect<int> StoryScreen::TextBox() const
{
    if (mTextScroller != nullptr)
        return TRect<int>(mTextScroller->mX, mTextScroller->mY, mTextScroller->mWidth, mTextScroller->mHeight);
    if (mTypingText != nullptr)
        return TRect<int>(mTypingText->mX, mTypingText->mY, mTypingText->mWidth, mTypingText->mHeight);
    return TRect<int>(Tando::Layout().STORY_TEXT_X, Tando::Layout().STORY_TEXT_Y, Tando::Layout().STORY_TEXT_W,
                      Tando::Layout().STORY_TEXT_H);
}

// Sets up the page for mStage: stage info, music, counters, typed text and the sparkle area. The
// text pointers are cleared first because TextBox and DoUpdate choose by them, and on the win page
// they stay null.
void StoryScreen::InitText()
{
    mTypingText = nullptr;
    mTextScroller = nullptr;
    const int first = FirstStage();
    const int last = LastStage();
    const bool quorls = GetGameServices().LevelPack() == 1;
    // The stage whose info is shown is kept inside the pack, while mStage itself is not changed.
    // With stages 0 to 10, an mStage of 11 shows the info of stage 10 and makes this the win page.
    int shown = mShowEnding ? last : (mStage < first ? first : (mStage > last ? last : mStage));
    mStageInfo = mApp->Stages() != nullptr ? mApp->Stages()->GetStageInfo(shown) : nullptr;
    mIsWinScreen = mStage == last + 1 || mShowEnding;

    if (mIsWinScreen) {
        const char* group = quorls ? "StoryQuorls" : "Story";
        ResourceManager* manager = mApp->mResourceManager;
        if (manager != nullptr) {
            if (!manager->LoadResources(group))
                mApp->ShowResourceError(true);
            const bool bound =
                quorls ? ExtractStoryQuorlsResources(manager, false) : ExtractStoryResources(manager, false);
            if (!bound)
                mApp->ShowResourceError(true);
        }
        mApp->PlayVictoryTrack();
    } else {
        mApp->PlayMenuMusic();
    }

    mTypingDone = false;
    if (quorls) {
        mFlashCount = 0;
        mPhase = 0;
    }
    mStartDelay = STORY_START_DELAY;
    mNextButton->SetVisible(false);
    // Parks the button wholly to the left of the screen. It keeps its y, so the slide back is
    // horizontal.
    mNextButton->Resize(-mNextButton->mWidth - Tando::Layout().STORY_OK_BT_START_OFFSCREEN_OFFSET, mNextButton->mY,
                        mNextButton->mWidth, mNextButton->mHeight);
    mCreditsScroll = 0.0f;
    mStorySlot = 0;
    mAutoScroll = true;

    if (!mIsWinScreen) {
        int character = GetCharacterForStage(mStage - first, quorls ? 1 : 0);
        const StoryData* header = FirstEntry(0);
        // A number of 0 or more in the stage's first entry overrides the character worked out from
        // the stage; a negative one leaves it. The remainder below keeps the result within the
        // pack's 11 or 10 characters.
        if (header != nullptr && header->mNumber >= 0)
            character = header->mNumber;
        character %= quorls ? 11 : 10;

        mTypingText = new TypingTextWidget(this);
        if (quorls) {
            // The second pack types two texts, from slots 1 and 2, where the first pack types one
            // text from a chosen slot.
            const StoryData* one = FirstEntry(1);
            const StoryData* two = FirstEntry(2);
            mTypingText->mTexts[0] = one != nullptr ? one->mText : std::wstring();
            mTypingText->mTexts[1] = two != nullptr ? two->mText : std::wstring();
        } else {
            mStorySlot = 1;
            if (PlayerInfo* profile = mApp->CurProfile()) {
                const int wins = profile->GetmAdventureWinCount();
                // The first four times through bring slots 1 to 4 in turn, for 0 to 3 wins. After
                // that one of slots 2 to 4 is picked at random, so slot 1 does not come back by
                // choice.
                mStorySlot = wins <= 3 ? 1 + wins : 2 + static_cast<int>(random() % 3);
            }
            // A slot with no story of its own (the finale's later slots open
            // its ending lists with an empty gap) falls back to the first.
            const StoryData* own = FirstEntry(mStorySlot);
            if (own == nullptr || own->mText.empty())
                mStorySlot = 1;
            const StoryData* text = FirstEntry(mStorySlot);
            mTypingText->mTexts[0] = text != nullptr ? text->mText : std::wstring();
        }
        mTypingText->mColor = Color(character == 5 ? 0xFFAC32 : GetColorForCharacter(character, quorls ? 1 : 0, false));
        mTypingText->mFont = Res().FONT_OVERLOAD12OUTLINE;
        // The height depends on the width, so the text is measured at the box's width before
        // deciding whether it needs a scroller. Position 0, 0 is right inside a scroller; the
        // other branch moves the text to its place on the screen.
        mTypingText->Resize(0, 0, Tando::Layout().STORY_TEXT_W,
                            mTypingText->GetPreferredHeight(Tando::Layout().STORY_TEXT_W, -1));
        if (mTypingText->mHeight > Tando::Layout().STORY_TEXT_H) {
            mTextScroller = new ScrollWidget();
            mTextScroller->EnableIndicators(Res().IMAGE_DLG_SCROLL_INDICATOR);
            mTextScroller->Resize(Tando::Layout().STORY_TEXT_X, Tando::Layout().STORY_TEXT_Y,
                                  Tando::Layout().STORY_TEXT_W, Tando::Layout().STORY_TEXT_H);
            mTextScroller->AddWidget(mTypingText);
            AddWidget(mTextScroller);
        } else {
            mTypingText->Resize(Tando::Layout().STORY_TEXT_X, Tando::Layout().STORY_TEXT_Y, mTypingText->mWidth,
                                mTypingText->mHeight);
            AddWidget(mTypingText);
        }
        if (quorls) {
            const int w = ImageW(Res().IMAGE_CHR_CHARACTER01);
            const int h = ImageH(Res().IMAGE_CHR_CHARACTER01);
            const TRect<int> box = TextBox();
            // The portrait is centred in the space left of the text box, and this is its middle:
            // with the box at 300 and a portrait 100 wide, it starts at 100 and the centre is 150.
            // Draw works out the same place, so the two must change together. The text widget has
            // to be placed before this, as TextBox reads it.
            mSparkles.mCenter =
                TandoVector2(static_cast<float>((box.mX - w) / 2 + w / 2), static_cast<float>(box.mY + h / 2));
            mSparkles.mWidth = w;
            mSparkles.mHeight = h;
        }
    }
    mContinueLink->SetVisible(mIsWinScreen);
}

// Ends the typing and the start delay at once. Setting the delay to 0 here skips the phase step
// that DoUpdate takes when the delay runs out, which is why MouseDown sets the phase itself. NEXT
// still waits for the next DoUpdate that finds the text done.
void StoryScreen::StopTyping()
{
    if (mTypingText != nullptr)
        mTypingText->Finish();
    mStartDelay = 0;
    MarkDirty();
}

// One step of the page: first the start delay, then the portrait's reveal and flash, then the wait
// for the text to finish. Each stage returns early while it is busy, so NEXT cannot appear before
// all of them are over.
void StoryScreen::DoUpdate()
{
    if (mIsWinScreen) {
        UpdateWin();
        return;
    }
    const bool quorls = GetGameServices().LevelPack() == 1;
    const int last = LastStage();
    if (quorls) {
        if (mPhase == 2 && mStage != last - 1)
            mSparkles.Update();
        // Over the board it dissolves into, but under the notices that are up.
        if (mManager != nullptr) {
            mManager->BringToFront(this);
            mApp->RaiseNotices();
        }
    }
    if (mTypingDone)
        return;
    if (mStartDelay > 0) {
        --mStartDelay;
        if (mStartDelay == 0) {
            if (mTypingText != nullptr)
                mTypingText->mDelay = STORY_TYPING_START_DELAY;
            MarkDirty();
            if (quorls) {
                mFlashCount = 1;
                // In the second pack each delay that runs out brings in one more portrait: phase 1
                // shows the first, phase 2 the second over it.
                ++mPhase;
                if (mPhase == 2) {
                    if (mStage != last - 1) {
                        mApp->PlaySample(Res().SOUND_STAGE_DREAMY_IN);
                    } else {
                        // The stage before the last has no dream: no sound and no flash, and the
                        // three curves jump to their ends so that the second portrait does not
                        // fade in.
                        mFlashCount = 0;
                        for (CurvedVal* curve : {&mFrameFade, &mFrameWaveAmp, &mFrameWavePhase})
                            curve->mInVal = curve->mInMax;
                    }
                }
            }
        }
        return;
    }
    if (quorls) {
        // While all three curves still advance, the update ends here and the flash and the finish
        // test wait. The && stops at the first curve that returns false, so those after it are not
        // advanced in that update.
        if (mPhase >= 2 && mFrameFade.IncInVal() && mFrameWaveAmp.IncInVal() && mFrameWavePhase.IncInVal()) {
            MarkDirty();
            return;
        }
        if (mFlashCount > 0) {
            MarkDirty();
            // The count runs from 1 to 19 and then drops to 0, which means no flash; Draw turns it
            // into the portrait's opacity.
            if (++mFlashCount >= STORY_FLASH_DURATION)
                mFlashCount = 0;
        }
    }
    // A page without a text widget counts as finished, so the player can still go on.
    if (mTypingText == nullptr || mTypingText->IsDone()) {
        mTypingDone = true;
        mNextButton->SetVisible(true);
        mNextButton->Blink(GalvorButton::BLINK_UNTIL_PRESSED, true);
        mApp->PlaySample(Res().SOUND_DIALOG_MOVE);
        // From here on the list no longer follows the typing, and the player can scroll back.
        mAutoScroll = false;
        return;
    }
    if (mAutoScroll && mTextScroller != nullptr) {
        const int h = mTypingText->mFont != nullptr ? mTypingText->mFont->GetHeight() : 0;
        mTextScroller->ScrollRectIntoView(TRect<int>(0, mTypingText->mLastLine * h, mTypingText->mWidth, h), false);
    }
}

// Slides NEXT to its place and then runs DoUpdate. While the second pack's dream is on, both are
// held still.
void StoryScreen::Update()
{
    Widget::Update();
    if (GetGameServices().LevelPack() == 1 && mDreaming)
        return;
    if (mNextButton->mVisible) {
        int x = mNextButton->mX;
        int y = mNextButton->mY;
        // min and max stop the button exactly on its target. From x -190 to 400 it takes 20
        // updates, the last one only 20 pixels long.
        y = y < mNextTargetY ? std::min(y + 15, mNextTargetY) : std::max(y - 15, mNextTargetY);
        x = x < mNextTargetX ? std::min(x + 30, mNextTargetX) : std::max(x - 30, mNextTargetX);
        mNextButton->Resize(x, y, mNextButton->mWidth, mNextButton->mHeight);
        MarkDirty();
    }
    DoUpdate();
}

void StoryScreen::KeyChar(wchar_t) {}

void StoryScreen::KeyDown(KeyCode) {}

// A tap skips to the finished page. In the second pack that means phase 2 with the fades at their
// ends, whatever phase it was in.
void StoryScreen::MouseDown(int, int, int clickCount)
{
    if (clickCount <= 0)
        return;
    StopTyping();
    if (GetGameServices().LevelPack() == 1) {
        mStartDelay = 0;
        mFlashCount = 0;
        // Tested before the phase is overwritten: from phase 2 on the sound has already been
        // played.
        if (mPhase <= 1 && mStage != LastStage() - 1)
            mApp->PlaySample(Res().SOUND_STAGE_DREAMY_IN);
        mPhase = 2;
        for (CurvedVal* curve : {&mFrameFade, &mFrameWaveAmp, &mFrameWavePhase})
            curve->mInVal = curve->mInMax;
        // A rate curve that is flat at 0 lets no new sparkles start.
        mSparkles.mRateCurve.mOutMin = 0.0;
        mSparkles.mRateCurve.mOutMax = 0.0;
        MarkDirty();
    }
}

// NEXT and the Continue link share id 0 and this listener, so the page decides where to go, not
// the id. A story page starts a fresh board; the win page leads to the progress screen in the
// second pack and to the trophy room in the first.
void StoryScreen::ButtonDepress(int)
{
    if (!mIsWinScreen) {
        if (mApp->CurProfile() != nullptr)
            mApp->CurProfile()->SetmAdventureLevelReplay(0);
        mApp->ShowBoard({.reset = true, .dream = false, .loaded = false});
        return;
    }
    if (GetGameServices().LevelPack() == 1) {
        mApp->ShowProgressScreen(2);
        return;
    }
    mApp->SetAceTrophyPending(false);
    mApp->ShowTrophyRoom(1);
}

// Draws the dream, the win page or the story page, in that order of precedence. The story page is
// painted back to front, and the typed text is not drawn here, as it is a child widget.
void StoryScreen::Draw(Graphics* g)
{
    const bool quorls = GetGameServices().LevelPack() == 1;
    if (quorls && mDreaming) {
        DrawDream(g);
        return;
    }
    if (mIsWinScreen) {
        DrawWin(g);
        return;
    }
    const int first = FirstStage();
    const int last = LastStage();

    g->SetColor(Color(0x000080));
    g->FillRect(0, 0, mWidth, 20);
    g->FillRect(0, mHeight - 20, mWidth, 20);
    g->FillRect(0, 0, 20, mHeight);
    g->FillRect(mWidth - 20, 0, 20, mHeight);
    DrawDialogFill(g, TRect<int>(0, 0, mWidth, mHeight), 0x120952, 0x170B64);

    if (!quorls) {
        int c = GetCharacterForStage(mStage - first, 0);
        // The character is used as an index into three layout tables and as an offset from the
        // first portrait id, so anything outside 0 to 9 falls back to 0.
        if (c < 0 || c > 9)
            c = 0;
        const TRect<int> clip = g->mClipRect;
        g->SetClipRect(Tando::Layout().CHAR_DIALOG_CHAR_SEL_CLIP_X, 0,
                       Tando::Layout().SCREEN_WIDTH - Tando::Layout().CHAR_DIALOG_CHAR_SEL_CLIP_X,
                       Tando::Layout().SCREEN_HEIGHT - Tando::Layout().CHAR_DIALOG_CHAR_SEL_CLIP_Y);
        if (Image* portrait = GetImageById(IMAGE_CHARSEL_01_TORVEK_LARGE_ID + c)) {
            const float scale = Tando::Layout().CHARACTER_IMAGE_STORY_SCREEN_SCALE[c];
            const int x = Tando::Layout().CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[c];
            const int y = Tando::Layout().CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[c];
            if (scale != 1.0f)
                g->DrawImage(portrait, x, y, static_cast<int>(portrait->GetWidth() * scale),
                             static_cast<int>(portrait->GetHeight() * scale));
            else
                g->DrawImage(portrait, x, y);
        }
        // Puts back the saved clip, so that the dialog frame drawn next is not cut to the
        // portrait's area.
        g->mClipRect = clip;
    }
    if (Res().IMAGE_DLG_DIALOGBOX != nullptr)
        g->DrawImageBox(TRect<int>(0, 0, mWidth, mHeight), Res().IMAGE_DLG_DIALOGBOX);

    // Without stage info the page keeps its background and frame but gets no title, portraits or
    // header.
    if (mStageInfo == nullptr)
        return;
    if (Font* titleFont = Res().FONT_OVERLOAD24GRAD1) {
        g->SetColor(Color(0xDDDDFF));
        g->SetFont(titleFont);
        // Counts from the pack's first stage, so stage 13 of a pack starting at 11 gives 2 and the
        // title says "Three". The placeholder is replaced by hand, and a translation without it is
        // shown as it is.
        const int n = mStage - first;
        static const int NUMBER_IDS[12] = {377, 378, 379, 380, 381, 382, 383, 384, 385, 386, 387, 736};
        static const wchar_t* const NUMBERS[12] = {L"One",   L"Two",   L"Three", L"Four", L"Five",   L"Six",
                                                   L"Seven", L"Eight", L"Nine",  L"Ten",  L"Eleven", L"Twelve"};
        const int base = titleFont->GetHeight() - titleFont->GetDecorationOffset();
        if (n >= 0 && n <= 11) {
            std::wstring title = Text(388, L"Stage %S");
            const size_t at = title.find(L"%S");
            if (at != std::wstring::npos)
                title.replace(at, 2, Text(NUMBER_IDS[n], NUMBERS[n]));
            WriteCenteredLine(g, base + Tando::Layout().IPAD_HEADER_OFFSET, title);
        } else {
            std::wstring title = Text(389, L"Stage %d");
            const size_t at = title.find(L"%d");
            if (at != std::wstring::npos)
                title.replace(at, 2, std::to_wstring(n + 1));
            WriteCenteredLine(g, base, title);
        }
    }

    const int headerX = Tando::Layout().DIALOG_STORY_SCREEN_MASTER_TEXT_OFFSET_X;
    const TRect<int> headerBox(headerX, Tando::Layout().DIALOG_STORY_SCREEN_MASTER_TEXT_OFFSET_Y,
                               mWidth - headerX - Tando::Layout().STORY_MASTER_TEXT_PAD_X, 0);
    const TRect<int> box = TextBox();

    if (quorls) {
        const int w = ImageW(Res().IMAGE_CHR_CHARACTER01);
        const int h = ImageH(Res().IMAGE_CHR_CHARACTER01);
        const int x = (box.mX - w) / 2;
        const int y = box.mY;
        // Phase 0 draws no portrait, phase 1 the first, phase 2 both at the same spot. The first
        // stays fully opaque under the second, so the fade goes from one to the other.
        for (int i = 0; i < 2 && i < mPhase; ++i) {
            int alpha = 255;
            if (mFlashCount > 0 && i == mPhase - 1)
                alpha = mFlashCount * 255 / 20;
            g->SetColorizeImages(true);
            if (i == 0) {
                g->SetColor(Color(0xFFFFFF, alpha));
                DrawCharacterPlusFrame(g, mStage == last ? 0 : mStage - first, x, y);
            } else {
                alpha = static_cast<int>(static_cast<double>(mFrameFade) * 255.0);
                g->SetColor(Color(0xFFFFFF, alpha));
                // Holds the wavering picture to the portrait's own area. The part of its frame
                // that lies outside is cut too, and the first portrait's frame shows there.
                g->SetClipRect(x, y, w, h);
                DrawNewCharacterPlusFrame(g, mStage - first, x, y, g->Is3D() && mStage != last - 1);
                g->ClearClipRect();
            }
            g->SetColor(Color(0xFFFFFF, alpha));
            g->SetColorizeImages(false);
        }
        if (g->Is3D()) {
            mSparkles.Draw(g);
            mSparkles.DrawOverlay(g);
        }
    }

    if (Res().IMAGE_DLG_TEXTRECT != nullptr) {
        g->SetColorizeImages(true);
        g->SetColor(Color(0, 0, 0, 128));
        MyDrawImageBox(g, TRect<int>(box.mX - 8, box.mY - 8, box.mWidth + 16, box.mHeight + 16),
                       Res().IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }

    if (Font* headerFont = Res().FONT_OVERLOAD16OUTLINE) {
        g->SetColor(Color(0xFFFFFF));
        g->SetFont(headerFont);
        std::wstring header;
        // Slots above 1 are the first pack's texts for repeated wins and get the fixed heading in
        // place of the stage's own.
        if (quorls || mStorySlot == 1) {
            const StoryData* entry = FirstEntry(0);
            header = entry != nullptr ? entry->mText : std::wstring();
        } else {
            header = Text(390, L"A few choice words of\nZindle Wisdom");
        }
        const int spacing = headerFont->GetHeight() * 3 / 2;
        g->WriteWordWrapped(headerBox, header, spacing, 0, nullptr, -1, nullptr, nullptr);
    }
    g->SetColor(Color(0xFFFFFF));
}

// Stages 0 to 9 and the fallback 11 take their picture from the first id range, and stage 10 from
// the second. Both ranges must be consecutive, since the character is added to the first id.
void StoryScreen::DrawCharacterPlusFrame(Graphics* g, int k, int x, int y)
{
    const int pack = GetGameServices().LevelPack() == 1 ? 1 : 0;
    if (k < 0 || k > 10)
        k = 11;
    const int id = k == 10 ? IMAGE_CHR_QUORLS_CHARACTER01_ID + GetCharacterForStage(k, pack)
                           : IMAGE_CHR_CHARACTER01_ID + GetCharacterForStage(k, pack);
    Image* image = GetImageById(id);
    if (image == nullptr)
        return;
    g->DrawImage(image, x, y);
    const int gap = Tando::Layout().STORY_SCREEN_CHAR_FRAME_GAP;
    // The frame is larger than the picture by the gap on each side: a picture 100 wide with a gap
    // of 4 gets a frame 108 wide.
    if (Res().IMAGE_DLG_BLUEFRAME != nullptr)
        g->DrawImageBox(TRect<int>(x - gap, y - gap, image->GetWidth() + 2 * gap, image->GetHeight() + 2 * gap),
                        Res().IMAGE_DLG_BLUEFRAME);
}

// Unlike DrawCharacterPlusFrame, it takes every picture from the second id range, and a stage out
// of range becomes 10.
void StoryScreen::DrawNewCharacterPlusFrame(Graphics* g, int k, int x, int y, bool wobble)
{
    const int pack = GetGameServices().LevelPack() == 1 ? 1 : 0;
    if (k < 0 || k > 10)
        k = 10;
    Image* image = GetImageById(IMAGE_CHR_QUORLS_CHARACTER01_ID + GetCharacterForStage(k, pack));
    if (image == nullptr)
        return;
    // Only the picture wavers, timed by the fade curve's input and shaped by the two wave curves;
    // the frame is drawn afterwards and stands still.
    if (wobble)
        MiscEffectUtil::DrawDreamImage(g, image, 25.0, 20.0, mFrameFade.GetInVal(), x, y, mFrameWaveAmp,
                                       mFrameWavePhase, 2, 2.5f);
    else
        g->DrawImage(image, x, y);
    const int gap = Tando::Layout().STORY_SCREEN_CHAR_FRAME_GAP;
    if (Res().IMAGE_DLG_BLUEFRAME != nullptr)
        g->DrawImageBox(TRect<int>(x - gap, y - gap, image->GetWidth() + 2 * gap, image->GetHeight() + 2 * gap),
                        Res().IMAGE_DLG_BLUEFRAME);
}

} // namespace Tando
