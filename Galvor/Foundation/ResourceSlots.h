#pragma once

// The bindings' own view of the globals: for every resource id, the address
// of its global (all null for a reserved id). Only the lookups and the bind
// functions use it.

#include "Galvor/Foundation/ResourceTables.h"

namespace Tando {

class Font;
class Image;

struct ResourceSlot {
    Font** mFont;
    Image** mImage;
    int* mSound;
};

extern const ResourceSlot gResources[RESOURCE_ID_COUNT];

} // namespace Tando
