// Seeds of the emitter-record fuzz target: a default emitter and one with
// every optional group and data curves.

#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Effects/Emitter.h"
#include "support/FuzzSeeds.h"

namespace {

using FuzzSeeds::Bytes;

// Runs one emitter through its own SyncState into a memory writer and returns a copy of the bytes,
// so the result does not depend on the local sync object.
Bytes Record(Tando::Emitter& e)
{
    Tando::DataSync sync;
    Tando::DataWriter* writer = sync.StartWriteMemory(256);
    // Set before SyncState so that the record is written at this version. The number itself is not
    // synced here, so the seed carries no version field of its own in front of the record.
    sync.SetVersion(86);
    e.SyncState(sync);
    sync.SyncPointers();
    return Bytes(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

std::vector<Bytes> EmitterRecordSeeds()
{
    std::vector<Bytes> seeds;
    Tando::SmartPtr<Tando::Emitter> plain(new Tando::Emitter());
    seeds.push_back(Record(*plain));

    // Mixes curves given as text with curves assigned a plain number, so one record holds both
    // forms.
    Tando::SmartPtr<Tando::Emitter> full(new Tando::Emitter());
    full->mCircular = true;
    full->mAttached = true;
    full->mTriggerObjName = "lamp";
    full->mTriggerSleep = false;
    full->mPosXCurve.SetCurve("a0,5,0,#~");
    full->mPosYCurve = 2.0;
    full->mRateCurve.SetCurve("b#0,1,0.01,1,#~#");
    full->mRotationCurve.SetCurve("b+0,360,0,1,#8##          #~###");
    full->mScaleVelCurve = -0.01;
    full->mColorBCurve = 0.5;
    full->mAlphaCurve.SetCurve("a0,1,0,~#");
    full->mVelYCurve = 0.5;
    full->mGravity = 0.02f;
    full->mPolarVel = 1.0f;
    full->mSpiralCount = 2.0f;
    full->SetVelocity(0.5f, -0.5f);
    seeds.push_back(Record(*full));
    return seeds;
}

FuzzSeeds::SeedRegistrar gEmitterRecordSeeds("EmitterRecord", EmitterRecordSeeds);

} // namespace
