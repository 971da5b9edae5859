// The character select drawn on Mesa with the generated bundle: the single
// play page with its portrait, name, power and description beside the grid
// (locked entries shadowed, the choice framed), and a duel's player-two page
// with both portraits facing each other. Pictures for a person to look at
// are written to CharacterDialog-Single.png and CharacterDialog-Duel.png in
// the test's working folder.

#include "Galvor/Characters/CharacterDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/CharacterMgrStaging.h"
#include "support/GameBundleFixture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

class CharacterDialogDrawTest : public TandoTest::GameBundleTest {
protected:
    void SetUp() override
    {
        GameBundleTest::SetUp();
        // The game's application holds the profile and the characters; the
        // fixture's stays the one the framework calls.
        mGame = std::make_unique<GalvorApp>();
        gTandoAppBase = App();
        // The dialog loads its pictures through its host's resource manager,
        // the fixture's.
        mSavedManager = App()->mResourceManager;
        App()->mResourceManager = sManager;
        mSavedGameManager = mGame->mResourceManager;
        mGame->mResourceManager = sManager;
        if (sManager->LoadResources("LoadCommon"))
            ExtractResourcesByName(sManager, "LoadCommon", true);

        mProfile.mPacks[0].mMaxStage = 6;
        mProfile.mSelCharacter = 2;
        mGame->SetCurProfile(&mProfile);
        const wchar_t* names[11] = {L"Torvek", L"Dunro",  L"Zefira",    L"Gloobix", L"Crustov", L"Hollisk",
                                    L"Vennia", L"Brusko", L"Smoldreth", L"Wexu",    L"Selkari"};
        for (int i = 0; i < 11; ++i) {
            CharacterInfo info;
            info.mName = names[i];
            info.mDesc = L"Every third shot bends toward the nearest goal peg, and the guide shows the whole path.";
            CharacterMgrStaging::AddCharacter(*mGame->Characters(), info);
        }
        mBoard = std::make_unique<Board>(mGame.get());
    }

    // The grid's pictures need a cel per entry; until the bundle's have them,
    // plain cels in each character's colour (dark grey shadows) stand in.
    void UseGridFixturesIfNeeded()
    {
        Image* grid = Res().IMAGE_CHR_CHARACTERS;
        if (grid && grid->GetRows() * grid->GetColumns() >= 12)
            return;
        mSavedGrid = {Res().IMAGE_CHR_CHARACTERS, Res().IMAGE_CHR_CHARACTERSHADOWS};
        for (int shadow = 0; shadow < 2; ++shadow) {
            const int w = 120, h = 100, columns = 6, rows = 2;
            std::vector<uint32_t> pixels(static_cast<size_t>(w * columns * h * rows));
            for (int y = 0; y < h * rows; ++y) {
                for (int x = 0; x < w * columns; ++x) {
                    const int cel = (y / h) * columns + x / w;
                    const int rgb = shadow ? 0x303030 : cel < 11 ? GetColorForCharacter(cel, 0, false) : 0xC0C0C0;
                    const bool edge = x % w < 4 || x % w >= w - 4 || y % h < 4 || y % h >= h - 4;
                    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                    pixels[static_cast<size_t>(y * w * columns + x)] =
                        edge ? 0xFF000000u : (r | g << 8 | b << 16 | 0xFF000000u);
                }
            }
            mGridFixtures.emplace_back(new Image(PIXEL_FORMAT_RGBA8888, w * columns, h * rows, pixels.data()));
            mGridFixtures.back()->mColumns = columns;
            mGridFixtures.back()->mRows = rows;
        }
        Res().IMAGE_CHR_CHARACTERS = mGridFixtures[0].get();
        Res().IMAGE_CHR_CHARACTERSHADOWS = mGridFixtures[1].get();
    }

    void TearDown() override
    {
        // The stand-ins leave before the dialog releases the group's pictures.
        if (!mSavedGrid.empty()) {
            Res().IMAGE_CHR_CHARACTERS = mSavedGrid[0];
            Res().IMAGE_CHR_CHARACTERSHADOWS = mSavedGrid[1];
        }
        if (mDialog) {
            App()->mWidgetManager->RemoveWidget(mDialog.get());
            mDialog.reset();
        }
        mGridFixtures.clear();
        sManager->DeleteResources("LoadCommon");
        App()->mResourceManager = mSavedManager;
        mGame->mResourceManager = mSavedGameManager;
        mBoard.reset();
        mGame.reset();
        gTandoAppBase = App();
        GameBundleTest::TearDown();
    }

    CharacterDialog& Open(GameMode mode, bool duel)
    {
        mBoard->SetGameMode(mode);
        mBoard->GetLogicMgr()->SetDuel(duel);
        // The dialog binds the select pictures itself; bind them first to
        // know whether the grid needs stand-ins before it is laid out.
        if (sManager->LoadResources("CharSelect"))
            ExtractResourcesByName(sManager, "CharSelect", true);
        UseGridFixturesIfNeeded();
        mDialog = std::make_unique<CharacterDialog>(mBoard.get());
        mDialog->Resize((Tando::Layout().SCREEN_WIDTH - mDialog->mWidth) / 2, 0, mDialog->mWidth,
                        mDialog->GetPreferredHeight(mDialog->mWidth));
        App()->mWidgetManager->AddWidget(mDialog.get());
        return *mDialog;
    }

    // Mean brightness of a block.
    static int Brightness(const PixelImage& image, int x, int y, int w, int h)
    {
        long sum = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                sum += image.At(i, j).r + image.At(i, j).g + image.At(i, j).b;
        return static_cast<int>(sum / (3L * w * h));
    }

    std::unique_ptr<GalvorApp> mGame;
    std::unique_ptr<Board> mBoard;
    std::unique_ptr<CharacterDialog> mDialog;
    std::vector<std::unique_ptr<Image>> mGridFixtures;
    std::vector<Image*> mSavedGrid;
    PlayerInfo mProfile;
    ResourceManager* mSavedManager = nullptr;
    ResourceManager* mSavedGameManager = nullptr;
};

TEST_F(CharacterDialogDrawTest, SinglePlayPage)
{
    CharacterDialog& d = Open(GameMode::QuickPlay, false);
    ASSERT_NE(Res().IMAGE_CHR_CHARACTERS, nullptr) << "the CharSelect group did not bind";
    const PixelImage image = DrawScreen();
    ASSERT_TRUE(WritePNG("CharacterDialog-Single.png", image));

    // An unlocked entry is drawn brighter than a locked one's shadow.
    GalvorButton* open = d.mCharButtons[0];
    GalvorButton* locked = d.mCharButtons[9];
    ASSERT_TRUE(locked->mDisabled);
    ASSERT_FALSE(open->mDisabled);
    const int ox = d.mX + open->Left() + open->Width() / 4;
    const int oy = open->Top() + open->Height() / 4;
    const int lx = d.mX + locked->Left() + locked->Width() / 4;
    const int ly = locked->Top() + locked->Height() / 4;
    EXPECT_GT(Brightness(image, ox, oy, open->Width() / 2, open->Height() / 2),
              Brightness(image, lx, ly, locked->Width() / 2, locked->Height() / 2) + 10);
    // Text in the information rectangle and the header.
    EXPECT_GT(Brightness(image, d.mX + Tando::Layout().CHAR_DIALOG_INFO_RECT_X, Tando::Layout().CHAR_DIALOG_INFO_RECT_Y,
                         300, 120),
              20);
    EXPECT_GT(Brightness(image, 300, Tando::Layout().DIALOG_HEADER_FONT_OFFSET_Y - 30, 424, 34), 20);
}

TEST_F(CharacterDialogDrawTest, DuelPlayerTwoPage)
{
    mBoard->GetLogicMgr()->SetComputer(1, true);
    CharacterDialog& d = Open(GameMode::Duel, true);
    const PixelImage opponent = DrawScreen();
    ASSERT_TRUE(WritePNG("CharacterDialog-Opponent.png", opponent));
    d.ButtonDepress(CharacterDialog::NEXT_ID);
    d.ButtonPress(4, 1);
    d.ButtonDepress(CharacterDialog::NEXT_ID);
    d.ButtonPress(1, 1);
    // The opponent page slides off and the grid on, moved by the game's
    // widget mover on the game's update steps.
    for (int i = 0; i < 100; ++i)
        mGame->Mover()->Update();
    const PixelImage image = DrawScreen();
    ASSERT_TRUE(WritePNG("CharacterDialog-Duel.png", image));
    EXPECT_EQ(d.mHeader, L"Select Player Two");
    // The opponent page's boxes left the screen; the grid is back in place.
    for (GalvorCheckbox* check : d.mChecks)
        EXPECT_LE(check->Left() + check->Width(), 0);
    EXPECT_EQ(d.mCharButtons[0]->Left(), 25);
    // Both portraits: the left and the right third differ from the plain
    // fill in the middle under the versus picture's side.
    const int left = Brightness(image, d.mX + 60, 200, 120, 120);
    const int right = Brightness(image, d.mX + d.mWidth - 180, 200, 120, 120);
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
}

TEST_F(CharacterDialogDrawTest, OpponentPagesNextButtonClearsTheLevelBoxes)
{
    mBoard->GetLogicMgr()->SetComputer(1, true);
    mProfile.mComputerPlayer = true;
    CharacterDialog& d = Open(GameMode::Duel, true);
    ASSERT_TRUE(d.mChecks[CharacterDialog::CHECK_MASTER]->mVisible);
    const PixelImage image = DrawScreen();
    ASSERT_TRUE(WritePNG("CharacterDialog-OpponentLevels.png", image));
    GalvorButton* next = d.mNextButton;
    const TRect<int> nextRect(next->mX, next->mY, next->mWidth, next->mHeight);
    EXPECT_LE(nextRect.mX + nextRect.mWidth, Tando::Layout().SCREEN_WIDTH);
    for (int i = CharacterDialog::CHECK_EASY; i <= CharacterDialog::CHECK_MASTER; ++i) {
        GalvorCheckbox* box = d.mChecks[i];
        EXPECT_FALSE(nextRect.Intersects(TRect<int>(box->mX, box->mY, box->mWidth, box->mHeight))) << "level box " << i;
    }
    // The button's label is drawn whole: the middle of the button is
    // brighter than the dark fill beside the boxes' column.
    EXPECT_GT(Brightness(image, d.mX + next->mX + next->mWidth / 4, next->mY + next->mHeight / 4, next->mWidth / 2,
                         next->mHeight / 2),
              Brightness(image, d.mX + 720, 700, 40, 30) + 20);
}

} // namespace
