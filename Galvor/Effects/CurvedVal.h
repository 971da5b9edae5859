#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Galvor/Effects/TandoMathHermite.h"

namespace Tando {

struct CurveTableCache;

// A value that follows a curve: a constant, a sine ease, or a data curve
// read from a compact curve text. The input runs over 0 .. mInMax and is
// stepped by the owner, driven by another curve, or follows the
// application's update count. Data curves are sampled once into a table
// shared by every curve with the same points read the same way.
class CurvedVal {
public:
    struct DataPoint {
        float mX;
        float mY;
        // Degrees; 0 when the curve has no tangents.
        float mAngle;
    };

    static constexpr int TABLE_SIZE = 8192;
    // A point string is read up to this many points; the fit is a dense
    // solve, so a level cannot make it take seconds.
    static constexpr int MAX_DATA_POINTS = 128;

    struct CurveCacheRecord {
        float mTable[TABLE_SIZE];
        TandoMathHermite mHermite;
    };
    // The most records the cache keeps; a record it lets go lives on while
    // a curve holds it.
    static constexpr size_t MAX_CACHED_CURVES = 64;
    // The most records alive at once, cached or held (32 KB each): a file of
    // many distinct curves cannot take more. A curve read beyond it has no
    // table and yields 0.
    static constexpr int MAX_LIVE_CURVE_RECORDS = 256;
    // Of the game's services' cache.
    static int GetLiveCurveRecords();
    // The game's services' cache of records.
    static CurveTableCache& Cache();

    enum CurveType { CURVE_LINEAR = 1, CURVE_SINE = 4, CURVE_DATA = 6 };
    enum RangeMode { MODE_CLAMP = 0, MODE_WRAP = 1 };

    CurvedVal() {}

    void SetCurve(const std::string& text, CurvedVal* driver = nullptr);
    void SetConstant(double value);
    CurvedVal& operator=(const double& value)
    {
        SetConstant(value);
        return *this;
    }
    void SetMode(int mode) { mMode = mode; }
    bool IsLinear() const { return mCurveType == CURVE_LINEAR; }

    double GetInVal();
    double GetOutVal(double in);
    double GetOutVal() { return GetOutVal(GetInVal()); }
    operator double() { return GetOutVal(); }

    bool SetInVal(double in);
    bool IncInVal(double step);
    bool IncInVal();
    bool CheckClamping();
    bool HasBeenTriggered();
    bool IsFinished();

    // Fills table[0 .. size - 1] with a smooth curve through the points.
    void GenerateTable(std::vector<DataPoint>* points, float* table, int size);

    bool mKeepCurveText = false;
    std::string mCurveText;
    int mMode = MODE_CLAMP;
    int mCurveType = CURVE_SINE;
    double mInIncrement = 0.0;
    double mOutMin = 0.0;
    double mOutMax = 1.0;
    int mStartUpdateCnt = 0;
    CurvedVal* mDriver = nullptr; // not owned
    std::shared_ptr<CurveCacheRecord> mCurveData;
    double mInMax = 1.0;
    bool mNoClamp = false;
    bool mKeepRunning = false;
    bool mOutputDrives = false;
    bool mTriggered = false;
    bool mHasTangents = false;
    bool mTimeDriven = false;
    double mInVal = 0.0;

private:
    void ParseDataString(const std::string& text);
};

// The curve text's digits: a character's value is its code - 35, one less
// above '['; '#' is 0 and '~' is 90.
int CVCharToInt(char c);
float CVCharToFloat(char c);
// Three digits as an angle in degrees: 0 .. 360 over 729000 steps.
float CVStrToAngle(const std::string& digits);

} // namespace Tando
