#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "DataLib/DataReaderException.h"

namespace Tando {

// Reads the little-endian byte layout of every save, level and replay file from
// a file or a memory block. Its input may come from players or downloads, so
// every read is bounds-checked: running short throws DataReaderException (with
// an empty message) and nothing is read or written outside the block.
class DataReader {
public:
    DataReader();
    virtual ~DataReader();

    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;

    // Closes, then opens the path for reading; false when it cannot be opened.
    [[nodiscard]] bool OpenFile(const std::string& path);
    // Closes, then reads from the size bytes at data. With own the reader frees
    // the block with std::free when it is closed, so it must come from malloc.
    void OpenMemory(const void* data, size_t size, bool own);
    void Close();

    // A block with the bytes left is read inline: copies through the save
    // stream read many small values.
    void ReadBytes(void* dest, size_t n)
    {
        if (mMemory && !mExhausted && n <= mSize - mPos) {
            mBitIndex = 0;
            if (n)
                std::memcpy(dest, mReadPtr, n);
            mReadPtr += n;
            mPos += n;
            return;
        }
        ReadBytesChecked(dest, n);
    }
    uint32_t ReadLong()
    {
        unsigned char b[4];
        ReadBytes(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    uint16_t ReadShort()
    {
        unsigned char b[2];
        ReadBytes(b, 2);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    uint8_t ReadByte()
    {
        uint8_t b;
        ReadBytes(&b, 1);
        return b;
    }
    bool ReadBool() { return ReadByte() != 0; }
    float ReadFloat()
    {
        uint32_t bits = ReadLong();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    bool ReadBit()
    {
        if (mBitIndex == 0)
            mCurByte = ReadByte();
        bool bit = (mCurByte >> mBitIndex) & 1;
        mBitIndex = (mBitIndex + 1) & 7;
        return bit;
    }
    void EndBit() { mBitIndex = 0; }
    void ReadString(std::string& value);
    // Keeps count / 4 characters; the one to three bytes of a count that is not
    // a multiple of 4 are consumed and dropped.
    void ReadString(std::wstring& value);
    // A narrow string, each byte widened to one character of the same value.
    void ReadStringToWString(std::wstring& value);

    // Memory mode only: returns the read position and skips n bytes without
    // copying; the pointer stays valid while the block lives.
    const void* ReadBytesFromMem(size_t n);
    // True when n more bytes can be read from the block (false for a negative n,
    // and for every n above 0 in file mode).
    bool CanReadBytes(int n) const;

private:
    // ReadBytes from a file, or failing.
    void ReadBytesChecked(void* dest, size_t n);
    [[noreturn]] void Fail();

    FILE* mFile;
    const unsigned char* mReadPtr;
    size_t mSize;
    size_t mPos;
    bool mOwn;
    bool mMemory;    // a block is open (possibly an empty one)
    bool mExhausted; // a read failed: every later read fails too
    uint8_t mCurByte;
    uint32_t mBitIndex; // next bit of mCurByte; 0 fetches a new byte
    const void* mBlock; // the address the block was opened with, for freeing
};

} // namespace Tando
