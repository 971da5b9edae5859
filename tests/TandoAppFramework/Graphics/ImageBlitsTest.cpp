// The image blits, seen through what they add to the batch.

#include "TandoAppFramework/Graphics/Image.h"

#include "TandoAppFramework/Base/TandoTransform2D.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/TriVertex.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "support/ImageDrawTestSupport.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Tando::Color;
using Tando::Image;
using Tando::TandoTransform2D;
using Tando::TRect;
using TandoTest::BatchVertexF;

namespace {

// Opaque white comes through premultiplication unchanged, so tests using it can look at positions
// and texture coordinates alone.
const Color kWhite(255, 255, 255, 255);

class ImageBlitsTest : public TandoTest::ImageDrawTest {
protected:
    void SetUp() override
    {
        // The base set-up is overridden, so it has to be called by name, and it comes before the
        // image is made.
        TandoTest::ImageDrawTest::SetUp();
        // 256 x 256 fills its texture, so u * 256 and v * 256 are pixels.
        image = TandoTest::MakePatternImage(256, 256);
        // Empties the batch of whatever the set-up added, so that a test can count vertices from 0
        // and find its first quad at index 0.
        Tando::FlushGraphics();
    }

    // Vertex i at (x, y) with the texture at pixel (px, py).
    void ExpectVertex(const std::vector<BatchVertexF>& batch, size_t i, float x, float y, float px, float py)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. It is here to keep
        // the index inside the batch. The exact float comparisons work because dividing by 256 and
        // multiplying back loses nothing.
        ASSERT_LT(i, batch.size());
        EXPECT_EQ(batch[i].x, x) << "vertex " << i;
        EXPECT_EQ(batch[i].y, y) << "vertex " << i;
        EXPECT_EQ(batch[i].u * 256.0f, px) << "vertex " << i;
        EXPECT_EQ(batch[i].v * 256.0f, py) << "vertex " << i;
    }

    // The six vertices of a plain quad (x, y, w, h) showing source pixels
    // left..right, top..bottom.
    void ExpectPlainQuad(const std::vector<BatchVertexF>& batch, size_t first, float x, float y, float w, float h,
                         float left, float top, float right, float bottom)
    {
        ASSERT_GE(batch.size(), first + 6);
        // The quad is two triangles that share the diagonal from top right to bottom left: corners
        // 0, 1, 2 are top left, top right, bottom left, and 3, 4, 5 are top right, bottom left,
        // bottom right. A mirrored texture is checked by passing left greater than right.
        ExpectVertex(batch, first + 0, x, y, left, top);
        ExpectVertex(batch, first + 1, x + w, y, right, top);
        ExpectVertex(batch, first + 2, x, y + h, left, bottom);
        ExpectVertex(batch, first + 3, x + w, y, right, top);
        ExpectVertex(batch, first + 4, x, y + h, left, bottom);
        ExpectVertex(batch, first + 5, x + w, y + h, right, bottom);
    }

    // Asks GL itself, so that mLinearFilter can be compared with the real state of the texture. It
    // binds the texture directly, outside the drawing code, and the tests that call it set
    // NoTextureBound when they are done. Both filters must agree for the single return value to
    // mean anything.
    GLint TextureFilter()
    {
        glBindTexture(GL_TEXTURE_2D, image->mTexture);
        GLint minFilter = 0;
        GLint magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, magFilter);
        return minFilter;
    }

    std::unique_ptr<Image> image;
};

TEST_F(ImageBlitsTest, BltAddsAPlainQuadUnclipped)
{
    // Alpha 0 adds no vertices, so the quad checked below still starts at index 0.
    image->Blt(10, 20, TRect<int>(5, 6, 30, 40), Color(255, 255, 255, 0), 0);
    EXPECT_EQ(Tando::VertexCount, 0);

    // Plain blits do not clip: a quad off the screen still adds six vertices.
    image->Blt(-100, -50, TRect<int>(5, 6, 30, 40), Color(255, 255, 255, 128), 0);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    ExpectPlainQuad(batch, 0, -100, -50, 30, 40, 5, 6, 35, 46);
    // Premultiplied, white at alpha 128 has 255 * 128 / 255 = 128 = 0x80 in each channel, the
    // alpha included.
    EXPECT_EQ(batch[0].color, 0x80808080u); // premultiplied
}

TEST_F(ImageBlitsTest, BltFKeepsTheFractionOfThePosition)
{
    image->BltF(10.5f, 20.25f, TRect<int>(0, 0, 8, 8), kWhite, 0);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ExpectPlainQuad(batch, 0, 10.5f, 20.25f, 8, 8, 0, 0, 8, 8);
}

TEST_F(ImageBlitsTest, BltMirrorSwapsTheTextureWithoutATransform)
{
    // The corners stay where a plain Blt puts them; the texture runs from 35 down to 5 instead.
    image->BltMirror(10, 20, TRect<int>(5, 6, 30, 40), kWhite, 0);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ExpectPlainQuad(batch, 0, 10, 20, 30, 40, 35, 6, 5, 46);
}

TEST_F(ImageBlitsTest, BltMirrorUnderATransformMirrorsTheCorners)
{
    TandoTransform2D identity;
    // The identity moves nothing, so any difference from the test above comes from the stack no
    // longer being empty. The picture is the same, but here x is swapped between 10 and 10 + 30 =
    // 40 while the texture coordinates stay in order.
    Tando::gTransformStack.push_back(identity);
    image->BltMirror(10, 20, TRect<int>(5, 6, 30, 40), kWhite, 0);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // Corner (0, 0) of the source lands on the right; the coordinates keep
    // their order.
    ExpectVertex(batch, 0, 40, 20, 5, 6);
    ExpectVertex(batch, 1, 10, 20, 35, 6);
    ExpectVertex(batch, 2, 40, 60, 5, 46);
    ExpectVertex(batch, 5, 10, 60, 35, 46);
}

TEST_F(ImageBlitsTest, BltUnderATransformGoesThroughIt)
{
    TandoTransform2D move;
    move.Translate(100, 50);
    Tando::gTransformStack.push_back(move);
    image->Blt(10, 20, TRect<int>(0, 0, 16, 8), kWhite, 0);
    ExpectPlainQuad(TandoTest::ReadBatch(), 0, 110, 70, 16, 8, 0, 0, 16, 8);
}

TEST_F(ImageBlitsTest, StretchBltScalesIntoTheDestination)
{
    TRect<int> screen(0, 0, 1024, 768);
    // The source of 20 x 30 fills 40 x 60, twice its size, and its far texture corner is 8 + 20 =
    // 28, 4 + 30 = 34. The last two arguments are fast and mirror.
    image->StretchBlt(TRect<int>(10, 20, 40, 60), TRect<int>(8, 4, 20, 30), screen, kWhite, 0, false, false);
    ExpectPlainQuad(TandoTest::ReadBatch(), 0, 10, 20, 40, 60, 8, 4, 28, 34);
    Tando::FlushGraphics();

    // Mirroring here swaps the corners even with an empty stack, unlike BltMirror: the first
    // vertex sits at 10 + 40 = 50 with the left edge of the texture.
    image->StretchBlt(TRect<int>(10, 20, 40, 60), TRect<int>(8, 4, 20, 30), screen, kWhite, 0, false, true);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ExpectVertex(batch, 0, 50, 20, 8, 4);
    ExpectVertex(batch, 5, 10, 80, 28, 34);
}

TEST_F(ImageBlitsTest, StretchBltOfAnEmptySourceDrawsNothing)
{
    TRect<int> screen(0, 0, 1024, 768);
    // A source side of 0 gives no scale to stretch by, as 40 / 0 shows, so the call has to return
    // before dividing. The third call has a good source and is dropped for its zero alpha.
    image->StretchBlt(TRect<int>(10, 20, 40, 60), TRect<int>(8, 4, 0, 30), screen, kWhite, 0, false, false);
    image->StretchBlt(TRect<int>(10, 20, 40, 60), TRect<int>(8, 4, 10, 0), screen, kWhite, 0, false, false);
    image->StretchBlt(TRect<int>(10, 20, 40, 60), TRect<int>(8, 4, 10, 10), screen, Color(0, 0, 0, 0), 0, false, false);
    EXPECT_EQ(Tando::VertexCount, 0);
}

TEST_F(ImageBlitsTest, FastStretchSamplesNearestAndRotationLinear)
{
    TRect<int> screen(0, 0, 1024, 768);
    TRect<int> src(0, 0, 10, 10);
    image->StretchBlt(TRect<int>(0, 0, 20, 20), src, screen, kWhite, 0, true, false);
    EXPECT_FALSE(image->mLinearFilter);
    EXPECT_EQ(TextureFilter(), GL_NEAREST);

    // The fast stretch before it left the texture at nearest, so a linear result here shows that
    // the rotation changed the filter.
    image->BltRotated(50, 50, src, screen, kWhite, 0, 0.3, 5, 5, false);
    EXPECT_TRUE(image->mLinearFilter);
    EXPECT_EQ(TextureFilter(), GL_LINEAR);

    // Sets nearest again on purpose. Otherwise the linear filter left by the rotation would make
    // the next check pass even if the plain stretch changed nothing.
    image->StretchBlt(TRect<int>(0, 0, 20, 20), src, screen, kWhite, 0, true, false);
    image->StretchBlt(TRect<int>(0, 0, 20, 20), src, screen, kWhite, 0, false, false);
    EXPECT_TRUE(image->mLinearFilter);
    EXPECT_EQ(TextureFilter(), GL_LINEAR);
    Tando::NoTextureBound = true;
}

TEST_F(ImageBlitsTest, FastBltAsksForTheImagesOwnFilter)
{
    // The sub-image draws from its parent's texture. The two flags are set to opposite values so
    // that it is visible whose filter wins: the sub-image's, which is then written to the parent.
    // Its pixel 0 is the parent's pixel 10, so 0..20 becomes 10..30.
    Image sub(image.get(), 10, 10, 20, 20);
    sub.mLinearFilter = false;
    image->mLinearFilter = true;
    sub.Blt(0, 0, TRect<int>(0, 0, 20, 20), kWhite, 0);
    EXPECT_FALSE(image->mLinearFilter);
    EXPECT_EQ(TextureFilter(), GL_NEAREST);
    // The sub-image's rectangle of the parent's texture.
    ExpectPlainQuad(TandoTest::ReadBatch(), 0, 0, 0, 20, 20, 10, 10, 30, 30);
    Tando::NoTextureBound = true;
}

TEST_F(ImageBlitsTest, TransformedQuadInsideTheClipIsNotCut)
{
    TRect<int> clip(0, 0, 100, 100);
    TandoTransform2D t;
    // The offset is added to the matrix: 10 + 0.875 + 89 = 99.875 across and 20 + 0.875 + 79 =
    // 99.875 down. As no corner reaches 100, the vertices keep the order of a plain quad.
    t.Translate(10, 20);
    // The far corner (99.875, 99.875) is the last point inside.
    image->TexBltTransformed(t, TRect<int>(0, 0, 89, 79), kWhite, 0, true, &clip, 0.875f, 0.875f, false);
    ExpectPlainQuad(TandoTest::ReadBatch(), 0, 10.875f, 20.875f, 89, 79, 0, 0, 89, 79);
}

TEST_F(ImageBlitsTest, ACornerOnTheRightEdgeIsCut)
{
    TRect<int> clip(0, 0, 100, 100);
    TandoTransform2D t;
    t.Translate(10, 20);
    // 10 + 90 = 100 equals the right edge, which already counts as outside, so the quad goes
    // through the clipper. The outline does not change; the vertex order is what shows which path
    // was taken.
    image->TexBltTransformed(t, TRect<int>(0, 0, 90, 20), kWhite, 0, true, &clip, 0, 0, false);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    // Same outline, drawn as the clipper's fan around the corners (10, 20),
    // (100, 20), (100, 40), (10, 40): the plain quad's third vertex would be
    // (10, 40).
    ASSERT_EQ(batch.size(), 6u);
    ExpectVertex(batch, 0, 10, 20, 0, 0);
    ExpectVertex(batch, 1, 100, 20, 90, 0);
    ExpectVertex(batch, 2, 100, 40, 90, 20);
    ExpectVertex(batch, 3, 10, 20, 0, 0);
    ExpectVertex(batch, 4, 100, 40, 90, 20);
    ExpectVertex(batch, 5, 10, 40, 0, 20);
}

TEST_F(ImageBlitsTest, TransformedQuadOutsideTheClipDrawsNothing)
{
    TRect<int> clip(0, 0, 100, 100);
    TandoTransform2D t;
    // The left edge at 150 is beyond the clip's right edge at 100, so clipping leaves no corners
    // and no triangles.
    t.Translate(150, 20);
    image->TexBltTransformed(t, TRect<int>(0, 0, 20, 20), kWhite, 0, true, &clip, 0, 0, false);
    EXPECT_EQ(Tando::VertexCount, 0);
}

TEST_F(ImageBlitsTest, NoClipOrTheWholeScreenClipsOnlyAtTheWideRectangle)
{
    TandoTransform2D t;
    // The quad spans y 4000 to 4080, far below the screen but still inside the wide rectangle. An
    // ordinary clip of screen size would have removed it.
    t.Translate(-500, 4000);
    image->TexBltTransformed(t, TRect<int>(0, 0, 90, 80), kWhite, 0, true, nullptr, 0, 0, false);
    ExpectPlainQuad(TandoTest::ReadBatch(), 0, -500, 4000, 90, 80, 0, 0, 90, 80);
    Tando::FlushGraphics();

    // Must equal the current logical size of the render target, because that is what makes the
    // clip count as no clip at all.
    TRect<int> screen(0, 0, Tando::CurrentRenderTargetLogicalWidth, Tando::CurrentRenderTargetLogicalHeight);
    image->TexBltTransformed(t, TRect<int>(0, 0, 90, 80), kWhite, 0, true, &screen, 0, 0, false);
    ExpectPlainQuad(TandoTest::ReadBatch(), 0, -500, 4000, 90, 80, 0, 0, 90, 80);
    Tando::FlushGraphics();

    // Past the wide rectangle the quad is cut.
    t.Translate(0, 50);
    // The bottom edge is now at 4050 + 80 = 4130. Only one side is cut off, so four corners
    // remain, and with them six vertices.
    image->TexBltTransformed(t, TRect<int>(0, 0, 90, 80), kWhite, 0, true, nullptr, 0, 0, false);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    for (const BatchVertexF& v : batch)
        EXPECT_LE(v.y, 4094.0f);
}

TEST_F(ImageBlitsTest, QuadRotatedAnEighthTurnBecomesAnOctagon)
{
    // A 100 x 100 square turned 45 degrees about its centre (200, 200) reaches
    // 70.7 pixels out along the axes; a clip 60 pixels out cuts all corners.
    TRect<int> clip(140, 140, 120, 120);
    // The centre is 150 + 50 = 200 on both axes, and the clip runs from 140 to 260. Each cut
    // corner turns into two, giving eight. A fan over n corners has n - 2 triangles, so 6 * 3 = 18
    // vertices.
    image->BltRotated(150, 150, TRect<int>(0, 0, 100, 100), clip, kWhite, 0, M_PI / 4, 50, 50, false);
    EXPECT_EQ(Tando::VertexCount, 18);
}

TEST_F(ImageBlitsTest, RotationTurnsAboutTheCentre)
{
    TRect<int> clip(0, 0, 1024, 768);
    // A quarter turn of a 40 x 20 quad about (20, 10) from its top-left (100, 100).
    image->BltRotated(100, 100, TRect<int>(0, 0, 40, 20), clip, kWhite, 0, M_PI / 2, 20, 10, false);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // Counter-clockwise on the screen: the top-left corner goes to the
    // bottom-left, (110, 130) (to within the batch's 1/8 pixel).
    EXPECT_NEAR(batch[0].x, 110.0f, 0.125f);
    EXPECT_NEAR(batch[0].y, 130.0f, 0.125f);
    // The top-right corner goes to the top-left.
    EXPECT_NEAR(batch[1].x, 110.0f, 0.125f);
    EXPECT_NEAR(batch[1].y, 90.0f, 0.125f);
    EXPECT_NEAR(batch[5].x, 130.0f, 0.125f);
    EXPECT_NEAR(batch[5].y, 90.0f, 0.125f);
}

TEST_F(ImageBlitsTest, BltMatrixActsAboutTheSourceCentre)
{
    TRect<int> clip(0, 0, 1024, 768);
    TandoTransform2D twice;
    twice.Scale(2, 2);
    // The position is where the centre of the source goes, not its top-left corner. 40 x 20
    // doubled is 80 x 40, so the quad starts at 300 - 40 = 260, 200 - 20 = 180.
    image->BltMatrix(300, 200, twice, clip, kWhite, 0, TRect<int>(10, 10, 40, 20), false);
    ExpectPlainQuad(TandoTest::ReadBatch(), 0, 260, 180, 80, 40, 10, 10, 50, 30);
    EXPECT_FALSE(image->mLinearFilter);
    Tando::NoTextureBound = true;
}

// Every corner lands at S x Translate(x, y) x M x C x P, with or without an
// offset, with or without the stack.
TEST_F(ImageBlitsTest, TransformedBlitComposesTheStack)
{
    // Calls on a matrix apply in the order they are made: s doubles x first and then adds 100, so
    // 25 becomes 150. The opposite order would give 250.
    TandoTransform2D s;
    s.Scale(2, 1);
    s.Translate(100, 0);
    TandoTransform2D m;
    m.Translate(5, 6);
    TRect<int> clip(0, 0, 1024, 768);
    TRect<int> src(0, 0, 20, 10);

    // Corner (0, 0) centred: C gives (-10, -5); M: (-5, 1); (x, y) = (30, 40):
    // (25, 41); S: (150, 41).
    for (bool withOffset : {true, false}) {
        // Each pass needs a stack holding s alone and an empty batch, or the second would be
        // transformed twice and read the vertices of the first.
        Tando::gTransformStack.clear();
        Tando::gTransformStack.push_back(s);
        Tando::FlushGraphics();
        if (withOffset) {
            image->BltTransformed(&clip, kWhite, 0, src, m, true, 30, 40, true);
        } else {
            // The offset is put into the matrix after m, where the call itself would apply it. The
            // far corner checks both ways: (10, 5), then (15, 11), then (45, 51), then x 2 * 45 +
            // 100 = 190.
            TandoTransform2D m2 = m;
            m2.Translate(30, 40);
            image->BltTransformed(&clip, kWhite, 0, src, m2, true, 0, 0, true);
        }
        std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
        ASSERT_EQ(batch.size(), 6u);
        ExpectVertex(batch, 0, 150, 41, 0, 0);
        ExpectVertex(batch, 5, 190, 51, 20, 10);
    }

    // With an empty stack the offset is added after the matrix.
    Tando::gTransformStack.clear();
    Tando::FlushGraphics();
    image->BltTransformed(&clip, kWhite, 0, src, m, true, 30, 40, true);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ExpectVertex(batch, 0, 25, 41, 0, 0);
}

TEST_F(ImageBlitsTest, ZeroAlphaDrawsNothingInEveryTransformedBlit)
{
    TRect<int> clip(0, 0, 1024, 768);
    TRect<int> src(0, 0, 10, 10);
    // Red, green and blue stay at 255, so it is the alpha alone that makes these calls return
    // early.
    Color clear(255, 255, 255, 0);
    TandoTransform2D t;
    image->BltF(1, 1, src, clear, 0);
    image->BltMirror(1, 1, src, clear, 0);
    image->BltRotated(1, 1, src, clip, clear, 0, 1.0, 0, 0, false);
    image->BltMatrix(1, 1, t, clip, clear, 0, src, true);
    image->BltTransformed(&clip, clear, 0, src, t, true, 0, 0, false);
    EXPECT_EQ(Tando::VertexCount, 0);
}

TEST_F(ImageBlitsTest, TexturedTriangles)
{
    TRect<int> clip(0, 0, 10, 10);
    // With a count of 0 the null pointer must not be read.
    image->BltTrianglesTex(nullptr, 0, clip, kWhite, 0, 0, 0, true);
    EXPECT_EQ(Tando::VertexCount, 0);

    Tando::TriVertex tris[2][3] = {
        {Tando::TriVertex(0, 0, 0, 0), Tando::TriVertex(100, 0, 0.5f, 0), Tando::TriVertex(0, 100, 0, 0.5f)},
        {Tando::TriVertex(500, 500, 1, 1), Tando::TriVertex(600, 500, 0.25f, 1), Tando::TriVertex(500, 600, 1, 0.25f)},
    };
    // A vertex colour of 0 stands for the colour of the call, as in the first triangle. This one
    // has red set but alpha 0, so it is not 0 and is taken as opaque.
    tris[1][0].color = 0x00FF0000u; // alpha 0 reads as opaque red
    tris[1][1].color = 0x80FFFFFFu;
    image->BltTrianglesTex(tris, 2, clip, Color(0, 0, 255, 255), 0, 5, 7, true);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // Neither clipped nor transformed; offset; fractions of the image.
    ExpectVertex(batch, 1, 105, 7, 128, 0);
    ExpectVertex(batch, 3, 505, 507, 256, 256);
    EXPECT_EQ(batch[0].color, 0xFFFF0000u); // the call's colour, premultiplied
    // The batch keeps red in the lowest byte, the reverse of the vertex colour: 0x00FF0000 arrives
    // as 0xFF0000FF. The call's blue ends up in the third byte, as 0xFFFF0000.
    EXPECT_EQ(batch[3].color, 0xFF0000FFu);
    EXPECT_EQ(batch[4].color, 0x80808080u);
    EXPECT_EQ(batch[5].color, 0xFFFF0000u);
}

} // namespace
