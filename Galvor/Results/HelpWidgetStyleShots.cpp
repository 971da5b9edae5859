// The help's style-shot pages 9 to 13: four rows each of a shot's name, its
// single-player and duel points and what earns it. The points are the
// help's own texts, not the game's scoring table.

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Results/HelpWidget.h"
#include "Galvor/Results/ResultsText.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// The fields stand in the order of their text ids: the name has the row's first id, the points the
// next and the description the one after.
struct StyleShotRow {
    const wchar_t* name;
    const wchar_t* points;
    const wchar_t* description;
};

// The twenty rows use up 624 to 683, and 684 is already the summary of page 9. A further row
// therefore cannot simply continue the numbering.
constexpr int FIRST_ROW_TEXT_ID = 624;

// Pages 9 to 13, four rows each; ids run from 624, three to a row.
const StyleShotRow ROWS[5][4] = {
    {{L"FREE BALL SKILLS", L"5,000 / 2,500 points",
      L"Bounce the ball directly from one (and only one) zid into the Free Ball Bucket."},
     {L"LONG SHOT", L"25,000 / 5,000 points",
      L"Hit a non-blue zid first, travel 1/3 the width of the screen and hit another non-blue zid."},
     {L"DOUBLE LONG SHOT", L"25,000 / 10,000 points",
      L"Get a LONG SHOT, then travel 1/3 the width of the screen and hit a third non-blue zid."},
     {L"SUPER LONG SHOT", L"50,000 / 10,000 points",
      L"Hit a non-blue zid first, travel 2/3 the width of the screen and hit another non-blue zid."}},
    {{L"EXTREME SLIDE", L"50,000 / 5,000 points", L"Slide above a certain speed for 12 pegs."},
     {L"OFF THE WALL", L"25,000 / 5,000 points",
      L"Bounce the ball off the wall, travel 1/5 the width of the screen and hit a non-blue zid."},
     {L"KICK THE BUCKET", L"25,000 / 5,000 points",
      L"Bounce the ball off the Free Ball Bucket to hit the final orange zid for Fever."},
     {L"LUCKY BOUNCE", L"25,000 / 2,500 points", L"Bounce the ball off the Free Ball Bucket, then catch it again."}},
    {{L"MAD SKILLZ", L"25,000 / 5,000 points", L"Have 5 balls in a row fall in the Free Ball Bucket."},
     {L"CRAZY MAD SKILLZ", L"100,000 /   N/A   points", L"Have 10 balls in a row fall in the Free Ball Bucket."},
     {L"ORANGE ATTACK", L"50,000 / 5,000 points", L"Hit a large percentage of the remaining orange pegs in one shot."},
     {L"COOL CLEAR", L"50,000 /   N/A   points",
      L"Get Ultra Extreme Fever (100% pegs cleared) on a shot that hits at least two pegs."}},
    {{L"MULTIBALL MADNESS", L"25,000 / 5,000 points",
      L"Get the Multiball after hitting the final orange zid for Fever."},
     {L"FREE BALL FRENZY", L"100,000 / 10,000 points",
      L"Have more than one ball go into the Free Ball Bucket in one shot."},
     {L"FLIPPER MANIAC", L"25,000 / 5,000 points",
      L"Bounce off a Flipper and hit at least one zid; do this four times."},
     {L"SHOCK IT TO ME", L"25,000 / 5,000 points", L"Zap a dozen or more pegs with Electrobolt."}},
    {{L"EYE OF THE PYRAMID", L"10,000 / 5,000 points",
      L"Get a ball into the Free Ball Bucket without hitting the Pyramid bumpers."},
     {L"PYRAMID PICKUP", L"10,000 / 5,000 points",
      L"Bounce a ball off the Pyramid bumpers and into the Free Ball Bucket."},
     {L"HAT TRICK", L"10,000 / 2,500 points", L"Have a ball wearing the Magic Hat go into the Free Ball Bucket."},
     {L"HOT STUFF", L"25,000 / 5,000 points",
      L"Bounce a Fireball off the cap on the Free Ball Bucket, then have the Fireball land in the Free Ball "
      L"Bucket."}},
};

} // namespace

// Lays out one row: the name at the left and the points at the right on a shared line, with the
// description wrapped beneath them. Without the font nothing is written.
void HelpWidget::DrawStyleShotText(Graphics* g, int row, int page, std::wstring name, std::wstring points,
                                   std::wstring description)
{
    Font* font = Res().FONT_PLAINOUTLINE;
    if (font == nullptr)
        return;
    // Asks for the taller rectangle, which matches the larger pitch PanelPitch gives to pages 9
    // and up.
    TRect<int> r = GetPanelRect2(row, page, true);
    g->SetFont(font);
    g->SetColor(Color(0xFFFFAA, 255));
    const int half = font->GetHeight() / 2;
    g->DrawString(name, r.mX, r.mY + half);
    // Right-aligned by measuring the text: in a rectangle at x 140 and 300 wide, points 90 wide
    // start at 350 and end at 440.
    g->DrawString(points, r.mX + r.mWidth - font->StringWidth(points), r.mY + half);
    // Moves the local copy of the rectangle below the heading line. With a top of 80, an extra of
    // 20 and a half height of 8, the heading is drawn at 88 and the description's area starts at
    // 108.
    r.mY += Tando::Layout().HELPSCREEN_ICON_STYLSHOT_EXTRA_H + half;
    g->SetColor(Color::White);
    g->WriteWordWrapped(r, description, -1, -1, nullptr, -1, nullptr, nullptr);
}

// Takes pages 9 to 13 only: page - 9 indexes ROWS unchecked. The pictures beside the rows are
// added by Draw once this returns.
void HelpWidget::DrawStyleShotPage(Graphics* g, int page)
{
    DrawSummaryText(g, GetSummaryText(page));
    // Four rows, the count GetPanelCount gives for these pages, so that each row gets a picture.
    for (int row = 0; row < 4; ++row) {
        const StyleShotRow& text = ROWS[page - 9][row];
        // Each row takes three ids and each page twelve. Row 2 of page 10 has 624 + (4 + 2) * 3 =
        // 642 for its name, 643 for its points and 644 for its description.
        const int id = FIRST_ROW_TEXT_ID + ((page - 9) * 4 + row) * 3;
        DrawStyleShotText(g, row, page, ResultsText(id, text.name), ResultsText(id + 1, text.points),
                          ResultsText(id + 2, text.description));
    }
}

void HelpWidget::DrawPage9(Graphics* g)
{
    DrawStyleShotPage(g, 9);
}

void HelpWidget::DrawPage10(Graphics* g)
{
    DrawStyleShotPage(g, 10);
}

void HelpWidget::DrawPage11(Graphics* g)
{
    DrawStyleShotPage(g, 11);
}

void HelpWidget::DrawPage12(Graphics* g)
{
    DrawStyleShotPage(g, 12);
}

// The last page, reading the fifth and final group of ROWS. One more page would need a new group
// there, a larger LAST_PAGE, and entries in the title, summary and sheet column tables.
void HelpWidget::DrawPage13(Graphics* g)
{
    DrawStyleShotPage(g, 13);
}

} // namespace Tando
