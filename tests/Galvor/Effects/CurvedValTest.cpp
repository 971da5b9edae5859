// Curve values: the curve text's digits, versions and flags, the output of
// each curve type, stepping in clamp and wrap mode, drivers, and the shared
// cache of tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Galvor/Effects/CurvedVal.h"
#include "Galvor/Foundation/CurveTableCache.h"
#include "Galvor/Foundation/GameServices.h"

using namespace Tando;

namespace {

// A point string from (x step in tenths, y digit) pairs: the step is made
// of spaces, so x lands on whole tenths.
std::string Points(std::initializer_list<std::pair<int, char>> points)
{
    std::string s;
    bool first = true;
    for (const auto& p : points) {
        if (!first)
            s += std::string(static_cast<size_t>(p.first), ' ') + "#";
        s += p.second;
        first = false;
    }
    return s;
}

// The cached record of a point string read without flags, or with tangents.
const CurvedVal::CurveCacheRecord* RecordOf(const std::string& pointString, bool tangents = false)
{
    const auto& entries = CurvedVal::Cache().mEntries;
    auto it = entries.find(std::string("-") + (tangents ? "t" : "-") + pointString);
    return it == entries.end() ? nullptr : static_cast<const CurvedVal::CurveCacheRecord*>(it->second.mTable.get());
}

} // namespace

TEST(CurvedValTest, DigitsAndAngles)
{
    struct Row {
        char c;
        int value;
    } rows[] = {{'#', 0}, {'$', 1}, {'A', 30}, {'[', 56}, {']', 57}, {'~', 90}};
    for (const Row& r : rows) {
        EXPECT_EQ(CVCharToInt(r.c), r.value) << r.c;
        EXPECT_FLOAT_EQ(CVCharToFloat(r.c), static_cast<float>(r.value) / 90.0f) << r.c;
    }
    EXPECT_FLOAT_EQ(CVStrToAngle("###"), 0.0f);
    // '5' is 18: 18 x 8100 of 729000 steps is a fifth of the circle.
    EXPECT_FLOAT_EQ(CVStrToAngle("5##"), 72.0f);
    EXPECT_FLOAT_EQ(CVStrToAngle("#$#"), 90.0f * 360.0f / 729000.0f);
}

TEST(CurvedValTest, DefaultsAreASineEaseOverZeroToOne)
{
    CurvedVal c;
    EXPECT_EQ(c.mCurveType, CurvedVal::CURVE_SINE);
    EXPECT_DOUBLE_EQ(c.GetOutVal(0.0), 0.0);
    EXPECT_NEAR(c.GetOutVal(0.5), 0.5, 1e-6);
    EXPECT_NEAR(c.GetOutVal(1.0), 1.0, 1e-6);
    EXPECT_FALSE(c.IsLinear());
}

TEST(CurvedValTest, VersionsReadTheirNumbersAndFlags)
{
    const std::string pts = Points({{0, '#'}, {10, '~'}});
    struct Row {
        std::string text;
        double outMin, outMax, inc, inMax;
        bool noClamp, keepRunning, outputDrives, tangents, timeDriven;
    } rows[] = {
        // Version 0 keeps the previous input range end (1 for a fresh curve).
        {"a-2,3.5,0.25," + pts, -2.0, 3.5, 0.25, 1.0, false, false, false, false, false},
        // Any first character other than "b" is version 0.
        {"z1,2,0.5," + pts, 1.0, 2.0, 0.5, 1.0, false, false, false, false, false},
        {"b#0,10,0.1,4," + pts, 0.0, 10.0, static_cast<float>(0.1), 4.0, false, false, false, false, false},
        {"b$0,1,0,1," + pts, 0, 1, 0, 1, true, false, false, false, false},
        {"b%0,1,0,1," + pts, 0, 1, 0, 1, false, true, false, false, false},
        {"b'0,1,0,1," + pts, 0, 1, 0, 1, false, false, true, false, false},
        {"b+0,1,0,1,#####~~~~~~~~", 0, 1, 0, 1, false, false, false, true, false},
        {"b30,1,0,1," + pts, 0, 1, 0, 1, false, false, false, false, true},
        // Not a plain decimal: 0.
        {"ax,1e3,2," + pts, 0.0, 0.0, 2.0, 1.0, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        CurvedVal c;
        c.SetCurve(r.text);
        EXPECT_EQ(c.mCurveType, CurvedVal::CURVE_DATA) << r.text;
        EXPECT_DOUBLE_EQ(c.mOutMin, r.outMin) << r.text;
        EXPECT_DOUBLE_EQ(c.mOutMax, r.outMax) << r.text;
        EXPECT_DOUBLE_EQ(c.mInIncrement, r.inc) << r.text;
        EXPECT_DOUBLE_EQ(c.mInMax, r.inMax) << r.text;
        EXPECT_EQ(c.mNoClamp, r.noClamp) << r.text;
        EXPECT_EQ(c.mKeepRunning, r.keepRunning) << r.text;
        EXPECT_EQ(c.mOutputDrives, r.outputDrives) << r.text;
        EXPECT_EQ(c.mHasTangents, r.tangents) << r.text;
        EXPECT_EQ(c.mTimeDriven, r.timeDriven) << r.text;
        EXPECT_NE(c.mCurveData, nullptr) << r.text;
    }
}

TEST(CurvedValTest, NumbersRoundToSinglePrecision)
{
    CurvedVal c;
    c.SetCurve("a0,0.1,0.3,#");
    EXPECT_EQ(c.mOutMax, static_cast<double>(0.1f));
    EXPECT_EQ(c.mInIncrement, static_cast<double>(0.3f));
}

TEST(CurvedValTest, TextWithoutCommaHasNoRecordOrKeepsTheEarlierOne)
{
    CurvedVal fresh;
    fresh.SetCurve("b#");
    EXPECT_TRUE(fresh.mHasTangents);
    EXPECT_EQ(fresh.mCurveData, nullptr);
    EXPECT_EQ(fresh.GetOutVal(0.5), 0.0);

    CurvedVal earlier;
    earlier.SetCurve("a0,1,0," + Points({{0, '#'}, {10, '~'}}));
    const CurvedVal::CurveCacheRecord* record = earlier.mCurveData.get();
    earlier.SetCurve("");
    EXPECT_EQ(earlier.mCurveData.get(), record);
    EXPECT_TRUE(earlier.mHasTangents);
    // Read through the Hermite curve now: zero slopes, through both points.
    EXPECT_NEAR(earlier.GetOutVal(0.0), 0.0, 1e-6);
    EXPECT_NEAR(earlier.GetOutVal(1.0), 1.0, 1e-6);

    // A later number without its comma stops the parse with the old table.
    CurvedVal partial;
    partial.SetCurve("a0,1,0," + Points({{0, '#'}, {10, '~'}}));
    partial.SetCurve("a5,6");
    EXPECT_EQ(partial.mCurveData.get(), record);
    EXPECT_DOUBLE_EQ(partial.mOutMin, 5.0);
    EXPECT_DOUBLE_EQ(partial.mOutMax, 1.0);
}

TEST(CurvedValTest, PointStringSteps)
{
    // Spaces add a tenth each; a step digit adds its value / 90 of a tenth;
    // "#" adds nothing, so two points share one x; x stops at 1.
    const std::string pts = "#   #$#~" + std::string(30, ' ') + "#M";
    CurvedVal c;
    c.SetCurve("a0,1,0," + pts);
    const CurvedVal::CurveCacheRecord* r = RecordOf(pts);
    ASSERT_NE(r, nullptr);
    const auto& p = r->mHermite.mPoints;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_FLOAT_EQ(p[0].mX, 0.0f);
    EXPECT_NEAR(p[1].mX, 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(p[1].mY, 1.0f / 90.0f);
    EXPECT_FLOAT_EQ(p[2].mX, p[1].mX);
    EXPECT_FLOAT_EQ(p[2].mY, 1.0f);
    EXPECT_FLOAT_EQ(p[3].mX, 1.0f);
    EXPECT_FLOAT_EQ(p[3].mY, 42.0f / 90.0f);
}

TEST(CurvedValTest, TangentsAreReadPerPointAsSlopes)
{
    // Version 1, tangent flag (8 = '+'); "5##" is 72 degrees.
    const std::string pts = "#5##" + std::string(10, ' ') + "#~###";
    CurvedVal c;
    c.SetCurve("b+0,1,0,1," + pts);
    const CurvedVal::CurveCacheRecord* r = RecordOf(pts, true);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->mHermite.mPoints.size(), 2u);
    EXPECT_NEAR(r->mHermite.mPoints[0].mSlope, std::tan(72.0f * 3.14159274f / 180.0f), 1e-4);
    EXPECT_FLOAT_EQ(r->mHermite.mPoints[1].mSlope, 0.0f);
}

TEST(CurvedValTest, RecordsAreSharedByPointsReadTheSameWay)
{
    const std::string pts = Points({{0, '#'}, {5, 'Z'}, {5, '7'}});
    CurvedVal a;
    CurvedVal b;
    a.SetCurve("a0,1,0," + pts);
    b.SetCurve("b#-4,9,0.5,3," + pts);
    EXPECT_EQ(a.mCurveData, b.mCurveData);
    // The flags that shape the table make records of their own: the
    // tangent flag reads the points differently, no-clamp leaves the
    // table's overshoot.
    CurvedVal t;
    t.SetCurve("b+0,1,0,1," + pts);
    EXPECT_NE(t.mCurveData, a.mCurveData);
    CurvedVal n;
    n.SetCurve("b$0,1,0,1," + pts);
    EXPECT_NE(n.mCurveData, a.mCurveData);
    EXPECT_NE(n.mCurveData, t.mCurveData);
    CurvedVal again;
    again.SetCurve("b$5,6,0,1," + pts);
    EXPECT_EQ(again.mCurveData, n.mCurveData);
}

TEST(CurvedValTest, ACurvesValuesDoNotDependOnWhatWasReadBefore)
{
    // A curve that overshoots between its points: clamped, the table stays
    // within 0 .. 1; not clamped, it goes beyond. Each reads the same
    // whichever of the two texts the session met first.
    const std::string pts = Points({{0, '#'}, {1, '~'}, {1, '~'}, {8, '#'}});
    const std::string clamped = "b#0,1,0,1," + pts;
    const std::string unclamped = "b$0,1,0,1," + pts;
    auto valuesOf = [](const std::string& text) {
        CurvedVal c;
        c.SetCurve(text);
        std::vector<double> out;
        for (int i = 0; i <= 100; ++i)
            out.push_back(c.GetOutVal(i / 100.0));
        return out;
    };
    CurvedVal::Cache().mEntries.clear();
    const std::vector<double> clampedFirst = valuesOf(clamped);
    const std::vector<double> unclampedSecond = valuesOf(unclamped);
    CurvedVal::Cache().mEntries.clear();
    const std::vector<double> unclampedFirst = valuesOf(unclamped);
    const std::vector<double> clampedSecond = valuesOf(clamped);
    EXPECT_EQ(clampedFirst, clampedSecond);
    EXPECT_EQ(unclampedFirst, unclampedSecond);
    EXPECT_NE(clampedFirst, unclampedFirst);
    EXPECT_LE(*std::max_element(clampedFirst.begin(), clampedFirst.end()), 1.0);
    EXPECT_GT(*std::max_element(unclampedFirst.begin(), unclampedFirst.end()), 1.05);

    // The tangent flag the same way: read with tangents, the points carry
    // their angles.
    const std::string tangentPts = "#5##" + std::string(10, ' ') + "#~###";
    CurvedVal::Cache().mEntries.clear();
    CurvedVal plain;
    plain.SetCurve("b#0,1,0,1," + tangentPts);
    CurvedVal withTangents;
    withTangents.SetCurve("b+0,1,0,1," + tangentPts);
    ASSERT_EQ(withTangents.mCurveData->mHermite.mPoints.size(), 2u);
    EXPECT_GT(withTangents.mCurveData->mHermite.mPoints[0].mSlope, 3.0f);
}

TEST(CurvedValTest, TheCacheIsBoundedAndItsRecordsLiveWithTheirCurves)
{
    CurvedVal::Cache().mEntries.clear();
    CurvedVal first;
    first.SetCurve("a0,1,0," + Points({{0, '#'}, {10, '~'}}));
    const double before = first.GetOutVal(0.5);
    // Many distinct curves: the cache keeps at most its bound.
    for (int i = 0; i < 3 * static_cast<int>(CurvedVal::MAX_CACHED_CURVES); ++i) {
        CurvedVal c;
        c.SetCurve("a0,1,0," + Points({{0, static_cast<char>('#' + i % 90)}, {1 + i / 90, '~'}}));
        EXPECT_LE(CurvedVal::Cache().mEntries.size(), CurvedVal::MAX_CACHED_CURVES);
    }
    EXPECT_EQ(CurvedVal::Cache().mEntries.size(), CurvedVal::MAX_CACHED_CURVES);
    // The first record left the cache but not its curve.
    EXPECT_EQ(RecordOf(Points({{0, '#'}, {10, '~'}})), nullptr);
    EXPECT_EQ(first.GetOutVal(0.5), before);
    // A record in use again is kept over older ones.
    CurvedVal kept;
    kept.SetCurve("a0,1,0," + Points({{0, '$'}, {1, '~'}}));
    const CurvedVal::CurveCacheRecord* record = kept.mCurveData.get();
    for (int i = 0; i < static_cast<int>(CurvedVal::MAX_CACHED_CURVES) - 1; ++i) {
        CurvedVal c;
        c.SetCurve("a0,1,0," + Points({{0, static_cast<char>('#' + i % 90)}, {20, '~'}}));
    }
    EXPECT_EQ(RecordOf(Points({{0, '$'}, {1, '~'}})), record);
}

TEST(CurvedValTest, RecordsAliveAtOnceAreBounded)
{
    // Curves of distinct points held at once, as a file of many emitters
    // would hold them: tables stop at the bound, and the curves beyond it
    // yield 0 until a record is let go.
    CurvedVal::Cache().mEntries.clear();
    auto text = [](int i) { return "a0,1,0," + Points({{0, static_cast<char>('#' + i % 90)}, {1 + i / 90, '~'}}); };
    std::vector<CurvedVal> held(static_cast<size_t>(CurvedVal::MAX_LIVE_CURVE_RECORDS) + 10);
    int made = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        held[i].SetCurve(text(static_cast<int>(i)));
        made += held[i].mCurveData ? 1 : 0;
        EXPECT_LE(CurvedVal::GetLiveCurveRecords(), CurvedVal::MAX_LIVE_CURVE_RECORDS);
    }
    EXPECT_EQ(CurvedVal::GetLiveCurveRecords(), CurvedVal::MAX_LIVE_CURVE_RECORDS);
    EXPECT_LT(made, static_cast<int>(held.size()));
    EXPECT_EQ(held.back().mCurveData, nullptr);
    EXPECT_EQ(held.back().GetOutVal(1.0), 0.0);
    // A curve whose record is cached still shares it.
    CurvedVal same;
    same.SetCurve(text(made - 1));
    EXPECT_EQ(same.mCurveData, held[static_cast<size_t>(made) - 1].mCurveData);
    held.clear();
    CurvedVal::Cache().mEntries.clear();
    CurvedVal again;
    again.SetCurve(text(0));
    ASSERT_NE(again.mCurveData, nullptr);
    EXPECT_NEAR(again.GetOutVal(1.0), 1.0, 1e-6);
}

// The tables belong to the game's services: curves read under other
// services make and count their own, and a record outlives the services it
// was cached in while a curve holds it.
TEST(CurvedValTest, EachGamesServicesKeepTheirOwnTables)
{
    const std::string text = "a0,1,0," + Points({{0, '#'}, {10, '~'}});
    CurvedVal mine;
    mine.SetCurve(text);
    ASSERT_NE(mine.mCurveData, nullptr);
    const int liveBefore = CurvedVal::GetLiveCurveRecords();
    CurvedVal theirs;
    {
        GameServices other;
        const GameServices* saved = GameServices::Install(&other);
        EXPECT_EQ(CurvedVal::GetLiveCurveRecords(), 0);
        theirs.SetCurve(text);
        ASSERT_NE(theirs.mCurveData, nullptr);
        EXPECT_NE(theirs.mCurveData, mine.mCurveData);
        EXPECT_EQ(CurvedVal::Cache().mEntries.size(), 1u);
        EXPECT_EQ(CurvedVal::GetLiveCurveRecords(), 1);
        CurvedVal same;
        same.SetCurve(text);
        EXPECT_EQ(same.mCurveData, theirs.mCurveData);
        GameServices::Install(saved);
    }
    EXPECT_EQ(CurvedVal::GetLiveCurveRecords(), liveBefore);
    EXPECT_EQ(theirs.GetOutVal(0.5), mine.GetOutVal(0.5));
    theirs.mCurveData.reset(); // its count has gone with its services
}

TEST(CurvedValTest, DataCurveOutputFromTable)
{
    // Two points (0, 0) and (1, 1): both coordinates are the same cubic of
    // the parameter, so the table is the straight line.
    CurvedVal c;
    c.SetCurve("a10,20,0," + Points({{0, '#'}, {10, '~'}}));
    c.mInMax = 2.0;
    EXPECT_NEAR(c.GetOutVal(0.0), 10.0, 1e-4);
    EXPECT_NEAR(c.GetOutVal(1.0), 15.0, 1e-2);
    EXPECT_NEAR(c.GetOutVal(2.0), 20.0, 1e-4);
    // Past the end holds the end; a negative input reads as the start.
    EXPECT_NEAR(c.GetOutVal(7.0), 20.0, 1e-4);
    EXPECT_NEAR(c.GetOutVal(-3.0), 10.0, 1e-4);
    c.mInMax = 0.0;
    EXPECT_EQ(c.GetOutVal(1.0), 0.0);
}

TEST(CurvedValTest, HermiteOutputIsClampedUnlessFlagged)
{
    // A steep start slope overshoots the output range.
    // '8' is 21: 84 degrees.
    const std::string pts = "#8##" + std::string(10, ' ') + "#~###";
    CurvedVal clamped;
    clamped.SetCurve("b+0,1,0,1," + pts);
    CurvedVal loose;
    loose.SetCurve("b,0,1,0,1," + pts); // ',' is 9: tangents and no clamp
    ASSERT_TRUE(loose.mNoClamp && loose.mHasTangents);
    EXPECT_GT(loose.GetOutVal(0.7), 1.0);
    EXPECT_DOUBLE_EQ(clamped.GetOutVal(0.7), 1.0);
    // Reversed range: still clamped to the larger and smaller ends.
    clamped.mOutMin = 5.0;
    clamped.mOutMax = 3.0;
    EXPECT_DOUBLE_EQ(clamped.GetOutVal(0.7), 3.0);
}

TEST(CurvedValTest, ConstantsAndLinearCurves)
{
    CurvedVal c;
    c = 2.5;
    EXPECT_TRUE(c.IsLinear());
    EXPECT_DOUBLE_EQ(c.GetOutVal(0.0), 2.5);
    EXPECT_DOUBLE_EQ(c.GetOutVal(99.0), 2.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(c), 2.5);
    // A constant always steps on; a non-constant curve with no step stops.
    EXPECT_TRUE(c.IncInVal());
    CurvedVal zero;
    zero.SetCurve("a0,1,0,#");
    EXPECT_FALSE(zero.IncInVal());

    CurvedVal line;
    line.mCurveType = CurvedVal::CURVE_LINEAR;
    line.mOutMin = 2.0;
    line.mOutMax = 6.0;
    line.mInMax = 4.0;
    EXPECT_DOUBLE_EQ(line.GetOutVal(1.0), 3.0);
    line.mCurveType = 99;
    EXPECT_DOUBLE_EQ(line.GetOutVal(1.0), 2.0);
}

TEST(CurvedValTest, ClampModeStepsPastTheEndOnce)
{
    struct Row {
        const char* text;
        bool keepRunning;
    } rows[] = {{"b#0,1,0.4,1,#", false}, {"b%0,1,0.4,1,#", true}};
    for (const Row& r : rows) {
        CurvedVal c;
        c.SetCurve(r.text);
        EXPECT_TRUE(c.IncInVal());
        EXPECT_TRUE(c.IncInVal());
        EXPECT_FALSE(c.HasBeenTriggered());
        EXPECT_FALSE(c.IncInVal()) << r.text;
        EXPECT_TRUE(c.HasBeenTriggered());
        EXPECT_DOUBLE_EQ(c.mInVal, 1.0);
        EXPECT_EQ(c.IncInVal(), r.keepRunning) << r.text;
        EXPECT_EQ(c.IncInVal(), r.keepRunning) << r.text;
        EXPECT_DOUBLE_EQ(c.mInVal, 1.0);
        EXPECT_TRUE(c.IsFinished());
    }
    CurvedVal c;
    EXPECT_FALSE(c.SetInVal(-1.0));
    EXPECT_DOUBLE_EQ(c.mInVal, 0.0);
    EXPECT_TRUE(c.mTriggered);
    EXPECT_TRUE(c.SetInVal(1.0)); // an end is in range
    EXPECT_FALSE(c.mTriggered);
}

TEST(CurvedValTest, WrapModeFoldsTheInputBack)
{
    CurvedVal c;
    c.SetCurve("b#0,1,0.75,2,#");
    c.SetMode(CurvedVal::MODE_WRAP);
    EXPECT_TRUE(c.IncInVal());
    EXPECT_TRUE(c.IncInVal());
    EXPECT_TRUE(c.IncInVal()); // 2.25 wraps to 0.25
    EXPECT_NEAR(c.mInVal, 0.25, 1e-9);
    EXPECT_TRUE(c.SetInVal(-0.5));
    EXPECT_NEAR(c.mInVal, 1.5, 1e-9);
    EXPECT_FALSE(c.mTriggered);
}

TEST(CurvedValTest, DriverGivesItsInputOrItsOutput)
{
    CurvedVal driver;
    driver.SetCurve("b#0,10,0,1,#" + std::string(10, ' ') + "#~");
    driver.SetInVal(0.5);
    CurvedVal follower;
    follower.SetCurve("a0,1,0,#", &driver);
    EXPECT_DOUBLE_EQ(follower.GetInVal(), 0.5);
    driver.mOutputDrives = true;
    EXPECT_NEAR(follower.GetInVal(), 5.0, 1e-2);
    follower.SetConstant(1.0);
    EXPECT_EQ(follower.mDriver, nullptr);
}

TEST(CurvedValTest, KeptTextIsTheLastSet)
{
    CurvedVal c;
    c.SetCurve("a0,1,0,#");
    EXPECT_TRUE(c.mCurveText.empty());
    c.mKeepCurveText = true;
    c.SetCurve("a0,2,0,$");
    EXPECT_EQ(c.mCurveText, "a0,2,0,$");
}

TEST(CurvedValTest, LongPointStringsAreCutAtTheLimit)
{
    const std::string pts(1000, '~');
    CurvedVal c;
    c.SetCurve("a0,1,0," + pts);
    ASSERT_NE(c.mCurveData, nullptr);
    EXPECT_EQ(static_cast<int>(c.mCurveData->mHermite.mPoints.size()), CurvedVal::MAX_DATA_POINTS);
}
