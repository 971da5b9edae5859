// An emitter's record as a level or a saved board holds it, read and then
// run for a few steps. A record may only be refused with the data library's
// exception; what it leaves must be in range.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>
#include <iterator>
#include <set>
#include <string>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Effects/Emitter.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(EmitterRecord)
{
    std::set<std::string> known;
    for (const auto& entry : CurvedVal::mCurveCacheMap)
        known.insert(entry.first);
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
            if (emitter->mWidth < 1 || emitter->mHeight < 1 ||
                static_cast<int>(emitter->mParticles.size()) > Emitter::MAX_POOL)
                std::abort();
            for (int i = 0; i < 3; ++i)
                emitter->Update();
            if (emitter->GetLiveCount() > static_cast<int>(emitter->mParticles.size()))
                std::abort();
        }
    }
    // Curve records this input added go again, so a long run stays small.
    for (auto it = CurvedVal::mCurveCacheMap.begin(); it != CurvedVal::mCurveCacheMap.end();)
        it = known.count(it->first) ? std::next(it) : CurvedVal::mCurveCacheMap.erase(it);
    return 0;
}
