// Chain lightning: the bolt from the zid an electrified ball strikes down to
// the lightning rod over the bucket, and the aiming hint of the pegs such a
// bolt would reach.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

// The bolt's band from the struck zid S toward the rod O: two edge lines
// from S aimed 7 units either side of O, and the strip between the
// perpendicular through S and the one through the far point F = S + 10 (O - S).
class BoltBand {
public:
    BoltBand(float sx, float sy, float ox, float oy)
        : mS(sx, sy),
          mO(ox, oy)
    {
        const TandoVector2 d = mO - mS;
        // Scaled by 10 as the lines are drawn; ratios stay the same.
        mL = TandoVector2((d.x - 7.0f) * 10.0f, d.y * 10.0f);
        mR = TandoVector2((d.x + 7.0f) * 10.0f, d.y * 10.0f);
        mF = mS + d * 10.0f;
        mLenL2 = mL.MagnitudeSquared();
        mLenR2 = mR.MagnitudeSquared();
        mLenL = std::sqrt(mLenL2);
        mLenR = std::sqrt(mLenR2);
        // A struck zid level with the rod has a vertical perpendicular: no
        // slope, the strip is bounded by x instead.
        mVertical = d.y == 0.0f;
        mSlope = mVertical ? 0.0f : -d.x / d.y;
        mTowardSmallerY = mS.y > mO.y;
        mTowardSmallerX = mS.x > mO.x;
    }

    // The tested point's x against the zid centre's y, as the strip is cut.
    bool InFront(float qx, float py) const
    {
        if (mVertical) {
            if (mTowardSmallerX)
                return mF.x <= qx && qx <= mS.x;
            return mS.x <= qx && qx <= mF.x;
        }
        const float lineS = mSlope * (qx - mS.x) + mS.y;
        const float lineF = mSlope * (qx - mF.x) + mF.y;
        if (mTowardSmallerY)
            return lineF <= py && py <= lineS;
        return lineS <= py && py <= lineF;
    }

    // Signed positions of a point against the two edge lines and its
    // distances from them.
    void Edges(float cx, float cy, float& tL, float& tR, float& distL, float& distR) const
    {
        const TandoVector2 v(mS.x - cx, mS.y - cy);
        EdgeOf(v, mL, mLenL2, mLenL, tL, distL);
        EdgeOf(v, mR, mLenR2, mLenR, tR, distR);
    }

    bool InFrontOf(PhysObj* zid) const
    {
        const TandoVector2 c = zid->GetCenter();
        if (zid->GetClass() != PHYSOBJ_CLASS_BRICK)
            return InFront(c.x, c.y);
        Poly* brick = static_cast<Poly*>(zid);
        brick->EnsureLines();
        for (size_t i = brick->mLines.size(); i-- > 0;) {
            if (InFront(brick->mLines[i]->GetXPos(), c.y))
                return true;
        }
        return false;
    }

    TandoVector2 mS;
    TandoVector2 mO;

private:
    static void EdgeOf(const TandoVector2& v, const TandoVector2& e, float len2, float len, float& t, float& dist)
    {
        if (len2 == 0.0f) {
            // The edge line has no direction: measure from its start.
            t = 0.0f;
            dist = v.Magnitude();
            return;
        }
        t = (v.y * e.x - v.x * e.y) / len2;
        dist = std::fabs(t) * len;
    }

    TandoVector2 mL;
    TandoVector2 mR;
    TandoVector2 mF;
    float mLenL2;
    float mLenR2;
    float mLenL;
    float mLenR;
    float mSlope;
    bool mVertical;
    bool mTowardSmallerY;
    bool mTowardSmallerX;
};

class ZidDistInfo {
public:
    SmartPtr<PhysObj> mObj;
    int mRadius;
    float mTL;
    float mTR;
    float mDistL;
    float mDistR;
};

class HitZidInfo {
public:
    SmartPtr<PhysObj> mObj;
    float mDistSq;
};

bool IsBoltCandidate(PhysObj* obj)
{
    const ZidInfo* info = obj->mZidInfo.get();
    return info && !info->mHit && obj->IsVisible() && info->mZidType >= ZIDTYPE_NORMAL &&
           info->mZidType <= ZIDTYPE_POWERUP;
}

// How near the bolt a zid must come: round pegs by kind, bricks by size.
int BoltRadius(PhysObj* zid)
{
    const bool normal = zid->mZidInfo->mZidType == ZIDTYPE_NORMAL;
    if (zid->GetClass() != PHYSOBJ_CLASS_BRICK)
        return normal ? 10 : 12;
    TandoVector2 corners[4];
    static_cast<Brick*>(zid)->GetCorners(corners);
    const TandoVector2 c = zid->GetCenter();
    const float r = (corners[0] - c).Magnitude() * 0.55f + (normal ? 0.0f : 3.0f);
    return static_cast<int>(r);
}

// The hit limit of a band width: unlimited on the bolt's own line, then
// fewer the wider the band grows.
int BandLimit(float w)
{
    if (w == 0.0f)
        return 100000;
    const double f = 1.0 - static_cast<double>(w) / 50.0;
    return static_cast<int>(std::ceil(15.0 * std::pow(f, 2.5) + 2.0));
}

} // namespace

void LogicMgr::DoChainLightning(Ball* ball, PhysObj* zid)
{
    SmartPtr<PhysObj> struck(zid);
    mBoard->GetSoundMgr()->AddSound(Res().SOUND_POWERUP_LIGHTNING_HIT, 1);

    const BoltBand band(zid->GetXPos(), zid->GetYPos(), static_cast<float>(mLightningOrb->mX), mLightningOrb->mY);
    std::vector<ZidDistInfo> candidates;
    for (SmartPtr<PhysObj>& peg : mPegs) {
        if (!IsBoltCandidate(peg.get()) || !band.InFrontOf(peg.get()))
            continue;
        ZidDistInfo info;
        info.mObj = peg;
        info.mRadius = BoltRadius(peg.get());
        const TandoVector2 c = peg->GetCenter();
        band.Edges(c.x, c.y, info.mTL, info.mTR, info.mDistL, info.mDistR);
        const float reach = static_cast<float>(info.mRadius + 50);
        if (info.mDistL > reach && info.mDistR > reach)
            continue;
        candidates.push_back(info);
    }

    // Widen the band step by step until enough pegs are in it.
    std::vector<HitZidInfo> hits;
    int prevLimit = 0;
    float w = 0.0f;
    while (true) {
        const int limit = BandLimit(w);
        if (w > 0.0f && static_cast<int>(hits.size()) >= prevLimit)
            break;
        for (auto it = candidates.begin(); it != candidates.end();) {
            const float r = static_cast<float>(it->mRadius);
            bool inside = (it->mTL > 0.0f && it->mTR < 0.0f) || it->mDistL <= r + w || it->mDistR <= r + w;
            if (inside && it->mObj->GetClass() == PHYSOBJ_CLASS_BRICK) {
                // A brick counts only when one of its corners is near the bolt.
                Poly* brick = static_cast<Poly*>(it->mObj.get());
                brick->EnsureLines();
                inside = false;
                for (SmartPtr<Line>& line : brick->mLines) {
                    float tL, tR, distL, distR;
                    band.Edges(line->GetXPos(), line->GetYPos(), tL, tR, distL, distR);
                    if ((tL > 0.0f && tR < 0.0f) || distL <= w + 5.0f || distR <= w + 5.0f) {
                        inside = true;
                        break;
                    }
                }
            }
            if (!inside) {
                ++it;
                continue;
            }
            const TandoVector2 c = it->mObj->GetCenter();
            hits.push_back(HitZidInfo{it->mObj, distsqr(c.x, c.y, band.mS.x, band.mS.y)});
            it = candidates.erase(it);
        }
        if (static_cast<int>(hits.size()) > limit)
            break;
        prevLimit = limit;
        const float f = w / 50.0f;
        w += f < 0.25f ? 0.25f : (f < 0.5f ? 0.5f : 1.0f);
        if (w > 50.0f)
            break;
    }

    mBoard->ShakeFor(std::max(mBoard->ShakeTime(), 40));

    if (!hits.empty()) {
        std::stable_sort(hits.begin(), hits.end(),
                         [](const HitZidInfo& a, const HitZidInfo& b) { return a.mDistSq < b.mDistSq; });
        const int n = static_cast<int>(hits.size());
        SmartPtr<PhysObj> previous = struck;
        for (int i = 0; i < n; ++i) {
            const int delay = (i * 30) / n;
            PhysObj* peg = hits[static_cast<size_t>(i)].mObj.get();
            mBoard->GetSoundMgr()->AddSoundPitchDelay(Res().SOUND_PEGSPARK, mPegsHitCount - 12, delay, 1);
            ZidHit(ball, peg, true);
            mBoard->GetEffectMgr()->AddLightningBolt(ball, previous.get(), peg, delay, ball->mFireball, true);
            previous = peg;
        }
        mBoard->GetEffectMgr()->AddLightningBolt(ball, previous.get(), nullptr, 30, false, true);
        if (n >= 12)
            DoStyleShot(ball, ShockItToMe);
    }

    if (Hole* bucket = mBoard->GetBucket()) {
        mLightningOrb->mX = static_cast<int>(bucket->GetXPos());
        mLightningOrb->mState = 4;
        mLightningOrb->mStateTicks = 0;
    }
}

void LogicMgr::getLightningHintPegs(PhysObj& zid, std::vector<PhysObj*>& pegs, std::vector<float>& strengths)
{
    // The rod stands over the bucket; without one there is nothing to aim at.
    if (!mBoard->GetBucket())
        return;
    const BoltBand band(zid.GetXPos(), zid.GetYPos(), static_cast<float>(mLightningOrb->mX), mLightningOrb->mY);
    for (SmartPtr<PhysObj>& peg : mPegs) {
        if (!IsBoltCandidate(peg.get()) || !band.InFrontOf(peg.get()))
            continue;
        const float reach = static_cast<float>(BoltRadius(peg.get()) + 15);
        const TandoVector2 c = peg->GetCenter();
        float tL, tR, distL, distR;
        band.Edges(c.x, c.y, tL, tR, distL, distR);
        if (distL > reach && distR > reach)
            continue;
        const float dist = distL < distR ? distL : distR;
        pegs.push_back(peg.get());
        strengths.push_back(1.0f - dist / reach);
    }
}

} // namespace Tando
