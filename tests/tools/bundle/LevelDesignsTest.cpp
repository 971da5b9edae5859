// The level designs: the catalogue's shape (23 stages of 5 in two packs),
// unique names, every level placed by the rules of play, enough zids for the
// rules' goal pegs, each kind of object used somewhere, and the shared base
// level the rules look their special objects up in.

#include "tools/bundle/LevelDesigns.h"

#include "tools/bundle/LevelCheck.h"

#include <gtest/gtest.h>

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
