#pragma once

// Watches typed characters for one code word.

#include <string>

namespace Tando {

class TypingCheck {
public:
    explicit TypingCheck(const std::string& phrase = std::string());

    void SetPhrase(const std::string& phrase);
    // True exactly when the character completes the phrase; a mismatch starts
    // over (the character itself is not tried as a new start). Case is
    // ignored; an empty phrase never matches.
    bool Check(char c);

    std::string mPhrase;
    int mPosition = 0;
};

} // namespace Tando
