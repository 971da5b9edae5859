#pragma once

// The catalogue of stages and levels, read once from "levels/stages.cfg":
// which levels exist, in which stage and order, under which display names,
// with which ace score, intro and story texts; the tips of the results
// dialog; and the random level pick of the modes that ask for one.
//
// Built for 23 stages of 5 levels (0 to 10 the base pack, 11 to 22 the
// second), but every lookup checks its bounds, so a short or empty catalogue
// (after a configuration error) is safe to walk.

#include <map>
#include <string>
#include <vector>

#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

class ConfigParser;
class PlayerInfo;

class StageMgr {
public:
    typedef std::map<std::string, SmartPtr<LevelInfo>, StringLessNoCase> LevelNameMap;

    // The game's catalogue checks that its level files exist; one of its own
    // (tools, tests) does not.
    explicit StageMgr(bool checkLevelFiles);
    virtual ~StageMgr();

    StageMgr(const StageMgr&) = delete;
    StageMgr& operator=(const StageMgr&) = delete;

    // Reads the file; a null path reads "levels/stages.cfg" of the resources.
    void Load(const char* path);
    // Clears, then reads the file. Any error logs "Stage error: " with the
    // reader's text and leaves the catalogue empty.
    void ReadConfig(const std::string& path);
    // One key line inside a stage group, and one outside any group.
    void ReadStageConfig(ConfigParser& parser, StageInfo* stage);
    void ReadKeyVal(ConfigParser& parser);
    void Clear();
    // A stage after the others; its levels are filed by AddLevel.
    void AddStage(const SmartPtr<StageInfo>& stage);
    // Files the level under its file name, replacing one of that name.
    void AddLevel(const SmartPtr<LevelInfo>& level);
    void AddTip(const std::wstring& tip);

    StageInfo* GetStageInfo(int index);
    int GetNumStages() const { return static_cast<int>(mStages.size()); }
    // Ignoring case; null when there is none.
    LevelInfo* GetLevelInfoByName(const std::string& name);
    int GetNumLevels() const { return static_cast<int>(mLevelNames.size()); }
    // The active pack's level count: 60 for the second pack, else 55.
    int GetNumLevelsCurGame() const;
    void MarkLastUseTime(LevelInfo* level);
    void ResetLastUseTimes();
    // Tip n modulo the number of tips; empty without tips.
    const std::wstring& GetTip(unsigned long n) const;
    // The clock of random-pick ageing: the stamp of the level marked last.
    int GetUseCounter() const { return mUseCounter; }

    // Picks a level in bounds (the furthest positions exclusive) other than
    // the current stage and level; leaves them unchanged when none is found.
    void GetRandomLevel(int maxStage0, int maxLevel0, int maxStage1, int maxLevel1, int& stage, int& level,
                        bool honourExclusions, int minAge, bool allowReset, bool currentPackOnly);
    // Bounded by the profile's furthest positions in both packs; always
    // allows the reset and retry.
    void GetRandomLevel(PlayerInfo* profile, int& stage, int& level, bool honourExclusions, int minAge, bool unused,
                        bool currentPackOnly);
    LevelInfo* GetRandomLevel(PlayerInfo* profile, bool honourExclusions, int minAge, bool currentPackOnly);

private:
    void ReadStoryText(ConfigParser& parser, StageInfo* stage, bool newText);
    void AddCandidates(std::vector<LevelInfo*>& out, int firstStage, int lastStage, int maxStage, int maxLevel,
                       int stage, int level, bool honourExclusions, int minAge);

    bool mCheckLevelFiles;
    int mUseCounter = 0;
    std::vector<SmartPtr<StageInfo>> mStages;
    LevelNameMap mLevelNames;
    std::vector<std::wstring> mTips;
};

} // namespace Tando
