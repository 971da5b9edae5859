#pragma once

// Shared by the image, blit and render-target tests: a GL fixture with the
// renderer set up on the logical landscape screen (world rotation 90), test
// pictures whose pixels tell where they came from, and readers for what the
// batch holds and what a render target holds.

#include "GLTestContext.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tando {
class MemoryImage;
}

namespace TandoTest {

// One vertex of the batch, decoded: position in pixels, texture coordinates
// as fractions of the GL texture, and its premultiplied colour.
struct BatchVertexF {
    float x;
    float y;
    float u;
    float v;
    uint32_t color;
};

// What the batch holds now (without drawing it).
std::vector<BatchVertexF> ReadBatch();

// A quad of the batch as the rectangles it covers: the destination in
// pixels and the source in pixels of a texture texW x texH (the source may be
// mirrored: then srcW is negative).
struct BatchQuad {
    float x, y, w, h;
    float srcX, srcY, srcW, srcH;
};
// Reads six vertices from `first` laid out as a plain quad (top-left,
// top-right, bottom-left, top-right, bottom-left, bottom-right).
BatchQuad QuadAt(const std::vector<BatchVertexF>& batch, int first, int texW, int texH);

// Opaque pixels that encode their own position: red = x, green = y, blue 200.
std::vector<uint32_t> PatternPixels(int width, int height);
Pixel PatternPixel(int x, int y);

// A pattern image in RGBA 8888 (premultiplied, opaque).
std::unique_ptr<Tando::Image> MakePatternImage(int width, int height);

// The whole texture of a render target, read through its frame buffer; rows
// from logical row 0. Leaves the bound frame buffer as it was.
PixelImage ReadTarget(Tando::MemoryImage* target);

class ImageDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Screen target, empty batch and transform stack, cleared screen,
    // non-power-of-two question asked of GL.
    void SetUp() override;
    void TearDown() override;

    // Draws the batch and reads the logical screen back.
    PixelImage ReadScreen();
    // Draws the batch and reads one logical pixel.
    Pixel ScreenPixel(int x, int y);

    static GLTestContext* sContext;
};

} // namespace TandoTest
