#pragma once

// The reference count lives with the data library, whose object streams keep
// counted objects, so the layer below the framework can use it too.
#include "DataLib/RefCount.h"
