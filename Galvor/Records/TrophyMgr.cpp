/*
 * Reads the challenge configuration into pages of challenges plus an index by id, and answers
 * lookups on both. ReadConfig drives the parser over the file, ReadTrophyPage takes one page group
 * with its challenges, and ReadTrophyConfig fills one challenge from one key line. Page and index
 * share the same TrophyInfo objects. Loading is all or nothing: a mistake is thrown as a
 * ParserException up to ReadConfig, which empties the catalogue. The character list given at
 * construction resolves names and, when present, also turns on the level file check and the error
 * log.
 */
#include "Galvor/Records/TrophyMgr.h"

#include <cwchar>

#include "DataLib/ConfigParser.h"
#include "DataLib/ParserException.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Records/CharacterInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "Win32Fakery/Log.h"
#include "Win32Fakery/Utf8.h"

namespace Tando {

namespace {

// Records the message in the parser first, so that the exception carries the parser's own error
// text. Being noreturn, it lets ReadCharacter end without a return value.
[[noreturn]] void TrophyFail(ConfigParser& parser, const std::wstring& message)
{
    parser.Error(message, true, true);
    throw ParserException(parser.GetError());
}

// A whole hexadecimal number; false for anything else.
bool ParseHex(const std::wstring& text, long long& out)
{
    // Eight digits reach at most 0xFFFFFFFF, which a long long holds, so the loop below cannot
    // overflow. A sign or a "0x" prefix fails as a non-digit.
    if (text.empty() || text.size() > 8)
        return false;
    long long value = 0;
    for (wchar_t c : text) {
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    out = value;
    return true;
}

// Charges add up without wrapping.
void AddCharges(int& charges, long long more)
{
    // The addition is done in long long, since more can exceed an int; only the capped result is
    // narrowed.
    const long long sum = charges + more;
    charges = sum > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(sum);
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    return StrPrefixNoCase(text.c_str(), prefix, static_cast<int>(std::char_traits<char>::length(prefix)));
}

} // namespace

// The list is not owned and is read during each load, so it must outlive them. With a null list,
// ReadCharacter accepts only "None" and "Rand".
TrophyMgr::TrophyMgr(const std::vector<CharacterInfo>* characters)
    : mCharacters(characters)
{
}

TrophyMgr::~TrophyMgr() = default;

void TrophyMgr::Clear()
{
    mPages.clear();
    mTrophies.clear();
}

void TrophyMgr::Load(const char* path)
{
    ReadConfig(path ? std::string(path) : GetResourceDir("levels/trophy.cfg"));
}

// Starts from an empty catalogue, so a second load replaces the first and pointers from the
// lookups should not be kept across it.
void TrophyMgr::ReadConfig(const std::string& path)
{
    Clear();
    ConfigParser parser(true);
    try {
        if (!parser.Open(path, true))
            throw ParserException(parser.GetError());
        while (parser.ReadNext()) {
            if (parser.GetType() != CONFIG_GROUP_START)
                TrophyFail(parser, L"Unexpected stuff");
            if (!parser.GroupTypeIs(L"Page", 1)) {
                parser.ErrorUnexpectedGroupType();
                throw ParserException(parser.GetError());
            }
            ReadTrophyPage(parser, false);
        }
        // ReadNext also ends the loop when the parser has failed, so the end of the loop alone
        // does not prove that the whole file was read.
        if (!parser.GetError().empty())
            throw ParserException(parser.GetError());
    } catch (const ParserException& e) {
        if (mCharacters) {
            // The parser's text is preferred; the exception's own message serves when the parser
            // recorded none.
            const std::wstring& text = parser.GetError().empty() ? e.mMessage : parser.GetError();
            Log(LogLevel::Error, "Trophy", "Trophy error: %s",
                static_cast<const char*>(Win32Emulation::Utf8(text.c_str())));
        }
        Clear();
    }
}

// Entered with the parser on the page's group start, and returns at the page's group end. The
// variable trophy tells the level: while it is set, keys and the next group end belong to that
// challenge; while it is null, they belong to the page.
void TrophyMgr::ReadTrophyPage(ConfigParser& parser, bool)
{
    const size_t pageIndex = mPages.size();
    AddPage(parser.GetGroupName());
    SmartPtr<TrophyInfo> trophy;
    while (parser.ReadNext()) {
        TrophyPage& page = mPages[pageIndex];
        switch (parser.GetType()) {
        case CONFIG_GROUP_START:
            if (!parser.GroupTypeIs(L"Trophy", 2)) {
                parser.ErrorUnexpectedGroupType();
                throw ParserException(parser.GetError());
            }
            trophy = new TrophyInfo();
            trophy->mName = parser.GetGroupName();
            // Set from the zero-based page position before any key is read, so a LevelPackQuorls
            // line in the challenge overrides it.
            trophy->mLevelPackQuorls = pageIndex >= static_cast<size_t>(FIRST_QUORLS_PAGE) ? 1 : 0;
            // The page takes the challenge before its id is known; if a check at the group end
            // fails, ReadConfig discards the page with everything else.
            page.mTrophies.push_back(trophy);
            break;
        case CONFIG_KEY_VALUE:
            if (trophy) {
                ReadTrophyConfig(parser, trophy.get());
            } else if (parser.KeyIs(L"Desc")) {
                page.mDesc = parser.GetValParser().ReadString(false, true);
            } else if (parser.KeyIs(L"SmallDesc")) {
                page.mSmallDesc = parser.GetValParser().ReadString(false, true);
            } else {
                parser.ErrorUnexpectedKey();
                throw ParserException(parser.GetError());
            }
            break;
        case CONFIG_GROUP_END:
            if (!trophy)
                return;
            // 0 is the value of an id that was not set, so a written id of 0 is refused as well.
            if (trophy->mId == 0)
                TrophyFail(parser, L"Must specifty trophy id.");
            if (!AddTrophy(trophy))
                TrophyFail(parser, StrFormat(L"Id already exists: %d", trophy->mId));
            // The page's text is copied at this moment, so a page SmallDesc written after a
            // challenge does not reach it.
            if (trophy->mSmallDesc.empty())
                trophy->mSmallDesc = page.mSmallDesc;
            trophy = nullptr;
            break;
        default: break;
        }
    }
}

// Gives the position in the character list, ignoring case. "None" and "Rand" are tested first, so
// they keep their fixed values even if a character bears such a name.
int TrophyMgr::ReadCharacter(ConfigParser& parser, const std::wstring& name)
{
    if (wcsicmp(name.c_str(), L"None") == 0)
        return -2;
    if (wcsicmp(name.c_str(), L"Rand") == 0)
        return 11;
    if (mCharacters) {
        const std::vector<CharacterInfo>& characters = *mCharacters;
        for (size_t i = 0; i < characters.size(); ++i) {
            if (wcsicmp(characters[i].mName.c_str(), name.c_str()) == 0)
                return static_cast<int>(i);
        }
    }
    TrophyFail(parser, L"Character not found: " + name);
}

// Handles one key line, so the order of lines matters wherever one key touches what another has
// set. Levels replaces the earlier list, while Characters, Opponents, StyleShots and most Powerups
// entries add to what is there.
void TrophyMgr::ReadTrophyConfig(ConfigParser& parser, TrophyInfo* t)
{
    StringParser& value = parser.GetValParser();
    if (parser.KeyIs(L"Levels")) {
        std::vector<std::string> levels;
        StringParser_ReadStringList(value, levels, true);
        for (const std::string& name : levels) {
            // Any name beginning with "rand" passes, but "pick" must match whole; neither stands
            // for a level file, so the file check leaves them out.
            const bool special = StartsWithNoCase(name, "rand") || CompareNoCase(name.c_str(), "pick") == 0;
            if (!special && mCharacters && GetResourceDir("levels/" + name + ".dat").empty())
                TrophyFail(parser, L"Level file not found: " + PlayerFile::WidenName(name));
        }
        t->mLevels = levels;
    } else if (parser.KeyIs(L"StyleShots")) {
        std::vector<std::wstring> names;
        StringParser_ReadStringList(value, names, true);
        for (const std::wstring& name : names) {
            const int kind = GetStyleShotByName(name);
            // Testing against the array's size keeps kind a valid index below. A name listed twice
            // raises its count to 2.
            if (kind >= TrophyInfo::NUM_STYLE_SHOTS)
                TrophyFail(parser, L"Style Shot not found: " + name);
            AddCharges(t->mStyleShots[kind], 1);
        }
    } else if (parser.KeyIs(L"Powerups")) {
        std::vector<std::wstring> entries;
        StringParser_ReadStringList(value, entries, true);
        for (const std::wstring& entry : entries) {
            std::wstring name = entry;
            long long count = 1;
            const size_t equals = entry.find(L'=');
            if (equals != std::wstring::npos) {
                long long parsed = 0;
                // Counts are hexadecimal: "=10" means 16. If the text after the first equals sign
                // is not a hexadecimal number, the whole entry stays the name and goes to the
                // lookup as it is.
                if (ParseHex(entry.substr(equals + 1), parsed)) {
                    name = entry.substr(0, equals);
                    count = parsed;
                }
            }
            // These two names must match in case, and the count is stored as given, a later entry
            // replacing an earlier one.
            if (name == L"MagicHat") {
                t->mHatTurns = static_cast<int>(count > 0x7FFFFFFF ? 0x7FFFFFFF : count);
            } else if (name == L"TripleScore") {
                t->mTriplerTurns = static_cast<int>(count > 0x7FFFFFFF ? 0x7FFFFFFF : count);
            } else {
                const int power = GetPowerupByName(name);
                if (power >= TrophyInfo::NUM_POWERS)
                    TrophyFail(parser, L"Powerup not found: " + name);
                // Other powers gain one more than the count: an entry without a number adds 2,
                // "=3" adds 4 and "=0" adds 1. Repeated entries add up.
                AddCharges(t->mPowerTurns[power], count + 1);
            }
        }
    } else if (parser.KeyIs(L"Characters") || parser.KeyIs(L"Opponents")) {
        const bool opponents = parser.KeyIs(L"Opponents");
        std::vector<std::wstring> names;
        StringParser_ReadStringList(value, names, true);
        for (const std::wstring& name : names) {
            const int character = ReadCharacter(parser, name);
            if (opponents) {
                OpponentInfo opponent;
                opponent.mCharacter = character;
                t->mOpponents.push_back(opponent);
            } else {
                t->mCharacters.push_back(character);
            }
        }
    } else if (parser.KeyIs(L"OpponentDifficulty")) {
        std::vector<int> levels;
        StringParser_ReadIntList(value, levels, true);
        // Difficulties are paired with opponents by position, so the Opponents line must come
        // first and both lists must be equally long.
        if (levels.size() != t->mOpponents.size())
            TrophyFail(parser,
                       L"OpponentDifficulty must have same number of entries as the number of opponents.  And be "
                       L"specified second.");
        for (size_t i = 0; i < levels.size(); ++i)
            t->mOpponents[i].mDifficulty = levels[i];
    } else if (parser.KeyIs(L"Id")) {
        t->mId = value.ReadInt();
    } else if (parser.KeyIs(L"Balls")) {
        t->mBalls = value.ReadInt();
    } else if (parser.KeyIs(L"NumOrange")) {
        t->mNumOrange = value.ReadInt();
    } else if (parser.KeyIs(L"Lives")) {
        t->mLives = value.ReadInt();
    } else if (parser.KeyIs(L"ScoreReq") || parser.KeyIs(L"ScoreCeil")) {
        int& target = parser.KeyIs(L"ScoreReq") ? t->mScoreReq : t->mScoreCeil;
        target = value.ReadInt();
        // A positive goal or ceiling turns the score reset off. A ScoreReset line after it can
        // turn the reset on again; one before it is overridden.
        if (target > 0)
            t->mScoreReset = false;
    } else if (parser.KeyIs(L"StyleScoreReq")) {
        t->mStyleScoreReq = value.ReadInt();
    } else if (parser.KeyIs(L"UniqueStyleShotsReq")) {
        t->mUniqueStyleShotsReq = value.ReadInt();
    } else if (parser.KeyIs(L"ScorePenaltyForNoOrange")) {
        t->mScorePenaltyForNoOrange = value.ReadInt();
    } else if (parser.KeyIs(L"LevelPackQuorls")) {
        t->mLevelPackQuorls = value.ReadInt();
    } else if (parser.KeyIs(L"ScoreReset")) {
        t->mScoreReset = value.ReadBool();
    } else if (parser.KeyIs(L"ClearLevel")) {
        t->mClearLevel = value.ReadBool();
    } else if (parser.KeyIs(L"NoGreens")) {
        t->mNoPowerupPegs = value.ReadBool();
    } else if (parser.KeyIs(L"FreeballCovered")) {
        t->mFreeballCovered = value.ReadBool();
    } else if (parser.KeyIs(L"NoFreeballs")) {
        t->mNoFreeballs = value.ReadBool();
    } else if (parser.KeyIs(L"NoForceWin")) {
        t->mNoForceWin = value.ReadBool();
    } else if (parser.KeyIs(L"NoEndOnWin")) {
        t->mNoEndOnWin = value.ReadBool();
    } else if (parser.KeyIs(L"GravityMod")) {
        t->mGravityFactor = value.ReadFloat(1.0f);
    } else if (parser.KeyIs(L"ProjSpeedMod")) {
        t->mSpeedFactor = value.ReadFloat(1.0f);
    } else if (parser.KeyIs(L"ThumbnailOverride")) {
        value.ReadString(t->mThumbnailOverride, false, true);
    } else if (parser.KeyIs(L"BackgroundOverride")) {
        value.ReadString(t->mBackgroundOverride, false, true);
    } else if (parser.KeyIs(L"Desc")) {
        t->mDesc = value.ReadString(false, true);
    } else if (parser.KeyIs(L"InGameDesc")) {
        t->mInGameDesc = value.ReadString(false, true);
    } else if (parser.KeyIs(L"SmallDesc")) {
        t->mSmallDesc = value.ReadString(false, true);
    } else {
        // An unknown key fails the entire load, so a new key needs its branch here before a
        // configuration may use it.
        parser.ErrorUnexpectedKey();
        throw ParserException(parser.GetError());
    }
}

TrophyPage* TrophyMgr::AddPage(const std::wstring& name)
{
    mPages.emplace_back();
    mPages.back().mName = name;
    return &mPages.back();
}

// emplace does not replace: for an id already filed the first challenge stays and the result is
// false, which ReadTrophyPage reports as an error. The pointer must not be null.
bool TrophyMgr::AddTrophy(const SmartPtr<TrophyInfo>& trophy)
{
    return mTrophies.emplace(trophy->mId, trophy).second;
}

TrophyPage* TrophyMgr::GetTrophyPage(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mPages.size())
        return nullptr;
    return &mPages[static_cast<size_t>(index)];
}

TrophyInfo* TrophyMgr::GetTrophyInfoById(int id)
{
    auto it = mTrophies.find(id);
    return it == mTrophies.end() ? nullptr : it->second.get();
}

// A fixed number for the active pack, not the number loaded. After a failed load the catalogue is
// empty, so a walk over these pages must expect null from GetTrophyPage.
int TrophyMgr::GetNumPagesCurGame() const
{
    return GetGameServices().LevelPack() == 1 ? 12 : 8;
}

// Also fixed; both packs come to five challenges a page, 60 over 12 and 40 over 8.
int TrophyMgr::GetNumTrophiesCurGame() const
{
    return GetGameServices().LevelPack() == 1 ? 60 : 40;
}

// Ignores case. A name not found gives NUM_POWERUPS, one past the last valid number, so callers
// must test the result before using it as an index.
int TrophyMgr::GetPowerupByName(const std::wstring& name)
{
    for (int i = 0; i < NUM_POWERUPS; ++i) {
        if (wcsicmp(powerup_names[i], name.c_str()) == 0)
            return i;
    }
    return NUM_POWERUPS;
}

// Reports a missing name in the same way, with NUM_STYLESHOTS.
int TrophyMgr::GetStyleShotByName(const std::wstring& name)
{
    for (int i = 0; i < NUM_STYLESHOTS; ++i) {
        if (wcsicmp(styleshot_names[i], name.c_str()) == 0)
            return i;
    }
    return NUM_STYLESHOTS;
}

} // namespace Tando
