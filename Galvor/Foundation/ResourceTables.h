#pragma once

// The game's resources as plain data, for the game and for separate programs
// (the content tools). Needs nothing but the standard library.
//
// Entry points:
//   Tando::ResourceId            NAME_ID for every resource (IMAGE_BOARD_ID
//                                is 70), NO_RESOURCE_ID (636) for none.
//   ResourceTable::RESOURCES     636 records indexed by id: name ("" when
//                                reserved), kind, image form, binding group,
//                                atlas and place in the atlas.
//   ResourceTable::ATLASES       28 records indexed by ResourceTable::Atlas:
//                                name, unpack function, atlas picture id,
//                                group, when the loading screen unpacks it,
//                                and its entries as a slice of ATLAS_ENTRIES.
//   ResourceTable::ATLAS_ENTRIES 460 entry ids, atlas after atlas, each
//                                atlas's in the order its unpack fetches them.
//   ResourceTable::GROUPS        32 records indexed by ResourceTable::Group:
//                                name and extract function.
//   ResourceTable::IMAGE_FACTS   the cel counts and grids that the game's
//                                drawing relies on, for some pictures.
//   IsBoundDirectly, FindResourceId, FindGroup, IsFontId, IsImageId, IsSoundId.
//
// What a group binds: every record of RESOURCES whose group is the group and
// that IsBoundDirectly, in ascending id (the order of fetching); then, when
// unpacking, the atlases among those, in ascending id of their pictures. An
// entry's group is the group of its atlas. The three lists these tables come
// from are ResourceCatalogueList.h, ResourceAtlasList.h and
// ResourceGroupList.h.
//
// Atlas entry rectangles and cel grids are not fixed here: the tool that
// packs an atlas decides them and writes them into the atlas-image map.

#include "Galvor/Foundation/ResourceAtlasList.h"
#include "Galvor/Foundation/ResourceCatalogueList.h"
#include "Galvor/Foundation/ResourceGroupList.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tando {

// clang-format off
#define ZINDLE_RT_ID(name, ...) name##_ID,
#define ZINDLE_RT_RESERVED_ID(id) RESERVED_ID_##id,
enum ResourceId : int {
    ZINDLE_RESOURCE_CATALOGUE(ZINDLE_RT_ID, ZINDLE_RT_ID, ZINDLE_RT_ID, ZINDLE_RT_ID, ZINDLE_RT_ID,
                              ZINDLE_RT_RESERVED_ID)
    RESOURCE_ID_COUNT,
    NO_RESOURCE_ID = RESOURCE_ID_COUNT,
};
#undef ZINDLE_RT_ID
#undef ZINDLE_RT_RESERVED_ID
// clang-format on

constexpr int FIRST_FONT_ID = 0;
constexpr int FIRST_IMAGE_ID = 26;
constexpr int FIRST_SOUND_ID = 554;

static_assert(FONT_BONK_ID == FIRST_FONT_ID && FONT_STAGE_ID == FIRST_IMAGE_ID - 1);
static_assert(IMAGE_01_PULSE_NORMAL_ID == FIRST_IMAGE_ID && IMAGE_ZOOMCAM_RIGHT_ID == FIRST_SOUND_ID - 1);
static_assert(SOUND_AAH_ID == FIRST_SOUND_ID && SOUND_WOOSH_ID == 635 && RESOURCE_ID_COUNT == 636);
static_assert(RESERVED_ID_68 == 68 && RESERVED_ID_181 == 181 && RESERVED_ID_205 == 205);

constexpr bool IsFontId(int id)
{
    return id >= FIRST_FONT_ID && id < FIRST_IMAGE_ID;
}
constexpr bool IsSoundId(int id)
{
    return id >= FIRST_SOUND_ID && id < RESOURCE_ID_COUNT;
}
constexpr bool IsReservedId(int id)
{
    return id == RESERVED_ID_68 || id == RESERVED_ID_181 || id == RESERVED_ID_205;
}
constexpr bool IsImageId(int id)
{
    return id >= FIRST_IMAGE_ID && id < FIRST_SOUND_ID && !IsReservedId(id);
}

namespace ResourceTable {

enum class Kind : uint8_t { Reserved, Font, Image, Sound };

// How an image comes to be: a picture file of its own, the whole picture of
// an atlas, or a rectangle of an atlas.
enum class ImageForm : uint8_t { NotImage, File, Atlas, AtlasEntry };

// When the loading screen unpacks an atlas: always, only without the evening
// flag, only with it, or never (its group unpacks it).
enum class LoadingScreen : uint8_t { ALWAYS, DAY, EVENING, NEVER };

#define ZINDLE_RT_GROUP_ENUM(group) GROUP_##group,
enum Group : int8_t { ZINDLE_RESOURCE_GROUPS(ZINDLE_RT_GROUP_ENUM) GROUP_COUNT };
#undef ZINDLE_RT_GROUP_ENUM

#define ZINDLE_RT_ATLAS_ENUM(atlas, ...) ATLAS_##atlas,
enum Atlas : int8_t { ZINDLE_RESOURCE_ATLASES(ZINDLE_RT_ATLAS_ENUM) ATLAS_COUNT };
#undef ZINDLE_RT_ATLAS_ENUM

struct ResourceInfo {
    int id;
    const char* name; // the string id; "" when reserved
    Kind kind;
    ImageForm form;
    int group;      // Group whose binding fills the handle; -1 when reserved
    int atlas;      // Atlas of an atlas picture or of an entry; else -1
    int entryIndex; // an entry's place in its atlas's unpack order; else -1
};

struct AtlasInfo {
    const char* name;
    const char* unpackFunction;
    int imageId; // the atlas picture
    int group;
    LoadingScreen loadingScreen;
    int firstEntry; // index into ATLAS_ENTRIES
    int entryCount;
};

struct GroupInfo {
    const char* name;
    const char* extractFunction;
};

// A fact the game's drawing code relies on about a picture's cels: at least
// `cels` of them, and where stated the grid (0 = not stated).
struct ImageFact {
    int id;
    int cels;
    int rows;
    int cols;
};

#define ZINDLE_RT_GROUP_INFO(group) GroupInfo{#group, "Extract" #group "Resources"},
inline constexpr std::array<GroupInfo, GROUP_COUNT> GROUPS = {{ZINDLE_RESOURCE_GROUPS(ZINDLE_RT_GROUP_INFO)}};
#undef ZINDLE_RT_GROUP_INFO

#define ZINDLE_RT_ENTRY_ID(name) name##_ID,
#define ZINDLE_RT_ATLAS_ENTRY_IDS(atlas, image, use, ENTRIES) ENTRIES(ZINDLE_RT_ENTRY_ID)
inline constexpr int ATLAS_ENTRIES[] = {ZINDLE_RESOURCE_ATLASES(ZINDLE_RT_ATLAS_ENTRY_IDS)};
#undef ZINDLE_RT_ATLAS_ENTRY_IDS
#undef ZINDLE_RT_ENTRY_ID

namespace Detail {

#define ZINDLE_RT_ONE(name) +1
#define ZINDLE_RT_ENTRY_COUNT(atlas, image, use, ENTRIES) (0 ENTRIES(ZINDLE_RT_ONE)),
inline constexpr int ENTRY_COUNTS[ATLAS_COUNT] = {ZINDLE_RESOURCE_ATLASES(ZINDLE_RT_ENTRY_COUNT)};
#undef ZINDLE_RT_ENTRY_COUNT
#undef ZINDLE_RT_ONE

// The catalogue as written: kind, form and group token; atlas fields filled below.
#define ZINDLE_RT_FONT(name, group)                                                                                    \
    ResourceInfo{name##_ID, #name, Kind::Font, ImageForm::NotImage, GROUP_##group, -1, -1},
#define ZINDLE_RT_FILE(name, group) ResourceInfo{name##_ID, #name, Kind::Image, ImageForm::File, GROUP_##group, -1, -1},
#define ZINDLE_RT_ATLAS(name, group)                                                                                   \
    ResourceInfo{name##_ID, #name, Kind::Image, ImageForm::Atlas, GROUP_##group, -1, -1},
#define ZINDLE_RT_ENTRY(name) ResourceInfo{name##_ID, #name, Kind::Image, ImageForm::AtlasEntry, -1, -1, -1},
#define ZINDLE_RT_SOUND(name, group)                                                                                   \
    ResourceInfo{name##_ID, #name, Kind::Sound, ImageForm::NotImage, GROUP_##group, -1, -1},
#define ZINDLE_RT_RESERVED(id) ResourceInfo{id, "", Kind::Reserved, ImageForm::NotImage, -1, -1, -1},
inline constexpr ResourceInfo CATALOGUE[RESOURCE_ID_COUNT] = {ZINDLE_RESOURCE_CATALOGUE(
    ZINDLE_RT_FONT, ZINDLE_RT_FILE, ZINDLE_RT_ATLAS, ZINDLE_RT_ENTRY, ZINDLE_RT_SOUND, ZINDLE_RT_RESERVED)};
#undef ZINDLE_RT_FONT
#undef ZINDLE_RT_FILE
#undef ZINDLE_RT_ATLAS
#undef ZINDLE_RT_ENTRY
#undef ZINDLE_RT_SOUND
#undef ZINDLE_RT_RESERVED

#define ZINDLE_RT_ATLAS_IMAGE(atlas, image, use, ENTRIES) image##_ID,
inline constexpr int ATLAS_IMAGES[ATLAS_COUNT] = {ZINDLE_RESOURCE_ATLASES(ZINDLE_RT_ATLAS_IMAGE)};
#undef ZINDLE_RT_ATLAS_IMAGE

#define ZINDLE_RT_ATLAS_USE(atlas, image, use, ENTRIES) LoadingScreen::use,
inline constexpr LoadingScreen ATLAS_USES[ATLAS_COUNT] = {ZINDLE_RESOURCE_ATLASES(ZINDLE_RT_ATLAS_USE)};
#undef ZINDLE_RT_ATLAS_USE

#define ZINDLE_RT_ATLAS_NAMES(atlas, image, use, ENTRIES) #atlas,
inline constexpr const char* ATLAS_NAMES[ATLAS_COUNT] = {ZINDLE_RESOURCE_ATLASES(ZINDLE_RT_ATLAS_NAMES)};
#undef ZINDLE_RT_ATLAS_NAMES

#define ZINDLE_RT_ATLAS_FUNCTIONS(atlas, image, use, ENTRIES) "Unpack" #atlas "AtlasImages",
inline constexpr const char* ATLAS_FUNCTIONS[ATLAS_COUNT] = {ZINDLE_RESOURCE_ATLASES(ZINDLE_RT_ATLAS_FUNCTIONS)};
#undef ZINDLE_RT_ATLAS_FUNCTIONS

constexpr std::array<AtlasInfo, ATLAS_COUNT> MakeAtlases()
{
    std::array<AtlasInfo, ATLAS_COUNT> atlases{};
    int first = 0;
    for (int a = 0; a < ATLAS_COUNT; ++a) {
        atlases[a] = AtlasInfo{
            ATLAS_NAMES[a], ATLAS_FUNCTIONS[a], ATLAS_IMAGES[a], CATALOGUE[ATLAS_IMAGES[a]].group, ATLAS_USES[a],
            first,          ENTRY_COUNTS[a]};
        first += ENTRY_COUNTS[a];
    }
    return atlases;
}

} // namespace Detail

inline constexpr std::array<AtlasInfo, ATLAS_COUNT> ATLASES = Detail::MakeAtlases();

namespace Detail {

constexpr std::array<ResourceInfo, RESOURCE_ID_COUNT> MakeResources()
{
    std::array<ResourceInfo, RESOURCE_ID_COUNT> resources{};
    for (int id = 0; id < RESOURCE_ID_COUNT; ++id)
        resources[id] = CATALOGUE[id];
    for (int a = 0; a < ATLAS_COUNT; ++a) {
        resources[ATLASES[a].imageId].atlas = a;
        for (int k = 0; k < ATLASES[a].entryCount; ++k) {
            ResourceInfo& entry = resources[ATLAS_ENTRIES[ATLASES[a].firstEntry + k]];
            entry.atlas = a;
            entry.group = ATLASES[a].group;
            entry.entryIndex = k;
        }
    }
    return resources;
}

} // namespace Detail

inline constexpr std::array<ResourceInfo, RESOURCE_ID_COUNT> RESOURCES = Detail::MakeResources();

// Fetched by its group's extract function itself (not by an unpack).
constexpr bool IsBoundDirectly(const ResourceInfo& res)
{
    return res.kind != Kind::Reserved && res.form != ImageForm::AtlasEntry;
}

// The id of the string id, or NO_RESOURCE_ID; exact, case counts.
constexpr int FindResourceId(std::string_view name)
{
    if (name.empty())
        return NO_RESOURCE_ID;
    for (const ResourceInfo& res : RESOURCES) {
        if (name == res.name)
            return res.id;
    }
    return NO_RESOURCE_ID;
}

// The Group of the name, or -1; exact, case counts.
constexpr int FindGroup(std::string_view name)
{
    for (int g = 0; g < GROUP_COUNT; ++g) {
        if (name == GROUPS[g].name)
            return g;
    }
    return -1;
}

// The cel facts that the game's drawing code relies on. The counts are lower
// bounds: a picture may have more cels than are drawn.
inline constexpr ImageFact IMAGE_FACTS[] = {
    {IMAGE_LIGHTNING_SPARK_ID, 4, 0, 0},      // cels 0-3 drawn
    {IMAGE_INT_FREEBALLMETER_ID, 3, 0, 0},    // one cel per free-ball level
    {IMAGE_INT_FREEBALLMETERTOP_ID, 3, 0, 0}, // the cap of each level's column
    {IMAGE_INT_FBLIGHTUP_ID, 3, 0, 0},        // one burst per free-ball level
    {IMAGE_INT_FBFREEBALL_ID, 6, 3, 2},       // a row per level: blinking dim, then lit
    {IMAGE_INT_FBPOINTS_ID, 6, 3, 2},
    {IMAGE_SPIN_RANDOMTEXT_ID, 10, 10, 1}, // a row per power the wheel's random quarter gives
    {IMAGE_SPIN_RANDOMTEXTON_ID, 10, 10, 1},
    {IMAGE_IP_BANNERS_ID, 22, 11, 2},            // a row per character, two columns
    {IMAGE_IP_SHOOTER_ID, 3, 3, 1},              // cels 0, 1 and 2, stacked
    {IMAGE_LOAD_LIGHTS_ID, 5, 0, 0},             // cels 0-4: two caps and middles
    {IMAGE_SPIN_RIMLIGHT2_ID, 2, 0, 0},          // cels 0 and 1
    {IMAGE_TIPARROW_ID, 2, 0, 0},                // arrow up and arrow down
    {IMAGE_FLECK_ID, 4, 1, 4},                   // tumbling: cels 0-3 in turn
    {IMAGE_SMOKE_ID, 13, 1, 13},                 // a column per 3 ticks of a life of up to 39
    {IMAGE_EMBER_ID, 35, 1, 35},                 // a cel per tick of a rod ember's life
    {IMAGE_MM_BUTTON_BLUE_ID, 2, 2, 1},          // upper half normal, lower half pressed
    {IMAGE_MM_QUORLS_BUTTON_PURPLE_ID, 2, 2, 1}, // the evening's mode button, as the blue
    {IMAGE_DLG_BUTTON_ZINDLE_ID, 2, 2, 1},       // two cels stacked vertically
    {IMAGE_DLG_BUTTON_QUORLS_ID, 2, 2, 1},
    {IMAGE_STORY_TROPHIES_QUORLS_ID, 4, 0, 0},  // one cel per trophy of the pack
    {IMAGE_STORY_TROPHIES_ID, 4, 0, 0},         // one cel per credit list of the base pack
    {IMAGE_STORY_ROCKETFIRE_ID, 30, 5, 6},      // smoke over its life
    {IMAGE_STORY_BIGSPARKLE_ID, 14, 2, 7},      // sparkle over its life
    {IMAGE_SCREENFRAMEFF_ID, 2, 1, 2},          // corner idle, then lit
    {IMAGE_SCREENFRAMEFIRE_ID, 2, 2, 1},        // corner idle above lit
    {IMAGE_LS_THUMBNAILS_ZINDLE_ID, 30, 5, 6},  // one cel per level; the second sheet goes on
    {IMAGE_LS_THUMBNAILS_ZINDLE2_ID, 30, 5, 6}, //   with the base pack's last 25 levels
    {IMAGE_LS_THUMBNAILS_QUORLS_ID, 30, 5, 6},  // the same for the second pack's 60 levels
    {IMAGE_LS_THUMBNAILS_QUORLS2_ID, 30, 5, 6},
    {IMAGE_HELP_ICONS_ID, 48, 4, 12},    // a column per help page, a row per panel
    {IMAGE_DLG_PLAYBUTTON3_ID, 2, 2, 1}, // upper half normal, lower half pressed
    {IMAGE_IP_PLAYBUTTON_ID, 2, 2, 1},   // the replay bar's keys: at rest above pressed
    {IMAGE_IP_SAVEBUTTON_ID, 2, 2, 1},
    {IMAGE_IP_STOPBUTTON_ID, 2, 2, 1},
};

} // namespace ResourceTable

} // namespace Tando
