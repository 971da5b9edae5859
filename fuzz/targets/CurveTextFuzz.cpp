// A curve text as a level or a stored curve gives it: parsed, sampled and
// stepped. No input may crash. The records this input added to the shared
// cache are dropped again once no curve points at them, so a long run stays
// small.

#include "fuzz/FuzzTarget.h"

#include <iterator>
#include <set>
#include <string>

#include "Galvor/Effects/CurvedVal.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(CurveText)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::set<std::string> known;
    for (const auto& entry : CurvedVal::mCurveCacheMap)
        known.insert(entry.first);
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
    for (auto it = CurvedVal::mCurveCacheMap.begin(); it != CurvedVal::mCurveCacheMap.end();)
        it = known.count(it->first) ? std::next(it) : CurvedVal::mCurveCacheMap.erase(it);
    return 0;
}
