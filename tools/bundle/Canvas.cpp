/*
 * Owns a cairo image surface and its drawing context, and turns the drawing into pixel values or a
 * PNG file. Both handles are made in the constructor, handed over by a move and given up in
 * Release(), which the destructor and move assignment share. Pixel reads and PNG writing flush
 * pending drawing first.
 */
#include "tools/bundle/Canvas.h"

#include <filesystem>
#include <utility>

namespace ZindleBundle {

// The surface is sized from the clamped members, so they must stay declared before it.
Canvas::Canvas(int width, int height)
    : mWidth(width > 0 ? width : 1),
      mHeight(height > 0 ? height : 1),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight)),
      mCr(cairo_create(mSurface))
{
}

Canvas::~Canvas()
{
    Release();
}

Canvas::Canvas(Canvas&& other) noexcept
    : mWidth(other.mWidth),
      mHeight(other.mHeight),
      mSurface(other.mSurface),
      mCr(other.mCr)
{
    // Clearing the source keeps two destructors from destroying the same handles; it keeps its
    // size, but PixelAt on it returns 0.
    other.mSurface = nullptr;
    other.mCr = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept
{
    if (this != &other) {
        Release();
        mWidth = other.mWidth;
        mHeight = other.mHeight;
        mSurface = std::exchange(other.mSurface, nullptr);
        mCr = std::exchange(other.mCr, nullptr);
    }
    return *this;
}

void Canvas::Release()
{
    if (mCr != nullptr)
        cairo_destroy(mCr);
    if (mSurface != nullptr)
        cairo_surface_destroy(mSurface);
    mCr = nullptr;
    mSurface = nullptr;
}

uint32_t Canvas::PixelAt(int x, int y) const
{
    if (mSurface == nullptr || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 0;
    cairo_surface_flush(mSurface);
    // Rows lie stride bytes apart, which may be more than four times the width.
    const unsigned char* row = cairo_image_surface_get_data(mSurface) + y * cairo_image_surface_get_stride(mSurface);
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    uint32_t a = p >> 24;
    if (a == 0)
        return 0;
    // Undoes the premultiplied alpha, rounding to nearest: with a = 128, c = 64 gives (16320 + 64)
    // / 128 = 128.
    auto unmul = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
    return (a << 24) | (unmul((p >> 16) & 0xFF) << 16) | (unmul((p >> 8) & 0xFF) << 8) | unmul(p & 0xFF);
}

bool Canvas::WritePng(const std::string& path, std::string* error) const
{
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    cairo_surface_flush(mSurface);
    cairo_status_t status = cairo_surface_write_to_png(mSurface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace ZindleBundle
