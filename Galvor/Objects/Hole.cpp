/*
 * Implements an area that catches a ball whose centre enters it, along with its record, its editor
 * values and its drawing. The centre and size are the base data, and the edges mLeft to mBottom
 * are derived from them, so SetSize and Translate must keep both in step. A catch reported to a
 * listener starts mFlashCount, Update counts it down, and the drawing reads it through IsBlinkOn.
 * SyncState and CopyRecordOf are two ways to fill the same fields, and a change to one usually
 * needs the same change in the other.
 */
#include "Galvor/Objects/Hole.h"

#include "DataLib/DataCommon.h"
#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/CollisionListener.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Objects/ObjectCopier.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

#include <string>
#include <utility>

namespace Tando {

namespace {

// The image stretched over the ellipse's box, tinted by the current colour.
void DrawEllipse(Graphics* g, float cx, float cy, float rx, float ry, Image* image)
{
    if (!image)
        return;
    bool colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);
    g->SetFastStretch(true);
    // Centre and radii become a corner and a size: centre 100 with radius 20 gives left 80 and
    // width 40.
    g->DrawImage(image, TruncClamped(cx - rx), TruncClamped(cy - ry), TruncClamped(2.0f * rx), TruncClamped(2.0f * ry));
    g->SetColorizeImages(colorize);
}

// A fever bucket's value image and its lit label, by the bucket's score.
struct FeverValueImages {
    int mValue;
    int mLit;
};

FeverValueImages FeverValueImageIds(int score)
{
    switch (score) {
    case 5000: return {IMAGE_BONUS_09_5000_ID, IMAGE_BONUS_04_5000LIGHT_ID};
    case 25000: return {IMAGE_BONUS_07_25000_ID, IMAGE_BONUS_02_25000LIGHT_ID};
    case 50000: return {IMAGE_BONUS_06_50000_ID, IMAGE_BONUS_01_50000LIGHT_ID};
    case 100000: return {IMAGE_BONUS_05_100000_ID, IMAGE_BONUS_00_100000LIGHT_ID};
    // A score without images of its own is shown with those for 10000.
    default: return {IMAGE_BONUS_08_10000_ID, IMAGE_BONUS_03_10000LIGHT_ID};
    }
}

// The image with its top edge at board y, centred on board x.
void DrawImageAbove(Graphics* g, Image* image, float x, float y)
{
    if (!image)
        return;
    const int h = Tando::PhysicalDisplayHeight();
    // Both axes are scaled by the display height over 600. Half the image's width is then taken
    // off in whole pixels, 22 for a width of 45.
    const double px = static_cast<double>(x * static_cast<float>(h)) / 600.0;
    const double py = static_cast<double>(y * static_cast<float>(h)) / 600.0;
    g->DrawImage(image, TruncClamped(px - static_cast<double>(image->GetWidth() / 2)), TruncClamped(py));
}

} // namespace

Hole::Hole()
    : mOutDelay(0),
      mFlashCount(0),
      mScore(0),
      mX(0.0f),
      mY(0.0f),
      mVelX(0.0f),
      mVelY(0.0f),
      mWidth(100),
      mHeight(20),
      mCircular(false)
{
    mType = 1;
    // SetSize is virtual, but called from a constructor it is Hole's own version that runs. It
    // builds the edges -50 to 50 and -10 to 10 around the origin.
    SetSize(100, 20);
}

Hole::~Hole()
{
    mExit = nullptr;
}

int Hole::GetClass()
{
    return 8;
}

float Hole::GetXPos()
{
    return mX;
}

float Hole::GetYPos()
{
    return mY;
}

// Rebuilds the edges around the present centre. The halves are floats, so an odd width of 25
// reaches 12.5 to each side.
void Hole::SetSize(int w, int h)
{
    mWidth = w;
    mHeight = h;
    float hw = static_cast<float>(mWidth) / 2.0f;
    float hh = static_cast<float>(mHeight) / 2.0f;
    mLeft = mX - hw;
    mTop = mY - hh;
    mRight = mX + hw;
    mBottom = mY + hh;
}

// Goes through Translate by the difference, so the centre and the edges move together.
void Hole::SetPos(float x, float y)
{
    Translate(x - mX, y - mY);
}

void Hole::Translate(float dx, float dy)
{
    mX += dx;
    mY += dy;
    mLeft += dx;
    mRight += dx;
    mTop += dy;
    mBottom += dy;
}

void Hole::SetVelocity(float vx, float vy)
{
    mVelX = vx;
    mVelY = vy;
}

void Hole::Update()
{
    PhysObj::Update();
    if (mFlashCount != 0)
        mFlashCount -= 1;
}

bool Hole::CheckCollision(Ball* ball, CollisionListener* listener)
{
    float bx = ball->mX;
    float by = ball->mY;
    float hw = static_cast<float>(mWidth) / 2.0f;
    float hh = static_cast<float>(mHeight) / 2.0f;
    // It is the ball's centre that is tested, not its radius, and a centre exactly on an edge is
    // inside.
    if (mX - hw > bx || mX + hw < bx || mY - hh > by || mY + hh < by)
        return false;
    if (mCircular) {
        // The ellipse equation, where a value up to 1 is inside. In a hole of 100 by 20, a ball 40
        // right of and 8 below the centre gives 0.64 + 0.64 = 1.28, a miss although the rectangle
        // holds it.
        float d = (bx - mX) * (bx - mX) / (hw * hw) + (by - mY) * (by - mY) / (hh * hh);
        if (d > 1.0f)
            return false;
    }
    // Only a recorded update flashes the hole; a prediction leaves it alone.
    if (listener) {
        listener->BallCollided(ball, this);
        // A new catch during a flash starts the count again at 100.
        SetFlashCount(100);
    }
    return true;
}

// One routine both writes and reads the record, so the order of the bits and fields is the format
// itself. Values that are zero or can be found elsewhere are left out, and a bit for each tells
// whether it follows.
void Hole::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    bool reading = sync.GetReader() != nullptr;
    // A field whose bit is off isn't read, so the old values must be cleared first or they would
    // outlive the record.
    if (reading) {
        mFlashCount = 0;
        mScore = 0;
        mOutDelay = 0;
        mExit = nullptr;
    }
    // With a mover the place is not stored but taken from the mover, so the base class has to be
    // synced before this line. When reading, these flags are replaced by the record's bits.
    bool hasMover = mMover.get() != nullptr;
    bool hasFlash = mFlashCount != 0;
    bool hasPos = !hasMover;
    bool hasScore = mScore != 0;
    bool hasExit = mExit.get() != nullptr;
    bool hasDelay = mOutDelay != 0;
    bool hasVel = mVelX != 0.0f || mVelY != 0.0f;
    sync.SyncBoolBit(mCircular);
    sync.SyncBoolBit(hasFlash);
    sync.SyncBoolBit(hasPos);
    sync.SyncBoolBit(hasScore);
    sync.SyncBoolBit(hasExit);
    sync.SyncBoolBit(hasDelay);
    sync.SyncBoolBit(hasVel);
    sync.EndBit();
    sync.SyncLong(mWidth);
    sync.SyncLong(mHeight);
    if (hasFlash)
        sync.SyncShort(mFlashCount);
    if (hasScore)
        sync.SyncLong(mScore);
    if (hasDelay)
        sync.SyncLong(mOutDelay);
    if (hasExit && reading) {
        // The link is read into a local and checked before it is kept, so an exit that leads back
        // to this hole is refused without ever being attached.
        SmartPtr<PhysObj> exit;
        DataSync_SyncSmartPtrFactory<PhysObj>(sync, exit);
        if (ObjectLinks::Reaches(exit.get(), this))
            throw DataReaderException(std::wstring());
        mExit = exit;
    } else if (hasExit)
        DataSync_SyncSmartPtrFactory<PhysObj>(sync, mExit);
    if (hasPos) {
        sync.SyncFloat(mX);
        sync.SyncFloat(mY);
    }
    if (hasVel) {
        sync.SyncFloat(mVelX);
        sync.SyncFloat(mVelY);
    }
    if (reading) {
        if (!hasPos && mMover) {
            mX = mMover->mX;
            mY = mMover->mY;
        }
        if (!hasVel)
            mVelX = mVelY = 0.0f;
        // The values are judged before SetSize builds the edges from them.
        JudgeRecord();
    }
    SetSize(mWidth, mHeight);
}

// Shared by reading and copying, so a hole has to pass the same checks whichever way it was
// filled.
void Hole::JudgeRecord() const
{
    ObjectBounds::JudgePlace(mX, "hole's x");
    ObjectBounds::JudgePlace(mY, "hole's y");
    ObjectBounds::JudgeSpeed(mVelX, "hole's speed x");
    ObjectBounds::JudgeSpeed(mVelY, "hole's speed y");
    ObjectBounds::JudgeSize(static_cast<float>(mWidth), "hole's width");
    ObjectBounds::JudgeSize(static_cast<float>(mHeight), "hole's height");
}

// Gives this hole what it would have after the other was written by SyncState and read back,
// without going through a stream.
void Hole::CopyRecordOf(Hole& from, ObjectCopier& copier)
{
    PhysObj::CopyRecordOf(from, copier);
    mCircular = from.mCircular;
    mWidth = from.mWidth;
    mHeight = from.mHeight;
    // SyncState stores the count as a short, so only the low 16 bits are copied: 65636 would
    // become 100.
    mFlashCount = from.mFlashCount & 0xFFFF;
    mScore = from.mScore;
    mOutDelay = from.mOutDelay;
    mExit = nullptr;
    if (from.mExit) {
        // Held by nothing until it is taken: a refused link leaves the
        // copies to the copier.
        PhysObj* exit = copier.CopyOf(from.mExit.get());
        if (ObjectLinks::Reaches(exit, this))
            throw DataReaderException(std::wstring());
        mExit = exit;
    }
    // As in the record, the place is copied only if the source has no mover. Otherwise it comes
    // from this hole's own mover, which the base class copy has to have set by now.
    if (!from.mMover) {
        mX = from.mX;
        mY = from.mY;
    } else if (mMover) {
        mX = mMover->mX;
        mY = mMover->mY;
    }
    if (from.mVelX != 0.0f || from.mVelY != 0.0f) {
        mVelX = from.mVelX;
        mVelY = from.mVelY;
    } else {
        mVelX = mVelY = 0.0f;
    }
    // Writing the record sets the box from the size as reading does.
    from.SetSize(from.mWidth, from.mHeight);
    JudgeRecord();
    SetSize(mWidth, mHeight);
}

// The base class gets the key first, and true means that the key was handled. A new width or
// height must also pass through SetSize, or the edges would keep the old size.
bool Hole::EditGetSetValHook(const std::string& key, bool set)
{
    if (PhysObj::EditGetSetValHook(key, set))
        return true;
    if (key == "poly_width" || key == "poly_height") {
        EditValSyncNum(key == "poly_width" ? mWidth : mHeight, 1, 100000);
        if (set)
            SetSize(mWidth, mHeight);
        return true;
    }
    if (key == "hole_circular")
        return EditValSyncBool(mCircular);
    if (key == "hole_score")
        return EditValSyncNum(mScore);
    if (key == "hole_outdelay")
        return EditValSyncNum(mOutDelay);
    return false;
}

void Hole::EditDrawOutline(Graphics* g)
{
    // The frame stands 3 units outside the edges, so a hole of 100 by 20 gets one of 106 by 26. A
    // line leads from the centre to the exit, if there is one.
    g->DrawRect(static_cast<int>(mLeft - 3.0f), static_cast<int>(mTop - 3.0f), static_cast<int>(mRight - mLeft + 6.0f),
                static_cast<int>(mBottom - mTop + 6.0f));
    if (mExit)
        g->DrawLine(static_cast<int>(mX), static_cast<int>(mY), static_cast<int>(mExit->GetXPos()),
                    static_cast<int>(mExit->GetYPos()));
}

// Draws the hole as a plain shape with its score. While IsBlinkOn holds, the fill and border
// colours change places; with a count of 100, 100 / 15 is 6 and even, so they are swapped, and
// from 89 to 75 they are not.
void Hole::DrawHole(Graphics* g, int fill, int border)
{
    if (IsBlinkOn())
        std::swap(fill, border);
    int h = Tando::PhysicalDisplayHeight();
    int px = TruncClamped(static_cast<double>(mX * static_cast<float>(h)) / 600.0);
    int py = TruncClamped(static_cast<double>(mY * static_cast<float>(h)) / 600.0);
    // Whole-number scaling: a width of 100 on a display 900 pixels high gives 150.
    int pw = (mWidth * h) / 600;
    int ph = (mHeight * h) / 600;
    if (mCircular) {
        float rx = static_cast<float>(pw) / 2.0f;
        float ry = static_cast<float>(ph) / 2.0f;
        float cx = static_cast<float>(px);
        float cy = static_cast<float>(py);
        g->SetColor(Color(0, 0, 0, 255));
        // Painted from the largest to the smallest, so each ellipse leaves a rim of the one
        // before: one pixel of black, then three of the border colour.
        DrawEllipse(g, cx, cy, rx + 1.0f, ry + 1.0f, Res().IMAGE_CIRCLE);
        g->SetColor(Color(border));
        DrawEllipse(g, cx, cy, rx, ry, Res().IMAGE_CIRCLE);
        g->SetColor(Color(fill));
        DrawEllipse(g, cx, cy, rx - 3.0f, ry - 3.0f, Res().IMAGE_CIRCLE);
    } else {
        int left = px - pw / 2;
        int top = py - ph / 2;
        g->SetColor(Color(fill));
        g->FillRect(left, top, pw, ph);
        g->SetColor(Color(border));
        // Three nested frames make a border 3 pixels thick inside the filled area; the black frame
        // after them lies one pixel outside it.
        for (int i = 0; i < 3; ++i)
            g->DrawRect(left + i, top + i, pw - 2 * i, ph - 2 * i);
        g->SetColor(Color(0, 0, 0, 255));
        g->DrawRect(left - 1, top - 1, pw + 2, ph + 2);
    }
    if (mScore > 0 && Res().FONT_PLAIN) {
        Font* font = Res().FONT_PLAIN;
        g->SetFont(font);
        g->SetColor(Color(border));
        const std::wstring text = StrFormat(L"%d", mScore);
        const int x = px - g->StringWidth(text) / 2;
        // Text is placed by its baseline, so the ascent is added to the top of a line centred on
        // the hole.
        const int y = py - font->GetHeight() / 2 + font->GetAscent();
        DrawStringWithShadow(g, text, x, y, 0, 2, 2);
    }
}

// A hole without an image, or outline mode 2, shows the plain shape alone. Mode 1 draws the shape
// over the image.
void Hole::Draw(Graphics* g)
{
    const int outlineMode = GetGameServices().mOutlineMode;
    if (!mImage || outlineMode == 2) {
        DrawHole(g, static_cast<int>(mSolidColor), static_cast<int>(mOutlineColor));
        return;
    }
    const bool fever = mSubId != 0 && mId == "fever";
    Image* label = nullptr;
    int lift = 0;
    if (fever) {
        // The lift moves the halo, the value and the label up by 25 units for sub id 3, 20 for 1,
        // 2, 4 and 5, and none for others.
        lift = mSubId == 3 ? 25 : (mSubId >= 1 && mSubId <= 5 ? 20 : 0);
        const FeverValueImages ids = FeverValueImageIds(mScore);
        label = GetImageById(ids.mLit);
        // Halo and value are drawn before the hole's own image, which covers them where they
        // overlap.
        DrawImageAbove(g, Res().IMAGE_BONUSHALO, mX, mY - static_cast<float>(lift) - 40.0f);
        DrawImageAbove(g, GetImageById(ids.mValue), mX, mY - static_cast<float>(lift) - 25.0f);
    }
    DrawImage(g, mX, mY, 0.0f, g->Is3D(), false);
    if (outlineMode == 1)
        DrawHole(g, 0, 0x00FFFFFF);
    if (fever && mFlashCount > 0) {
        // Sub ids 1 and 5 share the blue glow, 2 and 4 the green one, and the rest keep the
        // default.
        Image* glow = Res().IMAGE_BONUSGLOW;
        if (mSubId == 1 || mSubId == 5)
            glow = Res().IMAGE_BONUSGLOW_BLUE;
        else if (mSubId == 2 || mSubId == 4)
            glow = Res().IMAGE_BONUSGLOW_GREEN;
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        g->SetColor(Color(0x00FFFFFF));
        DrawImageAbove(g, glow, mX, mY - 55.0f);
        // The glow stays for the whole flash, while the lit label comes and goes in turns of 15
        // updates.
        if (IsBlinkOn()) {
            g->SetColor(Color(0x808080));
            DrawImageAbove(g, label, mX, mY - static_cast<float>(lift) - 40.0f);
        }
        g->SetColorizeImages(false);
        g->SetDrawMode(0);
    }
}

} // namespace Tando
