// The effects' and the floating texts' part of a saved board: a version, the
// effect manager's layers, then the floating texts, read as a board restores
// them, and then run for a few ticks. A stream may only be refused with the
// data library's exception; what it leaves must be in range.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(EffectState)
{
    EffectMgr effects;
    FloatingTextMgr texts;
    {
        DataSync sync;
        sync.StartReadMemory(data, size, false);
        try {
            int version = 0;
            sync.SyncLong(version);
            if (version > 86)
                throw DataReaderException(L"Save game version is too new.");
            sync.SetVersion(version);
            effects.SyncState(sync);
            texts.SyncState(sync);
            sync.SyncPointers();
        } catch (const DataReaderException&) {
        }
    }
    for (int layer = 0; layer < EffectMgr::NUM_LAYERS; ++layer) {
        for (const Effect& e : effects.GetLayer(layer)) {
            if (e.mPriority != layer - 1)
                std::abort();
        }
    }
    for (const FloatingText& t : texts.GetTexts()) {
        if (t.mFontId < 0 || t.mFontId > 25)
            std::abort();
    }
    for (int i = 0; i < 3; ++i) {
        effects.Update(i == 1);
        effects.UpdateSlowMo(0.5f);
        texts.Update();
    }
    return 0;
}
