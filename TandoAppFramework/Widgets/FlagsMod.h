#pragma once

// The flag words carried down the widget tree by the update, draw and
// hit-test passes, and the change a node (or a modal layer) applies to the
// word for its own subtree.

namespace Tando {

// Bits of a widget flag word.
enum WidgetFlag {
    kFlagUpdate = 0x1,    // Update (and UpdateF) run
    kFlagMarkDirty = 0x2, // the update pass calls MarkDirty
    kFlagDraw = 0x4,      // the node's own Draw runs; children are visited regardless
    kFlagClip = 0x8,      // drawing is clipped to the node, if its mClip is on
    kFlagMouse = 0x10,    // the subtree takes part in touch hit-testing
    kFlagFocus = 0x20,    // a focused widget below a new modal layer keeps its focus
};

// A change to a flag word: (flags | mAddFlags) & ~mRemoveFlags, so a bit both
// added and removed ends up cleared.
class FlagsMod {
public:
    int mAddFlags;
    int mRemoveFlags;

    FlagsMod()
        : mAddFlags(0),
          mRemoveFlags(0)
    {
    }
    FlagsMod(int addFlags, int removeFlags)
        : mAddFlags(addFlags),
          mRemoveFlags(removeFlags)
    {
    }
};

inline void ModFlags(int& flags, const FlagsMod& mod)
{
    flags = (flags | mod.mAddFlags) & ~mod.mRemoveFlags;
}

inline int GetModFlags(int flags, const FlagsMod& mod)
{
    return (flags | mod.mAddFlags) & ~mod.mRemoveFlags;
}

} // namespace Tando
