// The launcher's back plate through the application on the generated bundle:
// each of the eleven characters, chosen in the character dialog before a
// quick play level, stands its launcher on its own skin's plate (the pixels
// that go when that plate's picture is taken away), round and centred on the
// point the launcher turns about; a game continued from its save keeps it;
// a replay shows the plate of the character it was played with; and a
// duel's turn passing to the other player's character brings that
// character's plate. A picture of the eleven launchers on their plates is
// written.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Characters/CharacterDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/ResourceSlots.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "support/GalvorAppStaging.h"
#include "support/PixelChange.h"
#include "support/PlayBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelChange;
using TandoTest::PixelImage;

namespace {

constexpr int PLATE_CHARACTERS = 11;

// The skin a character's game wears: "IP" for the first, "IP_<n>" after.
std::string PlateSkin(int character)
{
    return character == 0 ? std::string("IP") : "IP_" + std::to_string(character);
}

// The handle of the skin's back plate picture.
Image*& PlateHandle(int character)
{
    const int id = GetIdByStringId(("IMAGE_" + PlateSkin(character) + "_SHOOTERBACK").c_str());
    return Res().*gResources[id].mImage;
}

class LauncherPlate : public TandoTest::PlayBundleTest {
protected:
    void SetUp() override
    {
        PlayBundleTest::SetUp();
        if (HasFatalFailure())
            return;
        // Both adventures won: the dialog offers every character.
        mProfile->mPacks[0].mMaxStage = 10;
        mProfile->mPacks[1].mMaxStage = 22;
        mProfile->mShowDuelRules = false;
        mProfile->mComputerPlayer = false;
    }

    static CharacterDialog* Chooser()
    {
        return dynamic_cast<CharacterDialog*>(sApp->GetDialog(CharacterDialog::DIALOG_ID));
    }

    // The first level picked on the level screen, as its PLAY starts it.
    static Board* StartLevel(GameMode mode)
    {
        sApp->SetGameMode(mode);
        sApp->SetCurStage(0);
        sApp->SetCurLevel(0);
        sApp->SetCurLevelInfo(sApp->FindCurLevelInfo());
        sApp->ShowBoard({.reset = true, .dream = false, .loaded = false});
        return sApp->CurBoard();
    }

    // Until the character dialog is up and nothing of it slides.
    static bool ChooserAtRest()
    {
        return RunUntil([] {
            CharacterDialog* chooser = Chooser();
            return chooser != nullptr && !chooser->IsScrolling() && sApp->Mover()->mMovingWidgets.empty();
        });
    }

    // A tap on the character's picture, then on the button that goes on.
    static void Choose(int character, int onward)
    {
        Chooser()->ButtonPress(character, 1);
        Chooser()->ButtonDepress(onward);
        sApp->ProcessSafeDeleteList();
    }

    // Through the level's intro, if it has one, to the aim.
    static bool IntroToAim()
    {
        return RunUntil(
            [] {
                PressIntroOn();
                return IsAiming();
            },
            6000);
    }

    // What goes when the skin's plate picture is taken away: from the whole
    // screen (*shown, with it), and from the launcher's back layer drawn
    // alone on black without the launcher, where the plate shows whole.
    struct PlateDrawn {
        PixelChange onScreen, alone;
    };
    PlateDrawn DrawPlate(Board& board, int character, PixelImage* shown)
    {
        Image*& plate = PlateHandle(character);
        Image* const kept = plate;
        Image* const launcher = Res().IMAGE_IP_SHOOTER;
        const auto backLayer = [&board] {
            sGL->MakeMainFrameBufferCurrent();
            Tando::BeginFrame();
            Graphics g;
            g.SetColor(Color(0, 0, 0));
            g.FillRect(0, 0, 1024, 768);
            board.GetCharacterMgr()->DrawBack(&g, &g, &board);
            Tando::FlushGraphics();
            return sGL->ReadLogicalImage();
        };
        *shown = DrawScreen();
        Res().IMAGE_IP_SHOOTER = nullptr;
        const PixelImage alone = backLayer();
        plate = nullptr;
        const PixelImage bare = backLayer();
        Res().IMAGE_IP_SHOOTER = launcher;
        const PixelImage without = DrawScreen();
        plate = kept;
        return {TandoTest::ChangedPixels(*shown, without), TandoTest::ChangedPixels(alone, bare)};
    }

    // The plate of the character in play: on the screen, about the point the
    // launcher turns on (the figure stands over much of it); alone, a round
    // socket centred there. The skins of the others are not loaded.
    void ExpectPlateOf(int character, PixelImage* shown)
    {
        SCOPED_TRACE(testing::Message() << "character " << character);
        Board* board = sApp->CurBoard();
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->GetCharacterMgr()->GetCurCharacter(), character);
        for (int other = 0; other < PLATE_CHARACTERS; ++other)
            EXPECT_EQ(sApp->mResourceManager->IsGroupLoaded(PlateSkin(other)), other == character) << other;
        ASSERT_NE(PlateHandle(character), nullptr) << "the skin's plate is not bound";
        const PlateDrawn plate = DrawPlate(*board, character, shown);
        const double k = 768.0 / 600.0;
        const double pivotX = (board->BoardRect().mX + board->GetGun()->GetXPos()) * k;
        const double pivotY = (board->BoardRect().mY + board->GetGun()->GetYPos()) * k;
        const PixelChange& seen = plate.onScreen;
        const PixelChange& socket = plate.alone;
        std::cout << "character " << character << ": " << seen.count << " px of its plate on the screen, " << seen.left
                  << "," << seen.top << " to " << seen.right << "," << seen.bottom << "; alone " << socket.count
                  << " px, " << socket.left << "," << socket.top << " to " << socket.right << "," << socket.bottom
                  << "; pivot " << pivotX << "," << pivotY << "\n";
        ASSERT_GT(seen.count, 1000) << "no plate behind the launcher";
        EXPECT_TRUE(seen.Inside(static_cast<int>(pivotX) - 50, static_cast<int>(pivotY) - 50,
                                static_cast<int>(pivotX) + 50, static_cast<int>(pivotY) + 50));
        ASSERT_GT(socket.count, 5000) << "no whole plate in the back layer";
        EXPECT_NEAR(socket.right - socket.left, socket.bottom - socket.top, 2) << "the socket is round";
        EXPECT_NEAR(socket.CentreX(), pivotX, 1.5);
        EXPECT_NEAR(socket.CentreY(), pivotY, 1.5);
    }

    static bool Fire()
    {
        sApp->CurBoard()->ButtonPress(2);
        sApp->CurBoard()->ButtonDepress(2);
        return RunUntil([] { return Rules()->State() != LOGICSTATE_PRESHOT; }, 200);
    }
};

TEST_F(LauncherPlate, EachCharacterChosenStandsOnItsOwnSkinsPlate)
{
    // The launchers on their plates side by side, a tile round each pivot.
    constexpr int TILE_W = 160, TILE_H = 240;
    PixelImage sheet;
    sheet.width = TILE_W * 6;
    sheet.height = TILE_H * 2;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, TandoTest::Pixel{0, 0, 0, 255});
    for (int character = 0; character < PLATE_CHARACTERS; ++character) {
        SCOPED_TRACE(testing::Message() << "character " << character);
        ASSERT_NE(StartLevel(GameMode::QuickPlay), nullptr);
        ASSERT_TRUE(ChooserAtRest()) << "no character dialog";
        ASSERT_TRUE(Chooser()->CanSelectCharacter(character));
        Choose(character, CharacterDialog::DONE_ID);
        ASSERT_EQ(Chooser(), nullptr);
        ASSERT_TRUE(IntroToAim()) << "no aim";
        PixelImage shown;
        ExpectPlateOf(character, &shown);
        const int left = 512 - TILE_W / 2;
        const int tileX = (character % 6) * TILE_W, tileY = (character / 6) * TILE_H;
        for (int y = 0; y < TILE_H; ++y)
            for (int x = 0; x < TILE_W; ++x)
                sheet.pixels[static_cast<size_t>(tileY + y) * sheet.width + tileX + x] = shown.At(left + x, y);
    }
    EXPECT_FALSE(TandoTest::WriteScreenPicture(sheet, "LauncherPlates").empty());
}

TEST_F(LauncherPlate, AGameContinuedFromItsSaveKeepsItsCharactersPlate)
{
    const int character = 6;
    ASSERT_NE(StartLevel(GameMode::QuickPlay), nullptr);
    ASSERT_TRUE(ChooserAtRest()) << "no character dialog";
    Choose(character, CharacterDialog::DONE_ID);
    ASSERT_TRUE(IntroToAim()) << "no aim";
    // The game goes to the background, and is continued from its save at
    // once, as the game's restart does: a new board.
    const Board* before = sApp->CurBoard();
    sApp->AppEnteredBackground();
    ASSERT_TRUE(sApp->CheckSaveGame(true, true));
    sApp->ProcessSafeDeleteList();
    ASSERT_NE(sApp->CurBoard(), before);
    ASSERT_TRUE(IntroToAim()) << "no aim once continued";
    PixelImage shown;
    ExpectPlateOf(character, &shown);
}

TEST_F(LauncherPlate, AReplayShowsThePlateOfTheCharacterItWasPlayedWith)
{
    const int played = 3, inPlay = 8;
    ASSERT_NE(StartLevel(GameMode::QuickPlay), nullptr);
    ASSERT_TRUE(ChooserAtRest()) << "no character dialog";
    Choose(played, CharacterDialog::DONE_ID);
    ASSERT_TRUE(IntroToAim()) << "no aim";
    ASSERT_TRUE(Fire()) << "no shot";
    ASSERT_TRUE(IntroToAim()) << "the shot did not end";
    ASSERT_TRUE(sApp->CurBoard()->SaveReplayFile(1000, L"plate"));
    // Another character's game is in play when the replay is opened.
    ASSERT_NE(StartLevel(GameMode::QuickPlay), nullptr);
    ASSERT_TRUE(ChooserAtRest()) << "no character dialog";
    Choose(inPlay, CharacterDialog::DONE_ID);
    ASSERT_TRUE(IntroToAim()) << "no aim";
    ASSERT_TRUE(sApp->mResourceManager->IsGroupLoaded(PlateSkin(inPlay)));
    // Opened as the command line opens one, over the game in play.
    GalvorAppStaging::SetLaunchReplayFile(*sApp, ReplayFile::PathForId(1000));
    const bool loaded = sApp->mLoadingCompletedCalled;
    sApp->mLoadingCompletedCalled = true;
    sApp->ShowReplay(true);
    sApp->mLoadingCompletedCalled = loaded;
    ASSERT_TRUE(sApp->LaunchReplayFile().empty()) << "the replay was not opened";
    ASSERT_NE(sApp->CurBoard(), nullptr);
    ASSERT_TRUE(sApp->CurBoard()->IsReplayPlaying());
    Step(2);
    PixelImage shown;
    ExpectPlateOf(played, &shown);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "LauncherPlate-Replay").empty());
}

TEST_F(LauncherPlate, ADuelsTurnPassingBringsTheOtherCharactersPlate)
{
    const int characters[2] = {4, 9};
    ASSERT_NE(StartLevel(GameMode::Duel), nullptr);
    // A friend at the same screen, then each player's character.
    ASSERT_TRUE(ChooserAtRest()) << "no character dialog";
    ASSERT_TRUE(Chooser()->mChecks[CharacterDialog::CHECK_FRIEND]->mChecked);
    Chooser()->ButtonDepress(CharacterDialog::NEXT_ID);
    ASSERT_TRUE(ChooserAtRest());
    Choose(characters[0], CharacterDialog::NEXT_ID);
    ASSERT_TRUE(ChooserAtRest());
    Choose(characters[1], CharacterDialog::DONE_ID);
    ASSERT_EQ(Chooser(), nullptr);
    ASSERT_TRUE(IntroToAim()) << "no aim";
    LogicMgr* rules = Rules();
    ASSERT_TRUE(rules->IsDuel());
    ASSERT_EQ(rules->Character(0), characters[0]);
    ASSERT_EQ(rules->Character(1), characters[1]);
    // Whoever starts, shots until the turn has passed to the second player.
    bool passedToSecond = false;
    for (int turn = 0; turn < 3 && !passedToSecond; ++turn) {
        const int player = rules->CurPlayer();
        SCOPED_TRACE(testing::Message() << "turn " << turn << ", player " << player);
        PixelImage shown;
        ExpectPlateOf(characters[player], &shown);
        if (HasFatalFailure())
            return;
        if (turn > 0 && player == 1) {
            passedToSecond = true;
            EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "LauncherPlate-DuelSecondPlayer").empty());
            break;
        }
        ASSERT_TRUE(Fire()) << "no shot";
        ASSERT_TRUE(IntroToAim()) << "no next aim";
        ASSERT_NE(rules->CurPlayer(), player) << "the turn did not pass";
    }
    EXPECT_TRUE(passedToSecond);
}

} // namespace
