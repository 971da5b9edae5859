/*
 * Holds the summary and panel texts and draws the page on show in two steps: Draw first has the
 * page's own method write the texts, then adds the framed pictures in the column beside them. Text
 * and pictures line up because both take their y from GetSummaryHeight plus a multiple of
 * PanelPitch, and the help screen sums the same measures for its scroll height. Texts are fetched
 * through ResultsText by id, with the English wording passed along. The constructor prepares the
 * four pictures that page 5 shows in place of cels from the sheet.
 */
#include "Galvor/Results/HelpWidget.h"

#include <algorithm>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Results/ResultsText.h"
#include "Galvor/Results/ScreenApp.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// Fixed, not layout constants: they do not follow the display class.
constexpr int MODE_LABEL_TOP = 17;
// An upper limit: BuildModePicture moves the label higher when the picture is too short for it.
constexpr int MODE_LABEL_BASELINE = 90;
// The inverse of MODE_LABEL_SQUEEZE: 1.25 * 0.8 = 1, so a label area laid out 1.25 times as wide
// as the button fits its width exactly once squeezed. The two must change together.
constexpr double MODE_LABEL_GROW = 1.25;
constexpr float MODE_LABEL_SQUEEZE = 0.8f;
// In characters. The four English labels have at most 10, so wrapping serves longer wordings from
// ResultsText.
constexpr size_t MODE_LABEL_ONE_LINE = 12;
// Lowers the frame round the sheet's pictures; the frames of page 5 are drawn without it.
constexpr int FRAME_DROP = 5;

// An id with its English text. The entry with id 0 and a null text fills the fourth place of page
// 7, which GetPanelCount keeps the loops from reaching.
struct PanelText {
    int id;
    const wchar_t* text;
};

// The panel texts of the picture pages 1 to 8; page 5's are the game modes.
const PanelText PANEL_TEXTS[8][4] = {
    {{174, L"\nPress anywhere on the board to aim: the launcher turns to where you press, and dragging refines it. "
           L"Press the FIRE button to shoot the ball."},
     {173, L"Touch the fast forward button to speed up time. This is helpful when waiting for moving objects."},
     {622, L"After an instant replay, and when you continue a saved game, a dial takes the place of the tube beside "
           L"the board: drag it up or down to fine-tune your aim."},
     {175, L"Need more control?  Double-tap the screen to enable Zindle Zoom for precision aiming."}},
    {{177, L"\nPegs can be both round and rectangular."},
     {178, L"Orange pegs are worth 10x the value of blue pegs. Clear all of the orange pegs on a level to beat the "
           L"level."},
     {179, L"The purple zid is worth 50x the value of the blue pegs. This zid changes location on every shot."},
     {180, L"The green zid activates your Magic Power. There are two green pegs per level."}},
    {{182, L"Every zid that you hit on a shot adds to a subtotal score. The shot score is the subtotal score "
           L"multiplied by the number of pegs hit."},
     // The fever meter stands at the board's left edge with either hand.
     {183, L"The value of the pegs goes up as you eliminate orange pegs. The Fevermeter on the left shows the "
           L"current score multiplier."},
     {184, L"Certain cool shots give you extra style points. These points add directly to your score and don't "
           L"factor into getting a 25,000 point Free Ball."},
     {185, L"After beating a level you earn extra points from the bonus buckets. You also earn 10,000 points per "
           L"extra ball left over."}},
    {{187, L"You get a Free Ball if your ball lands in the Free Ball Bucket."},
     {188, L"Scoring 25K, 75K, and 125K on a shot also gives you a Free Ball."},
     {189, L"If you don't hit any pegs on a shot then you may be awarded a Free Ball by winning a coin flip!"},
     {190, L"In Duel Mode, you get style points instead of Free Balls. Also, there are no coin flip Free Balls in "
           L"Duel Mode."}},
    {{192, L"Adventure Mode allows you to train with all the Zindle Masters. Progress through all the levels to "
           L"become a Zindle Master yourself."},
     {193, L"Quick Play Mode lets you select an individual level to play. You may only play levels that you've "
           L"completed in Adventure Mode."},
     {194, L"Duel Mode allows you to compete in a two player version of Zindle. You can play against the computer "
           L"or another person."},
     {195, L"Challenge Mode presents you with extra difficult Zindle feats.  Beat all of the challenges to become "
           L"a Zindle Grand Master."}},
    {{197, L"In Duel Mode, two players take turns shooting the ball. The player with the most points at the end "
           L"of the game wins."},
     {198, L"You must hit at least one orange zid on a shot. If you don't then you are penalized by losing 25% of "
           L"your total score."},
     {199, L"In Duel Mode, you get style points instead of Free Balls. Also, there are no coin flip Free Balls in "
           L"Duel Mode."},
     {200, L"The game ends either when a player eliminates the last orange zid or when both players run out of "
           L"balls."}},
    // The camera changes top corners with the hand setting.
    {{202, L"Touch the Camera icon at the top of the screen to see a replay of the last shot."},
     // The speed-up key lies under its cover while a replay plays; the right
     // mouse button held over the board speeds the replay up.
     {204, L"Hold down the right mouse button over the board to fast forward a replay."},
     {203, L"You can save replays and view them later!\nPress the Replays button on the main menu to view saved "
           L"replays."},
     {0, nullptr}},
    {{206, L"After beating Adventure Mode, you can replay it again using any Zindle Master on any level!  Can you "
           L"top your high score?"},
     {207, L"Clearing all of the pegs on a level gives you a bonus blue ribbon!"},
     // The ace ribbon is drawn gold wherever the player meets it.
     {623, L"Each level has an Ace Score. Beat that score for a bonus gold ribbon! Get Ace Scores on all levels for "
           L"an even fancier trophy!"},
     // The options dialog offers the colour-blind mode only.
     {209, L"Color blind mode is available in the options menu.  "}},
};

// The picture sheet's column of each page; -1: page 5, the mode pictures.
constexpr int SHEET_COLUMN[14] = {-1, 0, 1, 2, 3, -1, 4, 5, 6, 7, 8, 9, 10, 11};

// The distance from the top of one panel to the top of the next. With icons 100 high, spacing 10
// and an extra of 20 it is 110 up to page 8 and 130 from page 9.
int PanelPitch(int page)
{
    return Tando::Layout().HELPSCREEN_ICON_SPACING_W + Tando::Layout().HELPSCREEN_ICON_H +
           (page >= 9 ? Tando::Layout().HELPSCREEN_ICON_STYLSHOT_EXTRA_H : 0);
}

} // namespace

// The theme is read once here, so a widget that is already built keeps its pictures if the theme
// changes. A null app counts as not evening. The button image and font should be loaded by now,
// since the pictures are not built again later.
HelpWidget::HelpWidget(ScreenApp* app)
    : mApp(app)
{
    const bool evening = app != nullptr && app->EveningTheme();
    for (int i = 0; i < MODE_PICTURES; ++i)
        BuildModePicture(i, evening);
}

// Slots that were never filled are null, and deleting null does nothing.
HelpWidget::~HelpWidget()
{
    for (MemoryImage*& picture : mModePictures) {
        delete picture;
        picture = nullptr;
    }
}

void HelpWidget::BuildModePicture(int index, bool evening)
{
    // Without the button image the slot stays null, and page 5 shows a plain black box in that
    // place.
    Image* button = evening ? Res().IMAGE_MM_QUORLS_BUTTON_PURPLE : Res().IMAGE_MM_BUTTON_BLUE;
    if (button == nullptr)
        return;
    MemoryImage* picture = new MemoryImage();
    // Half the image's height: drawn at 0, 0, only the upper half of the button lands in the
    // picture. A 240 by 180 image gives a picture of 240 by 90.
    picture->Create(button->GetWidth(), button->GetHeight() / 2, PIXEL_FORMAT_RGBA4444);
    picture->Clear();
    // Stored before the font is checked, so that a missing font still leaves a button without its
    // label, and the destructor can free it.
    mModePictures[index] = picture;

    static const PanelText LABELS[MODE_PICTURES] = {
        {1030, L"ADVENTURE"}, {1031, L"QUICK PLAY"}, {1032, L"DUEL"}, {1033, L"CHALLENGE"}};
    const std::wstring label = ResultsText(LABELS[index].id, LABELS[index].text);
    Graphics g(picture);
    Font* font = evening ? Res().FONT_OVERLOAD24GRAD_PURPLE : Res().FONT_OVERLOAD24GRAD_BLUE;
    g.SetFont(font);
    g.SetColor(Color(evening ? 0xFFDDF6 : 0x01E8FF, 255));
    g.DrawImage(button, 0, 0);
    const TRect<int> labelRect(0, MODE_LABEL_TOP, static_cast<int>(button->GetWidth() * MODE_LABEL_GROW),
                               static_cast<int>(button->GetHeight() * 0.5 * MODE_LABEL_GROW));
    // Set after the button is drawn, so that only the label is squeezed, and only in width. It
    // acts on this local Graphics and needs no resetting.
    g.SetScale(MODE_LABEL_SQUEEZE, 1.0f, 0.0f, 0.0f);
    if (font == nullptr)
        return;
    // The label stands on its baseline, or higher where the picture is too
    // short for it: below the picture it would not be seen.
    const int baseline = std::min(MODE_LABEL_BASELINE, picture->GetHeight() - font->GetDescent());
    // Centred in the widened area, before the squeeze. For a button 240 wide the area is 300; a
    // label 120 wide starts at 150 - 60 = 90 and, scaled by 0.8, covers 72 to 168, whose middle is
    // 120, the middle of the button.
    if (label.size() <= MODE_LABEL_ONE_LINE)
        g.DrawString(label, labelRect.mWidth / 2 - font->StringWidth(label) / 2, baseline);
    else
        WriteWordWrapped(&g, labelRect, label, -1, 0);
}

// Page 0 becomes 1 and page 14 becomes 13. Only the number changes here: the caller has to give
// the widget the height of the new page, as pages differ in length.
void HelpWidget::SetCurPage(int page)
{
    mCurPage = std::clamp(page, FIRST_PAGE, LAST_PAGE);
}

// Entry n - 1 belongs to page n. Pages 9 to 11 share one wording and pages 12 and 13 another, but
// each has an id of its own and can be worded separately.
std::wstring HelpWidget::GetSummaryText(int page)
{
    static const PanelText SUMMARIES[13] = {
        {171, L"Touch where you want the ball to go. The Launcher will automatically aim so that the ball heads to "
              L"that point."},
        {176, L"There are four types of pegs in Zindle."},
        {181, L"The number of points you get for a shot is the total value of all of the pegs multiplied by the "
              L"number of pegs you hit."},
        {186, L"There are a few different ways to get a Free Ball."},
        {191, L"There are four game modes in Zindle."},
        {196, L"Duel Mode has slightly different rules than the single player modes."},
        {201, L"Instant replays are useful for reliving your favorite shots and showing them to your friends and "
              L"family over and over again."},
        {205, L"What else, what else, what else?"},
        {684, L"Certain kinds of shots earn special recognition and bonus points! The second score listed is "
              L"specific to duel mode."},
        {685, L"Certain kinds of shots earn special recognition and bonus points! The second score listed is "
              L"specific to duel mode."},
        {686, L"Certain kinds of shots earn special recognition and bonus points! The second score listed is "
              L"specific to duel mode."},
        {687, L"All Masters have a Style Shot awarded for hitting both green pegs in the same shot. Some Masters "
              L"have additional Style Shots specific to their powers."},
        {688, L"All Masters have a Style Shot awarded for hitting both green pegs in the same shot. Some Masters "
              L"have additional Style Shots specific to their powers."},
    };
    if (page < FIRST_PAGE || page > LAST_PAGE)
        return L"";
    return ResultsText(SUMMARIES[page - 1].id, SUMMARIES[page - 1].text);
}

// Wraps the text without drawing it, on a Graphics that has no image. The font and width must stay
// those of DrawSummaryText, or the panels would start too high or too low. Three lines of 20 give
// 60 + 20 = 80. The result is not cached, so each caller gets a fresh measurement. Without the
// font it is 0 and the panels begin at the top.
int HelpWidget::GetSummaryHeight(int page)
{
    Font* font = Res().FONT_PLAINOUTLINE;
    if (font == nullptr)
        return 0;
    Graphics g(nullptr);
    g.SetFont(font);
    return g.GetWordWrappedHeight(Tando::Layout().DIALOG_HELP_SUMMARY_RECT_WIDTH, GetSummaryText(page), -1, nullptr,
                                  -1) +
           font->GetLineSpacing();
}

// Must agree with the rows filled in PANEL_TEXTS and with the three-panel case in
// HelpScreen::GetScrollHeight.
int HelpWidget::GetPanelCount(int page)
{
    return page == 7 ? 3 : 4;
}

// The page decides the pitch, while styleShot decides only the height of the rectangle. With a
// summary of 80, icons of 100, spacing 10 and an extra of 20, panel 2 of page 3 starts at 80 + 2 *
// 110 = 300 and is 100 high; on page 10 with styleShot it starts at 80 + 2 * 130 = 340 and is 120
// high.
TRect<int> HelpWidget::GetPanelRect2(int panel, int page, bool styleShot)
{
    const int y = GetSummaryHeight(page) + panel * PanelPitch(page);
    const int h =
        Tando::Layout().HELPSCREEN_ICON_H + (styleShot ? Tando::Layout().HELPSCREEN_ICON_STYLSHOT_EXTRA_H : 0);
    return TRect<int>(Tando::Layout().HELPSCREEN_PANEL_RECT_X, y, Tando::Layout().HELPSCREEN_PANEL_RECT_W, h);
}

// Writes from the top of the widget. The rectangle has no height of its own; the room for the
// lines is what GetSummaryHeight reserves above the first panel.
void HelpWidget::DrawSummaryText(Graphics* g, std::wstring text)
{
    if (Res().FONT_PLAINOUTLINE == nullptr)
        return;
    g->SetFont(Res().FONT_PLAINOUTLINE);
    g->SetColor(Color(0xFFFFAA, 255));
    g->WriteWordWrapped(
        TRect<int>(Tando::Layout().HELPSCREEN_SUMMARY_TEXT_X, 0, Tando::Layout().DIALOG_HELP_SUMMARY_RECT_WIDTH, 0),
        text, -1, 0, nullptr, -1, nullptr, nullptr);
}

// Writes one panel's text from the same y at which Draw puts the panel's picture, so the two start
// level.
void HelpWidget::DrawPanelRect2(Graphics* g, int panel, int page, std::wstring text)
{
    if (Res().FONT_PLAINOUTLINE == nullptr)
        return;
    g->SetFont(Res().FONT_PLAINOUTLINE);
    g->SetColor(Color::White);
    g->WriteWordWrapped(GetPanelRect2(panel, page, false), text, -1, -1, nullptr, -1, nullptr, nullptr);
}

// For pages 1 to 8 only, as PANEL_TEXTS has eight rows and the index is not checked; the DrawPage
// methods pass fixed numbers.
void HelpWidget::DrawPicturePage(Graphics* g, int page)
{
    DrawSummaryText(g, GetSummaryText(page));
    for (int i = 0; i < GetPanelCount(page); ++i) {
        const PanelText& text = PANEL_TEXTS[page - 1][i];
        DrawPanelRect2(g, i, page, ResultsText(text.id, text.text));
    }
}

void HelpWidget::DrawPage1(Graphics* g)
{
    DrawPicturePage(g, 1);
}

void HelpWidget::DrawPage2(Graphics* g)
{
    DrawPicturePage(g, 2);
}

void HelpWidget::DrawPage3(Graphics* g)
{
    DrawPicturePage(g, 3);
}

void HelpWidget::DrawPage4(Graphics* g)
{
    DrawPicturePage(g, 4);
}

// Writes only the texts; the mode pictures are added by the last part of Draw.
void HelpWidget::DrawPage5(Graphics* g)
{
    DrawPicturePage(g, 5);
}

void HelpWidget::DrawPage6(Graphics* g)
{
    DrawPicturePage(g, 6);
}

void HelpWidget::DrawPage7(Graphics* g)
{
    DrawPicturePage(g, 7);
}

void HelpWidget::DrawPage8(Graphics* g)
{
    DrawPicturePage(g, 8);
}

// The page number must be 1 to 13 to get past the switch. A widget whose page was never set holds
// -1 and draws nothing, and the lookup in SHEET_COLUMN below relies on that.
void HelpWidget::Draw(Graphics* g)
{
    switch (mCurPage) {
    case 1: DrawPage1(g); break;
    case 2: DrawPage2(g); break;
    case 3: DrawPage3(g); break;
    case 4: DrawPage4(g); break;
    case 5: DrawPage5(g); break;
    case 6: DrawPage6(g); break;
    case 7: DrawPage7(g); break;
    case 8: DrawPage8(g); break;
    case 9: DrawPage9(g); break;
    case 10: DrawPage10(g); break;
    case 11: DrawPage11(g); break;
    case 12: DrawPage12(g); break;
    case 13: DrawPage13(g); break;
    default: return;
    }

    // Without the sheet the page keeps its texts but gets no pictures or frames. That holds for
    // page 5 too, which takes its box size from the sheet.
    Image* sheet = Res().IMAGE_HELP_ICONS;
    if (sheet == nullptr)
        return;
    const int x = Tando::Layout().HELPSCREEN_SUMMARY_ICON_GAP_X;
    const int panels = GetPanelCount(mCurPage);
    // The first cel's size serves for the frames of all pages, so the cels are taken to be equally
    // large.
    const TRect<int> cel0 = sheet->GetCelRect(0, 0);
    if (mCurPage != 5) {
        // The column picks the page and the row picks the panel. Page 5 has no column, so later
        // pages sit two below their number: page 6 uses column 4 and page 13 column 11.
        const int column = SHEET_COLUMN[mCurPage];
        for (int i = 0; i < panels; ++i) {
            g->SetFont(Res().FONT_PLAINOUTLINE);
            const int y = GetSummaryHeight(mCurPage) + i * PanelPitch(mCurPage);
            g->DrawImageCel(sheet, x, y, column, i);
            // The frame goes over the picture and reaches past it on each side. With a frame width
            // of 8, a double width of 16 and a 120 by 90 cel at 10, 80, it is placed at 2, 80 - 8
            // + 5 = 77 and measures 136 by 106.
            if (Res().IMAGE_DLG_BLUEFRAME != nullptr)
                g->DrawImageBox(TRect<int>(x - Tando::Layout().HELPSCREEN_FRAME_W,
                                           y - Tando::Layout().HELPSCREEN_FRAME_W + FRAME_DROP,
                                           cel0.mWidth + Tando::Layout().HELPSCREEN_FRAME_DOUBLE_W,
                                           cel0.mHeight + Tando::Layout().HELPSCREEN_FRAME_DOUBLE_W),
                                Res().IMAGE_DLG_BLUEFRAME);
        }
        return;
    }
    const int w = cel0.mWidth;
    const int h = cel0.mHeight;
    for (int i = 0; i < MODE_PICTURES; ++i) {
        const int y = GetSummaryHeight(mCurPage) + i * PanelPitch(mCurPage);
        // A black box of cel size lies behind each mode picture, so that page 5 fills the same
        // column as the others. The picture is scaled to a fixed size and centred in it: 100 wide
        // in a box of 120 leaves 10 on either side.
        g->SetColor(Color::Black);
        g->FillRect(x, y, w, h);
        if (mModePictures[i] != nullptr)
            g->DrawImage(mModePictures[i],
                         TRect<int>(x + w / 2 - Tando::Layout().HELPSCREEN_SCALE_W / 2,
                                    y + h / 2 - Tando::Layout().HELPSCREEN_SCALE_H / 2,
                                    Tando::Layout().HELPSCREEN_SCALE_W, Tando::Layout().HELPSCREEN_SCALE_H),
                         TRect<int>(0, 0, mModePictures[i]->GetWidth(), mModePictures[i]->GetHeight()));
        // Replaces the black of the fill, so that it does not carry over to what is drawn next.
        g->SetColor(Color::White);
        if (Res().IMAGE_DLG_BLUEFRAME != nullptr)
            g->DrawImageBox(TRect<int>(x - Tando::Layout().HELPSCREEN_FRAME_W, y - Tando::Layout().HELPSCREEN_FRAME_W,
                                       w + Tando::Layout().HELPSCREEN_FRAME_DOUBLE_W,
                                       h + Tando::Layout().HELPSCREEN_FRAME_DOUBLE_W),
                            Res().IMAGE_DLG_BLUEFRAME);
    }
}

} // namespace Tando
