#pragma once

// The pair of flag words a tree pass carries: one for the nodes above the
// widget manager's base-modal widget, one for those below it. A pass starts
// below when there is a base-modal widget and switches to above on reaching
// it; nothing switches it back within the pass.

#include "TandoAppFramework/Widgets/FlagsMod.h"

namespace Tando {

class ModalFlags {
public:
    int mAboveFlags;
    int mBelowFlags;
    bool mIsAbove;

    ModalFlags()
        : mAboveFlags(0),
          mBelowFlags(0),
          mIsAbove(true)
    {
    }

    int GetFlags() const { return mIsAbove ? mAboveFlags : mBelowFlags; }

    // Applies the change to both words.
    void ModFlags(const FlagsMod& mod)
    {
        Tando::ModFlags(mAboveFlags, mod);
        Tando::ModFlags(mBelowFlags, mod);
    }
};

} // namespace Tando
