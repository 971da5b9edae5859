#pragma once

#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

// Effect types the rules and the board objects name.
enum EffectType : int {
    EFFECT_EXPLOSION = 1,
    EFFECT_SPARKLE = 4,
    EFFECT_BUBBLE = 9,
    EFFECT_FIREBALL_FIRE = 5,
    EFFECT_STREAK = 6,
    EFFECT_RIBBON = 7,
    EFFECT_COIN_FLIP = 8,
    EFFECT_FEVER_STAR = 17,
    EFFECT_FEVER_SPARK = 18,
    EFFECT_FEVER_TRAIL = 19,
    EFFECT_PYRAMID = 24,
    EFFECT_CATCHER_GLOW = 28,
    EFFECT_EXTREME_FEVER = 31,
    EFFECT_DUNRO = 33,
    EFFECT_BALL_HOLE = 34,
    EFFECT_MASTER_BADGE = 35,
    EFFECT_EMBERS = 41,
    EFFECT_FIREBALL_EMBER = 46,
    // Effects the rules only start and never read back.
    EFFECT_CANNON_BLAST = 100,
    EFFECT_FEVER_BLAST = 101,
    EFFECT_FEVER_POINTS_BLAST = 102,
    EFFECT_FEVER_HOLE = 103,
    EFFECT_LEVEL_BUMPER = 104,
    EFFECT_FEVER_RAINBOW = 105,
    EFFECT_SPOOKY_BALL = 106,
    EFFECT_FEVER_SCORE_TEXT = 107,
    // The board powers' effects.
    EFFECT_SPACE_BLAST = 110,
    EFFECT_FLOWER_SPARKLES = 111,
    EFFECT_LIGHTNING_BOLT = 112,
    EFFECT_SPOOKY_WRAP = 113,
};

// One effect of the board's effect manager, owned by the manager.
class Effect {
public:
    int mType = 0;
    int mTick = 0;
    int mEndTick = 100;
    int mPriority = 0;
    bool mFront = false;
    float mX = 0.0f;
    float mY = 0.0f;
    float mVelX = 0.0f;
    float mVelY = 0.0f;
    float mGravity = 0.0f;
    float mRotation = 0.0f;
    // The coin flip's spin in degrees; negative once it has landed.
    int mAngle = 0;
    float mSize = 0.0f;
    unsigned mColor = 0xFFFFFFFF;
    int mFlags = 0;
    int mVariant = 0;
    int mIndex = 0;
    int mParams[4] = {0, 0, 0, 0};
    SmartPtr<PhysObj> mObj1;
    SmartPtr<PhysObj> mObj2;

    // Moves it to another layer; the manager re-files it at its next update.
    void SetPriorityPrv(int priority) { mPriority = priority; }
    // One update; false once it has ended.
    bool Update();
};

} // namespace Tando
