/*
 * Reads the level catalogue from a config file into stages, a by-name index of levels and a list
 * of tips, and picks random levels from it. ReadConfig hands keys inside a Stage group to
 * ReadStageConfig and the others to ReadKeyVal; a ParserException from either leaves an empty
 * catalogue, not a partial one. The stages and the name index share the same LevelInfo objects, so
 * a flag set through one is seen through the other. The random pick gathers candidates below the
 * player's furthest position, with mUseCounter as the clock that holds recent picks back.
 */
#include "Galvor/Records/StageMgr.h"

#include "DataLib/ConfigParser.h"
#include "DataLib/ParserException.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "Win32Fakery/Log.h"
#include "Win32Fakery/Utf8.h"

namespace Tando {

namespace {

const std::wstring EMPTY_TEXT;

std::wstring Widen(const std::string& text)
{
    return PlayerFile::WidenName(text);
}

// Reads running text into out: a quoted value replaces what is there, bare
// text is appended to it.
void ReadRunningText(StringParser& value, std::wstring& out)
{
    // Blanks are skipped and the quote looked at before ReadHTMLString consumes it. Bare lines A
    // and B give AB; a quoted C after them leaves just C.
    value.SkipWhitespace();
    const bool quoted = value.GetChar(0) == L'"';
    std::wstring text;
    value.ReadHTMLString(text);
    if (quoted)
        out = text;
    else
        out += text;
}

// Records the error with its file and line, then ends the reading.
[[noreturn]] void Fail(ConfigParser& parser, const std::wstring& message)
{
    parser.Error(message, true, true);
    throw ParserException(parser.GetError());
}

} // namespace

StageMgr::StageMgr(bool checkLevelFiles)
    : mCheckLevelFiles(checkLevelFiles)
{
}

StageMgr::~StageMgr() = default;

void StageMgr::Clear()
{
    mUseCounter = 0;
    mStages.clear();
    mLevelNames.clear();
    mTips.clear();
}

void StageMgr::Load(const char* path)
{
    ReadConfig(path ? std::string(path) : GetResourceDir("levels/stages.cfg"));
}

void StageMgr::ReadConfig(const std::string& path)
{
    Clear();
    ConfigParser parser(true);
    try {
        if (!parser.Open(path, true))
            throw ParserException(parser.GetError());
        bool inStage = false;
        while (parser.ReadNext()) {
            switch (parser.GetType()) {
            case CONFIG_GROUP_START:
                if (!parser.GroupTypeIs(L"Stage", 1)) {
                    parser.ErrorUnexpectedGroupType();
                    throw ParserException(parser.GetError());
                }
                // The stage joins the list before its keys are read: ReadStageConfig is given
                // mStages.back() and numbers the levels' stage by the list's size.
                AddStage(new StageInfo());
                inStage = true;
                break;
            case CONFIG_KEY_VALUE:
                if (inStage)
                    ReadStageConfig(parser, mStages.back().get());
                else
                    ReadKeyVal(parser);
                break;
            case CONFIG_GROUP_END: inStage = false; break;
            default: break;
            }
        }
        if (!parser.GetError().empty())
            throw ParserException(parser.GetError());
    } catch (const ParserException& e) {
        const std::wstring& text = parser.GetError().empty() ? e.mMessage : parser.GetError();
        Log(LogLevel::Error, "Stage", "Stage error: %s", static_cast<const char*>(Win32Emulation::Utf8(text.c_str())));
        Clear();
    }
}

// Slots run from 1 to 5 in the file and index mStories from 0. With newText each line gets an
// entry of its own; without it the text is appended to the slot's first entry. Two StageDialog
// lines for slot 2 make one longer text, two Credit lines two entries.
void StageMgr::ReadStoryText(ConfigParser& parser, StageInfo* stage, bool newText)
{
    StringParser& value = parser.GetValParser();
    const int slot = value.ReadInt();
    if (slot < 1 || slot > StageInfo::NUM_STORY_SLOTS)
        Fail(parser, L"Invalid text num.");
    value.CheckNextChar(L',');
    std::vector<StoryData>& texts = stage->mStories[slot - 1];
    if (newText || texts.empty())
        texts.emplace_back();
    StoryData& story = newText ? texts.back() : texts.front();
    std::wstring text;
    value.ReadHTMLString(text);
    story.mText += text;
    if (value.CheckNextChar(L','))
        story.mNumber = value.ReadInt(-1);
}

void StageMgr::ReadStageConfig(ConfigParser& parser, StageInfo* stage)
{
    StringParser& value = parser.GetValParser();
    if (parser.KeyIs(L"Level")) {
        SmartPtr<LevelInfo> level = new LevelInfo();
        value.ReadString(level->mFileName, true, true);
        // Taken before the level is pushed, so both indexes count from 0: the third Level line of
        // the second stage gets level 2, stage 1.
        level->mLevelIndex = static_cast<int>(stage->mLevels.size());
        level->mStageIndex = static_cast<int>(mStages.size()) - 1;
        if (value.CheckNextChar(L',')) {
            value.ReadString(level->mDisplayName, true, true);
            if (value.CheckNextChar(L','))
                level->mAceScore = value.ReadInt(300000);
        } else {
            level->mDisplayName = Widen(level->mFileName);
        }
        stage->mLevels.push_back(level);
        if (mCheckLevelFiles && GetResourceDir("levels/" + level->mFileName + ".dat").empty())
            Fail(parser, L"Level file not found: " + Widen(level->mFileName));
        AddLevel(level);
    } else if (parser.KeyIs(L"Dialog")) {
        // Dialog numbers count from 1 and reach just the levels already read, so the line must
        // come after its Level line.
        const int number = value.ReadInt();
        if (number < 1 || static_cast<size_t>(number) > stage->mLevels.size())
            Fail(parser, L"Invalid level num.");
        LevelInfo* level = stage->mLevels[static_cast<size_t>(number - 1)].get();
        value.CheckNextChar(L',');
        ReadRunningText(value, level->mIntroText);
        if (value.CheckNextChar(L','))
            value.ReadString(level->mIntroTitle, true, true);
    } else if (parser.KeyIs(L"StageDialog")) {
        ReadStoryText(parser, stage, false);
    } else if (parser.KeyIs(L"Credit")) {
        ReadStoryText(parser, stage, true);
    } else {
        parser.ErrorUnexpectedKey();
        throw ParserException(parser.GetError());
    }
}

void StageMgr::ReadKeyVal(ConfigParser& parser)
{
    StringParser& value = parser.GetValParser();
    const bool exclude = parser.KeyIs(L"ExcludeRandLevels");
    if (parser.KeyIs(L"ExcludeRandStages")) {
        value.SkipWhitespace();
        while (!value.EndOfString()) {
            const int index = value.ReadInt() - 1;
            if (index < 0 || static_cast<size_t>(index) >= mStages.size())
                Fail(parser, StrFormat(L"Stage not found: %d", index));
            for (SmartPtr<LevelInfo>& level : mStages[static_cast<size_t>(index)]->mLevels)
                level->mExcludedFromRandom = true;
            if (!value.CheckNextChar(L','))
                break;
        }
    } else if (exclude || parser.KeyIs(L"IncludeRandLevels")) {
        value.SkipWhitespace();
        while (!value.EndOfString()) {
            std::string name;
            value.ReadString(name, true, true);
            LevelInfo* level = GetLevelInfoByName(name);
            if (!level)
                Fail(parser, L"Level not found: " + Widen(name));
            // Lines apply in file order and the last one wins: ExcludeRandStages 3, then
            // IncludeRandLevels with one level of that stage, leaves that level in the draw.
            level->mExcludedFromRandom = exclude;
            if (!value.CheckNextChar(L','))
                break;
        }
    } else if (parser.KeyIs(L"Tip")) {
        AddTip(value.ReadString(false, true));
    } else {
        parser.ErrorUnexpectedKey();
        throw ParserException(parser.GetError());
    }
}

void StageMgr::AddStage(const SmartPtr<StageInfo>& stage)
{
    mStages.push_back(stage);
}

void StageMgr::AddLevel(const SmartPtr<LevelInfo>& level)
{
    // A second level with the same file name takes over the entry; the earlier one is still
    // reached through its stage.
    mLevelNames[level->mFileName] = level;
}

void StageMgr::AddTip(const std::wstring& tip)
{
    mTips.push_back(tip);
}

StageInfo* StageMgr::GetStageInfo(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mStages.size())
        return nullptr;
    return mStages[static_cast<size_t>(index)].get();
}

LevelInfo* StageMgr::GetLevelInfoByName(const std::string& name)
{
    auto it = mLevelNames.find(name);
    return it == mLevelNames.end() ? nullptr : it->second.get();
}

int StageMgr::GetNumLevelsCurGame() const
{
    // At five levels a stage, stages 11 to 22 make 60 and stages 0 to 10 make 55. The loaded
    // catalogue is not consulted.
    return GetGameServices().LevelPack() == 1 ? 60 : 55;
}

void StageMgr::MarkLastUseTime(LevelInfo* level)
{
    ++mUseCounter;
    if (level)
        level->mLastUseStamp = mUseCounter;
}

void StageMgr::ResetLastUseTimes()
{
    mUseCounter = 0;
    // With the counter back at 0, a stamp of -1000 gives an age of 1000, so levels pass a minAge
    // of up to 1000 at once.
    for (auto& entry : mLevelNames)
        entry.second->mLastUseStamp = -1000;
    for (SmartPtr<StageInfo>& stage : mStages) {
        for (SmartPtr<LevelInfo>& level : stage->mLevels)
            level->mLastUseStamp = -1000;
    }
}

const std::wstring& StageMgr::GetTip(unsigned long n) const
{
    if (mTips.empty())
        return EMPTY_TEXT;
    // Wraps a large n onto the list: with 3 tips, 7 gives the tip at index 1. The check above also
    // keeps this from dividing by zero.
    return mTips[n % mTips.size()];
}

// maxStage and maxLevel form an exclusive limit: with 2 and 3, stages 0 and 1 count whole, stage 2
// gives levels 0 to 2 and later stages none. stage and level name the one level to pass over, so
// the caller's current level is not drawn again.
void StageMgr::AddCandidates(std::vector<LevelInfo*>& out, int firstStage, int lastStage, int maxStage, int maxLevel,
                             int stage, int level, bool honourExclusions, int minAge)
{
    for (int s = firstStage; s <= lastStage; ++s) {
        StageInfo* info = GetStageInfo(s);
        if (!info)
            continue;
        for (const SmartPtr<LevelInfo>& candidate : info->mLevels) {
            if (candidate->mStageIndex == stage && candidate->mLevelIndex == level)
                continue;
            if (candidate->mStageIndex > maxStage ||
                (candidate->mStageIndex == maxStage && candidate->mLevelIndex >= maxLevel))
                break;
            if (honourExclusions && candidate->mExcludedFromRandom)
                continue;
            // The age is the number of marks since the level's own. With minAge 3, a level stamped
            // at 5 is skipped while the counter reads 5, 6 or 7 and can return at 8.
            if (minAge >= 1 && static_cast<long long>(mUseCounter) - candidate->mLastUseStamp < minAge)
                continue;
            out.push_back(candidate.get());
        }
    }
}

// stage and level go in as the level to avoid and come out as the pick; when nothing qualifies
// they keep their values.
void StageMgr::GetRandomLevel(int maxStage0, int maxLevel0, int maxStage1, int maxLevel1, int& stage, int& level,
                              bool honourExclusions, int minAge, bool allowReset, bool currentPackOnly)
{
    std::vector<LevelInfo*> candidates;
    const int pack = GetGameServices().LevelPack();
    if (!(currentPackOnly && pack == 1))
        AddCandidates(candidates, 0, 10, maxStage0, maxLevel0, stage, level, honourExclusions, minAge);
    if (!(currentPackOnly && pack == 0))
        AddCandidates(candidates, 11, 22, maxStage1, maxLevel1, stage, level, honourExclusions, minAge);
    if (!candidates.empty()) {
        LevelInfo* pick = candidates[static_cast<size_t>(Rand()) % candidates.size()];
        if (minAge >= 1)
            MarkLastUseTime(pick);
        stage = pick->mStageIndex;
        level = pick->mLevelIndex;
        return;
    }
    // An empty draw may mean that the levels were used too recently, so the stamps are reset and
    // the draw made once more. Passing allowReset as false ends the recursion when the limits or
    // exclusions still leave nothing.
    if (allowReset) {
        ResetLastUseTimes();
        GetRandomLevel(maxStage0, maxLevel0, maxStage1, maxLevel1, stage, level, honourExclusions, minAge, false,
                       false);
    }
}

void StageMgr::GetRandomLevel(PlayerInfo* profile, int& stage, int& level, bool honourExclusions, int minAge, bool,
                              bool currentPackOnly)
{
    if (!profile)
        return;
    const PlayerInfo::PackProgress& base = profile->mPacks[0];
    const PlayerInfo::PackProgress& second = profile->mPacks[1];
    GetRandomLevel(base.mMaxStage, base.mMaxLevel, second.mMaxStage, second.mMaxLevel, stage, level, honourExclusions,
                   minAge, true, currentPackOnly);
}

LevelInfo* StageMgr::GetRandomLevel(PlayerInfo* profile, bool honourExclusions, int minAge, bool currentPackOnly)
{
    // A level index of -1 matches no level read from the file, so none is passed over as current.
    // If nothing is drawn, or the profile is null, stage stays -1 and the result is null.
    int stage = -1;
    int level = -1;
    GetRandomLevel(profile, stage, level, honourExclusions, minAge, false, currentPackOnly);
    StageInfo* info = GetStageInfo(stage);
    return info ? info->GetLevelInfo(level) : nullptr;
}

} // namespace Tando
