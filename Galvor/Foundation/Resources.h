#pragma once

// The game's handles on its resources, held by the services (one member of
// ResourceHandles per font, image and sound, named like its string id) and
// reached through Res(); lookups between ids, names and handles; a bind
// function per group and per texture atlas.
//
// Threads: groups are bound on the loading thread and on the main thread;
// atlases are unpacked, and groups deleted, on the main thread only. Each
// binds into, and clears, the table of the services current at the call.

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ResourceHandles.h"
#include "Galvor/Foundation/ResourceTables.h"

namespace Tando {

class ResourceManager;

// The handles of the current services (GetGameServices()): those the game
// binds, draws with and plays.
inline ResourceHandles& Res()
{
    return *GetGameServices().mResources;
}

// The current handle of the id; null (0 for a sound) while its group is
// unbound, and for an id that is not of the getter's kind: ids come back from
// saved files.
Image* GetImageById(int id);
Font* GetFontById(int id);
int GetSoundById(int id);

// The string id of the id; "" outside 0-635 and for the reserved ids.
const char* GetStringIdById(int id);
// The id whose string id is exactly the name (case counts); 636 when none,
// and for a null name.
int GetIdByStringId(const char* name);

// Bind a group the manager has loaded: each fetches the group's fonts,
// images, atlas pictures and sounds in ascending id into their handles and,
// with `unpack`, then unpacks the group's atlases. False when a fetch fails;
// the handles fetched before it keep their new values, the rest their old
// ones, and no atlas is unpacked.
#define ZINDLE_RES_EXTRACT_DECL(group) bool Extract##group##Resources(ResourceManager* manager, bool unpack);
ZINDLE_RESOURCE_GROUPS(ZINDLE_RES_EXTRACT_DECL)
#undef ZINDLE_RES_EXTRACT_DECL

// The extract function of the group named exactly `group` (case counts);
// false for any other name, binding nothing.
bool ExtractResourcesByName(ResourceManager* manager, const char* group, bool unpack);

// Fill the handles of an atlas's entries with new pictures cut from the
// atlas, freeing the ones they replace. False at the first entry the manager
// lacks; that entry and the later ones keep their pictures.
#define ZINDLE_RES_UNPACK_DECL(atlas, ...) bool Unpack##atlas##AtlasImages(ResourceManager* manager);
ZINDLE_RESOURCE_ATLASES(ZINDLE_RES_UNPACK_DECL)
#undef ZINDLE_RES_UNPACK_DECL

// Empties the handles of the group named exactly `group` (those of its
// atlases' entries included, whose pictures are freed); false for an unknown
// name. Binding a group makes its manager call this when it deletes a group.
bool ClearResourcesByName(const char* group);

} // namespace Tando
