#pragma once

// The bindings' own view of the handles: for every resource id, its member
// of the table (all null for a reserved id). Only the lookups, the bind
// functions and the table use it.

#include "Galvor/Foundation/ResourceHandles.h"

namespace Tando {

struct ResourceSlot {
    Font* ResourceHandles::*mFont;
    Image* ResourceHandles::*mImage;
    int ResourceHandles::*mSound;
};

extern const ResourceSlot gResources[RESOURCE_ID_COUNT];

} // namespace Tando
