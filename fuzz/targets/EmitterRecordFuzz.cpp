// An emitter's record as a level or a saved board holds it, read and then
// run for a few steps. A record may only be refused with the data library's
// exception; what it leaves must be in range, its pool no larger than its
// particles need, and the curve cache within its bound.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Effects/CurvedVal.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/CurveTableCache.h"
#include "fuzz/FuzzApp.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(EmitterRecord)
{
    ZindleFuzz::InstallEmitterPictures();
    {
        SmartPtr<Emitter> emitter(new Emitter());
        bool read = false;
        {
            DataSync sync;
            sync.StartReadMemory(data, size, false);
            sync.SetVersion(86);
            try {
                emitter->SyncState(sync);
                sync.SyncPointers();
                read = true;
            } catch (const DataReaderException&) {
            }
        }
        if (read) {
            // Reading allocates no particle.
            if (emitter->mWidth < 1 || emitter->mHeight < 1 || emitter->mMaxParticles > Emitter::MAX_POOL ||
                !emitter->mParticles.empty())
                std::abort();
            for (int i = 0; i < 3; ++i)
                emitter->Update();
            const int pool = static_cast<int>(emitter->mParticles.size());
            if (emitter->GetLiveCount() > pool || pool > emitter->mMaxParticles ||
                Emitter::GetParticlesInAll() > Emitter::MAX_PARTICLES_IN_ALL)
                std::abort();
        }
    }
    if (Emitter::GetParticlesInAll() != 0 || CurvedVal::Cache().mEntries.size() > CurvedVal::MAX_CACHED_CURVES ||
        CurvedVal::GetLiveCurveRecords() > CurvedVal::MAX_LIVE_CURVE_RECORDS)
        std::abort();
    ZindleFuzz::ClearEmitterPictures();
    return 0;
}
