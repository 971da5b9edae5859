#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Win32Fakery/AtomicFile.h"

namespace Tando {

// Writes the little-endian byte layout of every save, level and replay file,
// either into a file or into a growing memory block.
//
// A file is never written in place: OpenFile writes a temporary file beside the
// target, and Close flushes, syncs and renames it over the target only when
// every write succeeded. Until then, and after any failure, the old file stays
// as it was. A writer destroyed without Close (an early return, an exception)
// throws its temporary file away instead of committing a half-written record.
class DataWriter {
public:
    DataWriter();
    virtual ~DataWriter();

    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;

    // Closes, then starts a new file for the path. False when the temporary file
    // cannot be made (the writer is then closed and drops every write).
    [[nodiscard]] bool OpenFile(const std::string& path);
    // Closes, then allocates a block of max(capacity, 32) bytes.
    void OpenMemory(size_t capacity);
    // File mode: writes a pending bit group, then commits the file; false when
    // any write, the flush, the sync or the rename failed, in which case the old
    // file is kept and the temporary file removed. Memory mode frees the block.
    // Always true when there was no file.
    [[nodiscard]] bool Close();

    // A block with room takes the write inline: copies through the save
    // stream write many small values.
    void WriteBytes(const void* data, size_t n)
    {
        if (mData && n <= mCapacity - mLength) {
            if (n)
                std::memcpy(mData + mLength, data, n);
            mLength += n;
            mBitIndex = 0;
            return;
        }
        WriteBytesGrowing(data, n);
    }
    void WriteLong(uint32_t value)
    {
        const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                        static_cast<unsigned char>(value >> 16),
                                        static_cast<unsigned char>(value >> 24)};
        WriteBytes(bytes, 4);
    }
    void WriteShort(uint16_t value)
    {
        const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
        WriteBytes(bytes, 2);
    }
    void WriteByte(uint8_t value) { WriteBytes(&value, 1); }
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteFloat(float value)
    {
        uint32_t bits;
        static_assert(sizeof(bits) == sizeof(value), "float must be 32 bits");
        std::memcpy(&bits, &value, sizeof(bits));
        WriteLong(bits);
    }
    void WriteBit(bool value)
    {
        if (!mData) {
            WriteFileBit(value);
            return;
        }
        if (mBitIndex == 0)
            WriteByte(0);
        if (value)
            mData[mLength - 1] |= static_cast<unsigned char>(1u << mBitIndex);
        mBitIndex = (mBitIndex + 1) & 7;
    }
    void EndBit();
    // A u16 byte count (the length modulo 65536), then that many bytes.
    void WriteString(const std::string& value);
    // A u16 byte count (4 per character, modulo 65536), then UTF-32LE units.
    void WriteString(const std::wstring& value);

    // Memory mode only: overwrites the 4 bytes at offset when they lie inside
    // the block's capacity; otherwise nothing. Used to patch a placeholder count.
    void SetLong(uint32_t value, size_t offset);

    // The block moves when it grows: take the pointer after the last write.
    unsigned char* GetDataPtr() const { return mData; }
    size_t GetDataLen() const { return mData ? mLength : 0; }
    size_t GetPos() const { return mData ? mLength : 0; }

    void EnsureCapacity(size_t needed);

private:
    // WriteBytes where the block must grow, or into the file.
    void WriteBytesGrowing(const void* data, size_t n);
    void WriteFileBit(bool value);
    void FlushPendingBits();
    void DiscardFile();

    AtomicFile mFile;
    unsigned char* mData; // owned, from malloc
    size_t mLength;
    size_t mCapacity;
    uint8_t mPendingByte; // bits of the current group in file mode
    uint32_t mBitIndex;   // bits already written in the current group, 0..7
};

} // namespace Tando
