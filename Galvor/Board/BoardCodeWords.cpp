// Typed code words: hidden options and the hidden levels.

#include "Galvor/Board/Board.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"

namespace Tando {

namespace {

// The hidden levels' file names are the words themselves (the last one with
// a second word after it).
const char* const CODE_WORDS[Board::NUM_CODE_WORDS] = {"mabel",   "oscar", "harold",  "lens",  "felix",
                                                       "toronto", "comet", "lantern", "marble"};

// The hidden level a code word opens (words 5 to 8), as a file name.
std::string HiddenLevelName(int index)
{
    return index == 8 ? std::string(CODE_WORDS[index]) + "garden" : std::string(CODE_WORDS[index]);
}

// How long a code word's answer stays, and its fades (updates).
constexpr int CODE_WORDS_TEXT_DURATION = 110;
constexpr int CODE_WORDS_TEXT_FADE = 10;

} // namespace

void Board::MakeTypingChecks()
{
    mTypingChecks.clear();
    for (const char* word : CODE_WORDS)
        mTypingChecks.emplace_back(word);
}

bool Board::IsHiddenLevelName(const std::string& name)
{
    for (int i = FIRST_HIDDEN_LEVEL_WORD; i < NUM_CODE_WORDS; ++i) {
        if (name == HiddenLevelName(i))
            return true;
    }
    return false;
}

void Board::KeyChar(wchar_t c)
{
    if (mDialogUp || IsHeldStill())
        return;
    // The rules take no typed character.
    if (IsPaused() && c != L' ')
        return;
    const char narrow = static_cast<char>(c & 0xFF);
    for (int i = 0; i < static_cast<int>(mTypingChecks.size()); ++i) {
        if (mTypingChecks[static_cast<size_t>(i)].Check(narrow))
            ActivateTypingCheck(i);
    }
    if (c == L' ')
        Pause(!IsPaused());
}

void Board::ActivateTypingCheck(int index)
{
    LogicMgr* l = mLogicMgr;
    const bool aiming = l->State() == LOGICSTATE_PRESHOT;
    std::wstring message;
    switch (index) {
    case 0: {
        if (mGameMode != GameMode::QuickPlay || !aiming)
            return;
        const int p = l->CurPlayer();
        const bool on = l->GrantedPower(p) != POWERUP_FLIPPERS;
        l->GrantPower(p, POWERUP_FLIPPERS, on ? 1000 : 0);
        l->ActivatePowerup(POWERUP_FLIPPERS, on);
        return;
    }
    case 1:
        if (aiming)
            l->SetWearHat(!l->WearsHat());
        return;
    case 2: SetShowBackground(!mShowBackground); return;
    case 3:
        mZoomEnabled = !mZoomEnabled;
        message = mZoomEnabled ? RulesText(495, L"Zoom Enabled") : RulesText(496, L"Zoom Disabled");
        break;
    case 4:
        mShotSpeedUp = !mShotSpeedUp;
        message = mShotSpeedUp ? L"RightClick Speedup Enabled" : L"RightClick Speedup Disabled";
        break;
    case 5:
    case 6:
    case 7:
    case 8: LoadEasterEggLevel(HiddenLevelName(index), index - 5); return;
    default: return;
    }
    if (!mGun)
        return;
    FloatingText* t = l->AddStandardText(WStringToString(message), mGun->GetXPos(), mGun->GetYPos() + 90.0f, 12);
    t->mDuration = CODE_WORDS_TEXT_DURATION;
    t->mColor = 0xFFFF00;
    t->mVAlign = -1;
    t->mVelY = 0.0f;
    t->mFadeInTicks = CODE_WORDS_TEXT_FADE;
    t->mFadeOutTicks = CODE_WORDS_TEXT_FADE;
}

} // namespace Tando
