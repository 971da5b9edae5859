#pragma once

// What drives play from outside the game (a test run playing the person's
// turns): told where play draws the random numbers of a level, a turn and a
// shot, told each update the rules wait for the person's shot, and asked
// before each update of the field whether the field stands still, and told
// when a field goes. The
// program hands one to the game through its services; without one, play
// runs as the person plays it.

namespace Tando {

class PlayField;

class FieldDriver {
public:
    // Where play draws: the level's pegs, a turn's start, a shot's leaving.
    enum DrawPoint { DRAW_LEVEL = 1, DRAW_TURN, DRAW_SHOT };

    virtual ~FieldDriver() = default;

    virtual void BeforeDraws(PlayField& field, DrawPoint point) = 0;
    // After the rules' update of a step in which the launcher waits for the
    // shot, whoever's turn it is.
    virtual void WhileAiming(PlayField& field) = 0;
    // True: the field skips this step, as it does while paused.
    virtual bool Holds(PlayField& field) = 0;
    // The field is going; the next one may be made at its address.
    virtual void FieldGone(const PlayField& field) = 0;
};

} // namespace Tando
