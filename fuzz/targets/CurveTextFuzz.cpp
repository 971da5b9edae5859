// A curve text as a level or a stored curve gives it: parsed, sampled and
// stepped. No input may crash, and the shared cache stays within its bound.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>
#include <string>

#include "Galvor/Effects/CurvedVal.h"
#include "Galvor/Foundation/CurveTableCache.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(CurveText)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        CurvedVal curve;
        curve.mKeepCurveText = true;
        curve.SetCurve(text);
        for (double in : {-1.0, 0.0, 0.25, 0.5, 1.0, 2.0, 1e30})
            curve.GetOutVal(in);
        for (int i = 0; i < 8; ++i)
            curve.IncInVal();
        curve.SetMode(CurvedVal::MODE_WRAP);
        for (int i = 0; i < 8; ++i)
            curve.IncInVal();
        curve.HasBeenTriggered();
        curve.IsFinished();
    }
    if (CurvedVal::Cache().mEntries.size() > CurvedVal::MAX_CACHED_CURVES ||
        CurvedVal::GetLiveCurveRecords() > CurvedVal::MAX_LIVE_CURVE_RECORDS)
        std::abort();
    return 0;
}
