// A saved game as the continue prompt and the board read it: the header
// alone, then the whole stream restored into a board. A stream may only be
// refused (the load answers false and leaves an empty board); a restored
// board must write itself out again, its emitters run within the pools'
// bound, a shot it holds end within a bound, and nothing it names may
// outlive it.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/SaveGameHeader.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "fuzz/FuzzApp.h"
#include "tests/support/PlayFieldStaging.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(SavedBoard)
{
    SaveGameHeader header;
    if (header.Read(data, size) && header.mVersion >= SaveGameHeader::FIRST_UNKNOWN_VERSION)
        std::abort();
    ZindleFuzz::InstallEmitterPictures();
    GetGameServices().RestartSortIds();
    {
        CharacterMgr characters;
        Board board(nullptr);
        PlayFieldStaging::SetCharacterMgr(board, &characters);
        Buffer buffer;
        buffer.SetData(data, static_cast<int>(size));
        if (board.LoadGame(buffer)) {
            // Emitters read from a file hold no particle until they emit.
            if (Emitter::GetParticlesInAll() != 0)
                std::abort();
            ZindleFuzz::RunEmitters(board.Objects());
            ZindleFuzz::RunShotToItsEnd(board);
            DataSync sync;
            sync.StartWriteMemory(32);
            board.SyncState(sync);
        } else if (!board.Objects().empty()) {
            std::abort();
        }
        board.Clear(true);
        PlayFieldStaging::SetCharacterMgr(board, nullptr);
    }
    if (Emitter::GetParticlesInAll() != 0)
        std::abort();
    ZindleFuzz::ClearEmitterPictures();
    return 0;
}
