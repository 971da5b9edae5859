// A shared replay file as the replay list and the board read it: the header
// and blocks, then every block loaded as a sync point with its input log and
// its shot played from that log. A file may only be refused; what it holds
// is kept only when whole, and a board that loaded a block must write itself
// out again, a shot it holds end within a bound and its emitters run within
// the pools' bound.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Rules/LogicMgr.h"
#include "fuzz/FuzzApp.h"
#include "tests/support/PlayFieldStaging.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(ReplayFile)
{
    ReplayFile file;
    const bool whole = file.Read(data, size);
    if (file.mVersion > ReplayFile::VERSION && (whole || !file.mBlocks.empty()))
        std::abort();
    if (whole && file.mVersion >= ReplayFile::FIRST_BLOCK_VERSION && file.mBlocks.size() != file.mBlockCount)
        std::abort();
    size_t bytes = 0;
    for (const ReplayFile::Block& block : file.mBlocks)
        bytes += block.size();
    if (bytes > size)
        std::abort();

    ZindleFuzz::InstallEmitterPictures();
    GetGameServices().RestartSortIds();
    {
        CharacterMgr characters;
        Board board(nullptr);
        PlayFieldStaging::SetCharacterMgr(board, &characters);
        // Two blocks show every way one sync point follows another.
        for (size_t i = 0; i < file.mBlocks.size() && i < 2; ++i) {
            DataWriter point;
            point.OpenMemory(32);
            point.WriteBytes(file.mBlocks[i].data(), file.mBlocks[i].size());
            if (board.SetSyncPoint(&point, true)) {
                // Emitters read from a file hold no particle until they emit.
                if (Emitter::GetParticlesInAll() != 0)
                    std::abort();
                // Played as the replay bar plays it: the shot follows its
                // logged taps and ball tracks.
                board.GetLogicMgr()->SetReplaying(true);
                ZindleFuzz::RunShotToItsEnd(board);
                board.GetSyncPoint();
            } else {
                board.Clear(true);
            }
        }
        ZindleFuzz::RunEmitters(board.Objects());
        board.Clear(true);
        PlayFieldStaging::SetCharacterMgr(board, nullptr);
    }
    if (Emitter::GetParticlesInAll() != 0)
        std::abort();
    ZindleFuzz::ClearEmitterPictures();
    return 0;
}
