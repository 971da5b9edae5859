// Level files as the game reads them: the frame around the records, objects
// that come back as they were written (shared and riding movers, holes with
// exits, bricks rebuilt from their parameters), the same objects giving the
// same bytes, and damaged files refused with an error.

#include "tools/bundle/LevelFile.h"

#include "tools/bundle/LevelDesigns.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace ZindleBundle;
using namespace Tando;

namespace {

// Builds the level in a fresh kit on each call, so two calls share no objects and equal bytes must
// come from equal designs. The check is an EXPECT because gtest's ASSERT macros return without a
// value and can't be used in a function that returns one; a level that fails to build is reported
// and its bytes are still returned.
std::vector<uint8_t> DesignBytes(const std::string& name)
{
    LevelKit kit;
    EXPECT_TRUE(BuildLevel(name, &kit)) << name;
    return LevelFileBytes(kit.Objects());
}

TEST(LevelFile, FrameHoldsVersionVariantAndCount)
{
    LevelKit kit;
    kit.Peg(100, 200);
    kit.Peg(140, 200);
    std::vector<uint8_t> bytes = LevelFileBytes(kit.Objects());
    // Stops the test here if the file is shorter than nine bytes, since the copy below would
    // otherwise read past its end.
    ASSERT_GE(bytes.size(), 9u);
    // Four bytes of version, one of variant and four of count, lowest byte first: 86 is the
    // version, 1 the variant, and 2, 0, 0, 0 the two pegs above.
    const std::vector<uint8_t> head = {86, 0, 0, 0, 1, 2, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9), head);
}

TEST(LevelFile, ObjectsComeBackAsWritten)
{
    LevelKit kit;
    Ball* peg = kit.Peg(120, 250, 12);
    Brick* arc = kit.ArcBrick(325, 400, 100, 45, 26);
    MoverPlan wheel;
    wheel.mType = 3;
    wheel.mRadius = 50;
    wheel.mTime = 500;
    SmartPtr<Mover> base = kit.MakeMover(wheel, 325, 300);
    kit.Hub(base.get());
    MoverPlan still;
    still.mType = 0;
    // The rider gets the same base mover the hub was given, which sets up the sharing checked
    // after reading.
    SmartPtr<Mover> rider = kit.MakeMover(still, 340, 300, base.get());
    Ball* riding = kit.MovingPeg(rider.get());
    PhysObj* mark = kit.Hub(kit.MakeMover(still, 500, 150).get());
    kit.CatchHole(80, 480, 40, 30, true, mark);
    // Copied before the file is written, so the expected points stay as they were even if writing
    // touched the brick.
    std::vector<TandoVector2> arcPoints = arc->mPoints;

    ObjectList read;
    std::string error;
    ASSERT_TRUE(ReadLevelBytes(LevelFileBytes(kit.Objects()), &read, &error)) << error;
    ASSERT_EQ(read.size(), kit.Objects().size());
    // The iterator walks the objects in the order the kit calls above added them: peg, arc, hub,
    // riding peg, mark, hole. A call added or moved above needs the same change below.
    auto it = read.begin();
    Ball* peg2 = dynamic_cast<Ball*>(it->get());
    ASSERT_NE(peg2, nullptr);
    EXPECT_EQ(peg2->mX, peg->mX);
    EXPECT_EQ(peg2->mRadius, 12.0f);
    ASSERT_NE(peg2->mZidInfo, nullptr);
    EXPECT_TRUE(peg2->mZidInfo->mVariable);
    Brick* arc2 = dynamic_cast<Brick*>((++it)->get());
    ASSERT_NE(arc2, nullptr);
    ASSERT_EQ(arc2->mPoints.size(), arcPoints.size());
    for (size_t i = 0; i < arcPoints.size(); ++i)
        EXPECT_EQ(arc2->mPoints[i], arcPoints[i]);
    EXPECT_EQ(arc2->mCenterX, arc->mCenterX);
    PhysObj* hub = (++it)->get();
    Ball* riding2 = dynamic_cast<Ball*>((++it)->get());
    ASSERT_NE(riding2, nullptr);
    ASSERT_NE(riding2->mMover, nullptr);
    // The rider's mover rides the hub's: one mover, shared by reference.
    EXPECT_EQ(riding2->mMover->mBaseMover.get(), hub->mMover.get());
    EXPECT_EQ(riding2->mX, riding->mX);
    PhysObj* mark2 = (++it)->get();
    Hole* hole = dynamic_cast<Hole*>((++it)->get());
    ASSERT_NE(hole, nullptr);
    // Compares addresses: the exit must be the very object read just before the hole, not an equal
    // copy of it.
    EXPECT_EQ(hole->mExit.get(), mark2);
    EXPECT_TRUE(hole->mCircular);
}

TEST(LevelFile, EveryLevelReadsBackAndGivesTheSameBytesTwice)
{
    std::vector<std::string> names;
    for (const LevelEntry& e : LevelEntries())
        names.push_back(e.mFile);
    for (const std::string& name : HiddenLevels())
        names.push_back(name);
    for (const std::string& name : names) {
        std::vector<uint8_t> first = DesignBytes(name);
        // The second build starts from a new kit, so anything left over from the first, or any
        // unseeded randomness, would show as a difference.
        EXPECT_EQ(first, DesignBytes(name)) << name;
        ObjectList objects;
        std::string error;
        ASSERT_TRUE(ReadLevelBytes(first, &objects, &error)) << name << ": " << error;
        LevelKit kit;
        BuildLevel(name, &kit);
        EXPECT_EQ(objects.size(), kit.Objects().size()) << name;
        // Read and written again, a level keeps its bytes.
        EXPECT_EQ(LevelFileBytes(objects), first) << name;
    }
}

TEST(LevelFile, DamagedFilesAreRefused)
{
    std::vector<uint8_t> good = DesignBytes(LevelEntries().front().mFile);
    struct Case {
        const char* mName;
        std::vector<uint8_t> mBytes;
    };
    std::vector<uint8_t> newer = good;
    // One above the version 86 that the writer puts in the first byte.
    newer[0] = 87;
    std::vector<uint8_t> hugeCount = good;
    // Bytes 5 to 8 hold the count, lowest first, so FF FF FF 7F makes 2147483647, the largest
    // signed 32-bit value, with the records themselves unchanged.
    hugeCount[5] = hugeCount[6] = hugeCount[7] = 0xFF;
    hugeCount[8] = 0x7F;
    const Case cases[] = {
        {"empty", {}},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 3)},
        {"cut in the records", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"too new", newer},
        {"count past the end", hugeCount},
    };
    for (const Case& c : cases) {
        ObjectList objects;
        std::string error;
        EXPECT_FALSE(ReadLevelBytes(c.mBytes, &objects, &error)) << c.mName;
        EXPECT_FALSE(error.empty()) << c.mName;
        // Holds for the half-length file too: records read whole before the cut must not be handed
        // out.
        EXPECT_TRUE(objects.empty()) << c.mName;
    }
}

} // namespace
