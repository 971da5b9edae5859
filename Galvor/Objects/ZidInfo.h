#pragma once

#include <cstdint>
#include <string>

#include "Galvor/Objects/EditValObj.h"
#include "Galvor/Objects/FieldHost.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TandoVector2.h"
#include "TandoAppFramework/Graphics/Graphics.h"

namespace Tando {

class DataSync;
class Image;
class LightningSparkEffect;
class PhysObj;

// The kind of a zid; records store it as one byte, so any value 0-255 may
// come back from a file. Only 1-4 have pictures.
enum ZidType : int32_t {
    ZIDTYPE_NONE = 0,
    ZIDTYPE_NORMAL = 1,
    ZIDTYPE_GOAL = 2,
    ZIDTYPE_SCORE = 3,
    ZIDTYPE_POWERUP = 4,
};

// What makes a level object a zid: its kind, whether the rules may reassign
// it, crumbling, the hit of the current shot and the look of hits, flashes
// and glow. Owned by one level object.
class ZidInfo : public EditValObj {
public:
    static const int FLASH_BLINK = 10;
    static const int GLOW_SPARK_TARGET = 2;

    ZidInfo();
    virtual ~ZidInfo();

    virtual bool EditGetSetValHook(const std::string& key, bool set) override;
    virtual void SyncState(DataSync& sync);
    // Into this new record, what SyncState would carry of from.
    void CopyRecordOf(const ZidInfo& from);

    void Reset();
    void SetHit(bool hit);
    void DoFlash(int kind);
    void DoFlashBlink(int count);
    void IncCrumble();
    // One update of the record held by obj.
    void Update(PhysObj* obj);
    // Whether Update would change nothing: not lit, not flashing, no sparks,
    // the glow at its target.
    bool UpdateIdle() const
    {
        return mHitAge == 0 && mFlashCounter == 0 && mGlowTarget != static_cast<float>(GLOW_SPARK_TARGET) &&
               !mSparkEffect && mGlowTarget == mGlow;
    }

    // Kinds with pictures; others draw no zid picture and no pulse.
    bool HasDrawableType() const { return mZidType >= ZIDTYPE_NORMAL && mZidType <= ZIDTYPE_POWERUP; }
    // Picture index: kind - 1, plus 4 when hit; -1 for a kind without pictures.
    int GetImageIndex() const;
    // The picture of the table chosen by large and the colour-blind setting;
    // null for an index outside 0-7.
    static Image* GetZidImage(int index, bool large);

    // Round zid: BallT has mX, mY (centre), mVelX, mVelY and its field mField
    // (null outside one).
    template <class BallT>
    void DrawBall(BallT* ball, Graphics* g, bool overlay);
    // Brick: BrickT has DrawBrick(g, index), DrawPoly(g, int, int) and GetCenter().
    template <class BrickT>
    void DrawBrick(BrickT* brick, Graphics* g, bool overlay);
    void DrawLight(PhysObj* obj, Graphics* g);
    void DrawBigPulse(Graphics* g, int index, int x, int y, int counter, int kind);
    void DrawColorblind(Graphics* g, PhysObj* obj);

    ZidType mZidType;
    bool mHit;
    bool mVariable;
    bool mCrumble;
    bool mShowFlower;
    int mHitAge;
    int mCrumbleStage;
    int mFlashCounter;
    int mFlashKind;
    float mGlow;
    float mGlowTarget;
    LightningSparkEffect* mSparkEffect;

private:
    // The unlit or lit picture of a round zid centred on the board point.
    // Zoomed in, the large picture is drawn into the normal one's rectangle.
    void DrawBallImage(float x, float y, bool moving, bool fullSized, Graphics* g);
    static int GetOutlineMode();
    // Pulse value of the blink overlay, 0 to 1.
    float GetBlinkPulse() const;
    void DrawSparks(Graphics* g, int x, int y);

    template <class DrawFn>
    void DrawOverlays(Graphics* g, bool overlay, DrawFn draw);
};

template <class DrawFn>
void ZidInfo::DrawOverlays(Graphics* g, bool overlay, DrawFn draw)
{
    if (mFlashKind == FLASH_BLINK && mFlashCounter != 0 && !mHit) {
        // The blink shows the lit picture brightened over the unlit one.
        mHit = true;
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFFFF, static_cast<int>(GetBlinkPulse() * 200.0f)));
        g->SetDrawMode(1);
        draw(false);
        g->SetColorizeImages(false);
        g->SetDrawMode(0);
        mHit = false;
    } else if (!overlay && mGlow != 0.0f) {
        g->SetColor(Color(0xFFFFFF, static_cast<int>(mGlow * 255.0f)));
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        draw(true);
        g->SetColorizeImages(false);
        g->SetDrawMode(0);
    }
}

template <class BallT>
void ZidInfo::DrawBall(BallT* ball, Graphics* g, bool overlay)
{
    if (!HasDrawableType())
        return;
    const bool fullSized = ball->mField && ball->mField->DrawsZoomedIn();
    DrawBallImage(ball->mX, ball->mY, ball->mVelX != 0.0f || ball->mVelY != 0.0f, fullSized, g);
    DrawOverlays(g, overlay, [&](bool over) { DrawBall(ball, g, over); });
    if (!overlay && mSparkEffect)
        DrawSparks(g, static_cast<int>(ball->mX), static_cast<int>(ball->mY));
}

template <class BrickT>
void ZidInfo::DrawBrick(BrickT* brick, Graphics* g, bool overlay)
{
    if (!HasDrawableType())
        return;
    const int mode = GetOutlineMode();
    if (mode != 2) {
        brick->DrawBrick(g, GetImageIndex());
        DrawOverlays(g, overlay, [&](bool over) { DrawBrick(brick, g, over); });
    }
    if (mode == 1)
        brick->DrawPoly(g, 0, 0xFFFFFF);
    if (!overlay && mSparkEffect) {
        TandoVector2 c = brick->GetCenter();
        DrawSparks(g, static_cast<int>(c.x), static_cast<int>(c.y));
    }
}

} // namespace Tando
