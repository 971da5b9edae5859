/*
 * Adds a typed value to the tick and flags handed to Key; a default-constructed key
 * value-initialises it, so numbers start at 0.
 */
#pragma once

#include "TandoAppFramework/Base/Key.h"

namespace Tando {

// A key with its value.
template <typename T>
class TypedKey : public Key {
public:
    T mValue;

    TypedKey()
        : Key(),
          mValue()
    {
    }
    TypedKey(int32_t tick, const T& value, bool ease, bool interpolate)
        : Key(tick, ease, interpolate),
          mValue(value)
    {
    }
};

} // namespace Tando
