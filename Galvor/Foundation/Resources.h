#pragma once

// The game's handles on its resources: one global per font, image and sound,
// named like its string id, filled when its group is bound; lookups between
// ids, names and globals; a bind function per group and per texture atlas.
//
// The globals of fonts, plain images, atlas pictures and sounds own nothing:
// the resource manager owns what they point at. An atlas entry's picture is
// made by its unpack and owned by the bindings, which free it when the entry
// is unpacked again or its group is deleted from the manager.
//
// Threads: groups are bound on the loading thread and on the main thread;
// atlases are unpacked, and groups deleted, on the main thread only.

#include "Galvor/Foundation/ResourceTables.h"

namespace Tando {

class Font;
class Image;
class ResourceManager;

// clang-format off
#define ZINDLE_RES_FONT_DECL(name, group) extern Font* name;
#define ZINDLE_RES_IMAGE_DECL(name, ...) extern Image* name;
#define ZINDLE_RES_SOUND_DECL(name, group) extern int name;
#define ZINDLE_RES_NO_DECL(id)
ZINDLE_RESOURCE_CATALOGUE(ZINDLE_RES_FONT_DECL, ZINDLE_RES_IMAGE_DECL, ZINDLE_RES_IMAGE_DECL, ZINDLE_RES_IMAGE_DECL,
                          ZINDLE_RES_SOUND_DECL, ZINDLE_RES_NO_DECL)
#undef ZINDLE_RES_FONT_DECL
#undef ZINDLE_RES_IMAGE_DECL
#undef ZINDLE_RES_SOUND_DECL
#undef ZINDLE_RES_NO_DECL
// clang-format on

// The current value of the global of the id; null (0 for a sound) while its
// group is unbound, and for an id that is not of the getter's kind: ids come
// back from saved files.
Image* GetImageById(int id);
Font* GetFontById(int id);
int GetSoundById(int id);

// The string id of the id; "" outside 0-635 and for the reserved ids.
const char* GetStringIdById(int id);
// The id whose string id is exactly the name (case counts); 636 when none,
// and for a null name.
int GetIdByStringId(const char* name);

// Bind a group the manager has loaded: each fetches the group's fonts,
// images, atlas pictures and sounds in ascending id into their globals and,
// with `unpack`, then unpacks the group's atlases. False when a fetch fails;
// the globals fetched before it keep their new values, the rest their old
// ones, and no atlas is unpacked.
#define ZINDLE_RES_EXTRACT_DECL(group) bool Extract##group##Resources(ResourceManager* manager, bool unpack);
ZINDLE_RESOURCE_GROUPS(ZINDLE_RES_EXTRACT_DECL)
#undef ZINDLE_RES_EXTRACT_DECL

// The extract function of the group named exactly `group` (case counts);
// false for any other name, binding nothing.
bool ExtractResourcesByName(ResourceManager* manager, const char* group, bool unpack);

// Fill the globals of an atlas's entries with new pictures cut from the
// atlas, freeing the ones they replace. False at the first entry the manager
// lacks; that entry and the later ones keep their pictures.
#define ZINDLE_RES_UNPACK_DECL(atlas, ...) bool Unpack##atlas##AtlasImages(ResourceManager* manager);
ZINDLE_RESOURCE_ATLASES(ZINDLE_RES_UNPACK_DECL)
#undef ZINDLE_RES_UNPACK_DECL

// Empties the globals of the group named exactly `group` (those of its
// atlases' entries included, whose pictures are freed); false for an unknown
// name. Binding a group makes its manager call this when it deletes a group.
bool ClearResourcesByName(const char* group);

} // namespace Tando
