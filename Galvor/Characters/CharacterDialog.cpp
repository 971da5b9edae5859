/*
 * Runs the screen on which players pick their characters and, in an ordinary duel, whether the
 * opponent is a friend or the computer and at what level. The constructor swaps in the select
 * pictures, builds all widgets and preselects from the profile or the challenge. Presses on the
 * grid write into the slot of mSelected that mChooser names, and releasing NEXT or DONE moves an
 * ordinary duel from the opponent page to player one's grid and then to player two's. The last
 * release saves to the profile, has the board apply it, swaps the pictures back and closes the
 * dialog. A single fade value, stepped in Update, dims widgets and drawing alike.
 */
#include "Galvor/Characters/CharacterDialog.h"

#include <algorithm>

#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/OpponentInfo.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// Resource ids of the large portraits (entries 0-11) and the power sounds
// (characters 0-10).
constexpr int FIRST_PORTRAIT_ID = 108;
constexpr int FIRST_POWER_SOUND_ID = 604;

std::wstring Text(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

// The fraction is cut off, not rounded: a fade of 0.25 on a scale of 255 gives 63.
int Alpha(float fade, float scale)
{
    return static_cast<int>(fade * scale);
}

// Null without a host, so callers must test the result before loading or deleting a group.
ResourceManager* Resources(const PlayHost* host)
{
    return host ? host->ResourceMgr() : nullptr;
}

// Whether the profile has reached a stage whose character is this one, in
// either pack (the second pack's stages count from 11).
bool ProfileUnlocked(const PlayerInfo* profile, int character)
{
    if (!profile)
        return false;
    // The bound is inclusive, so a profile with a highest stage of 0 still has the character of
    // stage 0.
    for (int s = 0; s <= profile->mPacks[0].mMaxStage; ++s)
        if (GetCharacterForStage(s, 0) == character)
            return true;
    // A highest stage of 11 tests only stage 0 of the second pack, and 13 tests stages 0 to 2.
    for (int s = 0; s <= profile->mPacks[1].mMaxStage - 11; ++s)
        if (GetCharacterForStage(s, 1) == character)
            return true;
    return false;
}

} // namespace

// Works without a board, host or profile: each is tested before use, and what depends on it falls
// back or is left out.
CharacterDialog::CharacterDialog(PlayField* board)
    : GalvorDialog(DIALOG_ID, false, L"", L"", Text(39, L""), ButtonsNone),
      mHost(board ? board->GetHost() : nullptr),
      mBoard(board),
      mCharacterMgr(nullptr),
      mPlayerInfo(nullptr)
{
    static const int titleIds[12] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 598, 50};
    static const wchar_t* const titles[12] = {L"Super Guide", L"Multiball",   L"Pyramid",      L"Space Blast",
                                              L"Flippers",    L"Spooky Ball", L"Flower Power", L"Lucky Spin",
                                              L"Fireball",    L"Zen Ball",    L"Electrobolt",  L"Random"};
    // The index is the character's number, the same one that the grid buttons, portraits and
    // selections use. The ids do not run on evenly, hence the table.
    for (int i = 0; i < 12; ++i)
        mPowerTitles[i] = Text(titleIds[i], titles[i]);

    ResourceManager* resources = Resources(mHost);
    if (resources) {
        // Unless the story screen still shows them, the in-game characters
        // make room for the select pictures.
        resources->DeleteResources("CharInGame");
        // Loading is skipped when the group is already there. A failure to load or to extract is
        // reported, and construction goes on, which is why the pictures are tested for null
        // wherever they are used.
        if (!resources->IsGroupLoaded("CharSelect") &&
            (!resources->LoadResources("CharSelect") || !ExtractCharSelectResources(resources, true)))
            mHost->ReportResourceError();
    }
    mCharacterMgr = mHost ? mHost->Characters() : (board ? board->GetCharacterMgr() : nullptr);
    mPlayerInfo = mHost ? mHost->Profile() : nullptr;

    LogicMgr* rules = board ? board->GetLogicMgr() : nullptr;
    mDuel = rules && rules->IsDuel();
    // mDuel is true only if there is a board to supply the rules, so board needs no test of its
    // own here.
    mChallengeDuel = mDuel && board->GetGameMode() == GameMode::Challenge;
    mHeader = !mDuel || mChallengeDuel ? Text(52, L"Choose Character") : Text(51, L"Select Opponent");

    Image* blue = Res().IMAGE_MM_BUTTON_BLUE;
    mNextButton = MakeButton(NEXT_ID, this, Text(1012, L"NEXT"), blue);
    mDoneButton = MakeButton(DONE_ID, this, Text(1013, L"DONE"), blue);
    for (GalvorButton* button : {mNextButton, mDoneButton}) {
        if (blue) {
            const int w = blue->GetWidth();
            // The picture holds two button states, one above the other: the upper half serves for
            // normal and hover, the lower half for pressed. Without the picture the buttons keep
            // the size they were made with.
            const int h = blue->GetHeight() / 2;
            button->mNormalRect = button->mOverRect = TRect<int>(0, 0, w, h);
            button->mDownRect = TRect<int>(0, h, w, h);
            button->Resize(0, 0, w, h);
        }
    }
    mNextButton->SetVisible(mDuel);
    mDoneButton->SetVisible(!mDuel);
    AddWidget(mNextButton);
    AddWidget(mDoneButton);
    mWidth = Tando::Layout().SCREEN_WIDTH;

    Image* grid = Res().IMAGE_CHR_CHARACTERS;
    const int w = grid ? grid->GetCelWidth() : 0;
    const int h = grid ? grid->GetCelHeight() : 0;
    for (int i = 0; i < 12; ++i) {
        // Seven characters stand in the first row and five in the second, so button 9 falls in row
        // 1, column 2.
        const int row = i < 7 ? 0 : 1;
        const int column = i < 7 ? i : i - 7;
        // The button's id is the character's number, which lets ButtonPress store the id directly
        // as the selection.
        GalvorButton* button = MakeButton(i, this, L"", nullptr);
        // The button only takes the clicks; Draw paints its picture, its shadow and its frame.
        button->SetDraw(false);
        button->Resize(25 + column * (w + Tando::Layout().CHAR_DIALOG_CHAR_BUTTON_SPACE_X),
                       Tando::Layout().CHAR_DIALOG_CHAR_BUTTON_Y +
                           row * (h + Tando::Layout().CHAR_DIALOG_CHAR_BUTTON_SPACE_Y),
                       w, h);
        // Characters not yet unlocked cannot be clicked, while the random entry is open to
        // everyone.
        button->SetDisabled(i != RANDOM && !ProfileUnlocked(mPlayerInfo, i));
        // An ordinary duel opens on the opponent page. ButtonDepress recognises that page by the
        // grid being hidden, so this visibility also serves as state.
        if (mDuel && !mChallengeDuel)
            button->SetVisible(false);
        mCharButtons[i] = button;
        AddWidget(button);
    }
    const int sixthX = 25 + 5 * (w + Tando::Layout().CHAR_DIALOG_CHAR_BUTTON_SPACE_X);
    // Centres the button under the sixth and seventh columns, before the layout's extra offset.
    // With cells 80 wide and gaps of 10, the two columns start at 475 and span 170; a button 100
    // wide then starts at 475 + 35 = 510.
    const int nextX = (2 * w + Tando::Layout().CHAR_DIALOG_CHAR_BUTTON_SPACE_X - mNextButton->Width()) / 2 + sixthX +
                      Tando::Layout().CHAR_DIALOG_DUEL_NEXT_BUTTON_EXTRA_OFFSET_X;
    mNextButton->Resize(nextX, Tando::Layout().CHAR_DIALOG_NEXT_BUTTON_Y, mNextButton->Width(), mNextButton->Height());
    // Same place and size as NEXT, because the one replaces the other where it stands.
    mDoneButton->Resize(nextX, Tando::Layout().CHAR_DIALOG_NEXT_BUTTON_Y, mNextButton->Width(), mNextButton->Height());
    mNextButton->Blink(GalvorButton::BLINK_UNTIL_PRESSED, true);
    mDoneButton->Blink(GalvorButton::BLINK_UNTIL_PRESSED, true);

    static const int checkTexts[6] = {53, 54, 55, 56, 57, 58};
    static const wchar_t* const checkDefaults[6] = {L"Play a Friend", L"Play Computer", L"Easy",
                                                    L"Normal",        L"Hard",          L"Master"};
    for (int i = 0; i < 6; ++i) {
        // The first two boxes form one group and the four levels another. All six are made even
        // when they stay hidden, since other methods read and set them without a null test.
        mChecks[i] = MakeRadioButton(i, this, Text(checkTexts[i], checkDefaults[i]), i < 2 ? 0 : 1);
        if (i < 2) {
            mChecks[i]->Resize(Tando::Layout().CHAR_DIALOG_OPP_CHECK_X,
                               i == 0 ? Tando::Layout().CHAR_DIALOG_OPP_CHECK1_Y
                                      : Tando::Layout().CHAR_DIALOG_OPP_CHECK2_Y,
                               Tando::Layout().CHAR_DIALOG_OPP_CHECK_W, mChecks[i]->Height());
        } else {
            mChecks[i]->Resize(Tando::Layout().CHAR_DIALOG_DIFF_CHECK_X,
                               Tando::Layout().CHAR_DIALOG_DIFF_CHECK_Y +
                                   (i - 2) * Tando::Layout().CHAR_DIALOG_DIFF_CHECK_GAP_Y,
                               Tando::Layout().CHAR_DIALOG_DIFF_CHECK_W, mChecks[i]->Height());
        }
        mChecks[i]->SetVisible(mDuel && !mChallengeDuel);
        AddWidget(mChecks[i]);
    }

    if (mChallengeDuel) {
        // The challenge's fixed opponent; none named gives the first
        // character at the normal level.
        const OpponentInfo* opponent =
            board && board->GetTrophy() ? board->GetTrophy()->GetOpponentInfo(board->ChallengeLevel()) : nullptr;
        const int opponentCharacter = opponent ? opponent->mCharacter : 0;
        const int opponentLevel = opponent ? opponent->mDifficulty : 0;
        mChecks[CHECK_COMPUTER]->mChecked = true;
        // Here a level outside -1 to 1 counts as master, whereas an unknown level from the
        // profile, in the branch below, counts as normal.
        const int level = opponentLevel == -1  ? CHECK_EASY
                          : opponentLevel == 0 ? CHECK_NORMAL
                          : opponentLevel == 1 ? CHECK_HARD
                                               : CHECK_MASTER;
        mChecks[level]->mChecked = true;
        for (GalvorCheckbox* check : mChecks)
            check->SetDisabled(true);
        // Without a profile this stays -1, which makes SaveDetails return without saving.
        mSelected[0] = mPlayerInfo ? mPlayerInfo->mSelCharacter : -1;
        mSelected[1] = opponentCharacter;
        // Only player one chooses in a challenge, so there is no second page and DONE shows from
        // the start.
        mNextButton->SetVisible(false);
        mDoneButton->SetVisible(true);
    } else if (mPlayerInfo) {
        const int skill = mPlayerInfo->mComputerSkill;
        mChecks[mPlayerInfo->mComputerPlayer ? CHECK_COMPUTER : CHECK_FRIEND]->mChecked = true;
        mChecks[skill == -1  ? CHECK_EASY
                : skill == 1 ? CHECK_HARD
                : skill == 2 ? CHECK_MASTER
                             : CHECK_NORMAL]
            ->mChecked = true;
        // Must follow the two lines that set the boxes, because it reads the computer box to
        // decide whether the levels show.
        SyncDifficultyVisibility();
        const int stored[2] = {mPlayerInfo->mSelCharacter, mPlayerInfo->mPlayer2Character};
        // A stored character that is out of range or not unlocked in this profile falls back to
        // character 0.
        for (int p = 0; p < 2; ++p)
            mSelected[p] = stored[p] >= 0 && stored[p] <= RANDOM && CanSelectCharacter(stored[p]) ? stored[p] : 0;
    }
}

// Releases the select pictures here as well, for a dialog that goes away without passing through
// the last step of ButtonDepress.
CharacterDialog::~CharacterDialog()
{
    if (ResourceManager* resources = Resources(mHost))
        resources->DeleteResources("CharSelect");
    RemoveAllWidgets(true, false);
}

int CharacterDialog::GetPreferredHeight(int /*width*/)
{
    return Tando::Layout().SCREEN_HEIGHT;
}

void CharacterDialog::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
}

// The levels matter only against the computer, so they show only while that box is checked.
// Outside a duel they were created hidden and stay so.
void CharacterDialog::SyncDifficultyVisibility()
{
    if (!mDuel)
        return;
    const bool computer = mChecks[CHECK_COMPUTER]->mChecked;
    for (int i = CHECK_EASY; i <= CHECK_MASTER; ++i)
        mChecks[i]->SetVisible(computer);
}

// Without a profile only the random entry can be chosen.
bool CharacterDialog::CanSelectCharacter(int i)
{
    return i == RANDOM || (mPlayerInfo && ProfileUnlocked(mPlayerInfo, i));
}

// Stops what is playing first, so quick clicks through the grid do not pile up sounds. Character 3
// plays sound 607; an id that is neither a character nor the random entry only brings silence.
void CharacterDialog::PlayCharacterSound(int i)
{
    const GameServices& services = mHost ? mHost->Services() : GetGameServices();
    services.StopSounds();
    if (i >= 0 && i <= 10)
        services.PlaySound(GetSoundById(FIRST_POWER_SOUND_ID + i));
    else if (i == RANDOM)
        services.PlaySound(Res().SOUND_LEVELDONE);
}

void CharacterDialog::ApplyFade()
{
    const float a = mFade * mFade;
    const int alpha = Alpha(mFade, 255.0f);
    auto setAlpha = [alpha](Widget* widget) {
        for (Color& colour : widget->mColors)
            colour.mAlpha = alpha;
    };
    mNextButton->SetFadeAlpha(a);
    mDoneButton->SetFadeAlpha(a);
    setAlpha(this);
    setAlpha(mNextButton);
    setAlpha(mDoneButton);
    for (GalvorCheckbox* check : mChecks) {
        check->SetFadeAlpha(a);
        setAlpha(check);
    }
}

void CharacterDialog::Update()
{
    const float before = mFade;
    // Moves by 0.05 per update, down to 0.25 while mIsDown is set and back up to 1 afterwards, so
    // a full change takes about 15 updates.
    mFade = mIsDown ? std::max(0.25f, mFade - 0.05f) : std::min(1.0f, mFade + 0.05f);
    // At either limit the clamp returns the same constant again, so the exact comparison holds and
    // the colours are not rewritten on every update.
    if (mFade != before)
        ApplyFade();
    GalvorDialog::Update();
}

void CharacterDialog::ButtonPress(int id, int /*clickCount*/)
{
    GalvorDialog::ButtonPress(id);
    // No choice is accepted while the dialog is scrolling, when the widgets are not yet at their
    // places.
    if (IsScrolling())
        return;
    // Checks the unlocking again instead of relying on the disabled button. Only the current
    // chooser's slot changes.
    if (id == RANDOM || (id >= 0 && id < RANDOM && CanSelectCharacter(id)))
        mSelected[mChooser] = id;
    // Runs for NEXT and DONE too, which cuts off a character's sound still playing from the last
    // choice.
    PlayCharacterSound(id);
}

// Acts on NEXT and DONE alone and advances one page per release. An ordinary duel needs three
// releases to finish; a challenge duel or a single game needs one.
void CharacterDialog::ButtonDepress(int id)
{
    if (IsScrolling() || (id != NEXT_ID && id != DONE_ID))
        return;
    WidgetMover* mover = mHost ? mHost->Mover() : nullptr;
    // A hidden grid means that the opponent page is up: its boxes leave and the grid comes in. A
    // challenge duel shows the grid from the start and never enters here.
    if (mDuel && !mCharButtons[0]->mVisible) {
        for (GalvorCheckbox* check : mChecks) {
            // Without a mover the boxes vanish at once and the grid appears without sliding.
            if (mover)
                mover->ScrollOff(check, WIDGET_SCROLL_LEFT, false);
            else
                check->SetVisible(false);
        }
        for (GalvorButton* button : mCharButtons) {
            button->SetVisible(true);
            if (mover)
                mover->ScrollOn(button, WIDGET_SCROLL_LEFT);
        }
        mHeader = Text(61, L"Select Player One");
        return;
    }
    if (mDuel && mChooser == 0 && !mChallengeDuel) {
        mHeader = Text(62, L"Select Player Two");
        mNextButton->SetVisible(false);
        mDoneButton->SetVisible(true);
        // From here on ButtonPress writes player two's slot, and player one's choice is kept.
        mChooser = 1;
        return;
    }
    // Saved before the board is released, so the new characters have been handed to it before the
    // overlay's colour is updated further down.
    SaveDetails();
    if (mBoard)
        mBoard->SetDialogUp(false);
    if (ResourceManager* resources = Resources(mHost)) {
        // The reverse of the constructor's swap: the select pictures go first, then the in-game
        // ones are loaded unless they are already there.
        resources->DeleteResources("CharSelect");
        if (!resources->IsGroupLoaded("CharInGame") &&
            (!resources->LoadResources("CharInGame") || !ExtractCharInGameResources(resources, true)))
            mHost->ReportResourceError();
    }
    if (mBoard) {
        // The keyboard focus goes back to the board, if the board is still attached to a widget
        // manager.
        if (mBoard->mManager)
            mBoard->mManager->SetFocus(mBoard);
        if (mBoard->GetOverlay())
            mBoard->GetOverlay()->UpdateInterfaceColor();
    }
    // Last: the application deletes the dialog after this step. Closed while
    // the opponent page's boxes or the grid still slide, they leave the mover
    // first: it must not step them once they are deleted. (The application's
    // own teardown clears the mover before it deletes what is left.)
    if (mover) {
        for (GalvorCheckbox* check : mChecks)
            mover->RemoveWidget(check);
        for (GalvorButton* button : mCharButtons)
            mover->RemoveWidget(button);
    }
    if (mHost)
        mHost->CloseDialog(this);
}

// Clears the other boxes of the same group and leaves the checked box's own state alone. Changing
// the opponent also shows or hides the levels.
void CharacterDialog::CheckboxChecked(int id, bool /*checked*/)
{
    if (id == CHECK_FRIEND || id == CHECK_COMPUTER) {
        mChecks[id == CHECK_FRIEND ? CHECK_COMPUTER : CHECK_FRIEND]->mChecked = false;
        SyncDifficultyVisibility();
    } else if (id >= CHECK_EASY && id <= CHECK_MASTER) {
        for (int i = CHECK_EASY; i <= CHECK_MASTER; ++i)
            if (i != id)
                mChecks[i]->mChecked = false;
    }
}

void CharacterDialog::SaveDetails()
{
    // Without a profile, or with a needed choice still at -1, nothing is saved and the board is
    // not told to apply anything.
    if (mSelected[0] == -1 || (mDuel && mSelected[1] == -1) || !mPlayerInfo)
        return;
    // A challenge's opponent comes from the challenge, so only player one's character is stored
    // and the profile's own duel settings survive.
    if (!mDuel || mChallengeDuel) {
        mPlayerInfo->SetSelCharacter(mSelected[0]);
    } else {
        const bool computer = mChecks[CHECK_COMPUTER]->mChecked;
        // Uses the same scale the constructor reads back: -1 easy, 0 normal, 1 hard, 2 master.
        // With no level checked, normal is stored.
        int level = 0;
        if (mChecks[CHECK_EASY]->mChecked)
            level = -1;
        else if (mChecks[CHECK_HARD]->mChecked)
            level = 1;
        else if (mChecks[CHECK_MASTER]->mChecked)
            level = 2;
        mPlayerInfo->SetComputerPlayer(computer);
        mPlayerInfo->SetComputerSkill(level);
        // The second player's name is replaced on each save by the default text for a computer or
        // a friend.
        mPlayerInfo->SetPlayer2Name(WStringToString(computer ? Text(569, L"Computer") : Text(570, L"Player 2")));
        mPlayerInfo->SetSelCharacters(mSelected[0], mSelected[1]);
    }
    // The board applies the profile: both characters, a random one drawn
    // anew, and the computer's skill.
    if (mBoard)
        mBoard->SyncCharacterOptions(true);
}

void CharacterDialog::Draw(Graphics* g)
{
    const TRect<int> rect(0, 0, mWidth, mHeight);
    const bool faded = mFade < 1.0f;
    // The shift binds before the OR, so the alpha lands in the top byte above the colour. At a
    // fade of 0.5 the first colour carries 32 and the second 127.
    DrawDialogFill(g, rect, faded ? (0x120952 | Alpha(mFade, 64.0f) << 24) : 0x120952,
                   faded ? (0x170B64 | Alpha(mFade, 255.0f) << 24) : 0x170B64);
    // The dark band under the grid lies behind the portraits, which stand
    // down into it.
    g->SetColor(Color(0, Alpha(mFade, 80.0f)));
    // The band's own height runs past the screen's bottom: it stops there.
    g->FillRect(0, Tando::Layout().CHAR_DIALOG_LINE_FILL_Y, mWidth,
                std::min(Tando::Layout().CHAR_DIALOG_LINE_FILL_H,
                         std::max(0, mHeight - Tando::Layout().CHAR_DIALOG_LINE_FILL_Y)));
    // Three strips stacked upwards from the band's top edge, each fainter than the one below, so
    // that the band ends softly.
    const float lineAlphas[3] = {70.0f, 30.0f, 10.0f};
    for (int i = 0; i < 3; ++i) {
        g->SetColor(Color(0, Alpha(mFade, lineAlphas[i])));
        g->FillRect(0, Tando::Layout().CHAR_DIALOG_LINE_FILL_Y - (i + 1) * Tando::Layout().CHAR_DIALOG_LINE_LINE_H,
                    mWidth, Tando::Layout().CHAR_DIALOG_LINE_LINE_H);
    }
    // The portraits are tinted only while fading; at full strength they are drawn as they are.
    g->SetColorizeImages(faded);
    g->SetColor(Color(0xFFFFFF, faded ? Alpha(mFade, 255.0f) : 255));
    if (mDuel) {
        DrawLeftCharacter(g, mSelected[0]);
        DrawRightCharacter(g, mSelected[1]);
        if (Res().IMAGE_16_VS)
            g->DrawImage(Res().IMAGE_16_VS, Tando::Layout().CHAR_DIALOG_CHAR_SEL_VS_X,
                         Tando::Layout().CHAR_DIALOG_CHAR_SEL_VS_Y);
    } else {
        DrawCharacterInfo(g, mSelected[0]);
    }

    // Tinting is switched on for the frame and the grid, with white so that only the alpha has an
    // effect. The frame is drawn after the portraits and therefore covers their edges.
    g->SetColor(Color(0xFFFFFF, Alpha(mFade, 255.0f)));
    g->SetColorizeImages(true);
    if (Res().IMAGE_DLG_DIALOGBOX)
        g->DrawImageBox(rect, Res().IMAGE_DLG_DIALOGBOX);
    if (Res().FONT_OVERLOAD24GRAD1) {
        g->SetFont(Res().FONT_OVERLOAD24GRAD1);
        WriteCenteredLine(g, Tando::Layout().DIALOG_HEADER_FONT_OFFSET_Y, mHeader);
    }
    for (int i = 0; i < 12; ++i) {
        GalvorButton* button = mCharButtons[i];
        // Visibility is tested by hand because the buttons do not draw themselves; on the opponent
        // page this leaves the grid out.
        if (!button->mVisible)
            continue;
        Image* cels = button->mDisabled ? Res().IMAGE_CHR_CHARACTERSHADOWS : Res().IMAGE_CHR_CHARACTERS;
        if (cels)
            g->DrawImageCel(cels, button->Left(), button->Top(), i);
        // The yellow frame follows the player now choosing, so it moves to player two's character
        // once mChooser is 1.
        if (mSelected[mChooser] == i && Res().IMAGE_CHARSEL_13_YELLOWFRAME)
            g->DrawImageBox(TRect<int>(button->Left(), button->Top(), button->Width(), button->Height()),
                            Res().IMAGE_CHARSEL_13_YELLOWFRAME);
    }
    g->SetColorizeImages(false);
    // The number marks belong on top of the grid, so they are left to DrawOverlay.
    DeferOverlay(0);
}

void CharacterDialog::DrawOverlay(Graphics* g)
{
    const bool faded = mFade < 1.0f;
    if (faded) {
        g->SetColorizeImages(true);
        // The marks nearly vanish as soon as a fade begins: at 0.95 their alpha is only 9.
        g->SetColor(Color(0xFFFFFF, Alpha(mFade, 10.0f)));
    }
    if (mDuel && !mChallengeDuel) {
        for (int i = 0; i < 12; ++i) {
            GalvorButton* button = mCharButtons[i];
            if (!button->mVisible)
                continue;
            const int x = button->Left();
            const int y = button->Top();
            if (mSelected[0] == i && Res().IMAGE_CHARSEL_14_ONE)
                g->DrawImage(Res().IMAGE_CHARSEL_14_ONE, x + Tando::Layout().CHAR_DIALOG_CHAR_SEL_1_X,
                             y + Tando::Layout().CHAR_DIALOG_CHAR_SEL_1_Y);
            // Player two's preset character gets no mark until that player's turn, so it is not
            // taken for a choice already made.
            if (mChooser > 0 && mSelected[1] == i && Res().IMAGE_CHARSEL_15_TWO)
                g->DrawImage(Res().IMAGE_CHARSEL_15_TWO, x + Tando::Layout().CHAR_DIALOG_CHAR_SEL_2_X,
                             y + Tando::Layout().CHAR_DIALOG_CHAR_SEL_2_Y);
        }
    }
    g->SetColorizeImages(false);
}

void CharacterDialog::DrawLeftCharacter(Graphics* g, int i)
{
    // A selection of -1 means that none has been made, and nothing is drawn.
    if (i < 0 || i > RANDOM)
        return;
    Image* portrait = GetImageById(FIRST_PORTRAIT_ID + i);
    if (!portrait)
        return;
    // The clip is put back at the end, since the rest of the dialog is drawn with the same
    // graphics object.
    const TRect<int> saved = g->mClipRect;
    g->ClipRect(Tando::Layout().CHAR_DIALOG_CHAR_SEL_CLIP_X, 0,
                Tando::Layout().SCREEN_WIDTH - Tando::Layout().CHAR_DIALOG_CHAR_SEL_CLIP_X,
                Tando::Layout().SCREEN_HEIGHT - Tando::Layout().CHAR_DIALOG_CHAR_SEL_CLIP_Y);
    // The question mark has no offsets of its own; it stands where the
    // first character does.
    const int entry = i < RANDOM ? i : 0;
    g->DrawImage(portrait, Tando::Layout().CHARACTER_IMAGE_DUEL_OFFSET_X[entry],
                 Tando::Layout().CHARACTER_IMAGE_DUEL_OFFSET_Y[entry]);
    g->SetClipRect(saved);
}

void CharacterDialog::DrawRightCharacter(Graphics* g, int i)
{
    if (i < 0 || i > RANDOM)
        return;
    Image* portrait = GetImageById(FIRST_PORTRAIT_ID + i);
    if (!portrait)
        return;
    const TRect<int> saved = g->mClipRect;
    // Keeps the margin free on both sides: the width loses it twice, once for the shifted start
    // and once for the right edge.
    g->ClipRect(Tando::Layout().CHAR_DIALOG_CHAR_SEL_CLIP_X, 0,
                Tando::Layout().SCREEN_WIDTH - 2 * Tando::Layout().CHAR_DIALOG_CHAR_SEL_CLIP_X,
                Tando::Layout().SCREEN_HEIGHT - Tando::Layout().CHAR_DIALOG_CHAR_SEL_CLIP_Y);
    const int entry = i < RANDOM ? i : 0;
    // Measured from the right edge, so the same offsets place the portrait symmetrically to the
    // left one: a width of 800, a portrait of 300 and an offset of 20 give x = 480. The question
    // mark is not mirrored, as it would read backwards.
    g->DrawImageMirror(portrait, mWidth - portrait->GetWidth() - Tando::Layout().CHARACTER_IMAGE_DUEL_OFFSET_X[entry],
                       Tando::Layout().CHARACTER_IMAGE_DUEL_OFFSET_Y[entry], i < RANDOM);
    g->SetClipRect(saved);
}

// Draws the single-player view: the portrait with name, power title and description. The portrait
// comes before the font test, so a missing font costs only the text.
void CharacterDialog::DrawCharacterInfo(Graphics* g, int i)
{
    if (i < 0 || i > RANDOM)
        return;
    // These random texts also remain in place for a character when there is no character manager
    // to ask.
    std::wstring name = Text(59, L"Random");
    std::wstring desc = Text(60, L"Choose a random character.");
    if (i < RANDOM && mCharacterMgr) {
        name = mCharacterMgr->GetCharacterName(i);
        desc = mCharacterMgr->GetCharacterDesc(i);
    }
    DrawLeftCharacter(g, i);
    Font* nameFont = Res().FONT_OVERLOAD16OUTLINE;
    Font* textFont = Res().FONT_OVERLOAD12OUTLINE;
    if (!nameFont || !textFont)
        return;
    const int alpha = Alpha(mFade, 255.0f);
    g->SetColor(Color(0xFFFFFF, alpha));
    g->SetFont(nameFont);
    // Strings are placed by their baseline, so the ascent is added to bring the top of the name to
    // the top of the rectangle.
    int y = Tando::Layout().CHAR_DIALOG_INFO_RECT_Y + nameFont->GetAscent();
    g->DrawString(name, Tando::Layout().CHAR_DIALOG_INFO_RECT_X, y);
    y += nameFont->GetMaxCharHeight();
    g->SetFont(textFont);
    // The random entry shows no power title, yet its description starts at the same height as for
    // the others.
    if (i < RANDOM) {
        g->SetColor(Color(GetColorForCharacter(i, 0, false), alpha));
        g->DrawString(mPowerTitles[i], Tando::Layout().CHAR_DIALOG_INFO_RECT_X, y);
    }
    g->SetColor(Color(0xFFFFFF, alpha));
    // The height passed below is what remains of the rectangle: one at y 100 with height 200 and
    // text from 160 leaves 140, so the bottom stays at 300.
    const int top = y + Tando::Layout().CHAR_DIALOG_INFO_END_GAP_Y;
    WriteWordWrapped(
        g,
        TRect<int>(Tando::Layout().CHAR_DIALOG_INFO_RECT_X, top, Tando::Layout().CHAR_DIALOG_INFO_RECT_W,
                   Tando::Layout().CHAR_DIALOG_INFO_RECT_Y + Tando::Layout().CHAR_DIALOG_INFO_RECT_H - top),
        desc, -1, -1);
}

} // namespace Tando
