// A level file as the board reads it: a version, the record-variant flag and
// the object list, then the board takes the objects into play, steps them
// as its first updates do, and lets them go again. A file may only be
// refused (the load answers false); what it gives the objects must take
// their steps, nothing it names may outlive the board, and its emitters run
// within the pools' bound.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>
#include <list>

#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "fuzz/FuzzApp.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(LevelFile)
{
    ZindleFuzz::InstallEmitterPictures();
    const std::string path = ZindleFuzz::ScratchFile("level.dat", data, size);
    GetGameServices().RestartSortIds();
    {
        Board board(nullptr);
        board.LoadLevel(path);
        // Emitters read from a file hold no particle until they emit.
        if (Emitter::GetParticlesInAll() != 0)
            std::abort();
        ZindleFuzz::RunEmitters(board.Objects());
        // Held apart: a step may take its own object out of play.
        const std::list<SmartPtr<PhysObj>> objects(board.Objects().begin(), board.Objects().end());
        for (int step = 0; step < 3; ++step) {
            for (const SmartPtr<PhysObj>& obj : objects) {
                if (obj->mType != PHYSOBJ_TYPE_EMITTER)
                    obj->Update();
            }
        }
        board.Clear(true);
    }
    if (Emitter::GetParticlesInAll() != 0)
        std::abort();
    ZindleFuzz::ClearEmitterPictures();
    return 0;
}
