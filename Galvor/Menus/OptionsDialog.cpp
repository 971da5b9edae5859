/*
 * Builds the options screen with the controls for both the menus and a running game, then shows,
 * hides and places them by where it stands and by the game mode. The widgets report back through
 * the listener callbacks, which pass volume changes, screens and game moves on to the application.
 * The dialog holds little state of its own: a copy of the application's music flag, which Update
 * compares with the real one so that the slider follows when the music stops elsewhere. A null
 * application leaves the dialog drawable, but its callbacks then change nothing.
 */
#include "Galvor/Menus/OptionsDialog.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/GalvorSlider.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"

namespace Tando {

namespace {

std::wstring OptionsText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

// The version's muted blue, lightened to stand out on the dialog's dark fill.
const int VERSION_COLOR = 0xA0A0FF;
const int CREDITS_COLOR = 0xFFFF88;
const int CREDITS_OVER_COLOR = 0x0000FF;
const int CHECKBOX_GAP = 5;
const int MENU_HELP_GAP = 15;
// The furthest stages below which the demo stays locked.
const int DEMO_BASE_STAGE = 1;
const int DEMO_SECOND_STAGE = 12;

// Cut like the main menu's mode buttons, at the orange picture's size so
// that both navigation buttons match.
GalvorButton* NavButton(Image* image, int id, ButtonListener* listener, const std::wstring& label)
{
    GalvorButton* button = new GalvorButton(image, id, listener);
    button->mButtonImage = image;
    button->mLabel = label;
    if (Res().FONT_OVERLOAD24OUTLINE)
        button->SetFont(Res().FONT_OVERLOAD24OUTLINE);
    // The picture holds two cells, one above the other: the upper is the normal and hover look,
    // the lower the pressed one. An orange picture 60 high gives h = 30, so the pressed cell
    // starts at y 30. OptionsDialog::Resize later takes the button's size from mNormalRect, so the
    // rectangles must be set here.
    if (Res().IMAGE_BUTTON_ORANGE) {
        const int w = Res().IMAGE_BUTTON_ORANGE->GetWidth();
        const int h = Res().IMAGE_BUTTON_ORANGE->GetHeight() / 2;
        button->Resize(0, 0, w, h);
        button->mNormalRect = TRect<int>(0, 0, w, h);
        button->mOverRect = TRect<int>(0, 0, w, h);
        button->mDownRect = TRect<int>(0, h, w, h);
    }
    return button;
}

// Keeps its own height; its top at the other's bottom plus the gap.
void PlaceBelow(Widget* widget, Widget* above, int x, int width, int gap)
{
    widget->Resize(x, above->mY + above->mHeight + gap, width, widget->mHeight);
}

} // namespace

// The base gets ButtonsNone, since the dialog makes its own DONE button. Captions come from the
// game services rather than mApp, which is not yet set while the base and the earlier members are
// being built.
OptionsDialog::OptionsDialog(MenuApp* app, bool inGame)
    : GalvorDialog(DIALOG_ID, true, inGame ? OptionsText(327, L"MENU") : OptionsText(328, L"OPTIONS"), L"",
                   OptionsText(329, L""), ButtonsNone),
      mInGame(inGame),
      mMusicOn(false),
      mMusicText(OptionsText(567, L"Music Volume")),
      mMusicOffText(OptionsText(568, L"Music Volume (off)")),
      mSfxText(OptionsText(330, L"Sound Effects")),
      mSfxOffText(OptionsText(722, L"Sound Effects (off)")),
      mApp(app)
{
    // Members are initialised in the order they are declared, and mApp comes after mMusicOn, so
    // the flag starts false in the list and is read from the application only here.
    mMusicOn = mApp && mApp->mMusicOn;
    const double musicVolume = mApp ? mApp->GetMusicVolume() : 0.0;
    const double sfxVolume = mApp ? mApp->GetSfxVolume() : 0.0;
    // A volume saved at zero is silent though the music is on: it reads off, as the sound's does.
    mMusicSlider = new GalvorSlider(mMusicOn && musicVolume > 0.0 ? mMusicText : mMusicOffText, MUSIC_SLIDER, this);
    // While the music is off the slider stands at zero, whatever volume the application has
    // stored.
    mMusicSlider->SetValue(mMusicOn ? musicVolume : 0.0);
    mSfxSlider = new GalvorSlider(sfxVolume <= 0.0 ? mSfxOffText : mSfxText, SFX_SLIDER, this);
    mSfxSlider->SetValue(sfxVolume);

    mColorblindCheckbox = MakeCheckbox2(COLORBLIND_BOX, this, OptionsText(331, L"Colorblind Mode"), 0);
    mHelpButton = MakeButton(HELP_BUTTON, this, OptionsText(332, L"Help"), nullptr);
    mDemoButton = MakeButton(DEMO_BUTTON, this, OptionsText(333, L"Demo"), nullptr);
    mLeftHandedCheckbox = MakeCheckbox2(LEFT_HANDED_BOX, this, OptionsText(334, L"Left Handed"), 0);
    mMainMenuButton = NavButton(Res().IMAGE_BUTTON_ORANGE, MAIN_MENU_BUTTON, this, OptionsText(1005, L"MAIN MENU"));
    mLevelButton = MakeButton(LEVEL_BUTTON, this, OptionsText(335, L"New Level"), nullptr);
    mNewChallengeButton = MakeButton(NEW_CHALLENGE_BUTTON, this, OptionsText(336, L"New Challenge"), nullptr);
    mDoneButton = NavButton(Res().IMAGE_MM_BUTTON_BLUE, DONE_BUTTON, this, OptionsText(1006, L"DONE"));
    // Without a profile both boxes keep the state they were made with.
    PlayerInfo* profile = mApp ? mApp->CurProfile() : nullptr;
    if (profile) {
        mColorblindCheckbox->SetChecked(profile->mColorblind, false);
        mLeftHandedCheckbox->SetChecked(profile->mLeftHanded, false);
    }

    // Mode() is None over the main menu, so the in-game captions below are chosen only when a game
    // lies underneath.
    const GameMode mode = Mode();
    if (mode == GameMode::Challenge) {
        mLevelButton->mLabel = OptionsText(337, L"Restart Challenge");
    } else if (IsAdventureMode(mode)) {
        // The caption is settled once, at construction. A level already counted reads Next Level,
        // and the same test makes ButtonDepress move on instead of asking about a restart. Modes
        // matching neither branch keep the New Level caption.
        const bool advanced = mApp->CurBoard() && mApp->CurBoard()->IsLevelCounted();
        mLevelButton->mLabel = advanced ? OptionsText(338, L"Next Level") : OptionsText(339, L"Restart Level");
    }
    // Help is hidden only in game, and there only in these three modes; over the main menu it
    // always shows.
    mHelpButton->SetVisible(!(
        inGame && (mode == GameMode::Challenge || mode == GameMode::ReplayViewing || mode == GameMode::DirectLaunch)));
    mDemoButton->SetVisible(!inGame && profile != nullptr);
    mMainMenuButton->SetVisible(inGame);
    // Replay viewing and direct launch offer no level to restart or leave, so Resize gives this
    // button no place in those modes.
    mLevelButton->SetVisible(inGame && mode != GameMode::ReplayViewing && mode != GameMode::DirectLaunch);
    mNewChallengeButton->SetVisible(inGame && mode == GameMode::Challenge);
    // Resize still places this box beside the others although it stays hidden.
    mLeftHandedCheckbox->SetVisible(false);

    mCreditsLink = new HyperlinkWidget(CREDITS_LINK, this);
    if (Res().FONT_OVERLOAD12OUTLINE)
        mCreditsLink->SetFont(Res().FONT_OVERLOAD12OUTLINE);
    mCreditsLink->mTextColor = Color(CREDITS_COLOR);
    mCreditsLink->mOverColor = Color(CREDITS_OVER_COLOR);
    mCreditsLink->mUnderlineSize = 1;
    mCreditsLink->mUnderlineOffset = 1;
    mCreditsLink->mLabel = OptionsText(340, L"Credits");
    mCreditsLink->SetVisible(!inGame);

    // The left-handed box is left out, so it is no child of the dialog and the destructor has to
    // delete it by name.
    for (Widget* child :
         std::initializer_list<Widget*>{mCreditsLink, mMusicSlider, mSfxSlider, mColorblindCheckbox, mMainMenuButton,
                                        mLevelButton, mNewChallengeButton, mHelpButton, mDemoButton, mDoneButton})
        AddWidget(child);

    // A short version of 1.2 and a bundle number of 34 read as 1.2(34).
    mVersionText = GetBundleShortVersionString() + L"(" + std::to_wstring(GetBundleVersionInteger()) + L")";
}

OptionsDialog::~OptionsDialog()
{
    // The children are detached first without being deleted, because the loop below deletes them
    // itself. The list must match the constructor's controls, plus the left-handed box, which was
    // never added.
    RemoveAllWidgets(false, false);
    for (Widget* child : std::initializer_list<Widget*>{mCreditsLink, mMusicSlider, mSfxSlider, mColorblindCheckbox,
                                                        mMainMenuButton, mLevelButton, mNewChallengeButton, mHelpButton,
                                                        mDemoButton, mDoneButton, mLeftHandedCheckbox})
        delete child;
}

GameMode OptionsDialog::Mode() const
{
    // The application's mode counts only in game: over the main menu the answer is None, even if
    // the application still holds a mode.
    return mInGame && mApp ? mApp->GameMode() : GameMode::None;
}

void OptionsDialog::AddedToManager(WidgetManager* manager)
{
    GalvorDialog::AddedToManager(manager);
}

void OptionsDialog::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
}

int OptionsDialog::GetPreferredHeight(int)
{
    // The dialog asks for the full screen height whatever width it is offered.
    return Tando::Layout().SCREEN_HEIGHT;
}

void OptionsDialog::Resize(int x, int y, int width, int height)
{
    // The base goes first, since the replay layout below centres on mWidth. After that each
    // control is placed from one already placed: the sound slider, the music slider under it, then
    // the first button or box, then its neighbours. Changing that order would place controls from
    // stale positions.
    GalvorDialog::Resize(x, y, width, height);
    const int left = mBackgroundInsets.mLeft + mContentInsets.mLeft;
    // The slider is as wide as its highlight picture plus a layout offset; without the picture
    // only the offset remains.
    const int sliderWidth = (Res().IMAGE_DLG_SLIDERHILIGHT ? Res().IMAGE_DLG_SLIDERHILIGHT->GetWidth() : 0) +
                            Tando::Layout().OPTIONS_SFX_SLIDER_OFFSET_W;
    mSfxSlider->Resize(Tando::Layout().OPTIONS_SFX_SLIDER_X,
                       mInGame ? Tando::Layout().OPTIONS_TOP_INGAME : Tando::Layout().OPTIONS_TOP, sliderWidth,
                       Tando::Layout().OPTIONS_SFX_SLIDER_H);
    mMusicSlider->Resize(mSfxSlider->mX,
                         mSfxSlider->mY + mSfxSlider->mHeight + Tando::Layout().OPTIONS_MUSIC_SLIDER_PAD_H,
                         mSfxSlider->mWidth, mSfxSlider->mHeight);
    const int columnX = left + Tando::Layout().OPTIONS_CHECKBOX_LEFT_OFFSET;
    // The box takes the neighbour's top and width but keeps its own height. Beside a button at x
    // 100 and 150 wide, it starts at 100 + 150 + 5 = 255.
    auto besideRight = [&](Widget* box, Widget* of) {
        box->Resize(of->mX + of->mWidth + CHECKBOX_GAP, of->mY, of->mWidth, box->mHeight);
    };
    // Here the height is copied too, so a column keeps equal rows. Under a button at y 200 and 40
    // high, a gap of 5 gives y 245.
    auto sameAs = [](Widget* w, Widget* of, int gap) {
        w->Resize(of->mX, of->mY + of->mHeight + gap, of->mWidth, of->mHeight);
    };

    if (!mInGame) {
        PlaceBelow(mHelpButton, mMusicSlider, columnX, Tando::Layout().OPTIONS_CHECKBOX_W, MENU_HELP_GAP);
        sameAs(mDemoButton, mHelpButton, CHECKBOX_GAP);
        besideRight(mColorblindCheckbox, mHelpButton);
        sameAs(mLeftHandedCheckbox, mColorblindCheckbox, CHECKBOX_GAP);
        // The size comes from the picture cell NavButton set, so the button is not stretched to a
        // layout width.
        mDoneButton->Resize(Tando::Layout().OPTIONS_DONE_BT_X, Tando::Layout().OPTIONS_DONE_BT_Y,
                            mDoneButton->mNormalRect.mWidth, mDoneButton->mNormalRect.mHeight);
        const int fontHeight = Res().FONT_OVERLOAD12OUTLINE ? Res().FONT_OVERLOAD12OUTLINE->GetHeight() : 0;
        mCreditsLink->Resize(Tando::Layout().OPTIONS_CREDITS_BT_X, Tando::Layout().OPTIONS_CREDITS_BT_Y,
                             Tando::Layout().OPTIONS_CREDITS_BT_W,
                             fontHeight + Tando::Layout().OPTIONS_CREDITS_BT_PAD_H);
        return;
    }

    mMainMenuButton->Resize(Tando::Layout().OPTIONS_MAINMENU_BT_X, Tando::Layout().OPTIONS_NAV_BUTTONS_Y,
                            mMainMenuButton->mNormalRect.mWidth, mMainMenuButton->mNormalRect.mHeight);
    mDoneButton->Resize(Tando::Layout().OPTIONS_INGAME_DONE_BT_X, Tando::Layout().OPTIONS_NAV_BUTTONS_Y,
                        mDoneButton->mNormalRect.mWidth, mDoneButton->mNormalRect.mHeight);
    // The column under the sliders starts with whichever control is visible in this mode; the
    // hidden ones are mostly left unplaced.
    switch (Mode()) {
    case GameMode::ReplayViewing:
    case GameMode::DirectLaunch:
        // The colour-blind box stands alone here, so it is centred: in a dialog 320 wide, a box of
        // 140 starts at 160 - 70 = 90.
        PlaceBelow(mColorblindCheckbox, mMusicSlider, mWidth / 2 - Tando::Layout().OPTIONS_CHECKBOX_W / 2,
                   Tando::Layout().OPTIONS_CHECKBOX_W, Tando::Layout().OPTIONS_REPLAY_COLORBLIND_BT_PAD_TOP);
        sameAs(mLeftHandedCheckbox, mColorblindCheckbox, Tando::Layout().OPTIONS_REPLAY_LEFTHAND_BT_PAD_TOP);
        break;
    case GameMode::Challenge:
        PlaceBelow(mLevelButton, mMusicSlider, columnX, Tando::Layout().OPTIONS_CHECKBOX_W,
                   Tando::Layout().OPTIONS_TROPHY_RESTART_BT_PAD_TOP);
        sameAs(mNewChallengeButton, mLevelButton, Tando::Layout().OPTIONS_TROPHY_NEWCHALLENGE_BT_PAD_TOP);
        mHelpButton->SetVisible(false);
        besideRight(mColorblindCheckbox, mLevelButton);
        sameAs(mLeftHandedCheckbox, mColorblindCheckbox, Tando::Layout().OPTIONS_TROPHY_COLORBLIND_BT_PAD_TOP);
        break;
    default:
        PlaceBelow(mHelpButton, mMusicSlider, columnX, Tando::Layout().OPTIONS_CHECKBOX_W,
                   Tando::Layout().OPTIONS_HELP_BT_PAD_TOP);
        sameAs(mLevelButton, mHelpButton, Tando::Layout().OPTIONS_RESTART_BT_PAD_TOP);
        besideRight(mColorblindCheckbox, mHelpButton);
        sameAs(mLeftHandedCheckbox, mColorblindCheckbox, Tando::Layout().OPTIONS_LEFTHAND_BT_PAD_TOP);
        break;
    }
}

void OptionsDialog::Update()
{
    GalvorDialog::Update();
    // Catches music switched off by something other than this slider. Clearing the copy first
    // makes the slider drop once per switch, not on every update. The check runs one way: music
    // switched on elsewhere is not picked up here.
    if (mMusicOn && mApp && !mApp->mMusicOn) {
        mMusicOn = false;
        mMusicSlider->SetValue(0.0);
    }
}

void OptionsDialog::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    if (!Res().FONT_SMALL)
        return;
    g->SetFont(Res().FONT_SMALL);
    g->SetColor(Color(VERSION_COLOR));
    // Centred by the text's measured width: in a dialog 320 wide, a text of 60 starts at 160 - 30
    // = 130.
    g->DrawString(mVersionText, mWidth / 2 - Res().FONT_SMALL->StringWidth(mVersionText) / 2,
                  Tando::Layout().OPTIONS_VERSION_Y);
}

void OptionsDialog::ButtonPress(int id)
{
    // Presses are dropped while the dialog slides, as are slider moves and button releases below.
    if (IsScrolling())
        return;
    GalvorDialog::ButtonPress(id);
}

void OptionsDialog::SliderVal(int id, double value)
{
    if (IsScrolling() || !mApp)
        return;
    if (id == MUSIC_SLIDER) {
        // The switch follows the slider around 0.01: with the music on, 0.005 turns it off; with
        // it off, 0.3 turns it on and resumes the audio. Exactly 0.01 changes nothing, and neither
        // does a move that stays on one side.
        if (value > 0.01 && !mApp->mMusicOn) {
            mApp->EnableMusic(true);
            mApp->ResumeAudioSFX();
        } else if (value < 0.01 && mApp->mMusicOn) {
            mApp->EnableMusic(false);
        }
        // Read back from the application rather than assumed. It also keeps Update from taking a
        // switch made by this slider for one made elsewhere, which would pull the slider to zero
        // under the player's finger.
        mMusicOn = mApp->mMusicOn;
        mMusicSlider->mLabel = mMusicOn ? mMusicText : mMusicOffText;
        mApp->SetMusicVolume(value);
    } else if (id == SFX_SLIDER) {
        mApp->SetSfxVolume(value);
        // The caption follows the volume the application now reports, not the value passed in.
        mSfxSlider->mLabel = mApp->GetSfxVolume() <= 0.0 ? mSfxOffText : mSfxText;
        // Heard once when let go, at the new volume.
        if (!mSfxSlider->mDragging && Res().SOUND_BUTTON1 >= 0)
            mApp->PlaySample(Res().SOUND_BUTTON1);
    }
}

void OptionsDialog::Close()
{
    if (mApp)
        mApp->FinishOptionsDialog(true, true);
}

void OptionsDialog::ButtonDepress(int id)
{
    if (IsScrolling())
        return;
    // The base sees every release first. DONE has no case below and falls to the default, so its
    // effect comes from this call.
    GalvorDialog::ButtonDepress(id);
    if (!mApp)
        return;
    // Null when no game exists. The cases below use that to decide whether the dialog closes
    // behind the screen it opens.
    Board* board = mApp->CurBoard();
    switch (id) {
    case HELP_BUTTON:
        // The second argument is true only for a duel in progress. With a board the options stay
        // up under the help; without one they close.
        mApp->ShowHelpScreen(false, mInGame && board && board->GetGameMode() == GameMode::Duel);
        if (!board)
            Close();
        return;
    case MAIN_MENU_BUTTON: mApp->DoConfirmMainMenuDialog(); return;
    case LEVEL_BUTTON: {
        // The missing board is tested first, so the later tests may use it. A level counts as over
        // when its end dialog shows, when it has been counted, or when the logic is done and the
        // level was beaten.
        const bool movingOn =
            !board || board->IsEndLevelDialogShown() || board->IsLevelCounted() ||
            (board->GetLogicMgr()->State() == LOGICSTATE_LEVELDONE && board->GetLogicMgr()->BeatLevel());
        if (!movingOn) {
            // A level still in play is only given up after a question, and the options stay open
            // while it is asked.
            mApp->DoConfirmRestartLevelDialog(-1);
            return;
        }
        // What follows a finished level is the game's flow's.
        mApp->MoveOnFromLevel();
        Close();
        return;
    }
    case NEW_CHALLENGE_BUTTON:
        // With no board, or with the end dialog already up, there is no play to lose: the question
        // is raised and at once answered with true. Otherwise it waits for the player.
        mApp->DoConfirmNewChallengeDialog();
        if (!board || board->IsEndLevelDialogShown())
            mApp->FinishConfirmNewChallengeDialog(true);
        return;
    case DEMO_BUTTON: {
        PlayerInfo* profile = mApp->CurProfile();
        // The demo stays locked only while both packs are at or below their limits. Stages 1 and
        // 12 are locked; 2 and 5, or 1 and 13, open it. Without a profile the lock is not tested.
        if (profile && profile->mPacks[0].mMaxStage <= DEMO_BASE_STAGE &&
            profile->mPacks[1].mMaxStage <= DEMO_SECOND_STAGE) {
            Dialog* notice = mApp->DoDialog(
                DEMO_LOCKED_DIALOG, true, OptionsText(345, L"Locked"),
                OptionsText(344, L"^FFFF00^DEMO MODE LOCKED!^oldclr^\nThis mode shows how the Masters "
                                 L"play.\n\n^FFFF00^To Unlock:^oldclr^\nFinish Stage 2 of Adventure Mode!"),
                OptionsText(346, L"Ok"), ButtonsFooter);
            // The footer flag is set after the notice was built, so it is resized to its own
            // bounds to lay the footer out again before it slides in.
            if (GalvorDialog* styled = dynamic_cast<GalvorDialog*>(notice)) {
                styled->mFitFooterButton = true;
                styled->Resize(styled->mX, styled->mY, styled->mWidth, styled->mHeight);
                styled->DoScroll(1);
            }
            return;
        }
        // The mode is set before the board is shown, so that the reset board starts under it.
        mApp->SetGameMode(GameMode::DirectLaunch);
        Close();
        mApp->ShowBoard({.reset = true, .dream = false, .loaded = false});
        return;
    }
    case CREDITS_LINK:
        mApp->ShowCreditsScreen();
        if (!board)
            Close();
        return;
    default: return;
    }
}

} // namespace Tando
