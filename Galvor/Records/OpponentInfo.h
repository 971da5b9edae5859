#pragma once

namespace Tando {

// One computer opponent of a challenge.
class OpponentInfo {
public:
    // -2 for none, 11 for a random character.
    int mCharacter = 0;
    int mDifficulty = 0;
};

} // namespace Tando
