// The data library's streams over a small object graph: containers of every
// kind, shared objects in the plain and the factory form, objects of the wrong
// class behind a number, and the reader's primitives.

#include "fuzz/FuzzTarget.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataLib/DataReader.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "TandoAppFramework/Base/RefCount.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TandoVector2.h"

using namespace Tando;

namespace {

// Each Node enters itself when built and leaves when destroyed, so the set names the nodes still
// alive even when nothing in a Root reaches them. ReleaseAll needs this to find nodes that only
// point at each other.
std::set<RefCount*>& LiveObjects()
{
    static std::set<RefCount*> live;
    return live;
}

class Node : public RefCount {
public:
    Node() { LiveObjects().insert(this); }
    ~Node() override { LiveObjects().erase(this); }
    virtual int GetClass() const { return 1; }
    static Node* ClassFactory(int classId);
    virtual void SyncState(DataSync& sync)
    {
        sync.SyncLong(mId);
        DataSync_SyncSmartPtrFactory(sync, mLink);
    }
    // Gives up the smart pointers this object holds. A subclass with links of its own must extend
    // this, as Branch does, or a cycle through them survives ReleaseAll.
    virtual void CutLinks() { mLink = nullptr; }

    int mId = 0;
    SmartPtr<Node> mLink;
};

class Leaf : public Node {
public:
    int GetClass() const override { return 2; }
    void SyncState(DataSync& sync) override
    {
        Node::SyncState(sync);
        sync.SyncFloat(mRadius);
        bool a = false, b = false;
        sync.SyncBoolBit(a);
        sync.SyncBoolBit(b);
        sync.EndBit();
    }
    float mRadius = 0;
};

class Branch : public Node {
public:
    int GetClass() const override { return 3; }
    void SyncState(DataSync& sync) override
    {
        // The order of these calls is the order of the stream, so moving one changes what stored
        // inputs mean.
        Node::SyncState(sync);
        DataSync_SyncSTLVectorImplSimple(sync, mValues, DataSyncFunc_SyncLong(), true);
        DataSync_SyncSmartPtr(sync, mPartner);
        DataSync_SyncSTLVectorImplSimple(sync, mChildren, DataSyncFunc_SyncSmartPtrFactory<Node>(), true);
        DataSync_SyncSTLMapImplSimple(sync, mNamed, DataSyncFunc_SyncLong(), DataSyncFunc_SyncSmartPtrFactory<Node>());
    }
    void CutLinks() override
    {
        Node::CutLinks();
        mPartner = nullptr;
        mChildren.clear();
        mNamed.clear();
    }
    std::vector<int> mValues;
    SmartPtr<Leaf> mPartner;
    std::vector<SmartPtr<Node>> mChildren;
    std::map<int, SmartPtr<Node>> mNamed;
};

// The numbers 2 and 3 match what GetClass answers. Every other number, 1 and 700 alike, gives a
// plain Node, so the result is not null.
Node* Node::ClassFactory(int classId)
{
    switch (classId) {
    case 2: return new Leaf;
    case 3: return new Branch;
    default: return new Node;
    }
}

struct Entry {
    int mA = 0;
    std::wstring mWide;
    std::vector<std::string> mNames;
    void SyncState(DataSync& sync)
    {
        sync.SyncLong(mA);
        sync.SyncString(mWide);
        DataSync_SyncSTLVectorImplSimple(sync, mNames, DataSyncFunc_SyncString(), true);
    }
};

// The fixed underlying type lets mKind hold any byte of the input: 200 becomes Kind 200, though
// only 0 has a name.
enum Kind : int { KIND_NONE = 0 };

struct Root {
    std::list<SmartPtr<Node>> mNodes;
    std::map<int, SmartPtr<Node>> mByNumber;
    std::set<SmartPtr<Node>> mSet;
    std::multiset<int> mCounts;
    std::set<std::string> mNames;
    std::map<std::string, std::list<Entry>> mTables;
    std::vector<TandoVector2> mPoints;
    SmartPtr<Branch> mBranch;
    Kind mKind = KIND_NONE;

    void SyncState(DataSync& sync)
    {
        int version = 0;
        sync.SyncLong(version);
        // Set before the containers are read, so code that asks the stream for its version gets
        // the input's number.
        sync.SetVersion(version);
        DataSync_SyncSTLListImplSimple(sync, mNodes, DataSyncFunc_SyncSmartPtrFactory<Node>());
        DataSync_SyncSTLMapImplSimple(sync, mByNumber, DataSyncFunc_SyncLong(),
                                      DataSyncFunc_SyncSmartPtrFactory<Node>());
        DataSync_SyncSTLSetImplSimple(sync, mSet, DataSyncFunc_SyncSmartPtrFactory<Node>());
        DataSync_SyncSTLSetImplSimple(sync, mCounts, DataSyncFunc_SyncLong());
        DataSync_SyncSTLSetImplSimple(sync, mNames, DataSyncFunc_SyncString());
        DataSync_SyncSTLMapImplSimple(sync, mTables, DataSyncFunc_SyncString(), DataSyncFunc_SyncHighScoreList());
        DataSync_SyncSTLVectorImplSimple(sync, mPoints, DataSyncFunc_SyncTandoVector2(), true);
        DataSync_SyncSmartPtr(sync, mBranch);
        DataSync_SyncEnumImpl(sync, mKind, DataSyncFunc_SyncByte());
        // A second unit numbers its objects afresh.
        sync.SyncPointers();
        DataSync_SyncSTLListImplSimple(sync, mNodes, DataSyncFunc_SyncSmartPtrFactory<Node>());
    }
};

// Frees what the read made, cycles included: hold every object, cut every
// link, let go.
void ReleaseAll(Root& root)
{
    root = Root();
    std::vector<SmartPtr<Node>> hold;
    for (RefCount* object : std::vector<RefCount*>(LiveObjects().begin(), LiveObjects().end()))
        hold.push_back(static_cast<Node*>(object));
    // The references in hold keep a node from being destroyed inside its own CutLinks. With A and
    // B linked to each other, each counts 2 here, 1 once the links are cut and 0 after hold is
    // cleared. Without hold, cutting A's link would free B, and B's link would free A in mid-call.
    for (SmartPtr<Node>& node : hold)
        node->CutLinks();
    hold.clear();
}

// Each turn takes one byte and lets its remainder by 10 choose the next read, so 23 reads a bit.
// The loop has no exit of its own: the reader's exception, once the input runs out, ends it.
void ReadPrimitives(const uint8_t* data, size_t size)
{
    DataReader reader;
    reader.OpenMemory(data, size, false);
    try {
        for (;;) {
            switch (reader.ReadByte() % 10) {
            case 0: {
                std::string s;
                reader.ReadString(s);
                break;
            }
            case 1: {
                std::wstring s;
                reader.ReadString(s);
                break;
            }
            case 2: {
                std::wstring s;
                reader.ReadStringToWString(s);
                break;
            }
            case 3: reader.ReadBit(); break;
            case 4: reader.EndBit(); break;
            case 5: reader.ReadFloat(); break;
            case 6: reader.ReadShort(); break;
            case 7: reader.ReadBool(); break;
            case 8: {
                // The count comes from the input, so CanReadBytes must agree before the bytes are
                // taken. A refused count is skipped and the loop goes on.
                int n = static_cast<int>(reader.ReadShort());
                if (reader.CanReadBytes(n))
                    reader.ReadBytesFromMem(static_cast<size_t>(n));
                break;
            }
            default: {
                unsigned char bytes[7];
                reader.ReadBytes(bytes, sizeof bytes);
                break;
            }
            }
        }
    } catch (const DataReaderException&) {
    }
}

} // namespace

ZINDLE_FUZZ_TARGET(DataStream)
{
    // The marker byte is not passed on: A5 03 gives ReadPrimitives the single byte 03. Any other
    // input, an empty one included, is read as a Root from its first byte.
    if (size > 0 && data[0] == 0xA5) {
        ReadPrimitives(data + 1, size - 1);
        return 0;
    }
    Root root;
    {
        // The inner block ends the stream's life before ReleaseAll runs. A refused read still gets
        // there, because the nodes made before the exception must be freed too.
        DataSync sync;
        sync.StartReadMemory(data, size, false);
        try {
            root.SyncState(sync);
        } catch (const DataReaderException&) {
        }
    }
    ReleaseAll(root);
    return 0;
}
