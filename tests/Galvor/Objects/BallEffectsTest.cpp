// The ball's loop sounds and sparks, on a board of the game's application
// with a sound manager that records what is done to its instances: the
// fireball and lightning loops, their start delay, replays and probe balls
// that stay silent, the fade when a loop stops, the sparks dying out, and a
// ball dying without a board.

#include "Galvor/Objects/Ball.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/LightningSparkEffect.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Audio/SoundManager.h"

using namespace Tando;

namespace {

const int FIRE_LOOP = 71;
const int LIGHTNING_LOOP = 72;

class RecordingInstance : public SoundInstance {
public:
    explicit RecordingInstance(unsigned int id)
        : mId(id)
    {
    }
    void Release() override { ++mReleases; }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double volume) override { mVolume = volume; }
    void SetPan(int) override {}
    bool Play(bool looping) override { return Play(looping, true); }
    bool Play(bool looping, bool autoRelease) override
    {
        ++mPlays;
        mLooping = looping;
        mAutoRelease = autoRelease;
        mPlaying = true;
        return true;
    }
    void Stop() override
    {
        ++mStops;
        mPlaying = false;
    }
    bool IsPlaying() override { return mPlaying; }
    bool IsDormant() override { return !mPlaying; }
    double GetVolume() override { return mVolume; }

    unsigned int mId;
    int mPlays = 0;
    int mStops = 0;
    int mReleases = 0;
    bool mLooping = false;
    bool mAutoRelease = true;
    bool mPlaying = false;
    double mVolume = 1.0;
};

class RecordingSounds : public SoundManager {
public:
    void Enable(bool) override {}
    bool Initialized() override { return true; }
    bool LoadSound(unsigned int, const std::string&) override { return false; }
    int LoadSound(const std::string&) override { return -1; }
    void ReleaseSound(unsigned int) override {}
    void SetVolume(double) override {}
    bool SetBaseVolume(unsigned int, double) override { return false; }
    bool SetBasePan(unsigned int, int) override { return false; }
    SoundInstance* GetSoundInstance(unsigned int soundId) override
    {
        mInstances.push_back(std::make_unique<RecordingInstance>(soundId));
        return mInstances.back().get();
    }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return 1.0; }
    void SetMasterVolume(double) override {}
    void Flush() override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() override { return -1; }
    int GetNumSounds() override { return 0; }

    int Count(unsigned int id) const
    {
        int n = 0;
        for (const auto& i : mInstances)
            n += i->mId == id;
        return n;
    }
    RecordingInstance* Last() const { return mInstances.empty() ? nullptr : mInstances.back().get(); }

    std::vector<std::unique_ptr<RecordingInstance>> mInstances;
};

class BallEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        mApp = std::make_unique<GalvorApp>();
        Res().SOUND_FIREBALLLOOP = FIRE_LOOP;
        Res().SOUND_LIGHTNING_LOOP = LIGHTNING_LOOP;
        mSounds = new RecordingSounds();
        mApp->mSoundManager = mSounds; // the application deletes it
        mBoard = std::make_unique<Board>(mApp.get());
        mApp->SetCurBoard(mBoard.get());
    }
    void TearDown() override
    {
        mApp->SetCurBoard(nullptr);
        mBoard.reset();
        mApp.reset();
    }
    // A ball in play on the board, which hands it the sound its loops go to.
    SmartPtr<Ball> BallOnBoard()
    {
        SmartPtr<Ball> ball(new Ball(false));
        mBoard->AddObj(ball.get());
        return ball;
    }
    // Board updates of the sound queue: fades move on.
    void RunQueue(int n)
    {
        for (int i = 0; i < n; ++i)
            mBoard->GetSoundMgr()->Update();
    }

    std::unique_ptr<GalvorApp> mApp;
    RecordingSounds* mSounds = nullptr;
    std::unique_ptr<Board> mBoard;
};

TEST_F(BallEffects, FireballLoopPlaysUntilTurnedOffThenFadesOut)
{
    SmartPtr<Ball> ball = BallOnBoard();
    ball->SetFireball(true);
    EXPECT_EQ(ball->mRadius, 10.0f);
    ASSERT_EQ(mSounds->Count(FIRE_LOOP), 1);
    RecordingInstance* loop = mSounds->Last();
    EXPECT_EQ(ball->mFireballSound, loop);
    EXPECT_EQ(loop->mPlays, 1);
    EXPECT_TRUE(loop->mLooping);
    // The ball keeps the instance, so the sound system must not free it.
    EXPECT_FALSE(loop->mAutoRelease);

    // Starting again while it plays changes nothing; after a pause stopped
    // it, the same instance plays again.
    ball->SetFireball(true);
    EXPECT_EQ(loop->mPlays, 1);
    loop->mPlaying = false;
    ball->SetFireball(true);
    EXPECT_EQ(loop->mPlays, 2);
    EXPECT_EQ(mSounds->Count(FIRE_LOOP), 1);

    ball->SetFireball(false);
    EXPECT_EQ(ball->mFireballSound, nullptr);
    EXPECT_EQ(ball->mRadius, Ball::mDefRadius);
    RunQueue(10);
    EXPECT_NEAR(loop->mVolume, 0.5, 1e-9);
    EXPECT_EQ(loop->mReleases, 0);
    RunQueue(10);
    // Released once, which also stops it.
    EXPECT_EQ(loop->mReleases, 1);
}

TEST_F(BallEffects, ReplaysAndProbeBallsMakeNoLoopSound)
{
    struct Case {
        GameMode gameMode;
        bool replaying;
        bool live;
    };
    const Case cases[] = {
        {GameMode::ReplayViewing, false, true}, {GameMode::Adventure, true, true}, {GameMode::Adventure, false, false}};
    for (const Case& c : cases) {
        mApp->SetGameMode(c.gameMode);
        mBoard->GetLogicMgr()->SetReplaying(c.replaying);
        SmartPtr<Ball> ball = BallOnBoard();
        ball->mLive = c.live;
        ball->SetFireball(true);
        ball->SetElectrified(true, 0);
        EXPECT_EQ(ball->mRadius, 10.0f);
        EXPECT_EQ(ball->mFireballSound, nullptr);
        EXPECT_EQ(ball->mLightningSound, nullptr);
        // The sparks are no sound: a silent ball still gets them, now and
        // then.
        ball->Update();
        ASSERT_NE(ball->mSparkEffect, nullptr);
        for (int i = 0; i < 500 && ball->mSparkEffect->GetSparkCount() == 0; ++i)
            ball->Update();
        EXPECT_GT(ball->mSparkEffect->GetSparkCount(), 0);
    }
    EXPECT_TRUE(mSounds->mInstances.empty());
}

TEST_F(BallEffects, LightningLoopStartsAfterItsDelayUnlessCancelled)
{
    SmartPtr<Ball> ball = BallOnBoard();
    ball->SetElectrified(true, 30);
    for (int i = 1; i < 30; ++i) {
        ball->Update();
        ASSERT_EQ(ball->mLightningSound, nullptr) << "update " << i;
    }
    ball->Update();
    ASSERT_NE(ball->mLightningSound, nullptr);
    EXPECT_EQ(mSounds->Last()->mId, static_cast<unsigned int>(LIGHTNING_LOOP));
    EXPECT_TRUE(mSounds->Last()->mLooping);
    EXPECT_FALSE(mSounds->Last()->mAutoRelease);

    SmartPtr<Ball> other = BallOnBoard();
    other->SetElectrified(true, 30);
    for (int i = 0; i < 10; ++i)
        other->Update();
    other->SetElectrified(false, 0);
    EXPECT_EQ(other->mLightningSoundDelay, 0);
    for (int i = 0; i < 40; ++i)
        other->Update();
    EXPECT_EQ(other->mLightningSound, nullptr);
    EXPECT_EQ(mSounds->Count(LIGHTNING_LOOP), 1);

    // A delay of 0 starts at once.
    SmartPtr<Ball> third = BallOnBoard();
    third->SetElectrified(true, 0);
    EXPECT_NE(third->mLightningSound, nullptr);
}

TEST_F(BallEffects, SparksOutliveTheChargeThenTheEffectGoes)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->mLive = false;
    ball->SetElectrified(true, 0);
    ball->Update();
    ASSERT_NE(ball->mSparkEffect, nullptr);
    for (int i = 0; i < 500 && ball->mSparkEffect->GetSparkCount() == 0; ++i)
        ball->Update();
    ball->SetElectrified(false, 0);
    int updates = 0;
    while (ball->mSparkEffect && updates < 100) {
        EXPECT_GT(ball->mSparkEffect->GetSparkCount(), 0);
        ball->Update();
        ++updates;
    }
    EXPECT_EQ(ball->mSparkEffect, nullptr);
    // The sparks live on for a while, at most one spark's life.
    EXPECT_GT(updates, 1);
    const int life = LightningSparkEffect().mSparkLife;
    EXPECT_LE(updates, life);
}

TEST_F(BallEffects, DyingBallHandsItsLoopsToTheBoardToFade)
{
    RecordingInstance* fire = nullptr;
    RecordingInstance* lightning = nullptr;
    {
        SmartPtr<Ball> ball = BallOnBoard();
        ball->SetFireball(true);
        fire = mSounds->Last();
        ball->SetElectrified(true, 0);
        lightning = mSounds->Last();
        mBoard->RemoveObj(ball.get());
    }
    EXPECT_EQ(fire->mReleases, 0);
    RunQueue(25);
    EXPECT_EQ(fire->mReleases, 1);
    EXPECT_EQ(lightning->mReleases, 1);
}

TEST_F(BallEffects, DyingBallWithoutABoardStopsAndReleasesItsLoops)
{
    SmartPtr<Ball> ball = BallOnBoard();
    ball->SetFireball(true);
    RecordingInstance* fire = mSounds->Last();
    ball->SetElectrified(true, 0);
    RecordingInstance* lightning = mSounds->Last();

    // The board goes first, as when the play field closes while a ball is
    // still referenced elsewhere.
    mApp->SetCurBoard(nullptr);
    mBoard.reset();
    ball->SetFireball(false); // no board: the loop stays with the ball
    EXPECT_EQ(ball->mFireballSound, fire);
    ball = nullptr;
    EXPECT_FALSE(fire->mPlaying);
    EXPECT_EQ(fire->mReleases, 1);
    EXPECT_FALSE(lightning->mPlaying);
    EXPECT_EQ(lightning->mReleases, 1);
}

// The loops sound where the board says they do, not wherever the
// application's shown board happens to be.
TEST_F(BallEffects, OnlyABallOnTheShownBoardOrInItsLauncherSounds)
{
    struct Case {
        const char* where;
        bool onBoard, inLauncher, shown;
        int loops;
    };
    const Case cases[] = {
        {"on the shown board", true, false, true, 2},
        {"in the shown board's launcher", false, true, true, 2},
        {"on a board not shown", true, false, false, 0},
        {"in the launcher of a board not shown", false, true, false, 0},
        {"made apart while a board is shown", false, false, true, 0},
    };
    for (const Case& c : cases) {
        const size_t before = mSounds->mInstances.size();
        mApp->SetCurBoard(c.shown ? mBoard.get() : nullptr);
        SmartPtr<Ball> ball;
        if (c.onBoard) {
            ball = BallOnBoard();
        } else if (c.inLauncher) {
            mBoard->Reload();
            ball = mBoard->GetGun()->mBall;
        } else {
            ball = new Ball(false);
        }
        ASSERT_NE(ball.get(), nullptr) << c.where;
        ball->SetFireball(true);
        ball->SetElectrified(true, 0);
        EXPECT_EQ(static_cast<int>(mSounds->mInstances.size() - before), c.loops) << c.where;
    }
}

// A loop due when the ball joins the board starts then: a ball read from a
// save or a replay point is made before it is on any board. A hat follower's
// fire is its look only.
TEST_F(BallEffects, LoopsDueStartWhenTheBallJoinsTheBoard)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetFireball(true);
    ball->SetElectrified(true, 0);
    EXPECT_TRUE(mSounds->mInstances.empty());
    mBoard->AddObj(ball.get());
    EXPECT_EQ(mSounds->Count(FIRE_LOOP), 1);
    EXPECT_EQ(mSounds->Count(LIGHTNING_LOOP), 1);

    // A charge still waiting out its delay starts after it, not on joining.
    SmartPtr<Ball> waiting(new Ball(false));
    waiting->SetElectrified(true, 30);
    mBoard->AddObj(waiting.get());
    EXPECT_EQ(mSounds->Count(LIGHTNING_LOOP), 1);

    SmartPtr<Ball> hatted = BallOnBoard();
    hatted->SetHat(true, true, mBoard.get());
    ASSERT_NE(hatted->mHatBall.get(), nullptr);
    EXPECT_EQ(mSounds->Count(FIRE_LOOP), 1);
}

TEST_F(BallEffects, WithoutABoardNoLoopStarts)
{
    mApp->SetCurBoard(nullptr);
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetFireball(true);
    ball->SetElectrified(true, 0);
    EXPECT_TRUE(mSounds->mInstances.empty());
}

} // namespace
