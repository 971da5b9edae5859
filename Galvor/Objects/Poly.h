#pragma once

#include <string>
#include <vector>

#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class DataSync;
class Graphics;

// The solid shape of the board: walls, blocks, moving shapes, bricks and the
// launcher's body. The outline is kept relative to a centre and turned by a
// rotation; every collision goes through one edge line per outline edge.
class Poly : public PhysObj {
public:
    std::vector<TandoVector2> mPoints;
    std::vector<TandoVector2> mLineOffsets;
    std::vector<SmartPtr<Line>> mLines;
    float mCenterX;
    float mCenterY;
    float mRotation;
    float mAngularVel;
    float mScale;
    float mImageAngle;
    bool mIsRect;
    bool mConvex;
    bool mClosed;
    bool mImageTile;
    bool mImageMirror;
    int mNormalDir;
    int mGrowCounter;
    int mGrowType;
    int mFlashCounter;
    bool mAllowFlash;
    bool mRotatePending;
    bool mMovePending;
    bool mRotationStopped;

    Poly();
    ~Poly() override;

    void InitDefaults();

    // Outline building.
    void AddPoint(float x, float y);
    void Close();
    void InitFromRect(float x, float y, float w, float h);
    void InitFromPoints();
    void ReverseLines();
    void SetNormalDir(int dir);
    void SetScale(float scale);
    void MoveCenterTo(float x, float y);
    void CheckConvex();

    // Placement and motion.
    void SetPos(float x, float y) override;
    void ActualSetPos(float x, float y);
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void SetRotation(float angle);
    void InitRotatedFromPoints(float angle);
    void DelayedInitRotatedFromPoints(float angle);
    void EnsureLines();

    // Queries.
    void CalcBoundingBox();
    bool PointInside(float x, float y);
    bool GetStandardRectF(TRect<double>& rect);
    bool GetStandardRect(TRect<int>& rect);
    bool CheckCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, float& time,
                        TandoVector2& hitPos, TandoVector2& normal, TandoVector2& hitVel, TandoVector2& spinVel,
                        bool& allowKiss);

    // Behaviour over time.
    void Update() override;
    void UpdateSlowMo(float fraction) override;
    void NotifyCollision(PhysObj* other) override;
    void SetActiveWithGrowAnim(bool active) override;
    // Queues the sound (none when negative) and releases 2 to 4 bubbles at
    // the edge the image faces, through the field that holds the polygon.
    void AddBubbles(int soundId);

    // Drawing.
    void Draw(Graphics* g) override;
    void DrawShadow(Graphics* g) override;
    void DrawLight(Graphics* g) override;
    void DrawPoly(Graphics* g, uint32_t fillColor, uint32_t lineColor);

    // Record and properties.
    void SyncCommon(DataSync& sync, bool withPoints);
    void SyncState(DataSync& sync) override;
    void CopyRecordOf(Poly& from, ObjectCopier& copier);
    // The part of the record a brick shares, with the points.
    void CopyCommonOf(Poly& from, ObjectCopier& copier);
    // The floats the record carries, read or copied (ObjectBounds): the
    // turn, the scale and the centre; then the outline's points and, in a
    // copy record, its box and edge offsets.
    void JudgeShape() const;
    void JudgeOutline(bool copyRecord) const;
    bool EditGetSetValHook(const std::string& key, bool set) override;
    int GetClass() override;

    // Editing: an upright rectangle drags by nine handles (centre, corners,
    // sides), any other outline by its centre and points; the point
    // modifier inserts or deletes the chosen point instead.
    void EditGetDragMode(float x, float y) override;
    void EditDoPointDrag(float x, float y) override;
    void EditFinishDrag() override;
    void EditReflect(float x, float y, bool horizontal, bool reshape) override;
    bool EditContains(float x, float y, bool generous) override;
    bool EditIntersects(const TRect<int>& rect) override;
    void EditDrawPoints(Graphics* g) override;
    void EditDrawOutline(Graphics* g) override;

    TandoVector2 GetCenter() override;
    float GetXPos() override;
    float GetYPos() override;

private:
    TandoVector2 Rotate(const TandoVector2& p, float c, float s) const
    {
        return TandoVector2(p.x * c + p.y * s, p.y * c - p.x * s);
    }
};

} // namespace Tando
