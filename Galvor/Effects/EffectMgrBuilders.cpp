// The composite effects. Each builder calls the shared generator in one
// fixed order, statement by statement, so a replay rebuilds the same
// effects; a random angle is DegToRad(Rand() % 360).

#include <cmath>
#include <string>
#include <vector>

#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/EffectsTiming.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

namespace {

// Takes one draw and lands on a whole degree from 0 to 359, returned in radians for the sine and
// cosine calls below.
float RandAngle()
{
    return DegToRad(static_cast<float>(Rand() % 360));
}

// 0 to 1 in thousandths.
float RandUnit()
{
    return static_cast<float>(Rand() % 1000) / 1000.0f;
}

// -1 to 1 in steps of 1/500.
float RandSpread()
{
    return static_cast<float>(Rand() % 1000) / 500.0f - 1.0f;
}

// Falls back to the default pull so that builders which run without a host, such as AddSpaceBlast
// and AddFlowerSparkles, still give their pieces a gravity.
float G(EffectHost* host)
{
    return host ? host->GetGravity() : PhysObj::mDefaultGravity;
}

// The mask drops the top byte, leaving the same 0xRRGGBB form as the colour literals the other
// builders store in mColor.
int HslColor(int hue, int lightness)
{
    return static_cast<int>(HSLToRGB(hue, 255, lightness) & 0xFFFFFF);
}

TandoString LocText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, TandoString(fallback));
}

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v';
}

TandoString Trim(const TandoString& s)
{
    // For a string of nothing but whitespace the first loop moves a up to b, the second does not
    // run, and substr returns an empty string.
    size_t a = 0;
    size_t b = s.size();
    while (a < b && IsSpace(s[a]))
        ++a;
    while (b > a && IsSpace(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// The pieces between any of the delimiter characters, trimmed, empty ones
// dropped.
std::vector<TandoString> SplitTrimmed(const TandoString& text, const TandoString& delimiters)
{
    std::vector<TandoString> pieces;
    TandoString piece;
    for (wchar_t c : text) {
        if (delimiters.find(c) != TandoString::npos) {
            piece = Trim(piece);
            if (!piece.empty())
                pieces.push_back(piece);
            // Starts the next piece from nothing whether or not this one was kept, so two
            // delimiters in a row give no entry.
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no delimiter after it, so it has to be flushed once the loop is done.
    piece = Trim(piece);
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// A base-10 integer from the piece's leading digits (after an optional
// sign); 0 without any.
int LeadingInt(const TandoString& s)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+')) {
        negative = s[i] == L'-';
        ++i;
    }
    long long value = 0;
    for (; i < s.size() && s[i] >= L'0' && s[i] <= L'9'; ++i) {
        // Once the value has nine digits, further ones are read but dropped, which keeps the
        // result inside an int: "1234567890" gives 123456789.
        if (value < 100000000)
            value = value * 10 + (s[i] - L'0');
    }
    return static_cast<int>(negative ? -value : value);
}

// The lives of the built effects (updates). The fever score text stays until
// the finale ends it.
constexpr int BUILDERS_FEVER_SCORE_LIFE = 100000;
constexpr int BUILDERS_COIN_LIFE = 250;
constexpr int BUILDERS_RAY_LIFE = 200;
constexpr int BUILDERS_WRAP_GHOST_LIFE = 80;
constexpr int BUILDERS_PYRAMID_LIFE = 120;
constexpr int BUILDERS_BUMPER_GLOW_LIFE = 40;
constexpr int BUILDERS_POOF_LIFE = 40;
constexpr int BUILDERS_GHOST_LIFE = 100;
constexpr int BUILDERS_DUNRO_LIFE = 150;
constexpr int BUILDERS_CATCHER_GLOW_LIFE = 90;
constexpr int BUILDERS_SPACE_CRACKS_LIFE = 40;
constexpr int BUILDERS_SPACE_BURST_LIFE = 30;
constexpr int BUILDERS_SPACE_BUBBLE_LIFE = 40;
constexpr int BUILDERS_SPACE_STAR_LIFE = 60;
constexpr int BUILDERS_ZEN_SPARK_LIFE = 125;
constexpr int BUILDERS_BLAST_STREAK_LIFE = 45;
constexpr int BUILDERS_FLOWER_SPARKLE_LIFE = 50;
constexpr int BUILDERS_FLOWER_SPARKLE_SPREAD = 30;
constexpr int BUILDERS_BOLT_LIFE = 30;
constexpr int BUILDERS_BOLT_LIFE_BLUE = 45;
constexpr int BUILDERS_EMBER_LIFE = 35;
constexpr int BUILDERS_EXTREME_FEVER_LIFE = 300;
// A glowing bumper hit again after this long sounds again; the spooky
// ghosts, the space blast's bubble and halo come these delays after the rest,
// and the embers of a bolt on fire start up to the stagger late (updates).
constexpr int BUILDERS_BUMPER_SOUND_GAP = 35;
constexpr int BUILDERS_GHOST_DELAY = 5;
constexpr int BUILDERS_SPACE_BUBBLE_DELAY = 5;
constexpr int BUILDERS_EMBER_STAGGER = 35;

} // namespace

// ---- single effects ----

Effect* EffectMgr::AddFeverRainbow(int endTick)
{
    Effect* e = AddEffect(FeverRainbow, 325.0f, 500.0f, 0, false);
    e->mEndTick = endTick;
    return e;
}

Effect* EffectMgr::AddFeverScoreText()
{
    // The long life is cut short by FinishFeverRainbow, which finds this effect by its type and
    // sets its end tick to 60 past the current one.
    Effect* e = AddEffect(FeverScoreText, 400.0f, 300.0f, 0, false);
    e->mEndTick = BUILDERS_FEVER_SCORE_LIFE;
    e->mVariant = 3;
    return e;
}

Effect* EffectMgr::AddCoinFlip(float x, float y, bool freeBall)
{
    Effect* e = AddEffect(CoinFlip, x, y, 0, false);
    e->mEndTick = BUILDERS_COIN_LIFE;
    // For a coin mSize is the spin angle in degrees, so this is a random starting angle.
    // UpdateCoin adds 9 a tick and stores a negative value here once the coin has settled.
    e->mSize = Rand() % 360;
    // Picks the face the coin stops on: with 1 UpdateCoin waits for the angle to wrap past 0, with
    // 0 for it to pass 180. Given the life of 250, it starts looking at tick 101.
    e->mColor = freeBall ? 1 : 0;
    return e;
}

Effect* EffectMgr::AddMasterBadge(float x, float y, int delay)
{
    Effect* e = AddEffect(MasterBadge, x, y, 0, false);
    e->mEndTick = 0;
    // A negative tick is how the builders delay an effect: EffectMgr::Draw skips it while mTick is
    // below 0.
    e->mTick = -delay;
    return e;
}

Effect* EffectMgr::AddRibbon(float x, float y, int kind, int delay)
{
    Effect* e = AddEffect(Ribbon, x, y, 0, false);
    e->mEndTick = 0;
    e->mTick = -delay;
    // A kind above 1 is lowered by one in UpdateRibbon after tick 80, or sooner if an end tick
    // gets set. That step also restarts the tick and asks the host for the blue ribbon.
    // SetRibbonShown is told true when the kind is 1 as the show ends.
    e->mVariant = kind;
    e->mMode = 0;
    return e;
}

Effect* EffectMgr::AddRay(float x, float y)
{
    Effect* e = AddEffect(FeverRay, x, y, 1, false);
    e->mEndTick = BUILDERS_RAY_LIFE;
    e->mSize = Rand() % 100 + 362;
    e->mAngle = DegToRad(static_cast<float>(Rand() % 21 - 10));
    // The step has the sign of the starting tilt and a hundredth of its size, so a ray that starts
    // upright gets no turn at all. The tilt is a whole number of degrees from -10 to 10.
    e->mAngleStep = e->mAngle * 0.01f;
    return e;
}

Effect* EffectMgr::AddSpookyBallWrap(float x, float y, float, float)
{
    Effect* e = AddEffect(SpookyGhost, x, y, 2, false);
    e->mEndTick = BUILDERS_WRAP_GHOST_LIFE;
    e->mAngle = PI_F / 2.0f;
    // Records which side of the middle the ball is on; 325 is half of the 0 to 650 span that
    // UpdateFeverStar keeps its stars in.
    e->mVariant = x < 325.0f ? 1 : 0;
    return e;
}

Effect* EffectMgr::AddPyramid(float x, float y, bool)
{
    const std::list<SmartPtr<PhysObj>>* objects = mHost ? mHost->GetObjects() : nullptr;
    if (!objects)
        return nullptr;
    for (const SmartPtr<PhysObj>& obj : *objects) {
        // The effect exists only for a board with an object of this id. The first match is stored
        // in mObjA and ends the search; without a match nothing is added and the answer is null.
        if (obj->mId != "bumperc")
            continue;
        Effect* e = AddEffect(Pyramid2, x, y, 2, false);
        e->mEndTick = BUILDERS_PYRAMID_LIFE;
        e->mObjA = obj.get();
        return e;
    }
    return nullptr;
}

Effect* EffectMgr::AddBubble(float x, float y)
{
    static const float RISE[6] = {0.67f, 0.83f, 1.0f, 1.07f, 0.76f, 0.93f};
    Effect* e = AddEffect(Bubble, x, y, 0, false);
    e->mEndTick = 0;
    // Negative y is up, so the bubble rises by one of six fixed speeds.
    e->mVY = -RISE[Rand() % 6];
    int size = Rand() % 4;
    // A 3 is drawn again once, which makes that size rare: 1 in 16, against 5 in 16 for 0, 1 and
    // 2.
    if (size == 3)
        size = Rand() % 4;
    e->mSize = size;
    return e;
}

// ---- builders that read the board ----

Effect* EffectMgr::AddLevelBumper(PhysObj* bumper)
{
    // Keeps one glow per bumper: a repeated hit finds the running glow and restarts it instead of
    // stacking a second one on top.
    if (!mHost || !bumper)
        return nullptr;
    Effect* glow = nullptr;
    // Searching this one layer is enough because the glow is added below with priority 0. A glow
    // moved by SetPriority would be missed and a second one made.
    for (Effect& e : mLayers[PriorityToList(0)]) {
        if (e.mType == LevelBumper && e.mObjA.get() == bumper) {
            glow = &e;
            break;
        }
    }
    const bool fresh = glow == nullptr;
    if (fresh) {
        PhysObj* plain = nullptr;
        PhysObj* lit = nullptr;
        if (const std::list<SmartPtr<PhysObj>>* objects = mHost->GetObjects()) {
            for (const SmartPtr<PhysObj>& obj : *objects) {
                if (obj->mId != "lbump")
                    continue;
                // There is no break, so the last match of each sort wins. Either pointer stays
                // null when the board has no such object, and mObjB or mObjC is then null too.
                if (obj->mSubId == 0)
                    plain = obj.get();
                else
                    lit = obj.get();
            }
        }
        const TandoVector2 centre = bumper->GetCenter();
        glow = AddEffect(LevelBumper, centre.x, centre.y, 0, false);
        glow->mEndTick = BUILDERS_BUMPER_GLOW_LIFE;
        glow->mObjA = bumper;
        glow->mObjB = plain;
        glow->mObjC = lit;
        glow->mVariant = bumper->mSubId;
    }
    // This test has to come before the tick is reset below, since it reads how long ago the last
    // hit was. A hit at tick 20 restarts the glow silently; a hit at tick 36 also sounds.
    if (fresh || glow->mTick > BUILDERS_BUMPER_SOUND_GAP)
        mHost->QueueSound(GetSoundById(618), 1);
    glow->mTick = 0;
    return glow;
}

Effect* EffectMgr::AddSpookyBall(float x, float y, bool eyes)
{
    // The two tables pair up by index: the four poofs drift up, down, right and left.
    static const float POOF_VX[4] = {0.0f, 0.0f, 0.3f, -0.3f};
    static const float POOF_VY[4] = {-0.3f, 0.3f, 0.0f, 0.0f};
    Effect* first = nullptr;
    for (int i = 0; i < 4; ++i) {
        Effect* poof = AddEffect(SpookyPoof, x, y, 0, false);
        poof->mEndTick = BUILDERS_POOF_LIFE;
        poof->mVariant = i;
        poof->mVX = POOF_VX[i];
        poof->mVY = POOF_VY[i];
        if (!first)
            first = poof;
    }
    // One angle is drawn for the three ghosts together, so they start 120 degrees apart whatever
    // its value.
    const float a0 = RandAngle();
    for (int i = 0; i < 3; ++i) {
        Effect* ghost = AddEffect(SpookyGhost, x, y, 2, false);
        ghost->mEndTick = BUILDERS_GHOST_LIFE;
        ghost->mAngle = a0 + static_cast<float>(i) * 2.0f * PI_F / 3.0f;
        ghost->mTick = -BUILDERS_GHOST_DELAY;
        ghost->mColor = 5;
    }
    if (eyes) {
        Effect* watch = AddEffect(SpookyEyes, x, y, 2, false);
        // This end tick is a marker that UpdateSpookyEyes compares against. When no ball has its
        // wrap flags set any more, that rule replaces it with the next tick and the eyes can end.
        watch->mEndTick = SPOOKY_EYES_WATCHING;
    }
    return first;
}

Effect* EffectMgr::AddDunro(bool right, int variant, int delay)
{
    if (!mHost)
        return nullptr;
    // A negative variant asks for a random one. The draw is made in that case alone, so passing a
    // fixed variant leaves the generator's sequence untouched.
    if (variant < 0)
        variant = Rand();
    const TRect<int> field = mHost->GetPlayFieldRect();
    const int width = Res().IMAGE_DUNRO ? Res().IMAGE_DUNRO->GetWidth() : 0;
    // Both sides let the picture reach 40 units into the field. In a field 650 wide, right gives x
    // = 610; on the left, a picture 100 wide gives x = -60. A picture that is not loaded counts as
    // width 0.
    const float x = right ? static_cast<float>(field.mWidth - 40) : static_cast<float>(40 - width);
    const float y = static_cast<float>(field.mHeight - 3);
    Effect* e = nullptr;
    // The cameo is two effects with equal fields, one behind the board's objects and one in front.
    // The answer is the priority 2 copy, so a change made through it does not reach the other.
    for (int priority : {-1, 2}) {
        e = AddEffect(DunroCameo, x, y, priority, false);
        e->mVariant = right ? 1 : 0;
        e->mEndTick = BUILDERS_DUNRO_LIFE;
        e->mColor = variant % 255;
        e->mTick = -delay;
        e->mIgnoreSlowMo = true;
    }
    return e;
}

Effect* EffectMgr::AddCatcherGlow(int delay, bool pyramid)
{
    const std::list<SmartPtr<PhysObj>>* objects = mHost ? mHost->GetObjects() : nullptr;
    if (!objects)
        return nullptr;
    PhysObj* catcher = nullptr;
    for (const SmartPtr<PhysObj>& obj : *objects) {
        // Both the type and the id must match; the first such object is the one the glow and its
        // motes are tied to.
        if (obj->mType == PHYSOBJ_TYPE_HOLE && obj->mId == "freeball") {
            catcher = obj.get();
            break;
        }
    }
    if (!catcher)
        return nullptr;
    Effect* glow = AddEffect(CatcherGlow, catcher->GetXPos(), catcher->GetYPos(), 0, false);
    glow->mTick = -delay;
    glow->mEndTick = BUILDERS_CATCHER_GLOW_LIFE;
    glow->mObjA = catcher;
    glow->mVariant = pyramid ? 1 : 0;
    for (int i = 0; i < 20; ++i) {
        // Scatters the motes from -29 to 30 across and, with the next line, -19 to 20 down. These
        // are stored bare as mX and mY, without the catcher's position added; mObjA carries the
        // catcher.
        const int ox = static_cast<int>((static_cast<float>(Rand() % 1000) / -1000.0f + 0.5f) * 60.0f);
        const int oy = 20 - Rand() % 40;
        Effect* mote = AddEffect(CatcherMote, static_cast<float>(ox), static_cast<float>(oy), 0, false);
        // The sideways speed is a hundredth of the offset, so motes spread away from the middle:
        // one at 30 moves 0.3 a tick to the right, one at -20 moves 0.2 to the left.
        mote->mVX = static_cast<float>(ox) * 0.01f;
        mote->mVY = static_cast<float>(Rand() % 50 + 50) * 0.01f;
        mote->mTick = -delay;
        mote->mEndTick = Rand() % 50 + 70;
        mote->mObjA = catcher;
        mote->mVariant = Rand() % 3 + 1;
        mote->mMode = Rand() % 100;
    }
    return glow;
}

Effect* EffectMgr::AddFeverHoleEffect(float x, float y, int strength)
{
    // One row per strength. The rays' number, life and base size stand beside the figures for the
    // stars and streaks: attempts per tick of life, launch speed and the longest life allowed.
    struct Strength {
        int rays;
        int life;
        float count;
        int rayBase;
        float speed;
        int lifeCap;
    };
    static const Strength TABLE[3] = {
        {4, 100, 0.5f, 160, 0.7f, 50}, {8, 120, 0.8f, 240, 0.8f, 60}, {12, 140, 1.1f, 300, 1.0f, 70}};
    static const int STAR_COLORS[9] = {0x0066FF, 0x4444FF, 0x8888FF, 0x00FF00, 0xBBFF00,
                                       0x0044FF, 0xFF2200, 0xCC5515, 0x88AA30};
    static const int STREAK_COLORS[9] = {0x0066FF, 0x4444FF, 0x8888FF, 0x00FF00, 0xBBFF00,
                                         0x0044FF, 0xFF2200, 0xBB4415, 0x999930};
    // Out-of-range strengths, negative ones included, are treated as the strongest, which keeps
    // the table and colour lookups in bounds.
    if (strength < 0 || strength > 2)
        strength = 2;
    const Strength& s = TABLE[strength];
    Effect* first = nullptr;
    for (int i = 0; i < s.rays; ++i) {
        // AddRay sets its own life and size after its own draws; the lines below overwrite both,
        // so the size is drawn twice and the first draw must stay for the sequence to hold.
        Effect* ray = AddRay(x, y + 20.0f);
        ray->mTick = -(Rand() % 5);
        ray->mEndTick = s.life;
        ray->mSize = s.rayBase + Rand() % 100;
        ray->mVariant = strength;
        // Slows the rays that would turn fastest. A tilt of 6 degrees gives a step of about
        // 0.00105, which is halved; 5 degrees gives about 0.00087 and is kept.
        if (std::fabs(ray->mAngleStep) > 0.001f)
            ray->mAngleStep *= 0.5f;
        if (!first)
            first = ray;
    }
    // Attempts for each of the two passes, stars first and then streaks: 100 * 0.5 = 50 at
    // strength 0.
    const int attempts = static_cast<int>(static_cast<float>(s.life) * s.count);
    for (int pass = 0; pass < 2; ++pass) {
        const bool star = pass == 0;
        for (int n = 0; n < attempts; ++n) {
            const int o = Rand() % (s.life - 30);
            // 90 degrees is straight up because the sine is negated for mVY, so the pieces leave
            // in a fan of 15 degrees to either side.
            const float a = DegToRad(RandSpread() * 15.0f + 90.0f);
            const float f = s.speed * 7.0f + RandSpread();
            int life;
            if (star) {
                life = static_cast<int>(static_cast<float>(s.life - o - 30) / 1.2f);
                const int cap = static_cast<int>(1.5f * static_cast<float>(s.lifeCap));
                if (life > cap)
                    life = cap;
            } else {
                // The life shrinks as the start delay o + 30 grows, so a late piece is still gone
                // before s.life ticks have passed. At strength 0 with o = 10, a streak waits 40
                // ticks and lives 30, ending at 70 of 100.
                life = (s.life - o - 30) / 2;
                if (life > s.lifeCap)
                    life = s.lifeCap;
            }
            // Drops pieces that would start too late to be seen for long: at strength 0, o = 48
            // gives a streak 11 ticks and o = 49 gives 10, which is skipped. The three draws above
            // have been made by then, so a skipped piece still moves the generator on.
            if (life <= 10)
                continue;
            Effect* e = AddEffect(star ? FeverStar : Streak, x + std::cos(a) * 60.0f, y, 1, false);
            e->mTick = -(o + 30);
            e->mVX = std::cos(a) * f;
            e->mVY = -std::sin(a) * f;
            e->mAngle = RandAngle();
            e->mAngleStep = RandUnit() * 0.1f + 0.02f;
            // Turns the spin against the sideways direction, so pieces going left and right mirror
            // each other.
            if (e->mVX > 0.0f)
                e->mAngleStep = -e->mAngleStep;
            e->mSize = Rand() % 30 + 20;
            // The colour tables hold three entries per strength, so strength 1 picks from 3 to 5.
            const int pick = strength * 3 + Rand() % 3;
            e->mColor = star ? STAR_COLORS[pick] : STREAK_COLORS[pick];
            e->mEndTick = life;
            if (star) {
                e->mGravity = 1.5f * G(mHost);
                e->mVariant = 3 - strength;
                // About one star in four turns white and keeps the variant that depends on
                // strength; the rest keep the table colour and go back to variant 0.
                if ((Rand() & 3) == 0)
                    e->mColor = 0xFFFFFF;
                else
                    e->mVariant = 0;
            } else {
                e->mGravity = G(mHost);
                e->mVariant = 3;
            }
        }
    }
    return first;
}

Effect* EffectMgr::AddSpaceBlast(float x, float y, int delay)
{
    // Priority -1 and the front of the layer put the cracks ahead of the rest in drawing order, so
    // the other parts appear over them.
    Effect* cracks = AddEffect(SpaceCracks, x, y, -1, true);
    cracks->mTick = -delay;
    cracks->mEndTick = BUILDERS_SPACE_CRACKS_LIFE;
    Effect* burst = AddEffect(SpaceBurst, x, y, 0, false);
    burst->mTick = -delay;
    burst->mEndTick = BUILDERS_SPACE_BURST_LIFE;
    Effect* bubble = AddEffect(SpaceBubble, x, y, 0, false);
    bubble->mTick = -(delay + BUILDERS_SPACE_BUBBLE_DELAY);
    bubble->mEndTick = BUILDERS_SPACE_BUBBLE_LIFE;
    Effect* halo = AddEffect(SpaceHalo, x, y, 0, false);
    halo->mTick = -(delay + BUILDERS_SPACE_BUBBLE_DELAY);
    halo->mEndTick = BUILDERS_SPACE_BUBBLE_LIFE;
    const int aNum = 25;
    for (int i = 0; i < aNum; ++i) {
        const float a = RandAngle();
        const float r = static_cast<float>(Rand() % 60);
        const float s = RandUnit() * 2.5f + 0.75f;
        // Position and speed share the angle, so the stars fly straight out from the centre. The
        // 0.25 taken from mVY lifts them a little, and UpdateSpaceStar then slows them.
        Effect* star = AddEffect(SpaceStar, x + std::cos(a) * r, y + std::sin(a) * r, 0, false);
        star->mTick = -delay;
        star->mEndTick = BUILDERS_SPACE_STAR_LIFE;
        star->mVX = std::cos(a) * s;
        star->mVY = std::sin(a) * s - 0.25f;
        star->mGravity = 0.15f * G(mHost);
    }
    return cracks;
}

Effect* EffectMgr::AddZenPowerup(float x, float y)
{
    if (!mHost)
        return nullptr;
    const int aNumSparks = 50;
    Effect* first = nullptr;
    for (int i = 0; i < aNumSparks; ++i) {
        const float a = RandAngle();
        const float r = static_cast<float>(Rand() % 20 + 150);
        const float m = RandUnit() + 8.5f;
        Effect* e = AddEffect(FeverSpark, x + std::cos(a) * r, y + std::sin(a) * r, 3, false);
        // The negated direction sends the sparks from a ring 150 to 169 units out back in towards
        // (x, y).
        e->mVX = -std::cos(a) * m;
        e->mVY = -std::sin(a) * m;
        e->mGravity = 0.0f;
        e->mEndTick = BUILDERS_ZEN_SPARK_LIFE;
        // Must not be 0: UpdateFeverSpark returns at once for mode 0. Modes 1 and 2 turn a spark
        // by 0.04 radians in opposite directions when it passes close to a ball.
        e->mMode = Rand() % 2 + 1;
        e->mColor = 0xFFFF88;
        e->mTick = -1;
        e->mSize = 1;
        if (!first)
            first = e;
    }
    return first;
}

Effect* EffectMgr::AddCannonBlast(float x, float y, float angle)
{
    if (!mHost)
        return nullptr;
    const float y0 = y + 4.0f;
    // The quarter turn fits the (sin, cos) directions used below: an angle of 0 points right, and
    // an angle of a quarter turn points up.
    const float along = angle + PI_F / 2.0f;
    Effect* first = nullptr;
    for (int i = 0; i < 20; ++i) {
        const float s = static_cast<float>(Rand() % 1000) * 1.5f / 1000.0f + 0.3f;
        // Faster streaks keep closer to the barrel's line: the spread is about 0.47 radians at
        // speed 0.3 and about 0.32 near the top speed of 1.8.
        const float a = along + (1.0f - 0.2f * s) * 0.5f * (1.0f - static_cast<float>(Rand() % 1000) / 500.0f);
        const float r = static_cast<float>(Rand() % 10);
        const float px = x + r * std::sin(a) + static_cast<float>(Rand() % 10 - 5);
        const float py = y0 + r * std::cos(a) + static_cast<float>(Rand() % 10 - 5);
        Effect* e = AddEffect(Streak, px, py, 2, false);
        e->mColor = 0x994411;
        e->mVariant = 3;
        e->mVX = s * std::sin(a);
        e->mVY = s * std::cos(a);
        e->mEndTick = Rand() % 30 + 5;
        e->mGravity = 0.1f * G(mHost);
        if (!first)
            first = e;
    }
    for (int i = 0; i < 17; ++i) {
        const float a = along + (1.0f - static_cast<float>(Rand() % 1000) / 500.0f) * 0.7f;
        const float q = static_cast<float>(Rand() % 20 - 10);
        const float s = RandUnit() * 1.5f + 0.3f;
        const float px = x + q * std::sin(a) + static_cast<float>(Rand() % 10 - 5);
        const float py = y0 + q * std::cos(a) + static_cast<float>(Rand() % 10 - 5);
        Effect* e = AddEffect(Smoke, px, py, 2, false);
        e->mVariant = 1;
        e->mColor = 0xAAAAAA;
        e->mVX = s * std::sin(a);
        e->mVY = s * std::cos(a) - 0.2f;
        // Fast puffs fade sooner. A draw that gives 35 with a speed of 1 makes a life of 27; the
        // shortest possible is 15.
        e->mEndTick = static_cast<int>(static_cast<float>(Rand() % 10 + 30) - 8.0f * s);
        e->mGravity = 0.1f * G(mHost);
    }
    static const int FLECK_COLORS[3] = {0x404040, 0x808080, 0xF0F0F0};
    for (int i = 0; i < 17; ++i) {
        // The flecks form the narrowest cone of the three parts that has a fixed width, 0.4
        // radians against the smoke's 0.7, and they go in the front layer.
        const float a = along + (1.0f - static_cast<float>(Rand() % 1000) / 500.0f) * 0.4f;
        const float q = static_cast<float>(Rand() % 20 - 10);
        const float s = 2.0f * RandUnit() + 0.1f;
        const float px = x + q * std::sin(a) + static_cast<float>(Rand() % 10 - 5);
        const float py = y0 + q * std::cos(a) + static_cast<float>(Rand() % 10 - 5);
        Effect* e = AddEffect(Fleck, px, py, 3, false);
        e->mVariant = Rand() % 2;
        e->mMode = Rand() % 16;
        e->mColor = FLECK_COLORS[Rand() % 3];
        e->mVX = s * std::sin(a);
        e->mVY = s * std::cos(a) - 0.2f;
        e->mEndTick = static_cast<int>(static_cast<float>(Rand() % 10 + 30) - 4.0f * s);
        e->mGravity = 0.1f * G(mHost);
    }
    return first;
}

namespace {

// AddFeverPointsBlast and AddFeverBlast fill this by position, so the order of the fields matters.
// The streak speed is a random range on top of streakBase, and the crackle speed is a range on top
// of 0.1.
struct BlastShape {
    int shake;
    int streaks;
    float streakSpeed;
    float streakBase;
    int crackles;
    float crackleSpeed;
};

} // namespace

// Uses the host without a check, so callers must have turned away a null one first. Returns the
// first streak; with a streak count of 0 the answer is null even though crackles were added.
static Effect* AddBlast(EffectMgr* mgr, EffectHost* host, float x, float y, const BlastShape& b)
{
    // Sets the counter rather than adding to it, so the points blast, with 0, also replaces a
    // shake already under way.
    host->SetShakeCounter(b.shake);
    Effect* first = nullptr;
    for (int i = 0; i < b.streaks; ++i) {
        // A full turn in 1000 steps, finer than RandAngle's 360; swapping one for the other would
        // change the effects a replay shows.
        const float a = static_cast<float>(Rand() % 1000) * PI_F / 500.0f;
        const float s = static_cast<float>(Rand() % 1000) * b.streakSpeed / 1000.0f + b.streakBase;
        const float r = static_cast<float>(Rand() % 10);
        Effect* e = mgr->AddEffect(Streak, x + r * std::sin(a), y + r * std::cos(a), 0, false);
        e->mColor = HslColor(Rand() % 255, 64);
        e->mVariant = 3;
        e->mVX = s * std::sin(a);
        e->mVY = s * std::cos(a) - 1.0f;
        e->mEndTick = BUILDERS_BLAST_STREAK_LIFE;
        e->mGravity = G(host);
        if (!first)
            first = e;
    }
    for (int i = 0; i < b.crackles; ++i) {
        const float a = RandAngle();
        const float r = static_cast<float>(Rand() % 20);
        const float s = RandUnit() * b.crackleSpeed + 0.1f;
        Effect* e = mgr->AddEffect(FeverCrackle, x + std::cos(a) * r, y + std::sin(a) * r, 0, false);
        e->mTick = 0;
        e->mVX = std::cos(a) * s;
        e->mVY = std::sin(a) * s - 1.0f;
        e->mVariant = Rand() % 255;
        const int q = Rand() % 45;
        // UpdateFeverCrackle compares the tick with this value and leaves its one star there, if
        // no zids are left. The end tick is 30 later, so the crackle is still alive at that
        // moment: q = 10 gives 13 and 43.
        e->mMode = q + 3;
        e->mEndTick = q + 33;
        e->mGravity = G(host);
    }
    return first;
}

Effect* EffectMgr::AddFeverPointsBlast(float x, float y)
{
    if (!mHost)
        return nullptr;
    // Both counts come from the layout settings, so the number of draws depends on them too.
    return AddBlast(
        this, mHost, x, y,
        {0, Tando::Layout().EFFECT_MGR_NUM_STREAKS, 1.25f, 0.75f, Tando::Layout().EFFECT_MGR_NUM_CRACKLES, 2.0f});
}

Effect* EffectMgr::AddFeverBlast(float x, float y)
{
    if (!mHost)
        return nullptr;
    return AddBlast(this, mHost, x, y, {20, 80, 2.5f, 1.5f, 150, 4.0f});
}

Effect* EffectMgr::AddFlowerSparkles(float x, float y)
{
    Effect* first = nullptr;
    for (int i = 0; i < 50; ++i) {
        const float a = RandAngle();
        const float r = static_cast<float>(Rand() % 20);
        const float s = RandUnit() * 0.5f + 0.25f;
        Effect* e = AddEffect(FlowerSparkle, x + std::cos(a) * r, y + std::sin(a) * r, 1, false);
        e->mEndTick = Rand() % BUILDERS_FLOWER_SPARKLE_SPREAD + BUILDERS_FLOWER_SPARKLE_LIFE;
        e->mVX = std::cos(a) * s;
        e->mVY = std::sin(a) * s - 0.15f;
        e->mGravity = 0.15f * G(mHost);
        if (!first)
            first = e;
    }
    return first;
}

Effect* EffectMgr::AddLightningBolt(PhysObj* ball, PhysObj* target, PhysObj* source, int delay, bool onFire,
                                    bool crackles)
{
    if (!target)
        return nullptr;
    const bool blue = !onFire;
    const float tx = target->GetXPos();
    const float ty = target->GetYPos();
    // The start point defaults to the target itself. A source object replaces it, or else the
    // host's rod. The rod's answer is not checked: the host's default leaves both values alone,
    // and the bolt then has no length.
    float sx = tx;
    float sy = ty;
    if (source) {
        sx = source->GetXPos();
        sy = source->GetYPos();
    } else if (mHost) {
        mHost->GetRodPosition(&sx, &sy);
    }
    if (crackles) {
        for (int i = 0; i < 10; ++i) {
            // Places the crackle along the line from start to target, then 20 units off in a
            // random direction. A weight f of 0.25 is a quarter of the way from the start.
            const float f = std::fabs(GetRandFloat());
            const float a = RandAngle();
            Effect* e = AddEffect(LightningCrackle, tx * f + sx * (1.0f - f) + 20.0f * std::cos(a),
                                  ty * f + sy * (1.0f - f) + 20.0f * std::sin(a), 0, false);
            // The delay applies to the blue crackles alone; those of a bolt on fire, and the bolt
            // itself, start at tick 0.
            e->mTick = blue ? -delay : 0;
            e->mColor = blue ? 0x8888FF : 0xFF6622;
            const float s = RandUnit() * 1.5f + 0.4f;
            e->mVX = std::cos(a) * s;
            e->mVY = std::sin(a) * s - 0.1f;
            e->mEndTick = LIGHTNING_CRACKLE_LIFE;
            e->mGravity = 0.001f;
        }
    }
    Effect* bolt = AddEffect(LightningBolt, tx, ty, 0, false);
    bolt->mTick = 0;
    bolt->mColor = blue ? static_cast<int>(0xFF6666FFu) : 0xFF6622;
    bolt->mEndTick = blue ? BUILDERS_BOLT_LIFE_BLUE : BUILDERS_BOLT_LIFE;
    bolt->mVariant = 1;
    // Marks a bolt that has no source object, whose start was therefore the rod or the target.
    bolt->mMode = source ? 0 : 1;
    bolt->mObjA = target;
    bolt->mObjB = source;
    bolt->mObjC = ball;
    if (onFire) {
        for (int i = 0; i < 20; ++i) {
            const float a = RandAngle();
            const float m = static_cast<float>(Rand() % 10000) * 0.001f;
            Effect* e = AddEffect(Ember, sx + m * std::cos(a), sy + m * std::sin(a), 0, false);
            e->mVY = -static_cast<float>(Rand() % 1000) / 1000.0f;
            e->mEndTick = BUILDERS_EMBER_LIFE;
            e->mTick = -(Rand() % BUILDERS_EMBER_STAGGER);
        }
    }
    return bolt;
}

Effect* EffectMgr::AddExtremeFever(float x, float y, bool ultra, int delay)
{
    if (!mHost)
        return nullptr;
    const int W = 78;
    // Converts the layout's line height from display pixels to the 600-high space yy is kept in;
    // the y handed to AddEffect is scaled back. On a display 1200 high, a layout value of 100
    // becomes 50 here and 100 pixels again on screen. A height of 0 counts as 600, which avoids
    // dividing by zero.
    const int lineHeight =
        static_cast<int>(static_cast<float>(Tando::Layout().EFFECT_MGR_ADD_EXTREMEFEVER_AHEIGHT) * 600.0f /
                         static_cast<float>(Tando::PhysicalDisplayHeight() > 0 ? Tando::PhysicalDisplayHeight() : 600));
    const int baseLife = BUILDERS_EXTREME_FEVER_LIFE;
    y += 20.0f;

    // The order of these letters is the order of the picture cells: with the fallback text, u is
    // cell 0 and e is cell 5.
    const TandoString alphabet = LocText(87, L"ultraexmfv");
    TandoString delimiter = LocText(89, L"UEF_STRING_DELIMITER_ID");
    // Getting the placeholder name back means no delimiter text was found; the newline then
    // matches the fallback banners.
    if (delimiter == L"UEF_STRING_DELIMITER_ID")
        delimiter = L"\n";
    const TandoString banner = ultra ? LocText(90, L"ultra\nextreme\nfever") : LocText(92, L"extreme\nfever");
    const TandoString kerning =
        ultra ? LocText(91, L"ULTRA_EXTREME_FEVER_KERNING") : LocText(93, L"EXTREME_FEVER_KERNING");

    TandoString lines[3] = {LocText(88, L""), L"", L""};
    // The plain banner starts at slot 1, so its two words land on the same lines, with the same
    // offsets and spacing, as the last two of the ultra one.
    int slot = ultra ? 0 : 1;
    for (const TandoString& piece : SplitTrimmed(banner, delimiter)) {
        if (slot > 2)
            break;
        lines[slot++] = piece;
    }

    // One entry per banner letter; letters past the table get no kerning.
    constexpr int KERN_SIZE = 32;
    int kern[KERN_SIZE] = {};
    // 17 entries for the 5 + 7 + 5 letters of the fallback words, and 12 below for 7 + 5. The
    // plain row equals the last 12 of the ultra row.
    static const int ULTRA_KERN[17] = {0, 0, -2, -2, 10, -2, -4, 2, -4, -7, -4, 3, 4, -2, 0, -2, 1};
    static const int PLAIN_KERN[12] = {-2, -4, 2, -4, -7, -4, 3, 4, -2, 0, -2, 1};
    if (ultra)
        std::copy(ULTRA_KERN, ULTRA_KERN + 17, kern);
    else
        std::copy(PLAIN_KERN, PLAIN_KERN + 12, kern);
    int entry = 0;
    for (const TandoString& piece : SplitTrimmed(kerning, L",")) {
        if (entry >= KERN_SIZE)
            break;
        // The text replaces the built-in entries from the front, and those it does not reach keep
        // their value. A piece without digits writes 0.
        kern[entry++] = LeadingInt(piece);
    }
    auto kernAt = [&kern](int i) { return i >= 0 && i < KERN_SIZE ? kern[i] : 0; };

    static const int X_OFFSET[3] = {20, 0, -22};
    static const int SPACING[3] = {-3, 0, 3};
    int waited = 0;
    int kb = 0;
    int yy = static_cast<int>(y);
    Effect* first = nullptr;
    for (int line = ultra ? 0 : 1; line <= 2; ++line) {
        const TandoString& text = lines[line];
        const int n = static_cast<int>(text.size());
        // Centres the line by its letter count; the 39 is half a cell, since positions are cell
        // centres. For "fever" at x = 325 this gives 325 - 195 + 39 - 22 = 147. Spacing and
        // kerning are not counted in.
        int x0 = static_cast<int>(x - static_cast<float>(n * W) / 2.0f + 39.0f + static_cast<float>(X_OFFSET[line]));
        for (int i = 0; i < n; ++i) {
            const size_t cell = alphabet.find(text[static_cast<size_t>(i)]);
            Effect* e = AddEffect(ExtremeFever, static_cast<float>(x0),
                                  static_cast<float>(Tando::PhysicalDisplayHeight()) * static_cast<float>(yy) / 600.0f,
                                  3, false);
            // A letter outside the alphabet shows no cell.
            e->mVariant = cell == TandoString::npos ? 255 : static_cast<int>(cell);
            // Taking the wait off the life makes the letters finish together. In the ultra banner
            // the second letter starts at -20 and ends at 280, so it is done after 300 ticks, like
            // the first; the delay moves both alike.
            e->mEndTick = baseLife - waited;
            e->mIgnoreSlowMo = true;
            e->mTick = -waited - delay;
            if (line == 0) {
                e->mMode = 1;
                // Letters of the top line appear one by one, 20 ticks apart, while a lower line
                // appears as a whole. With a five-letter top line, the second line waits 115 ticks
                // and the third 130.
                waited += 20;
            } else {
                e->mSize = line == 1 ? -500 : 500;
                e->mAngle = line == 1 ? 20.0f : 10.0f;
                if (line == 1 && i == 0)
                    e->mMode = 2;
                if (line == 2 && i == n - 1)
                    e->mMode = 3;
            }
            // Kerning runs on over the whole banner, so kb holds the letters of the lines before.
            // The value shifts this letter and, through x0, the ones after it on the line.
            const int k = kernAt(kb + i);
            e->mX += static_cast<float>(k);
            x0 += SPACING[line] + W + k;
            if (!first)
                first = e;
        }
        kb += n;
        waited += 15;
        yy += lineHeight;
    }
    return first;
}

} // namespace Tando
