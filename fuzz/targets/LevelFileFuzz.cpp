// A level file as the board reads it: a version, the record-variant flag and
// the object list, then the board takes the objects into play and lets them
// go again. A file may only be refused (the load answers false); nothing it
// names may outlive the board, and its emitters run within the pools' bound.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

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
        board.Clear(true);
    }
    if (Emitter::GetParticlesInAll() != 0)
        std::abort();
    ZindleFuzz::ClearEmitterPictures();
    return 0;
}
