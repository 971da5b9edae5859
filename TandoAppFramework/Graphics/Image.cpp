#include "TandoAppFramework/Graphics/Image.h"

#include "TandoAppFramework/Base/FrameCosts.h"
#include "TandoAppFramework/Graphics/AnimInfo.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace Tando {

namespace {

// A texture this large freed leaves heap pages worth handing back.
constexpr size_t RELEASE_TEXTURE_BYTES = 256 * 1024;
// The frame that bound it last and the next one: by then GL has let it go.
constexpr int RELEASE_AFTER_FRAMES = 2;
std::atomic<int> gFramesUntilRelease(0);

// A picture is uploaded in bands of about this many bytes, the thread
// stepping aside between them.
constexpr size_t UPLOAD_BAND_BYTES = 128 * 1024;

// Textures at least this large have their storage's pages touched first.
constexpr size_t TOUCH_STORAGE_BYTES = 64 * 1024;
// Above a texture's texels, for the driver's row alignment and its block's
// own bookkeeping.
constexpr size_t TOUCH_STORAGE_SLACK = 64 * 1024;

TextureSides gTextureSides = TextureSides::ASK_GL;

// The driver allocates and clears a texture's storage holding a lock that
// every context sharing textures takes to draw, and fresh memory costs a page
// fault a page on its first touch: for a megabytes-large texture, tens of
// milliseconds during which the frame's drawing waits. The pages are touched
// here first, outside that lock, in a block that goes back to this thread's
// heap, from which the driver's allocation, next on this thread, then comes.
void TouchTextureStorage(size_t bytes)
{
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[bytes]);
    if (!block)
        return;
    volatile unsigned char* pages = block.get();
    for (size_t offset = 0; offset < bytes; offset += 4096)
        pages[offset] = 0;
}

bool HasLimitedNpot()
{
    if (gTextureSides != TextureSides::ASK_GL)
        return gTextureSides == TextureSides::LIMITED_NPOT;
    return IsGLExtensionSupported("GL_APPLE_texture_2D_limited_npot");
}

bool HasFullNpot()
{
    if (gTextureSides != TextureSides::ASK_GL)
        return gTextureSides == TextureSides::ANY_SIZE;
    return IsGLExtensionSupported("GL_OES_texture_npot") || IsGLExtensionSupported("GL_ARB_texture_non_power_of_two");
}

int PowerOf2AtLeast16(int n)
{
    return std::max(16, GetClosestPowerOf2Above(n));
}

// A side that power-of-two padding would have left as it is stays as it is;
// any other gets one transparent texel past the picture, which is all of the
// padding that linear filtering ever reads: the picture's edges blend as they
// would in the padded texture, at a fraction of its size.
int GutteredSide(int n)
{
    return PowerOf2AtLeast16(n) == n ? n : n + 1;
}

} // namespace

void SetTextureSides(TextureSides sides)
{
    gTextureSides = sides;
}

Image::Image()
    : mWidth(0),
      mHeight(0),
      mRows(1),
      mColumns(1),
      mAnimInfo(nullptr),
      mTexture(0xFFFFFFFFu),
      mMaxU(0.0f),
      mMaxV(0.0f),
      mOffsetX(0),
      mOffsetY(0),
      mFormat(0),
      mIsSubImage(false),
      mName(""),
      mParent(nullptr),
      mTextureImageWidth(0),
      mTextureImageHeight(0),
      mTextureWidth(0),
      mTextureHeight(0),
      mOwnsTexture(false),
      mLinearFilter(true)
{
}

Image::Image(PixelFormat format, int width, int height, void* pixels)
    : Image()
{
    FrameCosts::Scope cost(FrameCost::UPLOAD);
    unsigned int glFormat = 0;
    unsigned int glType = 0;
    const bool known = GetGLFormatAndType(format, &glFormat, &glType);
    const size_t rowBytes =
        static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(1, GetBytesPerPixel(format)));
    const bool hasPixels = known && pixels != nullptr && width > 0 && height > 0;
    const bool oneBand = rowBytes * static_cast<size_t>(std::max(0, height)) <= UPLOAD_BAND_BYTES;
    bool exact = false;
    bool guttered = false;
    // Without the graphics lock: the texture is nobody else's until this
    // constructor returns, and the thread binds it in its own context. A
    // large texture's storage takes the driver tens of milliseconds to make,
    // which the frame, holding the lock to draw, would otherwise wait for.
    {
        mWidth = mTextureImageWidth = width;
        mHeight = mTextureImageHeight = height;

        int textureWidth = width;
        int textureHeight = height;
        if (!HasLimitedNpot()) {
            guttered = HasFullNpot();
            textureWidth = guttered ? GutteredSide(width) : PowerOf2AtLeast16(width);
            textureHeight = guttered ? GutteredSide(height) : PowerOf2AtLeast16(height);
        }
        mFormat = format;
        mTextureWidth = textureWidth;
        mTextureHeight = textureHeight;

        GLint savedTexture = 0;
        GLint savedAlignment = 4;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

        GLuint texture = 0;
        glGenTextures(1, &texture);
        mTexture = texture;
        glBindTexture(GL_TEXTURE_2D, mTexture);
        mOwnsTexture = true;
        mIsSubImage = false;
        mName = "";

        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        mLinearFilter = true;

        exact = textureWidth == width && textureHeight == height;
        const size_t storage = static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) *
                               static_cast<size_t>(std::max(1, GetBytesPerPixel(format)));
        if (known && storage >= TOUCH_STORAGE_BYTES)
            TouchTextureStorage(storage + TOUCH_STORAGE_SLACK);
        if (known) {
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), textureWidth, textureHeight, 0, glFormat,
                         glType, exact && oneBand ? pixels : nullptr);
        }
        // Only the picture's corner is written; padding stays as GL left it,
        // but a gutter is cleared, as filtering reads it at every edge.
        if (known && guttered && !exact) {
            const int bytes = std::max(1, GetBytesPerPixel(format));
            std::vector<unsigned char> clear(static_cast<size_t>(std::max(textureWidth, textureHeight)) *
                                             static_cast<size_t>(bytes));
            if (textureWidth > width)
                glTexSubImage2D(GL_TEXTURE_2D, 0, width, 0, 1, textureHeight, glFormat, glType, clear.data());
            if (textureHeight > height)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height, textureWidth, 1, glFormat, glType, clear.data());
        }
        if (hasPixels && oneBand && !exact)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, glFormat, glType, pixels);

        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
        glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);

        mOffsetX = 0;
        mOffsetY = 0;
        mMaxU = exact ? 1.0f : static_cast<float>(width) / static_cast<float>(textureWidth);
        mMaxV = exact ? 1.0f : static_cast<float>(height) / static_cast<float>(textureHeight);
    }
    if (!hasPixels || oneBand)
        return;
    // The picture in bands of whole rows. Between bands the thread steps
    // aside, so the frame's thread gets the processor.
    const int bandRows = std::max(1, static_cast<int>(UPLOAD_BAND_BYTES / rowBytes));
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    for (int row = 0; row < height; row += bandRows) {
        {
            GLint savedTexture = 0;
            GLint savedAlignment = 4;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
            glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glBindTexture(GL_TEXTURE_2D, mTexture);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, std::min(bandRows, height - row), glFormat, glType,
                            bytes + static_cast<size_t>(row) * rowBytes);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
            glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
        }
        std::this_thread::yield();
    }
}

Image::Image(Image* parent, int x, int y, int width, int height)
    : Image()
{
    mTexture = parent->mTexture;
    mMaxU = parent->mMaxU;
    mMaxV = parent->mMaxV;
    mFormat = parent->mFormat;
    mTextureImageWidth = parent->mTextureImageWidth;
    mTextureImageHeight = parent->mTextureImageHeight;
    mTextureWidth = parent->mTextureWidth;
    mTextureHeight = parent->mTextureHeight;
    mLinearFilter = parent->mLinearFilter;
    mOffsetX = x;
    mOffsetY = y;
    mWidth = width;
    mHeight = height;
    mParent = parent;
    mIsSubImage = true;
    mOwnsTexture = false;
}

Image::~Image()
{
    if (mOwnsTexture) {
        {
            // Vertices batched with this texture draw before it goes, and the
            // batch forgets the binding: GL hands the name out again, and a
            // new texture under it must not look bound already.
            AutoCrit lock(GraphicsCritSect);
            if (!NoTextureBound && CurrentTexture == mTexture) {
                FlushGraphics();
                NoTextureBound = true;
            }
        }
        GLuint texture = mTexture;
        glDeleteTextures(1, &texture);
        const size_t bytes = static_cast<size_t>(std::max(0, mTextureWidth)) *
                             static_cast<size_t>(std::max(0, mTextureHeight)) *
                             static_cast<size_t>(std::max(1, GetBytesPerPixel(mFormat)));
        if (bytes >= RELEASE_TEXTURE_BYTES)
            gFramesUntilRelease.store(RELEASE_AFTER_FRAMES);
    }
    delete mAnimInfo;
}

bool TextureStorageFreedThisFrame()
{
    int left = gFramesUntilRelease.load();
    while (left > 0) {
        if (gFramesUntilRelease.compare_exchange_weak(left, left - 1))
            return left == 1;
    }
    return false;
}

// Image descriptions may give 0 rows or columns; a grid has at least one.
int Image::GetRows() const
{
    return mRows < 1 ? 1 : mRows;
}

int Image::GetColumns() const
{
    return mColumns < 1 ? 1 : mColumns;
}

int Image::GetCelWidth() const
{
    return mWidth / GetColumns();
}

int Image::GetCelHeight() const
{
    return mHeight / GetRows();
}

TRect<int> Image::GetCelRect(int column, int row) const
{
    int w = GetCelWidth();
    int h = GetCelHeight();
    return TRect<int>(column * w, row * h, w, h);
}

TRect<int> Image::GetCelRect(int cel) const
{
    int columns = GetColumns();
    return GetCelRect(cel % columns, cel / columns);
}

int Image::GetAnimCel(int time) const
{
    if (mAnimInfo == nullptr)
        return 0;
    return mAnimInfo->GetCel(time);
}

void Image::GetTexCoord(int x, int y, float* u, float* v) const
{
    // An image without a picture (empty, or a 0-sized one) has no coordinates
    // to scale; 0 keeps NaNs out of the batch.
    *u = mTextureImageWidth != 0 ? static_cast<float>(x + mOffsetX) / static_cast<float>(mTextureImageWidth) * mMaxU
                                 : 0.0f;
    *v = mTextureImageHeight != 0 ? static_cast<float>(y + mOffsetY) / static_cast<float>(mTextureImageHeight) * mMaxV
                                  : 0.0f;
}

void Image::GetTexCoordF(float fx, float fy, float* u, float* v) const
{
    int x = static_cast<int>(fx * static_cast<float>(mWidth));
    int y = static_cast<int>(fy * static_cast<float>(mHeight));
    GetTexCoord(x, y, u, v);
}

} // namespace Tando
