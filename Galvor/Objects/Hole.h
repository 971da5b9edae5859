#pragma once

#include <cstdint>
#include <string>

#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class Ball;
class CollisionListener;
class DataSync;
class Graphics;

// An area that catches balls: a rectangle, or the ellipse inscribed in it.
// Catch holes, the free-ball bucket and the fever buckets are holes; what a
// catch means is up to the rules.
class Hole : public PhysObj {
public:
    SmartPtr<PhysObj> mExit;
    int32_t mOutDelay;
    int32_t mFlashCount;
    int32_t mScore;
    float mX;
    float mY;
    float mVelX;
    float mVelY;
    int32_t mWidth;
    int32_t mHeight;
    bool mCircular;

    Hole();
    ~Hole() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    void SyncState(DataSync& sync) override;
    void CopyRecordOf(Hole& from, ObjectCopier& copier);
    // The place, speed and size the record carries, read or copied
    // (ObjectBounds).
    void JudgeRecord() const;
    int GetClass() override;
    void EditDrawOutline(Graphics* g) override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    void Draw(Graphics* g) override;
    float GetXPos() override;
    float GetYPos() override;
    virtual void SetSize(int w, int h);

    void SetFlashCount(int n) { mFlashCount = n; }
    // Whether the ball's centre is inside; a catch told to a listener flashes.
    bool CheckCollision(Ball* ball, CollisionListener* listener);
    // Whether the flash shows its swapped colours in this update.
    bool IsBlinkOn() const { return mFlashCount > 0 && (mFlashCount / 15) % 2 == 0; }
    void DrawHole(Graphics* g, int fill, int border);
};

} // namespace Tando
