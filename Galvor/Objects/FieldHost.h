#pragma once

namespace Tando {

class Ball;
class SoundInstance;

// What the objects ask of the play field that holds them: a ball's hat
// follower comes into play and leaves it, a polygon puts out its bubbles,
// a zid picks its picture's size, a ball's loop sounds play or fade.
class FieldHost {
public:
    virtual ~FieldHost() = default;
    virtual void AddHatFollower(Ball* follower) = 0;
    virtual void RemoveHatFollower(Ball* follower) = 0;
    // The sound (below 0: none) and the bubbles of a polygon at a point.
    virtual void AddPolyBubbles(int soundId, int x, int y) = 0;
    // Whether the field is being drawn zoomed in: round zids then draw their
    // large pictures.
    virtual bool DrawsZoomedIn() const = 0;
    // Whether a ball's loop sounds play now: only in live play on the shown
    // field, never while a replay is watched or shown.
    virtual bool LoopsAudible() const = 0;
    // Takes a stopping loop onto the field's sound queue to fade out; false,
    // the ball keeping it, when the field has no queue.
    virtual bool FadeOutLoop(SoundInstance* sound) = 0;
};

} // namespace Tando
