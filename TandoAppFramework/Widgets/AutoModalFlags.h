#pragma once

// Applies a node's change to both flag words for the length of a scope and
// puts the two words back afterwards. The above/below position is not put
// back: once a pass has reached the base-modal widget it stays above.

#include "TandoAppFramework/Widgets/ModalFlags.h"

namespace Tando {

class AutoModalFlags {
public:
    ModalFlags* mModalFlags;
    int mOldAboveFlags;
    int mOldBelowFlags;

    AutoModalFlags(ModalFlags* modalFlags, const FlagsMod& mod)
        : mModalFlags(modalFlags),
          mOldAboveFlags(modalFlags->mAboveFlags),
          mOldBelowFlags(modalFlags->mBelowFlags)
    {
        mModalFlags->ModFlags(mod);
    }

    ~AutoModalFlags()
    {
        mModalFlags->mAboveFlags = mOldAboveFlags;
        mModalFlags->mBelowFlags = mOldBelowFlags;
    }

    AutoModalFlags(const AutoModalFlags&) = delete;
    AutoModalFlags& operator=(const AutoModalFlags&) = delete;
};

} // namespace Tando
