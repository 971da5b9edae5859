#pragma once

// The challenges, read once from "levels/trophy.cfg" and grouped in pages:
// 8 pages of the base pack, then 12 of the second. Every error of the file
// leaves the catalogue empty.

#include <map>
#include <string>
#include <vector>

#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyPage.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class CharacterInfo;
class ConfigParser;

class TrophyMgr {
public:
    // Pages from this one on hold the second pack's challenges.
    static constexpr int FIRST_QUORLS_PAGE = 8;

    // The game's catalogue names its opponents from the characters (kept by
    // the caller) and checks its level files; a null list makes a catalogue
    // of its own (tools, tests).
    explicit TrophyMgr(const std::vector<CharacterInfo>* characters);
    virtual ~TrophyMgr();

    TrophyMgr(const TrophyMgr&) = delete;
    TrophyMgr& operator=(const TrophyMgr&) = delete;

    // A null path reads "levels/trophy.cfg" of the resources.
    void Load(const char* path);
    // Clears, then reads the file. An error logs "Trophy error: " with the
    // reader's text (the game's catalogue) and leaves the catalogue empty.
    void ReadConfig(const std::string& path);
    // Reads one "Page" group to its end.
    void ReadTrophyPage(ConfigParser& parser, bool unused);
    // One key line inside a "Trophy" group.
    void ReadTrophyConfig(ConfigParser& parser, TrophyInfo* trophy);
    void Clear();

    // A new empty page of the name after the others, for the caller to fill
    // in; good until the next page is added.
    TrophyPage* AddPage(const std::wstring& name);
    // Files the challenge under its id; false, leaving the catalogue as it
    // was, when the id is taken.
    bool AddTrophy(const SmartPtr<TrophyInfo>& trophy);

    TrophyPage* GetTrophyPage(int index);
    TrophyInfo* GetTrophyInfoById(int id);
    int GetNumPages() const { return static_cast<int>(mPages.size()); }
    int GetNumTrophies() const { return static_cast<int>(mTrophies.size()); }
    // Every challenge by id.
    const std::map<int, SmartPtr<TrophyInfo>>& GetTrophies() const { return mTrophies; }
    int GetNumPagesCurGame() const;
    int GetNumTrophiesCurGame() const;
    // Ignoring case; 15 and 24 when not found.
    static int GetPowerupByName(const std::wstring& name);
    static int GetStyleShotByName(const std::wstring& name);

private:
    // The character of a name: "None" -2, "Rand" 11, else from the
    // character catalogue.
    int ReadCharacter(ConfigParser& parser, const std::wstring& name);

    const std::vector<CharacterInfo>* mCharacters; // borrowed; null for a catalogue of its own
    std::vector<TrophyPage> mPages;
    std::map<int, SmartPtr<TrophyInfo>> mTrophies;
};

} // namespace Tando
