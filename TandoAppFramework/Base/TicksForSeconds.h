#pragma once

// Number of fixed 1/100 s update steps in a span of seconds, truncated toward
// zero (the product is taken in single precision).
inline int ticksForSeconds(float seconds)
{
    return static_cast<int>(seconds * 100.0f);
}
