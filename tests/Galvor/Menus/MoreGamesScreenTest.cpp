// The extra-games catalogue: the reader on catalogues of the test's own
// (entries without a picture or a link skipped, pictures only from the
// catalogue's folder, the text after a child element, an XML error that
// keeps what came before), the list's height and hit-testing, links opened
// only by a release on a picture and only for web addresses, BACK, and the
// bundle's catalogue written as a picture for a person to look at.

#include "Galvor/Menus/MoreGamesScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/MoreGamesListWidget.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Platform/PlatformBackend.h"
#include "TandoAppFramework/Resources/XMLParser.h"
#include "support/GalvorAppStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

class RecordingBackend : public PlatformBackend {
public:
    void* GetMainGLContext() override { return mReal->GetMainGLContext(); }
    unsigned int GetMainFrameBuffer() override { return mReal->GetMainFrameBuffer(); }
    void* GetCurrentGLContext() override { return mReal->GetCurrentGLContext(); }
    void SetCurrentGLContext(void* context) override { mReal->SetCurrentGLContext(context); }
    void* CreateGLContext() override { return mReal->CreateGLContext(); }
    void DestroyGLContext(void* context) override { mReal->DestroyGLContext(context); }
    void* GetGLProcAddress(const char* name) override { return mReal->GetGLProcAddress(name); }
    void SetIdleTimerDisabled(bool disabled) override { mReal->SetIdleTimerDisabled(disabled); }
    TextField* GetSharedTextField() override { return mReal->GetSharedTextField(); }
    bool OpenURL(const std::string& url) override
    {
        mOpened.push_back(url);
        return true;
    }
    PlatformBackend* mReal = &PlatformBackend::Get();
    std::vector<std::string> mOpened;
};

Image* Block(int w, int h)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFF3080FFu);
    return new Image(PIXEL_FORMAT_RGBA8888, w, h, pixels.data());
}

class MoreGamesScreenTest : public TandoTest::MenuBundleTest {
protected:
    static void SetUpTestSuite() { OpenMenus(); }

    MoreGamesScreen* Show()
    {
        sApp->ShowMoreGamesScreen();
        sApp->Mover()->Clear();
        return dynamic_cast<MoreGamesScreen*>(GalvorAppStaging::CurMoreGamesScreen(*sApp));
    }

    // A fresh screen's list and text after reading the catalogue text.
    void Read(MoreGamesScreen* screen, const std::string& xml)
    {
        for (auto& game : screen->mList->mGames)
            delete game.mImage;
        screen->mList->mGames.clear();
        screen->mText.clear();
        XMLParser parser;
        parser.SetStringSource(xml);
        screen->ReadCatalogue(parser);
    }

    static std::vector<std::string> Links(MoreGamesScreen* screen)
    {
        std::vector<std::string> links;
        for (const auto& game : screen->mList->mGames)
            links.push_back(game.mLink);
        return links;
    }
};

TEST_F(MoreGamesScreenTest, BundleCatalogueIsRead)
{
    MoreGamesScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mText, L"More games from the makers of Zindle");
    ASSERT_EQ(screen->mList->mGames.size(), 3u);
    EXPECT_EQ(screen->mList->mGames[0].mLink, "https://example.com/zindle/quorls");
    EXPECT_EQ(screen->mList->mHeight, screen->mList->GetPreferredHeight());
    // The portrait's group stays for the screen after the menu has gone.
    EXPECT_NE(Res().IMAGE_BRUSKO_LARGE, nullptr);
    // The list starts right of the portrait and ends a gap inside the frame;
    // BACK keeps its height, inside the frame and left of the list's box.
    EXPECT_EQ(screen->mScrollWidget->mX, Res().IMAGE_BRUSKO_LARGE->GetWidth() +
                                             Tando::Layout().CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[7] +
                                             Tando::Layout().DIALOG_MORE_GAMES_GAP_X);
    EXPECT_EQ(screen->mScrollWidget->mX + screen->mScrollWidget->mWidth,
              screen->mWidth - screen->mContentInsets.mRight - Tando::Layout().DIALOG_MORE_GAMES_GAP_X);
    EXPECT_EQ(screen->mBackButton->mY, Tando::Layout().MOREGAMES_BACK_BUTTON_Y);
    EXPECT_GE(screen->mBackButton->mX, screen->mContentInsets.mLeft);
    EXPECT_LE(screen->mBackButton->mX + screen->mBackButton->mWidth, screen->mScrollWidget->mX - 6);
    const TandoTest::PixelImage image = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "more_games").empty());
}

TEST_F(MoreGamesScreenTest, EntriesNeedAPictureOfTheFolderAndALink)
{
    MoreGamesScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    Read(screen, "<games><lexText>Hello</lexText>"
                 "<entry image=\"zindle_duel.png\" link=\"https://a.example/1\"/>"
                 "<entry image=\"zindle_duel.png\"/>"
                 "<entry link=\"https://a.example/2\"/>"
                 "<entry image=\"\" link=\"https://a.example/3\"/>"
                 "<entry image=\"../../../etc/passwd\" link=\"https://a.example/4\"/>"
                 "<entry image=\"/etc/zindle.png\" link=\"https://a.example/5\"/>"
                 "<entry image=\"missing.png\" link=\"https://a.example/6\"/>"
                 "<entry image=\"zindle_puzzles.png\" link=\"https://a.example/7\"></entry>"
                 "</games>");
    EXPECT_EQ(Links(screen), (std::vector<std::string>{"https://a.example/1", "https://a.example/7"}));
    EXPECT_EQ(screen->mText, L"Hello");
    EXPECT_TRUE(MoreGamesScreen::IsPlainFileName("a_b-1.png"));
    for (const char* bad : {"", ".hidden.png", "a/b.png", "a\\b.png", "..", "x y.png"})
        EXPECT_FALSE(MoreGamesScreen::IsPlainFileName(bad)) << bad;
}

TEST_F(MoreGamesScreenTest, TextIsWhatFollowsTheLastTagBeforeItsEnd)
{
    MoreGamesScreen* screen = Show();
    Read(screen, "<g><lexText>before <b>bold</b> after</lexText></g>");
    EXPECT_EQ(screen->mText, L"after");
    // A broken document keeps what was read before the fault.
    Read(screen, "<g><lexText>kept</lexText><entry image=\"zindle_duel.png\" link=\"https://k.example/\"/>"
                 "<entry image=\"zindle_duel.png\" link=\"https://k.example/2\"<<<");
    EXPECT_EQ(screen->mText, L"kept");
    EXPECT_EQ(Links(screen), (std::vector<std::string>{"https://k.example/"}));
}

TEST_F(MoreGamesScreenTest, ListStacksPicturesAndFindsTheOneUnderARelease)
{
    MoreGamesListWidget empty(sApp);
    EXPECT_EQ(empty.GetPreferredHeight(), -2);
    EXPECT_EQ(empty.EntryAt(0), -1);

    MoreGamesListWidget list(sApp);
    list.AddRow(Block(40, 100), "https://one.example/");
    list.AddRow(Block(40, 120), "https://two.example/");
    list.AddRow(Block(40, 80), "javascript:alert(1)");
    EXPECT_EQ(list.GetPreferredHeight(), 304);
    const struct {
        int y, entry;
    } cases[] = {{0, 0}, {99, 0}, {100, -1}, {101, -1}, {102, 1}, {221, 1}, {222, -1}, {224, 2}, {303, 2}, {304, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(list.EntryAt(c.y), c.entry) << c.y;

    RecordingBackend backend;
    PlatformBackend::Set(&backend);
    list.MouseUp(5000, 150, 1); // any x on the band
    list.MouseUp(0, 101, 1);    // a gap
    list.MouseUp(0, 250, 1);    // not a web address: refused
    list.MouseUp(0, 10, 1);
    PlatformBackend::Set(backend.mReal);
    EXPECT_EQ(backend.mOpened, (std::vector<std::string>{"https://two.example/", "https://one.example/"}));
}

TEST_F(MoreGamesScreenTest, BackReturnsToTheMainMenu)
{
    MoreGamesScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    screen->ButtonDepress(3);
    EXPECT_EQ(GalvorAppStaging::CurMoreGamesScreen(*sApp), nullptr);
    EXPECT_NE(sApp->CurMainMenu(), nullptr);
}

} // namespace
