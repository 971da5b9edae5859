#pragma once

#include <list>

#include "Galvor/Effects/FloatingText.h"

namespace Tando {

// The board's floating texts, each with an id unique for the board's life.
class FloatingTextMgr {
public:
    FloatingTextMgr() = default;
    ~FloatingTextMgr();
    FloatingTextMgr(const FloatingTextMgr&) = delete;
    FloatingTextMgr& operator=(const FloatingTextMgr&) = delete;

    // A blank text with a new id; owned by the manager.
    FloatingText* AddText();
    // The live text with the id, or null.
    FloatingText* GetTextById(int id);
    // Nothing when there is none.
    void EraseText(int id);
    bool AnyActive() const { return !mTexts.empty(); }
    void Update();
    void Clear();

    std::list<FloatingText*> mTexts;
    int mNextId = 1;
};

} // namespace Tando
