#pragma once

namespace Tando {

class Board;
class Graphics;

// The computer opponent's shot search. Only its bookkeeping stands so far:
// the rules start and clear it; the search itself comes with the opponent.
class AIMgr {
public:
    explicit AIMgr(Board* board)
        : mBoard(board)
    {
    }

    void Clear() { mThinking = false; }
    // One sub-step of searching, and the search path's debug view.
    void Update() {}
    void Draw(Graphics*) {}
    void BeginThinking(bool, int, int, int) { mThinking = true; }
    bool IsThinking() const { return mThinking; }

    Board* mBoard;
    bool mThinking = false;
    // Updates added to the search before it commits its aim.
    int mExtraDelay = 30;
    int mFramesPerUpdate = 1;
    static int mSkillLevel;
};

} // namespace Tando
