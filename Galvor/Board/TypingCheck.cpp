/*
 * Matches typed characters one at a time against the phrase at mPosition, which moves on with each
 * match and returns to 0 on a mismatch or a completed phrase.
 */
#include "Galvor/Board/TypingCheck.h"

#include <cctype>

namespace Tando {

TypingCheck::TypingCheck(const std::string& phrase)
    : mPhrase(phrase)
{
}

void TypingCheck::SetPhrase(const std::string& phrase)
{
    mPhrase = phrase;
    mPosition = 0;
}

bool TypingCheck::Check(char c)
{
    if (mPhrase.empty())
        return false;
    // std::tolower is undefined for most negative values, so both characters go through unsigned
    // char first.
    const unsigned char want = static_cast<unsigned char>(mPhrase[static_cast<size_t>(mPosition)]);
    if (std::tolower(want) == std::tolower(static_cast<unsigned char>(c))) {
        if (++mPosition >= static_cast<int>(mPhrase.size())) {
            mPosition = 0;
            return true;
        }
        return false;
    }
    mPosition = 0;
    return false;
}

} // namespace Tando
