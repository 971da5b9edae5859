// The flippers at the bottom corners: raising and dropping the blades, the
// computer's flipping, and clearing the corner space of pegs before the
// flippers first appear.

#include <algorithm>
#include <utility>
#include <vector>

#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

// The frames the computer waits between flips and holds a flip.
const int COMPUTER_FLIP_GAP = 50;
const int COMPUTER_FLIP_HOLD = 5;

// The corner areas the blades sweep, in board units.
const float LEFT_SPACE[4][2] = {{0.0f, 380.0f}, {110.0f, 470.0f}, {110.0f, 600.0f}, {0.0f, 600.0f}};
const float RIGHT_SPACE[4][2] = {{650.0f, 380.0f}, {540.0f, 470.0f}, {540.0f, 600.0f}, {650.0f, 600.0f}};

SmartPtr<Poly> MakeSpace(const float corners[4][2])
{
    SmartPtr<Poly> poly(new Poly());
    for (int i = 0; i < 4; ++i)
        poly->AddPoint(corners[i][0], corners[i][1]);
    poly->Close();
    return poly;
}

// The chance in percent that the computer flips for a ball of this speed.
int FlipChance(int speedSq, bool flippedThisShot)
{
    if (speedSq > 10)
        return flippedThisShot ? 10 : 40;
    if (speedSq >= 6)
        return flippedThisShot ? 5 : 20;
    return flippedThisShot ? 2 : 10;
}

} // namespace

bool CheckFlipperOverlap(PhysObj* object, Poly* left, Poly* right)
{
    if (object->mFlipperFlags == 1)
        return true;
    if (object->mFlipperFlags == 2)
        return false;
    const TandoVector2 c = object->GetCenter();
    if (c.y < 400.0f)
        return false;
    if (c.x < 150.0f)
        return c.x < 80.0f || left->PointInside(c.x, c.y);
    if (c.x > 500.0f)
        return c.x > 570.0f || right->PointInside(c.x, c.y);
    return false;
}

void LogicMgr::FlipperClick(bool up)
{
    bool moved = false;
    for (SmartPtr<PhysObj>& obj : mBoard->mObjects) {
        if (obj->mId != "flipper" || !obj->mMover)
            continue;
        const int period = obj->mMover->mTime;
        if (period <= 0)
            continue;
        const int phase = MyMod(obj->mMoveUpdateCnt, period);
        if (up) {
            mBoard->PressFireButton();
            // A blade on its way down turns back from the same height.
            if (phase * 2 > period)
                obj->SetMoveUpdateCnt(period - phase);
            obj->SetMovingPercent(0.5f, false);
            moved = true;
        } else if (phase > 0) {
            obj->SetMovingPercent(1.0f, false);
            moved = true;
        }
    }
    if (moved)
        mBoard->GetSoundMgr()->AddSound(up ? Res().SOUND_FLIPPERUP : Res().SOUND_FLIPPERDOWN, 1);
}

void LogicMgr::CheckDoFlippers()
{
    const int frame = mStateFrame;
    if (mFlipperHold >= 0) {
        if (frame >= mFlipperHold) {
            MouseUp(0, 0, 1, true);
            mFlipperHold = -1;
            mFlipperStamp = frame;
        }
        return;
    }
    if (frame - mFlipperStamp < COMPUTER_FLIP_GAP)
        return;

    // The bands beside the flippers, in the play rectangle's own units.
    const float rx = static_cast<float>(mBoard->BoardRect().mX);
    const float ry = static_cast<float>(mBoard->BoardRect().mY);
    const bool flippedThisShot = mFlipperStamp >= 0;
    bool flip = false;
    bool longHold = false;
    for (SmartPtr<Ball>& ball : mBoard->mBalls) {
        const float x = ball->mX;
        const float y = ball->mY;
        if (!(y > 400.0f - ry && y < 540.0f - ry))
            continue;
        const bool onLeft = x < 160.0f - rx;
        if (!onLeft && !(x > 640.0f - rx))
            continue;
        const int speedSq = static_cast<int>(ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY);
        if (Rand() % 100 > FlipChance(speedSq, flippedThisShot))
            continue;
        flip = true;
        if (onLeft)
            longHold = x < 120.0f - rx || ball->mVelX <= 0.2f;
        else
            longHold = x > 680.0f - rx || ball->mVelX >= -0.2f;
        break;
    }
    if (!flip)
        return;

    mFlipperStamp = frame;
    MouseDown(0, 0, 1, false, true);
    mFlipperHold = frame + COMPUTER_FLIP_HOLD;
    if (longHold) {
        const int r = Rand() % 100;
        if (r < 10)
            mFlipperHold += 100;
        else if (r < 40)
            mFlipperHold += 50;
    }
}

void LogicMgr::ClearFlipperSpace()
{
    if (mFlipperSpaceCleared)
        return;
    // During the intro the pegs are still appearing: clear again later.
    if (mState != LOGICSTATE_INITLEVEL)
        mFlipperSpaceCleared = true;

    SmartPtr<Poly> left = MakeSpace(LEFT_SPACE);
    SmartPtr<Poly> right = MakeSpace(RIGHT_SPACE);

    int goalsTaken = 0;
    for (SmartPtr<PhysObj>& peg : mPegs) {
        if (!peg->IsVisible() || !CheckFlipperOverlap(peg.get(), left.get(), right.get()))
            continue;
        peg->SetActive(false);
        mOtherPegsLeft.erase(peg);
        if (mGoalPegsLeft.erase(peg) != 0)
            ++goalsTaken;
    }

    // Enough other pegs to turn into goal pegs: bring hidden variable pegs
    // outside the corners into play.
    for (auto it = mPegs.begin(); it != mPegs.end() && static_cast<int>(mOtherPegsLeft.size()) < goalsTaken; ++it) {
        PhysObj* peg = it->get();
        if (peg->IsVisible() || !peg->mZidInfo || !peg->mZidInfo->mVariable ||
            CheckFlipperOverlap(peg, left.get(), right.get()))
            continue;
        peg->SetZidType(ZIDTYPE_NORMAL);
        peg->mZidInfo->SetHit(false);
        peg->SetActive(true);
        mOtherPegsLeft.insert(*it);
    }

    std::vector<PhysObj*> others;
    for (const SmartPtr<PhysObj>& peg : mOtherPegsLeft)
        others.push_back(peg.get());
    ShufflePegs(others);
    const int n = std::min(goalsTaken, static_cast<int>(others.size()));
    for (int i = 0; i < n; ++i) {
        SmartPtr<PhysObj> peg(others[static_cast<size_t>(i)]);
        peg->SetZidType(ZIDTYPE_GOAL);
        mOtherPegsLeft.erase(peg);
        mGoalPegsLeft.insert(peg);
    }
}

} // namespace Tando
