#pragma once

#include <cstdint>
#include <string>

#include "Galvor/Objects/EditValObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class DataSync;
class Graphics;
class ObjectCopier;

// A never-negative remainder: a mod b for a >= 0, b - ((-a) mod b) below 0
// (so a negative multiple of b gives b); 0 for b <= 0.
int MyMod(int a, int b);

// The path along which a level object moves: a formula kind, radii, a cycle
// of mTime updates with optional pauses, turned by mMoveRotation about the
// anchor, optionally riding a base mover. It only computes positions; the
// owner chooses the step and places itself.
class Mover : public EditValObj {
public:
    Mover();
    virtual ~Mover();

    virtual bool EditGetSetValHook(const std::string& key, bool set) override;

    void InitDefaults();
    void Translate(float dx, float dy);
    void SetPos(float x, float y);
    // The step's place in the cycle, 0 to 1, with offset, pauses and phase.
    float GetMovePos(int step);
    // Sets mX, mY and mAngle for the step; fraction (0 to 1) places the
    // result between step and step + 1.
    void CalcPos(int step, float fraction);
    // Updates from step until the cycle reaches the target fraction.
    int GetTimeTillPhase(int step, float target);
    void DrawMovement(Graphics* g);
    void SyncState(DataSync& sync);
    // Into this new mover, what SyncState would carry of from; its base
    // mover is the copier's copy. Throws DataReaderException where reading
    // would.
    void CopyRecordOf(const Mover& from, ObjectCopier& copier);
    // The floats the record carries, read or copied (ObjectBounds), then the
    // angles taken as TakeAngleFromFile takes them.
    void JudgeFloats();

    int mType;
    int mOffset;
    int mRadius;
    int mTime;
    float mPhase;
    float mMoveRotation;
    int mRadius2;
    int mPause1;
    int mPhase1;
    int mPause2;
    int mPhase2;
    float mMaxAngle;
    float mPostDelayPhase;
    float mRotation;
    SmartPtr<Mover> mBaseMover;
    float mBaseLastX;
    float mBaseLastY;
    float mX;
    float mY;
    float mAnchorX;
    float mAnchorY;
    float mAngle;
};

} // namespace Tando
