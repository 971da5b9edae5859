#pragma once

#include <list>

#include "Galvor/Effects/FloatingText.h"

namespace Tando {

class DataSync;
class Graphics;

// The floating texts of one game on the board, each with an id that is
// never 0.
class FloatingTextMgr {
public:
    FloatingTextMgr();
    virtual ~FloatingTextMgr();
    FloatingTextMgr(const FloatingTextMgr&) = delete;
    FloatingTextMgr& operator=(const FloatingTextMgr&) = delete;

    // A default text with the next id, for the caller to fill in.
    FloatingText* AddText();
    FloatingText* GetTextById(int id);
    void EraseText(int id);
    void Update();
    // The texts of the layer, in list order.
    void Draw(Graphics* g, int layer);
    // The counter keeps its value.
    void Clear();
    void SyncState(DataSync& sync);
    bool AnyActive() const { return !mTexts.empty(); }
    // The texts in list order.
    const std::list<FloatingText>& GetTexts() const { return mTexts; }

private:
    int mIdCounter;
    std::list<FloatingText> mTexts;
};

} // namespace Tando
