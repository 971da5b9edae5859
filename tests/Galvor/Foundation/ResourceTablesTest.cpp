// The resource tables as data: their counts, their consistency, and what
// each group and atlas binds.

#include "Galvor/Foundation/ResourceTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Tando;
using namespace Tando::ResourceTable;

namespace {

// The ids a group binds by itself, in ascending order because the table is walked by id. Atlas
// pictures are among them, their entries are not.
std::vector<int> DirectIds(int group)
{
    std::vector<int> ids;
    for (const ResourceInfo& res : RESOURCES) {
        if (res.group == group && IsBoundDirectly(res))
            ids.push_back(res.id);
    }
    return ids;
}

// The atlases of a group by atlas name, so "Board" and not "IMAGE_BOARD", in the order of their
// pictures' ids.
std::vector<std::string> GroupAtlases(int group)
{
    std::vector<std::string> names;
    for (const ResourceInfo& res : RESOURCES) {
        if (res.group == group && res.form == ImageForm::Atlas)
            names.push_back(ATLASES[res.atlas].name);
    }
    return names;
}

} // namespace

TEST(ResourceTables, TheCatalogueHas636IdsOf633NamesInThreeKindRanges)
{
    // Counts the ids that are not reserved: 636 less 3 gives 633.
    int named = 0;
    std::set<std::string> names;
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id) {
        const ResourceInfo& res = RESOURCES[id];
        // An id is also the resource's index in the table. The lookups in these tests,
        // RESOURCES[id], depend on it.
        EXPECT_EQ(res.id, id);
        // Reserved ids are holes in the numbering, with an empty name and no group. They are
        // skipped after this, as the checks on prefix and group would fail for them.
        if (IsReservedId(id)) {
            EXPECT_EQ(res.kind, Kind::Reserved) << id;
            EXPECT_STREQ(res.name, "") << id;
            EXPECT_EQ(res.group, -1) << id;
            continue;
        }
        ++named;
        names.insert(res.name);
        std::string name = res.name;
        // Whatever is neither font nor image is expected to be a sound, so an id outside all three
        // ranges would show up as a wrong kind or prefix.
        Kind expected = IsFontId(id) ? Kind::Font : IsImageId(id) ? Kind::Image : Kind::Sound;
        const char* prefix = IsFontId(id) ? "FONT_" : IsImageId(id) ? "IMAGE_" : "SOUND_";
        EXPECT_EQ(res.kind, expected) << name;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the name begins with the prefix.
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"), std::string::npos) << name;
        EXPECT_GE(res.group, 0) << name;
        EXPECT_LT(res.group, GROUP_COUNT) << name;
    }
    EXPECT_EQ(named, 633);
    // The set drops repeats. A size equal to the count above means that no two resources share a
    // name.
    EXPECT_EQ(names.size(), 633u);
    // The value for "not found" is one past the last id, so it must be tested for before it is
    // used as an index.
    EXPECT_EQ(NO_RESOURCE_ID, 636);
}

TEST(ResourceTables, NumberedFamiliesSitAtTheirIds)
{
    struct Case {
        int id;
        const char* name;
    };
    // Mostly the first and last of a numbered family, whose ids run on with the number:
    // CHARACTER01 is 123, so CHARACTER10 is 123 + 9 = 132. A resource inserted in the middle would
    // move the last one and be noticed here.
    for (const Case& c : {Case{26, "IMAGE_01_PULSE_NORMAL"},
                          Case{30, "IMAGE_05_PULSE2_POWERUP"},
                          Case{71, "IMAGE_BONUS_00_100000LIGHT"},
                          Case{76, "IMAGE_BONUS_05_100000"},
                          Case{80, "IMAGE_BONUS_09_5000"},
                          Case{108, "IMAGE_CHARSEL_01_TORVEK_LARGE"},
                          Case{118, "IMAGE_CHARSEL_11_SELKARI_LARGE"},
                          Case{123, "IMAGE_CHR_CHARACTER01"},
                          Case{132, "IMAGE_CHR_CHARACTER10"},
                          Case{135, "IMAGE_CHR_QUORLS_CHARACTER01"},
                          Case{145, "IMAGE_CHR_QUORLS_CHARACTER11"},
                          Case{173, "IMAGE_DLG_INSTRUCTIONS"},
                          Case{178, "IMAGE_DLG_INSTRUCTIONS_ZOOM"},
                          Case{216, "IMAGE_FEVERSTAR00"},
                          Case{227, "IMAGE_FEVERSTAR11"},
                          Case{489, "IMAGE_TR_BADGE00"},
                          Case{501, "IMAGE_TR_BADGE12_TROPHY_GRANDMASTER"},
                          Case{514, "IMAGE_TR_QUORLS_PORTRAIT_01"},
                          Case{524, "IMAGE_TR_QUORLS_PORTRAIT_11"},
                          Case{604, "SOUND_POWERUP_00_GUIDE"},
                          Case{614, "SOUND_POWERUP_10_LIGHTNING"},
                          Case{70, "IMAGE_BOARD"}}) {
        EXPECT_STREQ(RESOURCES[c.id].name, c.name) << c.id;
        // The lookup by name must lead back to the same id, so both directions are covered.
        EXPECT_EQ(FindResourceId(c.name), c.id) << c.name;
    }
    // Checked while compiling, which also requires that FindResourceId can be used in constant
    // expressions.
    static_assert(IMAGE_BOARD_ID == 70 && FONT_OVERLOAD24GRAD1_ID == 11 && SOUND_POWERUP_00_GUIDE_ID == 604);
    // The lookup minds upper and lower case: the same name in small letters is not found.
    static_assert(FindResourceId("IMAGE_BOARD") == 70 && FindResourceId("image_board") == NO_RESOURCE_ID);
}

TEST(ResourceTables, TwentyEightAtlasesHold460EntriesEachInOneAtlas)
{
    // `name` is the atlas's own name, whose spelling also appears in its unpack function; `image`
    // is the resource holding its picture. `entries` is the number of pictures cut from it.
    struct Case {
        const char* name;
        const char* image;
        const char* group;
        int entries;
        ResourceTable::LoadingScreen loadingScreen;
    };
    const Case cases[] = {
        {"Dialog", "IMAGE_DIALOG", "Dialog", 109, ResourceTable::LoadingScreen::ALWAYS},
        {"DIALOG8888", "IMAGE_DIALOG8888", "Dialog", 69, ResourceTable::LoadingScreen::ALWAYS},
        {"DIALOG8888_loc", "IMAGE_DIALOG8888_LOC", "Dialog", 17, ResourceTable::LoadingScreen::ALWAYS},
        {"Dialog_loc", "IMAGE_DIALOG_LOC", "Dialog", 5, ResourceTable::LoadingScreen::ALWAYS},
        {"Fever_loc", "IMAGE_FEVER_LOC", "Fever", 29, ResourceTable::LoadingScreen::ALWAYS},
        {"MainMenuCommon", "IMAGE_MAINMENUCOMMON", "MainMenuCommon", 6, ResourceTable::LoadingScreen::ALWAYS},
        {"MainMenuCommon_loc", "IMAGE_MAINMENUCOMMON_LOC", "MainMenuCommon", 1, ResourceTable::LoadingScreen::ALWAYS},
        {"MainMenu", "IMAGE_MAINMENU", "MainMenuZindle", 2, ResourceTable::LoadingScreen::DAY},
        {"MainMenu_loc", "IMAGE_MAINMENU_LOC", "MainMenuZindle", 3, ResourceTable::LoadingScreen::DAY},
        {"MainMenuQuorls", "IMAGE_MAINMENUQUORLS", "MainMenuQuorls", 3, ResourceTable::LoadingScreen::EVENING},
        {"MainMenuQuorls_loc", "IMAGE_MAINMENUQUORLS_LOC", "MainMenuQuorls", 2, ResourceTable::LoadingScreen::EVENING},
        {"Board", "IMAGE_BOARD", "Game", 53, ResourceTable::LoadingScreen::NEVER},
        {"CharDialog", "IMAGE_CHARDIALOG", "CharSelect", 12, ResourceTable::LoadingScreen::NEVER},
        {"CharDialog8888", "IMAGE_CHARDIALOG8888", "CharSelect", 5, ResourceTable::LoadingScreen::NEVER},
        {"CharDialogQuorls", "IMAGE_CHARDIALOGQUORLS", "CharInGame", 27, ResourceTable::LoadingScreen::NEVER},
        {"Badges", "IMAGE_BADGES", "TrophyRoom", 13, ResourceTable::LoadingScreen::NEVER},
        {"TrophyQuorls", "IMAGE_TR_QUORLS_TROPHYQUORLS", "TrophyRoomQuorls", 38, ResourceTable::LoadingScreen::NEVER},
    };
    // The cases list 17 of the 28 atlases; panel skins are sampled separately below.
    ASSERT_EQ(ATLAS_COUNT, 28);
    for (const Case& c : cases) {
        // Atlases are searched by exact name, since "Dialog" and "DIALOG8888" differ in case as
        // well. The ASSERT after the loop keeps a name that was not found from being used as an
        // index.
        int a = 0;
        while (a < ATLAS_COUNT && std::string(ATLASES[a].name) != c.name)
            ++a;
        ASSERT_LT(a, ATLAS_COUNT) << c.name;
        // The function name follows from the atlas name: "Dialog_loc" gives
        // "UnpackDialog_locAtlasImages".
        EXPECT_EQ(std::string(ATLASES[a].unpackFunction), std::string("Unpack") + c.name + "AtlasImages");
        EXPECT_STREQ(RESOURCES[ATLASES[a].imageId].name, c.image) << c.name;
        EXPECT_STREQ(GROUPS[ATLASES[a].group].name, c.group) << c.name;
        EXPECT_EQ(ATLASES[a].entryCount, c.entries) << c.name;
        EXPECT_EQ(ATLASES[a].loadingScreen, c.loadingScreen) << c.name;
    }
    // The panel skins: six entries named after the atlas.
    for (std::string skin : {"IP", "IP_1", "IP_5", "IP_10"}) {
        // Here `a` is a group, not an atlas: each skin has a group of the same name that holds
        // just the one atlas.
        int a = FindGroup(skin);
        ASSERT_GE(a, 0);
        std::vector<std::string> atlases = GroupAtlases(a);
        ASSERT_EQ(atlases, std::vector<std::string>{skin});
        int atlas = RESOURCES[FindResourceId("IMAGE_" + skin)].atlas;
        ASSERT_EQ(ATLASES[atlas].entryCount, 6);
        const char* suffixes[] = {
            "_B", "_BALLOFRAME", "_FEVERMETER_FRAME", "_LEFT_WINDOW_FRAME", "_RIGHT_WINDOW_FRAME", "_SHOOTERBACK"};
        for (int k = 0; k < 6; ++k) {
            // The order counts as well as the names: for IP_5, place 0 is IMAGE_IP_5_B and place 5
            // is IMAGE_IP_5_SHOOTERBACK.
            EXPECT_EQ(RESOURCES[ATLAS_ENTRIES[ATLASES[atlas].firstEntry + k]].name, "IMAGE_" + skin + suffixes[k]);
        }
    }

    // Runs along as the place where the next atlas must begin. The atlases then fill ATLAS_ENTRIES
    // from 0 with neither gap nor overlap.
    int total = 0;
    std::set<int> seen;
    for (int a = 0; a < ATLAS_COUNT; ++a) {
        EXPECT_EQ(ATLASES[a].firstEntry, total);
        EXPECT_EQ(RESOURCES[ATLASES[a].imageId].form, ImageForm::Atlas);
        // The picture and its atlas refer to each other, so it is possible to go from either one
        // to the other.
        EXPECT_EQ(RESOURCES[ATLASES[a].imageId].atlas, a);
        for (int k = 0; k < ATLASES[a].entryCount; ++k) {
            int id = ATLAS_ENTRIES[total + k];
            // The insertion fails for an id seen before, which means an entry listed twice or in
            // two atlases.
            EXPECT_TRUE(seen.insert(id).second) << RESOURCES[id].name;
            EXPECT_EQ(RESOURCES[id].form, ImageForm::AtlasEntry) << RESOURCES[id].name;
            EXPECT_EQ(RESOURCES[id].atlas, a);
            // The place is counted from the start of the entry's own atlas. The entry at
            // ATLAS_ENTRIES[firstEntry + k] has index k, so it begins at 0 again for each atlas.
            EXPECT_EQ(RESOURCES[id].entryIndex, k);
            EXPECT_EQ(RESOURCES[id].group, ATLASES[a].group);
        }
        total += ATLASES[a].entryCount;
    }
    EXPECT_EQ(total, 460);
    // The array is exactly as long as the sum of the atlases, so no entry at its end is left
    // without an owner.
    EXPECT_EQ(std::size(ATLAS_ENTRIES), 460u);
    for (const ResourceInfo& res : RESOURCES) {
        if (res.form == ImageForm::AtlasEntry) {
            // The other direction: the loop above shows that what the atlases list are entries,
            // this one that no entry is missing from the lists.
            EXPECT_TRUE(seen.count(res.id)) << res.name << " lies in no atlas";
        }
    }
}

TEST(ResourceTables, EntriesKeepTheUnpackOrderEvenWhereItIsNotIdOrder)
{
    int atlas = RESOURCES[IMAGE_DIALOG8888_ID].atlas;
    std::vector<std::string> names;
    // Places 17 to 19 are where the unpack order and the id order part. The order matters because
    // unpacking stops at a missing entry, and so decides which handles are already filled by then.
    for (int k = 17; k < 20; ++k)
        names.push_back(RESOURCES[ATLAS_ENTRIES[ATLASES[atlas].firstEntry + k]].name);
    EXPECT_EQ(names, (std::vector<std::string>{"IMAGE_DLG_SCROLLSHADOW_BOTTOM", "IMAGE_DLG_SCROLLSHADOW_TOP",
                                               "IMAGE_DLG_SCROLL_INDICATOR"}));
}

TEST(ResourceTables, ThirtyOneGroupsBind173ResourcesDirectly)
{
    // One more than the groups that bind something: "Adventure" exists but has no resources.
    ASSERT_EQ(GROUP_COUNT, 32);
    int direct = 0;
    for (int g = 0; g < GROUP_COUNT; ++g) {
        // The function name is built from the group name, as in "ExtractGameResources" for "Game".
        EXPECT_EQ(std::string(GROUPS[g].extractFunction), std::string("Extract") + GROUPS[g].name + "Resources");
        // Finding each name at its own index also shows that no two groups share a name.
        EXPECT_EQ(FindGroup(GROUPS[g].name), g);
        direct += static_cast<int>(DirectIds(g).size());
    }
    EXPECT_EQ(direct, 173);

    // `direct` holds resource names in id order and `atlases` holds atlas names. An atlas
    // therefore appears in both, as IMAGE_BOARD and as Board for the group "Game".
    struct Case {
        const char* group;
        std::vector<std::string> direct;
        std::vector<std::string> atlases;
    };
    const Case cases[] = {
        {"Adventure", {}, {}},
        {"CharInGame", {"IMAGE_CHARDIALOGQUORLS"}, {"CharDialogQuorls"}},
        {"CharSelect", {"IMAGE_CHARDIALOG", "IMAGE_CHARDIALOG8888"}, {"CharDialog", "CharDialog8888"}},
        {"Character", {"IMAGE_CHR_YINYANGEYE"}, {}},
        {"Dialog",
         {"IMAGE_DIALOG", "IMAGE_DIALOG8888", "IMAGE_DIALOG8888_LOC", "IMAGE_DIALOG_LOC"},
         {"Dialog", "DIALOG8888", "DIALOG8888_loc", "Dialog_loc"}},
        {"Fever", {"IMAGE_FEVER_LOC"}, {"Fever_loc"}},
        {"Game", {"IMAGE_BOARD", "IMAGE_SCREENFRAMEFF", "IMAGE_SCREENFRAMELEFT", "IMAGE_SCREENFRAMERIGHT"}, {"Board"}},
        {"Help", {"IMAGE_HELP_ICONS"}, {}},
        {"IP_7", {"IMAGE_IP_7"}, {"IP_7"}},
        {"LevelSelect", {"IMAGE_LS_THUMBNAILS_ZINDLE", "IMAGE_LS_THUMBNAILS_ZINDLE2"}, {}},
        {"LevelSelectQuorls", {"IMAGE_LS_THUMBNAILS_QUORLS", "IMAGE_LS_THUMBNAILS_QUORLS2"}, {}},
        {"Load",
         {"IMAGE_LOAD_BACK", "IMAGE_LOAD_BALL", "IMAGE_LOAD_HILL", "IMAGE_LOAD_LOGO", "IMAGE_LOAD_SHADOW",
          "IMAGE_LOAD_SUNGLOW_LOAD", "IMAGE_LOAD_SUNHEAD"},
         {}},
        {"LoadCommon",
         {"FONT_OVERLOAD16", "FONT_OVERLOAD16OUTLINE", "FONT_OVERLOAD16OUTLINE2", "IMAGE_LOAD_LIGHTS",
          "IMAGE_LOAD_OVERLAY", "IMAGE_LOAD_PLAYNOW", "IMAGE_LOAD_BREVANE", "IMAGE_LOAD_TM"},
         {}},
        {"LoadQuorls",
         {"IMAGE_LOAD_QUORLS_BACK", "IMAGE_LOAD_QUORLS_BALL", "IMAGE_LOAD_QUORLS_FRONT", "IMAGE_LOAD_QUORLS_FRONT_TOP",
          "IMAGE_LOAD_QUORLS_HILL", "IMAGE_LOAD_QUORLS_LOADINGBAR", "IMAGE_LOAD_QUORLS_LOGO",
          "IMAGE_LOAD_QUORLS_LOGO_OVERLAY", "IMAGE_LOAD_QUORLS_MOON"},
         {}},
        {"MainMenuCommon",
         {"IMAGE_MAINMENUCOMMON", "IMAGE_MAINMENUCOMMON_LOC"},
         {"MainMenuCommon", "MainMenuCommon_loc"}},
        {"MainMenuQuorls",
         {"IMAGE_MAINMENUQUORLS", "IMAGE_MAINMENUQUORLS_LOC"},
         {"MainMenuQuorls", "MainMenuQuorls_loc"}},
        {"MainMenuZindle", {"IMAGE_MAINMENU", "IMAGE_MAINMENU_LOC"}, {"MainMenu", "MainMenu_loc"}},
        {"Story", {"IMAGE_STORY_TROPHIES", "IMAGE_STORY_WIN"}, {}},
        {"StoryQuorls", {"IMAGE_STORY_TROPHIES_QUORLS", "IMAGE_STORY_WIN_QUORLS"}, {}},
        {"TrophyRoom", {"IMAGE_BADGES", "IMAGE_TROPHYROOM", "IMAGE_TROPHYROOM_SCREEN"}, {"Badges"}},
        {"TrophyRoomQuorls", {"IMAGE_TR_QUORLS_TROPHYQUORLS", "IMAGE_TR_QUORLS_TROPHYROOM_SCREEN"}, {"TrophyQuorls"}},
    };
    for (const Case& c : cases) {
        int g = FindGroup(c.group);
        ASSERT_GE(g, 0) << c.group;
        // Names and not ids are compared, so that a failure can be read without the table at hand.
        std::vector<std::string> names;
        for (int id : DirectIds(g))
            names.push_back(RESOURCES[id].name);
        EXPECT_EQ(names, c.direct) << c.group;
        EXPECT_EQ(GroupAtlases(g), c.atlases) << c.group;
    }

    // The loading thread's group: the fonts "LoadCommon" leaves, then every sound.
    std::vector<int> expected;
    // The fonts are ids 0 to 25, and 7 to 9 are the three that "LoadCommon" binds. That leaves 23
    // here.
    for (int id = 0; id < 26; ++id) {
        if (id < 7 || id > 9)
            expected.push_back(id);
    }
    for (int id = FIRST_SOUND_ID; id < RESOURCE_ID_COUNT; ++id)
        expected.push_back(id);
    // Vectors are compared, so the order must match too: first the fonts, then the sounds, both
    // ascending.
    EXPECT_EQ(DirectIds(GROUP_LoadingThread), expected);
    // 23 fonts and 82 sounds.
    EXPECT_EQ(expected.size(), 105u);
}

TEST(ResourceTables, GroupNamesMatchExactly)
{
    // The match has to be on the whole name. A bare "IP_" is no group although others begin with
    // it, and the numbered skins run neither to 0 nor to 11.
    for (const char* name : {"game", "Game ", " Game", "GAME", "Unknown", "", "IP_0", "IP_11", "IP_"})
        EXPECT_EQ(FindGroup(name), -1) << '"' << name << '"';
}

TEST(ResourceTables, ImageFactsNameImages)
{
    // Facts are kept for images of two or more cels. A row count of 0 means that the fact gives no
    // grid and is skipped; otherwise rows times columns must equal the cels, as 3 rows of 4 would
    // for 12.
    for (const ImageFact& fact : IMAGE_FACTS) {
        EXPECT_TRUE(IsImageId(fact.id)) << fact.id;
        EXPECT_GE(fact.cels, 2) << RESOURCES[fact.id].name;
        if (fact.rows != 0) {
            EXPECT_EQ(fact.rows * fact.cols, fact.cels) << RESOURCES[fact.id].name;
        }
    }
}
