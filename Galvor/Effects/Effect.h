#pragma once

#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class DataSync;
class EffectHost;
class EffectMgr;
class Graphics;
class Image;

// The kinds of effect. Saved games store the number, so the numbering is
// fixed; 3, 27, 30 and 45 name no kind.
enum EffectType : int {
    Explosion = 1,
    Sparkle = 2,
    SparkleFever = 4,
    FireballFire = 5,
    Streak = 6,
    Ribbon = 7,
    CoinFlip = 8,
    Bubble = 9,
    SpaceCracks = 10,
    SpaceHalo = 11,
    SpaceBurst = 12,
    SpaceBubble = 13,
    SpaceStar = 14,
    FlowerSparkle = 15,
    FeverRay = 16,
    FeverStar = 17,
    FeverSpark = 18,
    FeverTrail = 19,
    FeverCrackle = 20,
    FeverScoreText = 21,
    LightningCrackle = 22,
    LightningBolt = 23,
    Pyramid = 24,
    Pyramid2 = 25,
    FeverRainbow = 26,
    CatcherGlow = 28,
    CatcherMote = 29,
    ExtremeFever = 31,
    Hat = 32,
    DunroCameo = 33,
    BallHole = 34,
    MasterBadge = 35,
    SpookyPoof = 36,
    SpookyGhost = 37,
    SpookyEyes = 38,
    SpookySparkle = 39,
    RainbowSpark = 40,
    Ember = 41,
    Smoke = 42,
    Fleck = 43,
    FlameTrail = 44,
    FireballEmber = 46,
    LevelBumper = 47,
    StyleSpin = 48,
    FeverNuke = 49,
    NukeStreak = 50,
};

// One short-lived visual effect: a plain record whose kind decides its rule
// per tick and its look. Held by value in the manager's layers. Positions and
// velocities are in board units, times in ticks.
class Effect {
public:
    int mPriority;
    EffectType mType;
    // Age; negative while the start is delayed.
    int mTick;
    // Last tick of life; 0 lives until ended by someone else.
    int mEndTick;
    float mX;
    float mY;
    float mVX;
    float mVY;
    float mGravity;
    float mAngle;
    float mAngleStep;
    int mSize;
    int mColor;
    // Saved as one unsigned byte.
    int mVariant;
    // Saved as one unsigned byte.
    int mMode;
    // Keeps a full tick per step in slow motion.
    bool mIgnoreSlowMo;
    SmartPtr<PhysObj> mObjA;
    SmartPtr<PhysObj> mObjB;
    SmartPtr<PhysObj> mObjC;

    Effect();
    Effect(const Effect& other);
    Effect& operator=(const Effect& other);
    virtual ~Effect();

    // Every field but the three references to 0.
    void Reset();
    void CopyFrom(const Effect& other);

    void SetPriorityPrv(int priority) { mPriority = priority; }
    int GetPriority() const { return mPriority; }

    // One full tick; false once the effect has ended and is to be erased.
    bool Update(bool slowMo);
    // One slow-motion sub-step of the rate (0 to 1) of a full one.
    bool UpdateSlowMo(float rate);
    void Draw(Graphics* g);
    void SyncState(DataSync& sync);

    // The kinds' own rules per tick.
    void UpdateSparkleFever();
    void UpdateRibbon();
    void UpdateCoin();
    void UpdateSpaceStar();
    void UpdateFeverStar();
    void UpdateFeverSpark();
    void UpdateFeverCrackle();
    void UpdateBallHole();
    void UpdateSpookyEyes();
    void UpdateExtremeFever();
    void UpdateDunroCameo();
    // A banner letter's place now: sliding in and out, the top line flying
    // up at the end.
    void GetExtremeFeverPos(float& x, float& y) const;

    // The kinds' drawings.
    void DrawExplosion(Graphics* g);
    void DrawFireballFire(Graphics* g);
    void DrawStreak(Graphics* g);
    void DrawRibbon(Graphics* g);
    void DrawCoin(Graphics* g);
    void DrawBubble(Graphics* g);
    void DrawSpaceHalo(Graphics* g);
    void DrawSpaceBurst(Graphics* g);
    void DrawSpaceBubble(Graphics* g);
    void DrawSpaceStar(Graphics* g);
    void DrawFlowerSparkle(Graphics* g);
    void DrawFeverRay(Graphics* g);
    void DrawFeverStar(Graphics* g);
    void DrawFeverSpark(Graphics* g);
    void DrawFeverTrail(Graphics* g);
    void DrawFeverCrackle(Graphics* g);
    void DrawLightningCrackle(Graphics* g);
    void DrawPyramid2(Graphics* g);
    void DrawCatcherGlow(Graphics* g);
    void DrawCatcherMote(Graphics* g);
    void DrawHat(Graphics* g);
    void DrawBallHole(Graphics* g);
    void DrawMasterBadge(Graphics* g);
    void DrawSpookyPoof(Graphics* g);
    void DrawSpookyGhost(Graphics* g);
    void DrawSpookyEyes(Graphics* g);
    void DrawSpookySparkle(Graphics* g);
    void DrawEmber(Graphics* g);
    void DrawSmoke(Graphics* g);
    void DrawFleck(Graphics* g);
    void DrawFireballEmber(Graphics* g);
    void DrawLevelBumper(Graphics* g);
    void DrawLightningBolt(Graphics* g);
    void DrawSpaceCracks(Graphics* g);
    void DrawFeverRainbow(Graphics* g);
    void DrawExtremeFever(Graphics* g);
    void DrawFeverScoreText(Graphics* g);
    void DrawDunroCameo(Graphics* g);

    // A bolt of the pixel length: segments of the front image (the small
    // one when the bolt is no longer than it), at least one.
    static int GetBoltSegments(float length, bool* small);
    // The rainbow's drawn segments at a tick, [first, last), of n points.
    static void GetRainbowRange(int tick, int endTick, int n, int* first, int* last);

    // The manager whose walk runs over this effect now or ran last; effects
    // that kind rules add go to it and the board it serves. Null until a
    // manager has walked or made it: no board.
    EffectMgr* mMgr = nullptr;

private:
    // The board the manager serves; null without one.
    EffectHost* Host() const;

    // Draws the image (or the source cell of it) scaled and turned about its
    // centre, with the centre at the board point (x, y); nothing without it.
    static void DrawCentred(Graphics* g, Image* image, float x, float y, float scaleX, float scaleY, float angle);
    static void DrawCelCentred(Graphics* g, Image* image, int cel, float x, float y, float scaleX, float scaleY,
                               float angle);
};

} // namespace Tando
