#pragma once

// A font of fixed metrics that draws nothing and records every string drawn
// through it (text, pen position, colour), and a guard that puts it in place
// of some of the game's font slots for one test.

#include "support/FixedMetricsFont.h"

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace TandoTest {

struct DrawnText {
    std::wstring text;
    int x, y;
    Tando::Color color;
    const Tando::Font* font;
};

class RecordingFont : public FixedMetricsFont {
public:
    RecordingFont(std::vector<DrawnText>* log, int decoration = 3)
        : mLog(log)
    {
        mDecoration = decoration;
    }
    void DrawString(Tando::Graphics*, int x, int y, const std::wstring& text, const Tando::Color& color,
                    const Tando::TRect<int>&) override
    {
        mLog->push_back({text, x, y, color, this});
    }
    int GetDecorationOffset() override { return mDecoration; }
    Tando::Font* Duplicate() override { return new RecordingFont(*this); }

    std::vector<DrawnText>* mLog;
    int mDecoration;
};

// Swaps the slots for the font and back.
class FontSwap {
public:
    FontSwap(std::initializer_list<Tando::Font**> slots, Tando::Font* font)
    {
        for (Tando::Font** slot : slots) {
            mSaved.emplace_back(slot, *slot);
            *slot = font;
        }
    }
    ~FontSwap()
    {
        for (auto& [slot, font] : mSaved)
            *slot = font;
    }
    FontSwap(const FontSwap&) = delete;
    FontSwap& operator=(const FontSwap&) = delete;

private:
    std::vector<std::pair<Tando::Font**, Tando::Font*>> mSaved;
};

} // namespace TandoTest
