#pragma once

// A picture held in one GL texture, or a rectangle of another image's texture
// (a sub-image: atlas entries, glyphs). The picture fills the texture's
// top-left corner; the texture may be larger. An image also divides into a
// grid of cels and may carry an animation that picks the cel of a time.
//
// The blit members turn a rectangle of the image into vertices of the global
// batch. They expect the caller to hold the graphics lock and to have made its
// destination the current render target; they never lock.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoMatrix3.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"

namespace Tando {

class AnimInfo;
struct TriVertex;

class Image {
public:
    int mWidth;
    int mHeight;
    int mRows;             // cel rows; below 1 reads as 1
    int mColumns;          // cel columns; below 1 reads as 1
    AnimInfo* mAnimInfo;   // owned; null = no animation
    unsigned int mTexture; // GL texture name
    // Texture coordinates of the right and bottom edge of the picture held in
    // the texture.
    float mMaxU;
    float mMaxV;
    // This image's top-left pixel in the picture held in the texture.
    int mOffsetX;
    int mOffsetY;
    PixelFormat mFormat;
    bool mIsSubImage;
    const char* mName; // not owned; set by the shared-image cache
    Image* mParent;    // not owned; the image whose texture a sub-image uses
    // Size of the picture held in the texture (of the image that made it).
    int mTextureImageWidth;
    int mTextureImageHeight;
    // Size of the GL texture itself (the owner's, for a sub-image); 0 while
    // there is none. Texture coordinates reach the batch in a unit of it.
    int mTextureWidth;
    int mTextureHeight;
    bool mOwnsTexture;
    // Filter set on the texture: true GL_LINEAR, false GL_NEAREST. For a
    // sub-image, the owner's flag is the one that tells the texture's state.
    bool mLinearFilter;

    // Empty: no texture.
    Image();
    // Makes the texture from width x height pixels of the format, rows from
    // the top with no gap. The caller keeps the pixels.
    Image(PixelFormat format, int width, int height, void* pixels);
    // A rectangle of the parent, in the parent's pixels. The parent must hold
    // its own texture and outlive the sub-image.
    Image(Image* parent, int x, int y, int width, int height);
    virtual ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetRows() const;
    int GetColumns() const;
    int GetCelWidth() const;
    int GetCelHeight() const;
    TRect<int> GetCelRect(int column, int row) const;
    TRect<int> GetCelRect(int cel) const;
    // Cel to show at a time in ticks; 0 without animation.
    int GetAnimCel(int time) const;

    // Texture coordinates of a pixel of the image.
    void GetTexCoord(int x, int y, float* u, float* v) const;
    // Texture coordinates of a point given as fractions of the image's size,
    // cut to whole pixels first.
    void GetTexCoordF(float fx, float fy, float* u, float* v) const;

    // Blits. Draw mode 1 is additive, anything else normal blending. A colour
    // whose alpha is 0 draws nothing (except FastBlt and BltTrianglesTex).
    void Blt(int x, int y, const TRect<int>& src, const Color& color, int drawMode);
    void BltF(float x, float y, const TRect<int>& src, const Color& color, int drawMode);
    void BltMirror(int x, int y, const TRect<int>& src, const Color& color, int drawMode);
    // fast: nearest sampling instead of linear.
    void StretchBlt(const TRect<int>& dest, const TRect<int>& src, const TRect<int>& clip, const Color& color,
                    int drawMode, bool fast, bool mirror);
    // Angle in radians; (cx, cy) relative to the drawn rectangle's top-left.
    // Always filters linearly; the last flag has no effect.
    void BltRotated(float x, float y, const TRect<int>& src, const TRect<int>& clip, const Color& color, int drawMode,
                    double angle, float cx, float cy, bool flag);
    // The source through the matrix, acting about the source's centre, placed
    // at (x, y).
    void BltMatrix(float x, float y, const TandoMatrix3& matrix, const TRect<int>& clip, const Color& color,
                   int drawMode, const TRect<int>& src, bool linear);
    // Through the matrix and the current transform of the global stack. A null
    // clip clips to the wide rectangle.
    void BltTransformed(const TRect<int>* clip, const Color& color, int drawMode, const TRect<int>& src,
                        const TandoMatrix3& matrix, bool linear, float x, float y, bool center);
    // Through the matrix alone; clipped in software only when a corner leaves
    // the clip rectangle.
    void TexBltTransformed(const TandoMatrix3& matrix, const TRect<int>& src, const Color& color, int drawMode,
                           bool linear, const TRect<int>* clip, float x, float y, bool center);
    // A plain quad: no clip, no transform, no alpha test.
    void FastBlt(float x, float y, const TRect<int>& src, const Color& color, int drawMode, bool mirror);
    // Textured triangles in the order given, offset by (dx, dy); neither
    // clipped nor transformed. The caller keeps 3 x count within the batch.
    void BltTrianglesTex(const TriVertex (*triangles)[3], int count, const TRect<int>& clip, const Color& color,
                         int drawMode, float dx, float dy, bool linear);
};

// Which texture sides texture creation takes GL to allow: GL's extension
// list is asked (the default), or the answer is given.
enum class TextureSides {
    ASK_GL,
    POWER_OF_TWO,
    // Limited non-power-of-two sides: no mip-maps, clamped edges.
    LIMITED_NPOT,
    // Any size: a picture is uploaded at its own size plus a one-texel gutter.
    ANY_SIZE,
};
void SetTextureSides(TextureSides sides);

// GL frees a deleted texture's storage only once no frame draws with it any
// more, after the heap was last trimmed. A large texture's deletion asks for
// a trim a few frames later: true once, on the frame that has come to it.
bool TextureStorageFreedThisFrame();

} // namespace Tando
