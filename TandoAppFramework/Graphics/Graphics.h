#pragma once

// The drawing context every Draw receives: where drawing goes (the screen or
// an off-screen image), how it is placed (translation, scale, clip) and how
// it looks (colour, draw mode, font, flags). It is light and copyable and
// holds no GL state; every drawing call appends to the global vertex batch.
//
// The transform stack is global and shared by every context and image blit:
// while it holds a matrix, filled rectangles, polygons and blits go through
// the last one. Lines and textured triangles ignore it.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoMatrix3.h"
#include "TandoAppFramework/Graphics/GraphicsState.h"
#include "TandoAppFramework/Graphics/TriVertex.h"

#include <list>
#include <string>
#include <vector>

namespace Tando {

class Font;
class Image;
class MemoryImage;
class Transform;

// The global transform stack; its last element is the current transform.
extern std::vector<TandoMatrix3> gTransformStack;

// Textured triangle lists are drawn in groups of at most this many
// triangles (8094 vertices), so one group always fits the batch.
constexpr int MAX_TRIANGLES_PER_GROUP = 2698;

class Graphics : public GraphicsState {
public:
    // A context for the image, or for the screen when it is null: no
    // translation, scale 1, opaque black, draw mode 0, no font, colour codes
    // on and the other flags off, clipped to the whole destination.
    explicit Graphics(MemoryImage* destImage = nullptr);
    // Copies the state; the copy starts with no pushed states.
    Graphics(const Graphics& other);
    // Copies the state and drops this context's pushed states, as a copy
    // would start.
    Graphics& operator=(const Graphics& other);
    // Draws what the batch holds when the destination is an image, so that
    // everything drawn through this context reaches it.
    virtual ~Graphics();

    // A new context copied from this one, owned by the caller.
    Graphics* Create();

    void PushState();
    // Nothing happens when no state is pushed.
    void PopState();

    static std::vector<TandoMatrix3>& GetTransformStack();
    // With concatenate and a non-empty stack, pushes matrix x top: the
    // previous top applies first and the new matrix after it. Otherwise
    // pushes the matrix itself.
    static void PushTransform(const TandoMatrix3& matrix, bool concatenate);
    // Nothing happens when the stack is empty.
    static void PopTransform();

    void Translate(int x, int y);
    // The origin is relative to the current translation and stored absolute,
    // so a later Translate does not move it.
    void SetScale(float scaleX, float scaleY, float originX, float originY);

    // The whole destination: the image's own size (not its texture's), or
    // the logical screen.
    void ClearClipRect();
    // Intersects the clip with the rectangle moved by the translation; the
    // clip never grows.
    void ClipRect(int x, int y, int width, int height);
    void ClipRect(const TRect<int>& rect);
    void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const TRect<int>& rect);

    void SetColor(const Color& color) { mColor = color; }
    Color& GetColor() { return mColor; }
    void SetDrawMode(int drawMode) { mDrawMode = drawMode; }
    int GetDrawMode() const { return mDrawMode; }
    void SetColorizeImages(bool colorize) { mColorizeImages = colorize; }
    bool GetColorizeImages() const { return mColorizeImages; }
    void SetFastStretch(bool fastStretch) { mFastStretch = fastStretch; }
    void SetLinearBlend(bool linear) { mLinearBlend = linear; }
    bool GetLinearBlend() const { return mLinearBlend; }
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }

    // Makes this context's destination the current render target.
    void SetupDestContext();
    // Clears the whole destination to transparent black, whatever the clip.
    void Clear();
    // Drawing is done by the GPU.
    bool Is3D() const { return true; }

    // Rectangles are x, y, width, height. A fill is clipped, then put through
    // the current transform.
    void FillRect(int x, int y, int width, int height);
    void FillRect(const TRect<int>& rect);
    // The one-pixel outline covering x to x + width and y to y + height
    // inclusive.
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const TRect<int>& rect);
    // Neither clipped nor transformed.
    void DrawLine(int x1, int y1, int x2, int y2);
    // Fills the polygon (convex after clipping) of count points: transformed,
    // then clipped.
    void PolyFill(const TPoint<int>* points, int count);

    // Textured triangles in the order given, offset by (offsetX, offsetY);
    // neither clipped nor transformed. linear: GL_LINEAR filtering.
    void DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode, Image* image,
                          float offsetX, float offsetY, bool linear);
    // From the drawing state: the colour when colourise images is on (else
    // white), the draw mode, the translation and the linear-blend flag.
    void DrawTrianglesTex(Image* image, const TriVertex (*triangles)[3], int count);
    void DrawTriangleTex(const TriVertex& v1, const TriVertex& v2, const TriVertex& v3, const Color& color,
                         int drawMode, Image* image, bool linear);
    void DrawTriangleTex(Image* image, const TriVertex& v1, const TriVertex& v2, const TriVertex& v3);

    // Image draws. Images are not owned. They draw in the drawing colour when
    // colourise images is on, else untinted, with the context's draw mode.
    // Integer positions are (x + translation) cut toward zero; float
    // positions keep the sum. The scale applies only where noted.
    // Whole image at (x, y), scaled when a scale is set.
    void DrawImage(Image* image, int x, int y);
    // The source rectangle at (x, y), scaled when a scale is set.
    void DrawImage(Image* image, int x, int y, const TRect<int>& src);
    // The source stretched into the destination, scaled when a scale is set.
    void DrawImage(Image* image, const TRect<int>& dest, const TRect<int>& src);
    // The whole image stretched to (x, y, width, height); no scale.
    void DrawImage(Image* image, int x, int y, int width, int height);
    // Float positions; no scale.
    void DrawImageF(Image* image, float x, float y);
    void DrawImageF(Image* image, float x, float y, const TRect<int>& src);
    // Flipped left to right when mirror is set; no scale while flipped. A
    // source reaching past the image's right or bottom edge draws nothing.
    void DrawImageMirror(Image* image, int x, int y, bool mirror);
    void DrawImageMirror(Image* image, int x, int y, const TRect<int>& src, bool mirror);
    void DrawImageMirror(Image* image, const TRect<int>& dest, const TRect<int>& src, bool mirror);
    // Angles in radians, counter-clockwise on the screen. The top-left goes
    // to (x, y); the centre is relative to it, by default the middle of the
    // source (or of the image when src is null). Always filtered linearly;
    // no scale.
    void DrawImageRotated(Image* image, int x, int y, double angle, const TRect<int>* src);
    void DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY, const TRect<int>* src);
    void DrawImageRotatedF(Image* image, float x, float y, double angle, const TRect<int>* src);
    void DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX, float centerY,
                           const TRect<int>* src);
    // The matrix acts about the source's centre, which lands on (x, y).
    void DrawImageMatrix(Image* image, const TandoMatrix3& matrix, float x, float y);
    void DrawImageMatrix(Image* image, const TandoMatrix3& matrix, const TRect<int>& src, float x, float y);
    // Centred on (x, y) through the transform, with a plain, mirrored or
    // rotated draw while the transform is simple; the F forms always go
    // through the matrix.
    void DrawImageTransform(Image* image, const Transform& transform, float x, float y);
    void DrawImageTransform(Image* image, const Transform& transform, const TRect<int>& src, float x, float y);
    void DrawImageTransformF(Image* image, const Transform& transform, float x, float y);
    void DrawImageTransformF(Image* image, const Transform& transform, const TRect<int>& src, float x, float y);
    void DrawImageTransformHelper(Image* image, const Transform& transform, const TRect<int>& src, float x, float y,
                                  bool subPixel);
    // One cel of the image's grid, by number (column = cel mod columns, row =
    // cel div columns) or by column and row; out of the grid draws nothing.
    void DrawImageCel(Image* image, int x, int y, int cel);
    void DrawImageCel(Image* image, int x, int y, int column, int row);
    // Stretched into dest unless dest has the cel's size.
    void DrawImageCel(Image* image, const TRect<int>& dest, int cel);
    void DrawImageCel(Image* image, const TRect<int>& dest, int column, int row);
    // Nine-part box: corners at natural size, edges and centre tiled to fill
    // dest; the source splits into thirds.
    void DrawImageBox(const TRect<int>& dest, Image* image);
    void DrawImageBox(const TRect<int>& src, const TRect<int>& dest, Image* image);

    // Text, in the context's font and colour, baseline at y. Every call but
    // DrawString needs a font. While mWriteColoredString is set, "^RRGGBB^"
    // switches the colour (alpha kept), "^oldclr^" restores the old colour
    // (packed 0xAARRGGBB, -1: the colour at the call) and "^^" is one caret.
    // Nothing happens without a font; a baseline above the clip is skipped.
    void DrawString(const wchar_t* text, int x, int y);
    void DrawString(const std::wstring& text, int x, int y);
    // Writes (or with draw false only measures) the characters from offset,
    // length of them (negative: to the end), justified in width: -1 left,
    // 0 centred, 1 right. Returns the width written. Leaves the colour of
    // the last code met.
    int WriteString(const std::wstring& text, int x, int y, int width, int justification, bool draw, int offset,
                    int length, int oldColor);
    int DrawStringColor(const std::wstring& text, int x, int y, int oldColor);
    // Word-wraps the text into rect's width from its top (the height is not
    // a limit; only the clip is). lineSpacing -1: the font's. limit: the
    // characters drawn, negative for all, for typing effects; the layout is
    // that of the whole text. lastWidth, in and out: the first line's indent,
    // then the last line's width. Each out pointer may be null. Returns the
    // height of the text.
    int WriteWordWrapped(const TRect<int>& rect, const std::wstring& text, int lineSpacing, int justification,
                         int* maxWidth, int limit, int* lastWidth, int* lineCount);
    // The height WriteWordWrapped would return, left-justified; draws nothing.
    int GetWordWrappedHeight(int width, const std::wstring& text, int lineSpacing, int* maxWidth, int limit);
    int StringWidth(const std::wstring& text);

private:
    std::list<GraphicsState> mStateStack;
};

// The line writer of the wrapping calls: WriteString of length characters
// from offset, cut at limit; -1 when nothing of it lies below the limit.
int WriteWordWrappedHelper(Graphics* g, const wchar_t* text, int x, int y, int width, int justification, bool draw,
                           int offset, int length, int oldColor, int limit);

} // namespace Tando
