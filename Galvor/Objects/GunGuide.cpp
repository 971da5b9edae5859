// The launcher's aiming guide: the probe run that records where a shot at
// the current aim goes, the search for the first zid such a shot touches,
// and the drawing of the dotted arc, its end, the last shot's arc and the
// ribbon of the long guide.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/TriVertex.h"

namespace Tando {

namespace {

// Guide lengths count updates of flight, not pixels: sample i of the arc is where the shot would
// be i updates after launch.
const int SHORT_GUIDE = 50;
const int LONG_GUIDE = 80;
const int PROBE_STEPS = 200;
const int ZEN_PROBE_STEPS = 300;
const int SEARCH_STEPS = 120;
// These counts include the step of the hit itself, because UpdateBouncyGuide counts down in the
// same pass that sets them. With 1 the path ends on the hit step, with 100 it can run 99 steps
// further.
const int STEPS_AFTER_HIT = 1;
const int LONG_STEPS_AFTER_HIT = 100;
const int MOVING_STEPS_AFTER_HIT = 5;
const int PLAY_AREA_MARGIN = 20;
const float RIBBON_HALF_WIDTH = 7.0f;

// Board units to screen pixels.
float GuideToScreen(float v)
{
    // The board is 600 units high and x uses the same factor, so shapes keep their proportions. On
    // a display 1200 pixels high, 7 units become 14 pixels.
    return v * static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
}

// The arc's colour: a loaded fireball, a lightning ball in play, the zen
// guide, or the plain guide, tested in that order.
Color ArcColor(const Gun& gun)
{
    if (gun.mFireball)
        return Color(0x90, 0x30, 0x10, 255);
    if (gun.mPlay.mLightningBall)
        return Color(0x8C, 0x38, 0x9A, 255);
    if (gun.mZenGuide || gun.mPlay.mZenTrail)
        return Color(0xAA, 0xAA, 0x60, 255);
    return Color(0x10, 0x90, 0x90, 255);
}

// Tests in the order of ArcColor, but a lightning ball or a zen trail has no colour here; without
// a fireball or mZenGuide they get the plain one.
Color RibbonColor(const Gun& gun)
{
    if (gun.mFireball)
        return Color(0xAA, 0x40, 0x20, 255);
    if (gun.mZenGuide)
        return Color(0xFF, 0xFF, 0x60, 255);
    return Color(0x20, 0x88, 0x88, 255);
}

// The same rotated image through a transform, at the board point (px, py).
void DrawTurned(Graphics* g, Image* image, float x1, float y1, float x2, float y2, float px, float py, bool subPixel)
{
    if (!image)
        return;
    Transform t;
    // Board y grows downward, so the y difference is taken the other way round to get an angle
    // that grows upward. From (0, 0) to (10, -10) this is atan2(10, 10), an eighth of a turn.
    t.RotateRad(StableAtan2(y1 - y2, x2 - x1));
    if (subPixel)
        g->DrawImageTransformF(image, t, GuideToScreen(px), GuideToScreen(py));
    else
        g->DrawImageTransform(image, t, GuideToScreen(px), GuideToScreen(py));
}

// The zen shot's guide stays shown this far into the shot (updates).
constexpr int GUIDE_ZEN_SHOT_SHOWN = 10;

} // namespace

// The first two points give only the direction; the image itself is placed at (px, py).
// DoDrawGuide relies on this to take the direction from the parabola and the place from the
// recorded path.
void DrawGuideLine(Graphics* g, float x1, float y1, float x2, float y2, float px, float py)
{
    DrawTurned(g, Res().IMAGE_GUIDERECT, x1, y1, x2, y2, px, py, true);
}

void DrawGuideTriangle(Graphics* g, float x1, float y1, float x2, float y2, float px, float py)
{
    DrawTurned(g, Res().IMAGE_GUIDEARROW, x1, y1, x2, y2, px, py, false);
}

float Gun::GetMaxGuideLength()
{
    return static_cast<float>(mDoBouncyGuide ? LONG_GUIDE : SHORT_GUIDE);
}

// False while the guide has something to show within its length. A plain guide with its hit at
// step 30 gives false, while no hit, or one at step 60, gives true. The long guide gives false
// even without a hit, as -1 is below its 80, and true only for a hit past 80.
bool Gun::NeedDrawMouseClick()
{
    const int max = static_cast<int>(GetMaxGuideLength());
    return !((mDoBouncyGuide || mHitStep >= 0) && mHitStep <= max);
}

// Flies a probe ball through the collision manager and stores its place after each step. The
// drawing methods read the results (mGuidePath, mHitStep, mHitPoint, mExitAngle, mGuideClear), so
// this has to run again after the aim changes or they show the old shot.
void Gun::UpdateBouncyGuide()
{
    mGuidePath.clear();
    mHitStep = -1;
    mTeleportStep = -1;
    CollisionMgr* cm = mPlay.mCollisionMgr;
    if (!cm) {
        // Without a collision manager the path stays empty and no hit is recorded, so the drawing
        // falls back to the bare parabola.
        mGuideClear = true;
        return;
    }
    const float r = mBall ? mBall->mRadius : Ball::mDefRadius;
    // The probe is a member reused from run to run, so place, radius, gravity and velocity are all
    // set anew. The radius matters most, since a fireball run changes it further down.
    SmartPtr<Ball> probe = mProbeBall;
    probe->SetPos(mLaunchX, mLaunchY);
    probe->mRadius = r;
    probe->mGravity = mPlay.mGravity;
    probe->mLive = false;
    float s, c;
    StableSinCos(mAngle, s, c);
    // The sine is negated because y grows downward: speed 10 at a quarter turn gives (0, -10),
    // straight up.
    probe->SetVelocity(mSpeed * c, -mSpeed * s);

    int hits = 0;
    int extra = 0;
    const int steps = mZenGuide ? ZEN_PROBE_STEPS : PROBE_STEPS;
    // Cleared first, so that Teleported() below speaks of this run and not of an earlier one.
    cm->SetTeleported(false);
    // A loaded fireball is probed with pegs ignored. The setting belongs to the shared manager, so
    // it is switched off again at the end of the run.
    cm->SetIgnorePegs(mBall && mBall->mFireball);
    if (cm->IgnoresPegs())
        probe->SetFireballRadius();
    cm->SetListener(nullptr);
    cm->BeginUpdateOneBall(probe.get());
    mHitMoving = false;
    const float bottom = static_cast<float>(mPlay.mFieldHeight + PLAY_AREA_MARGIN);

    for (int i = 0; i < steps; ++i) {
        probe->Update();
        TandoVector2 p(0.0f, 0.0f);
        if (cm->UpdateOneBall(probe.get(), &p)) {
            if (hits == 0) {
                // Earlier passes stored one point each, so the step number is also the index this
                // step's point gets in mGuidePath. DrawBouncyGuide starts its ribbon from it.
                mHitStep = i;
                mHitPoint = p;
                bool moving = false;
                // One moving candidate is enough to treat the hit as one on a moving object.
                for (PhysObj* obj : cm->Candidates()) {
                    if (obj->mMover && obj->IsMoving()) {
                        moving = true;
                        break;
                    }
                }
                if (mMeasureBounceDir) {
                    const TandoVector2 dir = TandoVector2(probe->mVelX, probe->mVelY).Normalize();
                    // A value of 1000 or more marks that there is no earlier direction to compare
                    // with; the change then counts as a full 1.
                    if (mBounceDirChange >= 1000.0f) {
                        mBounceDirChange = 1.0f;
                    } else {
                        // acos through the board's own atan2, so the wheel's step
                        // (and with it the aim) has the same bits everywhere.
                        const float cosTurn = std::min(std::fabs(dir.Dot(mLastBounceDir)), 1.0f);
                        // The result is the turn between the two bounce directions as a share of a
                        // right angle. The absolute value folds a reversal onto no turn, and the
                        // cap at 1 keeps the root's argument from going negative. A cosine of 0
                        // gives 1; a cosine of 0.8 gives atan2(0.6, 0.8), about 0.64, and so about
                        // 0.41.
                        const float turn = StableAtan2(std::sqrt(1.0f - cosTurn * cosTurn), cosTurn) / (PI_F / 2.0f);
                        // The lower limit keeps the change above zero even when the direction is
                        // the same as before.
                        mBounceDirChange = std::clamp(turn, 0.0001f, 1.0f);
                    }
                    mLastBounceDir = dir;
                    mMeasureBounceDir = false;
                }
                // Taken after the collision, so this is the direction in which the ball leaves.
                // DoDrawGuide turns the ball image at the hit point by it.
                mExitAngle = static_cast<float>(
                    std::atan2(static_cast<double>(probe->mVelY), static_cast<double>(probe->mVelX)));
                // Past a moving object the path is cut to five points, counting the one of the hit
                // step. Setting extra here also keeps the general rule below from replacing it
                // with the longer count.
                if (moving) {
                    mHitMoving = true;
                    if (extra == 0 || extra > MOVING_STEPS_AFTER_HIT)
                        extra = MOVING_STEPS_AFTER_HIT;
                }
            }
            hits += 1;
            if (hits == 1 && extra == 0)
                extra = mDoBouncyGuide ? LONG_STEPS_AFTER_HIT : STEPS_AFTER_HIT;
        }
        if (mTeleportStep == -1 && cm->Teleported())
            mTeleportStep = i;
        // A second hit ends the run before its point is stored, so the path holds the flight up to
        // the first bounce and on to just before the second.
        if (hits > 1 || probe->mY > bottom)
            break;
        mGuidePath.push_back(TandoVector2(probe->mX, probe->mY));
        if (extra != 0) {
            extra -= 1;
            if (extra == 0)
                break;
        }
    }
    // A run through a teleport is not clear. DrawGuide and DrawBouncyGuide then leave out the last
    // shot's arc and the ribbon during the shot.
    mGuideClear = !cm->Teleported();
    cm->SetIgnorePegs(false);
}

namespace {

// Keeps the last zid met that is neither lit nor hidden.
class GunGuideZidFinder : public CollisionListener {
public:
    void BallCollided(Ball*, PhysObj* other) override
    {
        if (other->mZidInfo && !other->mZidInfo->mHit && other->mVisible)
            mFound = other;
    }

    PhysObj* mFound = nullptr;
};

} // namespace

// Flies the current aim for at most 120 steps and returns the object found, or null if there is
// none. The caller gets a plain pointer and no share in the object.
PhysObj* Gun::TryFindCollisionZid()
{
    CollisionMgr* cm = mPlay.mCollisionMgr;
    if (!cm)
        return nullptr;
    const float r = mBall ? mBall->mRadius : Ball::mDefRadius;
    // A ball of its own, so the guide's mProbeBall is left as it was.
    SmartPtr<Ball> probe(new Ball(false));
    probe->SetPos(mLaunchX, mLaunchY);
    probe->mRadius = r;
    probe->mGravity = mPlay.mGravity;
    probe->mLive = false;
    GunGuideZidFinder finder;
    float s, c;
    StableSinCos(mAngle, s, c);
    probe->SetVelocity(mSpeed * c, -mSpeed * s);
    // The search must not disturb what the guide's own run left behind.
    const bool teleported = cm->Teleported();
    const bool ignorePegs = cm->IgnoresPegs();
    cm->SetListener(&finder);
    cm->BeginUpdateOneBall(probe.get());
    PhysObj* found = nullptr;
    // The search stops after the step in which the finder got something, so if several zids are
    // touched in that step the last one reported wins.
    for (int i = 0; i < SEARCH_STEPS && !found; ++i) {
        probe->Update();
        TandoVector2 p;
        cm->UpdateOneBall(probe.get(), &p);
        found = finder.mFound;
    }
    // The finder lives on this stack frame; the manager must let go of it before the method
    // returns.
    cm->SetListener(nullptr);
    cm->SetTeleported(teleported);
    cm->SetIgnorePegs(ignorePegs);
    return found;
}

void Gun::DrawGuide(Graphics* g, bool showAim)
{
    const int t = mPlay.mGunLoadState;
    int len = static_cast<int>(GetMaxGuideLength());
    const int max = len;
    if (showAim) {
        if (t > 10) {
            // While the gun loads, the arc grows by four updates of flight per count: state 15
            // gives 4 * 15 - 40 = 20, and the short guide has its full 50 from state 23 on. States
            // 1 to 10 draw no arc, and the end arrow waits for the full length.
            const int n = std::min(4 * t - 40, len);
            DoDrawGuide(g, mLaunchX, mLaunchY, mAngle, mSpeed, mHitStep, n, 2, n >= max);
        } else if (t == 0) {
            DoDrawGuide(g, mLaunchX, mLaunchY, mAngle, mSpeed, mHitStep, len, 2, true);
        }
    }
    if (!mDoBouncyGuide || t != 0)
        return;
    int k = mPlay.mPhase == GunPlay::NoRules ? 0 : mPlay.mStateFrame - 6;
    // During a shot the arc of that shot is drawn from a start that moves on with the frames: at
    // frame 30 the first sample is 24. The current mHitStep is used for it.
    if (mPlay.mPhase == GunPlay::Shot && k <= 99 && mGuideClear) {
        k = std::max(k, 0);
        bool arrow = false;
        // A hit within the guide's length ends the arc there, without an arrow. Otherwise the arc
        // runs its full length and gets one.
        if (mHitStep < 0 || mHitStep >= len)
            arrow = true;
        else
            len = mHitStep;
        if (k < len && mLastShotSpeed != 0.0f)
            DoDrawGuide(g, mLastShotX, mLastShotY, mLastShotAngle, mLastShotSpeed, mHitStep, len, k, arrow);
    }
    DrawBouncyGuide(g);
}

// Draws samples 6, 10, 14 and so on, four updates apart, until length is reached or the hit is
// passed. The direction of a mark comes from the parabola between two samples, its place from the
// recorded path where that reaches.
void Gun::DoDrawGuide(Graphics* g, float x, float y, float angle, float speed, int hitStep, int length, int firstSample,
                      bool endArrow)
{
    float s, c;
    StableSinCos(angle, s, c);
    const float vx = speed * c;
    const float vy = -speed * s;
    const float halfG = mPlay.mGravity * 0.5f;
    auto at = [&](float i) { return TandoVector2(x + vx * i, y + vy * i + halfG * i * i); };

    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    g->SetColor(ArcColor(*this));
    // With no hit recorded the hit counts as passed from the start, so the check in the loop can't
    // fire and no hit mark ends the arc.
    bool passed = hitStep == -1;
    bool justHit = false;
    firstSample = std::max(firstSample, 1);

    // The recorded path is walked along with the samples: sample i sits on
    // path point i - 3 while there is one.
    const int pathSize = static_cast<int>(mGuidePath.size());
    auto pathIt = mGuidePath.begin();
    int pathIndex = 0;

    int i = 2;
    TandoVector2 cur = at(2.0f);
    while (i < length) {
        i += 4;
        const TandoVector2 prev = cur;
        cur = at(static_cast<float>(i));
        TandoVector2 place = cur;
        // The bound keeps index i - 3 inside the path. With 10 points, sample 10 takes index 7,
        // and sample 14 falls back to the parabola.
        if (i > 2 && i < pathSize + 3) {
            const int want = i - 3;
            std::advance(pathIt, want - pathIndex);
            pathIndex = want;
            place = *pathIt;
        }
        const bool last = i >= length && endArrow;
        // The closing arrow may lie up to two updates past the hit. With length 50 and a hit at
        // 48, sample 50 still draws the arrow instead of the hit mark.
        const int limit = last ? hitStep + 2 : hitStep;
        if (!passed && i > limit) {
            passed = true;
            justHit = true;
        }
        // This comes after the hit check on purpose of order: a hit among the skipped samples
        // leaves justHit set, and the first sample not skipped then draws the hit mark and ends
        // the arc.
        if (i < firstSample)
            continue;
        if (!justHit) {
            if (last)
                DrawGuideTriangle(g, prev.x, prev.y, cur.x, cur.y, place.x, place.y);
            else
                DrawGuideLine(g, prev.x, prev.y, cur.x, cur.y, place.x, place.y);
            continue;
        }
        if (mDoBouncyGuide && !mGuidePath.empty()) {
            if (Res().IMAGE_ALPHABALL) {
                Transform t;
                // A ball that leaves straight down has an exit angle of PI / 2, which turns the
                // image by PI.
                t.RotateRad(3.0f * PI_F / 2.0f - mExitAngle);
                g->DrawImageTransformF(Res().IMAGE_ALPHABALL, t, GuideToScreen(mHitPoint.x),
                                       GuideToScreen(mHitPoint.y));
                g->DrawImageTransformF(Res().IMAGE_ALPHABALL, t, GuideToScreen(mHitPoint.x),
                                       GuideToScreen(mHitPoint.y));
            }
        } else if (Res().IMAGE_GUIDEHIT) {
            // The hit mark is drawn in white and in draw mode 0, so the arc's own settings are put
            // aside and brought back around it.
            g->PushState();
            g->SetDrawMode(0);
            g->SetColorizeImages(true);
            g->SetColor(Color::White);
            Transform t;
            t.RotateRad(StableAtan2(prev.y - cur.y, cur.x - prev.x));
            g->DrawImageTransformF(Res().IMAGE_GUIDEHIT, t, GuideToScreen(mHitPoint.x), GuideToScreen(mHitPoint.y));
            g->PopState();
        }
        break;
    }
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

// Draws the recorded path after the dotted arc as a textured strip, two triangles per point,
// tapering at its end.
void Gun::DrawBouncyGuide(Graphics* g)
{
    if (mGuidePath.empty())
        return;
    if (mPlay.mPhase == GunPlay::NoRules)
        return;
    const int size = static_cast<int>(mGuidePath.size());
    const int max = static_cast<int>(GetMaxGuideLength());
    int start;
    // The ribbon takes over where the dotted arc stops: a hit at 30 starts it at 30, while no hit,
    // or one at 120, starts it at 81 on the long guide.
    if (mHitStep < 0)
        start = max + 1;
    else if (mHitStep <= 1)
        start = 1;
    else
        start = std::min(mHitStep, max + 1);
    const int end = size;

    switch (mPlay.mPhase) {
    case GunPlay::Aiming:
    case GunPlay::ZenAiming: break;
    case GunPlay::Shot:
        if (!mGuideClear || mLastShotSpeed == 0.0f)
            return;
        // During the shot the start moves along the path with the frames, so at frame 60 nothing
        // before point 50 is drawn.
        start = std::max(start, mPlay.mStateFrame - 10);
        break;
    default: return;
    }
    // Besides having nothing to draw, a start past the end would make the iterator below invalid.
    if (start >= size)
        return;
    if (mZenGuide && mPlay.mPhase == GunPlay::Shot && mPlay.mStateFrame > GUIDE_ZEN_SHOT_SHOWN)
        return;
    Image* image = Res().IMAGE_GUIDERECT2;
    if (!image)
        return;

    g->SetDrawMode(1);
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(RibbonColor(*this));

    // Under a transform the corners are mapped here, so the translation is
    // folded into them and zeroed for the draw.
    const std::vector<TandoMatrix3>& stack = Graphics::GetTransformStack();
    const bool transformed = !stack.empty();
    const float transX = g->mTransX;
    const float transY = g->mTransY;
    if (transformed) {
        g->mTransX = 0.0f;
        g->mTransY = 0.0f;
    }
    auto corner = [&](const TandoVector2& p, float u, float v) {
        TandoVector2 q(GuideToScreen(p.x), GuideToScreen(p.y));
        if (transformed) {
            // The translation has to go in before the matrix, and only the top of the stack is
            // applied.
            q.x += transX;
            q.y += transY;
            q = stack.back() * q;
        }
        return TriVertex(q.x, q.y, u, v);
    };

    auto it = mGuidePath.begin();
    std::advance(it, start);
    TandoVector2 prev = *it;
    TandoVector2 side(0.0f, 0.0f);
    int k = 0;
    // In the first pass prev and p are the same point, so the width is zero and side stays zero.
    // The second pass then uses its own normal at both ends, and later passes reuse the previous
    // normal, so neighbouring pieces share an edge without gaps.
    for (int j = start; j < end; ++j, ++it) {
        const TandoVector2 p = *it;
        TandoVector2 d = prev - p;
        if (d.x != 0.0f || d.y != 0.0f) {
            float w = RIBBON_HALF_WIDTH;
            const int remaining = size - start - k;
            // The last five points narrow the ribbon: with 5 remaining the half width is 7 *
            // sqrt(5/6), about 6.4, and at the last point 7 * sqrt(1/6), about 2.9.
            if (remaining <= 5)
                w = RIBBON_HALF_WIDTH * std::sqrt(std::fabs(static_cast<float>(remaining) / 6.0f));
            d = d * (w / d.Magnitude());
        }
        // The step scaled to the half width and turned by a right angle gives the offset to the
        // ribbon's two edges.
        const TandoVector2 n(-d.y, d.x);
        const TandoVector2 p1 = p + n;
        const TandoVector2 p2 = p - n;
        TandoVector2 q1, q2;
        if (side.x == 0.0f && side.y == 0.0f) {
            q1 = prev + n;
            q2 = prev - n;
        } else {
            q1 = prev + side;
            q2 = prev - side;
        }
        side = n;
        const TriVertex vq1 = corner(q1, 0.5f, 0.0f);
        const TriVertex vq2 = corner(q2, 0.5f, 1.0f);
        const TriVertex vp1 = corner(p1, 0.5f, 0.0f);
        const TriVertex vp2 = corner(p2, 0.5f, 1.0f);
        g->DrawTriangleTex(image, vq1, vq2, vp1);
        g->DrawTriangleTex(image, vq2, vp1, vp2);
        prev = p;
        k += 1;
    }
    if (transformed) {
        g->mTransX = transX;
        g->mTransY = transY;
    }
    g->PopState();
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
}

} // namespace Tando
