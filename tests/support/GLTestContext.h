#pragma once

// A headless GL fixture: brings up the shell's real GL view (SDL's offscreen
// video driver, Mesa's software OpenGL ES 1.1) with its main frame buffer
// current on the calling thread, and reads pixels back.
//
// API (namespace TandoTest):
//   struct Pixel { uint8_t r, g, b, a; };       // ==, != and printing for gtest
//   struct PixelImage {                         // rows from the top
//       int width, height; std::vector<Pixel> pixels;
//       Pixel At(int x, int y) const;
//   };
//   long SumRGB(const PixelImage&, int x0, int y0, int w, int h);  // r + g + b over a block (clipped)
//   class GLTestContext {
//       // Opens the GL view over a window of windowWidth x windowHeight
//       // pixels (up to kMaxWindowSize each way), makes its 768 x 1024 main
//       // frame buffer (cleared to transparent black) and leaves it current.
//       explicit GLTestContext(int windowWidth = 1024, int windowHeight = 768);
//       bool IsReady() const;                  // false when no GL view could be made
//       GameView& View();                      // the real GL view
//       unsigned MainFrameBuffer() const;      // == Tando::GetMainFrameBuffer()
//       int SurfaceWidth() const;  int SurfaceHeight() const;   // 768, 1024 (portrait)
//       int LogicalWidth() const;  int LogicalHeight() const;   // 1024, 768 (landscape)
//       void MakeMainFrameBufferCurrent();     // main context current, main frame
//                                              // buffer bound, viewport over all of it
//       // Raw GL in logical pixels: the projection and world rotation the
//       // renderer sets up for the main frame buffer (90 degrees: start
//       // orientation 3), without its 1/8 vertex scale.
//       void SetupLogicalDrawing(float worldRotation = 90.0f);
//       void ClearMainFrameBuffer(Pixel colour);
//       void FillLogicalRect(float x, float y, float width, float height, Pixel colour);
//       // The main frame buffer read back, in the view's portrait pixels
//       // (top-left origin) or in logical landscape pixels as the renderer
//       // draws them under the given world rotation.
//       Pixel ReadFrameBufferPixel(int x, int y);
//       Pixel ReadLogicalPixel(int x, int y, float worldRotation = 90.0f);
//       PixelImage ReadLogicalImage(float worldRotation = 90.0f);
//       // The window: resizing (up to kMaxWindowSize) and the presented
//       // picture, as the GL view's present draws it, read back from the top-left.
//       void ResizeWindow(int width, int height);
//       PixelImage ReadWindowImage();
//       Pixel ReadWindowPixel(int x, int y);
//   };
//
// The raw GL helpers (SetupLogicalDrawing, ClearMainFrameBuffer,
// FillLogicalRect) change matrices, colour, blending, texturing and the
// vertex array as they need; code that caches GL state must set it up again
// afterwards. The read-back and window functions leave GL state as it was
// (the main frame buffer stays bound).

#include "LinuxShell/GameView.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class GameViewController;

namespace TandoTest {

struct Pixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Pixel& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Pixel& other) const { return !(*this == other); }
};

std::ostream& operator<<(std::ostream& out, const Pixel& pixel);

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // width * height, rows from the top

    Pixel At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Red, green and blue added up over a block of the image; the part of the
// block outside the image adds nothing.
inline long SumRGB(const PixelImage& image, int x0, int y0, int w, int h)
{
    long sum = 0;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, image.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, image.width); ++x) {
            const Pixel p = image.At(x, y);
            sum += p.r + p.g + p.b;
        }
    return sum;
}

class GLTestContext {
public:
    // Under the offscreen driver a window's surface keeps the size it was
    // opened with, so the fixture opens it this large and then shrinks it.
    static constexpr int kMaxWindowSize = 2048;

    explicit GLTestContext(int windowWidth = 1024, int windowHeight = 768);
    ~GLTestContext();

    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool IsReady() const { return mReady; }
    const std::string& Failure() const { return mFailure; }
    GameView& View();
    unsigned int MainFrameBuffer() const;
    int SurfaceWidth() const;
    int SurfaceHeight() const;
    int LogicalWidth() const { return SurfaceHeight(); }
    int LogicalHeight() const { return SurfaceWidth(); }

    void MakeMainFrameBufferCurrent();
    void SetupLogicalDrawing(float worldRotation = 90.0f);
    void ClearMainFrameBuffer(Pixel colour);
    void FillLogicalRect(float x, float y, float width, float height, Pixel colour);

    Pixel ReadFrameBufferPixel(int x, int y);
    Pixel ReadLogicalPixel(int x, int y, float worldRotation = 90.0f);
    PixelImage ReadLogicalImage(float worldRotation = 90.0f);

    void ResizeWindow(int width, int height);
    PixelImage ReadWindowImage();
    Pixel ReadWindowPixel(int x, int y);

private:
    // The whole main frame buffer, rows from the top of the view.
    PixelImage ReadFrameBuffer();
    // Where the centre of logical pixel (x, y) lands in the view.
    void LogicalToView(int x, int y, float worldRotation, int* viewX, int* viewY) const;

    std::unique_ptr<GameViewController> mController;
    bool mReady = false;
    std::string mFailure;
};

} // namespace TandoTest
