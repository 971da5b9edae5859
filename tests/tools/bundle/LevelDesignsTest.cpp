// The level designs: the catalogue's shape (23 stages of 5 in two packs),
// unique names, every level placed by the rules of play, enough zids for the
// rules' goal pegs, each level a layout of its own, each kind of object used
// somewhere, and the shared base level the rules look their special objects
// up in.

#include "tools/bundle/LevelDesigns.h"

#include "tools/bundle/LevelCheck.h"
#include "tools/bundle/LevelFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace ZindleBundle;
using namespace Tando;

namespace {

// The rules colour 25 goal pegs and some power and score pegs.
const int FEWEST_ZIDS = 40;

int CountZids(ObjectList& objects)
{
    int n = 0;
    for (SmartPtr<PhysObj>& obj : objects)
        n += obj->mZidInfo ? 1 : 0;
    return n;
}

struct PegPlace {
    float mX, mY;
};

// Where a level file puts its zids, as the game reads them back.
std::vector<PegPlace> ZidPlaces(const std::vector<uint8_t>& bytes)
{
    ObjectList objects;
    std::string error;
    EXPECT_TRUE(ReadLevelBytes(bytes, &objects, &error)) << error;
    std::vector<PegPlace> places;
    for (SmartPtr<PhysObj>& obj : objects)
        if (obj->mZidInfo)
            places.push_back({obj->GetXPos(), obj->GetYPos()});
    return places;
}

// The share of both levels' zids that have no zid of the other level within
// half a peg's radius: 0 for the same places, 1 for none shared.
double UnsharedPlaces(const std::vector<PegPlace>& a, const std::vector<PegPlace>& b)
{
    auto alone = [](const std::vector<PegPlace>& from, const std::vector<PegPlace>& in) {
        int n = 0;
        for (const PegPlace& p : from) {
            bool near = false;
            for (const PegPlace& q : in)
                near = near || std::hypot(p.mX - q.mX, p.mY - q.mY) < PEG_RADIUS / 2.0f;
            n += near ? 0 : 1;
        }
        return n;
    };
    return static_cast<double>(alone(a, b) + alone(b, a)) / static_cast<double>(a.size() + b.size());
}

// Two levels are each their own when at least this share of their zids
// stands where the other has none.
const double LEAST_UNSHARED = 0.15;

TEST(LevelDesigns, RetimedCopyCountsAsTheSameLayout)
{
    // The fault this guards against: a level that differs from another only
    // in how fast its pegs move has different bytes but the same layout.
    auto ring = [](int time, float radius) {
        LevelKit kit;
        for (int i = 0; i < 12; ++i) {
            MoverPlan plan;
            plan.mRadius = static_cast<int>(radius);
            plan.mTime = time;
            plan.mPhase = static_cast<float>(i) / 12.0f;
            SmartPtr<Mover> m = kit.MakeMover(plan, 325, 320);
            kit.MovingPeg(m.get());
        }
        return LevelFileBytes(kit.Objects());
    };
    const std::vector<uint8_t> slow = ring(900, 110), fast = ring(500, 110), wider = ring(900, 140);
    EXPECT_NE(slow, fast);
    EXPECT_EQ(UnsharedPlaces(ZidPlaces(slow), ZidPlaces(fast)), 0.0);
    EXPECT_EQ(UnsharedPlaces(ZidPlaces(slow), ZidPlaces(wider)), 1.0);
}

TEST(LevelDesigns, EveryLevelHasALayoutOfItsOwn)
{
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> files;
    std::vector<std::vector<PegPlace>> places;
    for (const LevelEntry& e : LevelEntries()) {
        LevelKit kit;
        ASSERT_TRUE(BuildLevel(e.mFile, &kit)) << e.mFile;
        names.push_back(e.mFile);
        files.push_back(LevelFileBytes(kit.Objects()));
        places.push_back(ZidPlaces(files.back()));
    }
    ASSERT_EQ(names.size(), 115u);
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_NE(files[i], files[j]) << names[i] << " and " << names[j] << " are the same file";
            const double unshared = UnsharedPlaces(places[i], places[j]);
            EXPECT_GE(unshared, LEAST_UNSHARED)
                << names[i] << " and " << names[j] << " put their pegs in the same places";
        }
}

TEST(LevelDesigns, CatalogueShape)
{
    const std::vector<LevelEntry>& entries = LevelEntries();
    ASSERT_EQ(entries.size(), 115u);
    std::set<std::string> files, titles;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].mStage, static_cast<int>(i) / 5);
        EXPECT_EQ(entries[i].mIndex, static_cast<int>(i) % 5);
        EXPECT_TRUE(files.insert(entries[i].mFile).second) << entries[i].mFile;
        EXPECT_TRUE(titles.insert(entries[i].mTitle).second) << entries[i].mTitle;
        EXPECT_NE(entries[i].mFile[0], '_') << "a leading _ would load the level without the base";
        // Aces rise through each stage.
        if (entries[i].mIndex > 0) {
            EXPECT_GT(entries[i].mAce, entries[i - 1].mAce);
        }
    }
    for (const std::string& hidden : HiddenLevels())
        EXPECT_EQ(files.count(hidden), 0u) << hidden;
    std::set<std::string> stageNames;
    for (int s = 0; s < STAGE_COUNT; ++s)
        EXPECT_TRUE(stageNames.insert(StageName(s)).second);
}

TEST(LevelDesigns, EveryLevelIsPlacedByTheRules)
{
    LevelKit base;
    BuildBaseLevel(&base);
    std::vector<std::string> names;
    for (const LevelEntry& e : LevelEntries())
        names.push_back(e.mFile);
    for (const std::string& h : HiddenLevels())
        names.push_back(h);
    for (const std::string& name : names) {
        LevelKit kit;
        ASSERT_TRUE(BuildLevel(name, &kit)) << name;
        EXPECT_GE(CountZids(kit.Objects()), FEWEST_ZIDS) << name;
        for (const std::string& problem : CheckPlacement(kit.Objects(), base.Objects()))
            ADD_FAILURE() << name << ": " << problem;
    }
    LevelKit none;
    EXPECT_FALSE(BuildLevel("no_such_level", &none));
}

TEST(LevelDesigns, PacksUseEveryKindOfObject)
{
    for (int pack = 0; pack < 2; ++pack) {
        std::map<std::string, int> kinds;
        for (const LevelEntry& e : LevelEntries()) {
            if ((e.mStage >= FIRST_QUORLS_STAGE) != (pack == 1))
                continue;
            LevelKit kit;
            BuildLevel(e.mFile, &kit);
            for (SmartPtr<PhysObj>& obj : kit.Objects()) {
                const int cls = obj->GetClass();
                kinds[cls == PHYSOBJ_CLASS_ZIDBALL ? "peg"
                      : cls == PHYSOBJ_CLASS_BRICK ? "brick"
                      : cls == PHYSOBJ_CLASS_POLY  ? "polygon"
                      : cls == PHYSOBJ_CLASS_LINE  ? "line"
                      : cls == PHYSOBJ_CLASS_HOLE  ? "hole"
                                                   : "other"] += 1;
                if (obj->mMover) {
                    kinds["mover kind " + std::to_string(std::abs(obj->mMover->mType))] += 1;
                    if (obj->mMover->mBaseMover)
                        kinds["riding"] += 1;
                }
            }
        }
        for (const char* kind : {"peg", "brick", "polygon", "hole", "riding", "mover kind 2", "mover kind 3"})
            EXPECT_GT(kinds[kind], 0) << "pack " << pack << " has no " << kind;
        if (pack == 0) {
            EXPECT_GT(kinds["line"], 0);
            EXPECT_GT(kinds["mover kind 6"], 0); // swings
            EXPECT_GT(kinds["mover kind 8"], 0); // turning in place
        }
    }
}

TEST(LevelDesigns, BaseLevelHoldsWhatTheRulesLookFor)
{
    LevelKit base;
    BuildBaseLevel(&base);
    std::map<std::string, int> ids;
    Hole* bucket = nullptr;
    for (SmartPtr<PhysObj>& obj : base.Objects()) {
        ids[obj->mId] += 1;
        if (!bucket && obj->mType == PHYSOBJ_TYPE_HOLE && obj->mId == "freeball")
            bucket = static_cast<Hole*>(obj.get());
        EXPECT_EQ(obj->mZidInfo, nullptr) << obj->mId;
    }
    ASSERT_NE(bucket, nullptr);
    ASSERT_NE(bucket->mMover, nullptr);
    // The rules widen and narrow the sweep by its radius; 260 is the widest.
    EXPECT_EQ(bucket->mMover->mRadius, 260);
    EXPECT_GT(bucket->mY, 515.0f);
    EXPECT_EQ(ids["wall"], 2);
    EXPECT_EQ(ids["freeballcover"], 1);
    EXPECT_GE(ids["bumperhole"], 1);
    EXPECT_EQ(ids["flipper"], 2);
    EXPECT_EQ(ids["fever"], 5);
    // Every part that sweeps with the bucket has its own mover of the
    // bucket's path, so changing the radius keeps the parts together.
    for (SmartPtr<PhysObj>& obj : base.Objects())
        if (obj->mId == "freeball" || obj->mId == "freeballcover" || obj->mId == "bumperhole") {
            ASSERT_NE(obj->mMover, nullptr) << obj->mId;
            EXPECT_EQ(obj->mMover->mRadius, 260);
            EXPECT_EQ(obj->mMover->mTime, bucket->mMover->mTime);
        }
}

} // namespace
