/*
 * Turns resource ids into handles and string ids, and string ids back into ids. A constant table
 * expanded from the catalogue gives each id a member pointer, which the getters apply to Res(), so
 * a lookup reads the services current at the call.
 */
#include "Galvor/Foundation/Resources.h"

#include "Galvor/Foundation/ResourceSlots.h"

#include <map>
#include <string>

namespace Tando {

// clang-format off
#define ZINDLE_RES_FONT_SLOT(name, group) ResourceSlot{&ResourceHandles::name, nullptr, nullptr},
#define ZINDLE_RES_IMAGE_SLOT(name, ...) ResourceSlot{nullptr, &ResourceHandles::name, nullptr},
#define ZINDLE_RES_SOUND_SLOT(name, group) ResourceSlot{nullptr, nullptr, &ResourceHandles::name},
#define ZINDLE_RES_NO_SLOT(id) ResourceSlot{nullptr, nullptr, nullptr},
// Indexed by id, so the catalogue must expand in id order without gaps; an entry with no handle
// takes an all-null slot to hold its place.
const ResourceSlot gResources[RESOURCE_ID_COUNT] = {
    ZINDLE_RESOURCE_CATALOGUE(ZINDLE_RES_FONT_SLOT, ZINDLE_RES_IMAGE_SLOT, ZINDLE_RES_IMAGE_SLOT, ZINDLE_RES_IMAGE_SLOT,
                              ZINDLE_RES_SOUND_SLOT, ZINDLE_RES_NO_SLOT)};
#undef ZINDLE_RES_FONT_SLOT
#undef ZINDLE_RES_IMAGE_SLOT
#undef ZINDLE_RES_SOUND_SLOT
#undef ZINDLE_RES_NO_SLOT
// clang-format on

Image* GetImageById(int id)
{
    // The kind test comes first because a slot's pointers for other kinds are null, and applying a
    // null member pointer is undefined.
    return IsImageId(id) ? Res().*gResources[id].mImage : nullptr;
}

Font* GetFontById(int id)
{
    return IsFontId(id) ? Res().*gResources[id].mFont : nullptr;
}

int GetSoundById(int id)
{
    return IsSoundId(id) ? Res().*gResources[id].mSound : 0;
}

const char* GetStringIdById(int id)
{
    // As unsigned, -1 becomes a huge number, so one comparison rejects both ends.
    if (static_cast<unsigned>(id) >= static_cast<unsigned>(RESOURCE_ID_COUNT))
        return "";
    return ResourceTable::RESOURCES[id].name;
}

int GetIdByStringId(const char* name)
{
    // Built once, on whichever thread asks first; only read afterwards.
    static const std::map<std::string, int> names = [] {
        std::map<std::string, int> map;
        for (const ResourceTable::ResourceInfo& res : ResourceTable::RESOURCES) {
            // Should a name occur twice, emplace keeps the first id.
            if (res.kind != ResourceTable::Kind::Reserved)
                map.emplace(res.name, res.id);
        }
        return map;
    }();
    if (name == nullptr)
        return NO_RESOURCE_ID;
    auto found = names.find(name);
    return found == names.end() ? NO_RESOURCE_ID : found->second;
}

} // namespace Tando
