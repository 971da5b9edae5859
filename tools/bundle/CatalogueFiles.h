#pragma once

// The stage catalogue ("levels/stages.cfg") and the challenges
// ("levels/trophy.cfg"), written in the configuration language the game
// reads, as UTF-16 with a byte-order mark.

#include <string>

namespace ZindleBundle {

std::wstring StagesConfig();
std::wstring TrophyConfig();

// Challenge pages: 8 of the base pack, then 12 of the Quorls pack, five
// challenges each.
const int BASE_TROPHY_PAGES = 8;
const int QUORLS_TROPHY_PAGES = 12;
const int TROPHIES_PER_PAGE = 5;

// UTF-8 to wide text, and a text file as the configuration reader reads it.
std::wstring Widen(const std::string& utf8);
bool WriteUtf16File(const std::string& path, const std::wstring& text, std::string* error);

} // namespace ZindleBundle
