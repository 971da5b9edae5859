// The counts a level object reads from a record and then steps: each is
// taken within what the game writes and refused past it, naming it, in a
// level file and in a saved game alike, the direct copy refuses what the
// stream copy does, and the steps the objects take hold at the top instead
// of overflowing.

#include "Galvor/Objects/ObjectCounters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/ObjectCopier.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "support/ObjectStreams.h"
#include "support/RecordRoundTrip.h"

using namespace Tando;

namespace {

using ObjList = std::list<SmartPtr<PhysObj>>;

const int32_t TOP = ObjectCounters::PLAY_MAX;
// Written in place of the count, then replaced in the bytes by the value
// under test: a record may carry what no writer writes. Within every
// count's bounds, and no sentinel, so that each record carries it.
const int32_t MARK = 987654;

struct CounterCase {
    const char* what;
    int32_t low;
    int32_t high;
    // A new object whose count stands at the value, the rest as a game
    // leaves it.
    std::function<SmartPtr<PhysObj>(int32_t)> make;
    int32_t (*get)(PhysObj&);
    // Where the object's own steps hold the count; none for a count the
    // rules step.
    std::optional<int32_t> held;
};

Ball& AsBall(PhysObj& obj)
{
    return static_cast<Ball&>(obj);
}

// A ball in flight with one count set.
std::function<SmartPtr<PhysObj>(int32_t)> FlyingBall(void (*set)(Ball&, int32_t))
{
    return [set](int32_t v) {
        SmartPtr<Ball> ball(new Ball(false));
        ball->SetPos(100.0f, 100.0f);
        ball->SetVelocity(1.0f, 0.5f);
        set(*ball, v);
        return SmartPtr<PhysObj>(ball.get());
    };
}

const CounterCase COUNTER_CASES[] = {
    {"ball's stop count", 0, TOP, FlyingBall([](Ball& b, int32_t v) { b.mBallStopCount = v; }),
     [](PhysObj& o) { return AsBall(o).mBallStopCount; }, TOP},
    // Past the record's top a roll count means none lately.
    {"ball's roll count", 0, 999999, FlyingBall([](Ball& b, int32_t v) { b.mUpdatesSinceRoll = v; }),
     [](PhysObj& o) { return AsBall(o).mUpdatesSinceRoll; }, 1000000},
    {"ball's rolling-hit timer", 0, TOP, FlyingBall([](Ball& b, int32_t v) { b.mRollHitTimer = v; }),
     [](PhysObj& o) { return AsBall(o).mRollHitTimer; }, std::nullopt},
    {"ball's rolling-hit count", 0, TOP, FlyingBall([](Ball& b, int32_t v) { b.mRollHitCount = v; }),
     [](PhysObj& o) { return AsBall(o).mRollHitCount; }, std::nullopt},
    {"ball's last rolling-hit tick", -1000, TOP, FlyingBall([](Ball& b, int32_t v) { b.mLastRollHitTick = v; }),
     [](PhysObj& o) { return AsBall(o).mLastRollHitTick; }, std::nullopt},
    {"ball's free-ball touch tick", 0, TOP, FlyingBall([](Ball& b, int32_t v) { b.mFreeBallTouchTick = v; }),
     [](PhysObj& o) { return AsBall(o).mFreeBallTouchTick; }, std::nullopt},
    {"ball's free-ball touches", 0, TOP, FlyingBall([](Ball& b, int32_t v) {
         b.mFreeBallTouchTick = 5;
         b.mFreeBallTouches = v;
     }),
     [](PhysObj& o) { return AsBall(o).mFreeBallTouches; }, std::nullopt},
    {"ball's wall touch tick", 0, TOP, FlyingBall([](Ball& b, int32_t v) { b.mWallTouchTick = v; }),
     [](PhysObj& o) { return AsBall(o).mWallTouchTick; }, std::nullopt},
    {"ball's wall touches", 0, TOP, FlyingBall([](Ball& b, int32_t v) { b.mWallTouches = v; }),
     [](PhysObj& o) { return AsBall(o).mWallTouches; }, std::nullopt},
    {"hat follower's age", 0, TOP, FlyingBall([](Ball& b, int32_t v) {
         b.mIsHatFollower = true;
         b.mMoveUpdateCnt = v;
     }),
     [](PhysObj& o) { return o.mMoveUpdateCnt; }, TOP},
    // A height in board units below the mark of none; the rules subtract it
    // from the board's height.
    {"ball's least height since the free-ball touch", -10000, 10000, FlyingBall([](Ball& b, int32_t v) {
         b.mFreeBallTouchTick = 5;
         b.mMinYSinceFreeBall = v;
     }),
     [](PhysObj& o) { return AsBall(o).mMinYSinceFreeBall; }, std::nullopt},
    {"hole's width", -10000, 10000,
     [](int32_t v) {
         SmartPtr<Hole> hole(new Hole());
         hole->mWidth = v;
         return SmartPtr<PhysObj>(hole.get());
     },
     [](PhysObj& o) { return static_cast<Hole&>(o).mWidth; }, std::nullopt},
    {"hole's height", -10000, 10000,
     [](int32_t v) {
         SmartPtr<Hole> hole(new Hole());
         hole->mHeight = v;
         return SmartPtr<PhysObj>(hole.get());
     },
     [](PhysObj& o) { return static_cast<Hole&>(o).mHeight; }, std::nullopt},
    {"launcher's update count", 0, TOP,
     [](int32_t v) {
         SmartPtr<Gun> gun(new Gun());
         gun->mUpdateCnt = v;
         return SmartPtr<PhysObj>(gun.get());
     },
     [](PhysObj& o) { return static_cast<Gun&>(o).mUpdateCnt; }, TOP},
};

std::vector<uint8_t> LittleEndian(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// The record with the one count the mark stands for set to the value.
std::vector<uint8_t> WithCount(std::vector<uint8_t> bytes, int32_t value)
{
    const std::vector<uint8_t> mark = LittleEndian(MARK);
    auto at = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
    EXPECT_NE(at, bytes.end());
    EXPECT_EQ(std::search(at + 1, bytes.end(), mark.begin(), mark.end()), bytes.end());
    if (at != bytes.end()) {
        const std::vector<uint8_t> v = LittleEndian(value);
        std::copy(v.begin(), v.end(), at);
    }
    return bytes;
}

// The search's two roads to a copy, and whether each refused.
bool DirectCopyRefused(const SmartPtr<PhysObj>& obj)
{
    const ObjList from{obj};
    ObjList to;
    try {
        ObjectCopier().Copy(from, to);
    } catch (const DataReaderException&) {
        return true;
    }
    return false;
}

bool StreamCopyRefused(const SmartPtr<PhysObj>& obj)
{
    ObjList from{obj};
    const ObjectTest::StreamFlags copyRecord{3, true};
    const auto bytes = ObjectTest::WriteStream(
        [&](DataSync& sync) {
            DataSync_SyncSTLListImplSimple(sync, from, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
        },
        ObjectTest::CURRENT_VERSION, copyRecord);
    ObjList to;
    try {
        ObjectTest::ReadStream(
            bytes,
            [&](DataSync& sync) {
                DataSync_SyncSTLListImplSimple(sync, to, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
            },
            ObjectTest::CURRENT_VERSION, copyRecord);
    } catch (const DataReaderException&) {
        return true;
    }
    return false;
}

class ObjectCountersTest : public ::testing::Test {
protected:
    void SetUp() override { GetGameServices().RestartSortIds(); }
};

TEST_F(ObjectCountersTest, ACountPastWhatTheGameWritesIsRefused)
{
    for (const CounterCase& c : COUNTER_CASES) {
        // A level file's record and a saved game's.
        for (int syncType : {1, 0}) {
            const std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*c.make(MARK), syncType);
            for (int32_t v : {c.low - 1, c.low, c.high, c.high + 1}) {
                SCOPED_TRACE(std::string(c.what) + " " + std::to_string(v) + " sync type " + std::to_string(syncType));
                const std::vector<uint8_t> damaged = WithCount(bytes, v);
                SmartPtr<PhysObj> read(PhysObj::ClassFactory(c.make(MARK)->GetClass()));
                if (v < c.low || v > c.high) {
                    std::wstring refusal;
                    try {
                        ObjectTest::ReadRecord(*read, damaged, 86, syncType);
                    } catch (const DataReaderException& e) {
                        refusal = e.GetMessage();
                    }
                    EXPECT_EQ(refusal, L"Object record out of range: " + std::wstring(c.what, c.what + strlen(c.what)));
                } else {
                    EXPECT_EQ(ObjectTest::ReadRecord(*read, damaged, 86, syncType), damaged.size());
                    EXPECT_EQ(c.get(*read), v);
                }
            }
        }
    }
}

TEST_F(ObjectCountersTest, TheDirectCopyRefusesWhatTheStreamCopyRefuses)
{
    for (const CounterCase& c : COUNTER_CASES) {
        // The launcher has no direct copy: the search copies it through the
        // stream.
        if (c.make(0)->GetClass() == PHYSOBJ_CLASS_GUN)
            continue;
        for (int32_t v : {c.low - 1, c.low, c.high, c.high + 1}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(v));
            const SmartPtr<PhysObj> obj = c.make(v);
            const bool refused = StreamCopyRefused(obj);
            EXPECT_EQ(DirectCopyRefused(obj), refused);
            // Past the top a roll count is written as none: only the two
            // roads' agreement is asked there.
            if (v != c.high + 1) {
                EXPECT_EQ(refused, v < c.low);
            }
        }
    }
}

TEST_F(ObjectCountersTest, StepsFromTheTopHoldThere)
{
    // The counts the objects step themselves, read at the largest the game
    // writes, then stepped.
    for (const CounterCase& c : COUNTER_CASES) {
        if (!c.held)
            continue;
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = WithCount(ObjectTest::WriteRecord(*c.make(MARK)), c.high);
        SmartPtr<PhysObj> read(PhysObj::ClassFactory(c.make(MARK)->GetClass()));
        ObjectTest::ReadRecord(*read, bytes);
        for (int i = 0; i < 3; ++i)
            read->Update();
        EXPECT_EQ(c.get(*read), *c.held);
    }
}

} // namespace
