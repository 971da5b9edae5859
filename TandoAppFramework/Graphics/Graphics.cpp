/*
 * Keeps the state of a drawing context and turns fills, outlines, lines, polygons and textured
 * triangles into vertices for the batch that contexts share. The translation, scale and clip calls
 * change the context's own fields, while the transform calls work on the global stack. A draw
 * takes GraphicsCritSect, calls SetupDestContext and then adds its geometry, in that order,
 * because the batch and the current target are global and a change of target has to finish the old
 * target's vertices first. A context for an image flushes when destroyed; one for the screen
 * leaves its vertices in the batch.
 */
#include "TandoAppFramework/Graphics/Graphics.h"

#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Base/TandoVector3.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/PointClipper.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Graphics/VertexList.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>

namespace Tando {

std::vector<TandoMatrix3> gTransformStack;

namespace {

// trunc(value + translation), the sum formed in single precision and held
// where the sums and differences of clipping cannot overflow.
int Translated(int value, float translation)
{
    // The cut is toward zero, so 10 with a translation of -2.5 gives 7, while 1 with -1.5 gives 0
    // and not -1.
    return TruncClamped(static_cast<float>(value) + translation);
}

// A corner through the current transform: the column vector (x, y, 1), with
// no division by the third component.
void TransformPoint(float* x, float* y)
{
    if (gTransformStack.empty())
        return;
    // The third component of 1 is what lets the matrix's last column act as a translation.
    TandoVector3 p = gTransformStack.back() * TandoVector3(*x, *y, 1.0f);
    *x = p.x;
    *y = p.y;
}

} // namespace

Graphics::Graphics(MemoryImage* destImage)
{
    mTransX = 0.0f;
    mTransY = 0.0f;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    mScaleOrigX = 0.0f;
    mScaleOrigY = 0.0f;
    mFont = nullptr;
    mDrawMode = 0;
    mColor = Color(0, 0, 0, 255);
    mColorizeImages = false;
    mFastStretch = false;
    mWriteColoredString = true;
    mLinearBlend = false;
    mDestImage = destImage;
    // Has to follow the assignment of mDestImage, from which the clip takes its size.
    ClearClipRect();
}

Graphics::Graphics(const Graphics& other)
    : GraphicsState(other)
{
}

Graphics& Graphics::operator=(const Graphics& other)
{
    // Without this test, assigning a context to itself would drop its pushed states.
    if (this != &other) {
        CopyStateFrom(&other);
        mStateStack.clear();
    }
    return *this;
}

Graphics::~Graphics()
{
    if (mDestImage != nullptr) {
        AutoCrit lock(GraphicsCritSect);
        FlushGraphics();
    }
}

Graphics* Graphics::Create()
{
    return new Graphics(*this);
}

void Graphics::PushState()
{
    // The cast saves the GraphicsState part alone, so a saved state does not hold a copy of the
    // stack it sits on.
    mStateStack.push_back(static_cast<const GraphicsState&>(*this));
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    // The state is copied out before the pop, which destroys the element being read.
    CopyStateFrom(&mStateStack.back());
    mStateStack.pop_back();
}

std::vector<TandoMatrix3>& Graphics::GetTransformStack()
{
    return gTransformStack;
}

void Graphics::PushTransform(const TandoMatrix3& matrix, bool concatenate)
{
    // Points are multiplied from the right, so the old top acts first. With a top that moves by 10
    // and a new matrix that doubles, x = 1 becomes 22; the other order would give 12.
    if (gTransformStack.empty() || !concatenate)
        gTransformStack.push_back(matrix);
    else
        gTransformStack.push_back(matrix * gTransformStack.back());
}

void Graphics::PopTransform()
{
    if (!gTransformStack.empty())
        gTransformStack.pop_back();
}

void Graphics::Translate(int x, int y)
{
    mTransX += static_cast<float>(x);
    mTransY += static_cast<float>(y);
}

void Graphics::SetScale(float scaleX, float scaleY, float originX, float originY)
{
    mScaleX = scaleX;
    mScaleY = scaleY;
    // With a translation of 100 and an origin of 20 this stores 120, the same space in which the
    // image draws hold their translated positions.
    mScaleOrigX = mTransX + originX;
    mScaleOrigY = mTransY + originY;
}

void Graphics::ClearClipRect()
{
    if (mDestImage != nullptr) {
        mClipRect = TRect<int>(0, 0, mDestImage->mWidth, mDestImage->mHeight);
    } else {
        int w = 0;
        int h = 0;
        GetLogicalScreenSize(&w, &h);
        mClipRect = TRect<int>(0, 0, w, h);
    }
}

void Graphics::ClipRect(int x, int y, int width, int height)
{
    // Only the position is translated; the width and height are taken as given, and the scale
    // plays no part.
    TRect<int> rect(Translated(x, mTransX), Translated(y, mTransY), width, height);
    mClipRect = mClipRect.Intersection(rect);
}

void Graphics::ClipRect(const TRect<int>& rect)
{
    ClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::SetClipRect(int x, int y, int width, int height)
{
    // ClipRect can only shrink the clip, so it is reset first. The new clip may then be larger
    // than the last one but still ends at the destination's edges.
    ClearClipRect();
    ClipRect(x, y, width, height);
}

void Graphics::SetClipRect(const TRect<int>& rect)
{
    SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::SetupDestContext()
{
    // Id 0 stands for the screen. Comparing ids lets a run of draws to one destination stay in the
    // same batch.
    int id = mDestImage != nullptr ? mDestImage->mTargetId : 0;
    if (id == LastDrawTarget)
        return;
    // Vertices already batched belong to the target they were added for.
    FinishRenderTarget();
    NoTextureBound = true;
    if (mDestImage != nullptr)
        SetRenderTarget(mDestImage->mFrameBuffer, mDestImage->mTextureWidth, mDestImage->mTextureHeight);
    else
        SetRenderTargetToMainFrameBuffer();
    LastDrawTarget = id;
}

void Graphics::Clear()
{
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    // What was drawn before the clear must not reappear on top of it.
    FlushGraphics();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0 || width <= 0 || height <= 0)
        return;
    TRect<int> rect(Translated(x, mTransX), Translated(y, mTransY), width, height);
    // The clip is applied before TransformPoint, so it acts in untransformed coordinates: a matrix
    // that moves or turns the fill moves its clipped edges too.
    rect = rect.Intersection(mClipRect);
    float rx = static_cast<float>(rect.mX);
    float ry = static_cast<float>(rect.mY);
    float rw = static_cast<float>(rect.mWidth);
    float rh = static_cast<float>(rect.mHeight);

    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    SetupDraw(nullptr, mDrawMode, false);
    // The count given here must match the number of AddVertex calls that follow: six, two
    // triangles of three corners.
    BeginPrimitive(6, GL_TRIANGLES);
    unsigned int color = PremultiplyColor(mColor);

    // The two triangles share the diagonal from the top right to the bottom left corner, and
    // together they cover the rectangle once.
    const float corners[6][2] = {
        {rx, ry}, {rx + rw, ry}, {rx, ry + rh}, {rx + rw, ry}, {rx, ry + rh}, {rx + rw, ry + rh},
    };
    for (const auto& corner : corners) {
        float cx = corner[0];
        float cy = corner[1];
        TransformPoint(&cx, &cy);
        AddVertex(cx, cy, color, 0.0f, 0.0f);
    }
}

void Graphics::FillRect(const TRect<int>& rect)
{
    FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    // The side lines leave out the rows of the top and bottom lines, so with a width and height
    // above 0 no pixel is blended twice under a translucent colour. A width of 4 and height of 3
    // give a 5 by 4 outline: 5 + 5 + 2 + 2 = 14 pixels.
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawRect(const TRect<int>& rect)
{
    DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // The sum keeps its fraction, unlike a fill's: with a translation of 0.5, a line at 10 starts
    // at 10.5 and a rectangle at 10.
    float fx1 = static_cast<float>(x1) + mTransX;
    float fy1 = static_cast<float>(y1) + mTransY;
    float fx2 = static_cast<float>(x2) + mTransX;
    float fy2 = static_cast<float>(y2) + mTransY;

    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    SetupDraw(nullptr, mDrawMode, false);
    unsigned int color = PremultiplyColor(mColor);
    BeginPrimitive(2, GL_LINES);
    AddVertex(fx1, fy1, color, 0.0f, 0.0f);
    AddVertex(fx2, fy2, color, 0.0f, 0.0f);
}

void Graphics::PolyFill(const TPoint<int>* points, int count)
{
    if (count < 3 || mColor.mAlpha == 0)
        return;
    VertexList polygon;
    polygon.reserve(count);
    unsigned int color = static_cast<unsigned int>(mColor.ToInt());
    for (int i = 0; i < count; ++i) {
        VERTEX vertex;
        vertex.x = static_cast<float>(points[i].mX) + mTransX;
        vertex.y = static_cast<float>(points[i].mY) + mTransY;
        vertex.color = color;
        vertex.u = 0.0f;
        vertex.v = 0.0f;
        // The points are transformed before DrawPolyClipped sees them, the reverse of FillRect, so
        // here mClipRect bounds the polygon as it appears after the transform.
        TransformPoint(&vertex.x, &vertex.y);
        polygon.push_back(vertex);
    }

    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    SetupDraw(nullptr, mDrawMode, false);
    DrawPolyClipped(&mClipRect, polygon);
}

void Graphics::DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode,
                                Image* image, float offsetX, float offsetY, bool linear)
{
    if (image == nullptr)
        return;
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    // A list of 6000 triangles goes out as groups of 2698, 2698 and 604. The pointer advances by
    // whole triangles, and a count of 0 or less draws nothing.
    for (int remaining = count; remaining > 0; remaining -= MAX_TRIANGLES_PER_GROUP) {
        int group = remaining < MAX_TRIANGLES_PER_GROUP ? remaining : MAX_TRIANGLES_PER_GROUP;
        image->BltTrianglesTex(triangles, group, mClipRect, color, drawMode, offsetX, offsetY, linear);
        triangles += group;
    }
}

void Graphics::DrawTrianglesTex(Image* image, const TriVertex (*triangles)[3], int count)
{
    DrawTrianglesTex(triangles, count, mColorizeImages ? mColor : Color::White, mDrawMode, image, mTransX, mTransY,
                     mLinearBlend);
}

void Graphics::DrawTriangleTex(const TriVertex& v1, const TriVertex& v2, const TriVertex& v3, const Color& color,
                               int drawMode, Image* image, bool linear)
{
    // A list of one lets the single triangle share the path of the triangle lists, with this
    // context's translation as the offset.
    TriVertex triangle[1][3] = {{v1, v2, v3}};
    DrawTrianglesTex(triangle, 1, color, drawMode, image, mTransX, mTransY, linear);
}

void Graphics::DrawTriangleTex(Image* image, const TriVertex& v1, const TriVertex& v2, const TriVertex& v3)
{
    DrawTriangleTex(v1, v2, v3, mColorizeImages ? mColor : Color::White, mDrawMode, image, mLinearBlend);
}

} // namespace Tando
