/*
 * Builds a dialog page from an XML catalogue: the constructor makes the scrolling list and the
 * BACK button, then LoadGames finds the catalogue and ReadCatalogue fills the list's rows and the
 * page's text. Picture names from the catalogue go through CataloguePath, which turns down
 * whatever is not a plain file name. Resize places the parts from the portrait's width and the
 * frame's insets, and Draw reuses the scroll widget's place for the text and the box.
 */
#include "Galvor/Menus/MoreGamesScreen.h"

#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/MoreGamesListWidget.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/TwoLookButton.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/XMLElement.h"
#include "TandoAppFramework/Resources/XMLParser.h"
#include "TandoAppFramework/Text/Font.h"

#include <algorithm>

namespace Tando {

namespace {

// How far the list's box reaches past the list on every side.
constexpr int MOREGAMES_BOX_MARGIN = 6;

// A missing attribute reads as an empty string, which ReadCatalogue takes as a reason to skip the
// entry.
std::wstring Attribute(const XMLElement& element, const wchar_t* name)
{
    auto found = element.mAttributes.find(name);
    return found != element.mAttributes.end() ? found->second : std::wstring();
}

} // namespace

MoreGamesScreen::MoreGamesScreen(MenuApp* app)
    : GalvorDialog(44, true, app->mLocTable.GetString(323, L"More Games!"), L"", L"", 0),
      mApp(app)
{
    // Its portrait is in the main menu's group, which the menu it replaces
    // may have released.
    app->LoadMainMenuResources();
    mList = new MoreGamesListWidget(app);
    mScrollWidget = new GalvorScrollWidget();
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mList);

    mBackButton = MakeTwoLookButton(Res().IMAGE_BUTTON_ORANGE, 0, this, app->mLocTable.GetString(1008, L"BACK"));
    AddWidget(mBackButton);
    // The rows go into mList, so the catalogue is read only once the list exists.
    LoadGames();
}

MoreGamesScreen::~MoreGamesScreen()
{
    RemoveAllWidgets(true, false);
}

// ASCII letters and digits, dot, underscore and hyphen pass, so "game-1.png" is accepted, while
// "../game.png" fails on its leading dot and "a/b.png" on the slash. An empty name or one over 255
// characters is refused too.
bool MoreGamesScreen::IsPlainFileName(const std::string& name)
{
    if (name.empty() || name[0] == '.' || name.size() > 255)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::string MoreGamesScreen::CataloguePath(const std::string& name)
{
    if (!IsPlainFileName(name))
        return std::string();
    return GetResourceDir("net_content/" + ResPathPrefix() + name);
}

void MoreGamesScreen::LoadGames()
{
    const std::string path = CataloguePath("more_games.xml");
    XMLParser parser;
    // Without a readable catalogue the page still opens, with no rows and no text.
    if (path.empty() || !parser.OpenFile(path))
        return;
    ReadCatalogue(parser);
}

// Rows are complete at their start tag, because picture and link are both attributes. Text is
// gathered in the buffer between tags and looked at only when an element ends.
void MoreGamesScreen::ReadCatalogue(XMLParser& parser)
{
    std::wstring buffer;
    XMLElement element;
    while (parser.NextElement(&element)) {
        if (element.mKind == XML_START) {
            // Cleared before the entry test, so text gathered earlier cannot run into the element
            // that starts here.
            buffer.clear();
            if (element.mValue != L"entry")
                continue;
            const std::string image = WStringToString(Attribute(element, L"image"));
            const std::string link = WStringToString(Attribute(element, L"link"));
            if (image.empty() || link.empty())
                continue;
            const std::string picturePath = CataloguePath(image);
            if (picturePath.empty()) {
                Log(LogLevel::Warning, "Menus", "more games: picture \"%s\" is not in the catalogue's folder",
                    image.c_str());
                continue;
            }
            // An entry without its picture cannot be measured or drawn.
            Image* picture = mApp->GetImage(picturePath, false);
            if (picture == nullptr) {
                Log(LogLevel::Warning, "Menus", "more games: cannot load %s", picturePath.c_str());
                continue;
            }
            mList->AddRow(picture, link);
        } else if (element.mKind == XML_TEXT) {
            // Appended rather than assigned, so text that arrives in several pieces is kept whole.
            buffer += element.mValue;
        } else if (element.mKind == XML_END) {
            // If the element occurs twice, the later text replaces the earlier.
            if (element.mValue == L"lexText")
                mText = buffer;
            buffer.clear();
        }
    }
}

void MoreGamesScreen::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
    // A portrait or font that is not loaded counts as 0, so the layout can still be worked out.
    const int portraitW = Res().IMAGE_BRUSKO_LARGE != nullptr ? Res().IMAGE_BRUSKO_LARGE->GetWidth() : 0;
    const int left =
        portraitW + Tando::Layout().CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[7] + Tando::Layout().DIALOG_MORE_GAMES_GAP_X;
    const int lineSpacing = Res().FONT_PLAINOUTLINE != nullptr ? Res().FONT_PLAINOUTLINE->GetLineSpacing() : 0;
    // GetTop() less mY is a height within the dialog. Of the three lines below it, Draw gives two
    // to the text, and the third keeps the list clear of them.
    const int top = GetTop() - mY + 3 * lineSpacing;
    // The right gap is kept from the frame, which is drawn at the content
    // insets: from the dialog's own edge the list ran past the frame.
    const int areaW = mWidth - mContentInsets.mRight - left - Tando::Layout().DIALOG_MORE_GAMES_GAP_X;
    // Its bottom keeps to the frame's fill, so the list's box stays inside.
    const int areaH = mHeight - top - mContentInsets.mBottom - Tando::Layout().DIALOG_FILL_MARGIN_BOTTOM;
    // The list takes its full height even where that exceeds areaH; the scroll widget around it
    // has only the height that fits the panel.
    mList->Resize(0, 0, areaW, mList->GetPreferredHeight());
    mScrollWidget->Resize(left, top, areaW, areaH);
    // BACK at its fixed place stood across the frame's rim: it keeps its
    // height and stands centred between the panel's left edge, inside the
    // rim, and the list's box.
    const int panelLeft = mContentInsets.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT;
    // With left at 300 and panelLeft at 40, the room is 300 - 6 - 40 = 254, and a button 100 wide
    // goes to 40 + 77 = 117. The fixed place remains the leftmost one allowed.
    const int room = left - MOREGAMES_BOX_MARGIN - panelLeft;
    const int backX = std::max(Tando::Layout().MOREGAMES_BACK_BUTTON_X, panelLeft + (room - mBackButton->mWidth) / 2);
    mBackButton->Resize(backX, Tando::Layout().MOREGAMES_BACK_BUTTON_Y, mBackButton->mWidth, mBackButton->mHeight);
}

void MoreGamesScreen::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    if (Res().IMAGE_BRUSKO_LARGE != nullptr)
        g->DrawImage(Res().IMAGE_BRUSKO_LARGE, Tando::Layout().CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[7],
                     Tando::Layout().CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[7]);
    if (Font* font = Res().FONT_PLAINOUTLINE) {
        g->SetFont(font);
        g->SetColor(Color(0xFFFFFF));
        const int spacing = font->GetLineSpacing();
        WriteWordWrapped(g, TRect<int>(mScrollWidget->mX, GetTop() - mY, mScrollWidget->mWidth, 2 * spacing), mText,
                         spacing, 0);
    }
    DrawTextBackdrop(g, mScrollWidget->GetRect(), MOREGAMES_BOX_MARGIN);
    g->SetColor(Color(0xFFFFFF));
}

// The id is not looked at: whichever button reports here, the page goes back to the menu.
void MoreGamesScreen::ButtonDepress(int)
{
    mApp->DoToMenu();
}

} // namespace Tando
