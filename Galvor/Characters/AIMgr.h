#pragma once

#include <array>
#include <list>
#include <unordered_map>
#include <vector>

#include "Galvor/Characters/AIBall.h"
#include "Galvor/Field/FieldSearch.h"
#include "Galvor/Objects/CollisionInfo.h"
#include "Galvor/Objects/ObjectCopier.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class PlayField;
class CollisionMgr;
class Graphics;

// The shot searcher of one play field. It copies the board's level objects
// as the save stream would, fires one simulated ball per candidate angle into
// a collision manager of its own, runs them all forward for a budget of
// frames spread over the board's updates, then picks a shot and turns the
// launcher to it. The computer player, the zen power and the beginner's
// helper shot use it. The live board is only read.
//
// Sources: AIMgr.cpp (set-up and the simulated frames), AIMgrChoice.cpp
// (choosing, turning and handing the angle over).
class AIMgr : public FieldSearch {
public:
    // Pegs for the electrobolt's candidates, top first.
    struct TempSorter {
        bool operator()(PhysObj* a, PhysObj* b) const { return a->GetYPos() < b->GetYPos(); }
    };

    explicit AIMgr(PlayField* board);
    ~AIMgr() override;
    AIMgr(const AIMgr&) = delete;
    AIMgr& operator=(const AIMgr&) = delete;

    void Clear() override;
    // flag: every caller passes false (a set flag drops the lead); angle: the
    // given aim of modes 1 and 2; mode: 0 full, 1 wide fan, 2 narrow fan;
    // lead: board updates before the real ball leaves (-1: from the budget).
    void BeginThinking(bool flag, float angle, int mode, int lead) override;
    void BeginThinking2(bool flag, float angle, int lead);
    void UpdateOneFrame();
    void Update() override;
    bool IsThinking() const override { return mThinking; }
    void SetAimDelay(int frames) override { mAimDelay = frames; }
    void SetStepsPerFrame(int steps) override { mStepsPerFrame = steps; }
    void SetSkillLevel(int level) override { mSkillLevel = level; }
    void SetHandOverFires(bool fires) override { mHandOverFires = fires; }
    bool GetCentreOutcome(Outcome* out) const override;
    bool GetChosenOutcome(Outcome* out) const override;
    void Draw(Graphics*) {}

    float KeepAngleInRange(float angle);
    float GetAngleForZid(PhysObj* obj);
    void NotifyCollision(PhysObj* ball, PhysObj* obj);
    void UpdateFreeBallRadius(int frames);

    bool GetEyePos(TandoVector2& out);
    void CalcDefAngle();

    // The search's copy of a board object, for imitations that walk the
    // rules' lists: a shared copy, or the index of the per-ball copy.
    PhysObj* FindSharedCopy(PhysObj* boardObj) const;
    int FindPerBallIndex(PhysObj* boardObj) const;

    // What the search holds and where it stands, for its balls and for
    // whoever watches it.
    PlayField* Field() const { return mBoard; }
    CollisionMgr* Physics() const { return mCollisionMgr; }
    const std::list<SmartPtr<Ball>>& Balls() const { return mBalls; }
    int SkillLevel() const { return mSkillLevel; }
    // The current player's power at the search's start, and the search's
    // frame as its balls see it.
    PowerupType Powerup() const { return mPowerup; }
    int ThinkCount() const { return mThinkCount; }

    // A ball fired into the running search (a multiball's child).
    void AddBall(const SmartPtr<AIBall>& ball);

private:
    friend struct AIMgrStaging;

    PlayField* mBoard;           // not owned
    CollisionMgr* mCollisionMgr; // owned
    std::list<SmartPtr<PhysObj>> mSimObjects;
    std::list<SmartPtr<PhysObj>> mStaticObjects;
    std::list<SmartPtr<PhysObj>> mBucketObjects;
    std::list<SmartPtr<Ball>> mBalls;
    // What a frame steps, in the order of mSimObjects: the moving copies,
    // then the balls not yet retired. A frame touches no retired ball.
    std::vector<PhysObj*> mMovingCopies;
    std::vector<AIBall*> mFlying;
    // Balls retired in this update, and those of them its contacts finished.
    std::vector<AIBall*> mRetiredNow;
    std::vector<AIBall*> mRefinished;
    // The shared copies no ball can touch, kept out of the manager. A ball
    // over one still ends its update as the manager would have ended it.
    std::vector<PhysObj*> mUntouchable;
    // The walk's shapes for such a ball: none.
    std::vector<PhysObj*> mNoShapes;
    // Their boxes this update (left, top, right, bottom) and the box of all.
    using Box = std::array<float, 4>;
    std::vector<Box> mUntouchableBoxes;
    Box mUntouchableBound = {};
    SmartPtr<AIBall> mChosenBall;
    SmartPtr<AIBall> mCentreBall;
    SmartPtr<AIBall> mChosenPartner;
    bool mThinking = false;
    int mThinkBudget = 500;
    int mStepsPerFrame = 1;
    int mFrame = 0;
    int mEyeDir = 1;
    int mAimDelay = 30;
    // Cleared for one search: the angle is handed over without the shot
    // (a driver playing the person's turns leaves FIRE to the person).
    bool mHandOverFires = true;
    float mChosenAngle = 0.0f;
    bool mHasGuide = false;
    bool mHasFireball = false;
    bool mHasElectrobolt = false;
    int mSearchMode = 0;
    float mMinAngleDeg = 0.0f;
    float mMaxAngleDeg = 0.0f;
    float mMinAngle = 0.0f;
    float mMaxAngle = 0.0f;
    TandoVector2 mEyePos;
    TandoVector2 mEyeTarget;
    int mBucketFrame = 0;
    int mBucketRadiusTarget = 0;
    // Below this line no object of the search can ever reach: a ball falling
    // past it touches nothing again and is retired. Infinite when the search
    // holds an object whose reach is not known.
    float mRetireY = 0.0f;

    // Where each board object's copy went: shared copies by board object,
    // per-ball copies by their place in every ball's own list. The per-ball
    // originals stay alive with the search so their addresses stay unique.
    std::unordered_map<PhysObj*, PhysObj*> mSharedCopyOf;
    std::unordered_map<PhysObj*, int> mPerBallIndexOf;
    std::list<SmartPtr<PhysObj>> mPerBallOriginals;
    std::vector<CollisionInfo> mFrameCollisions;
    // Makes the board copy; kept so its table keeps its size.
    ObjectCopier mCopier;
    // The largest board copy written through the stream so far, in bytes.
    size_t mCopyBytes = 32;

    // The searching player's skill, set before each search.
    int mSkillLevel = 0;
    // The current player's power at the search's start.
    PowerupType mPowerup = POWERUP_NONE;
    // The search's frame as its balls see it.
    int mThinkCount = 0;

    void Choose();
    void CalcRetireLine(bool perBallCopies);
    bool CanRetire(const AIBall* ball) const;
    void BoundUntouchable();
    bool OverUntouchable(const AIBall* ball) const;
    bool HasPair(const AIBall* ball) const;
    void Turn();
    void HandOver();
};

// Moves x towards y by step without passing it.
void MoveXToY(float& x, float& y, int step);

} // namespace Tando
