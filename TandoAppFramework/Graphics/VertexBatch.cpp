#include "TandoAppFramework/Graphics/VertexBatch.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>
#include <cstring>

namespace Tando {

BatchVertex Vertices[BATCH_VERTEX_CAPACITY];
uint32_t VertexColors[BATCH_VERTEX_CAPACITY];

float TexCoordScaleU = 2048.0f;
float TexCoordScaleV = 2048.0f;
int VertexCount = 0;
int ColorsCount = 0;
uint32_t GlobalColor = 0xFFFFFFFFu;
int CurrentPrimitive = -1;
int CurrentDrawingMode = 0;
bool NoTextureBound = true;
unsigned int CurrentTexture = 0;
uint32_t glGLGlobalColor = 0xFFFFFFFFu;
bool gGLTextureEnabled = false;
bool gGLColorArrayEnabled = false;
int LastDrawTarget = 0;
int CurrentRenderTargetLogicalWidth = 0;
int CurrentRenderTargetLogicalHeight = 0;
float WorldRotation = 0.0f;
bool NeedToSetWorldRotation = false;
CritSect GraphicsCritSect;
uint64_t gBatchDrawCalls = 0;

namespace {

// Vertices one primitive of the kind takes; a full batch is drawn only in
// whole primitives.
int VerticesPerPrimitive(int kind)
{
    switch (kind) {
    case GL_TRIANGLES: return 3;
    case GL_LINES: return 2;
    default: return 1;
    }
}

// The batch is full in the middle of a primitive group: draw the whole
// primitives it holds and carry the unfinished one (at most two vertices)
// over to a fresh batch of the same kind.
void DrawFullBatch()
{
    int kind = CurrentPrimitive;
    int whole = VertexCount - VertexCount % VerticesPerPrimitive(kind);
    int rest = VertexCount - whole;
    bool ownColors = ColorsCount > 0;

    BatchVertex restVertices[3];
    uint32_t restColors[3];
    std::memcpy(restVertices, Vertices + whole, sizeof(BatchVertex) * static_cast<size_t>(rest));
    if (ownColors)
        std::memcpy(restColors, VertexColors + whole, sizeof(uint32_t) * static_cast<size_t>(rest));

    VertexCount = whole;
    if (ownColors)
        ColorsCount = whole;
    FlushGraphics();

    CurrentPrimitive = kind;
    std::memcpy(Vertices, restVertices, sizeof(BatchVertex) * static_cast<size_t>(rest));
    VertexCount = rest;
    if (ownColors && rest > 0) {
        std::memcpy(VertexColors, restColors, sizeof(uint32_t) * static_cast<size_t>(rest));
        ColorsCount = rest;
    }
}

// A coordinate of a texel edge on a side that is not a power of two comes
// out of float division a hair off a whole unit: it is taken as that unit,
// as truncation could put it a unit off.
int16_t TexCoordToFixed(float t, float scale)
{
    float value = t * scale;
    if (scale != 2048.0f) {
        float whole = std::nearbyint(value);
        if (std::fabs(value - whole) < 1.0f / 64.0f)
            value = whole;
    }
    return WrapToFixed16(value - 32768.0f);
}

void LoadTexCoordMatrix(float scaleU, float scaleV)
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(1.0f / scaleU, 1.0f / scaleV, 1.0f);
    glTranslatef(32768.0f, 32768.0f, 0.0f);
    TexCoordScaleU = scaleU;
    TexCoordScaleV = scaleV;
}

// The OES frame-buffer entry points are not exported by the GL library; they
// are looked up once a context can answer.
void BindFramebuffer(GLuint frameBuffer)
{
    static PFNGLBINDFRAMEBUFFEROESPROC bind = nullptr;
    if (bind == nullptr)
        bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(GetGLProcAddress("glBindFramebufferOES"));
    if (bind != nullptr)
        bind(GL_FRAMEBUFFER_OES, frameBuffer);
}

} // namespace

int16_t WrapToFixed16(float value)
{
    // Inside int32's range the conversion truncates exactly as trunc does and
    // keeps the low 16 bits; NaN fails both comparisons.
    if (value > -2147483648.0f && value < 2147483648.0f)
        return static_cast<int16_t>(static_cast<int32_t>(value));
    // Huge values through fmod, so no float to integer conversion can go out
    // of range; infinities and NaN give 0.
    double t = std::trunc(static_cast<double>(value));
    if (!std::isfinite(t))
        return 0;
    return static_cast<int16_t>(static_cast<int32_t>(std::fmod(t, 65536.0)));
}

void GetLogicalScreenSize(int* width, int* height)
{
    if (gTandoAppBase != nullptr) {
        *width = gTandoAppBase->mWidth;
        *height = gTandoAppBase->mHeight;
        return;
    }
    int a = GetPhysicalDisplayWidth();
    int b = GetPhysicalDisplayHeight();
    *width = a > b ? a : b;
    *height = a > b ? b : a;
}

namespace {
VertexSink* gVertexSink = nullptr;
}

VertexSink* SetVertexSink(VertexSink* sink)
{
    VertexSink* before = gVertexSink;
    gVertexSink = sink;
    return before;
}

void AddVertex(float x, float y, unsigned int color, float u, float v)
{
    if (gVertexSink != nullptr)
        gVertexSink->AddVertex(x, y, color);
    if (VertexCount >= BATCH_VERTEX_CAPACITY)
        DrawFullBatch();

    if (ColorsCount > 0) {
        VertexColors[ColorsCount] = color;
        ++ColorsCount;
    } else if (color != GlobalColor) {
        if (VertexCount == 0) {
            GlobalColor = color;
        } else {
            for (int i = 0; i < VertexCount; ++i)
                VertexColors[i] = GlobalColor;
            VertexColors[VertexCount] = color;
            ColorsCount = VertexCount + 1;
        }
    }

    BatchVertex& vertex = Vertices[VertexCount];
    vertex.x = WrapToFixed16(x * 8.0f);
    vertex.y = WrapToFixed16(y * 8.0f);
    if (!NoTextureBound) {
        vertex.u = TexCoordToFixed(u, TexCoordScaleU);
        vertex.v = TexCoordToFixed(v, TexCoordScaleV);
    }
    ++VertexCount;
}

void BeginPrimitive(int count, unsigned int kind)
{
    int glKind = static_cast<int>(kind);
    if (glKind != CurrentPrimitive || count > BATCH_VERTEX_CAPACITY - VertexCount) {
        FlushGraphics();
        CurrentPrimitive = glKind;
    }
}

void FlushGraphics()
{
    // Vertices added without a primitive kind cannot be drawn.
    if (VertexCount > 0 && CurrentPrimitive >= 0) {
        if (!NoTextureBound && !gGLTextureEnabled) {
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            gGLTextureEnabled = true;
        } else if (NoTextureBound && gGLTextureEnabled) {
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            gGLTextureEnabled = false;
        }

        if (ColorsCount > 0) {
            if (!gGLColorArrayEnabled) {
                glEnableClientState(GL_COLOR_ARRAY);
                gGLColorArrayEnabled = true;
                SetGLColor(0xFFFFFFFFu);
            }
        } else {
            if (gGLColorArrayEnabled) {
                glDisableClientState(GL_COLOR_ARRAY);
                gGLColorArrayEnabled = false;
            }
            SetGLColor(GlobalColor);
        }

        glDrawArrays(static_cast<GLenum>(CurrentPrimitive), 0, VertexCount);
        ++gBatchDrawCalls;
    }
    VertexCount = 0;
    ColorsCount = 0;
    CurrentPrimitive = -1;
}

void SetGLColor(unsigned int color)
{
    if (color == glGLGlobalColor)
        return;
    glColor4ub(static_cast<GLubyte>(color & 255), static_cast<GLubyte>((color >> 8) & 255),
               static_cast<GLubyte>((color >> 16) & 255), static_cast<GLubyte>(color >> 24));
    glGLGlobalColor = color;
}

int TexCoordUnits(int side)
{
    if (side <= 0)
        return 2048;
    int perTexel = side < 2048 ? 2048 / side : 1;
    return side * perTexel;
}

void BindTexture(unsigned int texture, int width, int height)
{
    float scaleU = static_cast<float>(TexCoordUnits(width));
    float scaleV = static_cast<float>(TexCoordUnits(height));
    bool scaleChanges = scaleU != TexCoordScaleU || scaleV != TexCoordScaleV;
    if (!NoTextureBound && texture == CurrentTexture && !scaleChanges)
        return;
    FlushGraphics();
    glBindTexture(GL_TEXTURE_2D, texture);
    if (scaleChanges)
        LoadTexCoordMatrix(scaleU, scaleV);
    NoTextureBound = false;
    CurrentTexture = texture;
}

void BindNoTexture()
{
    if (NoTextureBound)
        return;
    FlushGraphics();
    glBindTexture(GL_TEXTURE_2D, 0);
    NoTextureBound = true;
}

void SetupDraw(Image* image, int drawMode, bool linearFilter)
{
    Image* owner = nullptr;
    bool filterChanges = false;
    if (image != nullptr) {
        owner = image->mParent != nullptr ? image->mParent : image;
        BindTexture(image->mTexture, owner->mTextureWidth, owner->mTextureHeight);
        filterChanges = owner->mLinearFilter != linearFilter;
    } else {
        BindNoTexture();
    }

    if (drawMode != CurrentDrawingMode || filterChanges)
        FlushGraphics();

    if (filterChanges) {
        GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        owner->mLinearFilter = linearFilter;
        image->mLinearFilter = linearFilter;
    }

    if (drawMode != CurrentDrawingMode) {
        if (drawMode == DRAW_MODE_ADDITIVE)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        CurrentDrawingMode = drawMode;
    }
}

unsigned int PremultiplyColor(const Color& color)
{
    // Channels are not masked; the products are formed wide so that no
    // channel value can overflow.
    int64_t a = color.mAlpha;
    auto channel = [a](int value) { return static_cast<uint32_t>(value * a / 255); };
    return static_cast<uint32_t>(color.mAlpha) << 24 | channel(color.mBlue) << 16 | channel(color.mGreen) << 8 |
           channel(color.mRed);
}

unsigned int PremultiplyColor(unsigned int argb)
{
    uint32_t a = argb >> 24;
    if (a == 0)
        a = 255;
    uint32_t r = (argb >> 16) & 255;
    uint32_t g = (argb >> 8) & 255;
    uint32_t b = argb & 255;
    return a << 24 | (b * a / 255) << 16 | (g * a / 255) << 8 | (r * a / 255);
}

void InitializeContext()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_BLEND);

    glVertexPointer(2, GL_SHORT, sizeof(BatchVertex), &Vertices[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(uint32_t), VertexColors);
    glTexCoordPointer(2, GL_SHORT, sizeof(BatchVertex), &Vertices[0].u);

    LoadTexCoordMatrix(2048.0f, 2048.0f);

    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    CurrentDrawingMode = 0;

    NoTextureBound = true;
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gGLTextureEnabled = false;

    // The context may be new (a recreated view), with GL's initial colour
    // array and current colour: bring GL and the caches back in step, or a
    // cached value would skip a call the new context needs.
    glDisableClientState(GL_COLOR_ARRAY);
    gGLColorArrayEnabled = false;
    glColor4ub(255, 255, 255, 255);
    glGLGlobalColor = 0xFFFFFFFFu;
}

void InitGraphics()
{
    AutoCrit lock(GraphicsCritSect);
    SwitchToMainContext();
    SetupMainRenderTarget();
    InitializeContext();
}

void BeginFrame()
{
    AutoCrit lock(GraphicsCritSect);
    if (NeedToSetWorldRotation) {
        ApplyWorldRotation();
        NeedToSetWorldRotation = false;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    NoTextureBound = true;
}

void EndFrame()
{
    AutoCrit lock(GraphicsCritSect);
    FlushGraphics();
}

void SetWorldRotation(float degrees)
{
    WorldRotation = degrees;
    NeedToSetWorldRotation = true;
}

void ApplyWorldRotation()
{
    int w = 0;
    int h = 0;
    GetLogicalScreenSize(&w, &h);
    int shortSide = w < h ? w : h;
    int longSide = w < h ? h : w;

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(static_cast<float>(shortSide / 2), static_cast<float>(longSide / 2), 0.0f);
    glRotatef(WorldRotation, 0.0f, 0.0f, 1.0f);
    glTranslatef(static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), 0.0f);
    glScalef(1.0f / 8.0f, 1.0f / 8.0f, 1.0f);
}

void SetupMainRenderTarget()
{
    int w = 0;
    int h = 0;
    GetLogicalScreenSize(&w, &h);
    CurrentRenderTargetLogicalWidth = w;
    CurrentRenderTargetLogicalHeight = h;
    int shortSide = w < h ? w : h;
    int longSide = w < h ? h : w;

    glMatrixMode(GL_PROJECTION);
    if (IsMainFrameBufferTurned()) {
        // The portrait picture turned a quarter into the landscape window:
        // clip (x, y) goes to (-y, x), exactly, so every pixel lands where
        // presenting the portrait frame buffer would put it.
        static const GLfloat kQuarterTurn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glViewport(0, 0, longSide, shortSide);
        glLoadMatrixf(kQuarterTurn);
    } else {
        glViewport(0, 0, shortSide, longSide);
        glLoadIdentity();
    }
    glOrthof(0.0f, static_cast<float>(shortSide), static_cast<float>(longSide), 0.0f, 1.0f, -1.0f);
    ApplyWorldRotation();
}

void SetRenderTargetToMainFrameBuffer()
{
    BindFramebuffer(GetMainFrameBuffer());
    SetupMainRenderTarget();
}

void SetRenderTarget(unsigned int frameBuffer, int width, int height)
{
    BindFramebuffer(frameBuffer);
    CurrentRenderTargetLogicalWidth = width;
    CurrentRenderTargetLogicalHeight = height;
    glViewport(0, 0, width, height);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // y grows upward here, so logical row 0 is the texture's first row, the
    // row order of an uploaded picture.
    glOrthof(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), 1.0f, -1.0f);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(1.0f / 8.0f, 1.0f / 8.0f, 1.0f);
}

void FinishRenderTarget()
{
    FlushGraphics();
    glFinish();
}

void SwitchToMainContext()
{
    AutoCrit lock(GraphicsCritSect);
    if (LastDrawTarget == 0)
        return;
    FinishRenderTarget();
    NoTextureBound = true;
    SetRenderTargetToMainFrameBuffer();
    LastDrawTarget = 0;
}

bool IsFullScreenClip(const TRect<int>* rect)
{
    return rect != nullptr && rect->mX == 0 && rect->mY == 0 && rect->mWidth == CurrentRenderTargetLogicalWidth &&
           rect->mHeight == CurrentRenderTargetLogicalHeight;
}

int GetClosestPowerOf2Above(int n)
{
    int value = 1;
    // Stops at 2^30, the largest power of two an int holds.
    while (value < n && value < (1 << 30))
        value *= 2;
    return value;
}

bool IsGLExtensionSupported(const char* name)
{
    if (name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr)
        return false;
    size_t length = std::strlen(name);
    const char* start = list;
    for (;;) {
        const char* hit = std::strstr(start, name);
        if (hit == nullptr)
            return false;
        const char* end = hit + length;
        if ((hit == start || hit[-1] == ' ') && (*end == ' ' || *end == '\0'))
            return true;
        start = end;
    }
}

} // namespace Tando
