/*
 * Shapes a four-cornered block, whose inner and outer sides are arcs or straight lines, from an
 * angle, a sweep, an inner radius and a width. InitFromParams turns those numbers into an outline,
 * notes where the corners landed and passes the points on to become a polygon. Drawing makes a
 * textured triangle strip from the same points and corner indexes, and reuses its placed vertices
 * until the block has moved or turned. Editing changes the parameters and rebuilds, and for an
 * anchored block the result is shifted so that the held edge stays put. Saving and copying must
 * agree on which parameters are left out and what they then become.
 */
#include "Galvor/Objects/Brick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

namespace {

// Straight sides whose ends nearly line up are made exactly upright or level.
const float SNAP = 0.01f;
// Type 5's inner side is no longer than this.
const float MAX_BLOCK_LENGTH = 600.0f;

// Screen y grows downwards, hence the negated sine: an angle of 90 degrees points up, and the
// default -90 with radius 35 gives (0, 35).
TandoVector2 PolarPoint(float r, float a)
{
    float s, c;
    StableSinCos(a, s, c);
    return TandoVector2(r * c, -r * s);
}

TandoVector2 Direction(float a)
{
    float s, c;
    StableSinCos(a, s, c);
    return TandoVector2(c, -s);
}

// Moves b to match a, on one axis at most: (10, 0) and (10.004, 20) end up sharing x = 10.
void Snap(const TandoVector2& a, TandoVector2& b)
{
    if (std::fabs(a.x - b.x) < SNAP)
        b.x = a.x;
    else if (std::fabs(a.y - b.y) < SNAP)
        b.y = a.y;
}

} // namespace

Brick::Brick()
    : mInnerRadius(35.0f),
      mSweep(30.0f),
      mLeftAngle(0.0f),
      mRightAngle(0.0f),
      mWidth(20.0f),
      mAngle(-90.0f),
      mOffsetX(0.0f),
      mOffsetY(0.0f),
      mSubdivisions(2),
      mBrickType(0),
      mCornerIndex{0, 0, 0, 0},
      mFlipTexture(false),
      mAnchoredStart(false),
      mAnchoredEnd(false),
      mVertBoxMinX(0.0f),
      mVertBoxMinY(0.0f),
      mVertBoxW(0.0f),
      mVertBoxH(0.0f),
      mLastDrawX(-1.0f),
      mLastDrawY(-1.0f),
      mNumVerts(0),
      mLastDrawAngle(-32767.0f),
      mLastDrawZoomed(false)
{
}

Brick::~Brick() {}

int Brick::GetClass()
{
    return 6;
}

bool Brick::EditGetSetValHook(const std::string&, bool)
{
    return false;
}

void Brick::EditReloadImage() {}

void Brick::ZidChangedHook(bool) {}

void Brick::DrawShadow(Graphics*) {}

// The type picks which sides are arcs: 0 both, 1 and 2 the outer, 3 and 4 the inner, 5 neither.
// Points run along the inner side from end to start, then along the outer from start to end, and
// close on the first. mCornerIndex therefore holds inner start, outer start, inner end and outer
// end, in that order, which GetCorners, BuildStrip and CommonAttach rely on.
void Brick::InitFromParams()
{
    int type = mBrickType;
    if (type == 5 && mInnerRadius > MAX_BLOCK_LENGTH)
        mInnerRadius = MAX_BLOCK_LENGTH;
    int n = type == 5 ? 0 : std::max(mSubdivisions, 0);
    bool innerArc = type == 0 || type == 3 || type == 4;
    bool outerArc = type == 0 || type == 1 || type == 2;

    float a0 = DegToRad(mAngle);
    float aS = DegToRad(mAngle - mSweep / 2.0f);
    float aE = DegToRad(mAngle + mSweep / 2.0f);
    float r1 = mInnerRadius;
    float r2 = mInnerRadius + mWidth;
    TandoVector2 d = Direction(a0);

    // Four corners and the closing point, plus n for each arc: type 0 with 2 subdivisions needs 9.
    size_t count = 5 + (innerArc ? n : 0) + (outerArc ? n : 0);
    mPoints.resize(count);
    size_t next = 0;

    TandoVector2 innerMid;
    TandoVector2 blockC, blockH;
    if (type == 5) {
        float s, c;
        StableSinCos(a0, s, c);
        // For a block, mInnerRadius is both the distance to the inner side and that side's length.
        // blockH is half the side, at right angles to the block's direction.
        blockC = PolarPoint(r1, a0);
        blockH = TandoVector2(r1 * s / 2.0f, r1 * c / 2.0f);
    }
    TandoVector2 innerA, innerB;
    if (innerArc) {
        size_t first = next;
        mCornerIndex[2] = static_cast<int>(next);
        mPoints[next++] = PolarPoint(r1, aE);
        for (int i = 0; i < n; ++i) {
            // With n = 2 and a sweep of 30 the points lie 10 degrees apart, at +15, +5, -5 and -15
            // from the middle angle.
            float t = static_cast<float>(i + 1) / static_cast<float>(n + 1);
            mPoints[next++] = PolarPoint(r1, t * aS + (1.0f - t) * aE);
        }
        mCornerIndex[0] = static_cast<int>(next);
        mPoints[next++] = PolarPoint(r1, aS);
        // An odd n has one middle point, taken twice; an even n averages the two beside the
        // middle. With n = 2 those are points 1 and 2, with n = 1 it is point 1 both times.
        innerMid = (mPoints[first + (n + 1) / 2] + mPoints[first + (n + 2) / 2]) / 2.0f;
    } else {
        if (type == 1) {
            innerA = PolarPoint(r1, aS);
            innerB = PolarPoint(r1, aE);
        } else if (type == 2) {
            // Setting back along d, not along each radius, makes the two ends parallel; type 1
            // keeps them radial.
            innerA = PolarPoint(r2, aS) - d * mWidth;
            innerB = PolarPoint(r2, aE) - d * mWidth;
        } else {
            innerA = blockC + blockH;
            innerB = blockC - blockH;
        }
        Snap(innerA, innerB);
        mCornerIndex[2] = static_cast<int>(next);
        mPoints[next++] = innerB;
        mCornerIndex[0] = static_cast<int>(next);
        mPoints[next++] = innerA;
        innerMid = (innerA + innerB) / 2.0f;
    }

    TandoVector2 outerMid;
    if (outerArc) {
        size_t first = next;
        mCornerIndex[1] = static_cast<int>(next);
        mPoints[next++] = PolarPoint(r2, aS);
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>(i + 1) / static_cast<float>(n + 1);
            mPoints[next++] = PolarPoint(r2, (1.0f - t) * aS + t * aE);
        }
        mCornerIndex[3] = static_cast<int>(next);
        mPoints[next++] = PolarPoint(r2, aE);
        outerMid = (mPoints[first + (n + 1) / 2] + mPoints[first + (n + 2) / 2]) / 2.0f;
    } else {
        TandoVector2 a, b;
        if (type == 3) {
            a = PolarPoint(r2, aS);
            b = PolarPoint(r2, aE);
        } else if (type == 4) {
            a = PolarPoint(r1, aS) + d * mWidth;
            b = PolarPoint(r1, aE) + d * mWidth;
        } else {
            a = innerA + Direction(DegToRad(mAngle + mLeftAngle)) * mWidth;
            b = innerB + Direction(DegToRad(mAngle + mRightAngle)) * mWidth;
        }
        Snap(a, b);
        mCornerIndex[1] = static_cast<int>(next);
        mPoints[next++] = a;
        mCornerIndex[3] = static_cast<int>(next);
        mPoints[next++] = b;
        outerMid = (a + b) / 2.0f;
    }
    mPoints[next] = mPoints[0];

    // The local origin goes halfway between the middles of the two sides, then shifts by the
    // offsets. The loop takes in the closing point, so the outline stays shut.
    TandoVector2 m = (innerMid + outerMid) / 2.0f + TandoVector2(mOffsetX, mOffsetY);
    for (TandoVector2& p : mPoints)
        p -= m;
    InitFromPoints();
}

bool Brick::GetCorners(TandoVector2* out)
{
    // Corners are read as line starts, line i being taken to begin at point i, so the lines must
    // exist first. An index that does not fit gives false, with out perhaps partly filled.
    EnsureLines();
    for (int i = 0; i < 4; ++i) {
        int index = mCornerIndex[i];
        if (index < 0 || static_cast<size_t>(index) >= mLines.size())
            return false;
        out[i] = TandoVector2(mLines[index]->mX1, mLines[index]->mY1);
    }
    return true;
}

void Brick::BuildStrip(int w, int h)
{
    float fw = static_cast<float>(w);
    float fh = static_cast<float>(h);
    // Texture coordinates stay one texel inside the image: a height of 32 gives 1/32 and 31/32.
    float innerV = 1.0f / fh;
    float outerV = (fh - 1.0f) / fh;
    if (mFlipTexture)
        std::swap(innerV, outerV);
    // Inner indexes count down and outer ones up, because the outline runs round the brick. The
    // signed steps make both sides run from start to end.
    int innerCount = std::abs(mCornerIndex[2] - mCornerIndex[0]) + 1;
    int outerCount = std::abs(mCornerIndex[3] - mCornerIndex[1]) + 1;
    int innerStep = mCornerIndex[2] > mCornerIndex[0] ? 1 : -1;
    int outerStep = mCornerIndex[3] > mCornerIndex[1] ? 1 : -1;
    int steps = std::max(innerCount, outerCount);
    mBaseVerts.assign(static_cast<size_t>(steps) * 2, TriVertex(0.0f, 0.0f, 0.0f, 0.0f));
    mNumVerts = 0;
    int pointCount = static_cast<int>(mPoints.size());
    auto u = [fw](int index, int first, int count) {
        float f = count > 1 ? static_cast<float>(std::abs(index - first)) / static_cast<float>(count - 1) : 0.0f;
        return f * (fw - 1.0f) / fw + (1.0f - f) / fw;
    };
    for (int i = 0; i < steps; ++i) {
        int inner, outer;
        // The side with fewer points repeats them. For type 1 with 2 subdivisions, 2 inner points
        // meet 4 outer ones and the inner indexes go 1, 1, 0, 0. In the first branch steps - 1
        // cannot be zero, as innerCount is at least 2 there.
        if (innerCount > outerCount) {
            inner = mCornerIndex[0] + innerStep * i;
            outer = mCornerIndex[1] + (outerStep * i * outerCount) / (steps - 1);
        } else if (innerCount < outerCount) {
            inner = mCornerIndex[0] + (innerStep * i * innerCount) / steps;
            outer = mCornerIndex[1] + outerStep * i;
        } else {
            inner = mCornerIndex[0] + innerStep * i;
            outer = mCornerIndex[1] + outerStep * i;
        }
        // The uneven case may step onto the closing point; never past the list.
        inner = ClampRange(inner, 0, pointCount - 1);
        outer = ClampRange(outer, 0, pointCount - 1);
        const TandoVector2& pi = mPoints[static_cast<size_t>(inner)];
        const TandoVector2& po = mPoints[static_cast<size_t>(outer)];
        // Inner and outer vertices alternate, so three neighbours in the list form a triangle in
        // DrawBrick.
        mBaseVerts[static_cast<size_t>(mNumVerts++)] =
            TriVertex(pi.x, pi.y, u(inner, mCornerIndex[0], innerCount), innerV);
        mBaseVerts[static_cast<size_t>(mNumVerts++)] =
            TriVertex(po.x, po.y, u(outer, mCornerIndex[1], outerCount), outerV);
    }
    float minX = 32767.0f, minY = 32767.0f, maxX = -32767.0f, maxY = -32767.0f;
    for (int i = 0; i < mNumVerts; ++i) {
        const TriVertex& v = mBaseVerts[static_cast<size_t>(i)];
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    mImageDX = (minX + maxX) / 2.0f;
    mImageDY = (minY + maxY) / 2.0f;
    mVertBoxMinX = minX - 1.0f;
    mVertBoxMinY = minY - 1.0f;
    mVertBoxW = maxX - minX + 1.0f;
    mVertBoxH = maxY - minY + 1.0f;
    mDrawVerts = mBaseVerts;
}

void Brick::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    SyncCommon(sync, sync.GetSyncType() == 3);
    bool reading = sync.GetReader() != nullptr;
    // What the record omits keeps the value it had, so these are set to known values first. The
    // flags worked out below are overwritten when reading.
    if (reading) {
        mBrickType = 0;
        mSubdivisions = 1;
        mWidth = 20.0f;
        mOffsetX = 0.0f;
        mOffsetY = 0.0f;
    }
    bool hasType = mBrickType != 0;
    bool hasSubdivisions = mSubdivisions != 2 && mBrickType != 5;
    bool hasSweep = mBrickType != 5;
    bool hasLeft = mLeftAngle != 0.0f;
    bool hasRight = mRightAngle != 0.0f;
    bool hasWidth = mWidth != 20.0f;
    bool hasOffsetX = mOffsetX != 0.0f;
    bool hasOffsetY = mOffsetY != 0.0f;
    // The order of the flags, and of the values after them, is the record's layout; changing
    // either makes existing records read wrongly.
    sync.SyncBoolBit(mAnchoredStart);
    sync.SyncBoolBit(mAnchoredEnd);
    sync.SyncBoolBit(hasType);
    sync.SyncBoolBit(hasSubdivisions);
    sync.SyncBoolBit(hasSweep);
    sync.SyncBoolBit(hasLeft);
    sync.SyncBoolBit(hasRight);
    sync.SyncBoolBit(hasWidth);
    sync.EndBit();
    sync.SyncBoolBit(hasOffsetX);
    sync.SyncBoolBit(hasOffsetY);
    sync.SyncBoolBit(mFlipTexture);
    sync.EndBit();
    if (hasOffsetX)
        sync.SyncFloat(mOffsetX);
    if (hasOffsetY)
        sync.SyncFloat(mOffsetY);
    if (hasType)
        sync.SyncByte(mBrickType);
    if (hasSubdivisions)
        sync.SyncByte(mSubdivisions);
    if (hasLeft)
        sync.SyncFloat(mLeftAngle);
    if (hasRight) {
        // Stored twice in a row; level files carry both copies.
        sync.SyncFloat(mRightAngle);
        sync.SyncFloat(mRightAngle);
    }
    if (hasSweep)
        sync.SyncFloat(mSweep);
    if (hasWidth)
        sync.SyncFloat(mWidth);
    sync.SyncFloat(mInnerRadius);
    sync.SyncFloat(mAngle);
    if (reading)
        JudgeParams();
    for (int& index : mCornerIndex)
        sync.SyncByte(index);
    // Rebuilding replaces the corner indexes just read. Sync type 3 skips it and keeps them.
    if (reading && sync.GetSyncType() != 3)
        InitFromParams();
}

// Has to give what writing and reading through SyncState would give, without a stream, so a change
// to one belongs in the other.
void Brick::CopyRecordOf(Brick& from, ObjectCopier& copier)
{
    PhysObj::CopyRecordOf(from, copier);
    CopyCommonOf(from, copier);
    // What the record leaves out reads back as the reader's defaults, or as
    // made.
    mBrickType = from.mBrickType & 0xFF;
    // 2 is left out of the record and the reader starts from 1, so 2 copies as 1 while 4 copies as
    // 4.
    mSubdivisions = from.mSubdivisions != 2 && from.mBrickType != 5 ? from.mSubdivisions & 0xFF : 1;
    if (from.mBrickType != 5)
        mSweep = from.mSweep;
    // The tests turn negative zero into plain zero, as leaving it out of the record does.
    mLeftAngle = from.mLeftAngle != 0.0f ? from.mLeftAngle : 0.0f;
    mRightAngle = from.mRightAngle != 0.0f ? from.mRightAngle : 0.0f;
    mWidth = from.mWidth != 20.0f ? from.mWidth : 20.0f;
    mOffsetX = from.mOffsetX != 0.0f ? from.mOffsetX : 0.0f;
    mOffsetY = from.mOffsetY != 0.0f ? from.mOffsetY : 0.0f;
    mAnchoredStart = from.mAnchoredStart;
    mAnchoredEnd = from.mAnchoredEnd;
    mFlipTexture = from.mFlipTexture;
    mInnerRadius = from.mInnerRadius;
    mAngle = from.mAngle;
    JudgeParams();
    for (int i = 0; i < 4; ++i)
        mCornerIndex[i] = from.mCornerIndex[i] & 0xFF;
}

// The angles in degrees; the offsets move the arc from the centre.
void Brick::JudgeParams() const
{
    ObjectBounds::JudgePlace(mOffsetX, "brick's offset x");
    ObjectBounds::JudgePlace(mOffsetY, "brick's offset y");
    ObjectBounds::JudgeAngle(mLeftAngle, "brick's left angle");
    ObjectBounds::JudgeAngle(mRightAngle, "brick's right angle");
    ObjectBounds::JudgeAngle(mSweep, "brick's sweep");
    ObjectBounds::JudgeSize(mWidth, "brick's width");
    ObjectBounds::JudgeSize(mInnerRadius, "brick's inner radius");
    ObjectBounds::JudgeAngle(mAngle, "brick's angle");
}

// ---- drawing -------------------------------------------------------------------

namespace {

const int BRICK_IMAGES[9] = {85, 86, 87, 88, 89, 90, 91, 92, -1};
const int BRICK_IMAGES_COLORBLIND[9] = {93, 94, 95, 96, 97, 98, 99, 100, -1};

} // namespace

Image* Brick::GetBrickImage(int index)
{
    if (!mZidInfo || index < 0 || index >= 8)
        return nullptr;
    const int* table = GetGameServices().mColorblind ? BRICK_IMAGES_COLORBLIND : BRICK_IMAGES;
    return GetImageById(table[index]);
}

void Brick::ConfigureBrick(int index)
{
    Image* image = GetBrickImage(index);
    // Without an image a strip not yet built stays unbuilt, and the next draw tries again.
    if (!image)
        return;
    BuildStrip(image->GetWidth(), image->GetHeight());
}

void Brick::Draw(Graphics* g)
{
    if (mZidInfo)
        mZidInfo->DrawBrick(this, g, false);
    else
        Poly::Draw(g);
}

void Brick::DrawBrick(Graphics* g, int index)
{
    // The board's zoom scales the whole drawing, so the corners are cached
    // at the unzoomed scale.
    const bool zoomed = false;
    if (mNumVerts == 0)
        ConfigureBrick(index);
    Image* image = GetBrickImage(index);
    if (mNumVerts < 3 || !image)
        return;
    float hw = (mVertBoxW + 3.0f) / 2.0f;
    float hh = (mVertBoxH + 3.0f) / 2.0f;
    float ox = mCenterX + mImageDX - hw;
    float oy = mCenterY + mImageDY - hh;
    bool linear = g->GetLinearBlend();
    g->SetLinearBlend(true);
    // Small moves add up, since the last position is stored only on a recompute: three moves of
    // 0.4 make 1.2 and trigger one. A turned brick is recomputed on each draw, and
    // mRotationStopped asks for one more pass to bring the vertices back upright.
    bool recompute = (mLastDrawZoomed && !zoomed) || zoomed || std::fabs(ox - mLastDrawX) >= 1.0f ||
                     std::fabs(oy - mLastDrawY) >= 1.0f || mImageAngle != 0.0f || mRotationStopped;
    if (recompute) {
        mRotationStopped = false;
        float scale = static_cast<float>(Tando::PhysicalDisplayHeight());
        float s = 0.0f, c = 1.0f;
        if (mImageAngle != 0.0f) {
            mLastDrawAngle = mImageAngle;
            StableSinCos(mImageAngle, s, c);
        }
        // Adding ox and oy to the pivot gives back mCenterX and mCenterY, so the brick turns about
        // its own centre, not that of its box.
        TandoVector2 pivot(hw - mImageDX, hh - mImageDY);
        for (int i = 0; i < mNumVerts; ++i) {
            const TriVertex& base = mBaseVerts[static_cast<size_t>(i)];
            TriVertex& out = mDrawVerts[static_cast<size_t>(i)];
            TandoVector2 d(base.x - mVertBoxMinX, base.y - mVertBoxMinY);
            TandoVector2 p;
            if (mImageAngle != 0.0f) {
                d -= pivot;
                p = TandoVector2(d.x * c + d.y * s, d.y * c - d.x * s) + pivot + TandoVector2(ox, oy);
            } else
                p = d + TandoVector2(ox, oy);
            out.x = p.x * scale / 600.0f;
            out.y = p.y * scale / 600.0f;
            out.u = base.u;
            out.v = base.v;
        }
        mLastDrawX = ox;
        mLastDrawY = oy;
    }
    mLastDrawZoomed = zoomed;
    for (int i = 0; i + 2 < mNumVerts; ++i)
        g->DrawTriangleTex(image, mDrawVerts[static_cast<size_t>(i)], mDrawVerts[static_cast<size_t>(i + 1)],
                           mDrawVerts[static_cast<size_t>(i + 2)]);
    g->SetLinearBlend(linear);
}

// ---- anchoring and editing ----------------------------------------------------------

void Brick::CommonAttach(const TandoVector2& p1, const TandoVector2& p2, bool endSide, bool outerSide)
{
    // Fits the brick to the edge from p1 to p2: the edge's length becomes the width, its direction
    // sets the angle, and the chosen corner ends on p1. An edge pointing up at 90 degrees, taken
    // as the start side with a sweep of 30, gives mAngle 105, whose start lies at 105 - 15 = 90.
    EditSetPos(0.0f, 0.0f);
    TandoVector2 d = p2 - p1;
    float deg = static_cast<float>(std::atan2(-static_cast<double>(d.y), static_cast<double>(d.x)) * 180.0 / PI_D);
    // Angles within 0.01 of a whole degree become whole, 44.995 and 45.004 both 45, so small
    // rounding errors do not build up over repeated attaching. Negative angles need their own
    // branch since trunc goes towards zero.
    float f = deg - std::trunc(deg);
    if (f > 0.0f) {
        if (f >= 0.99f)
            deg = std::ceil(deg);
        else if (f <= 0.01f)
            deg = std::floor(deg);
    } else {
        if (f >= -0.01f)
            deg = std::ceil(deg);
        else if (f <= -0.99f)
            deg = std::floor(deg);
    }
    float half = mSweep / 2.0f;
    // Types 2 and 4 have ends parallel to mAngle, so no half sweep separates them; a block's ends
    // differ by their own side angles.
    if (mBrickType == 2 || mBrickType == 4)
        half = 0.0f;
    else if (mBrickType == 5)
        half = endSide ? mRightAngle : -mLeftAngle;
    // From the outer side the edge runs inwards, hence the half turn.
    if (outerSide)
        mAngle = endSide ? deg + half + 180.0f : deg - half + 180.0f;
    else
        mAngle = endSide ? deg - half : deg + half;
    mWidth = d.Magnitude();
    InitFromParams();
    // The corner is looked up after the rebuild, because the points and the corner indexes have
    // both changed.
    int corner = outerSide ? (endSide ? 1 : 3) : (endSide ? 2 : 0);
    TandoVector2 at = mCenterX == 0.0f && mCenterY == 0.0f
                          ? mPoints[static_cast<size_t>(mCornerIndex[corner])]
                          : mPoints[static_cast<size_t>(mCornerIndex[corner])] + TandoVector2(mCenterX, mCenterY);
    EditTranslate(p1.x - at.x, p1.y - at.y);
}

bool Brick::AnchoredInit()
{
    TandoVector2 corners[4];
    if ((mAnchoredStart && mAnchoredEnd) || !GetCorners(corners))
        return false;
    // The corners come from the lines as they stood before the parameters changed, which is what
    // holds the anchored edge still while the rest is rebuilt.
    if (mAnchoredStart)
        CommonAttach(corners[0], corners[1], false, false);
    else if (mAnchoredEnd)
        CommonAttach(corners[2], corners[3], true, false);
    else
        InitFromParams();
    return true;
}

bool Brick::AnchoredStretch(float x, float y, bool changeSweep, bool changeLength)
{
    if (mAnchoredStart == mAnchoredEnd)
        return false;
    if (changeLength) {
        TandoVector2 corners[4];
        if (!GetCorners(corners))
            return false;
        TandoVector2 m = mAnchoredEnd ? (corners[2] + corners[3]) / 2.0f : (corners[0] + corners[1]) / 2.0f;
        mInnerRadius = std::max((m - TandoVector2(x, y)).Magnitude(), 5.0f);
    } else if (changeSweep) {
        // Steps back from the brick's centre to that of its arcs, 35 + 10 = 45 units with the
        // default sizes.
        float b = DegToRad(mAngle + 180.0f);
        TandoVector2 q = TandoVector2(mCenterX, mCenterY) + Direction(b) * (mInnerRadius + mWidth / 2.0f);
        float deg =
            static_cast<float>(std::atan2(static_cast<double>(q.y - y), static_cast<double>(x - q.x)) * 180.0 / PI_D);
        // Counted from the anchored edge: at angle 90 and sweep 30 the start lies at 75, so a
        // point at 135 gives 60. AnchoredInit must follow, because the middle angle moves too,
        // here to 105. The wrap below turns -20 into 340.
        float sweep = mAnchoredEnd ? (mAngle + mSweep / 2.0f - deg) : (deg - (mAngle - mSweep / 2.0f));
        sweep = std::fmod(sweep, 360.0f);
        if (sweep < 0.0f)
            sweep += 360.0f;
        mSweep = sweep;
    }
    return AnchoredInit();
}

void Brick::EditGetDragMode(float x, float y)
{
    TandoVector2 corners[4];
    // -2 stretches the free end, -1 moves the centre when grabbed within 10 units of it, and 0
    // drags nothing. A brick held at both ends keeps the earlier mode.
    if (!GetCorners(corners) || (mAnchoredStart && mAnchoredEnd))
        return;
    if (mAnchoredStart || mAnchoredEnd)
        mEditDragPoint = -2;
    else
        mEditDragPoint = distsqr(x, y, mCenterX, mCenterY) <= 100.0f ? -1 : 0;
}

void Brick::EditDoPointDrag(float x, float y)
{
    if (mEditDragPoint == -2) {
        // The point is cut to whole units, 12.9 to 12. Blocks change length, the other types
        // sweep.
        AnchoredStretch(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)),
                        mBrickType != 5, mBrickType == 5);
        return;
    }
    float cx = mCenterX;
    float cy = mCenterY;
    if (mEditDragPoint == -1)
        MoveCenterTo(x, y);
    // InitFromParams subtracts the offset from the points, so growing it by the centre's shift
    // keeps the outline in place at the next rebuild.
    mOffsetX += mCenterX - cx;
    mOffsetY += mCenterY - cy;
}

void Brick::EditReflect(float cx, float cy, bool horizontal, bool reshape)
{
    PhysObj::EditReflect(cx, cy, horizontal, reshape);
    if (!reshape)
        return;
    // A left-right mirror takes 30 degrees to 150 and an up-down one takes it to 330. The result
    // is brought into the range from 0 up to 360 before the rebuild.
    float angle = horizontal ? 180.0f - mAngle : 360.0f - mAngle;
    angle = std::fmod(angle, 360.0f);
    if (angle < 0.0f)
        angle += 360.0f;
    mAngle = angle;
    InitFromParams();
}

} // namespace Tando
