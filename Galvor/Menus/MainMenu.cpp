/*
 * Sets up, lays out and runs the main menu. The constructor swaps the game's resources for the
 * menu's, makes and places the buttons, starts the music and copies the profile's progress into
 * the menu. Clicks come in at ButtonDepress, which opens a dialog or screen, or stores quick play
 * or duel in the application and calls StartGame; StartGame reads the mode back from there and
 * checks the locks. Update moves the update notice and the sun's glow, and Draw paints the scene
 * from the state Update leaves. Most paths allow for a missing application, profile or picture.
 */
#include "Galvor/Menus/MainMenu.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "Galvor/UIKit/SimpleButton.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/TrackerFunctions.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"

#include <algorithm>
#include <climits>

namespace Tando {

// Adventure, quick play, challenge, duel, down and up again, then the small
// buttons clockwise and the catalogue.
const int MainMenu::NOTE_LIST[NOTE_COUNT] = {0, 1, 3, 2, 3, 1, 0, 6, 7, 5, 4, 6, 7, 5, 10};

namespace {

// Without an application there is no text table, so the built-in English is used; this lets the
// constructor label its buttons with a null app.
std::wstring Text(MenuApp* app, int id, const wchar_t* fallback)
{
    return app ? app->mLocTable.GetString(id, fallback) : std::wstring(fallback);
}

// Fallback for text 321, shown by StartGame. The ^FFFF00^ and ^oldclr^ marks switch the text
// colour on and back again.
const wchar_t DUEL_LOCKED[] = L"^FFFF00^DUEL MODE LOCKED!^oldclr^\nThis mode lets you compete against a friend or the "
                              L"computer.\n\n^FFFF00^To Unlock:^oldclr^\nFinish Stage 1 of Adventure Mode!";
// Fallback for text 719, shown by ButtonDepress before a pack has been chosen, hence the wording
// that names both packs.
const wchar_t CHALLENGE_LOCKED[] =
    L"^FFFF00^CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents challenges for advanced players.\n\n"
    L"^FFFF00^To Unlock:^oldclr^\nComplete Zindle or Zindle Quorls Adventure Mode!";
// Fallback for text 720, for the lock StartGame applies when the level pack is 1.
const wchar_t QUORLS_CHALLENGE_LOCKED[] =
    L"^FFFF00^ZINDLE QUORLS CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents 60 challenges for advanced "
    L"players.\n\n^FFFF00^To Unlock:^oldclr^\nComplete Zindle Quorls Adventure Mode!";
// Fallback for text 721, for the same lock with the other level pack.
const wchar_t BASE_CHALLENGE_LOCKED[] =
    L"^FFFF00^ZINDLE CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents 40 challenges for advanced players.\n\n"
    L"^FFFF00^To Unlock:^oldclr^\nComplete Zindle Adventure Mode!";

// The picture holds two button faces, one above the other: the upper half serves for normal and
// hovered, the lower half for pressed. A picture 200 high gives a button 100 high whose pressed
// face starts at y 100. With a null picture the button is still made, but gets no size or
// rectangles here.
GalvorButton* ModeButton(Image* image, int id, ButtonListener* listener)
{
    GalvorButton* button = new GalvorButton(image, id, listener);
    button->mButtonImage = image;
    if (image) {
        const int w = image->GetWidth();
        const int h = image->GetHeight() / 2;
        button->Resize(0, 0, w, h);
        button->mNormalRect = TRect<int>(0, 0, w, h);
        button->mOverRect = TRect<int>(0, 0, w, h);
        button->mDownRect = TRect<int>(0, h, w, h);
    }
    return button;
}

// Converts a length on the 600-high reference scale to physical pixels, dropping the fraction: on
// a display 1080 high, 394 becomes 709 (709.2).
int Scaled(int v)
{
    return static_cast<int>(v * Tando::PhysicalDisplayHeight() / 600.0);
}

// An unbound picture counts as 0 wide, so the layout sums can use it without a test of their own.
int ImageWidth(Image* image)
{
    return image ? image->GetWidth() : 0;
}

// The same for heights: bottom-aligned pictures and the notice's button can be placed before their
// pictures are there.
int ImageHeight(Image* image)
{
    return image ? image->GetHeight() : 0;
}

// A new profile stands one stage before its pack's first: -1 in the base
// pack, 10 in the second (whose first stage is 11), so a negative stage alone
// would welcome a new player of the second pack back.
bool MainMenuNeverPlayed(const PlayerInfo* profile)
{
    // The position is written only when a level is won: a player who has
    // started a level of the pack, won or not, has counted its starts.
    const int first = GetGameServices().LevelPack() == 1 ? 11 : 0;
    // In the base pack a last stage of 0 already fails the first test and -1 passes it; in the
    // second pack 11 fails and 10 passes. The two counters then catch a player who has started a
    // level without winning one.
    return profile->GetmLastStageStage() < first && profile->GetmAdventureLevelReplay() <= 0 &&
           profile->GetmAdventureNumRetries() <= 0;
}

} // namespace

// The order matters: pictures before buttons, buttons before layout, since positions are worked
// out from the sizes the buttons got from their pictures.
MainMenu::MainMenu(MenuApp* app)
    : mApp(app),
      mDunroY(Tando::Layout().MAINMENU_UPDATE_DUNRO_Y),
      mRateRect(0, 0, 300, 200)
{
    // The menu's resources must be requested before the buttons are made, because the pictures are
    // read from Res() and handed over at creation. The game's groups are let go first, so the
    // request does not come on top of them.
    if (mApp) {
        mApp->UnloadGameResources();
        mApp->UnloadQuickplayResources();
        mApp->LoadMainMenuResources();
    }
    // The button pictures and the link's position keep the theme found here, while Draw asks for
    // it afresh on each call; a change of theme therefore needs a new menu.
    const bool evening = mApp && mApp->EveningTheme();

    mUpdateButton =
        MakeSimpleButton(UPDATE, this, Res().IMAGE_UPDATE_TEXT, Tando::Layout().MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_X,
                         Tando::Layout().MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y);
    // Stays hidden until UpdateDunro finds an update notice on the profile and starts sliding the
    // figure in.
    mUpdateButton->SetVisible(false);
    AddWidget(mUpdateButton);
    mUpdateButton->mNormalColor = 0xFFFFFF;
    mUpdateButton->mOverColor = 0xFFFFFF;
    mUpdateButton->mDownColor = 0xEAB776;

    // The five big buttons share one picture and so one height, which the column layout below
    // relies on when it measures only the adventure button.
    Image* modeImage = evening ? Res().IMAGE_MM_QUORLS_BUTTON_PURPLE : Res().IMAGE_MM_BUTTON_BLUE;
    mAdventureButton = ModeButton(modeImage, ADVENTURE, this);
    mQuickPlayButton = ModeButton(modeImage, QUICK_PLAY, this);
    mChallengeButton = ModeButton(modeImage, CHALLENGE, this);
    mDuelButton = ModeButton(modeImage, DUEL, this);
    mQuitButton = ModeButton(modeImage, QUIT, this);
    mAdventureButton->mLabel = Text(mApp, 1000, L"ADVENTURE");
    mQuickPlayButton->mLabel = Text(mApp, 1001, L"QUICK PLAY");
    mChallengeButton->mLabel = Text(mApp, 1002, L"CHALLENGE");
    mDuelButton->mLabel = Text(mApp, 1003, L"DUEL");
    mQuitButton->mLabel = Text(mApp, 1004, L"QUIT");
    for (GalvorButton* button : {mAdventureButton, mQuickPlayButton, mChallengeButton, mDuelButton, mQuitButton}) {
        if (Res().FONT_OVERLOAD24OUTLINE)
            button->SetFont(Res().FONT_OVERLOAD24OUTLINE);
    }
    mMoreGamesButton = MakeEmbeddedButton(
        MORE_GAMES, this, evening ? Res().IMAGE_MM_QUORLS_MOREGAMES_BUTTON : Res().IMAGE_MM_MOREGAMES_BUTTON, false);

    mReplaysButton = MakeButton(REPLAYS, this, Text(mApp, 310, L"Replays"), nullptr);
    mTrophiesButton = MakeButton(TROPHIES, this, Text(mApp, 17, L"Trophies"), nullptr);
    mOptionsButton = MakeButton(OPTIONS, this, Text(mApp, 311, L"Options"), nullptr);
    mStatsButton = MakeButton(STATS, this, Text(mApp, 312, L"Stats"), nullptr);

    mUserLink = new HyperlinkWidget(USER_LINK, this);
    if (Res().FONT_SMALL)
        mUserLink->SetFont(Res().FONT_SMALL);
    // The same colour as the welcome text in DrawSpeechBubble, so the link reads as part of the
    // bubble.
    mUserLink->mTextColor = Color(0x86, 0x06, 0x5D);
    mUserLink->mOverColor = Color(0x00, 0x00, 0xFF);
    mUserLink->mUnderlineSize = 1;
    mUserLink->mUnderlineOffset = 1;
    mUserLink->mLabel = Text(mApp, 313, L"Not You? Tap Here");
    // The link is as wide as its text, which lets the Resize below centre it: in a bubble 300
    // wide, a text of 120 starts 90 from the bubble's left edge. Without the font the width is 0
    // and the height just the 8 pixels of padding.
    const int linkWidth = Res().FONT_SMALL ? Res().FONT_SMALL->StringWidth(mUserLink->mLabel) : 0;
    const int linkHeight = (Res().FONT_SMALL ? Res().FONT_SMALL->GetHeight() : 0) + 8;
    // The evening bubble is shifted by the same two offsets in DrawSpeechBubble; change them in
    // both places or the link leaves its bubble.
    if (evening)
        mUserLink->Resize(Tando::Layout().MAINMENU_SPEECH_BUBBLE_POS_X +
                              Tando::Layout().MAINMENU_QUORLS_SPEECH_BUBBLE_OFFSET_X +
                              (ImageWidth(Res().IMAGE_MM_QUORLS_SPEECHBUBBLE) - linkWidth) / 2,
                          Tando::Layout().MAINMENU_LINK_MENU_Y + Tando::Layout().MAINMENU_QUORLS_SPEECH_BUBBLE_OFFSET_Y,
                          linkWidth, linkHeight);
    else
        mUserLink->Resize(Tando::Layout().MAINMENU_SPEECH_BUBBLE_POS_X +
                              (ImageWidth(Res().IMAGE_MM_SPEECHBUBBLE) - linkWidth) / 2,
                          Tando::Layout().MAINMENU_LINK_MENU_Y, linkWidth, linkHeight);
    mUserLink->SetVisible(true);

    // The update button is not in this list because it was added above.
    for (Widget* child : std::initializer_list<Widget*>{mAdventureButton, mQuickPlayButton, mDuelButton,
                                                        mChallengeButton, mReplaysButton, mOptionsButton, mStatsButton,
                                                        mMoreGamesButton, mTrophiesButton, mUserLink, mQuitButton})
        AddWidget(child);

    if (mApp)
        mApp->PlayMenuMusic();

    const int h = mAdventureButton->mHeight;
    // Five buttons and six equal gaps share the height. With a screen height of 600 and buttons 80
    // high the gap is 200 / 6 = 33, and the buttons start at 33, 146, 259, 372 and 485. The
    // division's remainder ends up below the last one.
    const int gap = (Tando::Layout().SCREEN_HEIGHT - 5 * h) / 6;
    int y = gap;
    for (GalvorButton* button : {mAdventureButton, mQuickPlayButton, mChallengeButton, mDuelButton}) {
        button->Resize(Tando::Layout().MAINMENU_VERTICAL_BUTTONS_X, y, button->mWidth, button->mHeight);
        y += gap + h;
    }
    // The loop has left y at the fifth slot, so this must follow it directly.
    mQuitButton->Resize(Tando::Layout().MAINMENU_VERTICAL_BUTTONS_X, y, mQuitButton->mWidth, mQuitButton->mHeight);

    const int hs = mStatsButton->mHeight;
    const int x0 = Tando::Layout().MAINMENU_HORIZONTAL_BUTTONS_X;
    const int x1 = x0 + Tando::Layout().MAINMENU_HORIZONTAL_BUTTONS_GAP;
    // Two rows that end 10 above the bottom: with a screen height of 600 and buttons 40 high, the
    // rows start at 510 and 550.
    const int y0 = Tando::Layout().SCREEN_HEIGHT - 2 * hs - 10;
    mStatsButton->Resize(x0, y0, Tando::Layout().MAINMENU_BUTTON_W, hs);
    mTrophiesButton->Resize(x1, y0, Tando::Layout().MAINMENU_BUTTON_W, hs);
    mReplaysButton->Resize(x0, y0 + hs, Tando::Layout().MAINMENU_BUTTON_W, hs);
    mOptionsButton->Resize(x1, y0 + hs, Tando::Layout().MAINMENU_BUTTON_W, hs);

    // Moved without resizing, so the button keeps the size it was made with.
    if (evening)
        mMoreGamesButton->Move(Tando::Layout().MAINMENU_QUORLS_MOREGAMES_BUTTON_X,
                               Tando::Layout().MAINMENU_MOREGAMES_BUTTON_Y +
                                   Tando::Layout().MAINMENU_QUORLS_MOREGAMES_BUTTON_OFFSET_Y);
    else
        mMoreGamesButton->Move(Tando::Layout().MAINMENU_MOREGAMES_BUTTON_X,
                               Tando::Layout().MAINMENU_MOREGAMES_BUTTON_Y);

    SyncPlayerInfo();
}

MainMenu::~MainMenu()
{
    // A menu that slides away after a new one came (a board left at once for
    // the menu) leaves the new one its pictures.
    if (mApp && (mApp->CurMainMenu() == nullptr || mApp->CurMainMenu() == this))
        mApp->UnloadMainMenuResources();
    RemoveAllWidgets(true, false);
}

void MainMenu::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
}

// Reads both packs by index, so the result does not depend on which pack is current. Without a
// profile the defaults stay: stage 0 for the base pack and 11 for the second, their first stages.
void MainMenu::SyncPlayerInfo()
{
    mStage = 0;
    mLevel = 0;
    mQuorlsStage = 11;
    mQuorlsLevel = 0;
    PlayerInfo* profile = mApp ? mApp->CurProfile() : nullptr;
    if (!profile)
        return;
    const PlayerInfo::PackProgress& base = profile->mPacks[0];
    const PlayerInfo::PackProgress& second = profile->mPacks[1];
    // A new profile's -1 becomes stage 0 here, so the members hold a valid position.
    mStage = std::max(base.mLastStageStage, 0);
    mLevel = std::max(base.mLastStageLevel, 0);
    // A new profile's 10, or less, becomes 11, the second pack's first stage; 13 stays 13.
    mQuorlsStage = second.mLastStageStage <= 10 ? 11 : second.mLastStageStage;
    mQuorlsLevel = std::max(second.mLastStageLevel, 0);

    // The steps are nested, so a later one counts only once the earlier ones are met, and only the
    // base pack is looked at. One win with 45 trophies and 50 cleared levels gives rank 2; one win
    // with 39 trophies and 60 cleared levels stays at 1.
    int rank = 0;
    if (base.mAdventureWinCount >= 1) {
        rank = 1;
        if (base.mTrophySet.size() >= 40) {
            rank = 2;
            if (base.mClearedLevelSet.size() >= 55)
                rank = 3;
        }
    }
    // The rank can only rise: a stored 3 survives a computed 1. Saving happens just on a rise, so
    // a repeated call with unchanged progress writes nothing. mApp needs no test here, since the
    // profile came from it.
    if (profile->mRank < rank) {
        profile->mRank = rank;
        if (!profile->SaveDetails())
            mApp->ShowSaveError();
    }
}

void MainMenu::MouseDown(int x, int y, int)
{
    // The bubble is put away before the rating view opens, so a second press on the same spot does
    // nothing. The area is the fixed 300 by 200 corner set in the constructor.
    if (mShowRateBubble && mRateRect.Contains(x, y)) {
        mShowRateBubble = false;
        if (mApp)
            mApp->ShowRateView();
    }
}

void MainMenu::ButtonDepress(int id)
{
    // HandleControlClick gets the id first, and when it returns true the click ends here. The mApp
    // test covers the whole switch below.
    if (HandleControlClick(id) || !mApp)
        return;
    PlayerInfo* profile = mApp->CurProfile();
    switch (id) {
    case ADVENTURE: mApp->ShowGameSelectDialog(0); break;
    case QUICK_PLAY:
    case DUEL:
        // The mode must be stored before the next two calls, because StartGame takes it from the
        // application and not from the button id. When CheckSaveGame returns true, no new game is
        // started from here.
        mApp->SetGameMode(id == QUICK_PLAY ? GameMode::QuickPlay : GameMode::Duel);
        if (!mApp->CheckSaveGame(true, false))
            StartGame();
        break;
    case CHALLENGE:
        // Locked only while neither pack has an adventure win; one win in either leads on to the
        // selection, and StartGame then applies the lock of the current pack. Without a profile
        // this lock does not apply.
        if (profile && profile->mPacks[0].mAdventureWinCount <= 0 && profile->mPacks[1].mAdventureWinCount <= 0)
            DoNotYet(Text(mApp, 719, CHALLENGE_LOCKED), -1);
        else
            mApp->ShowGameSelectDialog(1);
        break;
    case REPLAYS: mApp->ViewReplaysWithTip(); break;
    case OPTIONS: mApp->DoOptionsDialog(); break;
    case STATS: mApp->ShowGameSelectDialog(2); break;
    case TROPHIES: mApp->ShowGameSelectDialog(3); break;
    case USER_LINK:
        // A negative sound id is taken as no sound.
        if (Res().SOUND_BUTTON1 >= 0)
            mApp->PlaySample(Res().SOUND_BUTTON1);
        mApp->DoUserDialog();
        break;
    case MORE_GAMES: mApp->ShowMoreGamesScreen(); break;
    case UPDATE: mApp->ShowUpdateAvailibleScreen(); break;
    case QUIT: mApp->DoConfirmQuitDialog(); break;
    default: break;
    }
}

// Needs the mode to be set in the application beforehand. The locks are tested only when there is
// a profile; without one the mode simply opens.
void MainMenu::StartGame()
{
    if (!mApp)
        return;
    PlayerInfo* profile = mApp->CurProfile();
    const GameMode mode = mApp->GameMode();
    switch (mode) {
    case GameMode::Adventure:
    case GameMode::SecondPackAdventure:
        // Both conditions are needed for the restart question: a past win alone goes straight on
        // with the adventure.
        if (profile && profile->GetmAdventureWinCount() > 0 && profile->JustBeatAdventure())
            mApp->DoConfirmRestartAdventureDialog();
        else
            mApp->StartAdventureGame(mode);
        break;
    case GameMode::QuickPlay:
    case GameMode::Duel:
        // Each limit is its pack's first stage, 0 or 11, so reaching stage 1 in the base pack or
        // 12 in the second is enough to open the duel.
        if (mode == GameMode::Duel && profile && profile->mPacks[0].mMaxStage <= 0 &&
            profile->mPacks[1].mMaxStage <= 11)
            DoNotYet(Text(mApp, 321, DUEL_LOCKED), -1);
        else
            mApp->ShowLevelScreen({.noSlide = false, .fromMenu = true, .forChallenge = false});
        break;
    case GameMode::Challenge:
        // The two locked cases test the same win count and differ in the pack, which picks the
        // message. They pass their own dialog width instead of the -1 that stands for the default.
        if (profile && GetGameServices().LevelPack() == 1 && profile->GetmAdventureWinCount() <= 0)
            DoNotYet(Text(mApp, 720, QUORLS_CHALLENGE_LOCKED),
                     Tando::Layout().MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
        else if (profile && GetGameServices().LevelPack() != 1 && profile->GetmAdventureWinCount() <= 0)
            DoNotYet(Text(mApp, 721, BASE_CHALLENGE_LOCKED),
                     Tando::Layout().MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
        else
            mApp->ShowTrophyScreen(true);
        break;
    default: break;
    }
}

// A negative width selects the default dialog width; 0 or more is used as given. An open dialog
// with this id is killed first, so repeated clicks on a locked mode do not pile up.
void MainMenu::DoNotYet(const std::wstring& text, int width)
{
    if (!mApp)
        return;
    // The game's own dialog, as the application's dialog factory makes it.
    mApp->KillDialog(DIALOG_DEMO_LOCKED);
    GalvorDialog* dialog =
        new GalvorDialog(DIALOG_DEMO_LOCKED, true, Text(mApp, 319, L"Locked"), text, Text(mApp, 320, L"Ok"), 3);
    PositionDialog(dialog, width >= 0 ? width : Tando::Layout().DIALOG_DEFAULT_WIDTH, false, -1);
    mApp->AddDialog(DIALOG_DEMO_LOCKED, dialog);
    dialog->mFitFooterButton = true;
    dialog->DoScroll(1);
}

// Follows the pointer across the buttons and opens the story screen once it has entered them in
// the order of NOTE_LIST. A wrong button sets the count back to 0 and does not itself count as a
// first note: after 0, 1, 0 the player has to enter 0 once more.
void MainMenu::ButtonMouseEnter(int id)
{
    if (id == NOTE_LIST[mNoteIndex])
        ++mNoteIndex;
    else
        mNoteIndex = 0;
    if (mNoteIndex == NOTE_COUNT) {
        // Reset before the screen opens: at NOTE_COUNT the next entry would read past the end of
        // NOTE_LIST.
        mNoteIndex = 0;
        if (mApp)
            mApp->ShowStoryScreen(true, true);
    }
}

void MainMenu::Update()
{
    // Stops at INT_MAX because going beyond it would overflow a signed int.
    if (mUpdateCnt != INT_MAX)
        ++mUpdateCnt;
    // Comes before the dialog test, so the notice goes on sliding in behind an open dialog or help
    // screen.
    UpdateDunro();
    if (mApp && (mApp->GetDialogCount() > 0 || mApp->CurHelpScreen()))
        return;
    Widget::Update();
    // Counted apart from mUpdateCnt, which also runs behind dialogs: the sun's glow pauses there
    // and then turns on from the same angle without a jump.
    ++mGlowCnt;
    MarkDirty();
    // Tried once in 100 updates. A turn that falls while a dialog or help screen is open is
    // missed, and the next multiple of 100 takes its place.
    if (mApp && IsGameCenterAchievementsLoaded() && mUpdateCnt % 100 == 0)
        mApp->SyncGameCenterAchievements();
}

// While a notice is waiting, the figure moves in from the left by 2 pixels an update until its
// left edge is at 0; a picture 150 wide needs 75 updates from fully hidden.
void MainMenu::UpdateDunro()
{
    PlayerInfo* profile = mApp ? mApp->CurProfile() : nullptr;
    if (!profile)
        return;
    if (profile->mUpdateNoticeCount > 0 && mDunroX < 0) {
        const int w = ImageWidth(Res().IMAGE_UPDATE_DUNRO);
        // The lower bound lifts a start further left up to -w, so no updates are spent off screen,
        // and the upper bound stops a step from -1 at 0 instead of 1.
        mDunroX = std::clamp(mDunroX + 2, -w, 0);
        // The button hangs on the figure's right edge, mDunroX + w, and travels with it: at -50
        // with a width of 150 that edge is at 100, before the layout offsets. Its height is
        // measured up from the figure's top by the bubble's height.
        mUpdateButton->Move(mDunroX + w + Tando::Layout().MAINMENU_UPDATE_BUBBLE_OFFSET_X +
                                Tando::Layout().MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_X,
                            mDunroY - ImageHeight(Res().IMAGE_UPDATE_BUBBLE) +
                                Tando::Layout().MAINMENU_UPDATE_BUBBLE_OFFSET_Y +
                                Tando::Layout().MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y);
        mUpdateButton->Resize(mUpdateButton->mX, mUpdateButton->mY, ImageWidth(Res().IMAGE_UPDATE_TEXT),
                              ImageHeight(Res().IMAGE_UPDATE_TEXT));
        mUpdateButton->SetVisible(true);
    } else if (profile->mUpdateNoticeCount <= 0 && mUpdateButton->mVisible) {
        mUpdateButton->SetVisible(false);
    }
}

void MainMenu::DrawDunro(Graphics* g)
{
    PlayerInfo* profile = mApp ? mApp->CurProfile() : nullptr;
    // At minus its own width the figure is wholly off the left edge, so a notice alone gives
    // nothing to draw yet.
    const bool notice = profile && profile->mUpdateNoticeCount > 0 && mDunroX > -ImageWidth(Res().IMAGE_UPDATE_DUNRO);
    if (!notice && !mShowRateBubble)
        return;
    if (Res().IMAGE_UPDATE_DUNRO)
        g->DrawImage(Res().IMAGE_UPDATE_DUNRO, mDunroX, mDunroY);
    if (Res().IMAGE_UPDATE_TEXT)
        g->DrawImage(Res().IMAGE_UPDATE_TEXT, Tando::Layout().MAINMENU_RATE_BUBBLE_X,
                     Tando::Layout().MAINMENU_RATE_BUBBLE_Y);
}

void MainMenu::Draw(Graphics* g)
{
    // At x 0 the help screen has arrived and covers the menu; while it is still sliding, the menu
    // has to be painted behind it.
    if (mApp && mApp->CurHelpScreen() && mApp->CurHelpScreen()->mX == 0)
        return;
    const bool evening = mApp && mApp->EveningTheme();
    // Skips unbound pictures, so the menu can be drawn with part of its resources absent.
    auto draw = [g](Image* image, int x, int y) {
        if (image)
            g->DrawImage(image, x, y);
    };
    draw(evening ? Res().IMAGE_MM_QUORLS_BACKGROUND : Res().IMAGE_MM_BACKGROUND, 0, 0);
    g->SetColorizeImages(false);
    if (evening) {
        draw(Res().IMAGE_MM_QUORLS_MOON, Scaled(Tando::Layout().MAIN_MENU_MOON_X),
             Scaled(Tando::Layout().MAIN_MENU_MOON_Y));
        draw(Res().IMAGE_MM_QUORLS_TORVEK, 0, mHeight - ImageHeight(Res().IMAGE_MM_QUORLS_TORVEK));
    } else {
        // The glow turns 0.05 degrees per count, a full turn in 7200, and the factor PI / 180
        // makes radians of it. It turns about the point 394, 383 of its picture on the reference
        // scale.
        if (Res().IMAGE_LOAD_SUNGLOW_LOAD)
            g->DrawImageRotated(Res().IMAGE_LOAD_SUNGLOW_LOAD, Scaled(Tando::Layout().MAIN_MENU_SUN_X),
                                Scaled(Tando::Layout().MAIN_MENU_SUN_Y), mGlowCnt * 0.05 * PI_D / 180.0, Scaled(394),
                                Scaled(383), nullptr);
        // Offset from the same corner as the glow, so the two move together. The glow's turning
        // point, 394, 383, lies 75 to the right of and 76 below this picture's corner; change
        // either pair and the rays no longer turn around the same spot of the sun.
        draw(Res().IMAGE_MM_BLANKSUN, Scaled(Tando::Layout().MAIN_MENU_SUN_X + 319),
             Scaled(Tando::Layout().MAIN_MENU_SUN_Y + 307));
        // Aligned to the bottom edge: in a menu 600 high, a picture 250 high starts at y 350.
        draw(Res().IMAGE_MM_TORVEK, 0, mHeight - ImageHeight(Res().IMAGE_MM_TORVEK));
    }
    DrawSpeechBubble(g, 0, 255, true);
    // Drawn after the speech bubble, so these foreground pictures lie over it where they meet.
    if (evening) {
        draw(Res().IMAGE_LOAD_QUORLS_FRONT_TOP, 0, 0);
        draw(Res().IMAGE_LOAD_QUORLS_FRONT, 0, 515);
    }
    if (mShowRateBubble) {
        const std::wstring text = Text(mApp, 1020, L"Rate Me");
        DrawDunro(g);
        g->SetColor(Color(255, 255, 255));
        if (!Res().FONT_OVERLOAD10OUTLINE)
            return;
        g->SetFont(Res().FONT_OVERLOAD10OUTLINE);
        // More than 11 characters are wrapped into a box. Shorter texts, such as the 7 of "Rate
        // Me", go on one line centred on the offset point: a text 60 wide starts 30 to its left.
        if (text.size() > 11) {
            g->WriteWordWrapped(
                TRect<int>(
                    Tando::Layout().MAINMENU_RATE_BUBBLE_X + Tando::Layout().MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_OFFSET_X,
                    Tando::Layout().MAINMENU_RATE_BUBBLE_Y + Tando::Layout().MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_OFFSET_Y,
                    Tando::Layout().MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_W,
                    Tando::Layout().MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_H),
                text, -1, 0, nullptr, -1, nullptr, nullptr);
        } else {
            g->DrawString(text,
                          Tando::Layout().MAINMENU_RATE_BUBBLE_X + Tando::Layout().MAINMENU_RATE_BUBBLE_TEXT_OFFSET_X -
                              Res().FONT_OVERLOAD10OUTLINE->StringWidth(text) / 2,
                          Tando::Layout().MAINMENU_RATE_BUBBLE_Y + Tando::Layout().MAINMENU_RATE_BUBBLE_TEXT_OFFSET_Y);
        }
    }
}

// The unnamed parameters have no effect, and alpha fades only the text, not the bubble picture.
// The bubble itself is drawn even when there is no profile to greet.
void MainMenu::DrawSpeechBubble(Graphics* g, int, int alpha, bool)
{
    const bool evening = mApp && mApp->EveningTheme();
    const int bx = Tando::Layout().MAINMENU_SPEECH_BUBBLE_POS_X +
                   (evening ? Tando::Layout().MAINMENU_QUORLS_SPEECH_BUBBLE_OFFSET_X : 0);
    const int by = Tando::Layout().MAINMENU_SPEECH_BUBBLE_POS_Y +
                   (evening ? Tando::Layout().MAINMENU_QUORLS_SPEECH_BUBBLE_OFFSET_Y : 0);
    Image* bubble = evening ? Res().IMAGE_MM_QUORLS_SPEECHBUBBLE : Res().IMAGE_MM_SPEECHBUBBLE;
    // Only the picture is lowered by 10; the text box below is measured from by itself, so moving
    // one does not move the other.
    if (bubble)
        g->DrawImage(bubble, bx, by + 10);
    const TRect<int> r(bx + Tando::Layout().MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_X,
                       by + Tando::Layout().MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_Y,
                       Tando::Layout().MAINMENU_SPEECHBUBBLE_WELCOMETEXT_W,
                       Tando::Layout().MAINMENU_SPEECHBUBBLE_WELCOMETEXT_H);
    PlayerInfo* profile = mApp ? mApp->CurProfile() : nullptr;
    // With no profile, no name or no font the bubble stays without a greeting.
    if (!profile || profile->mName.empty() || !Res().FONT_SMALL)
        return;
    const std::wstring line1 =
        MainMenuNeverPlayed(profile) ? Text(mApp, 315, L"Welcome to Zindle,") : Text(mApp, 316, L"Welcome Back,");
    g->SetColor(Color(0x86, 0x06, 0x5D, alpha));
    g->SetFont(Res().FONT_SMALL);
    // An application setting that shifts the first line sideways, 0 by default; the second line
    // stays centred.
    const int extra = mApp ? mApp->GetInteger("MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSETX", 0) : 0;
    // The first line sits one font height below the box's top and the second another height plus 4
    // further down: with the top at 100 and a font 14 high, at 114 and 132.
    const int y1 = r.mY + Res().FONT_SMALL->GetHeight();
    g->DrawString(line1, r.mX + (r.mWidth - Res().FONT_SMALL->StringWidth(line1)) / 2 + extra, y1);
    // The name is widened to match the menu's wide texts, and the closing mark comes from the text
    // table so that a translation can replace it.
    const std::wstring line2 = PlayerFile::WidenName(profile->mName) + Text(mApp, 317, L"!");
    g->DrawString(line2, r.mX + (r.mWidth - Res().FONT_SMALL->StringWidth(line2)) / 2,
                  y1 + Res().FONT_SMALL->GetHeight() + 4);
}

} // namespace Tando
