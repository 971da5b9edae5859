/*
 * Loads a level's objects from a file. Read fetches the whole file into memory, decodes it, checks
 * it and hands back a LevelFile whose flags tell the outcome. A DataReaderException does not leave
 * Read; it becomes a message, and the object list stays empty.
 */
#include "Galvor/Board/LevelFile.h"

#include <cstdio>
#include <set>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "TandoAppFramework/Base/Buffer.h"

namespace Tando {

namespace {

bool LevelFileReadWhole(const std::string& path, Buffer* buffer)
{
    // A read service, when set, replaces the stdio path entirely, including its failure result.
    if (const GameServices& services = GetGameServices(); services.mReadFile)
        return services.mReadFile(path, buffer);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // The error state has to be asked for before the file is closed. After a failed read the
    // buffer is left untouched, so half a file is never decoded.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    if (ok)
        buffer->SetData(bytes.data(), static_cast<int>(bytes.size()));
    return ok;
}

} // namespace

LevelFile LevelFile::Read(const std::string& path)
{
    LevelFile level;
    Buffer buffer;
    if (!LevelFileReadWhole(path, &buffer))
        return level;
    level.mFound = true;
    std::list<SmartPtr<PhysObj>> read;
    try {
        DataSync sync;
        sync.StartReadMemory(buffer.GetDataPtr(), static_cast<size_t>(buffer.GetDataLen()), false);
        int version = 0;
        sync.SyncLong(version);
        if (version > VERSION) {
            // The throw leads to the handler below, so a level that is too new is marked damaged
            // as well.
            level.mTooNew = true;
            throw DataReaderException(L"Save game version is too new.");
        }
        sync.SetVersion(version);
        bool variant = false;
        sync.SyncBool(variant);
        // Version and sync type must be set before the list is read, as the objects' own reading
        // may depend on them.
        sync.SetSyncType(variant ? 1 : 0);
        DataSync_SyncSTLListImpl(
            sync, read, [](DataSync& s, SmartPtr<PhysObj>& obj) { DataSync_SyncSmartPtrFactory<PhysObj>(s, obj); },
            [] { return SmartPtr<PhysObj>(); });
        // Links are resolved after the whole list is read, since an object may name one that comes
        // later.
        sync.SyncPointers();
        for (const SmartPtr<PhysObj>& obj : read) {
            const Ball* ball = dynamic_cast<Ball*>(obj.get());
            if (ball && ball->IsStillGameBall())
                throw DataReaderException(L"A ball in play that cannot move.");
        }
    } catch (const DataReaderException& e) {
        // The objects read so far may name each other; cut those rings.
        ObjectLinks::CutAll(read);
        level.mDamaged = true;
        level.mError = e.GetMessage();
        return level;
    }
    // A file may list nothing in a slot, or one object twice; each object
    // enters play once.
    std::set<PhysObj*> seen;
    for (SmartPtr<PhysObj>& obj : read) {
        if (obj && seen.insert(obj.get()).second)
            level.mObjects.push_back(obj);
    }
    return level;
}

} // namespace Tando
