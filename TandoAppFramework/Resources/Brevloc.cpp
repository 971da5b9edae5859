/*
 * Looks texts up by number and stores them, letting the caller choose whether the first or the
 * last duplicate wins.
 */
#include "TandoAppFramework/Resources/Brevloc.h"

namespace Tando {

TandoString Brevloc::GetString(int id, const TandoString& fallback) const
{
    auto it = mStrings.find(id);
    return it != mStrings.end() ? it->second : fallback;
}

bool Brevloc::SetString(int id, const TandoString& text, bool overwrite)
{
    if (overwrite) {
        mStrings[id] = text;
        return true;
    }
    // emplace leaves an existing entry untouched, even an empty text.
    return mStrings.emplace(id, text).second;
}

} // namespace Tando
