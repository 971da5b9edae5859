#pragma once

#include <string>

namespace Tando {

// One character of the character configuration.
class CharacterInfo {
public:
    std::wstring mName;
    // Its power (PowerupType).
    int mPower = 0;
};

} // namespace Tando
