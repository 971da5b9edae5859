#pragma once

// What the rules ask of the shot search: its pace and skill, starting and
// stepping it, and the outcomes of the shots it found. The search, above the
// rules, implements it.

namespace Tando {

class FieldSearch {
public:
    // A searched shot's outcome, as the zen text compares them.
    struct Outcome {
        int mGoalPegsLeft = 0;
        int mScore = 0;
        int mZidSum = 0;
    };

    virtual ~FieldSearch() = default;

    virtual void Clear() = 0;
    virtual bool IsThinking() const = 0;
    virtual void SetAimDelay(int frames) = 0;
    virtual void SetStepsPerFrame(int steps) = 0;
    virtual void SetSkillLevel(int level) = 0;
    // Whether the search fires the shot it found itself.
    virtual void SetHandOverFires(bool fires) = 0;
    virtual void BeginThinking(bool flag, float angle, int mode, int lead) = 0;
    virtual void Update() = 0;
    // The shot straight along the player's aim and the one the search chose;
    // false when the search holds none.
    virtual bool GetCentreOutcome(Outcome* out) const = 0;
    virtual bool GetChosenOutcome(Outcome* out) const = 0;
};

} // namespace Tando
