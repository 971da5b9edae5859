/*
 * Turns a level's object list into bytes and back, in memory or through a disk file. Both
 * directions drive DataSync through one fixed sequence: version, variant flag, object list,
 * pointers. A change to one side needs the same change on the other. The path functions wrap the
 * byte functions with file access.
 */
#include "tools/bundle/LevelFile.h"

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "DataLib/DataWriter.h"
#include "TandoAppFramework/Base/StringUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ZindleBundle {

using namespace Tando;

// Takes external linkage from the extern declaration in the header; without it a namespace-scope
// const would stay private to this unit.
const int LEVEL_FILE_VERSION = 86;

namespace {

// The level-file variant of the object records.
const int LEVELFILE_SYNC_TYPE = 1;

} // namespace

std::vector<uint8_t> LevelFileBytes(ObjectList& objects)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(4096);
    // Version and sync type are set before the objects are synced, so the records are written in
    // the layout that the two leading fields announce.
    sync.SetVersion(LEVEL_FILE_VERSION);
    sync.SetSyncType(LEVELFILE_SYNC_TYPE);
    int version = LEVEL_FILE_VERSION;
    sync.SyncLong(version);
    bool levelVariant = true;
    sync.SyncBool(levelVariant);
    DataSync_SyncSTLListImplSimple(sync, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    sync.SyncPointers();
    const uint8_t* data = writer->GetDataPtr();
    // Copies the bytes out, so the result does not depend on the writer's buffer.
    return std::vector<uint8_t>(data, data + writer->GetDataLen());
}

bool WriteLevelFile(const std::string& path, ObjectList& objects, std::string* error)
{
    std::vector<uint8_t> bytes = LevelFileBytes(objects);
    std::error_code ec;
    // An error here is ignored on purpose of the flow: if the folder is unusable, the stream fails
    // and the check below reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test that follows also catches a failed last
    // write.
    out.close();
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadLevelBytes(const std::vector<uint8_t>& bytes, ObjectList* objects, std::string* error)
{
    objects->clear();
    try {
        DataSync sync;
        sync.StartReadMemory(bytes.data(), bytes.size(), false);
        // No pictures are bound in the tool.
        sync.SetFastLoad(true);
        int version = 0;
        sync.SyncLong(version);
        // Version 87 is refused; 86 or lower goes on, and SetVersion passes the file's own number
        // to the record code.
        if (version > LEVEL_FILE_VERSION) {
            *error = "version too new";
            return false;
        }
        sync.SetVersion(version);
        bool levelVariant = false;
        sync.SyncBool(levelVariant);
        sync.SetSyncType(levelVariant ? LEVELFILE_SYNC_TYPE : 0);
        DataSync_SyncSTLListImplSimple(sync, *objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
        sync.SyncPointers();
    } catch (const DataReaderException& e) {
        // Drops the objects read before the exception, so a failed read leaves an empty list.
        objects->clear();
        *error = "unreadable level: " + WStringToString(e.GetMessage());
        return false;
    }
    return true;
}

// If the file cannot be opened, *objects keeps its old content; a failed parse leaves it empty.
bool ReadLevelFile(const std::string& path, ObjectList* objects, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ReadLevelBytes(bytes, objects, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

} // namespace ZindleBundle
