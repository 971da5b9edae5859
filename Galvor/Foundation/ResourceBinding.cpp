/*
 * Fills the game's resource handles from the resource manager group by group, and empties them
 * again. The generated extract functions and ExtractResourcesByName both end in ExtractGroup,
 * which binds fonts, images and sounds through BindOne and then, if asked, fetches atlas entries
 * through UnpackAtlas. ExtractGroup also installs ClearResourcesByName as the manager's
 * group-deleted hook. They all work on the table that Res() returns.
 */
#include "Galvor/Foundation/Resources.h"

#include "Galvor/Foundation/ResourceSlots.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/SharedImageRef.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Resources/ResourceManagerException.h"

#include <cstring>

namespace Tando {

namespace {

using ResourceTable::ImageForm;
using ResourceTable::Kind;
using ResourceTable::RESOURCES;

// Fetches the atlas's pictures by name and passes each to the handles, which own it from then on.
// On a failure the pictures already fetched stay bound and the later handles keep what they held.
bool UnpackAtlas(int atlas, ResourceManager* manager, ResourceHandles& handles)
{
    const ResourceTable::AtlasInfo& info = ResourceTable::ATLASES[atlas];
    try {
        for (int k = 0; k < info.entryCount; ++k) {
            // An atlas's slice starts after the entries of all earlier atlases: if those have 3
            // and 5, the third starts at 8 and its k = 2 reads index 10.
            int id = ResourceTable::ATLAS_ENTRIES[info.firstEntry + k];
            handles.SetEntryPicture(id, manager->GetAtlasImageThrow(RESOURCES[id].name));
        }
    } catch (const ResourceManagerException&) {
        return false; // the manager has recorded the failure
    }
    return true;
}

// Expects a resource that passed IsBoundDirectly, so an image here is either a file or a whole
// atlas, not an entry. A failed fetch throws through to ExtractGroup.
void BindOne(const ResourceTable::ResourceInfo& res, ResourceManager* manager, ResourceHandles& handles)
{
    const ResourceSlot& slot = gResources[res.id];
    switch (res.kind) {
    case Kind::Font: handles.*slot.mFont = manager->GetFontThrow(res.name); break;
    case Kind::Image:
        // The manager keeps its own reference, so the picture outlives the handle.
        handles.*slot.mImage = res.form == ImageForm::Atlas ? static_cast<Image*>(manager->GetAtlasThrow(res.name))
                                                            : static_cast<Image*>(manager->GetImageThrow(res.name));
        break;
    case Kind::Sound: handles.*slot.mSound = manager->GetSoundThrow(res.name); break;
    case Kind::Reserved: break;
    }
}

// Returns false as soon as one direct resource fails; those bound before it keep their handles and
// no atlas is unpacked. The hook is set before the first fetch, so it is in place for such a
// half-bound group too.
bool ExtractGroup(int group, ResourceManager* manager, bool unpack)
{
    ResourceHandles& handles = Res();
    // The handles now hold the manager's objects: let them go with the group.
    manager->mGroupDeletedHook = &ClearResourcesByName;
    try {
        for (const ResourceTable::ResourceInfo& res : RESOURCES) {
            if (res.group == group && ResourceTable::IsBoundDirectly(res))
                BindOne(res, manager, handles);
        }
    } catch (const ResourceManagerException&) {
        return false;
    }
    if (unpack) {
        // Atlases in ascending id of their pictures; a missing entry leaves
        // the rest of its atlas unbound but fails nothing.
        for (const ResourceTable::ResourceInfo& res : RESOURCES) {
            // Only an atlas's whole picture has this form, so its entries, which share the group,
            // do not start the unpack again.
            if (res.group == group && res.form == ImageForm::Atlas)
                UnpackAtlas(res.atlas, manager, handles);
        }
    }
    return true;
}

} // namespace

// For Game this defines ExtractGameResources, which passes GROUP_Game.
#define ZINDLE_RES_EXTRACT_DEF(group)                                                                                  \
    bool Extract##group##Resources(ResourceManager* manager, bool unpack)                                              \
    {                                                                                                                  \
        return ExtractGroup(ResourceTable::GROUP_##group, manager, unpack);                                            \
    }
ZINDLE_RESOURCE_GROUPS(ZINDLE_RES_EXTRACT_DEF)
#undef ZINDLE_RES_EXTRACT_DEF

#define ZINDLE_RES_UNPACK_DEF(atlas, ...)                                                                              \
    bool Unpack##atlas##AtlasImages(ResourceManager* manager)                                                          \
    {                                                                                                                  \
        return UnpackAtlas(ResourceTable::ATLAS_##atlas, manager, Res());                                              \
    }
ZINDLE_RESOURCE_ATLASES(ZINDLE_RES_UNPACK_DEF)
#undef ZINDLE_RES_UNPACK_DEF

bool ExtractResourcesByName(ResourceManager* manager, const char* group, bool unpack)
{
    // FindGroup takes a string_view, which must not be built from a null pointer.
    if (group == nullptr)
        return false;
    int index = ResourceTable::FindGroup(group);
    return index >= 0 && ExtractGroup(index, manager, unpack);
}

bool ClearResourcesByName(const char* group)
{
    // Null and unknown names both become -1, and then no handle is touched.
    int index = group != nullptr ? ResourceTable::FindGroup(group) : -1;
    if (index < 0)
        return false;
    ResourceHandles& handles = Res();
    for (const ResourceTable::ResourceInfo& res : RESOURCES) {
        if (res.group != index)
            continue;
        const ResourceSlot& slot = gResources[res.id];
        // A slot's member pointers are null for the kinds the resource is not, and writing through
        // a null one is undefined, hence the tests.
        if (slot.mFont != nullptr)
            handles.*slot.mFont = nullptr;
        if (slot.mSound != nullptr)
            handles.*slot.mSound = 0;
        // The table owns entry pictures, so they go through SetEntryPicture, which frees them;
        // clearing the handle alone would leave the picture held. Other images belong to the
        // manager and only lose their pointer.
        if (res.form == ImageForm::AtlasEntry)
            handles.SetEntryPicture(res.id, nullptr);
        else if (slot.mImage != nullptr)
            handles.*slot.mImage = nullptr;
    }
    return true;
}

} // namespace Tando
