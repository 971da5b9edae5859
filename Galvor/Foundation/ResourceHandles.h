#pragma once

// The game's handles on its resources: one member per font, image and sound,
// named like its string id, filled when its group is bound (Resources.h).
// The game's services hold one table, which their copies share; the game
// reaches it through Res().
//
// Fonts, plain images, atlas pictures and sounds own nothing: the resource
// manager owns what they point at. An atlas entry's picture is made by its
// unpack and owned by the table, which frees it when the entry is unpacked
// again, when its group is deleted from the manager, or with the table.

#include "Galvor/Foundation/ResourceTables.h"

#include <memory>

namespace Tando {

class Font;
class Image;

class ResourceHandles {
public:
    ResourceHandles();
    ~ResourceHandles();
    ResourceHandles(const ResourceHandles&) = delete;
    ResourceHandles& operator=(const ResourceHandles&) = delete;

    // clang-format off
#define ZINDLE_RES_FONT_MEMBER(name, group) Font* name = nullptr;
#define ZINDLE_RES_IMAGE_MEMBER(name, ...) Image* name = nullptr;
#define ZINDLE_RES_SOUND_MEMBER(name, group) int name = 0;
#define ZINDLE_RES_NO_MEMBER(id)
    ZINDLE_RESOURCE_CATALOGUE(ZINDLE_RES_FONT_MEMBER, ZINDLE_RES_IMAGE_MEMBER, ZINDLE_RES_IMAGE_MEMBER,
                              ZINDLE_RES_IMAGE_MEMBER, ZINDLE_RES_SOUND_MEMBER, ZINDLE_RES_NO_MEMBER)
#undef ZINDLE_RES_FONT_MEMBER
#undef ZINDLE_RES_IMAGE_MEMBER
#undef ZINDLE_RES_SOUND_MEMBER
#undef ZINDLE_RES_NO_MEMBER
    // clang-format on

    // Points the handle of the atlas entry `id` at the picture (null: none),
    // which the table then owns, and frees the picture it held before.
    void SetEntryPicture(int id, Image* picture);

private:
    // The entry pictures the unpacks made, by resource id.
    std::unique_ptr<Image> mEntryPictures[RESOURCE_ID_COUNT];
};

} // namespace Tando
