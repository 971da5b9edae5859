#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Objects/Ball.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class AIMgr;
class DataSync;
class RefCount;
class ZidInfo;

// The ball the shot search fires at each candidate angle. It flies like a
// game ball, records what it touches and when, keeps a running score of the
// shot as the rules would count it, steps the objects only it may touch and
// imitates the power the current player's character would trigger.
class AIBall final : public Ball {
public:
    explicit AIBall(AIMgr* search);
    ~AIBall() override;

    void Update() override;
    void NotifyCollision(PhysObj* obj) override;
    bool IsCollidableWith(PhysObj* obj) override;

    // Takes over the shot so far and the very same own copies (a multiball
    // child's start).
    void CopyAttributes(AIBall* from);
    // Gives this ball its own copies of the per-ball objects the writer holds;
    // the movers they ride on resolve to the shared ones.
    void SyncObjects(DataSync& writer, std::vector<RefCount*>& sharedMovers);

    void DoMultiball(PhysObj* zid);
    void DoExploder(PhysObj* zid);
    void DoFeverTron(PhysObj* zid);
    void DoTimeBomb();

    float mAngle = 0.0f;
    int mGoalPegsLeft = 0;
    int mScore = 0;
    int mZidSum = 0;
    int mGoalHits = 0;
    int mScoreZidValue = 0;
    int mContactFrames[2] = {-1, -1};
    int mZidHitFrames[3] = {-1, -1, -1};
    int mGoalHitFrames[2] = {-1, -1};
    int mPowerZidFrame = -1;
    int mNumContacts = 0;
    int mNumZidHits = 0;
    int mNumGoalHits = 0;
    int mHoleFrame = -1;
    // Pegs scored, with the frame of the first hit; a crumble zid counts its
    // hits (-1, -2) until the third, then holds that frame. A shot scores
    // few: a list, searched from the front.
    std::vector<std::pair<ZidInfo*, int>> mHitPegs;
    // 0 in flight, 1 finished, 2 retired.
    uint8_t mFinish = 0;
    bool mCoverTouched = false;
    int mBombScore = -1;
    int mBombFrame = -1;
    int mBombGoalsLeft = 100;
    bool mFirstContactMoving = false;
    bool mBucketChanged = false;
    std::vector<SmartPtr<PhysObj>> mOwnObjects;
    std::vector<bool> mContactFlags;
    AIBall* mPartner = nullptr; // not owned
    bool mIsChild = false;

    // The search that fired this ball; not owned.
    AIMgr* mAIMgr;

private:
    // The search's copy of a peg of the rules' list, as this ball meets it;
    // null when the search holds none.
    PhysObj* CopyOf(PhysObj* boardPeg);
    // The entry of a scored peg, or null.
    int* FindHit(const ZidInfo* zid);
    bool IsScored(PhysObj* copy);
};

} // namespace Tando
