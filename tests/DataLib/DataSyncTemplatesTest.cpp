/*
 * Checks the container, enum and shared-pointer templates of DataSync by comparing written bytes
 * with hand-built layouts, reading streams back and feeding in damaged ones. Tests pass a body to
 * Write or Read, which runs it on a memory-backed DataSync set to version 86. Shape and Tag
 * objects enter a global registry when built and leave it when destroyed, so the fixture can see
 * afterwards whether a reference leaked. The last tests join all this in Scene, which is written,
 * read back, compared as a graph and then corrupted. Links that form a loop must be cut before a
 * test ends, as reference counts cannot free them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "TandoAppFramework/Base/RefCount.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoVector2.h"
#include "support/DataLibBytes.h"

using namespace DataLibTest;
using namespace Tando;

namespace {

// ---- a small polymorphic, shared object model --------------------------------

std::set<RefCount*>& LiveObjects()
{
    // Built on the first call, so it exists before any object registers itself. It holds raw
    // pointers and therefore keeps nothing alive.
    static std::set<RefCount*> live;
    return live;
}

// Base of the polymorphic model. The factory form stores GetClass() ahead of a new object's record
// and gives that number to ClassFactory when reading, so the numbers in the two must agree for
// each class.
class Shape : public RefCount {
public:
    Shape() { LiveObjects().insert(this); }
    // Runs for derived classes too, so Circle and Square need no registry code of their own.
    ~Shape() override { LiveObjects().erase(this); }
    virtual int GetClass() const { return 1; }
    static Shape* ClassFactory(int classId);
    virtual void SyncState(DataSync& sync)
    {
        sync.SyncLong(mId);
        // A link to a new object places that object's whole record right here, ahead of the fields
        // a derived class adds. A chain of links therefore nests one level per object.
        DataSync_SyncSmartPtrFactory(sync, mLink);
    }

    int mId = 0;
    // An owning reference: objects that link to each other in a loop stay alive until one of the
    // links is cut.
    SmartPtr<Shape> mLink;
};

class Circle : public Shape {
public:
    int GetClass() const override { return 2; }
    void SyncState(DataSync& sync) override
    {
        // The base part comes first in both directions. A new Circle with id 10, no link and
        // radius 1.5 is stored as 1 (new), 2 (class), 10, 0, then the float.
        Shape::SyncState(sync);
        sync.SyncFloat(mRadius);
    }
    float mRadius = 0;
};

class Square : public Shape {
public:
    int GetClass() const override { return 3; }
    void SyncState(DataSync& sync) override
    {
        Shape::SyncState(sync);
        DataSync_SyncSTLVectorImplSimple(sync, mValues, DataSyncFunc_SyncLong(), true);
        // The plain form stores no class number, because the field's type already fixes it to
        // Circle. A stored reference to some other kind of object has to be refused here.
        DataSync_SyncSmartPtr(sync, mPartner);
    }
    std::vector<int> mValues;
    SmartPtr<Circle> mPartner;
};

// Returns a new object that no reference holds yet, so the caller has to take it into a SmartPtr.
// Class 1 and unknown numbers share the default branch, which makes a plain Shape.
Shape* Shape::ClassFactory(int classId)
{
    switch (classId) {
    case 2: return new Circle;
    case 3: return new Square;
    default: return new Shape;
    }
}

// An unrelated shared class, for references of the wrong kind.
class Tag : public RefCount {
public:
    Tag() { LiveObjects().insert(this); }
    ~Tag() override { LiveObjects().erase(this); }
    // Not virtual and without a class number: Tag is read and written through the plain form,
    // which makes just this class.
    void SyncState(DataSync& sync) { sync.SyncString(mText); }
    std::string mText;
};

// Deletes every test object still alive, cycles included: hold each, cut every
// link, then let go.
void ReleaseAllObjects()
{
    // These references keep the objects alive during the walk below. Without them, cutting a link
    // could destroy an object, whose destructor would erase it from the very set being iterated.
    std::vector<SmartPtr<RefCount>> hold;
    for (RefCount* object : std::vector<RefCount*>(LiveObjects().begin(), LiveObjects().end()))
        hold.push_back(object);
    for (RefCount* object : LiveObjects()) {
        if (Shape* shape = dynamic_cast<Shape*>(object)) {
            shape->mLink = nullptr;
            // A Square owns a second reference that the base class does not know of, so cutting
            // mLink alone could leave a loop through mPartner.
            if (Square* square = dynamic_cast<Square*>(shape))
                square->mPartner = nullptr;
        }
    }
    // With the links gone, an object dies here unless someone outside still holds it.
    hold.clear();
}

// Fixture for tests that create Shape or Tag objects. TearDown runs after the test body has
// returned, so the body's own smart pointers are already gone when the registry is checked.
class DataSyncObjectsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Checked before the cleanup, which would otherwise hide a leak. The cleanup then keeps
        // leaked objects from failing the next test as well.
        EXPECT_TRUE(LiveObjects().empty()) << LiveObjects().size() << " objects outlived the test";
        ReleaseAllObjects();
    }
};

// A record with a number, a wide string and a nested vector, used as list element, map value and
// vector element.
struct Entry {
    int mA = 0;
    std::wstring mWide;
    std::vector<std::string> mNames;
    void SyncState(DataSync& sync)
    {
        sync.SyncLong(mA);
        // The layout expected below has a two-byte length counted in bytes and four bytes per
        // character, so L"x" becomes 4, 0, 'x', 0, 0, 0.
        sync.SyncString(mWide);
        DataSync_SyncSTLVectorImplSimple(sync, mNames, DataSyncFunc_SyncString(), true);
    }
    bool operator==(const Entry& o) const { return mA == o.mA && mWide == o.mWide && mNames == o.mNames; }
};

// The fixed underlying type lets a Kind hold numbers that have no enumerator, such as the 200 read
// in the enumeration test.
enum Kind : int {
    KIND_NONE = 0,
    KIND_GOAL = 2,
};

// ---- helpers -----------------------------------------------------------------

template <class F>
Bytes Write(F&& body)
{
    // The version is set on the object and not written, so the returned bytes begin with whatever
    // the body writes first.
    DataSync sync;
    sync.StartWriteMemory(0);
    sync.SetVersion(86);
    body(sync);
    // Taken while sync still exists, because the writer is reached through it.
    return MemoryBytes(*sync.GetWriter());
}

// Runs the body on a DataSync that lives for this one call. Object numbers do not carry over to
// another Read, and the references it keeps are dropped on return. An exception from the body
// reaches the caller after sync has been destroyed, which the tests of broken input rely on.
template <class F>
void Read(const Bytes& bytes, F&& body)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    sync.SetVersion(86);
    body(sync);
}

// Builds the expected form of a narrow string: a two-byte length, low byte first, then the
// characters without a terminator. "ann" gives 3, 0, 'a', 'n', 'n', and a length of 300 would
// start with 0x2C, 0x01. Two bytes can express at most 65535.
Bytes Str(const std::string& s)
{
    Bytes out = B({int(s.size() & 0xFF), int(s.size() >> 8)});
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

Bytes FloatBytes(float f)
{
    // Copying the bits avoids reading a float through an integer pointer, which the language does
    // not allow. 1.0f becomes 0x3F800000 and then takes the same byte order as any other Long.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return Long(bits);
}

} // namespace

// ---- golden layouts ------------------------------------------------------------

TEST(DataSyncTemplatesTest, EmptyContainersAreFourZeroBytes)
{
    std::vector<int> v;
    std::list<int> l;
    std::set<int> s;
    std::map<int, int> m;
    Bytes bytes = Write([&](DataSync& sync) {
        DataSync_SyncSTLVectorImplSimple(sync, v, DataSyncFunc_SyncLong(), true);
        DataSync_SyncSTLListImplSimple(sync, l, DataSyncFunc_SyncLong());
        DataSync_SyncSTLSetImplSimple(sync, s, DataSyncFunc_SyncLong());
        DataSync_SyncSTLMapImplSimple(sync, m, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong());
    });
    // Four containers with a four-byte count each and no elements make 16 bytes.
    EXPECT_EQ(Hex(bytes), Hex(Bytes(16, 0)));
}

TEST(DataSyncTemplatesTest, ContainerLayouts)
{
    // One row of the table: a name for the failure message, a body for Write and the bytes it must
    // produce.
    struct Case {
        const char* name;
        std::function<void(DataSync&)> write;
        Bytes expected;
    };
    // Also used by the byte-sized row, where the low byte of each value remains: 1, then 0xFF for
    // -1, then 0x02 for 258, which is 0x0102.
    std::vector<int> ints = {1, -1, 258};
    std::vector<std::string> strings = {"a", ""};
    std::list<Entry> entries(1);
    entries.front().mA = 9;
    entries.front().mWide = L"x";
    entries.front().mNames = {"n"};
    // Given out of order on purpose for the check: the stream must follow the set's own order, 1,
    // 3, 5.
    std::set<int> set = {5, 1, 3};
    std::multiset<int> multi = {2, 1, 2};
    // A plain byte comparison would put "Gamma" before "beta", since capitals sort below small
    // letters. The expected order Alpha, beta, Gamma therefore depends on the comparator.
    std::set<std::string, StringLessNoCase> names = {"beta", "Alpha", "Gamma"};
    std::map<int, int> map = {{2, 20}, {1, 10}};
    std::map<std::string, std::list<int>, StringLessNoCase> nested = {{"k", {1, 2}}, {"B", {}}};
    // Entries with equal keys keep their order of insertion in a multimap, so "a" must be written
    // before "b" under key 5.
    std::multimap<int, std::string> mm;
    mm.insert({5, "a"});
    mm.insert({5, "b"});
    mm.insert({7, "c"});
    std::map<std::string, int, StringLessNoCase> caseless = {{"Beta", 1}, {"alpha", 2}};

    // The bodies capture the containers above by reference and run in the loop below, while those
    // containers still exist.
    const std::vector<Case> cases = {
        {"vector of int",
         [&](DataSync& s) { DataSync_SyncSTLVectorImplSimple(s, ints, DataSyncFunc_SyncLong(), true); },
         Concat({Long(3), Long(1), Long(0xFFFFFFFF), Long(258)})},
        {"vector of string",
         [&](DataSync& s) { DataSync_SyncSTLVectorImplSimple(s, strings, DataSyncFunc_SyncString(), true); },
         Concat({Long(2), Str("a"), Str("")})},
        {"list of records",
         [&](DataSync& s) { DataSync_SyncSTLListImplSimple(s, entries, DataSyncFunc_SyncClass<Entry>()); },
         Concat({Long(1), Long(9), B({4, 0, 'x', 0, 0, 0}), Long(1), Str("n")})},
        {"set ascending", [&](DataSync& s) { DataSync_SyncSTLSetImplSimple(s, set, DataSyncFunc_SyncLong()); },
         Concat({Long(3), Long(1), Long(3), Long(5)})},
        {"multiset keeps duplicates",
         [&](DataSync& s) { DataSync_SyncSTLSetImplSimple(s, multi, DataSyncFunc_SyncLong()); },
         Concat({Long(3), Long(1), Long(2), Long(2)})},
        {"string set without regard to case",
         [&](DataSync& s) { DataSync_SyncSTLSetImplSimple(s, names, DataSyncFunc_SyncString()); },
         Concat({Long(3), Str("Alpha"), Str("beta"), Str("Gamma")})},
        {"map by key",
         [&](DataSync& s) { DataSync_SyncSTLMapImplSimple(s, map, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong()); },
         Concat({Long(2), Long(1), Long(10), Long(2), Long(20)})},
        {"map of lists nests depth first",
         [&](DataSync& s) {
             // The map template calls its value functor with the sync object and the value, so a
             // functor that calls another container template is enough for nesting. Here "B" is
             // followed by its count 0, and "k" by count 2 and the elements 1 and 2.
             struct ListFunc {
                 void operator()(DataSync& s, std::list<int>& l) const
                 {
                     DataSync_SyncSTLListImplSimple(s, l, DataSyncFunc_SyncLong());
                 }
             };
             DataSync_SyncSTLMapImplSimple(s, nested, DataSyncFunc_SyncString(), ListFunc());
         },
         Concat({Long(2), Str("B"), Long(0), Str("k"), Long(2), Long(1), Long(2)})},
        {"multimap in stored order",
         [&](DataSync& s) { DataSync_SyncSTLMapImplSimple(s, mm, DataSyncFunc_SyncLong(), DataSyncFunc_SyncString()); },
         Concat({Long(3), Long(5), Str("a"), Long(5), Str("b"), Long(7), Str("c")})},
        {"string keys without regard to case",
         [&](DataSync& s) {
             DataSync_SyncSTLMapImplSimple(s, caseless, DataSyncFunc_SyncString(), DataSyncFunc_SyncLong());
         },
         Concat({Long(2), Str("alpha"), Long(2), Str("Beta"), Long(1)})},
        {"byte-sized values",
         [&](DataSync& s) { DataSync_SyncSTLVectorImplSimple(s, ints, DataSyncFunc_SyncByte(), true); },
         Concat({Long(3), B({1, 0xFF, 0x02})})},
    };
    // Each row gets its own Write and so a fresh DataSync; nothing carries over from one row to
    // the next.
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(Write(c.write)), Hex(c.expected)) << c.name;
    }
}

TEST(DataSyncTemplatesTest, EnumerationAsOneByte)
{
    Kind kind = KIND_GOAL;
    Bytes bytes = Write([&](DataSync& s) { DataSync_SyncEnumImpl(s, kind, DataSyncFunc_SyncByte()); });
    EXPECT_EQ(Hex(bytes), "02");
    Kind back = KIND_NONE;
    // 200 has no enumerator and lies above 127, so this also shows that the byte is widened
    // without a sign. A signed read would give -56.
    Bytes stored = B({200});
    Read(stored, [&](DataSync& s) { DataSync_SyncEnumImpl(s, back, DataSyncFunc_SyncByte()); });
    EXPECT_EQ(static_cast<int>(back), 200);
}

TEST(DataSyncTemplatesTest, PolygonPointsAndHighScoreTables)
{
    std::vector<TandoVector2> points = {TandoVector2(1.0f, -2.5f), TandoVector2(0.0f, 3.0f)};
    // The high-score functor is not told the element type; it takes the list it is given. The
    // expected bytes show a count and then the two fields of each Score.
    struct Score {
        int mPoints = 0;
        std::string mName;
        void SyncState(DataSync& s)
        {
            s.SyncLong(mPoints);
            s.SyncString(mName);
        }
    };
    // "level1" comes first because case is ignored and 1 sorts before 2. By bytes, the capital L
    // of "Level2" would win.
    std::map<std::string, std::list<Score>, StringLessNoCase> tables;
    tables["Level2"] = {Score{500, "ann"}, Score{20, "bo"}};
    tables["level1"] = {};
    Bytes bytes = Write([&](DataSync& s) {
        DataSync_SyncSTLVectorImplSimple(s, points, DataSyncFunc_SyncTandoVector2(), true);
        DataSync_SyncSTLMapImplSimple(s, tables, DataSyncFunc_SyncString(), DataSyncFunc_SyncHighScoreList());
    });
    Bytes expected =
        Concat({Long(2), FloatBytes(1.0f), FloatBytes(-2.5f), FloatBytes(0.0f), FloatBytes(3.0f), Long(2),
                Str("level1"), Long(0), Str("Level2"), Long(2), Long(500), Str("ann"), Long(20), Str("bo")});
    EXPECT_EQ(Hex(bytes), Hex(expected));

    std::vector<TandoVector2> backPoints;
    std::map<std::string, std::list<Score>, StringLessNoCase> backTables;
    Read(bytes, [&](DataSync& s) {
        DataSync_SyncSTLVectorImplSimple(s, backPoints, DataSyncFunc_SyncTandoVector2(), true);
        DataSync_SyncSTLMapImplSimple(s, backTables, DataSyncFunc_SyncString(), DataSyncFunc_SyncHighScoreList());
    });
    // Stops the test before the indexing below could run past a short vector.
    ASSERT_EQ(backPoints.size(), 2u);
    EXPECT_TRUE(backPoints[0] == points[0]);
    EXPECT_TRUE(backPoints[1] == points[1]);
    // operator[] adds an empty list when the key is absent, so a lost table shows up as size 0
    // here, and the test stops before back() touches an empty list.
    ASSERT_EQ(backTables["LEVEL2"].size(), 2u);
    EXPECT_EQ(backTables["level2"].back().mName, "bo");
}

// ---- reading rules -------------------------------------------------------------

TEST(DataSyncTemplatesTest, MultimapRunsOfEqualKeysReadBackReversed)
{
    // Key 5 is stored as "a" then "b" but comes back as "b" then "a": each entry read lands ahead
    // of those with an equal key. Writing the result again would thus swap the run.
    Bytes stored = Concat({Long(3), Long(5), Str("a"), Long(5), Str("b"), Long(7), Str("c")});
    std::multimap<int, std::string> mm;
    // Must be gone after the read, which shows that the map is emptied first.
    mm.insert({1, "old"});
    Read(stored, [&](DataSync& s) {
        DataSync_SyncSTLMapImplSimple(s, mm, DataSyncFunc_SyncLong(), DataSyncFunc_SyncString());
    });
    // Joins key and value into one string, so {5, "b"} becomes "5b" and the whole order can be
    // compared at once.
    std::vector<std::string> order;
    for (auto& e : mm)
        order.push_back(std::to_string(e.first) + e.second);
    EXPECT_EQ(order, (std::vector<std::string>{"5b", "5a", "7c"}));

    // Equal ints cannot be told apart, so the multiset is checked by size alone.
    std::multiset<int> ms;
    Bytes set = Concat({Long(2), Long(4), Long(4)});
    Read(set, [&](DataSync& s) { DataSync_SyncSTLSetImplSimple(s, ms, DataSyncFunc_SyncLong()); });
    EXPECT_EQ(ms.size(), 2u);
}

TEST(DataSyncTemplatesTest, RepeatedKeysKeepOneEntry)
{
    // For a map the last value wins: key 1 arrives with 10 and then with 11, and 11 stays.
    std::map<int, int> m;
    Bytes stored = Concat({Long(3), Long(1), Long(10), Long(1), Long(11), Long(2), Long(20)});
    Read(stored,
         [&](DataSync& s) { DataSync_SyncSTLMapImplSimple(s, m, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong()); });
    EXPECT_EQ(m, (std::map<int, int>{{1, 11}, {2, 20}}));

    // For a set the first element wins. "ABC" equals "abc" under this comparator, so the second
    // string is dropped and the spelling read first remains.
    std::set<std::string, StringLessNoCase> s;
    Bytes names = Concat({Long(2), Str("abc"), Str("ABC")});
    Read(names, [&](DataSync& sync) { DataSync_SyncSTLSetImplSimple(sync, s, DataSyncFunc_SyncString()); });
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(*s.begin(), "abc");
}

TEST(DataSyncTemplatesTest, VectorCountLimit)
{
    // 100000 elements are accepted.
    Bytes atLimit = Long(100000);
    // One byte per element keeps the stream at 100004 bytes. The values wrap at 256, so the last
    // one is 99999 & 0xFF, which is 159.
    for (int i = 0; i < 100000; ++i)
        atLimit.push_back(static_cast<uint8_t>(i));
    std::vector<int> v;
    Read(atLimit, [&](DataSync& s) { DataSync_SyncSTLVectorImplSimple(s, v, DataSyncFunc_SyncByte(), true); });
    EXPECT_EQ(v.size(), 100000u);
    EXPECT_EQ(v[99999], 99999 & 0xFF);

    // Above it, or negative, the count is refused before any element is read.
    for (uint32_t count : {100001u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        // The counts are one past the limit, the largest positive 32-bit value, and two that are
        // negative when read as signed. The two Longs after the count are bait: they must still be
        // unread at the end.
        Bytes stored = Concat({Long(count), Long(1), Long(2)});
        // Filled beforehand to show that the vector is cleared even when its count is then
        // refused.
        std::vector<int> target = {7, 8};
        DataSync sync;
        // The reader is kept so that its position can be checked after the throw. Eight readable
        // bytes mean that only the four bytes of the count were used.
        DataReader* r = sync.StartReadMemory(stored.data(), stored.size(), false);
        EXPECT_THROW(DataSync_SyncSTLVectorImplSimple(sync, target, DataSyncFunc_SyncLong(), true), DataReaderException)
            << count;
        EXPECT_TRUE(target.empty());
        EXPECT_TRUE(r->CanReadBytes(8)) << "no element was read";
    }
}

TEST(DataSyncTemplatesTest, VectorWithoutClearFirstAppends)
{
    std::vector<int> v = {4};
    Bytes stored = Concat({Long(2), Long(5), Long(6)});
    // The last argument is false here, so the old 4 stays in front of the values read. With true
    // the vector is emptied first.
    Read(stored, [&](DataSync& s) { DataSync_SyncSTLVectorImplSimple(s, v, DataSyncFunc_SyncLong(), false); });
    EXPECT_EQ(v, (std::vector<int>{4, 5, 6}));
}

TEST(DataSyncTemplatesTest, ZeroOrNegativeCountsReadNothing)
{
    for (uint32_t count : {0u, 0xFFFFFFFFu, 0x80000000u}) {
        // Each container takes one four-byte count and nothing more, so the next Long must be 77.
        // Unlike a vector, a list, set or map treats a negative count as empty and does not refuse
        // it.
        Bytes stored = Concat({Long(count), Long(count), Long(count), Long(77)});
        // All three start with an element, so the checks below also show that they are cleared
        // when nothing is read.
        std::list<int> l = {1};
        std::set<int> s = {1};
        std::map<int, int> m = {{1, 1}};
        int after = 0;
        Read(stored, [&](DataSync& sync) {
            DataSync_SyncSTLListImplSimple(sync, l, DataSyncFunc_SyncLong());
            DataSync_SyncSTLSetImplSimple(sync, s, DataSyncFunc_SyncLong());
            DataSync_SyncSTLMapImplSimple(sync, m, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong());
            sync.SyncLong(after);
        });
        EXPECT_TRUE(l.empty());
        EXPECT_TRUE(s.empty());
        EXPECT_TRUE(m.empty());
        EXPECT_EQ(after, 77);
    }
}

TEST(DataSyncTemplatesTest, HugeCountsEndInShortData)
{
    // A list has no limit on its count: 0x7FFFFFFF is accepted, 1 and 2 are read, and the third
    // element finds no data.
    Bytes stored = Concat({Long(0x7FFFFFFF), Long(1), Long(2)});
    std::list<int> l;
    EXPECT_THROW(Read(stored, [&](DataSync& s) { DataSync_SyncSTLListImplSimple(s, l, DataSyncFunc_SyncLong()); }),
                 DataReaderException);
    std::map<std::string, std::vector<int>> m;
    struct VecFunc {
        void operator()(DataSync& s, std::vector<int>& v) const
        {
            DataSync_SyncSTLVectorImplSimple(s, v, DataSyncFunc_SyncLong(), true);
        }
    };
    // The inner count of 100000 is still within the vector's limit, so it is the missing second
    // element that throws, from inside the map's value functor.
    Bytes nested = Concat({Long(2), Str("a"), Long(100000), Long(1)});
    EXPECT_THROW(
        Read(nested, [&](DataSync& s) { DataSync_SyncSTLMapImplSimple(s, m, DataSyncFunc_SyncString(), VecFunc()); }),
        DataReaderException);
}

TEST(DataSyncTemplatesTest, PointerFlagIsOffForKeysAndSetElementsOnly)
{
    // Records the pointer flag at the moment the template calls it, then syncs the int so that the
    // stream stays in step. The call operator is const, hence the results go through a pointer.
    struct Probe {
        std::vector<bool>* seen;
        void operator()(DataSync& s, int& v) const
        {
            seen->push_back(s.GetCanSyncPointers());
            s.SyncLong(v);
        }
    };
    for (bool reading : {false, true}) {
        std::vector<bool> keys, values, elements;
        std::map<int, int> m = {{1, 2}};
        std::set<int> set = {3};
        // Map count 1, key 1, value 2, then set count 1, element 3: the same content as the two
        // containers, so the probes run once each in both directions.
        Bytes stored = Concat({Long(1), Long(1), Long(2), Long(1), Long(3)});
        DataSync sync;
        if (reading)
            sync.StartReadMemory(stored.data(), stored.size(), false);
        else
            sync.StartWriteMemory(0);
        DataSync_SyncSTLMapImplSimple(sync, m, Probe{&keys}, Probe{&values});
        DataSync_SyncSTLSetImplSimple(sync, set, Probe{&elements});
        // The braces make a vector with the single element false, not an empty one, so this also
        // checks that the functor was called exactly once.
        EXPECT_EQ(keys, std::vector<bool>{false});
        EXPECT_EQ(values, std::vector<bool>{true});
        EXPECT_EQ(elements, std::vector<bool>{false});
        EXPECT_TRUE(sync.GetCanSyncPointers());
    }
    // Restored also when the set fails half way.
    Bytes cut = Concat({Long(2), Long(1)});
    DataSync sync;
    sync.StartReadMemory(cut.data(), cut.size(), false);
    std::set<int> s;
    // The stream promises two elements and holds one, so the exception leaves the set template
    // while the flag is switched off for its elements.
    EXPECT_THROW(DataSync_SyncSTLSetImplSimple(sync, s, DataSyncFunc_SyncLong()), DataReaderException);
    EXPECT_TRUE(sync.GetCanSyncPointers());
}

// ---- shared and polymorphic objects ------------------------------------------

TEST_F(DataSyncObjectsTest, ListOfSharedPointersStoresNumbersForRepeats)
{
    SmartPtr<Shape> a = new Circle;
    a->mId = 10;
    static_cast<Circle*>(a.get())->mRadius = 1.5f;
    SmartPtr<Shape> b = new Shape;
    b->mId = 11;
    // Numbers start at 3 and rise in order of first appearance, as 0 stands for null, 1 for a new
    // object and 2 is reserved. The circle gets 3 and the plain shape 4, so the second mention of
    // the circle is the single Long 3.
    std::list<SmartPtr<Shape>> list = {a, b, a, nullptr};
    Bytes bytes =
        Write([&](DataSync& s) { DataSync_SyncSTLListImplSimple(s, list, DataSyncFunc_SyncSmartPtrFactory<Shape>()); });
    Bytes expected = Concat({Long(4),                                               // count
                             Long(1), Long(2), Long(10), Long(0), FloatBytes(1.5f), // new circle
                             Long(1), Long(1), Long(11), Long(0),                   // new plain shape
                             Long(3),                                               // the circle again
                             Long(0)});                                             // null, no class id
    EXPECT_EQ(Hex(bytes), Hex(expected));

    std::list<SmartPtr<Shape>> back;
    Read(bytes,
         [&](DataSync& s) { DataSync_SyncSTLListImplSimple(s, back, DataSyncFunc_SyncSmartPtrFactory<Shape>()); });
    ASSERT_EQ(back.size(), 4u);
    auto it = back.begin();
    // A raw pointer, so that it does not add to the reference count checked at the end.
    Shape* first = it->get();
    Circle* circle = dynamic_cast<Circle*>(first);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->mRadius, 1.5f);
    ++it;
    EXPECT_EQ(it->get()->GetClass(), 1);
    ++it;
    EXPECT_EQ(it->get(), first) << "the repeat is the same object";
    ++it;
    EXPECT_EQ(it->get(), nullptr);
    // The two references are the first and third list elements. Read has returned, so those of its
    // DataSync are gone.
    EXPECT_EQ(first->mRefCount.load(), 2);
}

TEST_F(DataSyncObjectsTest, UnknownClassIdMakesAPlainObject)
{
    // New object, class 42, id 5, no link. ClassFactory falls to its default branch, and the id
    // shows that the record was still read in step.
    Bytes stored = Concat({Long(1), Long(42), Long(5), Long(0)});
    SmartPtr<Shape> p;
    Read(stored, [&](DataSync& s) { DataSync_SyncSmartPtrFactory(s, p); });
    ASSERT_NE(p.get(), nullptr);
    EXPECT_EQ(p->GetClass(), 1);
    EXPECT_EQ(p->mId, 5);
}

TEST_F(DataSyncObjectsTest, PlainFormMakesExactlyTheFieldsClass)
{
    SmartPtr<Tag> tag = new Tag;
    tag->mText = "t";
    std::vector<SmartPtr<Tag>> tags = {tag, tag, nullptr};
    Bytes bytes =
        Write([&](DataSync& s) { DataSync_SyncSTLVectorImplSimple(s, tags, DataSyncFunc_SyncSmartPtr<Tag>(), true); });
    // Compared with the factory form there is no class number between the 1 and the record. The
    // second mention is the number 3, and null is 0.
    EXPECT_EQ(Hex(bytes), Hex(Concat({Long(3), Long(1), Str("t"), Long(3), Long(0)})));

    std::vector<SmartPtr<Tag>> back;
    Read(bytes,
         [&](DataSync& s) { DataSync_SyncSTLVectorImplSimple(s, back, DataSyncFunc_SyncSmartPtr<Tag>(), true); });
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0]->mText, "t");
    EXPECT_EQ(back[0].get(), back[1].get());
    EXPECT_EQ(back[2].get(), nullptr);
}

TEST_F(DataSyncObjectsTest, RawPointerFormsReturnTheObject)
{
    SmartPtr<Shape> square = new Square;
    Bytes bytes = Write([&](DataSync& s) {
        EXPECT_EQ(DataSync_SyncRefCountFactory<Shape>(s, square.get()), square.get());
        EXPECT_EQ(DataSync_SyncRefCount<Shape>(s, square.get()), square.get());
    });
    // The first call writes the whole square: new, class 3, id 0, no link, no values, no partner.
    // The second uses the plain form and writes just 3, so both forms share one numbering.
    EXPECT_EQ(Hex(bytes), Hex(Concat({Long(1), Long(3), Long(0), Long(0), Long(0), Long(0), Long(3)})));

    SmartPtr<Shape> made;
    Read(bytes, [&](DataSync& s) {
        // When reading, the pointer passed in is null and the object made is known only through
        // the return value.
        made = DataSync_SyncRefCountFactory<Shape>(s, nullptr);
        ASSERT_NE(dynamic_cast<Square*>(made.get()), nullptr);
        EXPECT_EQ(made->mRefCount.load(), 2) << "the caller's reference and the unit's";
        EXPECT_EQ(DataSync_SyncRefCount<Shape>(s, nullptr), made.get());
    });
    EXPECT_EQ(made->mRefCount.load(), 1) << "the unit lets go of its reference when it ends";
}

TEST_F(DataSyncObjectsTest, ARecordMayReferToItsOwnObject)
{
    SmartPtr<Shape> self = new Shape;
    self->mId = 1;
    self->mLink = self;
    Bytes bytes = Write([&](DataSync& s) { DataSync_SyncSmartPtrFactory(s, self); });
    // New, class 1, id 1, then 3 as the link. The object must have its number before its record is
    // written, or the link inside would count as another new object and the writing would not end.
    EXPECT_EQ(Hex(bytes), Hex(Concat({Long(1), Long(1), Long(1), Long(3)})));
    // Breaks the loop; otherwise the shape would hold itself alive and the fixture would report
    // it.
    self->mLink = nullptr;

    SmartPtr<Shape> back;
    Read(bytes, [&](DataSync& s) { DataSync_SyncSmartPtrFactory(s, back); });
    EXPECT_EQ(back->mLink.get(), back.get());
    back->mLink = nullptr;
}

TEST_F(DataSyncObjectsTest, PreRegisteredObjectsAreReferredToByNumber)
{
    SmartPtr<Shape> first = new Shape, second = new Shape;
    SmartPtr<Shape> fresh = new Shape;
    fresh->mId = 9;
    std::list<SmartPtr<Shape>> list = {second, fresh};
    // Registering writes nothing but uses up numbers: first takes 3 and second takes 4. In the
    // stream the list then holds 4 for second and a full record for fresh.
    Bytes bytes = Write([&](DataSync& s) {
        s.AddRefCount(first.get());
        s.AddRefCount(second.get());
        DataSync_SyncSTLListImplSimple(s, list, DataSyncFunc_SyncSmartPtrFactory<Shape>());
        // Registering a known object returns the number it already has, and fresh received 5 while
        // the list was written.
        EXPECT_EQ(s.AddRefCount(fresh.get()), 5);
    });
    EXPECT_EQ(Hex(bytes), Hex(Concat({Long(2), Long(4), Long(1), Long(1), Long(9), Long(0)})));

    SmartPtr<Shape> myFirst = new Shape, mySecond = new Shape;
    std::list<SmartPtr<Shape>> back;
    Read(bytes, [&](DataSync& s) {
        // The reader must register its counterparts in the same order as the writer. Swapping
        // these two calls would make number 4 resolve to myFirst.
        s.AddRefCount(myFirst.get());
        s.AddRefCount(mySecond.get());
        DataSync_SyncSTLListImplSimple(s, back, DataSyncFunc_SyncSmartPtrFactory<Shape>());
    });
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.front().get(), mySecond.get());
    EXPECT_EQ(back.back()->mId, 9);
}

TEST_F(DataSyncObjectsTest, SetOfSharedPointers)
{
    SmartPtr<Shape> a = new Circle, b = new Square;
    std::set<SmartPtr<Shape>> set = {a, b};
    Bytes bytes =
        Write([&](DataSync& s) { DataSync_SyncSTLSetImplSimple(s, set, DataSyncFunc_SyncSmartPtrFactory<Shape>()); });
    std::set<SmartPtr<Shape>> back;
    Read(bytes,
         [&](DataSync& s) { DataSync_SyncSTLSetImplSimple(s, back, DataSyncFunc_SyncSmartPtrFactory<Shape>()); });
    ASSERT_EQ(back.size(), 2u);
    // The set is ordered by address, which differs between runs, so the classes are compared
    // without regard to position.
    std::multiset<int> classes;
    for (const auto& p : back)
        classes.insert(p.get()->GetClass());
    EXPECT_EQ(classes, (std::multiset<int>{2, 3}));
}

TEST_F(DataSyncObjectsTest, BadReferencesThrowTheLibraryException)
{
    // One broken stream together with the reads that must fail on it. The smart pointers live
    // inside each body, so they are released as the exception passes through.
    struct Case {
        const char* name;
        Bytes stored;
        std::function<void(DataSync&)> read;
    };
    const std::vector<Case> cases = {
        {"number never assigned", Long(5),
         [](DataSync& s) {
             SmartPtr<Shape> p;
             DataSync_SyncSmartPtrFactory(s, p);
         }},
        {"the reserved number 2", Long(2),
         [](DataSync& s) {
             SmartPtr<Tag> p;
             DataSync_SyncSmartPtr(s, p);
         }},
        {"negative number", Long(0xFFFFFFFF),
         [](DataSync& s) {
             SmartPtr<Tag> p;
             DataSync_SyncSmartPtr(s, p);
         }},
        // A square whose circle partner names the square itself.
        {"square where a circle belongs", Concat({Long(1), Long(3), Long(0), Long(0), Long(0), Long(3)}),
         [](DataSync& s) {
             // Number 3 is already known while the square's own record is being read, so the
             // lookup succeeds and it is the check of the object's type that must fail.
             SmartPtr<Shape> p;
             DataSync_SyncSmartPtrFactory(s, p);
         }},
        // A shape, then a tag field that names it.
        {"shape where a tag belongs", Concat({Long(1), Long(1), Long(0), Long(0), Long(3)}),
         [](DataSync& s) {
             SmartPtr<Shape> shape;
             SmartPtr<Tag> tag;
             // This read succeeds and gives the shape number 3; the throw must come from the tag
             // field after it.
             DataSync_SyncSmartPtrFactory(s, shape);
             DataSync_SyncSmartPtr(s, tag);
         }},
        // A tag, then a shape list that names it.
        {"tag where a shape belongs", Concat({Long(1), Str("t"), Long(1), Long(3)}),
         [](DataSync& s) {
             SmartPtr<Tag> tag;
             std::list<SmartPtr<Shape>> shapes;
             DataSync_SyncSmartPtr(s, tag);
             DataSync_SyncSTLListImplSimple(s, shapes, DataSyncFunc_SyncSmartPtrFactory<Shape>());
         }},
        {"number from an earlier unit", Concat({Long(1), Str("t"), Long(3)}),
         [](DataSync& s) {
             SmartPtr<Tag> a, b;
             DataSync_SyncSmartPtr(s, a);
             // Ends the unit and its numbering. The first tag is still alive through its smart
             // pointer, yet 3 no longer names it.
             s.SyncPointers();
             DataSync_SyncSmartPtr(s, b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Read(c.stored, c.read), DataReaderException);
        // Both the body's pointers and the DataSync are gone by now, so an object still registered
        // has lost a reference somewhere.
        EXPECT_TRUE(LiveObjects().empty()) << "nothing leaked";
    }
}

TEST_F(DataSyncObjectsTest, AnObjectWhoseRecordFailsIsReleased)
{
    // A new circle whose radius is cut off.
    Bytes cut = Concat({Long(1), Long(1), Long(2), Long(7), Long(0), B({0x00, 0x00})});
    // Declared outside the read, so it outlives the exception with whatever it holds at that
    // moment.
    std::list<SmartPtr<Shape>> list;
    EXPECT_THROW(
        Read(cut,
             [&](DataSync& s) { DataSync_SyncSTLListImplSimple(s, list, DataSyncFunc_SyncSmartPtrFactory<Shape>()); }),
        DataReaderException);
    // Drops a possible half-read element first; what is still registered after that is a leak.
    list.clear();
    EXPECT_TRUE(LiveObjects().empty());

    // The plain form too.
    Bytes cutTag = Concat({Long(1), B({5, 0, 'a'})});
    SmartPtr<Tag> tag;
    EXPECT_THROW(Read(cutTag, [&](DataSync& s) { DataSync_SyncSmartPtr(s, tag); }), DataReaderException);
    // The string claims five characters and has one. The field must stay null and not end up with
    // a half-read object.
    EXPECT_EQ(tag.get(), nullptr);
    EXPECT_TRUE(LiveObjects().empty());
}

TEST_F(DataSyncObjectsTest, NestedFailureReleasesOuterAndInnerOnce)
{
    // Square #3 links to a new circle #4 that links back to #3, then the
    // circle's radius is cut off: both must go, each exactly once.
    Bytes cut =
        Concat({Long(1), Long(3), Long(1), /*link*/ Long(1), Long(2), Long(2), /*circle link*/ Long(3), B({0x00})});
    SmartPtr<Shape> p;
    // By the time the radius fails, the circle already holds a reference to the square, so the
    // square can die only after the circle has let go of it.
    EXPECT_THROW(Read(cut, [&](DataSync& s) { DataSync_SyncSmartPtrFactory(s, p); }), DataReaderException);
    EXPECT_EQ(p.get(), nullptr);
    EXPECT_TRUE(LiveObjects().empty());
}

TEST_F(DataSyncObjectsTest, AMapKeyReadTwiceKeepsItsFirstObjectForBackReferences)
{
    // Key 5 twice, each with a new shape (#3 then #4); then a pointer naming #3,
    // which the second entry replaced in the map.
    Bytes stored = Concat(
        {Long(2), Long(5), Long(1), Long(1), Long(1), Long(0), Long(5), Long(1), Long(1), Long(2), Long(0), Long(3)});
    std::map<int, SmartPtr<Shape>> map;
    SmartPtr<Shape> later;
    // The unit keeps its own reference to each object it has numbered. That keeps #3 alive after
    // the map drops it, and the last Long, a 3, can still resolve.
    Read(stored, [&](DataSync& s) {
        DataSync_SyncSTLMapImplSimple(s, map, DataSyncFunc_SyncLong(), DataSyncFunc_SyncSmartPtrFactory<Shape>());
        DataSync_SyncSmartPtrFactory(s, later);
    });
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[5]->mId, 2) << "the later value replaces the earlier one";
    ASSERT_NE(later.get(), nullptr);
    EXPECT_EQ(later->mId, 1);
    map.clear();
    later = nullptr;
    EXPECT_TRUE(LiveObjects().empty()) << "the unit's end lets go of the replaced object";
}

TEST_F(DataSyncObjectsTest, NestingOfNewObjectsIsCapped)
{
    // A chain of shapes, each new inside the record of the one before.
    auto chain = [](int depth) {
        // Each shape adds 1 (new), 1 (class) and its id, and the next shape stands where its link
        // belongs. Depth 2 gives 1, 1, 0, 1, 1, 1, and the closing 0 is the last shape's empty
        // link.
        Bytes out;
        for (int i = 0; i < depth; ++i)
            for (const Bytes& part : {Long(1), Long(1), Long(static_cast<uint32_t>(i))})
                out.insert(out.end(), part.begin(), part.end());
        return Concat({out, Long(0)});
    };
    // Reads a chain and returns its length. If the read throws, the loops below are skipped and
    // the exception goes on to the caller.
    auto read = [](const Bytes& bytes) {
        SmartPtr<Shape> head;
        Read(bytes, [&](DataSync& s) { DataSync_SyncSmartPtrFactory(s, head); });
        int length = 0;
        for (Shape* p = head.get(); p; p = p->mLink.get())
            ++length;
        // Unlinked one by one: dropping the head would free the chain recursively.
        while (head) {
            // Must be taken before the link is cut, or the rest of the chain would lose its only
            // owner and be freed at once.
            SmartPtr<Shape> next = head->mLink;
            head->mLink = nullptr;
            head = next;
        }
        return length;
    };
    // The pair of checks pins the limit exactly: a chain of that depth is still read in full, and
    // one object more is refused.
    EXPECT_EQ(read(chain(DataSync::MAX_OBJECT_DEPTH)), DataSync::MAX_OBJECT_DEPTH);
    EXPECT_THROW(read(chain(DataSync::MAX_OBJECT_DEPTH + 1)), DataReaderException);
    EXPECT_TRUE(LiveObjects().empty());
    // A stream far deeper than any stack: refused, not overflowing.
    EXPECT_THROW(read(chain(200000)), DataReaderException);
    EXPECT_TRUE(LiveObjects().empty());
}

// ---- a whole object graph ---------------------------------------------------------

namespace {

// A whole document in small: shared objects, records, keyed containers, an enum and bit flags go
// through one SyncState that serves both writing and reading.
struct Scene {
    int mVersion = 0;
    std::list<SmartPtr<Shape>> mShapes;
    std::set<SmartPtr<Shape>> mLit;
    std::map<std::string, Entry, StringLessNoCase> mEntries;
    std::multimap<int, int> mQueue;
    std::set<int> mDone;
    std::vector<Entry> mHistory;
    SmartPtr<Tag> mTag;
    Kind mKind = KIND_NONE;
    bool mFlagA = false, mFlagB = false;

    void SyncState(DataSync& s)
    {
        s.SyncLong(mVersion);
        // Has to follow the line above, since on reading mVersion holds the stored value only
        // then.
        s.SetVersion(mVersion);
        DataSync_SyncSTLListImplSimple(s, mShapes, DataSyncFunc_SyncSmartPtrFactory<Shape>());
        // In the scenes built below, the lit shapes are also in the list just before, so the set
        // stores their numbers and no further records.
        DataSync_SyncSTLSetImplSimple(s, mLit, DataSyncFunc_SyncSmartPtrFactory<Shape>());
        DataSync_SyncSTLMapImplSimple(s, mEntries, DataSyncFunc_SyncString(), DataSyncFunc_SyncClass<Entry>());
        DataSync_SyncSTLMapImplSimple(s, mQueue, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong());
        DataSync_SyncSTLSetImplSimple(s, mDone, DataSyncFunc_SyncLong());
        DataSync_SyncSTLVectorImplSimple(s, mHistory, DataSyncFunc_SyncClass<Entry>(), true);
        DataSync_SyncSmartPtr(s, mTag);
        DataSync_SyncEnumImpl(s, mKind, DataSyncFunc_SyncByte());
        s.SyncBoolBit(mFlagA);
        s.SyncBoolBit(mFlagB);
        // Closes the run of single bits that the two flags share before anything else follows.
        s.EndBit();
        // Ends the unit, so it must stay after the last pointer field. A number stored later could
        // not refer back to the objects above.
        s.SyncPointers();
    }

    // Drops the references this scene holds; the remaining fields own no objects. Shapes tied in a
    // loop survive this and need ReleaseAllObjects.
    void Clear()
    {
        mShapes.clear();
        mLit.clear();
        mTag = nullptr;
    }
};

// Fills a scene with circles, squares and plain shapes in turn, so 30 shapes give ten of each.
// Which shapes are repeated, lit or partnered follows from the index alone, so each run builds the
// same graph.
void BuildScene(Scene& scene, int shapes)
{
    scene.mVersion = 86;
    std::vector<SmartPtr<Shape>> made;
    for (int i = 0; i < shapes; ++i) {
        SmartPtr<Shape> s;
        if (i % 3 == 0) {
            Circle* c = new Circle;
            c->mRadius = 0.5f * i;
            s = c;
        } else if (i % 3 == 1) {
            // An odd index takes the circle at (i / 3) * 3 as partner: for 7 that is shape 6, and
            // multiples of 3 are circles, which makes the cast valid. An even index such as 4 gets
            // a fresh circle that is not in the scene's list.
            Square* q = new Square;
            q->mValues = {i, -i, i * 1000};
            // Partners point back to an earlier circle, or forward to a new one.
            if (!made.empty() && i % 2)
                q->mPartner = static_cast<Circle*>(made[(i / 3) * 3].get());
            else
                q->mPartner = new Circle;
            s = q;
        } else {
            s = new Shape;
        }
        s->mId = i;
        if (!made.empty())
            s->mLink = made[static_cast<size_t>(i * 7) % made.size()];
        // Added after the link is chosen, so a shape links only to one made earlier. Partner
        // circles are earlier ones or have no link, hence the graph has no loop and reference
        // counts can free it.
        made.push_back(s);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        scene.mShapes.push_back(made[i]);
        // For index 10 this adds shape 5 again. With 30 shapes there are 6 repeats, and with the
        // closing null the list has 37 entries.
        if (i % 5 == 0)
            scene.mShapes.push_back(made[i / 2]); // repeats
        if (i % 4 == 0)
            scene.mLit.insert(made[i]);
    }
    scene.mShapes.push_back(nullptr);
    // The wide string holds a character outside ASCII, and "Zeta" must sort after "alpha" although
    // its capital has the lower byte value.
    scene.mEntries["Zeta"] = Entry{1, L"z\u00e9", {"a", "b"}};
    scene.mEntries["alpha"] = Entry{2, L"", {}};
    scene.mQueue = {{3, 1}, {3, 2}, {1, 9}};
    scene.mDone = {4, 2, 8};
    scene.mHistory = {Entry{5, L"h", {"x"}}, Entry{6, L"i", {}}};
    scene.mTag = new Tag;
    scene.mTag->mText = "tag";
    scene.mKind = KIND_GOAL;
    scene.mFlagA = true;
}

// Takes a non-const scene because the same SyncState also reads. The version set by Write is set
// again from the scene's own field.
Bytes WriteScene(Scene& scene)
{
    return Write([&](DataSync& s) { scene.SyncState(s); });
}

} // namespace

TEST_F(DataSyncObjectsTest, ObjectGraphRoundTripsWithSharingAndKinds)
{
    Scene scene;
    BuildScene(scene, 30);
    Bytes bytes = WriteScene(scene);

    // The file mode gives the same bytes.
    std::string path = ScratchDir() + "/scene.bin";
    {
        DataWriter file;
        ASSERT_TRUE(file.OpenFile(path));
        // No version is set here, unlike in Write: SyncState takes it from the scene or, when
        // reading, from the stream.
        DataSync sync(file);
        scene.SyncState(sync);
        ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadWholeFile(path), bytes);

    // Read back from the file. Writing it again gives a stream of the same
    // length (the order of a pointer-ordered set follows the new addresses).
    Scene back;
    {
        DataReader file;
        ASSERT_TRUE(file.OpenFile(path));
        DataSync sync(file);
        back.SyncState(sync);
    }
    // The two equal keys in mQueue also change places on reading, which is another reason to
    // compare lengths and not bytes.
    EXPECT_EQ(WriteScene(back).size(), bytes.size());

    // Kinds and sharing survive.
    ASSERT_EQ(back.mShapes.size(), scene.mShapes.size());
    auto orig = scene.mShapes.begin();
    // Maps each original shape to its copy. The two lists are walked in step, so an object met
    // twice must lead to the same copy both times.
    std::map<Shape*, Shape*> mapping;
    for (auto it = back.mShapes.begin(); it != back.mShapes.end(); ++it, ++orig) {
        if (!orig->get()) {
            EXPECT_EQ(it->get(), nullptr);
            continue;
        }
        ASSERT_NE(it->get(), nullptr);
        EXPECT_EQ(it->get()->GetClass(), orig->get()->GetClass());
        EXPECT_EQ(it->get()->mId, orig->get()->mId);
        auto known = mapping.find(orig->get());
        if (known != mapping.end()) {
            EXPECT_EQ(known->second, it->get()) << "a repeated object reads back as the same object";
        }
        mapping[orig->get()] = it->get();
    }
    for (auto& [o, b] : mapping) {
        if (o->mLink.get()) {
            // Link targets come from the shapes in the list, so the lookup finds an entry and does
            // not add one while the map is being walked.
            EXPECT_EQ(mapping[o->mLink.get()], b->mLink.get());
        }
        if (Square* sq = dynamic_cast<Square*>(o)) {
            Square* bq = dynamic_cast<Square*>(b);
            ASSERT_NE(bq, nullptr);
            EXPECT_EQ(bq->mValues, sq->mValues);
            // A square's fresh partner circle is not in the list and so has no entry. Without this
            // test operator[] would add a null one.
            if (mapping.count(sq->mPartner.get())) {
                EXPECT_EQ(bq->mPartner.get(), mapping[sq->mPartner.get()]);
            }
        }
    }
    EXPECT_EQ(back.mLit.size(), scene.mLit.size());
    for (const auto& lit : back.mLit) {
        EXPECT_TRUE(std::any_of(back.mShapes.begin(), back.mShapes.end(), [&](const SmartPtr<Shape>& s) {
            return s.get() == lit.get();
        })) << "set members are the list's objects";
    }
    EXPECT_EQ(back.mEntries.size(), 2u);
    EXPECT_EQ(back.mEntries.begin()->first, "alpha");
    EXPECT_TRUE(back.mEntries["Zeta"] == scene.mEntries["Zeta"]);
    EXPECT_EQ(back.mDone, scene.mDone);
    // Compared as multisets because reading reverses the order among equal keys.
    EXPECT_EQ((std::multiset<std::pair<const int, int>>(back.mQueue.begin(), back.mQueue.end())),
              (std::multiset<std::pair<const int, int>>(scene.mQueue.begin(), scene.mQueue.end())));
    ASSERT_EQ(back.mHistory.size(), 2u);
    EXPECT_TRUE(back.mHistory[0] == scene.mHistory[0]);
    EXPECT_TRUE(back.mHistory[1] == scene.mHistory[1]);
    EXPECT_EQ(back.mTag->mText, "tag");
    EXPECT_EQ(back.mKind, KIND_GOAL);
    EXPECT_TRUE(back.mFlagA);
    EXPECT_FALSE(back.mFlagB);

    scene.Clear();
    back.Clear();
}

TEST_F(DataSyncObjectsTest, MalformedStreamsRaiseOnlyTheLibraryException)
{
    Scene scene;
    BuildScene(scene, 12);
    Bytes good = WriteScene(scene);
    // Empties the scene and the registry, so the cleanup in each attempt below deals with that
    // attempt's objects alone.
    scene.Clear();
    ReleaseAllObjects();

    // Reads one damaged stream. Success is allowed, since some damage still forms a valid stream,
    // but a failure must be a DataReaderException; another standard exception is reported.
    auto attempt = [&](const Bytes& bytes) {
        // Outside the try block, so that a half-read scene survives the exception and can be
        // cleared below. The DataSync is inside and is gone by then.
        Scene back;
        try {
            DataSync sync;
            sync.StartReadMemory(bytes.data(), bytes.size(), false);
            back.SyncState(sync);
        } catch (const DataReaderException&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "foreign exception: " << e.what();
        }
        back.Clear();
        // Corrupt numbers may tie objects into cycles; cut them so the
        // sanitizer's leak check sees only real leaks.
        ReleaseAllObjects();
    };

    // Every truncation.
    for (size_t len = 0; len < good.size(); ++len)
        attempt(Bytes(good.begin(), good.begin() + len));

    // Every byte replaced by values that hit the counts, tags and class ids.
    for (size_t i = 0; i < good.size(); ++i) {
        for (int value : {0x00, 0x01, 0x02, 0x03, 0x04, 0x7F, 0x80, 0xFF}) {
            Bytes bad = good;
            // Putting in the value already there would just read the undamaged stream again.
            if (bad[i] == value)
                continue;
            bad[i] = static_cast<uint8_t>(value);
            attempt(bad);
        }
    }

    // Random multi-byte damage.
    std::mt19937 rng(1234);
    // The generator starts from a fixed seed, and its sequence is laid down by the standard, so
    // the same damage comes back on each run.
    for (int round = 0; round < 3000; ++round) {
        Bytes bad = good;
        // One to four bytes are hit, possibly the same one twice. About a third of the rounds are
        // also cut to a random shorter length, which may be zero.
        int hits = 1 + static_cast<int>(rng() % 4);
        for (int h = 0; h < hits; ++h)
            bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        if (rng() % 3 == 0)
            bad.resize(rng() % bad.size());
        attempt(bad);
    }
}
