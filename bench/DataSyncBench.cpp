// Write and read speed of the serialiser on the shapes of real saves: a board
// of a few hundred shared, polymorphic objects, and one large vector.

#include <benchmark/benchmark.h>

#include <list>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "TandoAppFramework/Base/RefCount.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace {

using namespace Tando;

// Its class id, 1 here and 2 in RoundPiece, is the number ClassFactory turns back into an object,
// so the two must change together.
class Piece : public RefCount {
public:
    virtual int GetClass() const { return 1; }
    static Piece* ClassFactory(int classId);
    // One routine serves both directions, writing or reading according to how the sync was
    // started. The order of the calls is therefore the stream layout, and a change to it makes
    // earlier streams unreadable.
    virtual void SyncState(DataSync& sync)
    {
        sync.SyncLong(mId);
        sync.SyncFloat(mX);
        sync.SyncFloat(mY);
        sync.SyncString(mName);
        sync.SyncBoolBit(mLit);
        sync.SyncBoolBit(mGoal);
        sync.EndBit();
        DataSync_SyncSmartPtrFactory(sync, mLink);
    }
    int mId = 0;
    float mX = 0, mY = 0;
    std::string mName;
    bool mLit = false, mGoal = false;
    SmartPtr<Piece> mLink;
};

class RoundPiece : public Piece {
public:
    int GetClass() const override { return 2; }
    void SyncState(DataSync& sync) override
    {
        // The base fields go first on both sides, followed by the round piece's own.
        Piece::SyncState(sync);
        sync.SyncFloat(mRadius);
        DataSync_SyncSTLVectorImplSimple(sync, mPath, DataSyncFunc_SyncLong(), true);
    }
    float mRadius = 0;
    std::vector<int> mPath;
};

// Any id other than 2 gives a plain Piece.
Piece* Piece::ClassFactory(int classId)
{
    return classId == 2 ? new RoundPiece : new Piece;
}

using Board = std::list<SmartPtr<Piece>>;

// The result depends on count alone, so every run measures the same data. Odd indices are round:
// with 400 pieces, 200 of each class.
Board MakeBoard(int count)
{
    Board board;
    // Non-owning pointers, valid because the board takes a reference to each piece in the same
    // pass.
    std::vector<Piece*> made;
    for (int i = 0; i < count; ++i) {
        Piece* p;
        if (i % 2) {
            RoundPiece* r = new RoundPiece;
            r->mRadius = 10.0f + i;
            r->mPath = {i, i + 1, i + 2, i + 3};
            p = r;
        } else {
            p = new Piece;
        }
        p->mId = i;
        p->mX = i * 1.5f;
        p->mY = i * 0.5f;
        p->mName = "peg" + std::to_string(i);
        p->mGoal = i % 3 == 0;
        // Index 0 has nothing to link to; 4 links to piece 2, 8 to piece 4. A link always points
        // to an earlier piece, so no reference cycle forms.
        if (!made.empty() && i % 4 == 0)
            p->mLink = made[static_cast<size_t>(i) / 2];
        made.push_back(p);
        board.push_back(p);
    }
    return board;
}

// Used for both writing and reading, which keeps the two in step. A writer emits 86; a reader
// replaces it with the stream's value before SetVersion, and the pieces follow under that version.
void SyncBoard(DataSync& sync, Board& board)
{
    int version = 86;
    sync.SyncLong(version);
    sync.SetVersion(version);
    DataSync_SyncSTLListImplSimple(sync, board, DataSyncFunc_SyncSmartPtrFactory<Piece>());
    sync.SyncPointers();
}

std::vector<unsigned char> WriteBoard(Board& board)
{
    DataSync sync;
    DataWriter* w = sync.StartWriteMemory(32);
    SyncBoard(sync, board);
    // Copied out while sync, which supplied the writer, is still alive.
    return std::vector<unsigned char>(w->GetDataPtr(), w->GetDataPtr() + w->GetDataLen());
}

// The board is built once outside the loop; a new DataSync per pass makes each one start from a
// fresh writer.
void BM_WriteObjectStream(benchmark::State& state)
{
    Board board = MakeBoard(400);
    size_t bytes = 0;
    for (auto _ : state) {
        DataSync sync;
        DataWriter* w = sync.StartWriteMemory(32);
        SyncBoard(sync, board);
        bytes = w->GetDataLen();
        benchmark::DoNotOptimize(w->GetDataPtr());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["objects"] = 400;
}
BENCHMARK(BM_WriteObjectStream);

void BM_ReadObjectStream(benchmark::State& state)
{
    Board source = MakeBoard(400);
    std::vector<unsigned char> stream = WriteBoard(source);
    for (auto _ : state) {
        // Local to the pass, so creating and releasing the 400 pieces is part of the measured
        // time.
        Board board;
        DataSync sync;
        sync.StartReadMemory(stream.data(), stream.size(), false);
        SyncBoard(sync, board);
        benchmark::DoNotOptimize(board.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.counters["objects"] = 400;
}
BENCHMARK(BM_ReadObjectStream);

std::vector<int> MakeVector()
{
    std::vector<int> values(60000);
    // The product is cut to its low 32 bits, giving scattered values of both signs: index 1
    // becomes -1640531535.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int>(i * 2654435761u);
    return values;
}

void BM_WriteVector(benchmark::State& state)
{
    std::vector<int> values = MakeVector();
    for (auto _ : state) {
        DataSync sync;
        DataWriter* w = sync.StartWriteMemory(32);
        DataSync_SyncSTLVectorImplSimple(sync, values, DataSyncFunc_SyncLong(), true);
        benchmark::DoNotOptimize(w->GetDataPtr());
    }
    // Counts integers, 60000 a pass, where the object benchmarks count bytes.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_WriteVector);

void BM_ReadVector(benchmark::State& state)
{
    std::vector<int> values = MakeVector();
    DataSync writer;
    DataWriter* w = writer.StartWriteMemory(32);
    DataSync_SyncSTLVectorImplSimple(writer, values, DataSyncFunc_SyncLong(), true);
    std::vector<unsigned char> stream(w->GetDataPtr(), w->GetDataPtr() + w->GetDataLen());
    for (auto _ : state) {
        // Starts empty each time, so the vector's allocation is measured too.
        std::vector<int> back;
        DataSync sync;
        sync.StartReadMemory(stream.data(), stream.size(), false);
        DataSync_SyncSTLVectorImplSimple(sync, back, DataSyncFunc_SyncLong(), true);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_ReadVector);

} // namespace
