// Seeds of the level-file fuzz targets: small levels made with the object
// factory's classes and written as the level files are, at the current
// version in the level-file variant and at an older one in the other, with
// an emitter among the objects for the reader (the board copy's target takes
// them without: the direct copy leaves emitters to the stream).

#include <list>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Objects/ZidInfo.h"
#include "support/FuzzSeeds.h"

namespace {

using FuzzSeeds::Bytes;

std::vector<Bytes> LevelSeeds(bool withEmitter)
{
    std::vector<Bytes> seeds;
    for (int version : {86, 40}) {
        Tando::GetGameServices().RestartSortIds();
        std::list<Tando::SmartPtr<Tando::PhysObj>> objects;
        objects.push_back(new Tando::Line(0.0f, 0.0f, 0.0f, 600.0f));
        for (int i = 0; i < 3; ++i) {
            Tando::Ball* peg = new Tando::Ball(true);
            peg->SetPos(100.0f + 100.0f * i, 250.0f);
            peg->SetIsZid(true);
            peg->SetZidType(i == 0 ? Tando::ZIDTYPE_GOAL : Tando::ZIDTYPE_NORMAL);
            objects.push_back(peg);
        }
        Tando::Poly* brick = new Tando::Poly();
        brick->InitFromRect(300.0f, 400.0f, 60.0f, 20.0f);
        objects.push_back(brick);
        Tando::Hole* hole = new Tando::Hole();
        hole->SetPos(500.0f, 500.0f);
        hole->mExit = objects.front();
        objects.push_back(hole);
        if (withEmitter) {
            Tando::Emitter* emitter = new Tando::Emitter();
            emitter->SetPos(200.0f, 100.0f);
            emitter->mRateCurve = 2.0;
            objects.push_back(emitter);
        }
        const bool variant = version == 86;
        Tando::DataSync sync;
        Tando::DataWriter* writer = sync.StartWriteMemory(256);
        sync.SetSyncType(variant ? 1 : 0);
        int v = version;
        sync.SyncLong(v);
        sync.SetVersion(version);
        bool flag = variant;
        sync.SyncBool(flag);
        Tando::DataSync_SyncSTLListImplSimple(sync, objects, Tando::DataSyncFunc_SyncSmartPtrFactory<Tando::PhysObj>());
        sync.SyncPointers();
        hole->mExit = nullptr;
        const uint8_t* bytes = writer->GetDataPtr();
        seeds.emplace_back(bytes, bytes + writer->GetDataLen());
    }
    return seeds;
}

std::vector<Bytes> LevelFileSeeds()
{
    return LevelSeeds(true);
}

std::vector<Bytes> LevelFileCopySeeds()
{
    return LevelSeeds(false);
}

FuzzSeeds::SeedRegistrar gLevelFileSeeds("LevelFile", LevelFileSeeds);
FuzzSeeds::SeedRegistrar gLevelFileCopySeeds("LevelFileCopy", LevelFileCopySeeds);

} // namespace
