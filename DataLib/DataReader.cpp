/*
 * Serves bytes from either a file or a memory block, with the larger reads built on ReadBytes. The
 * inline path handles a block with enough bytes left; ReadBytesChecked handles files and failures.
 * Once a read runs short, mExhausted makes later reads of one byte or more fail until the reader
 * is closed or opened again.
 */
#include "DataLib/DataReader.h"

#include <cstdlib>
#include <cstring>

namespace Tando {

DataReader::DataReader()
    : mFile(nullptr),
      mReadPtr(nullptr),
      mSize(0),
      mPos(0),
      mOwn(false),
      mMemory(false),
      mExhausted(false),
      mCurByte(0),
      mBitIndex(0),
      mBlock(nullptr)
{
}

DataReader::~DataReader()
{
    Close();
}

bool DataReader::OpenFile(const std::string& path)
{
    Close();
    mFile = fopen(path.c_str(), "rbe");
    return mFile != nullptr;
}

void DataReader::OpenMemory(const void* data, size_t size, bool own)
{
    Close();
    mMemory = true;
    // The start address is kept apart because mReadPtr moves on, and std::free needs the original
    // pointer.
    mBlock = data;
    mReadPtr = static_cast<const unsigned char*>(data);
    mSize = data ? size : 0;
    mPos = 0;
    mOwn = own;
}

void DataReader::Close()
{
    if (mFile)
        fclose(mFile);
    if (mOwn)
        std::free(const_cast<void*>(mBlock));
    mFile = nullptr;
    mReadPtr = nullptr;
    mSize = 0;
    mPos = 0;
    mOwn = false;
    mMemory = false;
    mExhausted = false;
    mCurByte = 0;
    mBitIndex = 0;
    mBlock = nullptr;
}

void DataReader::Fail()
{
    // Set before the throw, so a caller that catches the exception cannot carry on in the middle
    // of the data.
    mExhausted = true;
    throw DataReaderException(std::wstring());
}

void DataReader::ReadBytesChecked(void* dest, size_t n)
{
    // A byte read drops the unread bits of the current byte, so the next ReadBit fetches a new
    // one.
    mBitIndex = 0;
    if (mMemory) {
        // Since mPos never exceeds mSize, the subtraction cannot wrap, whereas mPos + n could for
        // a huge n.
        if (mExhausted || n > mSize - mPos)
            Fail();
        if (n)
            std::memcpy(dest, mReadPtr, n);
        mReadPtr += n;
        mPos += n;
    } else if (mFile) {
        if (mExhausted || fread(dest, 1, n, mFile) != n)
            Fail();
    } else {
        throw DataReaderException(std::wstring());
    }
}

void DataReader::ReadString(std::string& value)
{
    size_t n = ReadShort();
    std::string text(n, '\0');
    ReadBytes(text.data(), n);
    // Swapped in only after the full read, so a short input leaves the caller's string unchanged.
    value.swap(text);
}

void DataReader::ReadString(std::wstring& value)
{
    size_t n = ReadShort();
    // Characters take 4 bytes: a count of 10 gives 2 characters, and the last 2 bytes are read and
    // dropped.
    size_t chars = n / 4;
    std::wstring text(chars, L'\0');
    unsigned char buffer[256];
    size_t done = 0;
    while (done < chars) {
        size_t batch = chars - done < sizeof(buffer) / 4 ? chars - done : sizeof(buffer) / 4;
        ReadBytes(buffer, batch * 4);
        for (size_t i = 0; i < batch; ++i) {
            const unsigned char* b = buffer + i * 4;
            uint32_t c = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
            text[done + i] = static_cast<wchar_t>(c);
        }
        done += batch;
    }
    ReadBytes(buffer, n % 4);
    value.swap(text);
}

void DataReader::ReadStringToWString(std::wstring& value)
{
    std::string narrow;
    ReadString(narrow);
    std::wstring wide;
    wide.reserve(narrow.size());
    // Unsigned, so that byte 0xE9 becomes character 233 rather than a negative value.
    for (unsigned char c : narrow)
        wide.push_back(static_cast<wchar_t>(c));
    value.swap(wide);
}

const void* DataReader::ReadBytesFromMem(size_t n)
{
    mBitIndex = 0;
    if (!mMemory || mFile)
        throw DataReaderException(std::wstring());
    if (mExhausted || n > mSize - mPos)
        Fail();
    const void* at = mReadPtr;
    mReadPtr += n;
    mPos += n;
    return at;
}

bool DataReader::CanReadBytes(int n) const
{
    if (n < 0 || mExhausted)
        return false;
    // How much a file still holds is not known here, so only a request for nothing is granted.
    if (mFile)
        return n == 0;
    return static_cast<size_t>(n) <= mSize - mPos;
}

} // namespace Tando
