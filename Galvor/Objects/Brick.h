#pragma once

#include <string>
#include <vector>

#include "Galvor/Objects/Poly.h"
#include "TandoAppFramework/Base/TandoVector2.h"
#include "TandoAppFramework/Graphics/TriVertex.h"

namespace Tando {

class DataSync;
class Graphics;
class Image;

// The brick zid: a polygon built from a few parameters (a ring segment or a
// straight block) and drawn as a strip of textured triangles in its zid's
// colour.
class Brick : public Poly {
public:
    float mInnerRadius;
    float mSweep;
    float mLeftAngle;
    float mRightAngle;
    float mWidth;
    float mAngle;
    float mOffsetX;
    float mOffsetY;
    int mSubdivisions;
    int mBrickType;
    int mCornerIndex[4];
    bool mFlipTexture;
    bool mAnchoredStart;
    bool mAnchoredEnd;
    // The strip holds two vertices per step, so it is sized from the outline
    // rather than fixed: the subdivision count comes from level data.
    std::vector<TriVertex> mBaseVerts;
    std::vector<TriVertex> mDrawVerts;
    float mVertBoxMinX;
    float mVertBoxMinY;
    float mVertBoxW;
    float mVertBoxH;
    float mLastDrawX;
    float mLastDrawY;
    int mNumVerts;
    float mLastDrawAngle;
    bool mLastDrawZoomed;

    Brick();
    ~Brick() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    void SyncState(DataSync& sync) override;
    void CopyRecordOf(Brick& from, ObjectCopier& copier);
    // The floats of the brick's own part, read or copied (ObjectBounds).
    void JudgeParams() const;
    int GetClass() override;
    void EditGetDragMode(float x, float y) override;
    void EditDoPointDrag(float x, float y) override;
    void EditReloadImage() override;
    void EditReflect(float cx, float cy, bool horizontal, bool reshape) override;
    void ZidChangedHook(bool hasZid) override;
    void DrawShadow(Graphics* g) override;
    void Draw(Graphics* g) override;

    void InitFromParams();
    bool GetCorners(TandoVector2* out);
    Image* GetBrickImage(int index);
    void ConfigureBrick(int index);
    // Builds the strip for an image of w by h pixels.
    void BuildStrip(int w, int h);
    void DrawBrick(Graphics* g, int index);
    void CommonAttach(const TandoVector2& p1, const TandoVector2& p2, bool endSide, bool outerSide);
    bool AnchoredInit();
    bool AnchoredStretch(float x, float y, bool changeSweep, bool changeLength);
};

} // namespace Tando
