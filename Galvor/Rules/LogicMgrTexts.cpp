// The rules' floating texts: the standard text, keeping a text on the board,
// the power turns caption, the turn text, the one-time tips for new players
// and the end of the intro's texts.

#include <algorithm>
#include <vector>

#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// Board units per pixel of the display, as a factor.
float PixelsToBoard()
{
    // The board is 600 units high, so a display 1200 pixels high gives 0.5 units per pixel. A
    // height of 0 or less gives 1, which also keeps the division away from zero.
    return Tando::PhysicalDisplayHeight() > 0 ? 600.0f / static_cast<float>(Tando::PhysicalDisplayHeight()) : 1.0f;
}

// The fallback of 600 makes the "600 / h" scaling in DoBeginTurnText neutral when the display
// height is not known, and keeps that divisor above zero.
int DisplayHeight()
{
    return Tando::PhysicalDisplayHeight() > 0 ? Tando::PhysicalDisplayHeight() : 600;
}

// The text without its colour marks ("^RRGGBB^" and "^oldclr^"), which the
// font draws no glyph for.
std::wstring WithoutColorMarks(const std::wstring& text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'^') {
            const size_t end = text.find(L'^', i + 1);
            // Only the length is tested: "00FF00" and "oldclr" both have six characters between
            // the carets. Other carets stay in the text, so "^ab^" comes through unchanged, and so
            // does a lone caret at the end.
            if (end != std::wstring::npos && (end - i - 1 == 6)) {
                // This lands on the closing caret, and the loop's own step then moves past it.
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Splits at line breaks and strips the colour marks of each line. The result has at least one
// entry: an empty text gives one empty line, and a trailing line break adds an empty last line.
// TotalHeight relies on this, as it subtracts one from the count.
std::vector<std::wstring> Lines(const std::string& text)
{
    std::vector<std::wstring> lines;
    const std::wstring wide = StringToWString(text);
    size_t start = 0;
    for (;;) {
        const size_t end = wide.find(L'\n', start);
        lines.push_back(WithoutColorMarks(wide.substr(start, end == std::wstring::npos ? end : end - start)));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Widest line of the text in its font, in pixels; 0 without the font.
int WidestLineWidth(const FloatingText* text)
{
    Font* font = GetFontById(text->mFontId);
    if (!font)
        return 0;
    int widest = 0;
    for (const std::wstring& line : Lines(text->GetRawText()))
        widest = std::max(widest, font->StringWidth(line));
    return widest;
}

// All lines of the text in its font, in pixels; 0 without the font.
int TotalHeight(const FloatingText* text)
{
    Font* font = GetFontById(text->mFontId);
    if (!font)
        return 0;
    const int lines = static_cast<int>(Lines(text->GetRawText()).size());
    // Line spacing counts only between lines, and the last one adds the full font height. Three
    // lines take two spacings plus one height.
    return (lines - 1) * font->GetLineSpacing() + font->GetHeight();
}

int StringWidthIn(Font* font, const std::wstring& text)
{
    return font ? font->StringWidth(text) : 0;
}

// The turn's text waits this long after the first shot, and stays this long
// (updates).
constexpr int TEXTS_TURN_TEXT_DELAY = 80;
constexpr int TEXTS_TURN_TEXT_DURATION = 360;

// A tip waits this long before it shows (updates).
constexpr int TEXTS_TIP_DELAY = 70;

} // namespace

// Builds the two-line caption for a power's turns. The name is narrowed first because FillText
// works on narrow text, so characters above Latin-1 turn into '?'. No turns gives an empty text,
// and for a single turn the next flag makes no difference. With the default texts, 3 turns read
// "Next 3 Turns" with the flag and "3 Turns" without it.
std::wstring MakeNextTurnString(const std::wstring& name, int turns, bool next)
{
    const std::string narrowName = NarrowText(name);
    if (turns <= 0)
        return std::wstring();
    if (turns == 1)
        return StringToWString(FillText(RulesTextNarrow(513, L"%S\nNext Turn"), {narrowName}));
    const std::string count = std::to_string(turns);
    if (next)
        return StringToWString(FillText(RulesTextNarrow(514, L"%S\nNext %d Turns"), {narrowName, count}));
    return StringToWString(FillText(RulesTextNarrow(515, L"%S\n%d Turns"), {narrowName, count}));
}

// Sets up a new text with the rules' common look and hands it back, so callers can override single
// fields afterwards, as the turn text does with its duration and alignment. A negative font picks
// font 6.
FloatingText* LogicMgr::AddStandardText(const std::string& text, float x, float y, int font)
{
    FloatingText* t = mBoard->GetFloatingTextMgr()->AddText();
    t->mX = x;
    t->mY = y;
    t->mFontId = font < 0 ? 6 : font;
    t->mColor = 0xffff00;
    t->mVelY = -0.1f;
    t->mDuration = STANDARD_TEXT_DURATION;
    t->mLayer = 1;
    t->mHAlign = 0;
    t->mVAlign = 0;
    t->mShadowColor = 0;
    t->SetText(text);
    return t;
}

// Moves a text sideways, away from the board's left and right edges. The margin is the full width
// of the widest line plus 10, so a text 100 wide is kept between x 110 and x 590. It measures the
// text, so the font and the string must be set before the call.
void LogicMgr::AvoidSides(FloatingText* text)
{
    if (!text)
        return;
    const float margin = static_cast<float>(WidestLineWidth(text) + 10);
    if (text->mX < margin)
        text->mX = margin;
    if (text->mX > 700.0f - margin)
        text->mX = 700.0f - margin;
}

void LogicMgr::DoBeginTurnText()
{
    // A duel announces each turn, while a single player is told only when three balls or fewer are
    // left. The early return leaves mTurnTextId as it was.
    const int balls = mBalls[mCurPlayer];
    if (!mDuel && balls > 3)
        return;

    std::string text;
    if (mDuel) {
        if (balls == 1)
            text = FillText(RulesTextNarrow(499, L"%S's Last Ball!"), {mPlayerName[mCurPlayer]});
        else
            text = FillText(RulesTextNarrow(500, L"%S's Turn"), {mPlayerName[mCurPlayer]});
    } else if (balls == 3) {
        text = RulesTextNarrow(501, L"3 Balls Left");
    } else if (balls == 2) {
        text = RulesTextNarrow(502, L"2 Balls Left");
    } else {
        text = RulesTextNarrow(503, L"Last Ball!");
    }

    // The text starts out at the launcher and then travels to its place in the layout. Without a
    // launcher it starts from the board's origin.
    Gun* gun = mBoard->GetGun();
    const float gx = gun ? gun->GetXPos() : 0.0f;
    const float gy = gun ? gun->GetYPos() : 0.0f;
    FloatingText* t =
        AddStandardText(text, gx, gy + static_cast<float>(Tando::Layout().LOGICMGR_BEGIN_TURN_TEXT_Y), 12);
    AvoidSides(t);
    // A negative age is a wait, as the text counts up to zero before it shows. After the first
    // shot of a single player's level the text is held back 80 updates; in a duel it starts at
    // once.
    if (mGameStats[0].mShots >= 1)
        t->mAge = mDuel ? 0 : -TEXTS_TURN_TEXT_DELAY;
    t->AddScale(5.0f, 0);
    t->mDuration = TEXTS_TURN_TEXT_DURATION;
    t->mColor = 0xffff00;
    t->mVAlign = -1;

    const int h = DisplayHeight();
    // Layout values are in display pixels here and are brought to the 600 unit height. A value of
    // 90 on a display 1080 high becomes 90 * 600 / 1080 = 50.
    const float moveY = static_cast<float>(Tando::Layout().LOGICMGR_BEGIN_TURN_TEXT_MOVETO_Y * 600 / h);
    if (mDuel) {
        t->HoldPos(15);
        t->MoveTo(static_cast<float>(Tando::Layout().LOGICMGR_BEGIN_TURN_TEXT_MOVETO_X * 600 / h), moveY, 30);
        t->mVelY = 0.0f;
        // The scale falls from 5 to 1 in steps at 5, 12, 21 and 35, so the text shrinks while it
        // holds its position and then moves.
        t->AddScale(4.0f, 5);
        t->AddScale(3.0f, 12);
        t->AddScale(2.0f, 21);
        t->AddScale(1.0f, 35);
    } else {
        const int w = StringWidthIn(Res().FONT_OVERLOAD24GRAD2, StringToWString(text));
        t->MoveTo(static_cast<float>(Tando::Layout().SCREEN_WIDTH / 2 - w / 2), moveY, 30);
        t->AddScale(1.0f, 29);
        t->mVelY = -0.1f;
    }
    t->mFadeOutTicks = TEXT_FADE_SLOW;
    // The id is kept so that BeginShot, DoBeginTurnTip or FinishInitLevelText can take the text
    // down before it has run its time.
    mTurnTextId = t->mId;
}

// Shows a tip for new players. A negative number lets the method choose one from the state of
// play; any other number asks for that tip directly, without consulting SetTip. Nothing is shown
// without a profile, in a duel or when the first player is the computer.
void LogicMgr::DoBeginTurnTip(int tip)
{
    PlayHost* host = mBoard->GetHost();
    PlayerInfo* profile = host ? host->Profile() : nullptr;
    if (!profile || mDuel || mComputer[0])
        return;

    // The first match wins, so the order is the priority. SetTip stands last in each condition and
    // is therefore called only for a tip whose situation has come up. Tips 7 and 8 are recorded
    // separately but share the text of tip 8; 6 and 7 have no text of their own and end in the
    // default case.
    if (tip < 0) {
        const GameMode mode = mBoard->GetGameMode();
        const int maxLevel = host->FurthestLevel();
        if (mGotFreeBall && profile->SetTip(0))
            tip = 0;
        else if (mShotScoreFreeBall && profile->SetTip(1))
            tip = 1;
        else if (mTotalMissShown && profile->SetTip(2))
            tip = 2;
        else if (mBalls[0] == 4 && profile->SetTip(3))
            tip = 3;
        else if (IsAdventureMode(mode) && maxLevel == 0 && GetGoalPegsLeft() <= 10 && profile->SetTip(4))
            tip = 4;
        else if (mPowerTurns[POWERUP_GUIDE][0] > 1 && profile->SetTip(5))
            tip = 5;
        else if (maxLevel <= 9 && ((mTotalMissShown && profile->SetTip(7)) || (mMissedTapTarget && profile->SetTip(8))))
            tip = 8;
        else
            return;
    }

    std::string text;
    int arrow = 0;
    int duration = 800;
    bool placed = false;
    float px = 0.0f;
    float py = 0.0f;
    switch (tip) {
    case 0:
        text = RulesTextNarrow(504, L"You got the ^00FF00^ball in the bucket!^oldclr^\nThis ^00FF00^returns the "
                                    L"ball^oldclr^ to the Raza-R-Udur!");
        arrow = 2;
        placed = true;
        px = 20.0f;
        py = 110.0f;
        break;
    case 1:
        text = RulesTextNarrow(505, L"You got over ^FF00FF^25,000 points^oldclr^ on your last shot!\nThat earns you "
                                    L"a ^00FF00^free ball!^oldclr^");
        break;
    case 2:
        text = RulesTextNarrow(506, L"If you ^00FF00^don't hit any pegs on a shot^oldclr^ then you can\nget your "
                                    L"ball back by ^00FF00^winning a coin flip!^oldclr^");
        break;
    case 3:
        text = RulesTextNarrow(507, L"You have ^00FF00^4 balls left!^oldclr^");
        arrow = 1;
        placed = true;
        px = static_cast<float>(Tando::Layout().LOGICMGR_TIP_4_BALLS_LEFT_X);
        py = static_cast<float>(Tando::Layout().LOGICMGR_TIP_4_BALLS_LEFT_Y);
        break;
    case 4: {
        const int left = GetGoalPegsLeft();
        if (left == 1)
            text = RulesTextNarrow(508, L"You have ^FF8800^ONE ORANGE ZID^oldclr^ to go!\nClear all of the "
                                        L"^FF8800^ORANGE PEGS^oldclr^ to win!");
        else
            text = FillText(RulesTextNarrow(509, L"You have ^FF8800^%d ORANGE PEGS^oldclr^ to go!\nClear all of "
                                                 L"the ^FF8800^ORANGE PEGS^oldclr^ to win!"),
                            {std::to_string(left)});
        break;
    }
    case 5:
        // The tip shows while the tube shows the balls, not the dial: the
        // aim is fine-tuned by dragging on the board.
        text = RulesTextNarrow(510, L"Super Guide Tip: ^00FF00^Drag^oldclr^ on the board to "
                                    L"^00FF00^fine-tune^oldclr^ your shot.");
        break;
    case 8:
        text = RulesTextNarrow(511, L"Use your ^00ff00^finger^oldclr^ to help aim!\nThe shooter moves to "
                                    L"^00FF00^exactly^oldclr^ where you tap.");
        arrow = 3;
        duration = 1500;
        break;
    default: return;
    }
    // An empty table entry leaves the standing turn text alone, since this check comes before the
    // erase.
    if (text.empty())
        return;
    // Turn text and tip share mTurnTextId, so the old one has to go before the id is overwritten,
    // or nothing could erase it by that id any more.
    if (mTurnTextId != 0)
        mBoard->GetFloatingTextMgr()->EraseText(mTurnTextId);

    Gun* gun = mBoard->GetGun();
    const float x = placed ? px : (gun ? gun->GetXPos() : 0.0f);
    // The 110 units are added only for tips without a position of their own, which puts them below
    // the launcher.
    const float y = placed ? py : (gun ? gun->GetYPos() : 0.0f) + 110.0f;
    FloatingText* t = AddStandardText(text, x, y, 6);
    if (placed) {
        // The given position is the text's top-left corner.
        t->mX += static_cast<float>(WidestLineWidth(t)) / 2.0f * PixelsToBoard();
        // The standard text is anchored at its centre, hence half the size, turned from pixels
        // into board units. A text 80 pixels high on a display 1200 high moves down 80 / 2 * 0.5 =
        // 20 units.
        t->mY += static_cast<float>(TotalHeight(t)) / 2.0f * PixelsToBoard();
    }
    t->mColor = 0xffffff;
    t->mVelY = 0.0f;
    t->mDuration = duration;
    t->mFadeInTicks = TEXT_FADE_IN;
    t->mFadeOutTicks = TEXT_FADE_SLOW;
    t->mBackShade = true;
    t->mTipKind = arrow;
    if (tip == 8) {
        // The arrow marks the highlighted word of the first line.
        const std::wstring marked = RulesText(296, L"Use your ^00ff00^finger^oldclr^ to help aim!\nThe shooter moves "
                                                   L"to ^00FF00^exactly^oldclr^ where you tap.");
        // Splitting at every caret gives "Use your ", "00ff00", "finger" and so on. Part 0 is the
        // text before the first mark, part 1 the colour and part 2 the highlighted word. There is
        // always a part 0, even in a text without marks.
        std::vector<std::wstring> parts;
        size_t start = 0;
        for (;;) {
            const size_t end = marked.find(L'^', start);
            parts.push_back(marked.substr(start, end == std::wstring::npos ? end : end - start));
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
        Font* font = GetFontById(6);
        const int spanStart = StringWidthIn(font, parts[0]);
        // A translation without colour marks has no part 2, and the span then has no width.
        const int word = parts.size() > 2 ? StringWidthIn(font, parts[2]) : 0;
        t->mTipSpanStart = spanStart;
        t->mTipSpanEnd = spanStart + word;
        t->mTipSpanHeight = font ? font->GetHeight() - 6 : 0;
    }
    t->mAge = -TEXTS_TIP_DELAY;
    mTurnTextId = t->mId;
}

// Ends the turn and score texts when the intro is over. One still waiting is erased unseen; one
// already showing jumps to age 1000, far beyond the 360 updates a turn text lasts. The ids are
// cleared even if the text has already gone.
void LogicMgr::FinishInitLevelText()
{
    // The loop runs over pointers to the members so that clearing an id below reaches the member
    // itself.
    for (int* id : {&mTurnTextId, &mScoreTextId}) {
        if (*id == 0)
            continue;
        FloatingText* t = mBoard->GetFloatingTextMgr()->GetTextById(*id);
        if (t) {
            if (t->mAge < 0)
                mBoard->GetFloatingTextMgr()->EraseText(*id);
            else if (t->mAge <= 999)
                t->mAge = 1000;
        }
        *id = 0;
    }
}

} // namespace Tando
