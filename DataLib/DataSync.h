#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "DataLib/DataReader.h"
#include "DataLib/DataReaderException.h"
#include "DataLib/DataWriter.h"

namespace Tando {

class RefCount;

// One SyncState(DataSync&) per saved class both writes and reads its record:
// with a reader set, every Sync call reads into its argument; with a writer
// set, it writes the argument. Shared objects are numbered per unit (3, 4, ...
// in order of registration) so that a second reference stores only a number.
class DataSync {
public:
    DataSync();
    explicit DataSync(DataReader& reader);
    explicit DataSync(DataWriter& writer);
    virtual ~DataSync();

    DataSync(const DataSync&) = delete;
    DataSync& operator=(const DataSync&) = delete;

    // Detaches the reader and writer, closes the own ones, forgets every shared
    // object and sets CanSyncPointers; the version is kept.
    void Reset();
    void SetReader(DataReader& reader);
    void SetWriter(DataWriter& writer);
    // Reads from a block through the own reader (see DataReader::OpenMemory for
    // ownership); the reader is returned so that a header can be read directly.
    DataReader* StartReadMemory(const void* data, size_t size, bool own);
    // Writes into a growing block of the own writer; take the bytes from the
    // returned writer before the serialiser is reset or destroyed.
    DataWriter* StartWriteMemory(size_t capacity);

    DataReader* GetReader() const { return mReader; }
    DataWriter* GetWriter() const { return mWriter; }

    void SetVersion(int version) { mVersion = version; }
    int GetVersion() const { return mVersion; }
    void SetCanSyncPointers(bool can) { mCanSyncPointers = can; }
    bool GetCanSyncPointers() const { return mCanSyncPointers; }
    // What the stream carries, as its user numbers it (0 unless set): one
    // class may write a different record for a file than for a copy in
    // memory. Kept by Reset, like the version.
    void SetSyncType(int type) { mSyncType = type; }
    int GetSyncType() const { return mSyncType; }
    // Whether objects made by reading skip loading what only drawing needs.
    // Kept by Reset.
    void SetFastLoad(bool fast) { mFastLoad = fast; }
    bool GetFastLoad() const { return mFastLoad; }

    // The fixed-size values are inline: copies through the save stream sync
    // many of them.
    // Stored as 4 bytes.
    void SyncLong(uint32_t& value)
    {
        if (mReader)
            value = mReader->ReadLong();
        else
            Writer().WriteLong(value);
    }
    void SyncLong(int& value)
    {
        if (mReader)
            value = static_cast<int32_t>(mReader->ReadLong());
        else
            Writer().WriteLong(static_cast<uint32_t>(value));
    }
    // Stored as the low 16 bits; read back zero-extended.
    void SyncShort(uint32_t& value)
    {
        if (mReader)
            value = mReader->ReadShort();
        else
            Writer().WriteShort(static_cast<uint16_t>(value));
    }
    void SyncShort(int& value)
    {
        if (mReader)
            value = mReader->ReadShort();
        else
            Writer().WriteShort(static_cast<uint16_t>(value));
    }
    // Stored as the low 16 bits; read back sign-extended.
    void SyncSShort(int& value)
    {
        if (mReader)
            value = static_cast<int16_t>(mReader->ReadShort());
        else
            Writer().WriteShort(static_cast<uint16_t>(value));
    }
    // Stored as the low 8 bits; read back zero-extended.
    void SyncByte(uint32_t& value)
    {
        if (mReader)
            value = mReader->ReadByte();
        else
            Writer().WriteByte(static_cast<uint8_t>(value));
    }
    void SyncByte(int& value)
    {
        if (mReader)
            value = mReader->ReadByte();
        else
            Writer().WriteByte(static_cast<uint8_t>(value));
    }
    // Stored as the low 8 bits; read back sign-extended.
    void SyncSByte(int& value)
    {
        if (mReader)
            value = static_cast<int8_t>(mReader->ReadByte());
        else
            Writer().WriteByte(static_cast<uint8_t>(value));
    }
    void SyncBool(bool& value)
    {
        if (mReader)
            value = mReader->ReadBool();
        else
            Writer().WriteBool(value);
    }
    void SyncBoolBit(bool& value)
    {
        if (mReader)
            value = mReader->ReadBit();
        else
            Writer().WriteBit(value);
    }
    void EndBit()
    {
        if (mReader)
            mReader->EndBit();
        else
            Writer().EndBit();
    }
    void SyncFloat(float& value)
    {
        if (mReader)
            value = mReader->ReadFloat();
        else
            Writer().WriteFloat(value);
    }
    void SyncString(std::string& value);
    void SyncString(std::wstring& value);
    void SyncBytes(void* data, size_t n);

    // Records nest new objects at most this deep; a deeper stream is refused
    // before it can exhaust the stack.
    static constexpr int MAX_OBJECT_DEPTH = 512;

    // 0 for null; the number of an object already registered in this unit; or 1
    // after registering a new object. The result is what a writer stores.
    int AddRefCount(RefCount* object);
    // Registers an object made by reading and holds a reference to it until
    // the unit ends, so a back-reference can never name a deleted object (a
    // map entry read twice under one key drops the first object it read).
    void AddReadObject(RefCount* object);
    // Around the record of a new object: EnterObject throws
    // DataReaderException beyond MAX_OBJECT_DEPTH.
    void EnterObject();
    void LeaveObject();
    // How deeply the records being read nest, as their own guards count them
    // (an object's record may hold another's without making a new object).
    // Kept by Reset: the guards give back what they took.
    int GetRecordDepth() const { return mRecordDepth; }
    void SetRecordDepth(int depth) { mRecordDepth = depth; }
    // The object registered under number; DataReaderException when none is.
    RefCount* GetRefCount(int number) const;
    // Also drops the references held on objects made by reading.
    void ResetPointerTable();
    // Ends a unit: the next object registered is numbered 3 again.
    void SyncPointers();

private:
    DataWriter& Writer()
    {
        if (!mWriter)
            NoDirection();
        return *mWriter;
    }
    [[noreturn]] static void NoDirection();

    DataReader* mReader;
    DataWriter* mWriter;
    DataReader mOwnReader;
    DataWriter mOwnWriter;
    int mVersion;
    int mSyncType = 0;
    bool mFastLoad = false;
    bool mCanSyncPointers;
    // Plain pointers: the records being synced keep written and pre-registered
    // objects alive for the unit; objects made by reading are also in mHeld.
    std::unordered_map<const RefCount*, int> mObjectNumbers;
    std::vector<RefCount*> mObjects;    // number n is at index n - 3
    std::vector<const RefCount*> mHeld; // one reference each, dropped at the unit's end
    int mObjectDepth;
    int mRecordDepth = 0;
};

} // namespace Tando

#include "DataLib/DataSyncTemplates.h"
