#pragma once

#include <cstdint>
#include <string>

#include "Galvor/Objects/EditValObj.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class Ball;
class DataSync;
class ObjectCopier;
class FieldHost;
class Graphics;
class Image;

// Type codes (mType).
enum PhysObjType : int32_t {
    PHYSOBJ_TYPE_PLAIN = 0,
    PHYSOBJ_TYPE_HOLE = 1,
    PHYSOBJ_TYPE_BALL = 2,
    PHYSOBJ_TYPE_ZIDBALL = 3,
    PHYSOBJ_TYPE_LINE = 4,
    PHYSOBJ_TYPE_POLY = 5,
    PHYSOBJ_TYPE_EMITTER = 6,
};

// Class ids (GetClass), the number a record stores in front of a new object.
enum PhysObjClass : int32_t {
    PHYSOBJ_CLASS_PLAIN = 1,
    PHYSOBJ_CLASS_LINE = 2,
    PHYSOBJ_CLASS_POLY = 3,
    PHYSOBJ_CLASS_BALL = 4,
    PHYSOBJ_CLASS_ZIDBALL = 5,
    PHYSOBJ_CLASS_BRICK = 6,
    PHYSOBJ_CLASS_GUN = 7,
    PHYSOBJ_CLASS_HOLE = 8,
    PHYSOBJ_CLASS_EMITTER = 9,
};

// Base of every object a level places on the board. Holds what all kinds
// share: type, bounding box in board units (600 high), flags, an optional
// mover and zid record, a picture with offset and rotation, and names. Kinds
// override the hooks below and call the base versions as they need.
class PhysObj : public EditValObj {
public:
    PhysObj();
    virtual ~PhysObj();

    virtual bool EditGetSetValHook(const std::string& key, bool set) override;
    virtual void SyncState(DataSync& sync);
    // Into this object, made for the copy: what a copy record (sync type 3,
    // fast load) of from would carry, read back as SyncState reads it. The
    // kinds with a record of their own have one each; ObjectCopier calls
    // the one of from's class.
    void CopyRecordOf(PhysObj& from, ObjectCopier& copier);
    // Throws DataReaderException for a float of the base part outside what
    // the game writes (ObjectBounds), read or copied.
    void JudgeBaseFloats() const;
    virtual int GetClass();
    virtual int GetTypeFlags();
    virtual void EditDrawMovement(Graphics* g);
    virtual void EditDrawOutline(Graphics* g);
    virtual void EditDrawPoints(Graphics* g);
    virtual bool EditContains(float x, float y, bool flag);
    virtual bool EditIntersects(const TRect<int>& rect);
    virtual void EditTranslate(float dx, float dy);
    virtual void EditSetPos(float x, float y);
    virtual void EditGetDragMode(float x, float y);
    virtual void EditDoPointDrag(float x, float y);
    virtual void EditFinishDrag();
    virtual void EditReloadImage();
    virtual void EditReflect(float cx, float cy, bool horizontal, bool flag);
    virtual void SetPos(float x, float y);
    virtual void Translate(float dx, float dy);
    virtual void SetVelocity(float vx, float vy);
    virtual void ZidChangedHook(bool hasZid);
    virtual void DeleteImage();
    virtual void Update();
    virtual void UpdateSlowMo(float fraction);
    virtual void DrawShadow(Graphics* g);
    virtual void Draw(Graphics* g);
    virtual void DrawLight(Graphics* g);
    virtual void AddedToGame();
    virtual void NotifyCollision(PhysObj* other);
    virtual TandoVector2 GetCenter();
    virtual float GetXPos();
    virtual float GetYPos();
    virtual bool IsCollidableWith(PhysObj* other);
    virtual void SetActiveWithGrowAnim(bool active);

    void InitDefaults();
    bool IsVisible() const { return mVisible; }
    bool IsMoving() const { return mMoving; }
    bool IsBackground() const { return mBackground; }
    // Whether the base Update would change nothing: no countdown running, no
    // mover, the zid record idle. Objects that do not move mostly are.
    bool BaseUpdateIdle() const
    {
        return mDeactivateCnt == 0 && mStopMovingCnt == 0 && !mMover && (!mZidInfo || mZidInfo->UpdateIdle());
    }
    void SetActive(bool active);
    void SetIsZid(bool zid);
    void SetZidType(ZidType type);
    float GetOrigX();
    float GetOrigY();
    void SyncPosWithMover();
    void SetMoveUpdateCnt(int n);
    float GetFutureX(int n);
    void SetMovingPercent(float phase, bool jump);
    bool LoadImage();

    void DrawImage(Graphics* g, float x, float y, float angle, bool smooth, bool mirror);
    void DrawImage(Graphics* g, Image* image, float x, float y, float angle, bool smooth, bool mirror);
    void DrawImage(Graphics* g, float x, float y, float angle, bool smooth, int revealType, float amount);

    // A new object of the class (an unknown id gives a plain object); the
    // caller takes the reference.
    static PhysObj* ClassFactory(int classId);
    // Counters may come from files at any value; every step of one wraps
    // rather than overflows.
    static int32_t WrapAdd(int32_t a, int32_t b);

    int32_t mType;
    float mLeft;
    float mTop;
    float mRight;
    float mBottom;
    bool mCollidable;
    bool mVisible;
    bool mMoving;
    bool mBackground;
    bool mForeground;
    bool mForeground2;
    bool mBaseObj;
    bool mBallStopReset;
    bool mDrawSort;
    bool mDrawFloat;
    bool mImageShared;
    bool mAIMarked;
    bool mDrawShadow;
    // A Ball whose update is Ball's own (no subclass adds to it): the field
    // may do an idle peg's update without the virtual call.
    bool mBallUpdate = false;
    float mBouncy;
    float mRolly;
    float mMaxBounceVel;
    uint32_t mSolidColor;
    uint32_t mOutlineColor;
    SmartPtr<Mover> mMover;
    int32_t mMoveUpdateCnt;
    int32_t mStopMovingCnt;
    int32_t mSound;
    int32_t mSortId;
    std::string mId;
    std::string mLogic;
    std::string mImageName;
    int32_t mSubId;
    Image* mImage;
    float mImageDX;
    float mImageDY;
    float mImageRot;
    int32_t mDeactivateCnt;
    int32_t mFlipperFlags;
    SmartPtr<ZidInfo> mZidInfo;
    int32_t mEditDragPoint;
    // The editor's modifier for the next point drag: 1 inserts a point after
    // the one chosen, 2 deletes it.
    int32_t mEditDragPointMod = 0;
    // The play field that took the object in; null outside one. Not owned.
    FieldHost* mField = nullptr;

    // The pull of a field that sets none, and of a ball outside any field.
    static const float mDefaultGravity;

private:
    bool EditAlign(bool set);
    bool EditZidKey(const std::string& key, bool set);
    bool EditMoverKey(const std::string& key, bool set);
    void DrawImagePart(Graphics* g, Image* image, float x, float y, float angle, bool smooth, const TRect<int>& src,
                       float offsetX, float offsetY);
};

// The board picture bound to one of the fixed level picture names, or null.
Image* GetLevelImage(const std::string& name);

} // namespace Tando
