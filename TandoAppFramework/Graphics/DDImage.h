#pragma once

// The image class the loaders and the shared-image cache create; it adds
// nothing to MemoryImage.

#include "TandoAppFramework/Graphics/MemoryImage.h"

namespace Tando {

class DDImage : public MemoryImage {
public:
    DDImage();
    DDImage(PixelFormat format, int width, int height, void* pixels);
};

} // namespace Tando
