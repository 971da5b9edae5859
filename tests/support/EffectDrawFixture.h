#pragma once

// The effects drawn on Mesa with small solid pictures of the test's own put
// in the game's picture slots, one board unit to the pixel; the slots and
// the display height are put back when the test ends.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Galvor/Foundation/LayoutConstants.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "support/DisplayHeightServices.h"
#include "support/ImageDrawTestSupport.h"

namespace TandoTest {

class EffectDrawFixture : public ImageDrawTest {
protected:
    void SetUp() override
    {
        ImageDrawTest::SetUp();
        mDisplay.emplace(600); // one unit, one pixel
    }

    void TearDown() override
    {
        Tando::FlushGraphics();
        for (auto slot = mSlots.rbegin(); slot != mSlots.rend(); ++slot)
            *slot->first = slot->second;
        mSlots.clear();
        mImages.clear();
        mDisplay.reset();
        ImageDrawTest::TearDown();
    }

    // Opaque white (or the colour given), w x h, in rows x cols cels.
    static std::unique_ptr<Tando::Image> Solid(int w, int h, uint32_t argb = 0xFFFFFFFFu, int rows = 1, int cols = 1)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h), argb);
        auto image = std::make_unique<Tando::Image>(PIXEL_FORMAT_RGBA8888, w, h, pixels.data());
        image->mRows = rows;
        image->mColumns = cols;
        return image;
    }

    // The picture in the slot until the test ends; null stands for a
    // missing picture.
    void Use(Tando::Image*& slot, std::unique_ptr<Tando::Image> image)
    {
        mSlots.emplace_back(&slot, slot);
        slot = image.get();
        if (image)
            mImages.push_back(std::move(image));
    }

    // The screen cleared to black.
    static void Clear()
    {
        Tando::Graphics g(nullptr);
        g.SetColor(Tando::Color(0, 0, 0));
        g.FillRect(0, 0, 1024, 768);
        Tando::FlushGraphics();
    }

private:
    std::optional<DisplayHeightServices> mDisplay;
    std::vector<std::pair<Tando::Image**, Tando::Image*>> mSlots;
    std::vector<std::unique_ptr<Tando::Image>> mImages;
};

} // namespace TandoTest
