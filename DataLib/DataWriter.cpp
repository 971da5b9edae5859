/*
 * Appends little-endian values either to a malloc'd block or to a temporary file that replaces its
 * target on commit. A non-null mData selects the block, otherwise an open mFile takes the bytes,
 * and with neither a write is dropped. Both modes count bits in mBitIndex, but a block holds the
 * unfinished group in its last byte while a file keeps it in mPendingByte until a flush. Opening
 * either kind of output goes through Close, so one writer can serve several in turn.
 */
#include "DataLib/DataWriter.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Tando {

namespace {

const size_t MIN_BLOCK = 32;
// Temporary files are named after their target, so a crash leaves them
// recognisable beside it.
const char TEMP_INFIX[] = ".tmp-";

} // namespace

DataWriter::DataWriter()
    : mData(nullptr),
      mLength(0),
      mCapacity(0),
      mPendingByte(0),
      mBitIndex(0)
{
}

DataWriter::~DataWriter()
{
    // Only Close commits: an owner that returns early, by an exception or
    // not, must not replace a whole file with the part written so far.
    DiscardFile();
    (void)Close(); // only the memory block is left, which always closes
}

bool DataWriter::OpenFile(const std::string& path)
{
    // A caller that needs to know whether the previous file was committed
    // closes it itself first.
    (void)Close();
    return mFile.Open(path, TEMP_INFIX, 0666);
}

void DataWriter::OpenMemory(size_t capacity)
{
    (void)Close(); // as in OpenFile
    size_t size = capacity < MIN_BLOCK ? MIN_BLOCK : capacity;
    mData = static_cast<unsigned char*>(std::malloc(size));
    // Close has already cleared the fields, so a throw here leaves an empty writer.
    if (!mData)
        throw std::bad_alloc();
    mCapacity = size;
    mLength = 0;
}

void DataWriter::DiscardFile()
{
    mFile.Discard();
    mPendingByte = 0;
    mBitIndex = 0;
}

bool DataWriter::Close()
{
    bool ok = true;
    if (mFile.IsOpen()) {
        // A group of fewer than 8 bits exists only in mPendingByte and must be written before the
        // commit.
        FlushPendingBits();
        ok = mFile.Commit();
    }
    std::free(mData);
    mData = nullptr;
    mLength = 0;
    mCapacity = 0;
    mPendingByte = 0;
    mBitIndex = 0;
    return ok;
}

// Doubles until the request fits: 100 bytes needed with 32 available gives 64, then 128.
void DataWriter::EnsureCapacity(size_t needed)
{
    if (!mData || mCapacity >= needed)
        return;
    size_t capacity = mCapacity;
    do {
        // Another doubling would wrap around.
        if (capacity > SIZE_MAX / 2)
            throw std::bad_alloc();
        capacity *= 2;
    } while (capacity < needed);

    unsigned char* block = static_cast<unsigned char*>(std::malloc(capacity));
    if (!block)
        throw std::bad_alloc();
    if (mLength)
        std::memcpy(block, mData, mLength);
    // Freed only after the copy, so a failed allocation keeps the bytes already written.
    std::free(mData);
    mData = block;
    mCapacity = capacity;
}

void DataWriter::FlushPendingBits()
{
    if (mFile.IsOpen() && mBitIndex > 0) {
        mFile.Write(&mPendingByte, 1);
        mPendingByte = 0;
        mBitIndex = 0;
    }
}

void DataWriter::WriteBytesGrowing(const void* data, size_t n)
{
    if (mData) {
        if (n > SIZE_MAX - mLength)
            throw std::bad_alloc();
        EnsureCapacity(mLength + n);
        if (n)
            std::memcpy(mData + mLength, data, n);
        mLength += n;
        // The last byte now belongs to this data, so the next bit must start a new one.
        mBitIndex = 0;
    } else if (mFile.IsOpen()) {
        // Earlier bits must reach the file before these bytes to keep the stream in order.
        FlushPendingBits();
        mFile.Write(data, n);
    }
}

void DataWriter::WriteFileBit(bool value)
{
    if (mFile.IsOpen()) {
        // The first bit is the lowest: true, false, true, then EndBit stores 5.
        if (value)
            mPendingByte |= static_cast<uint8_t>(1u << mBitIndex);
        if (++mBitIndex == 8) {
            mFile.Write(&mPendingByte, 1);
            mPendingByte = 0;
            mBitIndex = 0;
        }
    }
}

void DataWriter::EndBit()
{
    if (mFile.IsOpen())
        FlushPendingBits();
    mBitIndex = 0;
}

void DataWriter::WriteString(const std::string& value)
{
    uint16_t n = static_cast<uint16_t>(value.size());
    WriteShort(n);
    WriteBytes(value.data(), n);
}

void DataWriter::WriteString(const std::wstring& value)
{
    uint16_t n = static_cast<uint16_t>(value.size() * 4);
    WriteShort(n);
    size_t chars = n / 4;
    unsigned char buffer[256];
    size_t used = 0;
    for (size_t i = 0; i < chars; ++i) {
        uint32_t c = static_cast<uint32_t>(value[i]);
        buffer[used++] = static_cast<unsigned char>(c);
        buffer[used++] = static_cast<unsigned char>(c >> 8);
        buffer[used++] = static_cast<unsigned char>(c >> 16);
        buffer[used++] = static_cast<unsigned char>(c >> 24);
        // 256 is a multiple of 4, so the buffer fills exactly after 64 characters; 70 characters
        // go out as 256 bytes, then 24.
        if (used == sizeof(buffer)) {
            WriteBytes(buffer, used);
            used = 0;
        }
    }
    if (used)
        WriteBytes(buffer, used);
}

void DataWriter::SetLong(uint32_t value, size_t offset)
{
    // Subtracting after the offset check avoids the overflow that offset + 4 could cause.
    if (!mData || offset > mCapacity || mCapacity - offset < 4)
        return;
    mData[offset] = static_cast<unsigned char>(value);
    mData[offset + 1] = static_cast<unsigned char>(value >> 8);
    mData[offset + 2] = static_cast<unsigned char>(value >> 16);
    mData[offset + 3] = static_cast<unsigned char>(value >> 24);
}

} // namespace Tando
