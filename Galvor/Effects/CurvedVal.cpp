/*
 * Turns curve text into sampled records and maps an input to an output through them, a line or a
 * sine ease. SetCurve parses the text and either finds a record with the same points in the game
 * services' cache or builds one. GetOutVal then scales the record's value to this curve's own
 * output range, which is why curves with different ranges can share a record. The input comes from
 * a driver curve, the update count or mInVal, in that order of preference.
 */
#include "Galvor/Effects/CurvedVal.h"

#include <atomic>
#include <cmath>

#include "Galvor/Effects/BSpline.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

int AppUpdateCount()
{
    return GetGameServices().UpdateCount();
}

// The table index of a curve x: x (N - 1) + 0.5, truncated.
int TableIndex(float x, int size)
{
    // Adding a half rounds to the nearest entry: with 8192 entries, x = 0.5 gives 4095.5 + 0.5 =
    // 4096.
    return TruncClamped(x * static_cast<float>(size - 1) + 0.5f);
}

} // namespace

// '[' and the backslash after it both give 56, so the digits run on without a gap to 90.
// Characters below '#' come out negative, a space as -3.
int CVCharToInt(char c)
{
    const int code = static_cast<unsigned char>(c);
    return code > 91 ? code - 36 : code - 35;
}

// 'P' has the value 45 and so gives 0.5.
float CVCharToFloat(char c)
{
    return static_cast<float>(CVCharToInt(c)) / 90.0f;
}

// Reads the digits in base 90, most significant first, with missing ones as 0. "P##" is 45 * 8100
// = 364500 steps, or 180 degrees.
float CVStrToAngle(const std::string& digits)
{
    int d[3] = {0, 0, 0};
    for (size_t i = 0; i < 3 && i < digits.size(); ++i)
        d[i] = CVCharToInt(digits[i]);
    return static_cast<float>(d[0] * 8100 + d[1] * 90 + d[2]) * 360.0f / 729000.0f;
}

int CurvedVal::GetLiveCurveRecords()
{
    return Cache().mLive->load();
}

CurveTableCache& CurvedVal::Cache()
{
    return *GetGameServices().mCurveTables;
}

void CurvedVal::SetCurve(const std::string& text, CurvedVal* driver)
{
    // The start count is the zero point for time-driven input, so setting a curve again restarts
    // it.
    if (const GameServices& services = GetGameServices(); services.HasUpdateCount())
        mStartUpdateCnt = services.UpdateCount();
    mTriggered = false;
    mDriver = driver;
    mCurveType = CURVE_DATA;
    ParseDataString(text);
    if (mKeepCurveText)
        mCurveText = text;
    mInVal = 0.0;
}

// A linear curve with mInMax at 0 is the mark of a constant: GetOutVal returns mOutMin for it
// whatever the input, and IncInVal without a step leaves it alone.
void CurvedVal::SetConstant(double value)
{
    mInVal = 0.0;
    mTriggered = false;
    mDriver = nullptr;
    mCurveType = CURVE_LINEAR;
    mInMax = 0.0;
    mOutMin = value;
    mOutMax = value;
}

// Reads a leading 'b' and a flag digit, then comma-ended numbers, then the points. Without the 'b'
// there are no flags and only three numbers, so mInMax keeps its earlier value. As a flag digit,
// '#' sets nothing and '+' (8) turns on tangents.
void CurvedVal::ParseDataString(const std::string& text)
{
    mInIncrement = 0.0;
    mOutMin = 0.0;
    mOutMax = 1.0;
    mNoClamp = mKeepRunning = mOutputDrives = mHasTangents = mTimeDriven = false;

    const size_t end = text.size();
    const bool version1 = end > 0 && text[0] == 'b';
    size_t pos = 1;
    if (version1 && pos < end) {
        const int flags = CVCharToInt(text[pos]);
        mNoClamp = (flags & 1) != 0;
        mKeepRunning = (flags & 2) != 0;
        mOutputDrives = (flags & 4) != 0;
        mHasTangents = (flags & 8) != 0;
        mTimeDriven = (flags & 16) != 0;
        ++pos;
    }
    if (pos > end)
        pos = end;
    // With no comma there are neither numbers nor points, and the record held from an earlier text
    // stays in place.
    if (text.find(',', pos) == std::string::npos) {
        mHasTangents = true;
        return;
    }
    double* numbers[4] = {&mOutMin, &mOutMax, &mInIncrement, &mInMax};
    const int count = version1 ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        const size_t comma = text.find(',', pos);
        if (comma == std::string::npos)
            return;
        double value = 0.0;
        StringToDouble(text.substr(pos, comma - pos), &value);
        *numbers[i] = static_cast<float>(value);
        pos = comma + 1;
    }

    // The key holds just what shapes the record: the points, whether samples are clamped and
    // whether angles are read. Output range and input range are applied on evaluation and stay out
    // of it.
    const std::string points = text.substr(pos);
    std::string key;
    key.reserve(points.size() + 2);
    key += mNoClamp ? 'c' : '-';
    key += mHasTangents ? 't' : '-';
    key += points;
    CurveTableCache& cache = Cache();
    auto found = cache.mEntries.find(key);
    if (found != cache.mEntries.end()) {
        found->second.mLastUse = ++cache.mClock;
        mCurveData = std::static_pointer_cast<CurveCacheRecord>(found->second.mTable);
        return;
    }
    // This curve's old record no longer counts against the bound.
    mCurveData.reset();
    // Drops the least recently used entry, the one with the lowest clock value. This comes before
    // the live count is tested because letting a record go may lower that count.
    if (cache.mEntries.size() >= MAX_CACHED_CURVES) {
        auto oldest = cache.mEntries.begin();
        for (auto it = cache.mEntries.begin(); it != cache.mEntries.end(); ++it) {
            if (it->second.mLastUse < oldest->second.mLastUse)
                oldest = it;
        }
        cache.mEntries.erase(oldest);
    }
    if (cache.mLive->load() >= MAX_LIVE_CURVE_RECORDS)
        return;
    // The deleter shares ownership of the counter, so a record that outlives the cache can still
    // count itself out.
    std::shared_ptr<std::atomic<int>> live = cache.mLive;
    std::shared_ptr<CurveCacheRecord> made(new CurveCacheRecord(), [live](CurveCacheRecord* r) {
        delete r;
        --*live;
    });
    ++*live;
    CurveCacheRecord& record = *made;

    std::vector<DataPoint> list;
    float x = 0.0f;
    size_t i = 0;
    // Each point is a y digit, three angle digits if tangents are on, then the gap to the next x:
    // 0.1 per space plus a final digit worth up to 0.1. "~        ~~~#" gives (0, 1), (0.9, 1) and
    // (1, 0).
    while (i < points.size() && static_cast<int>(list.size()) < MAX_DATA_POINTS) {
        DataPoint point{x, CVCharToFloat(points[i]), 0.0f};
        ++i;
        if (mHasTangents) {
            point.mAngle = CVStrToAngle(points.substr(i, 3));
            i = i + 3 < points.size() ? i + 3 : points.size();
        }
        list.push_back(point);
        while (i < points.size() && points[i] == ' ') {
            x += 0.1f;
            ++i;
        }
        if (i < points.size()) {
            x += CVCharToFloat(points[i]) * 0.1f;
            ++i;
        }
        if (x > 1.0f)
            x = 1.0f;
    }
    GenerateTable(&list, record.mTable, TABLE_SIZE);
    // The Hermite form takes slopes, so angles pass through the tangent: 45 degrees is a slope of
    // 1.
    record.mHermite.mPoints.clear();
    for (const DataPoint& p : list)
        record.mHermite.mPoints.emplace_back(p.mX, p.mY, std::tan(DegToRad(p.mAngle)));
    record.mHermite.Rebuild();
    cache.mEntries[key] = CurveTableCache::Entry{made, ++cache.mClock};
    mCurveData = std::move(made);
}

// Samples a spline between neighbouring points, fills skipped entries linearly, extends the last y
// to the end and finally writes the points themselves. Entries before the first point stay 0, and
// a single point at x = 0 fills the whole table with its y.
void CurvedVal::GenerateTable(std::vector<DataPoint>* points, float* table, int size)
{
    if (!points || !table || size <= 0)
        return;
    for (int k = 0; k < size; ++k)
        table[k] = 0.0f;
    const std::vector<DataPoint>& list = *points;
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return;
    // Only spline samples are clamped, since the fit can overshoot between points; the points' own
    // values go in as given.
    auto put = [&](int k, float value, bool clamp) {
        if (k < 0 || k >= size)
            return;
        if (clamp && !mNoClamp)
            value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        table[k] = value;
    };

    if (n >= 2) {
        BSpline spline;
        for (const DataPoint& p : list)
            spline.AddPoint(p.mX, p.mY);
        spline.CalculateSpline();
        bool first = true;
        int last = 0;
        float lastY = 0.0f;
        for (int j = 1; j < n; ++j) {
            const int s = TableIndex(list[j - 1].mX, size);
            const int e = TableIndex(list[j].mX, size);
            // Points sharing an index leave no room for samples between them.
            if (e <= s)
                continue;
            for (int l = s; l <= e; ++l) {
                const float p = static_cast<float>(j - 1) + static_cast<float>(l - s) / static_cast<float>(e - s);
                const float y = spline.GetYPoint(p);
                // x is a spline too, so the entry hit need not be l. Samples that step backwards
                // or overshoot the segment's end are skipped to keep the entries in order.
                const int m = TableIndex(spline.GetXPoint(p), size);
                if (m < last || m > e)
                    continue;
                if (!first) {
                    // From entry 10 at 0.2 to entry 12 at 0.4, entry 11 becomes 0.3.
                    if (last + 1 < m) {
                        for (int k = last; k <= m; ++k) {
                            const float w = static_cast<float>(k - last) / static_cast<float>(m - last);
                            put(k, w * y + (1.0f - w) * lastY, true);
                        }
                    } else {
                        put(m, y, true);
                    }
                }
                last = m;
                lastY = y;
                first = false;
            }
        }
    }
    // Past the last point the curve holds its y.
    const int tail = TableIndex(list.back().mX, size);
    for (int k = (tail < 0 ? 0 : tail + 1); k < size; ++k)
        table[k] = list.back().mY;
    // Written last so that the curve meets its points exactly; where two share an entry, the later
    // one wins.
    for (const DataPoint& p : list)
        put(TableIndex(p.mX, size), p.mY, false);
}

double CurvedVal::GetOutVal(double in)
{
    switch (mCurveType) {
    case CURVE_LINEAR:
        if (mInMax == 0.0)
            return mOutMin;
        return mOutMin + in / mInMax * (mOutMax - mOutMin);
    case CURVE_SINE: {
        // Half a cosine wave: the output starts at mOutMin, is midway at half of mInMax and
        // arrives at mOutMax with no slope at either end.
        const double a = in / mInMax * 3.14159;
        return mOutMin + (1.0 - std::cos(a)) / 2.0 * (mOutMax - mOutMin);
    }
    case CURVE_DATA: {
        if (!mCurveData || mInMax == 0.0)
            return 0.0;
        float t = static_cast<float>(in / mInMax);
        if (t > 1.0f)
            t = 1.0f;
        // Below the table (or not a number): its start.
        if (!(t >= 0.0f))
            t = 0.0f;
        if (mHasTangents) {
            const double v = mCurveData->mHermite.Evaluate(t);
            double out = mOutMin + v * (mOutMax - mOutMin);
            if (!mNoClamp) {
                // The output range may run downwards, so the bounds are sorted before clamping.
                const double lo = mOutMin < mOutMax ? mOutMin : mOutMax;
                const double hi = mOutMin < mOutMax ? mOutMax : mOutMin;
                out = out < lo ? lo : (out > hi ? hi : out);
            }
            return out;
        }
        // t = 0.25 gives 2047.75, a blend of a quarter of entry 2047 and three quarters of entry
        // 2048. At t = 1 there is no next entry to blend with.
        const float f = t * static_cast<float>(TABLE_SIZE - 1);
        const int i = static_cast<int>(f);
        float v;
        if (i >= TABLE_SIZE - 1) {
            v = mCurveData->mTable[TABLE_SIZE - 1];
        } else {
            const float frac = f - static_cast<float>(i);
            v = mCurveData->mTable[i] * (1.0f - frac) + mCurveData->mTable[i + 1] * frac;
        }
        return mOutMin + static_cast<double>(v) * (mOutMax - mOutMin);
    }
    default: return mOutMin;
    }
}

// The driver's own flag decides whether its output or its input is passed on. Drivers may be
// chained, but the chain must come to an end.
double CurvedVal::GetInVal()
{
    if (mDriver && mDriver != this)
        return mDriver->mOutputDrives ? mDriver->GetOutVal() : mDriver->GetInVal();
    // With an increment of 0.01, 50 updates after SetCurve give 0.5; the input then stops at
    // mInMax.
    if (mTimeDriven && GetGameServices().HasUpdateCount()) {
        const double in = mInIncrement * static_cast<double>(AppUpdateCount() - mStartUpdateCnt);
        return in < mInMax ? in : mInMax;
    }
    return mInVal;
}

// Returns false only when clamping had to change the input. Wrapping counts as in range: with
// mInMax at 1, 1.25 becomes 0.25 and -0.25 becomes 0.75.
bool CurvedVal::CheckClamping()
{
    if (mMode == MODE_WRAP) {
        if ((mInVal < 0.0 || mInVal > mInMax) && mInMax != 0.0)
            mInVal = std::fmod(mInVal + mInMax, mInMax);
        return true;
    }
    if (mInVal < 0.0) {
        mInVal = 0.0;
        return false;
    }
    if (mInVal > mInMax) {
        mInVal = mInMax;
        return false;
    }
    return true;
}

bool CurvedVal::SetInVal(double in)
{
    mTriggered = false;
    mInVal = in;
    if (CheckClamping())
        return true;
    mTriggered = true;
    return false;
}

// The first step past an end returns false and sets mTriggered; later ones return mKeepRunning.
// SetInVal clears the mark again.
bool CurvedVal::IncInVal(double step)
{
    mInVal += step;
    if (CheckClamping())
        return true;
    if (!mTriggered) {
        mTriggered = true;
        return false;
    }
    return mKeepRunning;
}

bool CurvedVal::IncInVal()
{
    if (mCurveType == CURVE_LINEAR && mInMax == 0.0)
        return true;
    if (mInIncrement == 0.0)
        return false;
    return IncInVal(mInIncrement);
}

bool CurvedVal::HasBeenTriggered()
{
    // Exact comparison works for time-driven input because GetInVal returns mInMax itself once the
    // limit is reached.
    if (mTimeDriven)
        mTriggered = GetInVal() == mInMax;
    return mTriggered;
}

bool CurvedVal::IsFinished()
{
    // A newly set constant divides 0 by 0 here; the NaN fails the comparison, so it does not count
    // as finished.
    return GetInVal() / mInMax >= 1.0;
}

} // namespace Tando
