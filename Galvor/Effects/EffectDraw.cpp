// The kinds' drawings. Board units become pixels through the display factor
// k = PhysicalDisplayHeight() / 600. A drawing that turns on additive mode or
// colourising turns it off again; a missing picture draws nothing.

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/AnimInfo.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Resources/Brevloc.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// On a display 1200 pixels high this is 2, so the board point (175, 280) lands on pixel (350,
// 560). The division is done in float, so other heights keep their fraction.
float K()
{
    return static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
}

// The fades below are straight-line formulas that can run under 0 past an effect's end or over 255
// at a bright peak; this brings them into the range of a colour channel.
int Clamp255(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// One-leg interpolation from a at tick 0 to b at tick n, b after.
float InterpValF(int t, int n, float a, float b)
{
    // Testing the end first also keeps n = 0 away from the division for t from 0 up. A negative t
    // is not held at a but extrapolated past it.
    if (t >= n)
        return b;
    // With t = 2, n = 5, a = 0.2 and b = 1, f is 0.4 and the result 0.4 + 0.6 * 0.2 = 0.52.
    const float f = static_cast<float>(t) / static_cast<float>(n);
    return f * b + (1.0f - f) * a;
}

// Rows or columns below 1 count as 1, so an undivided image has exactly one cel, number 0. Valid
// cel numbers run from 0 to the result minus 1. The image must not be null.
int CelCount(const Image* image)
{
    return (image->mRows < 1 ? 1 : image->mRows) * (image->mColumns < 1 ? 1 : image->mColumns);
}

// Sets the drawing's colour, colourising and mode; puts both back to plain
// when it ends.
class Look {
public:
    // The state lasts as long as the object, so the scope of a Look decides which calls it covers.
    // An early return inside that scope still puts the state back through the destructor.
    Look(Graphics* g, const Color& color, bool additive)
        : mG(g)
    {
        g->SetColor(color);
        g->SetColorizeImages(true);
        g->SetDrawMode(additive ? 1 : 0);
    }
    ~Look()
    {
        mG->SetColorizeImages(false);
        mG->SetDrawMode(0);
    }
    // Of two copies, the first to end would put the state back while the other was still drawing.
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;

    // Red, green and blue times f, truncated; alpha kept.
    void Scale(float f)
    {
        // This is a reference to the colour held by the graphics object, so the change counts for
        // the next draw at once, and a second call multiplies what the first one left. In additive
        // mode darker means fainter, which is why this serves as a fade there without touching
        // alpha.
        Color& c = mG->GetColor();
        c.mRed = static_cast<int>(static_cast<float>(c.mRed) * f);
        c.mGreen = static_cast<int>(static_cast<float>(c.mGreen) * f);
        c.mBlue = static_cast<int>(static_cast<float>(c.mBlue) * f);
    }

private:
    Graphics* mG;
};

// Scaling comes before turning, so the stretch follows the picture's own width and height whatever
// the angle. A scale of 1 and an angle of 0 add no step and leave the identity.
Transform MakeTransform(float scaleX, float scaleY, float angle)
{
    Transform t;
    if (scaleX != 1.0f || scaleY != 1.0f)
        t.Scale(scaleX, scaleY);
    if (angle != 0.0f)
        t.RotateRad(angle);
    return t;
}

int HueColor(int hue)
{
    // The mask keeps the 24 bits of red, green and blue, so the caller alone decides on alpha.
    return static_cast<int>(HSLToRGB(hue, 255, 128) & 0xFFFFFF);
}

// The fade of the last n ticks of an effect's life: 1 before them.
float Tail(const Effect& e, int n)
{
    // With n = 30 and 15 ticks left the factor is 0.5. It is not held at 0, so it turns negative
    // past the end, and it relies on mEndTick being set.
    const int left = e.mEndTick - e.mTick;
    return left < n ? static_cast<float>(left) / static_cast<float>(n) : 1.0f;
}

} // namespace

// The callers pass x and y already multiplied by K(), so they are pixels here. They are cut to
// whole pixels before the draw.
void Effect::DrawCentred(Graphics* g, Image* image, float x, float y, float scaleX, float scaleY, float angle)
{
    if (!image)
        return;
    g->DrawImageTransformF(image, MakeTransform(scaleX, scaleY, angle), static_cast<float>(TruncClamped(x)),
                           static_cast<float>(TruncClamped(y)));
}

void Effect::DrawCelCentred(Graphics* g, Image* image, int cel, float x, float y, float scaleX, float scaleY,
                            float angle)
{
    // The null test must come before CelCount, which reads the image. Some callers pass a picture
    // they have not tested, so this is their guard as well.
    if (!image || cel < 0 || cel >= CelCount(image))
        return;
    g->DrawImageTransformF(image, MakeTransform(scaleX, scaleY, angle), image->GetCelRect(cel),
                           static_cast<float>(TruncClamped(x)), static_cast<float>(TruncClamped(y)));
}

void Effect::Draw(Graphics* g)
{
    // A kind without a case, such as Sparkle, Pyramid or FeverNuke, falls to the default and draws
    // nothing. A new kind with a look of its own needs a case here.
    switch (mType) {
    case Explosion: DrawExplosion(g); break;
    case FireballFire: DrawFireballFire(g); break;
    case Streak: DrawStreak(g); break;
    case Ribbon: DrawRibbon(g); break;
    case CoinFlip: DrawCoin(g); break;
    case Bubble: DrawBubble(g); break;
    case SpaceHalo: DrawSpaceHalo(g); break;
    case SpaceBurst: DrawSpaceBurst(g); break;
    case SpaceBubble: DrawSpaceBubble(g); break;
    case SpaceStar: DrawSpaceStar(g); break;
    case FlowerSparkle: DrawFlowerSparkle(g); break;
    case FeverRay: DrawFeverRay(g); break;
    case FeverStar: DrawFeverStar(g); break;
    case FeverSpark: DrawFeverSpark(g); break;
    case FeverTrail: DrawFeverTrail(g); break;
    case FeverCrackle: DrawFeverCrackle(g); break;
    case LightningCrackle: DrawLightningCrackle(g); break;
    case Pyramid2: DrawPyramid2(g); break;
    case CatcherGlow: DrawCatcherGlow(g); break;
    case CatcherMote: DrawCatcherMote(g); break;
    case Hat: DrawHat(g); break;
    case BallHole: DrawBallHole(g); break;
    case MasterBadge: DrawMasterBadge(g); break;
    case SpookyPoof: DrawSpookyPoof(g); break;
    case SpookyGhost: DrawSpookyGhost(g); break;
    case SpookyEyes: DrawSpookyEyes(g); break;
    case SpookySparkle: DrawSpookySparkle(g); break;
    case Ember: DrawEmber(g); break;
    case Smoke: DrawSmoke(g); break;
    case Fleck: DrawFleck(g); break;
    case FireballEmber: DrawFireballEmber(g); break;
    case LevelBumper: DrawLevelBumper(g); break;
    case LightningBolt: DrawLightningBolt(g); break;
    case SpaceCracks: DrawSpaceCracks(g); break;
    case FeverRainbow: DrawFeverRainbow(g); break;
    case ExtremeFever: DrawExtremeFever(g); break;
    case FeverScoreText: DrawFeverScoreText(g); break;
    case DunroCameo: DrawDunroCameo(g); break;
    default: break;
    }
}

void Effect::DrawExplosion(Graphics* g)
{
    if (!Res().IMAGE_CIRCLE)
        return;
    // Alpha starts at 150 and loses 1.5 per tick: 90 at tick 40, 0 from tick 100 on. Multiplying
    // before dividing keeps the integer steps fine.
    Look look(g, Color(0xFF0000, Clamp255(150 - mTick * 150 / 100)), false);
    const float k = K();
    // The centre is scaled by k, while the radius mSize is passed on as it stands.
    DrawCircle(g, mX * k, mY * k, static_cast<float>(mSize), Res().IMAGE_CIRCLE, nullptr, 0);
}

void Effect::DrawFireballFire(Graphics* g)
{
    Image* image = Res().IMAGE_FIREBALLFIRE;
    // Each cel stays for two ticks. Once the cels have run out nothing is drawn, even if the
    // effect lives on.
    const int cel = mTick / 2;
    if (!image || cel >= CelCount(image))
        return;
    const TRect<int> src = image->GetCelRect(cel);
    const float k = K();
    const float x = mX * k - static_cast<float>(src.mWidth / 2);
    const float y = mY * k - static_cast<float>(src.mHeight / 2);
    g->SetColorizeImages(false);
    // This call takes the top left corner, hence the half cel subtracted above. The angle is in
    // degrees until converted: mSize is the start and each tick adds one, so mSize 90 at tick 10
    // gives 100 degrees.
    g->DrawImageRotatedF(image, static_cast<float>(TruncClamped(x)), static_cast<float>(TruncClamped(y)),
                         static_cast<double>(static_cast<float>(mSize + mTick) * PI_F / 180.0f), &src);
}

void Effect::DrawStreak(Graphics* g)
{
    // mVariant is a set of bits here. Bit 2 picks the longer fade and the shorter stretch, bit 1
    // picks mColor over the fixed orange, and the two combine freely.
    const int n = (mVariant & 2) ? 20 : 10;
    int alpha = 255;
    if (mEndTick - mTick < n)
        alpha = Clamp255((mEndTick - mTick) * 255 / n);
    Look look(g, Color((mVariant & 1) ? mColor : 0xFF9944, alpha), true);
    const float speed = std::sqrt(mVX * mVX + mVY * mVY);
    // The length grows with speed: velocity (3, 4) has speed 5 and gives 2.8, or 1.65 with bit 2.
    // The constant keeps a resting streak visible.
    const float s = (mVariant & 2) ? speed * 0.3f + 0.15f : speed * 0.5f + 0.3f;
    const float k = K();
    // The stretch runs along the picture's height, so the angle is measured from the vertical,
    // with x before y in atan2. That lays the picture along its path.
    DrawCentred(g, Res().IMAGE_STREAK, mX * k, mY * k, 0.65f, s, std::atan2(mVX, mVY) + PI_F);
}

void Effect::DrawRibbon(Graphics* g)
{
    Image* image = mVariant == 0 ? Res().IMAGE_BLUERIBBON : Res().IMAGE_DLG_ACEDRIBBON;
    if (!image)
        return;
    const float targetX = 175.0f;
    const float targetY = 280.0f;
    // The size at which the ribbon settles after its entrance.
    const float base = mMode == 254 ? 1.7f : 2.0f;
    float x = mX;
    float y = mY;
    float scale = base;
    int alpha = 255;
    // mMode picks one of two courses. Below 2 or above 253 the ribbon pops up in place and may fly
    // off at the end; from 2 to 253 it is the number of ticks of a glide to the target point.
    if (mMode < 2 || mMode > 253) {
        // The entrance grows from 0.2 to 3.2 over 20 ticks, then shrinks to base by tick 30. At
        // tick 10 alpha is 127 and scale 1.7. Both legs meet at 3.2, so there is no jump.
        if (mTick < 20) {
            alpha = mTick * 255 / 20;
            scale = 0.2f + static_cast<float>(mTick) * 3.0f / 20.0f;
        } else if (mTick < 30) {
            scale = 3.2f - (3.2f - base) * static_cast<float>(mTick - 20) / 10.0f;
        } else if (mEndTick > 0 && mTick > mEndTick - 20) {
            if (mTick >= mEndTick)
                return;
            float exitScale = 2.0f;
            // mMode is saved as one unsigned byte, so a -1 comes back from a saved game as 255.
            // Both values have to match here for the ribbon to leave the same way after loading.
            if (mVariant != 0 && (mMode == 255 || mMode == -1)) {
                // The effect's own position is changed here, not just the drawn one, so the flight
                // starts from the target point and later draws see it there.
                mX = targetX;
                mY = targetY;
                x = mX;
                y = mY;
                exitScale = 1.7f;
            }
            // c falls from 0.95 with 19 ticks left to 0.05 with one left, and blends place and
            // size from the start of the flight to its end. At c = 0.5 a ribbon of variant 0 at x
            // = 400 is drawn at 542.5 with scale 1.05.
            const float c = static_cast<float>(mEndTick - mTick) / 20.0f;
            const float exitX = mVariant == 0 ? 685.0f : -50.0f;
            x = (1.0f - c) * exitX + c * x;
            y = (1.0f - c) * -16.0f + c * y;
            scale = (1.0f - c) * 0.1f + c * exitScale;
        }
    } else if (mTick <= mMode) {
        // mMode is at least 2 in this branch, so the division holds. With mMode 40 at tick 10, b
        // is 0.75, and a ribbon that began at x = 375 is drawn at 325 with scale 1.925. mX and mY
        // keep the starting point throughout.
        const float b = static_cast<float>(mMode - mTick) / static_cast<float>(mMode);
        x = (1.0f - b) * targetX + b * mX;
        y = (1.0f - b) * targetY + b * mY;
        scale = (1.0f - b) * 1.7f + b * 2.0f;
    } else {
        // After the glide the ribbon rests here at the size the glide ended with. This course has
        // no flight off at the end.
        x = targetX;
        y = targetY;
        scale = 1.7f;
    }
    const float k = K();
    // Only a partly transparent ribbon needs colourising; at full alpha the picture is drawn in
    // its own colours.
    if (alpha < 255) {
        Look look(g, Color(0xFFFFFF, Clamp255(alpha)), false);
        DrawCentred(g, image, x * k, y * k, scale, scale, 0.0f);
    } else {
        g->SetColorizeImages(false);
        DrawCentred(g, image, x * k, y * k, scale, scale, 0.0f);
    }
}

void Effect::DrawCoin(Graphics* g)
{
    // Ticks left. Both the coin's fade and the caption are timed from the end, so the length of
    // the spin does not matter to them.
    const int r = mEndTick - mTick;
    if (r < 0)
        return;
    int alpha = 255;
    if (mTick < 10)
        alpha = mTick * 255 / 10;
    else if (r <= 19)
        alpha = r * 255 / 20;
    const float k = K();
    // Rounded once and shared by the coin, its highlight and the caption, so the three cannot
    // drift apart by a pixel.
    const int cx = TruncClamped(mX * k);
    const int cy = TruncClamped(mY * k + static_cast<float>(Tando::Layout().EFFECT_MGR_COIN_OFFSET_Y));
    {
        // The inner block ends this Look before the caption, so the text is drawn with colourising
        // off.
        Look look(g, Color(0xFFFFFF, Clamp255(alpha)), false);
        int face;
        float scaleX = 1.0f;
        int sinceStop = -1;
        // mSize holds two things. From 0 up it is the spin angle in degrees; below 0 it is the
        // negated tick at which the coin stopped, so -100 at tick 130 gives 30 ticks since the
        // stop. The face of a stopped coin comes from mColor.
        if (mSize < 0) {
            face = mColor == 0 ? 1 : 0;
            sinceStop = mTick + mSize;
        } else {
            // The face changes when the coin stands edge on: angles 0 to 89 show heads, 90 to 269
            // tails, then heads again. At 120 degrees the face is 1 and the width |cos 120| = 0.5
            // of the full one.
            face = ((mSize + 90) / 180) % 2;
            scaleX = std::fabs(std::cos(static_cast<float>(mSize % 180) * PI_F / 180.0f));
        }
        Image* image = face == 1 ? Res().IMAGE_COINTAILS : Res().IMAGE_COINHEADS;
        DrawCentred(g, image, static_cast<float>(cx), static_cast<float>(cy), scaleX, 1.0f, 0.0f);
        // The stopped coin blinks three times: the face's own cel of the
        // highlight, centred on the coin.
        Image* hilite = Res().IMAGE_COINHILIGHT;
        // Lit for ticks 0 to 14, 30 to 44 and 60 to 74 after the stop. A spinning coin has
        // sinceStop at -1 and fails the first test.
        if (sinceStop >= 0 && sinceStop <= 89 && (sinceStop / 15) % 2 == 0 && hilite && face < CelCount(hilite)) {
            const TRect<int> cel = hilite->GetCelRect(face);
            g->DrawImageCel(hilite, cx - cel.mWidth / 2, cy - cel.mHeight / 2, face);
        }
    }
    // The caption shows until 150 ticks are left and fades over 10 more.
    if (r < 150)
        alpha = (r - 140) * 255 / 10;
    Font* font = Res().FONT_OVERLOAD24GRAD2;
    // With 150 ticks or more left, alpha is still the coin's, so the caption fades in with it. At
    // 145 left it is 127, and below 140 it is negative, which ends the caption while the coin
    // stays.
    if (alpha < 0 || !font)
        return;
    const std::wstring text = GetGameServices().Text(73, L"Total Miss!");
    g->SetFont(font);
    g->SetColor(Color(0xFFFF00, Clamp255(alpha)));
    g->DrawString(text, cx - font->StringWidth(text) / 2, cy - Tando::Layout().EFFECT_MGR_TOTAL_MISS_OFFSET_Y);
}

void Effect::DrawBubble(Graphics* g)
{
    Image* image = Res().IMAGE_BUBBLES;
    // mSize is the cel number here, not a size in pixels.
    if (!image || mSize < 0 || mSize >= CelCount(image))
        return;
    // On every third tick the bubble may sit one pixel further right, which makes it tremble. The
    // shift lives only in this draw; mX is not touched.
    const int j = mTick % 3 == 0 ? static_cast<int>(random() % 2) : 0;
    const TRect<int> src = image->GetCelRect(mSize);
    const float k = K();
    g->SetDrawMode(1);
    g->DrawImage(image, TruncClamped(mX * k) - src.mWidth / 2 + j, TruncClamped(mY * k) - src.mHeight / 2, src);
    g->SetDrawMode(0);
}

void Effect::DrawSpaceHalo(Graphics* g)
{
    int green = 255;
    // Green stays full up to tick 10 and then drops to 0 over 40 ticks, turning the halo from
    // white to magenta. At tick 30 it is 255 - 127 = 128.
    if (mTick > 10)
        green = 255 - (mTick - 10) * 255 / 40;
    Look look(g, Color(255, green < 0 ? 0 : green, 255), true);
    float f = 0.8f;
    if (mEndTick - mTick < 30)
        f = 0.8f * static_cast<float>(mEndTick - mTick) / 30.0f;
    // The halo fades by brightness: 0.8 for most of its life, down to 0 over the last 30 ticks.
    look.Scale(f);
    const float k = K();
    const float s = static_cast<float>(mTick) / 15.0f + 0.5f;
    DrawCentred(g, Res().IMAGE_SPACEHALO, mX * k, mY * k, s, s, 0.0f);
}

void Effect::DrawSpaceBurst(Graphics* g)
{
    Image* image = Res().IMAGE_SPACEBURST;
    if (!image || image->GetWidth() <= 0)
        return;
    // Over the first ten ticks green falls from 255 to 155. After that blue climbs by 10 per tick
    // and green by 3, so tick 20 has green 185 and blue 100.
    int green = mTick == 0 ? 255 : 255 - 10 * (mTick < 10 ? mTick : 10);
    int blue = 0;
    if (mTick >= 11) {
        blue = Clamp255(10 * (mTick - 10));
        green = green + 3 * (mTick - 10);
        if (green > 255)
            green = 255;
    }
    // This picture is drawn in normal mode, so it fades through alpha: about 204, then down to 0
    // over the last ten ticks.
    float a = 255.0f * 0.8f;
    if (mEndTick - mTick < 10)
        a = 255.0f * 0.8f * static_cast<float>(mEndTick - mTick) / 10.0f;
    Look look(g, Color(255, Clamp255(green), blue, Clamp255(static_cast<int>(a))), false);
    // The scale at which the picture is 200 pixels wide; the width test above protects this
    // division. A picture 400 wide goes from scale 1 to 0.5 in ten ticks, passing 0.75 at tick 5,
    // then grows by 0.01 per tick.
    const float d = 200.0f / static_cast<float>(image->GetWidth());
    const float s =
        mTick <= 9 ? 1.0f + static_cast<float>(mTick) * (d - 1.0f) / 10.0f : d + static_cast<float>(mTick - 10) * 0.01f;
    const float k = K();
    DrawCentred(g, image, mX * k, mY * k, s, s, 0.0f);
}

void Effect::DrawSpaceBubble(Graphics* g)
{
    Look look(g, Color(0x4400FF), true);
    look.Scale(Tail(*this, 30));
    // It swells from 0.2 to 1.7 within 40 ticks and then holds that size, while the brightness
    // fades separately over the last 30.
    const float s = mTick < 40 ? 0.2f + static_cast<float>(mTick) * 1.5f / 40.0f : 1.7f;
    const float k = K();
    DrawCentred(g, Res().IMAGE_SPACEBUBBLE, mX * k, mY * k, s, s, 0.0f);
}

void Effect::DrawSpaceStar(Graphics* g)
{
    // Red and green drain by 10 per tick towards the end, green ten ticks earlier, so the star
    // turns blue as it dims. Ten ticks before the end the colour is (155, 0, 255), and the tail
    // factor of 0.5 halves it to (77, 0, 127).
    int red = 255;
    if (mTick >= mEndTick - 20)
        red = Clamp255(255 - 10 * (mTick - (mEndTick - 20)));
    int green = 128;
    if (mTick >= mEndTick - 30)
        green = Clamp255(128 - 10 * (mTick - (mEndTick - 30)));
    Look look(g, Color(red, green, 255), true);
    look.Scale(Tail(*this, 20));
    const float k = K();
    DrawCentred(g, Res().IMAGE_SPACESTAR, mX * k, mY * k, 0.4f, 0.4f, 0.0f);
}

void Effect::DrawFlowerSparkle(Graphics* g)
{
    int alpha = 255;
    if (mEndTick - mTick < 20)
        alpha = Clamp255((mEndTick - mTick) * 255 / 20);
    Look look(g, Color(0x403010, alpha), true);
    const float k = K();
    // A square of two by two pixels about the point, the same at every display height.
    g->FillRect(TruncClamped(mX * k) - 1, TruncClamped(mY * k) - 1, 2, 2);
}

void Effect::DrawFeverRay(Graphics* g)
{
    Image* image = Res().IMAGE_FEVERRAY;
    if (!image || image->GetHeight() <= 0)
        return;
    // The tints are dark because the rays are added to the picture below: one alone is faint, and
    // overlapping ones build up light.
    const int tint = mVariant == 0 ? 0x111122 : (mVariant == 1 ? 0x052210 : 0x332210);
    Look look(g, Color(tint), true);
    float f = 1.0f;
    if (mTick < 20)
        f = static_cast<float>(mTick) / 20.0f;
    else if (mEndTick - mTick < 80)
        f = static_cast<float>(mEndTick - mTick) / 80.0f;
    look.Scale(f);
    const float h = static_cast<float>(image->GetHeight());
    // mSize is the starting length in pixels, and the ray gains 0.004 of the picture's height per
    // tick. With height 250 and mSize 100, tick 50 gives scale 0.6, a length of 150.
    const float sy = static_cast<float>(mSize) / h + 0.004f * static_cast<float>(mTick);
    Transform t;
    t.Scale(1.0f, sy);
    // Moving up by half the scaled height puts the ray's lower end at the origin. It must come
    // after the scaling and before the turn, or the ray would swing about some other point than
    // its end.
    t.Translate(0.0f, -h * sy / 2.0f);
    t.RotateRad(mAngle + mAngleStep * static_cast<float>(mTick));
    const float k = K();
    g->DrawImageTransformF(image, t, static_cast<float>(TruncClamped(mX * k)),
                           static_cast<float>(TruncClamped(mY * k)));
}

void Effect::DrawFeverStar(Graphics* g)
{
    Image* images[4] = {Res().IMAGE_FEVERGLOWSTAR, Res().IMAGE_FEVERSTAR_RED, Res().IMAGE_FEVERSTAR_GREEN,
                        Res().IMAGE_FEVERSTAR_BLUE};
    Image* image = mVariant >= 0 && mVariant < 4 ? images[mVariant] : nullptr;
    if (!image || image->GetWidth() <= 0)
        return;
    // A star without a step stands upright, whatever mAngle holds.
    const float angle = mAngleStep != 0.0f ? mAngle + mAngleStep * static_cast<float>(mTick) : 0.0f;
    // mSize is the wanted width in pixels: 32 with a picture 64 wide gives 0.5.
    const float s = static_cast<float>(mSize) / static_cast<float>(image->GetWidth());
    const float k = K();
    const int left = mEndTick - mTick;
    // The glowing star is additive and fades by brightness; the coloured ones are drawn normally
    // and fade by alpha. Both take the last 50 ticks.
    if (mVariant == 0) {
        Look look(g, Color(mColor & 0xFFFFFF), true);
        if (left < 50)
            look.Scale(static_cast<float>(left) / 50.0f);
        DrawCentred(g, image, mX * k, mY * k, s, s, angle);
    } else if (left < 50) {
        Look look(g, Color(0xFFFFFF, Clamp255(left * 255 / 50)), false);
        DrawCentred(g, image, mX * k, mY * k, s, s, angle);
    } else {
        g->SetColorizeImages(false);
        DrawCentred(g, image, mX * k, mY * k, s, s, angle);
    }
}

void Effect::DrawFeverSpark(Graphics* g)
{
    const float k = K();
    const float speed = std::sqrt(mVX * mVX + mVY * mVY);
    if (mMode != 0) {
        // The faster the spark, the more solid it is: speed 4 gives alpha 136, and from speed 8 it
        // is held at 255. A resting spark keeps 16.
        const int alpha = static_cast<int>(speed * 30.0f + 16.0f);
        Look look(g, Color(mColor & 0xFFFFFF, alpha > 255 ? 255 : Clamp255(alpha)), true);
        DrawCentred(g, Res().IMAGE_STREAK, mX * k, mY * k, 0.35f, speed * 0.3f + 0.05f, std::atan2(mVX, mVY) + PI_F);
        return;
    }
    // The hue moves on by 2 per tick and wraps at 255, so the colours come round after about 128
    // ticks.
    Look look(g, Color(HueColor(static_cast<int>(static_cast<float>(mTick) * 2.0f) % 255)), true);
    // A triangle wave with a period of 30 makes the spark twinkle. mColor is no colour here but
    // part of the phase. The double remainder keeps a negative sum within 0 to 29. A sum of 50
    // gives 20, folded to 10, so b is 50 out of a peak of 75.
    int t = ((mVariant + mColor) % 30 + 30) % 30;
    if (t > 15)
        t = 30 - t;
    const int b = 75 * t / 15;
    look.Scale(static_cast<float>(b) / 255.0f);
    g->FillRect(TruncClamped(mX * k) - mSize, TruncClamped(mY * k) - mSize, 2 * mSize, 2 * mSize);
}

void Effect::DrawFeverTrail(Graphics* g)
{
    // Bit 1 of mVariant replaces the fixed colour by the running hue; bit 4 chooses the fainter
    // star, drawn with mSize as half its side in pixels.
    const int tint = (mVariant & 1) ? HueColor(static_cast<int>(static_cast<float>(mTick) * 2.0f) % 255) : mColor;
    Look look(g, Color(tint & 0xFFFFFF, (mVariant & 4) ? 96 : 255), true);
    if (mEndTick - mTick < 10) {
        int left = mEndTick - mTick;
        left = left < 0 ? 0 : (left > 10 ? 10 : left);
        look.Scale(static_cast<float>(left) / 10.0f);
    }
    const float k = K();
    if (mVariant & 4) {
        if (Res().IMAGE_SPACESTAR)
            g->DrawImage(Res().IMAGE_SPACESTAR, TruncClamped(mX * k) - mSize, TruncClamped(mY * k) - mSize, 2 * mSize,
                         2 * mSize);
        return;
    }
    // The trail shrinks by 0.004 per tick, passing its natural size at tick 25 and reaching
    // nothing at 275. A negative scale would show it mirrored and growing, hence the test below.
    const float s = 1.1f - 0.004f * static_cast<float>(mTick);
    if (s <= 0.0f)
        return;
    DrawCentred(g, Res().IMAGE_FEVERTRAIL, mX * k, mY * k, s, s, 0.0f);
}

void Effect::DrawFeverCrackle(Graphics* g)
{
    if (!Res().IMAGE_SPACESTAR)
        return;
    Look look(g, Color(mColor & 0xFFFFFF), true);
    // Half the side in pixels. The spark stays tiny until tick mMode, then jumps to a size set by
    // the ticks left and shrinks from there: 40 left gives 14.
    const int r = mTick < mMode ? 2 : static_cast<int>(static_cast<float>(mEndTick - mTick) * 0.35f);
    const float k = K();
    g->DrawImage(Res().IMAGE_SPACESTAR, TruncClamped(mX * k) - r, TruncClamped(mY * k) - r, 2 * r, 2 * r);
}

void Effect::DrawLightningCrackle(Graphics* g)
{
    if (!Res().IMAGE_SPACESTAR)
        return;
    Look look(g, Color(mColor & 0xFFFFFF), true);
    // Half the side in board units, scaled by k below. With 60 ticks left it is 3, and with fewer
    // than 20 left it is cut to 0, so the square has no size.
    const int a = static_cast<int>(static_cast<float>(mEndTick - mTick) * 0.05f);
    const float k = K();
    const int side = TruncClamped(2.0f * static_cast<float>(a) * k);
    g->DrawImage(Res().IMAGE_SPACESTAR, TruncClamped((mX - static_cast<float>(a)) * k),
                 TruncClamped((mY - static_cast<float>(a)) * k), side, side);
}

void Effect::DrawPyramid2(Graphics* g)
{
    Image* image = Res().IMAGE_PYRAMIDRAY;
    if (!mObjA.get() || !image || image->GetHeight() <= 0)
        return;
    const float ox = mObjA->GetXPos();
    const float oy = mObjA->GetYPos();
    const float dx = mX - ox;
    const float dy = mY - oy;
    // Measured afresh from the object's present place, so the ray follows it as it moves. In the
    // first five ticks it shoots out from a fifth of the distance to the whole.
    const float length = std::sqrt(dx * dx + dy * dy) * InterpValF(mTick, 5, 0.2f, 1.0f);
    float f = 1.0f;
    if (mTick < 20)
        f = static_cast<float>(mTick) / 20.0f;
    else if (mEndTick - mTick < 80)
        f = static_cast<float>(mEndTick - mTick) / 80.0f;
    Look look(g, Color(136, 255, 136, Clamp255(static_cast<int>(255.0f * f))), true);
    const float h = static_cast<float>(image->GetHeight());
    const float sy = length / h;
    Transform t;
    t.Scale(InterpValF(mTick, 20, 0.5f, 1.0f), sy);
    // As with the fever ray, this sets the lower end on the origin, so the ray is anchored at (mX,
    // mY) and its far end reaches the object.
    t.Translate(0.0f, -h * sy / 2.0f);
    // The direction from the anchor to the object, with y negated because it grows downwards on
    // screen. The picture already points up, so a quarter turn is taken off: an object straight
    // above gives angle 0.
    t.RotateRad(std::atan2(mY - oy, ox - mX) - PI_F / 2.0f);
    const float k = K();
    g->DrawImageTransformF(image, t, static_cast<float>(TruncClamped(mX * k)),
                           static_cast<float>(TruncClamped(mY * k)));
}

void Effect::DrawCatcherGlow(Graphics* g)
{
    if (!mObjA.get())
        return;
    const float bx = mObjA->GetXPos();
    const float by = mObjA->GetYPos() - 57.0f;
    int alpha = 255;
    if (mTick < 20)
        alpha = mTick * 255 / 20;
    else if (mEndTick - mTick < 30)
        alpha = (mEndTick - mTick) * 255 / 30;
    // The peak is nine tenths of full, 229. Both drawings below share this value and so fade
    // together.
    alpha = Clamp255(static_cast<int>(static_cast<float>(alpha) * 0.9f));
    const float k = K();
    {
        // This Look has its own block so that its destructor runs before the additive one is set
        // up.
        Look look(g, Color(0xFFFF88, alpha), false);
        DrawCentred(g, Res().IMAGE_CATCHERGLOW, bx * k, by * k, 1.0f, 1.0f, 0.0f);
    }
    if (mVariant != 0 && mEndTick != 0) {
        Look look(g, Color(0xFFFF88, alpha), true);
        // One full turn over the effect's life; the mEndTick test protects the division. The same
        // picture is drawn twice at different sizes, turning in opposite directions.
        const float turn = static_cast<float>(mTick) * 2.0f * PI_F / static_cast<float>(mEndTick);
        DrawCentred(g, Res().IMAGE_PYRAMIDBALL, bx * k, (by + 45.0f) * k, 1.0f, 1.0f, turn + PI_F);
        DrawCentred(g, Res().IMAGE_PYRAMIDBALL, bx * k, (by + 45.0f) * k, 0.66f, 0.66f, -turn + PI_F);
    }
}

void Effect::DrawCatcherMote(Graphics* g)
{
    if (!mObjA.get() || !Res().IMAGE_SPACESTAR || mEndTick == 0)
        return;
    const float t = static_cast<float>(mTick) / static_cast<float>(mEndTick);
    // mMode acts as a seed: remainders by different primes give each mote its own pace, starting
    // phase and radius. For 20, e is 8.33, gphase 3/17 and q 7.14. Over a whole life the phase
    // moves by about 3.5 to 3.8 radians, a little over half a turn.
    const float e = 9.0f - static_cast<float>(mMode % 13 + 5) / 18.0f;
    const float gphase = static_cast<float>(mMode % 17) / 17.0f;
    const float q = static_cast<float>((mMode + 7) % 11) / 0.7f;
    const float phase = 0.44f * e * t + 2.0f * PI_F * gphase;
    const float x = mObjA->GetXPos() + mX + q * std::sin(phase);
    // mX and mY are offsets from the object, mY counted upwards, so the mote rises as mY grows and
    // moves along with the object.
    const float y = mObjA->GetYPos() - mY + q * std::cos(phase);
    // Larger motes are fainter: variant 1 peaks at 255, variant 2 at 155, variant 3 at 55. The
    // variant is also half the side in pixels.
    const int peak = 355 - 100 * mVariant;
    int alpha = peak;
    if (mTick <= 19)
        alpha = mTick * peak / 20;
    else if (mEndTick - mTick < 30)
        alpha = (mEndTick - mTick) * peak / 30;
    Look look(g, Color(0xFFFF88, Clamp255(static_cast<int>(static_cast<float>(alpha) * 0.9f))), true);
    const float k = K();
    g->DrawImage(Res().IMAGE_SPACESTAR, TruncClamped(x * k) - mVariant, TruncClamped(y * k) - mVariant, 2 * mVariant,
                 2 * mVariant);
}

void Effect::DrawHat(Graphics* g)
{
    Image* image = mVariant != 0 ? Res().IMAGE_MAGICHAT : Res().IMAGE_HAT;
    if (!image)
        return;
    // The hat leans with its sideways speed, up to 45 degrees either way at speed 3. A speed of
    // 1.5 gives 22.5 degrees.
    float tilt = mVX / 3.0f;
    tilt = tilt < -1.0f ? -1.0f : (tilt > 1.0f ? 1.0f : tilt);
    const float k = K();
    g->SetColorizeImages(false);
    g->DrawImageRotatedF(
        image, static_cast<float>(TruncClamped(mX * k - static_cast<float>(image->GetWidth()) / 2.0f)),
        static_cast<float>(TruncClamped(mY * k - static_cast<float>(image->GetHeight()) / 2.0f - 20.0f * k)),
        static_cast<double>(tilt * PI_F / 4.0f), nullptr);
}

void Effect::DrawBallHole(Graphics* g)
{
    // The cast gives null for an empty reference and for an object that is no ball, and the test
    // below covers both.
    Ball* ball = dynamic_cast<Ball*>(mObjA.get());
    if (!ball || !mObjB.get() || mEndTick == 0)
        return;
    const float t = static_cast<float>(mTick) / static_cast<float>(mEndTick);
    // The ball shrinks from full size to a tenth over the effect's life; halfway through it is
    // 0.55.
    const float u = (1.0f - t) * 0.9f + 0.1f;
    const float k = K();
    g->SetColorizeImages(false);
    // The hat is drawn first, so the ball lies over it.
    if (ball->mWearsHat) {
        Image* hat = ball->mHatBall.get() ? Res().IMAGE_MAGICHAT : Res().IMAGE_HAT;
        float tilt = mVX / 3.0f;
        tilt = tilt < -1.0f ? -1.0f : (tilt > 1.0f ? 1.0f : tilt);
        // The hat's offset from the ball shrinks to nothing along with the size, so the hat closes
        // in on the ball's centre as both sink. The extra 20 units in y are the lift used for a
        // worn hat.
        const float hx = mX + (ball->mHatX - ball->mX) * (1.0f - t);
        const float hy = mY + (ball->mHatY - ball->mY - 20.0f) * (1.0f - t);
        DrawCentred(g, hat, hx * k, hy * k, u, u, tilt * PI_F / 4.0f);
    }
    EffectHost* host = Host();
    if (ball->mFireball) {
        // The turn comes from the board's running count, not from mTick, so it does not start
        // again at 0 with the effect. Without a board the fireball is drawn unturned.
        const float turn = host ? 0.05f * static_cast<float>(host->GetUpdateCount()) : 0.0f;
        DrawCentred(g, Res().IMAGE_FIREBALL, mX * k, mY * k, u, u, turn);
    } else {
        DrawCentred(g, Res().IMAGE_BALL, mX * k, mY * k, u, u, 0.0f);
    }
}

void Effect::DrawMasterBadge(Graphics* g)
{
    // The badge grows from 0.2 to 3.2 over 20 ticks, settles to 2 by tick 30 and stays there. It
    // has no fade at the end.
    float s = 2.0f;
    if (mTick <= 19)
        s = 0.2f + static_cast<float>(mTick) * 3.0f / 20.0f;
    else if (mTick <= 29)
        s = 3.2f - 1.2f * static_cast<float>(mTick - 20) / 10.0f;
    const float k = K();
    // A quick fade in: tick 3 gives alpha 153, and from tick 5 the badge is solid and needs no
    // colourising.
    if (mTick <= 4) {
        Look look(g, Color(0xFFFFFF, mTick * 255 / 5), false);
        DrawCentred(g, Res().IMAGE_MASTERBADGE, mX * k, mY * k, s, s, 0.0f);
    } else {
        g->SetColorizeImages(false);
        DrawCentred(g, Res().IMAGE_MASTERBADGE, mX * k, mY * k, s, s, 0.0f);
    }
}

void Effect::DrawSpookyPoof(Graphics* g)
{
    int alpha = 255;
    if (mEndTick - mTick < 40) {
        alpha = (mEndTick - mTick) * 255 / 40;
        if (alpha < 1)
            return;
    }
    // Four shapes from two pictures: variants 0 and 1 are the two cels of the first, 2 and 3 those
    // of the second. Other values draw nothing.
    Image* image = mVariant < 2 ? Res().IMAGE_SPOOKYPOOF1 : Res().IMAGE_SPOOKYPOOF2;
    Look look(g, Color(0x44FF44, Clamp255(alpha)), false);
    // The cloud grows by a tenth per tick: 0.2 at the start, 2 at tick 18.
    const float s = static_cast<float>(mTick) / 10.0f + 0.2f;
    const float k = K();
    if (mVariant >= 0 && mVariant <= 3)
        DrawCelCentred(g, image, mVariant % 2, mX * k, mY * k, s, s, 0.0f);
}

void Effect::DrawSpookyGhost(Graphics* g)
{
    // mColor is a delay in ticks here. The path below still counts from tick 0, so the ghost
    // appears already some way along it.
    if (mTick < mColor)
        return;
    int alpha = 255;
    if (mTick - mColor < 10)
        alpha = (mTick - mColor) * 255 / 10;
    else if (mEndTick - mTick < 70)
        alpha = (mEndTick - mTick) * 255 / 70;
    if (alpha < 1)
        return;
    const float s = mVariant != 0 ? -0.03f : 0.03f;
    // The place is worked out from the tick alone: 1.5 units further out and 0.03 radians round
    // per tick, a spiral from (mX, mY). At tick 20 with mAngle 0 and variant 0 it is 30 units away
    // at 0.6 radians. The variant picks the sense of rotation.
    auto at = [&](int tick, float* px, float* py) {
        const float a = mAngle + static_cast<float>(tick) * s;
        *px = mX + 1.5f * static_cast<float>(tick) * std::cos(a);
        *py = mY + 1.5f * static_cast<float>(tick) * std::sin(a);
    };
    float x0, y0, x1, y1;
    // The place one tick earlier is needed for the heading: the ghost is turned along the line
    // between the two points.
    at(mTick - 1, &x0, &y0);
    at(mTick, &x1, &y1);
    const float k = K();
    Look look(g, Color(0xAAFFAA, Clamp255(alpha)), false);
    DrawCentred(g, Res().IMAGE_SPOOKYGHOST, x1 * k, y1 * k, 1.0f, 1.0f, std::atan2(y1 - y0, x1 - x0) - PI_F / 2.0f);
}

void Effect::DrawSpookyEyes(Graphics* g)
{
    EffectHost* host = Host();
    // The balls belong to the board, so an effect whose manager serves none has nothing to draw.
    if (!host || host->GetBalls().empty())
        return;
    g->SetColor(Color(0xFFFFFF));
    const float k = K();
    for (const SmartPtr<Ball>& ball : host->GetBalls()) {
        if (!ball->mWrapPending && !ball->mHasWrapped)
            continue;
        // The ball and its eyes again, over the layers below, up to the
        // board's top edge.
        const int savedY = g->mClipRect.mY;
        // The clip is changed in place and has to be put back for each ball, as whatever is drawn
        // next uses the same graphics object.
        g->mClipRect.mY = host->GetPlayFieldTop();
        // The ball goes first so that the eyes, added on top, are not covered by it.
        ball->Draw(g, host->BallDrawing());
        if (Res().IMAGE_SPOOKYEYES) {
            g->SetDrawMode(1);
            DrawCentred(g, Res().IMAGE_SPOOKYEYES, ball->mDrawX * k, ball->mDrawY * k, 1.0f, 1.0f, 0.0f);
            g->SetDrawMode(0);
        }
        g->mClipRect.mY = savedY;
    }
}

void Effect::DrawSpookySparkle(Graphics* g)
{
    // Strength in steps from 0 to 10: one step per tick at the start, one per four ticks over the
    // last 40.
    int level = 10;
    if (mTick < 10) {
        level = mTick;
        if (level == 0)
            return;
    } else if (mEndTick - mTick < 40) {
        level = (mEndTick - mTick) * 10 / 40;
        if (level < 1)
            return;
    }
    Image* image = mVariant == 1 ? Res().IMAGE_SPACESTAR : Res().IMAGE_SPOOKYTRAIL;
    if (!image)
        return;
    // The level serves as alpha directly, so even at its peak the picture is very faint: 40 for
    // the additive star, 10 for the trail.
    Look look(g, mVariant == 1 ? Color(0x808020, Clamp255(4 * level)) : Color(0x60FF20, Clamp255(level)),
              mVariant == 1);
    const float k = K();
    g->DrawImage(image, TruncClamped(mX * k) - image->GetWidth() / 2, TruncClamped(mY * k) - image->GetHeight() / 2);
}

void Effect::DrawEmber(Graphics* g)
{
    Image* image = Res().IMAGE_EMBER;
    if (!image)
        return;
    // With animation data the tick is looked up as a frame, and a cel may then last several ticks.
    // Without it each tick shows the next cel.
    const int frames = image->mAnimInfo ? image->mAnimInfo->mFrameCount : CelCount(image);
    if (mTick >= frames)
        return;
    const int cel = image->mAnimInfo ? image->GetAnimCel(mTick) : mTick;
    Look look(g, Color(0x806060, 128), true);
    const float k = K();
    DrawCelCentred(g, image, cel, mX * k, mY * k, 1.0f, 1.0f, 0.0f);
}

void Effect::DrawSmoke(Graphics* g)
{
    Image* image = Res().IMAGE_SMOKE;
    const int cel = mTick / 3;
    // Only the columns count, so the smoke plays the first row at three ticks per cel: eight
    // columns last 24 ticks.
    if (!image || cel >= (image->mColumns < 1 ? 1 : image->mColumns))
        return;
    // Coloured smoke thins steadily from alpha 64 to 0 over its whole life; plain smoke keeps a
    // constant grey. The mEndTick test guards the division.
    const Color tint = mVariant != 0 && mEndTick != 0
                           ? Color(mColor & 0xFFFFFF, Clamp255((mEndTick - mTick) * 64 / mEndTick))
                           : Color(0x303030, 48);
    Look look(g, tint, false);
    const float s = mVariant != 0 ? 0.45f : 1.0f;
    const float k = K();
    DrawCelCentred(g, image, cel, mX * k, mY * k, s, s, 0.0f);
}

void Effect::DrawFleck(Graphics* g)
{
    // The fleck tumbles through four cels, 12 ticks each, with mMode shifting the phase so that
    // flecks need not turn together. Tick 30 with mMode 10 gives cel 3. Another variant runs the
    // cels backwards, here cel 0.
    int c = (((mTick + mMode) / 12) % 4 + 4) % 4;
    if (mVariant != 0)
        c = 3 - c;
    int alpha = 64;
    if (mEndTick - mTick < 10)
        alpha = Clamp255((mEndTick - mTick) * 64 / 10);
    Look look(g, Color(mColor & 0xFFFFFF, alpha), false);
    const float k = K();
    DrawCelCentred(g, Res().IMAGE_FLECK, c, mX * k, mY * k, 0.33f, 0.33f, 0.0f);
}

void Effect::DrawFireballEmber(Graphics* g)
{
    Image* image = Res().IMAGE_EMBER;
    // About one cel every seven ticks, from the first row only; the angle stays fixed while the
    // cels play.
    const int cel = static_cast<int>(static_cast<float>(mTick) * 0.15f);
    if (!image || cel >= (image->mColumns < 1 ? 1 : image->mColumns))
        return;
    Look look(g, Color(0xA08080), true);
    const float k = K();
    DrawCelCentred(g, image, cel, mX * k, mY * k, 1.0f, 1.0f, mAngle);
}

void Effect::DrawLevelBumper(Graphics* g)
{
    // The two objects have separate parts: mObjA gives the place and mObjB the picture, so both
    // are needed.
    if (!mObjA.get() || !mObjB.get() || !mObjB->mImage)
        return;
    int alpha = 200;
    // A constant 200 until the last ten ticks, then 20 less per tick; at 0 the draw is skipped.
    if (mEndTick - mTick < 10) {
        alpha = (mEndTick - mTick) * 200 / 10;
        if (alpha < 1)
            return;
    }
    Look look(g, Color(0xFFFFFF, Clamp255(alpha)), false);
    const TandoVector2 centre = mObjA->GetCenter();
    const float k = K();
    DrawCentred(g, mObjB->mImage, centre.x * k, centre.y * k, 1.0f, 1.0f, 0.0f);
}

} // namespace Tando
