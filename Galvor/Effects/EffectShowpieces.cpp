// The largest drawings and their rules: the lightning bolt, the space
// cracks, the fever rainbow, the fever banner letters, the fever score
// banner and the character cameo.

#include <cmath>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/TriVertex.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// The board object that draws the background picture: the board places it by
// the picture's size, a saved board where it was. Null when none does.
PhysObj* CrackedBackground(EffectHost& host, const Image* picture)
{
    const std::list<SmartPtr<PhysObj>>* objects = host.GetObjects();
    if (!objects)
        return nullptr;
    // Pictures are matched by pointer, not by content, and the first match in list order wins. The
    // pointer returned is borrowed: the board's list goes on owning the object.
    for (const SmartPtr<PhysObj>& obj : *objects) {
        if (obj->mBackground && obj->mImage == picture)
            return obj.get();
    }
    return nullptr;
}

// Factor from board units to screen pixels. A display 1200 pixels tall gives 2, so 50 board units
// cover 100 pixels; at 600 the two are equal.
float ShowpieceK()
{
    return static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
}

int ShowpieceClamp255(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// The order counts: with sx and sy unequal, scaling then turning stretches the picture along its
// own axes, while turning first would skew it.
Transform ScaleTurn(float sx, float sy, float angle)
{
    Transform t;
    t.Scale(sx, sy);
    t.RotateRad(angle);
    return t;
}

} // namespace

// ---- lightning bolt ----

int Effect::GetBoltSegments(float length, bool* small)
{
    Image* front = Res().IMAGE_LIGHTNING_FRONT;
    Image* smallFront = Res().IMAGE_LIGHTNING_FRONT_SMALL;
    // The small picture serves a bolt no longer than that picture is tall, so such a bolt is one
    // piece. The choice goes back through small because the caller must draw with the same picture
    // that was measured here.
    const bool useSmall = smallFront && length <= static_cast<float>(smallFront->GetHeight());
    if (small)
        *small = useSmall;
    Image* image = useSmall ? smallFront : front;
    if (!image || image->GetHeight() <= 0)
        return 1;
    // A bolt from corner to corner of the field makes 9 segments on the
    // logical screen and 36 on one four times as tall; one to a peg far off
    // the board would make a segment a picture's height all the way there.
    constexpr int MAX_SEGMENTS = 64;
    // Rounding up keeps each piece at or below the picture's own height: 250 pixels over a 100
    // pixel picture gives 3 pieces of about 83, not 2 of 125.
    const float segments = std::ceil(length / static_cast<float>(image->GetHeight()));
    // The test is negated so that a length that is not a number also ends here. It comes before
    // the cast because a float too large for an int has no defined conversion.
    if (!(segments < static_cast<float>(MAX_SEGMENTS)))
        return MAX_SEGMENTS;
    const int n = static_cast<int>(segments);
    // A zero length rounds to 0 pieces; the caller divides by this count, so it must be at least
    // 1.
    return n < 1 ? 1 : n;
}

void Effect::DrawLightningBolt(Graphics* g)
{
    EffectHost* host = Host();
    // In mode 0 both end objects are required. In other modes a missing second object is allowed,
    // and the host's rod position takes its place below.
    if (!host || !mObjA.get() || (!mObjB.get() && mMode == 0))
        return;
    const float k = ShowpieceK();
    // Drawing also moves the effect: mX and mY follow the struck object, in board units. The
    // scaled copies tx and ty are used for the drawing itself.
    mX = mObjA->GetXPos();
    mY = mObjA->GetYPos();
    const float tx = mX * k;
    const float ty = mY * k;
    float sx;
    float sy;
    if (mObjB.get()) {
        sx = mObjB->GetXPos();
        sy = mObjB->GetYPos();
    } else if (!host->GetRodPosition(&sx, &sy)) {
        return;
    }
    sx *= k;
    sy *= k;
    float dx = tx - sx;
    float dy = ty - sy;
    float length = std::sqrt(dx * dx + dy * dy);
    bool small = false;
    const int n = GetBoltSegments(length, &small);
    Image* front = small ? Res().IMAGE_LIGHTNING_FRONT_SMALL : Res().IMAGE_LIGHTNING_FRONT;
    Image* back = Res().IMAGE_LIGHTNING_BACK;
    // From here dx, dy and length describe one piece, not the whole bolt.
    dx /= static_cast<float>(n);
    dy /= static_cast<float>(n);
    length /= static_cast<float>(n);
    // The arguments are x first, so the angle is measured from the vertical, the way the pictures
    // stand. Adding PI turns them end for end, which leaves the direction of the line unchanged.
    const float angle = std::atan2(dx, dy) + PI_F;
    g->SetDrawMode(1);
    for (int i = 0; i < n; ++i) {
        // Pieces are laid from the target back to the source, each placed at its middle. With
        // three pieces and dx = 100 they sit at tx - 50, tx - 150 and tx - 250, so their ends
        // meet.
        const float px = tx + (-0.5f - static_cast<float>(i)) * dx;
        const float py = ty + (-0.5f - static_cast<float>(i)) * dy;
        if (back && back->GetHeight() > 0) {
            // The effect's colour tints the back picture alone; the front one is drawn in its own
            // colours, so colorizing is switched for each of them in every pass.
            g->SetColorizeImages(true);
            g->SetColor(Color(mColor));
            g->DrawImageTransformF(back, ScaleTurn(0.5f, length / static_cast<float>(back->GetHeight()), angle), px,
                                   py);
            g->SetColor(Color(0xFFFFFF));
        }
        if (front && front->GetHeight() > 0) {
            const int columns = front->mColumns < 1 ? 1 : front->mColumns;
            // Each cell stays for four ticks: with 3 columns, ticks 0 to 3 show cell 0, ticks 4 to
            // 7 cell 1, and tick 12 is back at cell 0.
            const int cell = (mTick / 4) % columns;
            const float fh = static_cast<float>(front->GetCelRect(cell).mHeight > 0 ? front->GetCelRect(cell).mHeight
                                                                                    : front->GetHeight());
            g->SetColorizeImages(false);
            // The width shrinks half as fast as the length: a piece at half the cell's height is
            // scaled 0.5 along and 0.75 across, so short bolts don't become threads.
            g->DrawImageTransformF(front, ScaleTurn(length * 0.5f / fh + 0.5f, length / fh, angle),
                                   front->GetCelRect(cell), px, py);
        }
    }
    g->SetColor(Color(0xFFFFFF));
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
}

// ---- space cracks ----

void EffectMgr::SetCrackPoint(TandoVector2* point, int i, int ring, int tick)
{
    // One step of i is PI / 40, so 80 steps close the circle, and the whole ring turns once in 40
    // ticks. Odd rings sit half a step back. The random part adds up to 0.03 radians and is drawn
    // anew on each call, so even equal arguments give slightly different points.
    const float a = static_cast<float>(tick) * PI_F / 20.0f + static_cast<float>(random() % 4) / 100.0f +
                    (static_cast<float>(i) + ((ring & 1) ? -0.5f : 0.0f)) * PI_F * 0.025f;
    // The radius has no unit until the caller scales it. Times 543, ring 1 lies about 35 board
    // units from the centre and ring 2 about 71.
    const float r = static_cast<float>(ring) * 0.065f;
    point->x = r * std::sin(a);
    point->y = r * std::cos(a);
}

void Effect::DrawSpaceCracks(Graphics* g)
{
    EffectHost* host = Host();
    if (!host || !host->ShowsBackground())
        return;
    const float k = ShowpieceK();
    // Opacity holds at 0.85, then falls evenly to 0. With mEndTick = 100, tick 40 gives 60 / 70,
    // cut to 0.85; tick 65 gives 0.5 and tick 100 gives 0.
    float f = mEndTick > 0 ? static_cast<float>(mEndTick - mTick) / (static_cast<float>(mEndTick) * 0.7f) : 0.0f;
    if (f > 0.85f)
        f = 0.85f;
    if (f < 0.0f)
        f = 0.0f;
    // The burst covers 240 by 240 board units centred on the effect. It comes before the
    // background checks, so it still shows when no object draws the background.
    if (Res().IMAGE_SPACEBURST) {
        g->SetColorizeImages(true);
        g->SetColor(Color(0x8040FF, ShowpieceClamp255(static_cast<int>(f * 255.0f))));
        g->SetDrawMode(1);
        g->DrawImage(Res().IMAGE_SPACEBURST, static_cast<int>((mX - 120.0f) * k), static_cast<int>((mY - 120.0f) * k),
                     static_cast<int>(240.0f * k), static_cast<int>(240.0f * k));
        g->SetDrawMode(0);
        g->SetColorizeImages(false);
    }
    Image* picture = host->GetBackgroundImage();
    if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0)
        return;
    PhysObj* background = CrackedBackground(*host, picture);
    if (!background)
        return;
    // The pieces show the background under them: it is drawn centred on its
    // object's place at its own size in pixels, so texture steps are board
    // units times k over that size.
    const float pw = static_cast<float>(picture->GetWidth());
    const float ph = static_cast<float>(picture->GetHeight());
    // Texture position of the effect's centre, where 0.5 is the middle of the picture. With k = 1,
    // a picture 800 wide and the effect 80 units right of the background's place, uc is 0.6.
    const float uc = 0.5f + (mX - background->GetXPos()) * k / pw;
    const float vc = 0.5f + (mY - background->GetYPos()) * k / ph;
    // The same 543 scales the corner positions below, so a piece shows its patch of the picture
    // without stretching it.
    const float us = 543.0f * k / pw;
    const float vs = 543.0f * k / ph;
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFFFF, ShowpieceClamp255(static_cast<int>(f * 255.0f))));
    for (int i = 0; i < 80; ++i) {
        TandoVector2 p1;
        TandoVector2 p2;
        TandoVector2 p3;
        // Each piece is a kite: two corners four steps apart on ring 1, a tip on ring 2 and the
        // effect's centre. Since a new one starts at every step, neighbours overlap.
        EffectMgr::SetCrackPoint(&p1, i - 2, 1, mTick);
        EffectMgr::SetCrackPoint(&p2, i + 2, 1, mTick);
        EffectMgr::SetCrackPoint(&p3, i, 2, mTick);
        TriVertex a(543.0f * p1.x, 543.0f * p1.y, p1.x * us + uc, p1.y * vs + vc);
        TriVertex b(543.0f * p2.x, 543.0f * p2.y, p2.x * us + uc, p2.y * vs + vc);
        TriVertex c(0.0f, 0.0f, uc, vc);
        TriVertex d(543.0f * p3.x, 543.0f * p3.y, p3.x * us + uc, p3.y * vs + vc);
        // The middles of the inner and outer triangle are taken while corners are still relative
        // to the effect's centre, so they double as outward directions. After mX and mY are added
        // they would point from the board's origin instead.
        const float c1x = (a.x + b.x + c.x) / 3.0f;
        const float c1y = (a.y + b.y + c.y) / 3.0f;
        const float c2x = (a.x + b.x + d.x) / 3.0f;
        const float c2y = (a.y + b.y + d.y) / 3.0f;
        for (TriVertex* v : {&a, &b, &c, &d}) {
            v->x += mX;
            v->y += mY;
        }
        // The spread grows with the tick until it meets t, then shrinks slowly. With mEndTick =
        // 100, m climbs to 43 at tick 43 and falls back to 25 by tick 100.
        const int t = (mEndTick - mTick) / 3 + mEndTick / 4;
        int m = mTick < t ? mTick : t;
        // At least 1, because m is the divisor of the remainder below.
        if (m < 1)
            m = 1;
        // The random part is less than m, so s lies between 8/9 of m / mEndTick and just under the
        // whole of it. For m = 43 and mEndTick = 100 that is about 0.38 to 0.43, which makes the
        // pieces tremble.
        const float s = static_cast<float>(8 * m + static_cast<int>(random() % m)) /
                        (static_cast<float>(mEndTick > 0 ? mEndTick : 1) * 9.0f);
        // Corners a and b belong to both triangles and move by both directions, so the kite folds
        // along that edge without tearing.
        for (TriVertex* v : {&a, &b}) {
            v->x += s * 2.75f * c1x + s * c2x;
            v->y += s * 2.75f * c1y + s * c2y;
        }
        c.x += s * 2.75f * c1x + s * 0.5f * c2x;
        c.y += s * 2.75f * c1y + s * 0.5f * c2y;
        // Positions turn into pixels here, once. The second triangle reuses a and b as already
        // scaled; d is left out of this loop and is scaled on its own below.
        for (TriVertex* v : {&a, &b, &c}) {
            v->x *= k;
            v->y *= k;
        }
        g->DrawTriangleTex(picture, a, b, c);
        d.x = (d.x + s * 2.75f * c2x) * k;
        d.y = (d.y + s * 2.75f * c2y) * k;
        g->DrawTriangleTex(picture, a, b, d);
    }
    g->SetColorizeImages(false);
    g->SetColor(Color(0xFFFFFF));
}

// ---- fever rainbow ----

void Effect::GetRainbowRange(int tick, int endTick, int n, int* first, int* last)
{
    // The arc grows by 1.5 points a tick from its first end. For the 126 points DrawFeverRainbow
    // makes, the last index, 125, is reached at tick 84.
    int l = static_cast<int>(static_cast<float>(tick) * 1.5f);
    l = l < 0 ? 0 : (l > n - 1 ? n - 1 : l);
    int f = 0;
    // In the last 40 ticks the start runs after the end. With n = 126 and 20 ticks left, first is
    // 125 * 20 / 40 = 62; at the end it equals last, and the caller's loop draws nothing. An
    // endTick below 1 means the arc stays.
    if (endTick >= 1 && tick > endTick - 40) {
        l = n - 1;
        f = (n - 1) * (40 - (endTick - tick)) / 40;
        if (f < 0)
            f = 0;
    }
    *first = f;
    *last = l;
}

void Effect::DrawFeverRainbow(Graphics* g)
{
    Image* image = Res().IMAGE_FEVERRAINBOW;
    if (!image)
        return;
    const float k = ShowpieceK();
    const float cx = mX * k;
    const float cy = mY * k;
    float rx = 370.0f * k;
    float ry = 350.0f * k;
    float w = 100.0f * k;
    int alpha = 255;
    float b = 1.0f;
    // Over the last 40 ticks the band fades and narrows together: with 20 left, alpha is 127 and w
    // about half. Narrowing comes before the radii are set, so the band closes on its own middle
    // line.
    if (mEndTick >= 1 && mEndTick - mTick < 40) {
        alpha = ShowpieceClamp255((mEndTick - mTick) * 255 / 40);
        b = static_cast<float>(alpha) / 255.0f;
        w *= b;
    }
    rx += w / 2.0f;
    ry += w / 2.0f;
    std::vector<float> ox, oy, ix, iy;
    // Points run from the right foot over the top to the left foot; the sine is subtracted because
    // y grows downwards. Steps of 0.025 stay below PI 126 times.
    for (float a = 0.0f; a < PI_F; a += 0.025f) {
        ox.push_back(cx + std::cos(a) * rx);
        oy.push_back(cy - std::sin(a) * ry);
    }
    // The last step stops at 3.125, a little short of PI, which would leave the left foot higher.
    // Copying the first height levels both feet.
    oy.back() = oy.front();
    rx -= w;
    ry -= w;
    for (float a = 0.0f; a < PI_F; a += 0.025f) {
        ix.push_back(cx + std::cos(a) * rx);
        iy.push_back(cy - std::sin(a) * ry);
    }
    iy.back() = iy.front();
    const int n = static_cast<int>(ox.size() < ix.size() ? ox.size() : ix.size());
    int first = 0;
    int last = 0;
    GetRainbowRange(mTick, mEndTick, n, &first, &last);
    // One texture column is used for the whole arc and changes every two ticks over 50 columns, so
    // the colours run. The added half samples the middle of a column, not its border.
    const float u = (static_cast<float>((mTick / 2) % 50) + 0.5f) / 50.0f;
    g->SetColorizeImages(true);
    // The band is drawn twice: once normally with the fading alpha, then again in draw mode 1 at a
    // base alpha of 50.
    for (int pass = 0; pass < 2; ++pass) {
        const int passAlpha = pass == 0 ? alpha : 50;
        g->SetDrawMode(pass == 0 ? 0 : 1);
        // Each step reads point i + 1; last is at most n - 1, so that stays inside the arrays.
        for (int i = first; i < last; ++i) {
            float ax = ox[i], ay = oy[i], bx = ox[i + 1], by = oy[i + 1];
            float fade = 1.0f;
            // While fading, the outer edge is pulled towards the inner one, most at the trailing
            // end. With b = 0.5 and ten steps left, the first step goes from 0.5 to 0.55 of the
            // width and the last ends at 1. A step's ff equals the next one's gg, so the strip has
            // no gaps.
            if (b < 1.0f && last > first) {
                const float span = static_cast<float>(last - first);
                const float d = 1.0f - static_cast<float>(last - i - 1) / span;
                const float e = 1.0f - static_cast<float>(last - i) / span;
                const float ff = 1.0f - (1.0f - b) * (1.0f - d);
                const float gg = 1.0f - (1.0f - b) * (1.0f - e);
                ax = ix[i] + gg * (ox[i] - ix[i]);
                ay = iy[i] + gg * (oy[i] - iy[i]);
                bx = ix[i + 1] + ff * (ox[i + 1] - ix[i + 1]);
                by = iy[i + 1] + ff * (oy[i + 1] - iy[i + 1]);
                // The fourth power makes the narrow end vanish faster than it thins: a width of
                // 0.55 leaves about 0.09 of the alpha.
                fade = ff * ff * ff * ff;
            }
            g->SetColor(Color(0xFFFFFF, ShowpieceClamp255(static_cast<int>(static_cast<float>(passAlpha) * fade))));
            const TriVertex o0(ax, ay, u, 0.0f);
            const TriVertex o1(bx, by, u, 0.0f);
            const TriVertex i0(ix[i], iy[i], u, 1.0f);
            const TriVertex i1(ix[i + 1], iy[i + 1], u, 1.0f);
            g->DrawTriangleTex(image, o0, i0, o1);
            g->DrawTriangleTex(image, i0, o1, i1);
        }
    }
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
    g->SetColor(Color(0xFFFFFF));
}

// ---- fever banner letters ----

void Effect::GetExtremeFeverPos(float& x, float& y) const
{
    x = mX;
    y = mY;
    // mSize is the sideways distance and mAngle serves here as the number of ticks for the slide
    // in. With 400 and 20, the letter is 400 off at tick 0, 200 at tick 10 and in place at tick
    // 20. In the last ten ticks it leaves towards the same side.
    if (mSize != 0) {
        if (static_cast<float>(mTick) < mAngle && mAngle != 0.0f)
            x += static_cast<float>(mSize) * (mAngle - static_cast<float>(mTick)) / mAngle;
        if (mTick > mEndTick - 10)
            x += static_cast<float>(((10 - (mEndTick - mTick)) * mSize) / 10);
    }
    // In mode 1 the letter also rises up to 200 units over the last ten ticks.
    if (mMode == 1 && mTick > mEndTick - 10)
        y -= static_cast<float>(((10 - (mEndTick - mTick)) * 200) / 10);
}

void Effect::UpdateExtremeFever()
{
    const GameServices& services = GetGameServices();
    // The drift follows the game's update count, not the effect's tick, and comes before the early
    // return, so a letter still waiting at a negative tick rises too.
    if (services.HasUpdateCount() && services.UpdateCount() % 4 == 0)
        mY -= 1.0f;
    EffectHost* host = Host();
    if (mTick < 0 || !host)
        return;
    if (mMode == 1) {
        if (mTick == 0)
            host->QueueSound(Res().SOUND_WHISTLE, 1);
        if (mTick == 15) {
            host->QueueSound(Res().SOUND_FEVERHIT, 1);
            host->SetShakeCounter(10);
        }
    } else if (mMode > 1 && (mTick == 20 || mEndTick == mTick + 20)) {
        host->QueueSound(Res().SOUND_WOOSH, 1);
    }
    bool near = false;
    if (mTick >= 50) {
        float px;
        float py;
        GetExtremeFeverPos(px, py);
        const TRect<int> field = host->GetPlayFieldRect();
        const float left = px - 40.0f + static_cast<float>(field.mX);
        const float top = py - 40.0f + static_cast<float>(field.mY);
        float zx;
        float zy;
        const float zoom = host->GetZoom(&zx, &zy);
        const float k = ShowpieceK();
        for (const SmartPtr<Ball>& ball : host->GetBalls()) {
            float bx = ball->mX + static_cast<float>(field.mX);
            float by = ball->mY + static_cast<float>(field.mY);
            // Balls are moved to where the zoom shows them, away from its centre. With k = 1, a
            // zoom of 0.5 about 100 puts a ball at 140 on 160. The letter's box isn't zoomed.
            if (zoom > 0.0f) {
                bx = (bx - zx * k) * (1.0f + zoom) + zx * k;
                by = (by - zy * k) * (1.0f + zoom) + zy * k;
            }
            if (bx >= left && bx < left + 80.0f && by >= top && by < top + 80.0f) {
                near = true;
                break;
            }
        }
    }
    // mColor is used as opacity, with 0 standing for full. A ball within the box of 80 by 80 units
    // lowers it by 5 an update down to 100, so the ball stays visible; afterwards it climbs back
    // by the same steps.
    if (near) {
        const int c = mColor == 0 ? 255 : mColor;
        mColor = c - 5 < 100 ? 100 : c - 5;
    } else if (mColor >= 1 && mColor <= 254) {
        mColor += 5;
        if (mColor > 255)
            mColor = 0;
    }
}

void Effect::DrawExtremeFever(Graphics* g)
{
    float px;
    float py;
    GetExtremeFeverPos(px, py);
    const float k = ShowpieceK();
    Image* trail = Res().IMAGE_FLAMETRAIL;
    if ((mMode == 2 || mMode == 3) && trail && static_cast<float>(mTick) < mAngle + 20.0f) {
        const bool mirrored = mMode == 2;
        float tx = px;
        const float ty = py - 15.0f;
        TRect<int> src(0, 0, trail->GetWidth(), trail->GetHeight());
        // The picture's pixels in board units: it is drawn at tx * k.
        if (mirrored)
            tx -= static_cast<float>(trail->GetWidth()) / k;
        // For 20 ticks after the letter arrives, the trail is eaten away from its far end. With a
        // 200 pixel picture, ten ticks in, 100 pixels are cut; the mirrored one is also shifted by
        // that much, so its near end stays at the letter.
        if (static_cast<float>(mTick) >= mAngle) {
            const int l =
                static_cast<int>(static_cast<float>(trail->GetWidth()) * (static_cast<float>(mTick) - mAngle) / 20.0f);
            src.mX += l;
            src.mWidth -= l;
            if (mirrored)
                tx += static_cast<float>(l) / k;
        }
        if (src.mWidth > 0) {
            g->SetColorizeImages(true);
            g->SetColor(Color(0xFFFFA0));
            g->DrawImageMirror(trail, static_cast<int>(tx * k), static_cast<int>(ty * k), src, mirrored);
            g->SetDrawMode(1);
            g->SetColor(Color(0xA06030));
            // The second pass shifts sideways by -10 to 9 units on each draw, which makes the
            // flame flicker.
            const float flicker = static_cast<float>(static_cast<int>(random() % 20) - 10);
            g->DrawImageMirror(trail, static_cast<int>((tx + flicker) * k), static_cast<int>(ty * k), src, mirrored);
            g->SetDrawMode(0);
            g->SetColorizeImages(false);
        }
    }
    if (!Host())
        return;
    // The glow cells, one per banner character, from the application's
    // property; zeros where it gives none.
    const GameServices& services = GetGameServices();
    const TandoString banner = services.Text(74, L"ultra\nextreme\nfever");
    std::vector<int> glow(banner.size(), 0);
    if (services.mNamedTexts) {
        const TandoString* named =
            services.NamedText(Host()->NoZidsLeft() ? "UEF_GLOW_IMAGE_INDEX" : "UEF_EXTREME_GLOW_IMAGE_INDEX");
        const TandoString text = named ? *named : TandoString(L"0");
        size_t entry = 0;
        size_t start = 0;
        // An empty entry reads as 0, so "3,,5" gives 3, 0, 5. Testing start against the size
        // inclusively lets a trailing comma count as one more entry; after the last one start is
        // past the end and the loop stops.
        while (entry < glow.size() && start <= text.size()) {
            size_t comma = text.find(L',', start);
            if (comma == TandoString::npos)
                comma = text.size();
            glow[entry++] = static_cast<int>(std::wcstol(text.substr(start, comma - start).c_str(), nullptr, 10));
            start = comma + 1;
        }
    }
    const int alpha = mColor == 0 ? 255 : ShowpieceClamp255(mColor);
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFFFF, alpha));
    Image* glowImage = Res().IMAGE_XFEVERGLOW;
    const float x = px * k;
    // The 30 is added after scaling, so it is in pixels and doesn't grow with the display.
    const float y = py * k + 30.0f;
    if (glowImage && mVariant >= 0 && static_cast<size_t>(mVariant) < glow.size()) {
        const int cell = glow[static_cast<size_t>(mVariant)];
        const int cells =
            (glowImage->mRows < 1 ? 1 : glowImage->mRows) * (glowImage->mColumns < 1 ? 1 : glowImage->mColumns);
        if (cell >= 0 && cell < cells) {
            g->SetDrawMode(1);
            g->DrawImageTransformF(glowImage, Transform(), glowImage->GetCelRect(cell), x, y);
            g->SetDrawMode(0);
        }
    }
    Image* letters = Res().IMAGE_XFEVER;
    if (letters) {
        const int cells = (letters->mRows < 1 ? 1 : letters->mRows) * (letters->mColumns < 1 ? 1 : letters->mColumns);
        if (mVariant >= 0 && mVariant < cells) {
            TRect<int> src = letters->GetCelRect(mVariant);
            src.mHeight -= 1;
            g->DrawImageTransformF(letters, Transform(), src, x, y);
        }
    }
    g->SetColorizeImages(false);
    g->SetColor(Color(0xFFFFFF));
    g->SetDrawMode(0);
}

// ---- fever score banner ----

void Effect::DrawFeverScoreText(Graphics* g)
{
    Image* image = Res().IMAGE_FEVERSCORE;
    if (!image)
        return;
    double angle = 0.0;
    // The banner swings in from a quarter turn on one side, through -PI / 4 at tick 10, stands
    // straight from tick 20, and in the last 20 ticks swings out to a quarter turn on the other
    // side.
    if (mTick < 20)
        angle = (1.0 - mTick / 20.0) * -PI_F / 2.0;
    else if (mEndTick - mTick < 20)
        angle = (1.0 - (mEndTick - mTick) / 20.0) * PI_F / 2.0;
    const float k = ShowpieceK();
    const int x = static_cast<int>(325.0f * k - static_cast<float>(image->GetWidth() / 2));
    const int y = static_cast<int>(105.0f * k);
    const int pivotX = static_cast<int>(225.0f * k);
    const int pivotY = static_cast<int>(420.0f * k);
    const TRect<int> src(0, 0, image->GetWidth(), image->GetHeight());
    g->SetDrawMode(1);
    g->DrawImageRotated(image, x, y, angle, pivotX, pivotY, &src);
    g->SetDrawMode(0);
    // The top picture shares the first one's place, pivot and source rectangle, so the two
    // pictures must match in size to line up through the swing.
    if (Res().IMAGE_FEVERSCORETOP)
        g->DrawImageRotated(Res().IMAGE_FEVERSCORETOP, x, y, angle, pivotX, pivotY, &src);
}

// ---- character cameo ----

void Effect::UpdateDunroCameo()
{
    EffectHost* host = Host();
    if (!host)
        return;
    if (mTick == 1)
        host->QueueSound(Res().SOUND_POWERUP_01_MULTIBALL, 100);
    if (mTick >= mEndTick - 20)
        return;
    const int iw = Res().IMAGE_DUNRO ? Res().IMAGE_DUNRO->GetWidth() : 0;
    const int ih = Res().IMAGE_DUNRO ? Res().IMAGE_DUNRO->GetHeight() : 0;
    const TRect<int> field = host->GetPlayFieldRect();
    const int boxW = iw + 100;
    const int boxH = ih + 50;
    // The touch box sits in the bottom corner where the character appears, with room of 100 beside
    // and 50 above the picture. Variant 1 is the right-hand corner.
    const int boxX = mVariant == 1 ? field.mWidth - boxW : 0;
    const int boxY = field.mHeight - boxH;
    for (const SmartPtr<Ball>& ball : host->GetBalls()) {
        const int bx = static_cast<int>(ball->mX);
        const int by = static_cast<int>(ball->mY);
        if (bx >= boxX && bx < boxX + boxW && by >= boxY && by < boxY + boxH) {
            // A touch sends the cameo out early by mirroring its time. With mEndTick = 200, tick
            // 10 becomes 190: half in turns into half out, with no jump. Tick 100 would stay 100,
            // so it is raised to 180, where leaving starts. The return matters, as a second ball
            // would mirror the time back.
            mTick = mEndTick - mTick;
            if (mTick < mEndTick - 20)
                mTick = mEndTick - 20;
            return;
        }
    }
}

void Effect::DrawDunroCameo(Graphics* g)
{
    EffectHost* host = Host();
    Image* image = Res().IMAGE_DUNRO;
    if (!host || !image)
        return;
    float f = 1.0f;
    if (mTick < 20)
        f = static_cast<float>(mTick) / 20.0f;
    else if (mEndTick - mTick < 20)
        f = static_cast<float>(mEndTick - mTick) / 20.0f;
    const bool right = mVariant == 1;
    const float k = ShowpieceK();
    const TRect<int> field = host->GetPlayFieldRect();
    TRect<int> r(0, 0, static_cast<int>(static_cast<float>(field.mWidth) * k),
                 static_cast<int>(static_cast<float>(field.mHeight) * k));
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    // The picture slides in diagonally from its corner. Half way, with a width of 200, its left
    // edge is at -100 on the left side, or 100 short of the field's width on the right.
    const int y = r.mHeight - static_cast<int>(static_cast<float>(ih) * f);
    const int x = right ? r.mWidth - static_cast<int>(static_cast<float>(iw) * f)
                        : static_cast<int>(static_cast<float>(iw) * f) - iw;
    {
        // The clip is set on a copy, so it ends with this block and the speech bubble is drawn
        // through g without it.
        Graphics clipped(*g);
        TRect<int> clip = r;
        // At priority 2 the clip is drawn in from the bottom and from the cameo's own side. On the
        // left the origin moves along with the width, which keeps the right edge in place.
        if (mPriority == 2) {
            clip.mHeight -= Tando::Layout().EFFECT_MGR_DUNRO_OFFSET_Y;
            clip.mWidth -= Tando::Layout().EFFECT_MGR_DUNRO_OFFSET_X;
            if (!right)
                clip.mX += Tando::Layout().EFFECT_MGR_DUNRO_OFFSET_X;
        }
        clipped.ClipRect(clip);
        clipped.SetColorizeImages(false);
        clipped.DrawImageMirror(image, x, y, right);
    }
    // The bubble waits until the character has fully slid in and goes before it leaves. On the
    // last tick let through here its alpha is 0, so nothing of it is seen.
    if (mTick <= 20 || mTick > mEndTick - 20)
        return;
    const int alpha = mTick == mEndTick - 20 ? 0 : 255;
    Image* bubble = Res().IMAGE_DUNROSPEECH;
    if (!bubble)
        return;
    const int bw = bubble->GetWidth();
    const int bh = bubble->GetHeight();
    const int bx = right ? x - bw : x + iw;
    const int by = y - bh;
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFFFF, alpha));
    g->DrawImageMirror(bubble, bx, by, right);
    g->SetColorizeImages(false);
    Font* font = Res().FONT_OVERLOAD16OUTLINE;
    if (!font)
        return;
    static constexpr const wchar_t* WORDS[12] = {L"Extreme!",    L"Tubular!",   L"Radical!", L"Awesome!",
                                                 L"Insane!",     L"Freak Out!", L"Whoa...",  L"Wicked!",
                                                 L"Mad Skills!", L"Excellent!", L"Rock On!", L"Toasty!"};
    // mColor picks the word. A remainder keeps the sign of a negative number, so 12 is added and
    // the remainder taken again: -1 gives 11 and 14 gives 2, always inside the table.
    const int word = ((mColor % 12) + 12) % 12;
    const TandoString text = GetGameServices().Text(75 + word, WORDS[word]);
    g->SetFont(font);
    g->SetColor(Color(0xFFFFFF, alpha));
    const int fh = font->GetHeight();
    // The bubble's body lies off its middle towards the side away from the
    // tail, so the word's nudge mirrors with the bubble.
    const int nudge = (right ? -1 : 1) * Tando::Layout().EFFECT_MGR_DUNRO_SPEECH_OFFSET_X;
    // The word is centred in the bubble before the offsets: a bubble 200 wide and a word 80 wide
    // start it 60 in. The height added to y places the word by its lower edge.
    g->DrawString(text, bx + (bw - font->StringWidth(text)) / 2 + nudge,
                  by + (bh - fh) / 2 + fh + Tando::Layout().EFFECT_MGR_DUNRO_SPEECH_OFFSET_Y);
    g->SetColor(Color(0xFFFFFF));
}

} // namespace Tando
