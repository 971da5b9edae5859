#pragma once

// Thread priorities on one scale for every platform: 1.0 is the priority the
// program's threads started with, 0.0 the lowest and 2.0 the highest of the
// thread's scheduling policy. Under Linux's normal policy all three are the
// same, so only privileged, real-time threads see a difference; a refused
// change is not an error.

namespace Tando {

class CSimpleThread {
public:
    // The starting, lowest and highest priority; -1 until StaticInit.
    static int sInitialPriority;
    static int sMinPriority;
    static int sMaxPriority;

    // Reads them from the calling thread's policy on the first call.
    static void StaticInit();
    // The platform priority for a priority on the common scale (clamped to 0..2).
    static int PriorityConvert(float priority);
    // Sets the calling thread's priority, keeping its policy.
    static void SetPriority(float priority);
    // Puts the calling thread behind the program's others under the normal
    // policy, where Linux gives each thread a niceness of its own: it gets
    // the processor they leave. False when refused.
    static bool RunInBackground();
};

} // namespace Tando
