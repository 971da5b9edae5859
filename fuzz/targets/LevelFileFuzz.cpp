// A level file as the board reads it: a version, the record-variant flag and
// the object list, then the board takes the objects into play and lets them
// go again. A file may only be refused (the load answers false); nothing it
// names may outlive the board.

#include "fuzz/FuzzTarget.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Objects/PhysObj.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(LevelFile)
{
    const std::string path = ZindleFuzz::ScratchFile("level.dat", data, size);
    PhysObj::mCurSortId = 0;
    {
        Board board(nullptr);
        board.LoadLevel(path);
        board.Clear(true);
    }
    PhysObj::mSyncType = 0;
    PhysObj::mGravity = PhysObj::mDefaultGravity;
    return 0;
}
