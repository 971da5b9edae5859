#pragma once

// The table of localised texts, keyed by text id. Filled once from the
// properties file during start-up and only read afterwards, so it takes no lock.

#include "TandoAppFramework/Base/TandoString.h"

#include <map>

namespace Tando {

class Brevloc {
public:
    Brevloc() = default;
    ~Brevloc() = default;

    // The text stored under the id, or the fallback when there is none.
    TandoString GetString(int id, const TandoString& fallback) const;

    // With overwrite, stores the text and answers true. Without, stores it only
    // when the id has no text yet, answering whether it was stored.
    bool SetString(int id, const TandoString& text, bool overwrite);

private:
    std::map<int, TandoString> mStrings;
};

} // namespace Tando
