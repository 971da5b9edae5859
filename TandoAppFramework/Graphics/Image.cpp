#include "TandoAppFramework/Graphics/Image.h"

#include "TandoAppFramework/Graphics/AnimInfo.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>

namespace Tando {

namespace {

int gLimitedNpotOverride = -1;

bool HasLimitedNpot()
{
    if (gLimitedNpotOverride >= 0)
        return gLimitedNpotOverride != 0;
    return IsGLExtensionSupported("GL_APPLE_texture_2D_limited_npot");
}

} // namespace

void SetLimitedNpotOverrideForTests(int answer)
{
    gLimitedNpotOverride = answer < 0 ? -1 : (answer != 0 ? 1 : 0);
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
      mOwnsTexture(false),
      mLinearFilter(true)
{
}

Image::Image(PixelFormat format, int width, int height, void* pixels)
    : Image()
{
    AutoCrit lock(GraphicsCritSect);

    mWidth = mTextureImageWidth = width;
    mHeight = mTextureImageHeight = height;

    int textureWidth = width;
    int textureHeight = height;
    if (!HasLimitedNpot()) {
        textureWidth = GetClosestPowerOf2Above(width);
        if (textureWidth < 16)
            textureWidth = 16;
        textureHeight = GetClosestPowerOf2Above(height);
        if (textureHeight < 16)
            textureHeight = 16;
    }
    mFormat = format;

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

    unsigned int glFormat = 0;
    unsigned int glType = 0;
    bool known = GetGLFormatAndType(format, &glFormat, &glType);
    bool exact = textureWidth == width && textureHeight == height;
    if (known) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), textureWidth, textureHeight, 0, glFormat, glType,
                     exact ? pixels : nullptr);
    }

    mOffsetX = 0;
    mOffsetY = 0;
    if (exact) {
        mMaxU = 1.0f;
        mMaxV = 1.0f;
    } else {
        // Only the picture's corner is written; the rest stays as GL left it.
        if (known && pixels != nullptr && width > 0 && height > 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, glFormat, glType, pixels);
        mMaxU = static_cast<float>(width) / static_cast<float>(textureWidth);
        mMaxV = static_cast<float>(height) / static_cast<float>(textureHeight);
    }

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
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
    }
    delete mAnimInfo;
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
