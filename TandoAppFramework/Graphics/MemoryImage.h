#pragma once

// An image that can be drawn into: Create gives it a texture with power-of-two
// sides and a frame buffer rendering into it; a drawing context made by
// GetGraphics then draws into the image, and the image draws like any other.
// Its logical size for drawing into is the texture size; its image size is
// what it reports and what blits sample. A render target's texture sides are
// powers of two, at least 16.

#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

class Graphics;

// The id the next render target gets; 1 at start, and id 0 stands for the
// screen. Changed only under the graphics lock.
extern int NextId;

class MemoryImage : public Image {
public:
    unsigned int mFrameBuffer; // GL frame buffer; 0 = none
    int mTargetId;             // 0 = not a render target

    // Empty, no texture: Create makes it a render target.
    MemoryImage();
    // A texture from pixels, as Image does; never a render target.
    MemoryImage(PixelFormat format, int width, int height, void* pixels);
    ~MemoryImage() override;

    // Turns an empty image into a render target of the size, cleared to
    // transparent black. Formats 0 and -1 mean RGBA 4444. Called once.
    void Create(int width, int height, PixelFormat format);
    // A new drawing context whose destination is this image; the caller
    // deletes it.
    Graphics* GetGraphics();
    // The whole texture to (0, 0, 0, 0).
    void Clear();
};

} // namespace Tando
