#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Galvor/Effects/CurvedVal.h"
#include "Galvor/Objects/PhysObj.h"

namespace Tando {

class DataSync;
class GameParticle;
class Graphics;
class Image;
struct ParticleCounts;

// A level object that sprays image particles over a rectangle or an
// ellipse. Fourteen curves drive the rate and each particle's look over its
// life. It can sleep until a zid with its trigger id is lit, or be put to
// sleep by one. Its particles live in a fixed pool.
class Emitter : public PhysObj {
public:
    Emitter();
    ~Emitter() override;
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    // The object factory's maker of emitters (the services' emitter maker).
    static PhysObj* Make();

    bool EditGetSetValHook(const std::string& key, bool set) override;
    void SyncState(DataSync& sync) override;
    int GetClass() override { return PHYSOBJ_CLASS_EMITTER; }
    void EditDrawOutline(Graphics* g) override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    void Draw(Graphics* g) override;
    float GetXPos() override { return mPosX; }
    float GetYPos() override { return mPosY; }
    virtual void SetSize(int w, int h);

    // Sets the pool's size. Slots are allocated as particles are emitted, so
    // a size read from a file costs nothing until it is used.
    void SetMaxParticles(int n);
    // Wakes a trigger-woken emitter (restarting its rate) or puts a
    // trigger-sleeping one to sleep.
    void Trigger();
    int GetLiveCount() const { return mLastActive + 1; }
    GameParticle* GetParticle(int i) const { return mParticles[static_cast<size_t>(i)]; }
    // The rate factor: the hardware rate, as 3D acceleration is always there.
    float GetRateFactor() const;

    // Draws the emission area and counters in the outline colour.
    void DrawEmitter(Graphics* g, uint32_t solid, uint32_t outline);

    // The most particles a record may ask for.
    static constexpr int MAX_POOL = 10000;
    // The most steps a fast-forward owes.
    static constexpr int MAX_FAST_FORWARD = 10000;
    // The most work the fast-forwards of every emitter alive do together, in
    // steps plus particle updates: each emitter's share is this over the
    // number alive. A board of large pools all waking at once costs a few
    // milliseconds of one update, not seconds.
    static constexpr int MAX_FAST_FORWARD_WORK = 50000;
    // Emitters alive, made under the game's services as they are now.
    static int GetEmittersAlive();
    // The most particles all emitters together hold: a board of many large
    // emitters cannot take more memory than this.
    static constexpr int MAX_PARTICLES_IN_ALL = 20000;
    // Particles allocated by every emitter alive of the game's services.
    static int GetParticlesInAll();
    // The longest curve text or image name a record may carry.
    static constexpr int MAX_TEXT = 4096;

    float mPosX;
    float mPosY;
    float mVelX;
    float mVelY;
    float mEmitAccum;
    int mWidth;
    int mHeight;
    bool mCircular;
    int mLastActive;
    int mMaxParticles;
    int mPeakParticles;
    std::string mTriggerObjName;
    std::string mImageName;
    Image* mEmitImage; // from the image cache, not owned
    CurvedVal mRateCurve;
    CurvedVal mDistribCurve;
    CurvedVal mAlphaCurve;
    CurvedVal mScaleCurve;
    CurvedVal mScaleVelCurve;
    CurvedVal mColorRCurve;
    CurvedVal mColorGCurve;
    CurvedVal mColorBCurve;
    CurvedVal mRotationCurve;
    CurvedVal mRotationVelCurve;
    CurvedVal mVelXCurve;
    CurvedVal mVelYCurve;
    CurvedVal mPosXCurve;
    CurvedVal mPosYCurve;
    float mRotationRand;
    float mRandRate;
    int mFastForward;
    int mPendingFastForward;
    bool mSleeping;
    bool mTriggerSleep;
    bool mRateIsLooping;
    bool mAttached;
    bool mAdditive;
    bool mOrientRotToVel;
    bool mRandomStart;
    float mSpiralCount;
    float mScaleRand;
    float mAlphaFadeAt;
    float mAlphaInto;
    float mDuration;
    float mSoftwareRate;
    float mHardwareRate;
    float mPolarVel;
    float mPolarVelRand;
    float mPolarAcc;
    float mVelRot;
    float mVelRotRand;
    float mVelXRand;
    float mVelYRand;
    float mAccX;
    float mGravity;
    // Owned; grows up to mMaxParticles as particles are emitted.
    std::vector<GameParticle*> mParticles;

private:
    // The counts of the services it was made under, which it answers to
    // until it goes.
    std::shared_ptr<ParticleCounts> mCounts;

    void FastForward(int steps);
    // Both return the number of particles updated.
    int updateSingle();
    int updateParticles();
    GameParticle* CreateParticle();
    void PlaceParticle(GameParticle* p);
    bool ResolveImage();
    void syncCurve(DataSync& sync, CurvedVal& curve);
    // The floats the record carries (ObjectBounds), its curves' among them.
    void JudgeFloats() const;
    bool CurveKey(const std::string& key, CurvedVal& curve);
    CurvedVal* CurveForKey(const std::string& key);
};

} // namespace Tando
