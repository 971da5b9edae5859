#pragma once

// Plays the person's turns for a run driven from outside (the end-to-end
// walks, the memory benchmark): on the person's turn it asks the computer's
// shot search for a shot, at the hardest skill and a quick pace, and lets
// the search turn the launcher to it; FIRE is still the person's. So that
// one seed plays one game however long the clicks take and however often
// menus and effects draw the shared generator meanwhile, it holds the field
// while it waits for the person (a dialog of the level's start, FIRE on an
// aimed turn) and starts the generator from the run's seed where play draws
// from it. A replay is played as recorded: nothing then.

#include "Galvor/Field/FieldDriver.h"

namespace Tando {

class AutoplayDriver : public FieldDriver {
public:
    void BeforeDraws(PlayField& field, DrawPoint point) override;
    void WhileAiming(PlayField& field) override;
    bool Holds(PlayField& field) override;
    void FieldGone(const PlayField& field) override;

    // Whether the search has aimed the field's current turn.
    bool Aimed(const PlayField& field) const { return &field == mField && mAimed; }

private:
    void ForgetTurn(PlayField& field);

    // The field and turn the flags below belong to; a turn ends when its
    // rules leave the aim or its state frame starts again.
    const PlayField* mField = nullptr;
    int mLastAimFrame = 0;
    bool mSearched = false;
    bool mAimed = false;
};

} // namespace Tando
