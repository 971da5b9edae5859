#pragma once

// The one global vertex batch every drawing call appends to, and the GL state
// it relies on. The batch is drawn with a single glDrawArrays whenever the
// primitive kind, texture, filter, blend mode or render target changes, when
// it is full, and at the end of each frame, so a frame costs as few GL calls
// as possible. Every GL state change goes through a cache and is skipped when
// nothing changes.
//
// All of it runs under GraphicsCritSect, which serialises GL work between the
// main thread and the loading thread.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Threads/CritSect.h"

#include <cstdint>

namespace Tando {

class Image;

// Entries in each batch array.
constexpr int BATCH_VERTEX_CAPACITY = 8096;

// Draw modes: additive blending (ONE, ONE); any other value is normal
// premultiplied blending (ONE, ONE_MINUS_SRC_ALPHA).
constexpr int DRAW_MODE_NORMAL = 0;
constexpr int DRAW_MODE_ADDITIVE = 1;

// One batch vertex in 16-bit fixed point: the position in 1/8 pixel, the
// texture coordinate as trunc(t * S - 32768), where S is the bound texture's
// TexCoordUnits; the modelview and texture matrices scale them back.
struct BatchVertex {
    int16_t x;
    int16_t y;
    int16_t u;
    int16_t v;
};

extern BatchVertex Vertices[BATCH_VERTEX_CAPACITY];
// Premultiplied colours, bytes red, green, blue, alpha in memory; used only
// while ColorsCount > 0.
extern uint32_t VertexColors[BATCH_VERTEX_CAPACITY];

// Units of the bound texture's width and height that texture coordinates are
// stored in (see TexCoordUnits); the texture matrix divides by them.
extern float TexCoordScaleU;
extern float TexCoordScaleV;

extern int VertexCount;
// 0 while every vertex of the batch has GlobalColor; otherwise equal to
// VertexCount, each vertex with its own entry in VertexColors.
extern int ColorsCount;
extern uint32_t GlobalColor;
extern int CurrentPrimitive;   // GL primitive kind of the batch; -1 none
extern int CurrentDrawingMode; // the draw mode whose blend function GL has
extern bool NoTextureBound;    // no texture bound, or the binding must be redone
extern unsigned int CurrentTexture;
extern uint32_t glGLGlobalColor; // colour last sent with glColor4ub
extern bool gGLTextureEnabled;
extern bool gGLColorArrayEnabled;
extern int LastDrawTarget; // render-target id in use; 0 the screen
extern int CurrentRenderTargetLogicalWidth;
extern int CurrentRenderTargetLogicalHeight;

// Degrees the logical screen is turned inside the main frame buffer, and
// whether a new value waits for the next frame.
extern float WorldRotation;
extern bool NeedToSetWorldRotation;

// The graphics lock. Recursive, so drawing calls may take it again inside a
// frame the shell has locked.
extern CritSect GraphicsCritSect;

// glDrawArrays calls the batch has made since program start; for tests and
// benchmarks.
extern uint64_t gBatchDrawCalls;

// The low 16 bits of trunc(value), as the batch stores fixed-point positions
// and texture coordinates: they wrap outside their range. Infinities and NaN
// give 0.
int16_t WrapToFixed16(float value);

// Appends one vertex. The colour must be premultiplied; u and v are ignored
// while no texture is bound. A full batch draws its whole primitives and
// carries an unfinished one over, so it is never overrun.
void AddVertex(float x, float y, unsigned int color, float u, float v);
// Told of every vertex added (logical pixels, premultiplied colour) while it
// is set: where drawing lands before the screen's edge cuts it.
class VertexSink {
public:
    virtual ~VertexSink() = default;
    virtual void AddVertex(float x, float y, unsigned int color) = 0;
};
// Sets the sink, or none with null; answers the one set before.
VertexSink* SetVertexSink(VertexSink* sink);
// Call before the vertices of one primitive group (GL_TRIANGLES or GL_LINES):
// flushes when the kind changes or the group would not fit.
void BeginPrimitive(int count, unsigned int kind);
void FlushGraphics();

// Units a texture side of the size is divided into for the batch: a whole
// number of them per texel, so every texel edge is exact, and the side times
// that number as near 2048 as it goes without passing it (2048 itself for a
// power of two up to 2048, so coordinates of 0 to 32 fit). 2048 for an unknown
// size (0).
int TexCoordUnits(int side);

void SetGLColor(unsigned int premultipliedColor);
// The texture's size chooses the unit of the coordinates that follow; 0 for
// an unknown size.
void BindTexture(unsigned int texture, int width = 0, int height = 0);
void BindNoTexture();
// Prepares texture, filter (true = GL_LINEAR) and blend state for the
// vertices that follow; a null image draws untextured.
void SetupDraw(Image* image, int drawMode, bool linearFilter);

// Premultiplied colour: red | green << 8 | blue << 16 | alpha << 24, each
// colour channel multiplied by alpha / 255.
unsigned int PremultiplyColor(const Color& color);
// From 0xAARRGGBB, where an alpha byte of 0 counts as opaque.
unsigned int PremultiplyColor(unsigned int argb);

void InitializeContext();
void InitGraphics();
void BeginFrame();
void EndFrame();
void SetWorldRotation(float degrees);
void ApplyWorldRotation();

void SetupMainRenderTarget();
void SetRenderTargetToMainFrameBuffer();
void SetRenderTarget(unsigned int frameBuffer, int width, int height);
void SwitchToMainContext();
// Draws what the batch holds and waits until GL has drawn everything sent to
// the current target, before another target is bound. A flush alone would
// do for the picture, but the software rasteriser keeps each flushed command
// list, and the textures it drew from, until it reuses that list, and lists
// flushed while earlier ones still draw pile up: a screen's textures freed
// later stayed held for the rest of the run.
void FinishRenderTarget();

// The logical screen size W x H: the application's, or before there is one
// the display's, landscape.
void GetLogicalScreenSize(int* width, int* height);

bool IsFullScreenClip(const TRect<int>* rect);
int GetClosestPowerOf2Above(int n);
bool IsGLExtensionSupported(const char* name);

} // namespace Tando
