/*
 * Keeps the changing state of a zid, draws its picture and effects, and carries the state through
 * streams and record copies. The setters start counters, Update moves them once per call, and the
 * drawing methods read them without advancing them; a counter at zero means its effect is off. The
 * glow and the spark effect follow mGlowTarget and are not part of the stored record. Board
 * positions are scaled by the display height over 600 before images are placed.
 */
#include "Galvor/Objects/ZidInfo.h"

#include "DataLib/DataCommon.h"
#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/LightningSparkEffect.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Base/TandoMatrix3.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/AnimInfo.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/TriVertex.h"

namespace Tando {

namespace {

const int ZID_IMAGE_COUNT = 8;

// Each table: unlit kinds 1-4, then lit kinds 1-4, then the end mark.
const int ZID_IMAGES[ZID_IMAGE_COUNT + 1] = {IMAGE_BALLPEG0_ID, IMAGE_BALLPEG1_ID, IMAGE_BALLPEG2_ID,
                                             IMAGE_BALLPEG3_ID, IMAGE_BALLPEG4_ID, IMAGE_BALLPEG5_ID,
                                             IMAGE_BALLPEG6_ID, IMAGE_BALLPEG7_ID, -1};
const int ZID_IMAGES_CB[ZID_IMAGE_COUNT + 1] = {IMAGE_BALLPEGCB0_ID, IMAGE_BALLPEGCB1_ID, IMAGE_BALLPEGCB2_ID,
                                                IMAGE_BALLPEGCB3_ID, IMAGE_BALLPEGCB4_ID, IMAGE_BALLPEGCB5_ID,
                                                IMAGE_BALLPEGCB6_ID, IMAGE_BALLPEGCB7_ID, -1};
const int ZID_IMAGES_LARGE[ZID_IMAGE_COUNT + 1] = {
    IMAGE_BALLPEG0_LARGE_ID, IMAGE_BALLPEG1_LARGE_ID, IMAGE_BALLPEG2_LARGE_ID,
    IMAGE_BALLPEG3_LARGE_ID, IMAGE_BALLPEG4_LARGE_ID, IMAGE_BALLPEG5_LARGE_ID,
    IMAGE_BALLPEG6_LARGE_ID, IMAGE_BALLPEG7_LARGE_ID, -1};
const int ZID_IMAGES_LARGE_CB[ZID_IMAGE_COUNT + 1] = {
    IMAGE_BALLPEGCB0_LARGE_ID, IMAGE_BALLPEGCB1_LARGE_ID, IMAGE_BALLPEGCB2_LARGE_ID,
    IMAGE_BALLPEGCB3_LARGE_ID, IMAGE_BALLPEGCB4_LARGE_ID, IMAGE_BALLPEGCB5_LARGE_ID,
    IMAGE_BALLPEGCB6_LARGE_ID, IMAGE_BALLPEGCB7_LARGE_ID, -1};

// Change of mGlow per update: a full rise from 0 to 1 takes about 25 updates.
const float GLOW_STEP = 0.04f;

// A flash that counts up ends after this many updates.
constexpr int ZIDINFO_FLASH_DURATION = 100;
// A hit zid's flower grows, settles back as fast by the settle's end, and
// fades out over the end of its life (updates).
constexpr int ZIDINFO_FLOWER_GROW = 10;
constexpr int ZIDINFO_FLOWER_SETTLE = 20;
constexpr int ZIDINFO_FLOWER_FADE = 20;
constexpr int ZIDINFO_FLOWER_LIFE = 100;

} // namespace

ZidInfo::ZidInfo()
    : mZidType(ZIDTYPE_NORMAL),
      mHit(false),
      mVariable(true),
      mCrumble(false),
      mShowFlower(false),
      mHitAge(0),
      mCrumbleStage(0),
      mFlashCounter(0),
      mFlashKind(0),
      mGlow(0.0f),
      mGlowTarget(0.0f),
      mSparkEffect(nullptr)
{
}

// The spark effect is owned here. Update creates it and may already have deleted it, leaving null.
ZidInfo::~ZidInfo()
{
    delete mSparkEffect;
}

// Clears the counters and the glow but keeps the kind, mHit and the option flags. A live spark
// effect is left too: with the target at 0, later Update calls let it run out and then delete it.
void ZidInfo::Reset()
{
    mHitAge = 0;
    mCrumbleStage = 0;
    mFlashCounter = 0;
    mFlashKind = 0;
    mGlow = 0.0f;
    mGlowTarget = 0.0f;
}

// The age starts at 1 because Update leaves an age of 0 alone; clearing the hit therefore also
// stops the flower and any crumbling.
void ZidInfo::SetHit(bool hit)
{
    mHit = hit;
    mHitAge = hit ? 1 : 0;
}

// Starts at 1, since 0 means no flash. Update counts kinds other than FLASH_BLINK upward to
// ZIDINFO_FLASH_DURATION.
void ZidInfo::DoFlash(int kind)
{
    mFlashCounter = 1;
    mFlashKind = kind;
}

// A blink runs downward instead, so its length lies in the start value: a count of 2 starts at 99.
// A count of 0 gives -1, which the next Update clears.
void ZidInfo::DoFlashBlink(int count)
{
    mFlashCounter = count * 50 - 1;
    mFlashKind = FLASH_BLINK;
}

// Calls can raise the stage only as far as 3. From there Update carries it on by itself, so
// further calls have no effect.
void ZidInfo::IncCrumble()
{
    if (mCrumbleStage <= 2)
        ++mCrumbleStage;
}

void ZidInfo::Update(PhysObj* obj)
{
    if (mHitAge != 0) {
        // Ages come from files: stop at the top instead of overflowing.
        if (mHitAge < INT32_MAX)
            ++mHitAge;
        // Crumbling advances only while the zid is lit. From stage 3 it takes 97 updates to reach
        // 100, where the object is switched off once; a stage of 100 or more read from a file is
        // not stepped and switches nothing off.
        if (mCrumble && mCrumbleStage >= 3 && mCrumbleStage <= 99) {
            ++mCrumbleStage;
            if (mCrumbleStage == 100 && obj)
                obj->SetActive(false);
        }
    }
    if (mFlashCounter != 0) {
        if (mFlashKind == FLASH_BLINK) {
            if (mFlashCounter <= 1) {
                mFlashCounter = 0;
                mFlashKind = 0;
            } else
                --mFlashCounter;
        } else {
            // Tested before the step, so a counter read from a file as the
            // largest int ends rather than overflows.
            if (mFlashCounter >= ZIDINFO_FLASH_DURATION)
                mFlashCounter = 0;
            else
                ++mFlashCounter;
        }
    }
    // The target doubles as a switch: exactly 2 asks for sparks, while the glow itself still stops
    // at 1. Once the target changes, the existing effect is updated with false until no sparks
    // remain, and only then deleted.
    if (mGlowTarget == static_cast<float>(GLOW_SPARK_TARGET)) {
        if (!mSparkEffect) {
            mSparkEffect = new LightningSparkEffect();
            mSparkEffect->SetScale(0.5f);
        }
        mSparkEffect->Update(true);
    } else if (mSparkEffect) {
        if (mSparkEffect->GetSparkCount() > 0)
            mSparkEffect->Update(false);
        else {
            delete mSparkEffect;
            mSparkEffect = nullptr;
        }
    }
    // The inner limit keeps a step from overshooting the target, the outer one keeps the glow
    // within 0 to 1. From 0.98 toward 1 the step would give 1.02, so it lands on 1.
    if (mGlowTarget > mGlow)
        mGlow = MinVal(1.0f, MinVal(mGlowTarget, mGlow + GLOW_STEP));
    else if (mGlowTarget < mGlow)
        mGlow = MaxVal(0.0f, MaxVal(mGlowTarget, mGlow - GLOW_STEP));
}

int ZidInfo::GetImageIndex() const
{
    if (!HasDrawableType())
        return -1;
    // A hit zid of kind 3 gives 3 - 1 + 4 = 6, matching the order of the image tables.
    return mZidType - 1 + (mHit ? 4 : 0);
}

Image* ZidInfo::GetZidImage(int index, bool large)
{
    // Rejects the -1 of a kind without pictures, and also keeps the end mark at position 8 from
    // being used as an image id.
    if (index < 0 || index >= ZID_IMAGE_COUNT)
        return nullptr;
    const bool colorblind = GetGameServices().mColorblind;
    const int* table =
        large ? (colorblind ? ZID_IMAGES_LARGE_CB : ZID_IMAGES_LARGE) : (colorblind ? ZID_IMAGES_CB : ZID_IMAGES);
    return GetImageById(table[index]);
}

int ZidInfo::GetOutlineMode()
{
    return GetGameServices().mOutlineMode;
}

float ZidInfo::GetBlinkPulse() const
{
    return PulseVal(mFlashCounter, 20, 10);
}

void ZidInfo::DrawSparks(Graphics* g, int x, int y)
{
    if (mSparkEffect)
        mSparkEffect->Draw(g, x, y);
}

void ZidInfo::DrawBallImage(float x, float y, bool moving, bool fullSized, Graphics* g)
{
    const int index = GetImageIndex();
    Image* image = GetZidImage(index, false);
    if (!image)
        return;
    // On a display 1200 pixels high the scale is 2, so board x 100 becomes pixel 200 before half
    // the image width is taken off.
    const double scale = static_cast<double>(Tando::PhysicalDisplayHeight()) / 600.0;
    if (!fullSized) {
        const float sx = static_cast<float>(x * scale) - static_cast<float>(image->GetWidth() / 2);
        const float sy = static_cast<float>(y * scale) - static_cast<float>(image->GetHeight() / 2);
        // A moving ball keeps its fractional position; a resting one is put on whole pixels, with
        // half a pixel added first so the conversion goes to the nearest.
        if (moving)
            g->DrawImageF(image, sx, sy);
        else
            g->DrawImage(image, TruncClamped(sx + 0.5f), TruncClamped(sy + 0.5f));
        return;
    }
    Image* large = GetZidImage(index, true);
    if (!large)
        return;
    // The large picture squeezed into the normal picture's rectangle, put
    // through the current transform by hand so the zoom keeps its detail.
    const float cx = static_cast<float>(x * scale);
    const float cy = static_cast<float>(y * scale);
    const float hw = static_cast<float>(image->GetWidth()) / 2.0f;
    const float hh = static_cast<float>(image->GetHeight()) / 2.0f;
    // The corners below already include the offset, so it is set to zero while the triangles are
    // drawn and put back afterwards. A return added in between would have to restore it as well.
    const float savedX = g->mTransX;
    const float savedY = g->mTransY;
    g->mTransX = 0.0f;
    g->mTransY = 0.0f;
    std::vector<TandoMatrix3>& stack = Graphics::GetTransformStack();
    auto corner = [&](float px, float py, float u, float v) {
        // The offset is added before the matrix is applied; swapping the two would move the
        // picture under a zoom. With an empty stack the offset alone counts.
        TandoVector2 p(px + savedX, py + savedY);
        if (!stack.empty())
            p = stack.back() * p;
        return TriVertex(p.x, p.y, u, v);
    };
    const TriVertex tl = corner(cx - hw, cy - hh, 0.0f, 0.0f);
    const TriVertex bl = corner(cx - hw, cy + hh, 0.0f, 1.0f);
    const TriVertex br = corner(cx + hw, cy + hh, 1.0f, 1.0f);
    const TriVertex tr = corner(cx + hw, cy - hh, 1.0f, 0.0f);
    // Two triangles sharing the diagonal from top left to bottom right make up the rectangle.
    g->DrawTriangleTex(large, tl, bl, br);
    g->DrawTriangleTex(large, tl, br, tr);
    g->mTransX = savedX;
    g->mTransY = savedY;
}

void ZidInfo::DrawLight(PhysObj* obj, Graphics* g)
{
    if (!obj)
        return;
    if (obj->IsVisible() && GetGameServices().mColorblind && (mZidType == ZIDTYPE_SCORE || mZidType == ZIDTYPE_POWERUP))
        DrawColorblind(g, obj);
    const double scale = static_cast<double>(Tando::PhysicalDisplayHeight()) / 600.0;
    if (mHitAge != 0 && mShowFlower && mHitAge < ZIDINFO_FLOWER_LIFE && Res().IMAGE_FLOWER) {
        float s;
        // The scale is 0.65 at age 1, 1.85 at age 9, peaks at 2 at age 10, then falls to 1.1 at
        // age 19 and stays at 1 from age 20.
        if (mHitAge < ZIDINFO_FLOWER_GROW)
            s = static_cast<float>(mHitAge) * 1.5f / static_cast<float>(ZIDINFO_FLOWER_GROW) + 0.5f;
        else if (mHitAge < ZIDINFO_FLOWER_SETTLE)
            s = static_cast<float>(ZIDINFO_FLOWER_SETTLE - mHitAge) / static_cast<float>(ZIDINFO_FLOWER_GROW) + 1.0f;
        else
            s = 1.0f;
        // Alpha drops over the last updates in integer steps: age 81 gives 19 * 255 / 20 = 242,
        // age 90 gives 127 and age 99 gives 12.
        if (mHitAge > ZIDINFO_FLOWER_LIFE - ZIDINFO_FLOWER_FADE) {
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, (ZIDINFO_FLOWER_LIFE - mHitAge) * 255 / ZIDINFO_FLOWER_FADE));
        }
        TandoVector2 c = obj->GetCenter();
        const float x = static_cast<float>(c.x * scale);
        const float y = static_cast<float>(c.y * scale);
        Transform t;
        if (s != 1.0f)
            t.Scale(s, s);
        g->DrawImageTransform(Res().IMAGE_FLOWER, t, x, y);
        g->SetColorizeImages(false);
    }
    // FLASH_BLINK is 10 and so gets no pulse here; DrawOverlays shows it instead.
    if (mFlashCounter != 0 && mFlashKind <= 9 && HasDrawableType()) {
        TandoVector2 c = obj->GetCenter();
        DrawBigPulse(g, mZidType - 1, TruncClamped(c.x * scale), TruncClamped(c.y * scale), mFlashCounter, mFlashKind);
    }
}

void ZidInfo::DrawBigPulse(Graphics* g, int index, int x, int y, int counter, int kind)
{
    if (index < 0 || index > 3)
        return;
    // Relies on the pulse images of the four kinds having consecutive ids in kind order.
    Image* image = GetImageById(IMAGE_01_PULSE_NORMAL_ID + index);
    if (!image)
        return;
    int cel;
    if (image->mAnimInfo) {
        if (image->mAnimInfo->mFrameCount < counter)
            return;
        cel = image->GetAnimCel(counter);
    } else {
        // Without animation data a column is held for two counts: counters 2 and 3 both show
        // column 1. With 10 columns, drawing ends when the counter reaches 20.
        cel = counter / 2;
        if (cel >= image->GetColumns())
            return;
    }
    // Kind 2 plays the columns backwards: of 10, column 3 becomes 6.
    if (kind == 2)
        cel = image->GetColumns() - cel - 1;
    g->SetDrawMode(1);
    g->DrawImageCel(image, x - image->GetCelWidth() / 2, y - image->GetCelHeight() / 2, cel);
    g->SetDrawMode(0);
}

void ZidInfo::DrawColorblind(Graphics*, PhysObj*) {}

// Returns true for the zid type; keys not handled here go on to the base class.
bool ZidInfo::EditGetSetValHook(const std::string& key, bool set)
{
    if (key == "zid_type") {
        if (set) {
            int type = 0;
            EditValSyncNum(type);
            mZidType = static_cast<ZidType>(type);
        } else {
            uint32_t type = static_cast<uint32_t>(mZidType);
            EditValSyncNum(type);
        }
        return true;
    }
    if (key == "zid_variable")
        return EditValSyncBool(mVariable);
    if (key == "zid_crumble")
        return EditValSyncBool(mCrumble);
    return EditValObj::EditGetSetValHook(key, set);
}

void ZidInfo::SyncState(DataSync& sync)
{
    // Fields whose flag is off are absent from the stream, so a reader clears them first or old
    // values would survive.
    if (sync.GetReader()) {
        mHitAge = 0;
        mFlashKind = 0;
        mFlashCounter = 0;
        mCrumbleStage = 0;
    }
    DataSync_SyncEnumImpl(sync, mZidType, DataSyncFunc_SyncByte());
    // When writing, these say which optional fields follow. When reading they start false and are
    // replaced by the bits from the stream.
    bool hasHitAge = mHitAge != 0;
    bool hasFlashCounter = mFlashCounter != 0;
    bool hasFlashKind = mFlashKind != 0;
    bool hasCrumbleStage = mCrumbleStage != 0;
    // The order of these eight flags, and of the optional fields after them, is the record's
    // format; changing it makes existing records unreadable.
    sync.SyncBoolBit(mHit);
    sync.SyncBoolBit(mVariable);
    sync.SyncBoolBit(hasHitAge);
    sync.SyncBoolBit(mCrumble);
    sync.SyncBoolBit(hasFlashCounter);
    sync.SyncBoolBit(hasFlashKind);
    sync.SyncBoolBit(mShowFlower);
    sync.SyncBoolBit(hasCrumbleStage);
    sync.EndBit();
    if (hasHitAge)
        sync.SyncLong(mHitAge);
    if (hasFlashCounter)
        sync.SyncLong(mFlashCounter);
    if (hasFlashKind)
        sync.SyncByte(mFlashKind);
    if (hasCrumbleStage)
        sync.SyncByte(mCrumbleStage);
}

void ZidInfo::CopyRecordOf(const ZidInfo& from)
{
    // Cuts the kind to one byte as a trip through SyncState would: 260 becomes 4. The flash kind
    // and crumble stage are masked below for the same reason, while the two counters keep their
    // full width.
    mZidType = static_cast<ZidType>(static_cast<uint8_t>(from.mZidType));
    mHit = from.mHit;
    mVariable = from.mVariable;
    mCrumble = from.mCrumble;
    mShowFlower = from.mShowFlower;
    mHitAge = from.mHitAge;
    mFlashCounter = from.mFlashCounter;
    mFlashKind = from.mFlashKind & 0xFF;
    mCrumbleStage = from.mCrumbleStage & 0xFF;
}

} // namespace Tando
