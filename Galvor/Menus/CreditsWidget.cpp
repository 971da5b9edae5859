/*
 * Paints the credit lines as one centred column, reading them from story data that the stage
 * records own. Counting and drawing walk the same list by the same rule, so the preferred height
 * agrees with the number of lines painted. Names behind "@" are looked up at draw time, and a
 * change of profile shows at the next paint.
 */
#include "Galvor/Menus/CreditsWidget.h"

#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// The credit list is the second "Credit" list of the stage.
constexpr int CREDIT_SLOT = 1;
constexpr int CREDIT_STAGE = 10;

bool IsMarker(const StoryData& line)
{
    return line.mText == L" ";
}

int FontHeight()
{
    return Res().FONT_OVERLOAD16OUTLINE != nullptr ? Res().FONT_OVERLOAD16OUTLINE->GetHeight() : 0;
}

} // namespace

CreditsWidget::CreditsWidget(MenuApp* app)
    : mApp(app)
{
    if (mApp != nullptr && mApp->Stages() != nullptr)
        mCreditLines = mApp->Stages()->GetStageInfo(CREDIT_STAGE);
}

CreditsWidget::~CreditsWidget() = default;

std::wstring CreditsWidget::ShownText(const std::wstring& text) const
{
    // The ending page shares the list and writes the player's name for "@";
    // here it is read the same way, leaving the list as it is.
    if (text.empty() || text[0] != L'@')
        return text;
    if (mApp == nullptr || mApp->CurProfile() == nullptr)
        return std::wstring();
    return StringToWString(mApp->CurProfile()->mName);
}

int CreditsWidget::CountShownLines() const
{
    if (mCreditLines == nullptr)
        return 0;
    int count = 0;
    bool passed = false;
    for (const StoryData& line : mCreditLines->mStories[CREDIT_SLOT]) {
        if (passed)
            ++count;
        else
            passed = IsMarker(line);
    }
    return count;
}

int CreditsWidget::GetPreferredHeight()
{
    // The first line takes the full font height and each line is pitched two pixels tighter. With
    // a height of 20 and 3 shown lines the result is 20 + 18 * 3 = 74, while Draw writes at y 20,
    // 38 and 56.
    const int h = FontHeight();
    return h + (h - 2) * CountShownLines();
}

void CreditsWidget::Draw(Graphics* g)
{
    if (mCreditLines == nullptr || Res().FONT_OVERLOAD16OUTLINE == nullptr)
        return;
    g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
    const int h = FontHeight();
    int y = h;
    bool passed = false;
    for (const StoryData& line : mCreditLines->mStories[CREDIT_SLOT]) {
        // The marker sets the flag and is itself skipped. A later line of one blank is drawn like
        // the others and leaves an empty row.
        if (!passed) {
            passed = IsMarker(line);
            continue;
        }
        g->SetColor(Color(line.mNumber == 1 ? 0xFFFF00 : 0xFFFF88));
        WriteCenteredLine(g, y, ShownText(line.mText));
        y += h - 2;
    }
}

} // namespace Tando
