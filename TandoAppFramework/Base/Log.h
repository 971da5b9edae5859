#pragma once

// The logging call lives with the bottom libraries so they can use it too.
#include "Win32Fakery/Log.h"
