#pragma once

// A picture being drawn: a premultiplied ARGB cairo surface and its context.
// Everything the tool draws goes through one of these and leaves as PNG.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace ZindleBundle {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    cairo_t* Cr() const { return mCr; }
    cairo_surface_t* Surface() const { return mSurface; }

    // The pixel as straight (not premultiplied) 0xAARRGGBB.
    uint32_t PixelAt(int x, int y) const;
    // Writes the surface as PNG, creating the folders on the way; false with
    // *error set when it cannot.
    bool WritePng(const std::string& path, std::string* error) const;

private:
    void Release();

    int mWidth;
    int mHeight;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

} // namespace ZindleBundle
