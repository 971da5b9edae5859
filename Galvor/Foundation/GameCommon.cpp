/*
 * Answers the game's small shared questions from constant tables and from the services object:
 * colours, the pairing of stages and characters, style shot points, dialog placement, player names
 * and random numbers. The lookups check their index before touching a table and fall back to white
 * or 0. The stage order of the second pack is written down in several tables here, which have to
 * change together. Nothing in this code keeps state of its own; the text, the screen size and the
 * random draws come from GetGameServices().
 */
#include "Galvor/Foundation/GameCommon.h"

#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

const int CHARACTER_COLORS[11] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                                  0xFEB0E0, 0xF55E57, 0xFED811, 0x938F8E, 0xAD3EFD};

// Stage colours of the base pack; the second pack shows them in its own
// stage order.
const int STAGE_COLORS[11] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                              0xFEB0E0, 0xF55E57, 0xFED811, 0xDFF7F9, 0xAD3EFD};
// Maps a second-pack stage to its entry in STAGE_COLORS: stage 2 reads entry 5, so it shows
// 0x7C2C45. The order matches the first eleven entries of the pack 1 table in
// GetCharacterForStage.
const int SECOND_PACK_STAGE_COLOR_ENTRY[11] = {0, 1, 5, 2, 3, 4, 6, 8, 7, 9, 10};

// One row per StyleShot value, in enum order: the points outside a duel, then those in one. Rows
// 17 to 19 score only in a duel.
const int STYLESHOT_POINTS[NUM_STYLESHOTS][2] = {
    {25000, 5000}, {25000, 5000}, {50000, 5000},   {50000, 5000},  {50000, 5000}, {25000, 5000},
    {10000, 2500}, {25000, 5000}, {100000, 10000}, {5000, 2500},   {25000, 2500}, {25000, 5000},
    {25000, 2500}, {25000, 5000}, {100000, 10000}, {50000, 10000}, {10000, 5000}, {0, 2500},
    {0, 2500},     {0, 2500},     {10000, 5000},   {25000, 10000}, {25000, 5000}, {25000, 5000},
};

struct PlayerName {
    const char* mName;
    int mWideTextId;
    int mNarrowTextId;
};

const PlayerName PLAYER_NAMES[] = {
    {"Computer", 476, 471}, {"Player2", 477, 472},  {"Player 2", 478, 473},
    {"Player1", 479, 474},  {"Player 1", 480, 475},
};

std::wstring LocalizedName(const std::string& narrow, const std::wstring& wide, bool wideForm)
{
    // The match is exact and case-sensitive, which is why "Player1" and "Player 1" have entries of
    // their own. Any other name comes back as it was given.
    for (const PlayerName& entry : PLAYER_NAMES) {
        if (narrow != entry.mName)
            continue;
        return GetGameServices().Text(wideForm ? entry.mWideTextId : entry.mNarrowTextId, wide);
    }
    return wide;
}

} // namespace

int GetColorForCharacter(int character, int /*unused1*/, bool /*unused2*/)
{
    // Character 11, which GetCharacterForStage can return, has no colour entry and gets white.
    if (character < 0 || character > 10)
        return 0xFFFFFF;
    return CHARACTER_COLORS[character];
}

int GetColorForStage(int stage, int pack, bool all)
{
    if (stage < 0 || stage > 10)
        return 0xFFFFFF;
    if (all || pack == 0)
        return STAGE_COLORS[stage];
    return STAGE_COLORS[SECOND_PACK_STAGE_COLOR_ENTRY[stage]];
}

int GetCharacterForStage(int stage, int pack)
{
    if (pack == 0) {
        // The last stage skips a character: stage 10 gives 11, not 10.
        static const int aCharacterArray[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
        if (stage < 0 || stage > 10)
            return 0;
        return aCharacterArray[stage];
    }
    if (pack == 1) {
        static const int aCharacterArray[12] = {0, 1, 5, 2, 3, 4, 6, 8, 7, 9, 10, 11};
        if (stage < 0)
            return 0;
        // Unlike pack 0, where a stage past the end gives 0, this pack holds it at the last entry,
        // so stage 15 gives character 11.
        if (stage > 11)
            stage = 11;
        return aCharacterArray[stage];
    }
    return 0;
}

int GetStageForCharacter(int character)
{
    // The inverse of the pack 1 table above: stage 2 gives character 5, and character 5 gives
    // stage 2. It does not undo pack 0, where character 2 belongs to stage 2 but gives 3 here.
    static const int aStageArray[12] = {0, 1, 3, 4, 5, 2, 6, 8, 7, 9, 10, 11};
    if (character < 0 || character > 11)
        return 0;
    return aStageArray[character];
}

int GetStyleShotScore(StyleShot kind, bool duel, int /*unused*/)
{
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= NUM_STYLESHOTS)
        return 0;
    return STYLESHOT_POINTS[k][duel ? 1 : 0];
}

float GetAngleConstraint()
{
    return 85.5f;
}

void PositionDialog(Dialog* dialog, int minWidth, bool /*unused1*/, int /*unused2*/)
{
    const GameServices& services = GetGameServices();
    if (!dialog || !services.mScreenWidth || !services.mScreenHeight)
        return;
    // A dialog without a header font has no header to measure.
    const int headerWidth = dialog->mHeaderFont ? dialog->mHeaderFont->StringWidth(dialog->mHeader) : 0;
    const int measured = headerWidth + dialog->mBackgroundInsets.mLeft + dialog->mBackgroundInsets.mRight +
                         dialog->mContentInsets.mLeft + dialog->mContentInsets.mRight + 20;
    const int width = minWidth > measured ? minWidth : measured;
    const int x = services.ScreenWidth() / 2 - width / 2;
    // The height is asked for the final width, so the width must be settled first.
    const int height = dialog->GetPreferredHeight(width);
    const int y = services.ScreenHeight() / 2 - height / 2;
    dialog->Resize(x, y, width, height);
}

std::wstring GetLocalizedPlayerName(const std::wstring& name)
{
    // The five names are ASCII; any other character cannot match.
    std::string narrow;
    narrow.reserve(name.size());
    for (wchar_t c : name) {
        if (c < 0 || c > 127)
            return name;
        narrow.push_back(static_cast<char>(c));
    }
    return LocalizedName(narrow, name, true);
}

std::wstring GetLocalizedPlayerName(const std::string& name)
{
    return LocalizedName(name, StringToWString(name), false);
}

void SetAppTitle(const std::wstring& /*title*/) {}

bool isalnum(wchar_t c)
{
    // Codes 192 to 255 take in the accented Latin-1 letters; letters beyond 255 do not count.
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= 192 && c <= 255);
}

int ClampRange(int value, int low, int high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

int Rand()
{
    return static_cast<int>(GetGameServices().Random().Next());
}

float GetRandFloat()
{
    // For a draw of 0 or more the remainder is 0 to 999, so the result runs from -1.0 to 0.998 in
    // steps of 0.002; a remainder of 750 gives 0.5.
    const int r = Rand() % 1000;
    return static_cast<float>(static_cast<float>(r - 500) / 500.0);
}

} // namespace Tando
