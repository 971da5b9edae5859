#pragma once

// One touch as the shell hands it to the core. The shell fills a record on its
// stack per touch and passes its address; the core may rewrite the two
// locations in place during the call and keeps nothing of it afterwards.

#include "TandoAppFramework/Base/TPoint.h"

#include <cstdint>

struct _Touch {
    void* touch;                           // the platform's touch object, opaque to the core
    void* event;                           // the platform's event that carried it, opaque
    Tando::TPoint<float> location;         // view points from the shell, logical pixels once mapped
    Tando::TPoint<float> previousLocation; // where it was at the previous report, mapped alike
    int32_t tapCount;
    double timestamp; // seconds on the system up-time clock
    int32_t phase;    // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
};
