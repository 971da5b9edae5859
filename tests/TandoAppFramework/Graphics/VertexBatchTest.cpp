/*
 * Checks the vertex batch at both of its ends: the numbers it stores and the pixels it finally
 * draws. The path under test is BeginPrimitive, which announces a kind and a vertex count, then
 * AddVertex, which converts and stores, then a flush, which issues the draw call. Batch and GL
 * state live in globals of the Tando namespace, so tests inspect them directly and sometimes plant
 * values in them. State changes such as a new texture, blend mode, filter or target must draw the
 * waiting vertices first, and draw counts show whether they did. Pixel tests need a live GL
 * context from the fixture, while the pure arithmetic tests run without it.
 */
#include "TandoAppFramework/Graphics/VertexBatch.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "support/RendererTestFixture.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using TandoTest::MakePixel;
using TandoTest::Pixel;

namespace {

// Several tests below use plain numbers that assume a capacity of 8096, such as 8090 + 6 fitting
// and 2699 triangles overflowing. They have to change together with the capacity.
constexpr int kCapacity = Tando::BATCH_VERTEX_CAPACITY;

// Opaque premultiplied colours as the batch stores them: red in the low byte.
constexpr unsigned int kBatchRed = 0xFF0000FFu;
constexpr unsigned int kBatchGreen = 0xFF00FF00u;
constexpr unsigned int kBatchBlue = 0xFFFF0000u;
constexpr unsigned int kBatchWhite = 0xFFFFFFFFu;

const Pixel kBatchRedPixel = MakePixel(255, 0, 0, 255);
const Pixel kBatchGreenPixel = MakePixel(0, 255, 0, 255);
const Pixel kBatchBluePixel = MakePixel(0, 0, 255, 255);
const Pixel kBatchClear = MakePixel(0, 0, 0, 0);

// Adds six vertices as two triangles that share the diagonal from top right to bottom left. The
// caller must already have begun GL_TRIANGLES, since nothing here announces the group. The
// triangles wind in opposite directions, so both show only while face culling is off.
void AddQuad(float x, float y, float w, float h, unsigned int color)
{
    Tando::AddVertex(x, y, color, 0, 0);
    Tando::AddVertex(x + w, y, color, 0, 0);
    Tando::AddVertex(x, y + h, color, 0, 0);
    Tando::AddVertex(x + w, y, color, 0, 0);
    Tando::AddVertex(x, y + h, color, 0, 0);
    Tando::AddVertex(x + w, y + h, color, 0, 0);
}

// Fills the batch with n vertices of degenerate (invisible) triangles.
void AddFiller(int n)
{
    // All corners sit on one point, so the triangles have no area and leave no pixels. They still
    // count towards the capacity and towards the draw calls.
    for (int i = 0; i < n; ++i)
        Tando::AddVertex(0, 0, kBatchWhite, 0, 0);
}

// Reads the colour GL itself holds, not the batch's cached copy, so a test can tell whether a
// glColor4ub was really sent.
Pixel CurrentGLColor()
{
    GLfloat c[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, c);
    // GL returns the channels as floats from 0 to 1. Rounding matters: 3 / 255 * 255 can land just
    // below 3, and a plain cast would then give 2.
    auto byte = [](GLfloat f) { return static_cast<uint8_t>(std::lround(f * 255.0f)); };
    return MakePixel(byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
}

// Asks about whichever texture is bound at the moment, so the texture of interest must have been
// bound first, here through SetupDraw.
GLint TextureParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// Adds nothing to the fixture. Tests that call At() straight after adding vertices rely on it to
// draw the pending batch before it reads the pixel.
class VertexBatchTest : public TandoTest::RendererTest {};

// ---------------------------------------------------------------------------
// Colours and fixed point

// Truncation then the low 16 bits, worked through doubles and fmod: the
// meaning the fixed-point conversion must keep for every input.
int16_t WrapReference(float value)
{
    // A double holds any float exactly, so no rounding creeps in before the truncation.
    double t = std::trunc(static_cast<double>(value));
    // Infinities and NaN survive trunc and have no integer value, so they are settled here, before
    // the casts below.
    if (!std::isfinite(t))
        return 0;
    // fmod keeps the sign and leaves a value strictly between -65536 and 65536, which fits in 32
    // bits. The narrowing then keeps the low 16 bits: -32769 stays -32769 after fmod, and its low
    // bits 0x7FFF read as 32767.
    return static_cast<int16_t>(static_cast<int32_t>(std::fmod(t, 65536.0)));
}

TEST(WrapToFixed16, MatchesTruncationModulo65536AcrossEdgeValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The values cluster around the places where a conversion can go wrong: zero and the fractions
    // beside it, both ends of 16 bits, multiples of 65536, both ends of 32 bits, magnitudes no
    // integer type holds, and the non-finite values.
    const float cases[] = {0.0f,
                           -0.0f,
                           0.4f,
                           0.999f,
                           -0.999f,
                           1.0f,
                           -1.0f,
                           1.5f,
                           -1.5f,
                           7.99f,
                           -7.99f,
                           32767.0f,
                           32767.9f,
                           32768.0f,
                           -32768.0f,
                           -32768.9f,
                           -32769.0f,
                           65535.0f,
                           65536.0f,
                           65537.5f,
                           -65536.0f,
                           -65537.5f,
                           98304.25f,
                           -98304.25f,
                           1e6f,
                           -1e6f,
                           8388607.5f,
                           16777216.0f,
                           -16777216.0f,
                           2147483520.0f,
                           -2147483520.0f,
                           2147483648.0f,
                           -2147483648.0f,
                           4294967296.0f,
                           -4294967296.0f,
                           1e20f,
                           -1e20f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min(),
                           inf,
                           -inf,
                           std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN()};
    for (float value : cases)
        EXPECT_EQ(Tando::WrapToFixed16(value), WrapReference(value)) << "value " << value;
    // Known answers, so the reference itself is pinned.
    EXPECT_EQ(Tando::WrapToFixed16(32768.0f), -32768);
    EXPECT_EQ(Tando::WrapToFixed16(-32769.0f), 32767);
    // The fraction goes first, leaving 65537, and 65537 - 65536 = 1.
    EXPECT_EQ(Tando::WrapToFixed16(65537.5f), 1);
    // Truncation goes towards zero. Rounding down would give -2.
    EXPECT_EQ(Tando::WrapToFixed16(-1.5f), -1);
    // A float this large is a multiple of 65536, so its low 16 bits are all zero.
    EXPECT_EQ(Tando::WrapToFixed16(1e20f), WrapReference(1e20f));
    EXPECT_EQ(Tando::WrapToFixed16(inf), 0);
    EXPECT_EQ(Tando::WrapToFixed16(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(WrapToFixed16, MatchesTheReferenceOnAScanOfFixedPointPositions)
{
    // Positions and texture coordinates as the batch scales them, past both
    // ends of the 16-bit range, in steps that hit fractions of both signs.
    for (float x = -20000.0f; x <= 20000.0f; x += 0.37f) {
        // The position scale is 8 units per pixel, so x = 5000 becomes 40000 and wraps to -25536.
        // ASSERT stops at the first mismatch, as the loop takes more than 100000 steps.
        ASSERT_EQ(Tando::WrapToFixed16(x * 8.0f), WrapReference(x * 8.0f)) << "x " << x;
        // The coordinate scale is 2048 units per texture width, shifted down by 32768 so that u =
        // 0 lands on the lowest 16-bit value.
        ASSERT_EQ(Tando::WrapToFixed16(x / 64.0f * 2048.0f - 32768.0f), WrapReference(x / 64.0f * 2048.0f - 32768.0f))
            << "u " << x / 64.0f;
    }
}

// The result has alpha in the top byte and red in the lowest, the order of the batch's colour
// constants. A Color with alpha 0 gives plain 0 here, unlike the packed form in the next test.
TEST(PremultiplyColor, ScalesTheChannelsByAlpha)
{
    struct Case {
        Tando::Color color;
        unsigned int expected;
    };
    const Case cases[] = {
        {Tando::Color(255, 255, 255, 128), 0x80808080u},
        {Tando::Color(10, 20, 30, 0), 0u},
        {Tando::Color(255, 0, 0, 255), kBatchRed},
        {Tando::Color(200, 100, 50, 255), 0xFF3264C8u},
        // 100 * 51 / 255 = 20, 200 * 51 / 255 = 40: integer division.
        {Tando::Color(100, 200, 0, 51), 0x33002814u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tando::PremultiplyColor(c.color), c.expected)
            << c.color.mRed << "," << c.color.mGreen << "," << c.color.mBlue << "," << c.color.mAlpha;
}

// The packed input has red in bits 16 to 23 and blue in the lowest byte, so red and blue trade
// places on the way to the batch's order. A top byte of 0 is read as 255, which lets a bare
// 0xRRGGBB value draw opaque.
TEST(PremultiplyColor, PackedAlphaZeroCountsAsOpaque)
{
    EXPECT_EQ(Tando::PremultiplyColor(0x00FF0000u), kBatchRed);
    // A non-zero alpha is taken as it is: 255 * 128 / 255 = 128, so both red and alpha become
    // 0x80.
    EXPECT_EQ(Tando::PremultiplyColor(0x80FF0000u), 0x80000080u);
    EXPECT_EQ(Tando::PremultiplyColor(0xFF00FF00u), kBatchGreen);
    EXPECT_EQ(Tando::PremultiplyColor(0x000000FFu), kBatchBlue);
}

// A whole number of units per texel, as many as 2048 allows.
TEST_F(VertexBatchTest, TextureCoordinateUnitsFitEachSide)
{
    // The expected value is the largest multiple of the side up to 2048: 2048 / 101 is 20 in
    // integers, and 20 * 101 = 2020. Sides above 1024 get one unit per texel, even past 2048, and
    // a side of 0 falls back to 2048.
    const int cases[][2] = {{0, 2048},    {1, 2048},    {16, 2048},   {101, 2020}, {102, 2040},
                            {1000, 2000}, {1025, 1025}, {2048, 2048}, {3000, 3000}};
    for (const auto& c : cases)
        EXPECT_EQ(Tando::TexCoordUnits(c[0]), c[1]) << "side " << c[0];
}

// Division leaves x / 101 a hair off; the stored coordinate is the edge.
TEST_F(VertexBatchTest, TexelEdgesOfAnySideAreStoredExactly)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    Tando::BindTexture(texture, 101, 7);
    // 101 texels have 102 edges, counting both outer ones, hence 102 vertices.
    Tando::BeginPrimitive(102, GL_TRIANGLES);
    for (int x = 0; x <= 101; ++x)
        Tando::AddVertex(0.0f, 0.0f, kBatchWhite, static_cast<float>(x) / 101.0f, static_cast<float>(x % 8) / 7.0f);
    for (int x = 0; x <= 101; ++x) {
        // 20 units per texel makes edge x equal to x * 20 before the shift. If the product came
        // out a hair under a whole number, truncation alone would store one unit less.
        EXPECT_EQ(Tando::Vertices[x].u, x * 20 - 32768) << x;
        // A side of 7 gets 2048 / 7 = 292 units per texel, 2044 in all. The remainder x % 8 runs
        // through its eight edges, 0 to 7.
        EXPECT_EQ(Tando::Vertices[x].v, x % 8 * 292 - 32768) << x;
    }
    Tando::FlushGraphics();
    glDeleteTextures(1, &texture);
}

TEST_F(VertexBatchTest, PositionsAndTextureCoordinatesAreStoredInFixedPoint)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Bound without a size, the texture uses the full 2048 units per side, which the expected
    // values below depend on.
    Tando::BindTexture(texture);
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    Tando::AddVertex(100.06f, -0.1f, kBatchWhite, 0.0f, 1.0f);
    Tando::AddVertex(4096.0f, -4096.0f, kBatchWhite, 31.9995f, 0.5f);
    Tando::AddVertex(std::numeric_limits<float>::quiet_NaN(), 1e30f, kBatchWhite, 0.0f, 0.0f);

    // 100.06 * 8 = 800.48, cut to 800. For y, -0.1 * 8 = -0.8 is cut towards zero, giving 0 and
    // not -1.
    EXPECT_EQ(Tando::Vertices[0].x, 800);
    EXPECT_EQ(Tando::Vertices[0].y, 0);
    EXPECT_EQ(Tando::Vertices[0].u, -32768);
    // 1.0 * 2048 - 32768 = -30720.
    EXPECT_EQ(Tando::Vertices[0].v, -30720);
    // Out of range wraps to the low 16 bits.
    EXPECT_EQ(Tando::Vertices[1].x, -32768);
    EXPECT_EQ(Tando::Vertices[1].y, -32768);
    // The 16-bit range spans 65536 / 2048 = 32 repeats of the texture, and 31.9995 lies just
    // inside the end: 65534.976 - 32768 = 32766.976, cut to 32766.
    EXPECT_EQ(Tando::Vertices[1].u, 32766);
    EXPECT_EQ(Tando::Vertices[1].v, -31744);
    // Values no integer holds give 0 instead of undefined behaviour.
    EXPECT_EQ(Tando::Vertices[2].x, 0);

    // Drops the vertices without drawing them, since the stored numbers were all this test needed.
    Tando::VertexCount = 0;
    glDeleteTextures(1, &texture);
}

TEST_F(VertexBatchTest, TextureCoordinatesAreLeftAloneWhileNoTextureIsBound)
{
    Tando::BindNoTexture();
    // A marker planted in the slot the next vertex will take. It survives only if AddVertex skips
    // the coordinate write altogether; storing 0.5 would overwrite it.
    Tando::Vertices[0].u = 1234;
    Tando::BeginPrimitive(3, GL_TRIANGLES);
    Tando::AddVertex(1, 1, kBatchWhite, 0.5f, 0.5f);
    EXPECT_EQ(Tando::Vertices[0].u, 1234);
    Tando::VertexCount = 0;
}

// ---------------------------------------------------------------------------
// The colour array

TEST_F(VertexBatchTest, OneColourForTheWholeBatchGoesWithGlColorAndNoArray)
{
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(10, 10, 4, 4, kBatchGreen);
    // A colour count of 0 means the batch still has a single colour, kept in GlobalColor. The
    // array stays unused until a second colour turns up.
    EXPECT_EQ(Tando::ColorsCount, 0);
    EXPECT_EQ(Tando::GlobalColor, kBatchGreen);

    Tando::FlushGraphics();
    EXPECT_FALSE(Tando::gGLColorArrayEnabled);
    EXPECT_EQ(Tando::glGLGlobalColor, kBatchGreen);
    EXPECT_EQ(CurrentGLColor(), kBatchGreenPixel);
    EXPECT_EQ(At(11, 11), kBatchGreenPixel);

    // With the colour already cached, no glColor4ub is sent: a colour planted
    // behind the cache's back survives the next batch.
    glColor4ub(1, 2, 3, 4);
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(20, 20, 4, 4, kBatchGreen);
    Tando::FlushGraphics();
    EXPECT_EQ(CurrentGLColor(), MakePixel(1, 2, 3, 4));
    // Puts GL back in step with the cache, which still says green. Otherwise a later green batch
    // would skip its glColor4ub and come out in the planted colour.
    glColor4ub(0, 255, 0, 255);
}

TEST_F(VertexBatchTest, ASecondColourBackFillsTheColourArray)
{
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    Tando::AddVertex(10, 10, kBatchRed, 0, 0);
    Tando::AddVertex(14, 10, kBatchRed, 0, 0);
    EXPECT_EQ(Tando::ColorsCount, 0);
    Tando::AddVertex(10, 14, kBatchBlue, 0, 0);
    // The third vertex brings the second colour, so the two red entries skipped so far are filled
    // in before the blue one is written, making 3. Without that, the first two corners would take
    // whatever the array held before.
    ASSERT_EQ(Tando::ColorsCount, 3);
    EXPECT_EQ(Tando::VertexColors[0], kBatchRed);
    EXPECT_EQ(Tando::VertexColors[1], kBatchRed);
    EXPECT_EQ(Tando::VertexColors[2], kBatchBlue);
    // From now on every vertex writes its own entry, even in the first colour.
    Tando::AddVertex(30, 10, kBatchRed, 0, 0);
    EXPECT_EQ(Tando::ColorsCount, 4);
    EXPECT_EQ(Tando::VertexColors[3], kBatchRed);
    Tando::AddVertex(34, 10, kBatchRed, 0, 0);
    Tando::AddVertex(30, 14, kBatchRed, 0, 0);

    Tando::FlushGraphics();
    // The flush empties the colour count but leaves the array switched on in GL. Switching it off
    // waits for a batch that doesn't need it.
    EXPECT_TRUE(Tando::gGLColorArrayEnabled);
    EXPECT_EQ(Tando::ColorsCount, 0);
    // The first triangle shades from red to blue; the second is all red.
    Pixel nearRed = sGL->ReadLogicalPixel(10, 10);
    // Blue's share rises from about 1/8 at the first pixel to about 7/8 here, so the test compares
    // channels and leaves exact shades open.
    Pixel nearBlue = sGL->ReadLogicalPixel(10, 13);
    EXPECT_GT(nearRed.r, nearRed.b);
    EXPECT_GT(nearBlue.b, nearBlue.r);
    EXPECT_EQ(sGL->ReadLogicalPixel(30, 10), kBatchRedPixel);

    // The next single-colour batch switches the array off again.
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(50, 50, 4, 4, kBatchGreen);
    EXPECT_EQ(At(51, 51), kBatchGreenPixel);
    EXPECT_FALSE(Tando::gGLColorArrayEnabled);
}

TEST_F(VertexBatchTest, InitialisingAContextBringsGlAndTheColourCachesInStep)
{
    // As a new context would be: the array off and GL's colour white, while
    // the caches remember otherwise.
    Tando::gGLColorArrayEnabled = true;
    Tando::glGLGlobalColor = kBatchRed;
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4ub(255, 255, 255, 255);

    // The cache already says red, so without a resync here the red batch would send no colour and
    // the quad would come out in GL's white.
    Tando::InitGraphics();
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(10, 10, 4, 4, kBatchRed);
    EXPECT_EQ(At(11, 11), kBatchRedPixel);
}

// ---------------------------------------------------------------------------
// When the batch is drawn

TEST_F(VertexBatchTest, AGroupThatStillFitsDoesNotFlush)
{
    Tando::BeginPrimitive(8090, GL_TRIANGLES);
    AddFiller(8090);
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    // 8090 + 6 = 8096, exactly the capacity, so the waiting vertices stay where they are.
    EXPECT_EQ(Tando::VertexCount, 8090);
    EXPECT_EQ(DrawCalls(), 0u);
    // 8090 + 7 = 8097 is one too many. The waiting vertices are drawn before any of the new group
    // is added.
    Tando::BeginPrimitive(7, GL_TRIANGLES);
    EXPECT_EQ(Tando::VertexCount, 0);
    EXPECT_EQ(DrawCalls(), 1u);
    // FlushGraphics leaves the kind at -1, so BeginPrimitive has to record the new kind after the
    // flush, not before it.
    EXPECT_EQ(Tando::CurrentPrimitive, GL_TRIANGLES);
}

TEST_F(VertexBatchTest, AGroupThatExactlyFillsTheBatchDoesNotFlush)
{
    Tando::BeginPrimitive(kCapacity, GL_TRIANGLES);
    EXPECT_EQ(DrawCalls(), 0u);
    AddFiller(kCapacity - 2);
    Tando::BeginPrimitive(2, GL_TRIANGLES);
    EXPECT_EQ(DrawCalls(), 0u);
    AddFiller(2);
    // Reaching the capacity draws nothing by itself. The full batch waits for a flush or for a
    // vertex that no longer fits.
    EXPECT_EQ(Tando::VertexCount, kCapacity);
    Tando::FlushGraphics();
    EXPECT_EQ(DrawCalls(), 1u);
}

TEST_F(VertexBatchTest, ChangingThePrimitiveKindFlushes)
{
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(10, 10, 4, 4, kBatchRed);
    // One draw call takes one kind, so the triangles must go out before GL_LINES is recorded.
    // Otherwise their six vertices would be drawn as lines.
    Tando::BeginPrimitive(2, GL_LINES);
    EXPECT_EQ(DrawCalls(), 1u);
    EXPECT_EQ(Tando::CurrentPrimitive, GL_LINES);
    EXPECT_EQ(Tando::VertexCount, 0);
    // The same kind again does not.
    Tando::AddVertex(0, 50, kBatchRed, 0, 0);
    Tando::AddVertex(50, 50, kBatchRed, 0, 0);
    Tando::BeginPrimitive(2, GL_LINES);
    EXPECT_EQ(DrawCalls(), 1u);
}

TEST_F(VertexBatchTest, FlushingAnEmptyBatchDrawsNothingButForgetsTheKind)
{
    // Only announces a group. With no vertices behind it the flush has nothing to draw, yet the
    // kind must still go back to -1, which matches no GL primitive.
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    Tando::FlushGraphics();
    EXPECT_EQ(DrawCalls(), 0u);
    EXPECT_EQ(Tando::CurrentPrimitive, -1);
}

TEST_F(VertexBatchTest, EndFrameDrawsTheBatch)
{
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(10, 10, 4, 4, kBatchRed);
    Tando::EndFrame();
    EXPECT_EQ(DrawCalls(), 1u);
    EXPECT_EQ(Tando::VertexCount, 0);
    // Reads the frame buffer directly, so the pixel has to come from EndFrame's own flush.
    EXPECT_EQ(sGL->ReadLogicalPixel(12, 12), kBatchRedPixel);
}

TEST_F(VertexBatchTest, BeginFrameClearsToTransparentBlackAndRebindsTextures)
{
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(10, 10, 4, 4, kBatchRed);
    EXPECT_EQ(At(12, 12), kBatchRedPixel);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    Tando::BindTexture(texture);
    EXPECT_FALSE(Tando::NoTextureBound);

    Tando::BeginFrame();
    EXPECT_EQ(sGL->ReadLogicalPixel(12, 12), kBatchClear);
    // The cached binding is dropped at the start of a frame, so the next textured draw has to bind
    // again and cannot trust what the last frame left.
    EXPECT_TRUE(Tando::NoTextureBound);
    glDeleteTextures(1, &texture);
}

// ---------------------------------------------------------------------------
// More vertices than the batch holds: drawn in whole primitives, never past
// the arrays.

TEST_F(VertexBatchTest, ALineStripLongerThanTheBatchIsDrawnWhole)
{
    // 5000 three-pixel horizontal segments, 250 to a row in rows 0 to 19:
    // 10000 vertices in one group.
    const int segments = 5000;
    // The announced count of 10000 is above the capacity, so no flush in BeginPrimitive can make
    // room for it. AddVertex has to split the group as it fills.
    Tando::BeginPrimitive(2 * segments, GL_LINES);
    for (int i = 0; i < segments; ++i) {
        // The half puts the line through the pixel centres of its row, so there is no doubt which
        // row it lights.
        float y = static_cast<float>(i / 250) + 0.5f;
        float x = static_cast<float>((i % 250) * 4);
        Tando::AddVertex(x, y, kBatchGreen, 0, 0);
        Tando::AddVertex(x + 3.0f, y, kBatchGreen, 0, 0);
    }
    Tando::FlushGraphics();
    // 8096 vertices fill the first call and the remaining 1904 go in the second. With two vertices
    // per segment and an even capacity, the split falls between segments 4047 and 4048 and no
    // segment is cut.
    EXPECT_EQ(DrawCalls(), 2u);
    EXPECT_LE(Tando::VertexCount, kCapacity);

    // The first, the last and the segments on either side of the split.
    for (int i : {0, kCapacity / 2 - 1, kCapacity / 2, segments - 1})
        EXPECT_EQ(sGL->ReadLogicalPixel((i % 250) * 4 + 1, i / 250), kBatchGreenPixel) << "segment " << i;
}

TEST_F(VertexBatchTest, ATriangleCutByAFullBatchKeepsItsCornersAndColours)
{
    // 2700 triangles: the 2699th has two corners in the first batch and one
    // in the next (8096 is not a multiple of 3).
    const int triangles = 2700;
    Tando::BeginPrimitive(3 * triangles, GL_TRIANGLES);
    for (int i = 0; i < triangles; ++i) {
        float x = static_cast<float>((i % 100) * 10);
        float y = static_cast<float>((i / 100) * 10);
        // A colour per vertex, so the colour array is carried over too.
        unsigned int color = i % 2 == 0 ? kBatchRed : kBatchBlue;
        Tando::AddVertex(x, y, color, 0, 0);
        Tando::AddVertex(x + 8, y, color, 0, 0);
        Tando::AddVertex(x, y + 8, color, 0, 0);
    }
    Tando::FlushGraphics();
    // The first call can take 8094 vertices, which is 2698 whole triangles. The two left over move
    // to the start of the next batch and, with the last four, make six.
    EXPECT_EQ(DrawCalls(), 2u);
    // The indices pick the first triangle, the last whole one before the split, the cut one and
    // the one after it. The cut one, 2698, is even and must be red, so a lost carried colour would
    // show.
    for (int i : {0, 2697, 2698, 2699}) {
        int x = (i % 100) * 10;
        int y = (i / 100) * 10;
        EXPECT_EQ(sGL->ReadLogicalPixel(x + 1, y + 1), i % 2 == 0 ? kBatchRedPixel : kBatchBluePixel)
            << "triangle " << i;
        // This point lies beyond the slanted edge, where x + y passes 8. Colour here would mean a
        // triangle was joined to a wrong corner.
        EXPECT_EQ(sGL->ReadLogicalPixel(x + 7, y + 7), kBatchClear) << "triangle " << i;
    }
}

TEST_F(VertexBatchTest, AVertexPastTheAnnouncedCountIsStillKeptInBounds)
{
    Tando::BeginPrimitive(3, GL_TRIANGLES);
    // Only 3 vertices were announced, but 8097 arrive, one more than the arrays hold.
    // BeginPrimitive is not called again, so AddVertex must check the space itself.
    AddFiller(3 * 2699);
    AddQuad(10, 10, 4, 4, kBatchRed);
    EXPECT_LE(Tando::VertexCount, kCapacity);
    // The quad comes after the overflow and must still be made of its own corners, which shows
    // that the split kept the grouping by three.
    EXPECT_EQ(At(12, 12), kBatchRedPixel);
}

// ---------------------------------------------------------------------------
// Texture, filter and blend state

TEST_F(VertexBatchTest, TheSameSetupTwiceChangesNothing)
{
    uint32_t pixels[4] = {kBatchWhite, kBatchWhite, kBatchWhite, kBatchWhite};
    Tando::Image image(PIXEL_FORMAT_RGBA8888, 2, 2, pixels);
    // The arguments are the image, the draw mode and whether to filter linearly. A repeat with the
    // same three must leave the batch open, which is what lets many draws from one image share a
    // call.
    Tando::SetupDraw(&image, 0, true);
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(10, 10, 4, 4, kBatchWhite);
    Tando::SetupDraw(&image, 0, true);
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    EXPECT_EQ(DrawCalls(), 0u);
    EXPECT_EQ(Tando::VertexCount, 6);
    EXPECT_EQ(Tando::CurrentTexture, image.mTexture);

    // Another texture flushes before it is bound.
    Tando::SetupDraw(nullptr, 0, true);
    EXPECT_EQ(DrawCalls(), 1u);
    EXPECT_TRUE(Tando::NoTextureBound);
}

TEST_F(VertexBatchTest, DrawModeOneIsAdditiveAndEveryOtherModeNormal)
{
    struct Case {
        int mode;
        GLint dst;
    };
    // Neighbouring rows differ in mode, so each SetupDraw is a real change. The step from 2 to -1
    // keeps the same blend factors and still has to flush, because the mode number is what gets
    // compared.
    const Case cases[] = {{1, GL_ONE},
                          {0, GL_ONE_MINUS_SRC_ALPHA},
                          {1, GL_ONE},
                          {2, GL_ONE_MINUS_SRC_ALPHA},
                          {-1, GL_ONE_MINUS_SRC_ALPHA}};
    for (const Case& c : cases) {
        Tando::BeginPrimitive(6, GL_TRIANGLES);
        // A flush of an empty batch makes no draw call, so something must be waiting for the
        // counter to show it.
        AddQuad(0, 0, 1, 1, kBatchWhite);
        uint64_t before = Tando::gBatchDrawCalls;
        Tando::SetupDraw(nullptr, c.mode, false);
        EXPECT_EQ(Tando::gBatchDrawCalls, before + 1) << "a mode change flushes, mode " << c.mode;
        GLint src = 0;
        GLint dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        // Colours are already multiplied by alpha, so the source factor is GL_ONE in both kinds of
        // blending and only the destination factor changes.
        EXPECT_EQ(src, GL_ONE) << c.mode;
        EXPECT_EQ(dst, c.dst) << c.mode;
        EXPECT_EQ(Tando::CurrentDrawingMode, c.mode);
    }
}

TEST_F(VertexBatchTest, ASubImageAndItsParentShareOneFilter)
{
    uint32_t pixels[16] = {};
    Tando::Image parent(PIXEL_FORMAT_RGBA8888, 4, 4, pixels);
    Tando::Image sub(&parent, 0, 0, 2, 2);
    // The nearest filter checked next proves a change only if the image starts out linear.
    ASSERT_TRUE(parent.mLinearFilter);

    Tando::SetupDraw(&sub, 0, false);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // GL keeps the filter with the texture, which both images use. If the parent still remembered
    // linear, its own later request would look already met and the texture would stay on nearest.
    EXPECT_FALSE(parent.mLinearFilter);
    EXPECT_FALSE(sub.mLinearFilter);

    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(0, 0, 1, 1, kBatchWhite);
    Tando::SetupDraw(&parent, 0, true);
    EXPECT_EQ(DrawCalls(), 1u) << "the filter change flushes";
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_TRUE(parent.mLinearFilter);
}

// ---------------------------------------------------------------------------
// The main frame buffer and render targets

TEST_F(VertexBatchTest, TheWorldRotationTurnsTheLogicalScreenIntoThePortraitBuffer)
{
    for (float rotation : {90.0f, -90.0f}) {
        Tando::SetWorldRotation(rotation);
        // SetWorldRotation alone leaves the turn pending. BeginFrame applies it and clears the
        // flag, so the order of these two calls matters.
        Tando::BeginFrame();
        EXPECT_FALSE(Tando::NeedToSetWorldRotation);
        Tando::BeginPrimitive(6, GL_TRIANGLES);
        AddQuad(0, 0, 2, 2, kBatchRed);
        // Marks the corner opposite the first quad, ending at 1024 by 768. The two rotations are
        // half a turn apart, so a wrong sign would swap red and blue.
        AddQuad(1020, 764, 4, 4, kBatchBlue);
        Tando::FlushGraphics();
        EXPECT_EQ(sGL->ReadLogicalPixel(0, 0, rotation), kBatchRedPixel) << rotation;
        EXPECT_EQ(sGL->ReadLogicalPixel(1023, 767, rotation), kBatchBluePixel) << rotation;
        EXPECT_EQ(sGL->ReadLogicalPixel(5, 5, rotation), kBatchClear) << rotation;
    }
    EXPECT_EQ(Tando::CurrentRenderTargetLogicalWidth, 1024);
    EXPECT_EQ(Tando::CurrentRenderTargetLogicalHeight, 768);
}

TEST_F(VertexBatchTest, SwitchingTargetsFlushesAndRebindsTextures)
{
    Tando::MemoryImage target;
    target.Create(200, 100, PIXEL_FORMAT_RGBA8888);
    // Create leaves the new image as the current target, so the call on offscreen below finds
    // nothing to switch.
    EXPECT_EQ(Tando::LastDrawTarget, target.mTargetId);
    Tando::Graphics screen;
    Tando::Graphics offscreen(&target);

    // Already there: nothing happens.
    uint64_t before = Tando::gBatchDrawCalls;
    offscreen.SetupDestContext();
    EXPECT_EQ(Tando::gBatchDrawCalls, before);

    // The 200 by 100 image sits in a 256 by 128 texture, and the full clip is measured against the
    // texture size, not the image size.
    Tando::TRect<int> whole(0, 0, 256, 128);
    Tando::TRect<int> imageSize(0, 0, 200, 100);
    EXPECT_TRUE(Tando::IsFullScreenClip(&whole));
    EXPECT_FALSE(Tando::IsFullScreenClip(&imageSize));

    // Logical row 0 of an image target is the texture's first row.
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(0, 0, 3, 1, kBatchGreen);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    Tando::BindTexture(texture);
    Tando::BindNoTexture();

    screen.SetupDestContext();
    EXPECT_EQ(Tando::LastDrawTarget, 0);
    EXPECT_TRUE(Tando::NoTextureBound);
    Tando::TRect<int> screenRect(0, 0, 1024, 768);
    EXPECT_TRUE(Tando::IsFullScreenClip(&screenRect));
    EXPECT_FALSE(Tando::IsFullScreenClip(&whole));
    EXPECT_FALSE(Tando::IsFullScreenClip(nullptr));

    // The vertices went into the image, not onto the screen.
    EXPECT_EQ(sGL->ReadLogicalPixel(1, 0), kBatchClear);
    before = Tando::gBatchDrawCalls;
    // glReadPixels reads from the current target, so the image has to be selected again first. The
    // batch is empty here, so this switch adds no draw call to the count taken just above.
    offscreen.SetupDestContext();
    EXPECT_EQ(Tando::LastDrawTarget, target.mTargetId);
    Pixel first[3];
    // GL writes raw bytes into the array, which relies on Pixel being four bytes in the order red,
    // green, blue, alpha.
    glReadPixels(0, 0, 3, 1, GL_RGBA, GL_UNSIGNED_BYTE, first);
    for (const Pixel& p : first)
        EXPECT_EQ(p, kBatchGreenPixel);
    Pixel above;
    // The quad is one row high, so the next row must be empty. A vertically flipped target would
    // put the green at the other end of the texture.
    glReadPixels(0, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &above);
    EXPECT_EQ(above, kBatchClear);

    // Back to the screen through the update's switch; a second one does nothing.
    Tando::BeginPrimitive(6, GL_TRIANGLES);
    AddQuad(0, 0, 1, 1, kBatchRed);
    Tando::SwitchToMainContext();
    EXPECT_EQ(Tando::LastDrawTarget, 0);
    EXPECT_EQ(Tando::gBatchDrawCalls, before + 1);
    Tando::SwitchToMainContext();
    EXPECT_EQ(Tando::gBatchDrawCalls, before + 1);
    glDeleteTextures(1, &texture);
}

// ---------------------------------------------------------------------------
// Utilities

TEST(GetClosestPowerOf2Above, IsTheSmallestPowerNotBelowItsArgument)
{
    // Arguments below 1 give 1, the smallest power. At the top, 1 << 30 is the largest power of
    // two an int holds, so INT_MAX gets that although it is smaller than the argument.
    const int cases[][2] = {{-5, 1},
                            {0, 1},
                            {1, 1},
                            {2, 2},
                            {3, 4},
                            {17, 32},
                            {64, 64},
                            {1000, 1024},
                            {(1 << 30), (1 << 30)},
                            {INT_MAX, (1 << 30)}};
    for (const auto& c : cases)
        EXPECT_EQ(Tando::GetClosestPowerOf2Above(c[0]), c[1]) << c[0];
}

// Uses the fixture because the extension list can only be read with a current GL context.
TEST_F(VertexBatchTest, ExtensionsAreFoundOnlyByTheirWholeName)
{
    std::string list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(list.find("GL_OES_framebuffer_object"), std::string::npos);
    EXPECT_TRUE(Tando::IsGLExtensionSupported("GL_OES_framebuffer_object"));
    // This name and the next are a prefix and a suffix of a listed one, so a plain substring
    // search would wrongly accept both.
    EXPECT_FALSE(Tando::IsGLExtensionSupported("GL_OES_framebuffer"));
    EXPECT_FALSE(Tando::IsGLExtensionSupported("OES_framebuffer_object"));
    EXPECT_FALSE(Tando::IsGLExtensionSupported(""));
    EXPECT_FALSE(Tando::IsGLExtensionSupported(nullptr));
    EXPECT_FALSE(Tando::IsGLExtensionSupported("GL_OES_framebuffer_object GL_OES_framebuffer_object"));
    // The last name of the list ends at the end of the text.
    std::string last = list.substr(list.find_last_of(' ', list.find_last_not_of(' ')) + 1);
    // Cuts off trailing spaces. For "A B " the last non-space is at 2 and the space before it at
    // 1, so the step above gives "B " and this leaves "B". With no trailing space, find returns
    // npos and the name stays whole.
    last = last.substr(0, last.find(' '));
    EXPECT_TRUE(Tando::IsGLExtensionSupported(last.c_str())) << last;
}

} // namespace
