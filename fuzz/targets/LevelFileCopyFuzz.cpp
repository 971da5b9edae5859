// A level file's objects copied both ways the shot search copies a board: the
// direct copy, and a copy record written through the stream and read back.
// The file is read twice, one list for each road. When the direct copy can
// take the objects, both roads must refuse alike or give copies whose records
// are the same bytes, and must leave the originals alike: their records too
// are the same bytes.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>
#include <list>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Board/LevelFile.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/ObjectCopier.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "Galvor/Objects/PhysObj.h"

using namespace Tando;

namespace {

using ObjList = std::list<SmartPtr<PhysObj>>;

// The search's copy record.
void SetUpCopyStream(DataSync& sync)
{
    sync.SetVersion(86);
    sync.SetSyncType(3);
    sync.SetFastLoad(true);
}

std::vector<unsigned char> WriteList(ObjList& objects)
{
    DataSync writer;
    writer.StartWriteMemory(64);
    SetUpCopyStream(writer);
    DataSync_SyncSTLListImplSimple(writer, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    writer.SyncPointers();
    const unsigned char* data = writer.GetWriter()->GetDataPtr();
    return std::vector<unsigned char>(data, data + writer.GetWriter()->GetDataLen());
}

// False when the reader refuses the record.
bool StreamCopy(ObjList& objects, ObjList& copies)
{
    std::vector<unsigned char> bytes = WriteList(objects);
    DataSync reader;
    reader.StartReadMemory(bytes.data(), bytes.size(), false);
    SetUpCopyStream(reader);
    try {
        DataSync_SyncSTLListImplSimple(reader, copies, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
        reader.SyncPointers();
    } catch (const DataReaderException&) {
        ObjectLinks::CutAll(copies);
        copies.clear();
        return false;
    }
    return true;
}

bool DirectCopy(ObjList& objects, ObjList& copies)
{
    ObjectCopier copier;
    try {
        copier.Copy(objects, copies);
    } catch (const DataReaderException&) {
        return false;
    }
    return true;
}

void LetGo(ObjList& objects)
{
    ObjectLinks::CutAll(objects);
    objects.clear();
}

} // namespace

ZINDLE_FUZZ_TARGET(LevelFileCopy)
{
    const std::string path = ZindleFuzz::ScratchFile("level-copy.dat", data, size);
    GetGameServices().RestartSortIds();
    LevelFile one = LevelFile::Read(path);
    GetGameServices().RestartSortIds();
    LevelFile two = LevelFile::Read(path);
    if (one.mObjects.size() != two.mObjects.size())
        std::abort();
    if (one.mObjects.empty() || !ObjectCopier().CanCopy(one.mObjects)) {
        LetGo(one.mObjects);
        LetGo(two.mObjects);
        return 0;
    }
    // Both roads number their copies from the same sort id, as a search does.
    const int32_t firstId = *GetGameServices().mLastSortId;
    ObjList direct;
    const bool directRead = DirectCopy(one.mObjects, direct);
    *GetGameServices().mLastSortId = firstId;
    ObjList streamed;
    const bool streamRead = StreamCopy(two.mObjects, streamed);
    if (directRead != streamRead)
        std::abort();
    if (directRead && WriteList(direct) != WriteList(streamed))
        std::abort();
    if (WriteList(one.mObjects) != WriteList(two.mObjects))
        std::abort();
    LetGo(direct);
    LetGo(streamed);
    LetGo(one.mObjects);
    LetGo(two.mObjects);
    return 0;
}
