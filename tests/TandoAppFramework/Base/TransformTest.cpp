/*
 * Compares a transform that stores its steps lazily with a plain matrix given the same steps.
 * While it can, the transform keeps an angle, a scale, and offsets before and after the rotation;
 * steps that do not fit this form make it complex. GetMatrix builds the matrix when it is stale,
 * and the result has to match the plain one in both forms. The tests also read the public fields,
 * to see which form was chosen and not just that the result is right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "TandoAppFramework/Base/Transform.h"

using Tando::TandoTransform2D;
using Tando::TandoVector2;
using Tando::Transform;

namespace {

void ExpectIdentity(const TandoTransform2D& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(m.m[i][j], i == j ? 1.0f : 0.0f) << i << "," << j;
}

// The lazy form may add up angles before taking sine and cosine, while the plain matrix multiplies
// step by step, so the two can differ by rounding. A tolerance of 0 asks for equality.
void ExpectSameMatrix(const TandoTransform2D& a, const TandoTransform2D& b, float tolerance = 1e-4f)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
}

// One step applied to both the lazy transform and the plain matrix.
struct Step {
    char kind; // 't'ranslate, 's'cale, 'r'otate
    float a;
    float b;
};

// Both objects must start as the identity and get the steps in the same order. Any kind other than
// 't' and 's' is taken as a rotation, which ignores b.
void Apply(const std::vector<Step>& steps, Transform& lazy, TandoTransform2D& eager)
{
    for (const Step& s : steps) {
        switch (s.kind) {
        case 't':
            lazy.Translate(s.a, s.b);
            eager.Translate(s.a, s.b);
            break;
        case 's':
            lazy.Scale(s.a, s.b);
            eager.Scale(s.a, s.b);
            break;
        default:
            lazy.RotateRad(s.a);
            eager.RotateRad(s.a);
            break;
        }
    }
}

} // namespace

TEST(Transform, FreshAndResetTransformsAreTheIdentity)
{
    Transform t;
    EXPECT_FALSE(t.mIsComplex);
    ExpectIdentity(t.GetMatrix());

    // A y scale of -1 does not fit the simple form, so Reset has to undo more than the plain
    // fields.
    t.Scale(1.0f, -1.0f); // becomes complex
    t.Translate(3.0f, 4.0f);
    ASSERT_TRUE(t.mIsComplex);
    t.Reset();
    EXPECT_FALSE(t.mIsComplex);
    EXPECT_FALSE(t.mHasRotation);
    EXPECT_FALSE(t.mHasScale);
    EXPECT_EQ(t.mScaleX, 1.0f);
    EXPECT_EQ(t.mScaleY, 1.0f);
    ExpectIdentity(t.GetMatrix());
}

TEST(Transform, TranslationGoesBeforeOrAfterAPendingRotation)
{
    const float a = 0.7f;
    Transform pre;
    pre.Translate(5.0f, 0.0f);
    pre.RotateRad(a);
    EXPECT_FALSE(pre.mIsComplex);
    // With no rotation pending yet, the offset is stored as one that acts before it; in the second
    // half the rotation comes first and the offset goes to the other pair of fields.
    EXPECT_EQ(pre.mPreOffsetX, 5.0f);
    EXPECT_EQ(pre.mPostOffsetX, 0.0f);
    TandoVector2 p = pre.GetMatrix() * TandoVector2(1.0f, 2.0f);
    // R * (p + (5, 0)) with p = (1, 2)
    EXPECT_NEAR(p.x, 6.0f * std::cos(a) + 2.0f * std::sin(a), 1e-5f);
    EXPECT_NEAR(p.y, -6.0f * std::sin(a) + 2.0f * std::cos(a), 1e-5f);

    Transform post;
    post.RotateRad(a);
    post.Translate(5.0f, 0.0f);
    EXPECT_FALSE(post.mIsComplex);
    EXPECT_EQ(post.mPreOffsetX, 0.0f);
    EXPECT_EQ(post.mPostOffsetX, 5.0f);
    TandoVector2 q = post.GetMatrix() * TandoVector2(1.0f, 2.0f);
    // R * p + (5, 0)
    EXPECT_NEAR(q.x, std::cos(a) + 2.0f * std::sin(a) + 5.0f, 1e-5f);
    EXPECT_NEAR(q.y, -std::sin(a) + 2.0f * std::cos(a), 1e-5f);
}

TEST(Transform, RotationsAddUp)
{
    Transform t;
    t.RotateRad(0.5f);
    t.RotateRad(0.5f);
    EXPECT_FALSE(t.mIsComplex);
    // 0.5 + 0.5 is exact in binary, so the stored angle can be compared without a tolerance.
    EXPECT_EQ(t.mAngle, 1.0f);
}

TEST(Transform, WhichScalesStaySimple)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool complex;
    } cases[] = {
        {"one horizontal mirror", {{'s', -1, 1}}, false},
        {"mirror of a doubled scale", {{'s', 2, 1}, {'s', -0.5f, 1}}, false},
        {"two mirrors", {{'s', -1, 1}, {'s', -1, 1}}, true},
        {"other negative x", {{'s', -2, 1}}, true},
        {"vertical mirror", {{'s', 1, -1}}, true},
        {"scale after a pre offset", {{'t', 3, 0}, {'s', 2, 2}}, true},
        {"offset after a scale", {{'s', 2, 2}, {'t', 3, 0}}, false},
        {"scale after a rotation", {{'r', 0.3f, 0}, {'s', 2, 2}}, true},
        {"rotation after a scale", {{'s', 2, 2}, {'r', 0.3f, 0}}, true},
        {"plain positive scales", {{'s', 2, 3}, {'s', 0.5f, 2}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform t;
        TandoTransform2D m;
        Apply(c.steps, t, m);
        // Of the negative scales in the table, those that end at x = -1 after a single mirror stay
        // simple: 2 * -0.5 = -1 does, -2 does not. Mixing a scale with a rotation, or scaling
        // after a pre offset, makes the transform complex.
        EXPECT_EQ(t.mIsComplex, c.complex);
        // The form is only a matter of storage, so the matrix must agree in the complex cases as
        // well.
        ExpectSameMatrix(t.GetMatrix(), m);
    }

    Transform mirror;
    mirror.Scale(-1.0f, 1.0f);
    EXPECT_TRUE(mirror.mHasScale);
    EXPECT_EQ(mirror.mScaleX, -1.0f);

    Transform offset;
    offset.Scale(2.0f, 2.0f);
    offset.Translate(3.0f, 0.0f);
    EXPECT_EQ(offset.mPostOffsetX, 3.0f);
    EXPECT_EQ(offset.mPreOffsetX, 0.0f);
}

TEST(Transform, ScaleThenRotateIsRotationTimesScale)
{
    const float a = 0.4f;
    Transform t;
    t.Scale(2.0f, 2.0f);
    t.RotateRad(a);
    ASSERT_TRUE(t.mIsComplex);
    const TandoTransform2D& m = t.GetMatrix();
    float c = std::cos(a), s = std::sin(a);
    // The scale acts first, so the product is the rotation times 2. In this rotation the sine is
    // positive at the top right and negative at the bottom left.
    EXPECT_NEAR(m.m[0][0], 2.0f * c, 1e-6f);
    EXPECT_NEAR(m.m[0][1], 2.0f * s, 1e-6f);
    EXPECT_NEAR(m.m[1][0], -2.0f * s, 1e-6f);
    EXPECT_NEAR(m.m[1][1], 2.0f * c, 1e-6f);
}

// The simple form must always mean the same as the plain matrix built by the
// same steps, including steps that follow a post offset.
TEST(Transform, SimpleFormAgreesWithThePlainMatrix)
{
    // The harder rows put a rotation or a scale after a post offset. In r 0.3, t 5, r 0.6 the
    // offset of 5 has to be turned by 0.6 as well, so adding the angles alone would give the wrong
    // place.
    const std::vector<std::vector<Step>> sequences = {
        {{'t', 5, -2}},
        {{'t', 5, -2}, {'t', 1, 1}, {'r', 0.3f, 0}, {'t', 4, 9}},
        {{'r', 0.3f, 0}, {'t', 5, 0}, {'r', 0.6f, 0}},
        {{'t', 2, 3}, {'r', 1.1f, 0}, {'t', -4, 1}, {'r', -2.0f, 0}, {'t', 1, 1}},
        {{'s', 2, 2}, {'t', 3, 0}, {'s', 2, 2}},
        {{'s', 2, 3}, {'t', 3, -1}, {'s', -0.5f, 1}},
        {{'s', -1, 1}, {'t', 7, 2}},
        {{'s', 2, 2}, {'t', 3, 1}, {'r', 0.5f, 0}, {'t', 1, 0}},
        {{'t', 3, 0}, {'s', 2, 2}, {'r', 1.0f, 0}, {'t', 1, 1}},
    };
    for (size_t i = 0; i < sequences.size(); ++i) {
        SCOPED_TRACE(i);
        Transform t;
        TandoTransform2D m;
        Apply(sequences[i], t, m);
        ExpectSameMatrix(t.GetMatrix(), m);
    }
}

TEST(Transform, MatrixIsRebuiltOnlyAfterAChange)
{
    Transform t;
    t.Translate(1.0f, 2.0f);
    // A change only marks the matrix as stale; the next GetMatrix builds it and clears the mark.
    EXPECT_TRUE(t.mMatrixStale);
    const TandoTransform2D& m = t.GetMatrix();
    EXPECT_FALSE(t.mMatrixStale);
    EXPECT_EQ(m.m[0][2], 1.0f);
    EXPECT_EQ(m.m[1][2], 2.0f);
    t.Translate(1.0f, 0.0f);
    EXPECT_TRUE(t.mMatrixStale);
    EXPECT_EQ(t.GetMatrix().m[0][2], 2.0f);
}

TEST(Transform, MakeComplexKeepsTheStepsSoFar)
{
    Transform t;
    t.Translate(4.0f, 0.0f);
    t.RotateRad(0.25f);
    // Held by value: a reference to the transform's own matrix could follow the later steps and
    // make the comparison empty.
    TandoTransform2D before = t.GetMatrix();
    t.MakeComplex();
    t.MakeComplex(); // a second call changes nothing
    EXPECT_TRUE(t.mIsComplex);
    ExpectSameMatrix(t.GetMatrix(), before, 0.0f);
    t.Translate(1.0f, 0.0f);
    // The translation still acts last after the switch to the complex form, so it adds 1 to the x
    // offset and leaves the rotation alone.
    EXPECT_EQ(t.GetMatrix().m[0][2], before.m[0][2] + 1.0f);
}
