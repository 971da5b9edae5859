/*
 * Writes, reads and copies the part of an object's record that all kinds share. One SyncState
 * serves both directions: groups of presence bits come first, then the fields whose bit is set,
 * then the zid record and the mover, and a field left out keeps its default. CopyRecordOf builds
 * the same result straight from another object, without a record in between, so the two must
 * change together. Both pass the floats through JudgeBaseFloats before taking in the zid record or
 * the mover.
 */
#include "DataLib/DataSync.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Objects/ObjectCopier.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Objects/SyncNestingGuard.h"

namespace Tando {

namespace {
// Record versions that added fields.
const int VERSION_GROUP4 = 15;
const int VERSION_DRAWSHADOW_LEVEL = 80;
const int VERSION_DRAWSHADOW = 85;
// A record leaves this colour out, and the reader then keeps what InitDefaults set, so the two
// values must agree.
const uint32_t SYNC_DEFAULT_OUTLINE_COLOR = 0x00FFFFFF;
} // namespace

void PhysObj::SyncState(DataSync& sync)
{
    SyncNestingGuard nesting(sync);
    const bool reading = sync.GetReader() != nullptr;
    const int version = sync.GetVersion();
    if (reading)
        InitDefaults();

    // When writing, these flags decide what goes out. When reading, they start from the defaults
    // and the bits read below replace them, so the same lines serve both directions.
    bool hasRolly = mRolly != 0.0f;
    bool hasBouncy = mBouncy != 0.0f;
    bool hasZid = mZidInfo != nullptr;
    bool hasMover = mMover != nullptr;
    bool hasMoveUpdateCnt = mMoveUpdateCnt != 0;
    bool hasSolidColor = mSolidColor != 0;
    bool hasOutlineColor = mOutlineColor != SYNC_DEFAULT_OUTLINE_COLOR;
    bool hasImageName = !mImageName.empty();
    bool hasImageDX = mImageDX != 0.0f;
    bool hasImageDY = mImageDY != 0.0f;
    bool hasImageRot = mImageRot != 0.0f;
    bool hasDeactivateCnt = mDeactivateCnt != 0;
    bool hasId = !mId.empty();
    bool hasStopMovingCnt = mStopMovingCnt != 0;
    bool hasSound = mSound != 0;
    bool hasLogic = !mLogic.empty();
    bool hasMaxBounceVel = mMaxBounceVel != 0.0f;
    bool hasSubId = mSubId != 0;
    bool hasFlipperFlags = mFlipperFlags != 0;

    // Each group is closed by EndBit, and the order of the bits is the record format: moving one
    // would make existing records read wrongly.
    sync.SyncBoolBit(hasRolly);
    sync.SyncBoolBit(hasBouncy);
    sync.SyncBoolBit(hasZid);
    sync.SyncBoolBit(hasMover);
    sync.SyncBoolBit(hasMoveUpdateCnt);
    sync.SyncBoolBit(mCollidable);
    sync.SyncBoolBit(mVisible);
    sync.SyncBoolBit(mMoving);
    sync.EndBit();

    sync.SyncBoolBit(hasSolidColor);
    sync.SyncBoolBit(hasOutlineColor);
    sync.SyncBoolBit(hasImageName);
    sync.SyncBoolBit(hasImageDX);
    sync.SyncBoolBit(hasImageDY);
    sync.SyncBoolBit(hasImageRot);
    sync.SyncBoolBit(mBackground);
    sync.SyncBoolBit(mBaseObj);
    sync.EndBit();

    sync.SyncBoolBit(hasDeactivateCnt);
    sync.SyncBoolBit(hasId);
    sync.SyncBoolBit(hasStopMovingCnt);
    sync.SyncBoolBit(hasSound);
    sync.SyncBoolBit(mBallStopReset);
    sync.SyncBoolBit(hasLogic);
    sync.SyncBoolBit(mForeground);
    sync.SyncBoolBit(hasMaxBounceVel);
    sync.EndBit();

    // A level file of version 82 is read with the shadow flag, while a save of version 82 is read
    // without it; from 85 on both carry it.
    if (version >= VERSION_GROUP4) {
        sync.SyncBoolBit(mDrawSort);
        sync.SyncBoolBit(mForeground2);
        sync.SyncBoolBit(hasSubId);
        sync.SyncBoolBit(hasFlipperFlags);
        sync.SyncBoolBit(mDrawFloat);
        sync.SyncBoolBit(mAIMarked);
        // Level files carried the flag from an earlier version than saves.
        if ((reading && sync.GetSyncType() == 1 && version >= VERSION_DRAWSHADOW_LEVEL) ||
            version >= VERSION_DRAWSHADOW)
            sync.SyncBoolBit(mDrawShadow);
        sync.EndBit();
    } else {
        // Without the group the fields it announces are not in the record.
        hasSubId = false;
        hasFlipperFlags = false;
    }

    // The values follow in this fixed order, which is not the order of the bits: zid and mover are
    // announced in the first group yet come last.
    if (hasRolly)
        sync.SyncFloat(mRolly);
    if (hasBouncy)
        sync.SyncFloat(mBouncy);
    if (hasMoveUpdateCnt)
        sync.SyncLong(mMoveUpdateCnt);
    if (hasSolidColor)
        sync.SyncLong(mSolidColor);
    if (hasOutlineColor)
        sync.SyncLong(mOutlineColor);
    if (hasImageName)
        sync.SyncString(mImageName);
    if (hasImageDX)
        sync.SyncFloat(mImageDX);
    if (hasImageDY)
        sync.SyncFloat(mImageDY);
    if (hasImageRot)
        sync.SyncFloat(mImageRot);
    if (hasDeactivateCnt)
        sync.SyncLong(mDeactivateCnt);
    if (hasId)
        sync.SyncString(mId);
    if (hasStopMovingCnt)
        sync.SyncLong(mStopMovingCnt);
    if (hasSound)
        sync.SyncByte(mSound);
    if (hasLogic)
        sync.SyncString(mLogic);
    if (hasMaxBounceVel)
        sync.SyncFloat(mMaxBounceVel);
    if (hasSubId)
        sync.SyncLong(mSubId);
    if (hasFlipperFlags)
        sync.SyncByte(mFlipperFlags);
    if (reading)
        JudgeBaseFloats();

    if (hasZid) {
        // The zid record is stored in place, with no class number in front, so the reader makes
        // the object itself.
        if (reading)
            mZidInfo = new ZidInfo();
        mZidInfo->SyncState(sync);
    }
    if (hasMover)
        DataSync_SyncSmartPtr<Mover>(sync, mMover);

    // Needs mImageName, so it runs after the fields. A fast load, as for a copy record, skips the
    // picture lookup.
    if (reading && !sync.GetFastLoad())
        LoadImage();
}

void PhysObj::JudgeBaseFloats() const
{
    // The bounding box is not judged here because the base record does not hold it; Poly judges
    // its own in JudgeOutline.
    ObjectBounds::Judge(mRolly, -ObjectBounds::FACTOR_MAX, ObjectBounds::FACTOR_MAX, "object's roll");
    ObjectBounds::Judge(mBouncy, -ObjectBounds::FACTOR_MAX, ObjectBounds::FACTOR_MAX, "object's bounce");
    ObjectBounds::JudgePlace(mImageDX, "object's picture offset x");
    ObjectBounds::JudgePlace(mImageDY, "object's picture offset y");
    ObjectBounds::JudgeAngle(mImageRot, "object's picture angle");
    ObjectBounds::JudgeSpeed(mMaxBounceVel, "object's bounce speed cap");
}

void PhysObj::CopyRecordOf(PhysObj& from, ObjectCopier& copier)
{
    copier.EnterRecord();
    InitDefaults();
    // A field the record leaves out when it is zero reads back as +0.
    auto carried = [](float v) { return v != 0.0f ? v : 0.0f; };
    // Strings are stored with a 16-bit length.
    auto carriedText = [](std::string& to, const std::string& text) {
        // A text of 65537 characters keeps just 1, as its length would wrap in the record.
        to.assign(text, 0, static_cast<uint16_t>(text.size()));
    };
    mCollidable = from.mCollidable;
    mVisible = from.mVisible;
    mMoving = from.mMoving;
    mBackground = from.mBackground;
    mBaseObj = from.mBaseObj;
    mBallStopReset = from.mBallStopReset;
    mForeground = from.mForeground;
    mDrawSort = from.mDrawSort;
    mForeground2 = from.mForeground2;
    mDrawFloat = from.mDrawFloat;
    mAIMarked = from.mAIMarked;
    mDrawShadow = from.mDrawShadow;
    mRolly = carried(from.mRolly);
    mBouncy = carried(from.mBouncy);
    mMoveUpdateCnt = from.mMoveUpdateCnt;
    mSolidColor = from.mSolidColor;
    mOutlineColor = from.mOutlineColor;
    carriedText(mImageName, from.mImageName);
    mImageDX = carried(from.mImageDX);
    mImageDY = carried(from.mImageDY);
    mImageRot = carried(from.mImageRot);
    mDeactivateCnt = from.mDeactivateCnt;
    carriedText(mId, from.mId);
    mStopMovingCnt = from.mStopMovingCnt;
    // SyncState stores the sound in one byte, so 300 comes back as 44. mFlipperFlags is cut the
    // same way.
    mSound = from.mSound & 0xFF;
    carriedText(mLogic, from.mLogic);
    mMaxBounceVel = carried(from.mMaxBounceVel);
    mSubId = from.mSubId;
    mFlipperFlags = from.mFlipperFlags & 0xFF;
    JudgeBaseFloats();
    if (from.mZidInfo) {
        mZidInfo = new ZidInfo();
        mZidInfo->CopyRecordOf(*from.mZidInfo);
    }
    mMover = copier.CopyOf(from.mMover.get());
    copier.LeaveRecord();
}

} // namespace Tando
