#pragma once

#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class DataSync;
class Graphics;

// A straight wall: a level object of its own and the edge of every polygon.
// Its swept-circle test decides each bounce of the ball off walls, bricks and
// moving shapes.
class Line : public PhysObj {
public:
    float mDeltaX;
    float mDeltaY;
    float mX1;
    float mX2;
    float mY1;
    float mY2;
    float mVelX;
    float mVelY;
    TandoVector2 mNormal;
    float mNormalDist;
    bool mMostlyVertical;
    bool mOneSided;

    Line();
    Line(float x1, float y1, float x2, float y2);
    ~Line() override;

    void Init(float x1, float y1, float x2, float y2);

    void SyncState(DataSync& sync) override;
    void CopyRecordOf(Line& from, ObjectCopier& copier);
    // The floats the record carries, read or copied (ObjectBounds).
    void JudgeFloats() const;
    int GetClass() override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Draw(Graphics* g) override;
    float GetXPos() override;
    float GetYPos() override;

    void EditDrawOutline(Graphics* g) override;
    void EditDrawPoints(Graphics* g) override;
    bool EditContains(float x, float y, bool generous) override;
    bool EditIntersects(const TRect<int>& rect) override;
    void EditGetDragMode(float x, float y) override;
    void EditDoPointDrag(float x, float y) override;
    void EditReflect(float cx, float cy, bool horizontal, bool reshape) override;

    // Both end points coincide: there is no face and no normal.
    bool IsDegenerate() const { return mX1 == mX2 && mY1 == mY2; }

    // allowKiss lets one zero-speed touch along a vertical wall count: the
    // ball sets it at the start of its update, the first kiss clears it.
    bool CheckCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, float& time,
                        TandoVector2& hitPos, TandoVector2& normal, TandoVector2& hitVel, bool checkBothEnds,
                        bool& allowKiss);
    bool CheckPenetration(const TandoVector2& pos, float radius, TandoVector2& hitPos, TandoVector2& normal,
                          TandoVector2& hitVel);
    bool CheckEdgeTimeCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, TandoVector2& hitPos,
                                TandoVector2& normal, TandoVector2& hitVel, float& time, bool& allowKiss);
    bool CheckVertexTimeCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, float& time,
                                  TandoVector2& hitPos, float vx, float vy, TandoVector2& normal, TandoVector2& hitVel);
    int CircleIntersect(float cx, float cy, float r, TandoVector2* out1, TandoVector2* out2);
    void CalcEdgeHitVelocity(const TandoVector2& normal, TandoVector2& out);
    void CalcVertexHitVelocity(const TandoVector2& normal, TandoVector2& out);

    float GetDistanceFromPoint(float x, float y);
    bool IsPartlyInsideRect(const TRect<int>& rect);

private:
    // Whether a point lies within the segment's extent on its major axis.
    bool InSpan(const TandoVector2& p) const
    {
        return mMostlyVertical ? (p.y >= mTop && p.y <= mBottom) : (p.x >= mLeft && p.x <= mRight);
    }
    void SetBoxFromEnds();
};

int CalcClipCode(float x, float y, const TRect<int>& rect);
void CalcMinMax(const TandoVector2* points, int count, const TandoVector2& axis, float& min, float& max);

} // namespace Tando
