/*
 * Base behaviour of the level objects: a bounding box, an optional mover and ZidInfo, the step
 * made at each update, and the editor's keys. Update advances mMoveUpdateCnt, has the mover
 * compute the place for it, and hands the result to SetPos and SetVelocity, which do nothing in
 * this base. UpdateSlowMo and GetFutureX borrow the same mover and put its mX and mY back
 * afterwards. Editor keys arrive at EditGetSetValHook, which handles the object's own fields and
 * passes zid_ and mover_ keys on to the attached object.
 */
#include "Galvor/Objects/PhysObj.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"

namespace Tando {

const float PhysObj::mDefaultGravity = 0.05f;

namespace {

const uint32_t DEFAULT_OUTLINE_COLOR = 0x00FFFFFF;

// One step of a countdown that ends at 0; true on the step that reaches it.
bool CountDown(int32_t& counter)
{
    // Zero means no countdown is running. A counter set to 3 gives false, false, true, and false
    // from then on.
    if (counter == 0)
        return false;
    counter = PhysObj::WrapAdd(counter, -1);
    return counter == 0;
}

} // namespace

int32_t PhysObj::WrapAdd(int32_t a, int32_t b)
{
    // Added as unsigned, where overflow wraps; a signed overflow would be undefined. 2147483647
    // plus 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

PhysObj::PhysObj()
    : mType(PHYSOBJ_TYPE_PLAIN),
      mLeft(0.0f),
      mTop(0.0f),
      mRight(0.0f),
      mBottom(0.0f),
      mCollidable(true),
      mVisible(true),
      mMoving(true),
      mBackground(false),
      mForeground(false),
      mForeground2(false),
      mBaseObj(false),
      mBallStopReset(false),
      mDrawSort(false),
      mDrawFloat(false),
      mImageShared(false),
      mAIMarked(false),
      mDrawShadow(true),
      mBouncy(0.0f),
      mRolly(0.0f),
      mMaxBounceVel(0.0f),
      mSolidColor(0),
      mOutlineColor(DEFAULT_OUTLINE_COLOR),
      mMoveUpdateCnt(0),
      mStopMovingCnt(0),
      mSound(0),
      mSortId(GetGameServices().NextSortId()),
      mSubId(0),
      mImage(nullptr),
      mImageDX(0.0f),
      mImageDY(0.0f),
      mImageRot(0.0f),
      mDeactivateCnt(0),
      mFlipperFlags(0),
      mEditDragPoint(0)
{
    InitDefaults();
}

PhysObj::~PhysObj()
{
    PhysObj::DeleteImage();
}

// Leaves the box, mType, mCollidable, mVisible, mMoving, mSortId and mSubId as they are, so
// calling it on a live object does not bring back everything the constructor set.
void PhysObj::InitDefaults()
{
    mId.clear();
    mLogic.clear();
    mImageName.clear();
    mBouncy = 0.0f;
    mRolly = 0.0f;
    mMaxBounceVel = 0.0f;
    mImageDX = 0.0f;
    mImageDY = 0.0f;
    mImageRot = 0.0f;
    mMoveUpdateCnt = 0;
    mSolidColor = 0;
    mDeactivateCnt = 0;
    mStopMovingCnt = 0;
    mSound = 0;
    mFlipperFlags = 0;
    mOutlineColor = DEFAULT_OUTLINE_COLOR;
    mZidInfo = nullptr;
    mMover = nullptr;
    DeleteImage();
    mImage = nullptr;
    mForeground = false;
    mForeground2 = false;
    mDrawSort = false;
    mDrawFloat = false;
    mDrawShadow = true;
}

int PhysObj::GetClass()
{
    return PHYSOBJ_CLASS_PLAIN;
}

int PhysObj::GetTypeFlags()
{
    // Several properties come as a pair of bits, one for yes and one for no, so a mask can ask for
    // either: a ball sets 0x2, anything else 0x2000. A ZidInfo of ZIDTYPE_NONE counts as no in the
    // first pair.
    const bool zid = mZidInfo && mZidInfo->mZidType != ZIDTYPE_NONE;
    int flags = 0x20000;
    flags |= zid ? 0x1 : 0x1000;
    flags |= (mType == PHYSOBJ_TYPE_BALL || mType == PHYSOBJ_TYPE_ZIDBALL) ? 0x2 : 0x2000;
    flags |= GetClass() == PHYSOBJ_CLASS_BRICK ? 0x4 : 0x4000;
    flags |= !mCollidable ? 0x8 : 0x8000;
    flags |= mBaseObj ? 0x10 : 0x10000;
    // These two bits look only at mZidInfo, so an object of ZIDTYPE_NONE can carry them together
    // with 0x1000.
    if (mZidInfo && !mZidInfo->mVariable)
        flags |= 0x20;
    if (mZidInfo && mZidInfo->mCrumble)
        flags |= 0x40;
    if (mSound != 0)
        flags |= 0x80;
    if (GetClass() == PHYSOBJ_CLASS_EMITTER)
        flags |= 0x40000;
    return flags;
}

void PhysObj::EditDrawMovement(Graphics* g)
{
    if (mMover)
        mMover->DrawMovement(g);
}

void PhysObj::EditDrawOutline(Graphics* g)
{
    g->DrawRect(static_cast<int>(mLeft), static_cast<int>(mTop), static_cast<int>(mRight - mLeft),
                static_cast<int>(mBottom - mTop));
}

void PhysObj::EditDrawPoints(Graphics*) {}

bool PhysObj::EditContains(float x, float y, bool)
{
    return mLeft <= x && x <= mRight && mTop <= y && y <= mBottom;
}

bool PhysObj::EditIntersects(const TRect<int>& rect)
{
    TRect<int> box(static_cast<int>(mLeft), static_cast<int>(mTop), static_cast<int>(mRight - mLeft),
                   static_cast<int>(mBottom - mTop));
    return box.Intersects(rect);
}

// The mover goes along because Update takes positions from it; with the box moved alone, the next
// SetPos would still follow the old path.
void PhysObj::EditTranslate(float dx, float dy)
{
    if (mMover)
        mMover->Translate(dx, dy);
    Translate(dx, dy);
}

void PhysObj::EditSetPos(float x, float y)
{
    if (mMover) {
        // The position asked for is the anchor's, as in GetOrigX, so an object partway along its
        // path keeps its distance from it. With the anchor at 100 and the box centred on 130, x =
        // 150 shifts the box by 50, to 180.
        const float dx = x - mMover->mAnchorX;
        const float dy = y - mMover->mAnchorY;
        mMover->Translate(dx, dy);
        Translate(dx, dy);
    } else
        SetPos(x, y);
}

void PhysObj::EditGetDragMode(float, float)
{
    mEditDragPoint = 0;
}

void PhysObj::EditDoPointDrag(float, float) {}

void PhysObj::EditFinishDrag() {}

void PhysObj::EditReloadImage()
{
    LoadImage();
}

// Moves the centre to its mirror place and leaves the shape alone: a centre at 100 reflected about
// cx = 160 shifts by 120, to 220.
void PhysObj::EditReflect(float cx, float cy, bool horizontal, bool)
{
    if (horizontal)
        EditTranslate(2.0f * (cx - GetXPos()), 0.0f);
    else
        EditTranslate(0.0f, 2.0f * (cy - GetYPos()));
}

void PhysObj::SetPos(float, float) {}

void PhysObj::Translate(float dx, float dy)
{
    mLeft += dx;
    mRight += dx;
    mTop += dy;
    mBottom += dy;
}

void PhysObj::SetVelocity(float, float) {}

void PhysObj::ZidChangedHook(bool) {}

void PhysObj::DeleteImage()
{
    mImage = nullptr;
}

void PhysObj::Update()
{
    // On this return both countdowns and the mover stand still for the update.
    if (BaseUpdateIdle())
        return;
    if (CountDown(mDeactivateCnt))
        SetActive(false);
    if (mZidInfo)
        mZidInfo->Update(this);
    if (mMover) {
        Mover* mover = mMover.get();
        // Saved because CalcPos overwrites them; the difference afterwards is the velocity for
        // this update.
        const float x0 = mover->mX;
        const float y0 = mover->mY;
        // A stopped object is still recalculated when it rides a base mover, since the base may
        // have moved; its own count stays put. With no base the place is unchanged and the
        // velocity comes out as zero.
        if (mMoving) {
            mMoveUpdateCnt = WrapAdd(mMoveUpdateCnt, 1);
            mover->CalcPos(mMoveUpdateCnt, 0.0f);
        } else if (mover->mBaseMover)
            mover->CalcPos(mMoveUpdateCnt, 0.0f);
        SetPos(mover->mX, mover->mY);
        SetVelocity(mover->mX - x0, mover->mY - y0);
    }
    // Counted after the move, so a count of t set by SetMovingPercent gives t moves before mMoving
    // goes false.
    if (CountDown(mStopMovingCnt))
        mMoving = false;
}

void PhysObj::UpdateSlowMo(float fraction)
{
    if (!mMover || !mMoving)
        return;
    Mover* mover = mMover.get();
    const float x0 = mover->mX;
    const float y0 = mover->mY;
    // Shows a place between the previous step and the current one: with the count at 10 and a
    // fraction of 0.5, between steps 9 and 10. The count itself does not change.
    mover->CalcPos(WrapAdd(mMoveUpdateCnt, -1), fraction);
    SetPos(mover->mX, mover->mY);
    // Put back so that the next Update measures its velocity from the full step and not from this
    // in-between place.
    mover->mX = x0;
    mover->mY = y0;
}

void PhysObj::DrawShadow(Graphics*) {}

void PhysObj::Draw(Graphics*) {}

void PhysObj::DrawLight(Graphics* g)
{
    if (mZidInfo)
        mZidInfo->DrawLight(this, g);
}

void PhysObj::AddedToGame() {}

void PhysObj::NotifyCollision(PhysObj*) {}

TandoVector2 PhysObj::GetCenter()
{
    return TandoVector2((mLeft + mRight) / 2.0f, (mTop + mBottom) / 2.0f);
}

float PhysObj::GetXPos()
{
    return (mLeft + mRight) / 2.0f;
}

float PhysObj::GetYPos()
{
    return (mTop + mBottom) / 2.0f;
}

bool PhysObj::IsCollidableWith(PhysObj* other)
{
    // Only the other object's flag is asked; this one's mCollidable has no say here.
    return other->mCollidable;
}

void PhysObj::SetActiveWithGrowAnim(bool active)
{
    SetActive(active);
}

void PhysObj::SetActive(bool active)
{
    mCollidable = active;
    mVisible = active;
}

void PhysObj::SetIsZid(bool zid)
{
    // Acts only on a real change: a second SetIsZid(true) keeps the present ZidInfo with its
    // settings and does not call the hook.
    if (zid && !mZidInfo) {
        mZidInfo = new ZidInfo();
        ZidChangedHook(true);
    } else if (!zid && mZidInfo) {
        mZidInfo = nullptr;
        ZidChangedHook(false);
    }
}

void PhysObj::SetZidType(ZidType type)
{
    // Without a ZidInfo the type is dropped, so SetIsZid(true) has to come first.
    if (!mZidInfo)
        return;
    mZidInfo->mZidType = type;
    ZidChangedHook(true);
}

float PhysObj::GetOrigX()
{
    // The anchor stays the same while the object travels its path, which the box centre need not
    // do.
    return mMover ? mMover->mAnchorX : GetXPos();
}

float PhysObj::GetOrigY()
{
    return mMover ? mMover->mAnchorY : GetYPos();
}

void PhysObj::SyncPosWithMover()
{
    if (!mMover)
        return;
    mMover->CalcPos(mMoveUpdateCnt, 0.0f);
    SetPos(mMover->mX, mMover->mY);
}

void PhysObj::SetMoveUpdateCnt(int n)
{
    // Places the object at once for the new count, without setting a velocity as Update would.
    mMoveUpdateCnt = n;
    SyncPosWithMover();
}

float PhysObj::GetFutureX(int n)
{
    if (!mMoving || !mMover)
        return GetXPos();
    Mover* mover = mMover.get();
    const float x0 = mover->mX;
    const float y0 = mover->mY;
    mover->CalcPos(WrapAdd(mMoveUpdateCnt, n), 0.0f);
    const float x = mover->mX;
    // The look ahead must leave no trace, or the next Update would take its velocity from the
    // future place.
    mover->mX = x0;
    mover->mY = y0;
    return x;
}

void PhysObj::SetMovingPercent(float phase, bool jump)
{
    if (!mMover)
        return;
    // The sign is a flag and the size is the target: a negative phase already reached goes once
    // more round the cycle, where a positive one does nothing.
    const bool negative = phase < 0.0f;
    if (negative)
        phase = -phase;
    int t = mMover->GetTimeTillPhase(mMoveUpdateCnt, phase);
    // With mTime 100, pauses of 10 and 5 and t = 0, this gives 115 updates, one whole cycle.
    if (t <= 0 && negative)
        t = WrapAdd(t, WrapAdd(mMover->mTime, WrapAdd(mMover->mPause1, mMover->mPause2)));
    if (t <= 0)
        return;
    // A jump lands now and leaves mMoving as it was; otherwise the object travels for t updates
    // and Update's countdown stops it.
    if (jump)
        SetMoveUpdateCnt(WrapAdd(mMoveUpdateCnt, t));
    else {
        mMoving = true;
        mStopMovingCnt = t;
    }
}

bool PhysObj::EditAlign(bool set)
{
    // The edge targets are origins that bring the box flush with a 640 by 480 area, while the
    // centre targets put the origin itself at 320 or 240. With x0 = 100, mLeft = 80 and mRight =
    // 120, left is 20 and right is 620.
    const float x0 = GetOrigX();
    const float y0 = GetOrigY();
    const float left = x0 - mLeft;
    const float centreX = 320.0f;
    const float right = 640.0f - (mRight - x0);
    const float top = y0 - mTop;
    const float centreY = 240.0f;
    const float bottom = 480.0f - (mBottom - y0);
    if (set) {
        int v = 0;
        EditValSyncNum(v);
        float x = x0;
        float y = y0;
        // v packs two choices, horizontal in its low two bits and vertical in bits 4 and 5; 0
        // leaves that axis alone. 33 means left, and centred vertically.
        switch (v & 3) {
        case 1: x = left; break;
        case 2: x = centreX; break;
        case 3: x = right; break;
        default: break;
        }
        switch ((v >> 4) & 3) {
        case 1: y = top; break;
        case 2: y = centreY; break;
        case 3: y = bottom; break;
        default: break;
        }
        EditSetPos(x, y);
        return true;
    }
    int h = 0;
    // Compared exactly, and the first match wins, so an object a fraction off an edge reports 0
    // for that axis.
    if (x0 == left)
        h = 1;
    else if (x0 == centreX)
        h = 2;
    else if (x0 == right)
        h = 3;
    int v = 0;
    if (y0 == top)
        v = 1;
    else if (y0 == centreY)
        v = 2;
    else if (y0 == bottom)
        v = 3;
    // Packed as the set branch unpacks it: right and top give 3 + 1 * 16 = 19.
    SetEditValNum(h + v * 16);
    return true;
}

bool PhysObj::EditZidKey(const std::string& key, bool set)
{
    // The key needs a ZidInfo to write into, so one is made first; it is removed again below if
    // the type is still ZIDTYPE_NONE and mEditKeepEmpty is off.
    if (set && !mZidInfo)
        SetIsZid(true);
    // Read after SetIsZid(true), which has already called the hook for its own change, so that the
    // comparison below starts from the new ZidInfo's type.
    const int oldType = mZidInfo ? mZidInfo->mZidType : 0;
    const bool handled = EditGetSetValDelegate(mZidInfo.get(), key);
    if (handled && set && mZidInfo && mZidInfo->mZidType == ZIDTYPE_NONE && !mEditKeepEmpty)
        SetIsZid(false);
    const int newType = mZidInfo ? mZidInfo->mZidType : 0;
    if (newType != oldType)
        ZidChangedHook(mZidInfo != nullptr);
    return handled;
}

bool PhysObj::EditMoverKey(const std::string& key, bool set)
{
    if (set && !mMover) {
        Mover* mover = new Mover();
        // The new mover starts from the box centre, which is what GetOrigX and GetOrigY gave while
        // there was no mover.
        mover->SetPos(GetXPos(), GetYPos());
        mMover = mover;
    }
    const bool handled = EditGetSetValDelegate(mMover.get(), key);
    // A mover of type 0 with no base counts as none. Unless mEditKeepEmpty is set, a value written
    // while that holds is lost with its mover.
    if (handled && set && mMover && mMover->mType == 0 && !mMover->mBaseMover && !mEditKeepEmpty)
        mMover = nullptr;
    return handled;
}

bool PhysObj::EditGetSetValHook(const std::string& key, bool set)
{
    if (key == "physobj_xpos" || key == "physobj_ypos") {
        // Both axes are loaded though the key names one, because EditSetPos takes the pair; the
        // other goes back unchanged.
        float x = GetOrigX();
        float y = GetOrigY();
        float& named = key == "physobj_xpos" ? x : y;
        if (set) {
            EditValSyncNum(named);
            EditSetPos(x, y);
        } else
            EditValSyncNum(named);
        return true;
    }
    if (key == "physobj_align")
        return EditAlign(set);
    if (key == "physobj_collidable")
        return EditValSyncBool(mCollidable);
    if (key == "physobj_visible")
        return EditValSyncBool(mVisible);
    if (key == "physobj_drawshadow")
        return EditValSyncBool(mDrawShadow);
    if (key == "physobj_moving")
        return EditValSyncBool(mMoving);
    if (key == "physobj_background")
        return EditValSyncBool(mBackground);
    if (key == "physobj_ballstopreset")
        return EditValSyncBool(mBallStopReset);
    if (key == "physobj_bouncy")
        return EditValSyncNum(mBouncy);
    if (key == "physobj_maxbouncevel")
        return EditValSyncNum(mMaxBounceVel);
    if (key == "physobj_rolly")
        return EditValSyncNum(mRolly);
    if (key == "physobj_solidcolor")
        return EditValSyncNum(mSolidColor);
    if (key == "physobj_outlinecolor")
        return EditValSyncNum(mOutlineColor);
    if (key == "physobj_id")
        return EditValSyncString(mId);
    if (key == "physobj_logic")
        return EditValSyncString(mLogic);
    if (key == "physobj_sound")
        return EditValSyncNum(mSound);
    if (key == "physobj_subid")
        return EditValSyncNum(mSubId);
    if (key == "physobj_flipperflags")
        return EditValSyncNum(mFlipperFlags);
    if (key == "physobj_image")
        return EditValSyncString(mImageName);
    if (key == "physobj_imagedx")
        return EditValSyncNum(mImageDX);
    if (key == "physobj_imagedy")
        return EditValSyncNum(mImageDY);
    if (key == "physobj_foreground")
        return EditValSyncBool(mForeground);
    if (key == "physobj_foreground2")
        return EditValSyncBool(mForeground2);
    if (key == "physobj_drawsort")
        return EditValSyncBool(mDrawSort);
    if (key == "physobj_drawfloat")
        return EditValSyncBool(mDrawFloat);
    if (key == "physobj_baseobj")
        return EditValSyncBool(mBaseObj);
    // Kept in radians but edited in degrees: 180 is stored as about 3.1416.
    if (key == "physobj_imagerot") {
        if (set)
            mImageRot = DegToRad(static_cast<float>(GetEditValNum()));
        else
            SetEditValNum(RadToDeg(mImageRot));
        return true;
    }
    // The result is returned directly, so an unknown key with either prefix does not go on to
    // EditValObj.
    if (EditKeyPrefix(key, "zid_"))
        return EditZidKey(key, set);
    if (EditKeyPrefix(key, "mover_"))
        return EditMoverKey(key, set);
    return EditValObj::EditGetSetValHook(key, set);
}

} // namespace Tando
