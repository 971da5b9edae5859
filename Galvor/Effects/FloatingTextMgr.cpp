/*
 * Keeps floating texts in a list, in the order they were added, and gives out the ids by which
 * callers find or erase them later. Update steps the texts and drops those whose life is over,
 * while Draw paints one layer per call. SyncState goes both ways through one stream, so its
 * reading half must follow the order of its writing half: counter, count, texts.
 */
#include "Galvor/Effects/FloatingTextMgr.h"

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"

namespace Tando {

namespace {

// The shortest text record: two empty vectors, two ints, two bytes, seven
// ints and four floats.
constexpr int MIN_TEXT_BYTES = 4 + 4 + 4 + 4 + 2 + 28 + 16;

} // namespace

FloatingTextMgr::FloatingTextMgr()
    : mIdCounter(0)
{
}

FloatingTextMgr::~FloatingTextMgr() {}

FloatingText* FloatingTextMgr::AddText()
{
    mTexts.push_back(FloatingText());
    ++mIdCounter;
    if (mIdCounter == 0)
        mIdCounter = 1;
    mTexts.back().mId = mIdCounter;
    // List nodes keep their address while others come and go, so this pointer holds until the text
    // itself is erased or the list is cleared or loaded.
    return &mTexts.back();
}

FloatingText* FloatingTextMgr::GetTextById(int id)
{
    for (FloatingText& text : mTexts) {
        if (text.mId == id)
            return &text;
    }
    return nullptr;
}

void FloatingTextMgr::EraseText(int id)
{
    for (auto it = mTexts.begin(); it != mTexts.end(); ++it) {
        if (it->mId == id) {
            mTexts.erase(it);
            return;
        }
    }
}

void FloatingTextMgr::Update()
{
    for (auto it = mTexts.begin(); it != mTexts.end();) {
        if (it->Update())
            ++it;
        else
            it = mTexts.erase(it);
    }
}

void FloatingTextMgr::Draw(Graphics* g, int layer)
{
    for (FloatingText& text : mTexts) {
        if (text.mLayer == layer)
            text.Draw(g);
    }
}

void FloatingTextMgr::Clear()
{
    mTexts.clear();
}

void FloatingTextMgr::SyncState(DataSync& sync)
{
    if (!sync.GetReader()) {
        sync.SyncLong(mIdCounter);
        int count = static_cast<int>(mTexts.size());
        sync.SyncLong(count);
        for (FloatingText& text : mTexts)
            text.SyncState(sync);
        return;
    }
    int idCounter = 0;
    sync.SyncLong(idCounter);
    // Read apart and taken over whole: a stream refused half-way leaves the
    // texts as they were.
    int count = 0;
    sync.SyncLong(count);
    // The count is bounded first so that the product fits an int: 100000 * 62 is 6200000.
    if (count < 0 || count > 100000 || !sync.GetReader()->CanReadBytes(count * MIN_TEXT_BYTES))
        throw DataReaderException(L"Floating text count out of range.");
    decltype(mTexts) texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(FloatingText());
        texts.back().SyncState(sync);
    }
    mTexts.swap(texts);
    mIdCounter = idCounter;
}

} // namespace Tando
