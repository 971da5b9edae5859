// The catalogues in the generated bundle read with the configuration reader
// the game uses, key by key as the game's readers take them: the stages with
// their levels and texts, the challenges with ids, levels, characters and
// opponents, and the characters with their figure pictures and masks.

#include "tools/bundle/CatalogueFiles.h"

#include "DataLib/ConfigParser.h"
#include "DataLib/ParserException.h"
#include "ImageLib/ImageLib.h"
#include "tools/bundle/CharacterArt.h"
#include "tools/bundle/CharacterCast.h"
#include "tools/bundle/LevelDesigns.h"
#include "tools/bundle/LevelKit.h"
#include "tools/bundle/TextDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace Tando;
using namespace ZindleBundle;
namespace fs = std::filesystem;

namespace {

// The macro is a string literal set by the build, so the slash is joined to it at compile time.
// Paths below are appended straight to this.
const std::string BUNDLE = ZINDLE_BUNDLE_DIR "/";

// Each wide character is cut down to one char, which keeps ASCII whole but not text beyond it.
// That is enough for messages and for names compared as ASCII.
std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

std::wstring Lower(std::wstring s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return s;
}

// The comma-separated items of a value, each a quoted string or a bare word.
std::vector<std::string> Items(StringParser& v)
{
    std::vector<std::string> items;
    // The first item is read before any comma is looked for, so the list has at least one entry.
    // The comma test also steps over the comma: a value with two commas gives three items.
    do {
        std::string item;
        v.ReadString(item, true, true);
        items.push_back(item);
    } while (v.CheckNextChar(L','));
    return items;
}

// What one Stage group of the file holds. Its place in the vector of stages is its number less
// one.
struct Stage {
    std::vector<std::string> mLevels;
    std::map<int, int> mSlotTexts;                     // story slot -> StageDialog lines
    std::map<int, std::vector<std::wstring>> mCredits; // list -> lines
    int mDialogs = 0;
};

struct Challenge {
    int mId = 0;
    std::vector<std::string> mLevels;
    std::vector<std::string> mCharacters, mOpponents;
    // Stays at -1 when the challenge has no such key, which the checks treat differently from a
    // list of the wrong length.
    int mDifficulties = -1;
    // Worked out from the page the challenge is on, not read from the file.
    bool mQuorls = false;
    std::wstring mName, mDesc;
};

class CatalogueFilesTest : public ::testing::Test {
protected:
    // Hands each item of the file to the callback. The reader reports trouble in two ways, by
    // exception and by an error text left after the loop, and both fail the test. An ASSERT inside
    // the callback leaves only that one call, and one in here leaves only this function, so
    // parsing or the test itself goes on. Callers therefore check the sizes of what they collected
    // before they index it.
    void Parse(const std::string& file, const std::function<void(ConfigParser&)>& onItem)
    {
        ConfigParser parser(true);
        ASSERT_TRUE(parser.Open(BUNDLE + file, true)) << Narrow(parser.GetError());
        try {
            while (parser.ReadNext())
                onItem(parser);
        } catch (const ParserException& e) {
            FAIL() << file << ": " << Narrow(e.mMessage);
        }
        EXPECT_TRUE(parser.GetError().empty()) << Narrow(parser.GetError());
    }
};

TEST_F(CatalogueFilesTest, StagesHoldEveryLevelWithTexts)
{
    std::vector<Stage> stages;
    int tips = 0;
    std::set<std::string> excluded;
    // Carried from one callback to the next, since the reader gives one item at a time: it decides
    // whether a key is judged by the stage's keys or by the top-level ones.
    bool inStage = false;
    Parse("levels/stages.cfg", [&](ConfigParser& p) {
        if (p.GetType() == CONFIG_GROUP_START) {
            ASSERT_TRUE(p.GroupTypeIs(L"Stage", 1));
            stages.emplace_back();
            inStage = true;
            return;
        }
        if (p.GetType() == CONFIG_GROUP_END) {
            inStage = false;
            return;
        }
        StringParser& v = p.GetValParser();
        if (inStage) {
            Stage& s = stages.back();
            if (p.KeyIs(L"Level")) {
                // The first item is the level's file name and the third a number above zero; the
                // second is not checked.
                std::vector<std::string> items = Items(v);
                ASSERT_EQ(items.size(), 3u);
                s.mLevels.push_back(items[0]);
                EXPECT_GT(std::stoi(items[2]), 0);
            } else if (p.KeyIs(L"Dialog")) {
                // The number counts from 1 within the stage and is checked against the levels read
                // so far. After three Level lines it may be 1 to 3, so a Dialog line has to come
                // after the level it speaks about.
                int level = v.ReadInt();
                EXPECT_GE(level, 1);
                EXPECT_LE(level, static_cast<int>(s.mLevels.size()));
                ASSERT_TRUE(v.CheckNextChar(L','));
                std::wstring text, title;
                v.ReadHTMLString(text);
                EXPECT_FALSE(text.empty());
                ASSERT_TRUE(v.CheckNextChar(L','));
                v.ReadString(title, true, true);
                EXPECT_FALSE(title.empty());
                ++s.mDialogs;
            } else if (p.KeyIs(L"StageDialog") || p.KeyIs(L"Credit")) {
                // Both keys have the same form, a slot from 1 to 5 and a text. For story dialogs
                // only the number of lines is kept, for credits the lines themselves, as their
                // first characters matter below.
                int slot = v.ReadInt();
                EXPECT_GE(slot, 1);
                EXPECT_LE(slot, 5);
                ASSERT_TRUE(v.CheckNextChar(L','));
                std::wstring text;
                v.ReadHTMLString(text);
                if (p.KeyIs(L"StageDialog"))
                    s.mSlotTexts[slot] += 1;
                else
                    s.mCredits[slot].push_back(text);
            } else {
                // A key with no branch here fails the test, so a misspelt key can't slip through
                // and a new one has to be added to this chain.
                ADD_FAILURE() << "stage key " << Narrow(p.GetKey());
            }
            return;
        }
        if (p.KeyIs(L"Tip")) {
            ++tips;
        } else if (p.KeyIs(L"ExcludeRandStages")) {
            for (const std::string& n : Items(v)) {
                // Stage numbers count from 1. They are compared with the stages read so far, so
                // this key has to follow the stages it names.
                int stage = std::stoi(n);
                EXPECT_GE(stage, 1);
                EXPECT_LE(stage, static_cast<int>(stages.size()));
            }
        } else if (p.KeyIs(L"ExcludeRandLevels") || p.KeyIs(L"IncludeRandLevels")) {
            // Levels may be named before they are known to this test, so the names are only
            // gathered here and looked up once the whole file is read.
            for (const std::string& n : Items(v))
                excluded.insert(n);
        } else {
            ADD_FAILURE() << "top key " << Narrow(p.GetKey());
        }
    });
    // A hard stop, because the checks below index stages up to 22 directly.
    ASSERT_EQ(stages.size(), 23u);
    std::set<std::string> all;
    for (const Stage& s : stages) {
        EXPECT_EQ(s.mLevels.size(), 5u);
        EXPECT_EQ(s.mSlotTexts.count(1), 1u);
        EXPECT_EQ(s.mSlotTexts.count(2), 1u);
        for (const std::string& level : s.mLevels) {
            all.insert(level);
            EXPECT_TRUE(fs::exists(BUNDLE + "levels/" + level + ".dat")) << level;
        }
    }
    for (const std::string& name : excluded)
        EXPECT_EQ(all.count(name), 1u) << name;
    EXPECT_GT(stages[0].mDialogs, 0);
    EXPECT_GT(stages[11].mDialogs, 0);
    EXPECT_GT(tips, 0);
    // Later story slots on some stages.
    EXPECT_EQ(stages[0].mSlotTexts.count(5), 1u);
    // Credits: both packs' last stages; the credits screen reads stage 10's
    // list 1 after its one-space line, the ending shows "$" and "@" lines.
    for (int stage : {10, 22}) {
        ASSERT_FALSE(stages[stage].mCredits.empty()) << stage;
        bool trophy = false, name = false;
        for (const auto& list : stages[stage].mCredits)
            for (const std::wstring& line : list.second) {
                // An empty line is harmless here: index 0 of an empty string gives the terminating
                // zero, which matches neither mark.
                trophy = trophy || line[0] == L'$';
                name = name || line[0] == L'@';
            }
        EXPECT_TRUE(trophy && name) << stage;
    }
    // A missing list would be created empty by the lookup, and the search for the marker would
    // then fail the assertion below.
    const std::vector<std::wstring>& credits = stages[10].mCredits[2];
    auto marker = std::find(credits.begin(), credits.end(), L" ");
    ASSERT_NE(marker, credits.end());
    // The distance includes the marker itself, so more than 3 means at least three lines after it.
    EXPECT_GT(credits.end() - marker, 3);
}

std::vector<std::string> CharacterNames()
{
    std::vector<std::string> names;
    for (int c = 0; c < CHARACTER_COUNT; ++c)
        names.push_back(CastOf(c).mName);
    return names;
}

// The file is first read into pages of challenges, then every name in them is checked against the
// level designs and the cast.
TEST_F(CatalogueFilesTest, ChallengesAreUniqueAndNameWhatExists)
{
    std::vector<std::vector<Challenge>> pages;
    Parse("levels/trophy.cfg", [&](ConfigParser& p) {
        if (p.GetType() == CONFIG_GROUP_START) {
            // The first group has to be a page, since a challenge needs a page to be put into.
            if (pages.empty() || p.GroupTypeIs(L"Page", -1)) {
                ASSERT_TRUE(p.GroupTypeIs(L"Page", 1));
                pages.emplace_back();
            } else {
                ASSERT_TRUE(p.GroupTypeIs(L"Trophy", 2));
                pages.back().emplace_back();
                pages.back().back().mName = p.GetGroupName();
                // The current page is already counted, so pages 1 to 8 give false and page 9
                // onwards true. The level check below relies on this split between the packs.
                pages.back().back().mQuorls = pages.size() > 8;
            }
            return;
        }
        // Keys ahead of a page's first challenge belong to the page and are passed over, as are
        // the ends of groups.
        if (p.GetType() != CONFIG_KEY_VALUE || pages.back().empty())
            return;
        Challenge& c = pages.back().back();
        StringParser& v = p.GetValParser();
        if (p.KeyIs(L"Id"))
            c.mId = v.ReadInt();
        else if (p.KeyIs(L"Levels"))
            c.mLevels = Items(v);
        else if (p.KeyIs(L"Characters"))
            c.mCharacters = Items(v);
        else if (p.KeyIs(L"Opponents"))
            c.mOpponents = Items(v);
        else if (p.KeyIs(L"OpponentDifficulty"))
            c.mDifficulties = static_cast<int>(Items(v).size());
        else if (p.KeyIs(L"Desc"))
            v.ReadString(c.mDesc, false, true);
    });
    ASSERT_EQ(pages.size(), 20u);
    std::set<int> ids;
    std::set<std::string> levels;
    for (const LevelEntry& e : LevelEntries())
        levels.insert(e.mFile);
    std::vector<std::string> cast = CharacterNames();
    // Each flag records that some challenge uses that form. Without them the branches below could
    // go untested if the catalogue stopped using it.
    bool pick = false, random = false, three = false;
    for (size_t page = 0; page < pages.size(); ++page) {
        ASSERT_EQ(pages[page].size(), 5u) << page;
        for (const Challenge& c : pages[page]) {
            const std::string name = Narrow(c.mName);
            EXPECT_NE(c.mId, 0) << name;
            // The set spans all pages, so an id has to be unique in the whole catalogue and not
            // just on its page.
            EXPECT_TRUE(ids.insert(c.mId).second) << "id " << c.mId;
            EXPECT_FALSE(c.mDesc.empty()) << name;
            ASSERT_GE(c.mLevels.size(), 1u) << name;
            EXPECT_LE(c.mLevels.size(), 10u) << name;
            three = three || c.mLevels.size() == 3;
            for (const std::string& level : c.mLevels) {
                std::wstring lower = Lower(std::wstring(level.begin(), level.end()));
                // These two forms stand for no level file and are matched whatever their case,
                // \"rand\" as a prefix only. Real level names are looked up with their exact case.
                if (lower == L"pick") {
                    pick = true;
                } else if (lower.rfind(L"rand", 0) == 0) {
                    random = true;
                } else {
                    ASSERT_EQ(levels.count(level), 1u) << name << ": " << level;
                    // A challenge plays levels of its own pack.
                    bool quorlsLevel = false;
                    // The pack comes from the stage the level belongs to: from FIRST_QUORLS_STAGE
                    // on it is the second pack.
                    for (const LevelEntry& e : LevelEntries())
                        if (e.mFile == level)
                            quorlsLevel = e.mStage >= FIRST_QUORLS_STAGE;
                    EXPECT_EQ(quorlsLevel, c.mQuorls) << name << ": " << level;
                }
            }
            // \"Rand\" is accepted for the player's character, with this exact case, but not for
            // an opponent.
            for (const std::string& who : c.mCharacters)
                EXPECT_TRUE(who == "Rand" || std::count(cast.begin(), cast.end(), who) == 1) << who;
            for (const std::string& who : c.mOpponents)
                EXPECT_EQ(std::count(cast.begin(), cast.end(), who), 1) << who;
            // The list of difficulties may be left out, but if given it needs one value for each
            // opponent.
            if (c.mDifficulties >= 0) {
                EXPECT_EQ(c.mDifficulties, static_cast<int>(c.mOpponents.size())) << name;
            }
        }
    }
    EXPECT_TRUE(pick);
    EXPECT_TRUE(random);
    EXPECT_TRUE(three);
}

// The caller owns the picture. An empty pointer means it could not be loaded, which the tests
// assert on before they use it.
std::unique_ptr<ImageLib::Image> Load(const std::string& path)
{
    return std::unique_ptr<ImageLib::Image>(ImageLib::GetImage(path, true));
}

TEST_F(CatalogueFilesTest, CharactersInTheGamesOrderWithFiguresAndMasks)
{
    // The index is the character's place in the file, so moving a character in the cast means
    // moving its power here.
    static const char* const POWERS[11] = {"Guide",    "Multiball",  "Pyramid",       "SpaceBlast",
                                           "Flippers", "SpookyBall", "FlowerPower",   "LuckySpin",
                                           "Fireball", "ZenBall",    "Chainlightning"};
    // One Character group as read; the frame count stays 0 without an image key, and the check for
    // at least two frames then stops the test.
    struct Read {
        std::wstring mName;
        std::string mPower, mImage, mPupil, mDesc;
        int mFrames = 0;
        std::vector<std::vector<int>> mEyes;
        int mTips = 0;
    };
    std::vector<Read> read;
    const std::string folder = "characters/1024x768/";
    Parse(folder + "characters.cfg", [&](ConfigParser& p) {
        if (p.GetType() == CONFIG_GROUP_START) {
            ASSERT_TRUE(p.GroupTypeIs(L"Character", 1));
            read.emplace_back();
            read.back().mName = p.GetGroupName();
            return;
        }
        if (p.GetType() != CONFIG_KEY_VALUE || read.empty())
            return;
        Read& r = read.back();
        StringParser& v = p.GetValParser();
        if (p.KeyIs(L"Powerup"))
            v.ReadString(r.mPower, true, true);
        else if (p.KeyIs(L"desc"))
            v.ReadString(r.mDesc, true, true);
        else if (p.KeyIs(L"image")) {
            std::vector<std::string> items = Items(v);
            r.mImage = items[0];
            r.mFrames = std::stoi(items[1]);
        } else if (p.KeyIs(L"eyeimage"))
            v.ReadString(r.mPupil, true, true);
        else if (p.KeyIs(L"eyes")) {
            // One such line for each frame, in frame order: x and y of the first eye, then x and y
            // of the second.
            std::vector<int> e;
            do
                e.push_back(v.ReadInt());
            while (v.CheckNextChar(L','));
            r.mEyes.push_back(e);
        } else if (p.KeyIs(L"tip"))
            ++r.mTips;
    });
    ASSERT_EQ(read.size(), 11u);
    for (size_t c = 0; c < read.size(); ++c) {
        const Read& r = read[c];
        EXPECT_EQ(r.mPower, POWERS[c]) << c;
        EXPECT_GT(r.mTips, 0);
        ASSERT_GE(r.mFrames, 2);
        ASSERT_EQ(r.mEyes.size(), static_cast<size_t>(r.mFrames));
        auto strip = Load(BUNDLE + folder + r.mImage + ".png");
        // The masks have no key of their own in the file; their names are the strip's name with
        // \"mask\" or \"mask2\" added.
        auto mask = Load(BUNDLE + folder + r.mImage + "mask.png");
        auto walk = Load(BUNDLE + folder + r.mImage + "mask2.png");
        auto pupil = Load(BUNDLE + folder + r.mPupil + ".png");
        ASSERT_TRUE(strip && mask && walk && pupil) << r.mImage;
        // Same size as the strip, because one position taken from the file is looked up in both
        // masks.
        EXPECT_EQ(mask->mWidth, strip->mWidth);
        EXPECT_EQ(mask->mHeight, strip->mHeight);
        EXPECT_EQ(walk->mWidth, strip->mWidth);
        EXPECT_EQ(walk->mHeight, strip->mHeight);
        // Frames are stacked in the strip with equal heights; a remainder would put the later
        // frames' bands out of step.
        ASSERT_EQ(strip->mHeight % r.mFrames, 0);
        const int frameHeight = strip->mHeight / r.mFrames;
        for (int f = 0; f < r.mFrames; ++f) {
            // Each eye centre lies in a hole of both masks, in the frame's
            // band of the strip (the file gives strip coordinates).
            const std::vector<int>& e = r.mEyes[static_cast<size_t>(f)];
            ASSERT_EQ(e.size(), 4u);
            for (int eye = 0; eye < 2; ++eye) {
                // A second eye with x below 0 is no eye at all, so there is no hole to look for.
                if (eye == 1 && e[2] < 0)
                    continue;
                // The file counts in units of EYE_UNIT picture pixels, so both coordinates are
                // scaled before a pixel is looked up.
                int x = static_cast<int>(e[2 * eye] * EYE_UNIT);
                int y = static_cast<int>(e[2 * eye + 1] * EYE_UNIT);
                // The y includes the frames above: with bands of 200 pixels, frame 1 has its eyes
                // from 200 to 399.
                EXPECT_GE(y, f * frameHeight);
                EXPECT_LT(y, (f + 1) * frameHeight);
                uint32_t maskPixel = mask->GetBits()[y * mask->mWidth + x];
                uint32_t walkPixel = walk->GetBits()[y * walk->mWidth + x];
                // The top byte is the alpha. Below 100 of 255 counts as a hole, which leaves room
                // for soft edges.
                EXPECT_LT(maskPixel >> 24, 100u) << r.mImage << " frame " << f;
                EXPECT_LT(walkPixel >> 24, 100u) << r.mImage << " frame " << f;
                // Away from the eyes both masks are opaque.
                EXPECT_EQ(mask->GetBits()[(f * frameHeight + 2) * mask->mWidth + 2] >> 24, 255u);
            }
        }
    }
    // The one-eyed character has the second eye's x below 0.
    EXPECT_LT(read[2].mEyes[0][2], 0);
    // The lightning power's card calls it by the one name the board and the
    // help give it.
    std::string boardName;
    // The name is taken from the text table and not spelt out here, so renaming the power there
    // makes this check ask for the same name on the card.
    for (const TextDefault& text : TextDefaults())
        if (text.mId == 713)
            boardName = text.mText;
    ASSERT_FALSE(boardName.empty());
    EXPECT_EQ(read[10].mDesc.rfind(boardName + ":", 0), 0u) << read[10].mDesc;
}

// An intro that speaks of bricks on a level where some bricks are goal
// (orange) and some are not says which must be lit: not all of them.
TEST_F(CatalogueFilesTest, ABricksIntroSaysWhichBricksToLight)
{
    std::vector<std::string> levels;
    std::vector<std::pair<std::string, std::wstring>> intros; // level, text
    Parse("levels/stages.cfg", [&](ConfigParser& p) {
        // Dialog numbers start again with each stage, so the list of levels must too.
        if (p.GetType() == CONFIG_GROUP_START)
            levels.clear();
        if (p.GetType() != CONFIG_KEY_VALUE)
            return;
        StringParser& v = p.GetValParser();
        if (p.KeyIs(L"Level")) {
            levels.push_back(Items(v)[0]);
        } else if (p.KeyIs(L"Dialog")) {
            const int level = v.ReadInt();
            ASSERT_TRUE(v.CheckNextChar(L','));
            std::wstring text;
            v.ReadHTMLString(text);
            ASSERT_GE(level, 1);
            ASSERT_LE(level, static_cast<int>(levels.size()));
            // Level 1 of the stage is at index 0. The name is stored, since the list is cleared
            // when the next stage begins.
            intros.emplace_back(levels[static_cast<size_t>(level - 1)], text);
        }
    });
    int checked = 0;
    for (const auto& [level, text] : intros) {
        const std::wstring words = Lower(text);
        if (words.find(L"brick") == std::wstring::npos)
            continue;
        SCOPED_TRACE(level + ": " + Narrow(text));
        // The level is built afresh from its design rather than read from the bundle, which gives
        // objects whose types can be counted.
        LevelKit kit;
        ASSERT_TRUE(BuildLevel(level, &kit));
        int goal = 0, other = 0;
        // Bricks without mZidInfo count on neither side. All the others that are not ZIDTYPE_GOAL
        // count as other, whatever their type.
        for (const SmartPtr<PhysObj>& obj : kit.Objects())
            if (dynamic_cast<Brick*>(obj.get()) != nullptr && obj->mZidInfo)
                ++(obj->mZidInfo->mZidType == ZIDTYPE_GOAL ? goal : other);
        // With bricks of only one sort the intro can't mislead about which to light, so its
        // wording is free.
        if (goal == 0 || other == 0)
            continue;
        // Counts the intros really put to the test, as the loop would pass without checking
        // anything if every one were skipped.
        ++checked;
        EXPECT_NE(words.find(L"orange"), std::wstring::npos);
        EXPECT_EQ(words.find(L"them all"), std::wstring::npos);
    }
    EXPECT_GT(checked, 0) << "a level with orange and blue bricks has an intro about them";
}

TEST_F(CatalogueFilesTest, RemainingDataFiles)
{
    EXPECT_TRUE(fs::exists(BUNDLE + "properties/content.xml"));
    EXPECT_TRUE(fs::exists(BUNDLE + "net_content/1024x768/more_games.xml"));
    // Hidden levels are checked from their own list, as the test of the stages only looks for the
    // levels named there.
    for (const std::string& hidden : HiddenLevels())
        EXPECT_TRUE(fs::exists(BUNDLE + "levels/" + hidden + ".dat")) << hidden;
    EXPECT_TRUE(fs::exists(BUNDLE + "levels/_base.dat"));
    for (const LevelEntry& e : LevelEntries()) {
        auto background = Load(BUNDLE + "levels/1024x768/" + e.mFile + ".png");
        // A hard stop for the missing picture, as the size checks read through the pointer.
        ASSERT_TRUE(background) << e.mFile;
        // The size the board centres on its play area.
        EXPECT_EQ(background->mWidth, 827);
        EXPECT_EQ(background->mHeight, 696);
    }
}

// Each text is made twice in one run, so a generator that kept state between calls or drew on
// chance would differ. One figure is enough for the characters, and the same figures go into both
// calls.
TEST(CatalogueTexts, SameInputsSameText)
{
    EXPECT_EQ(StagesConfig(), StagesConfig());
    EXPECT_EQ(TrophyConfig(), TrophyConfig());
    std::vector<Figure> figures;
    figures.push_back(DrawFigure(0));
    EXPECT_EQ(CharactersConfig(figures), CharactersConfig(figures));
}

} // namespace
