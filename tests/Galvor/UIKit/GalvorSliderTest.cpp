// The game's slider drawn with the generated bundle's pictures and fonts: the
// track left of the widget, the highlight bar filled up to the thumb, the
// label's colour set and the grey of a disabled slider.

#include "Galvor/UIKit/GalvorSlider.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/ButtonFontColor.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/FontLayer.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "TandoAppFramework/Widgets/SliderListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GameBundleFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

class SliderTestListener final : public SliderListener {
public:
    ~SliderTestListener() = default;
};

// The slider, wide enough that its thumb never hides the end of the bar.
constexpr int SX = 450, SY = 300, SW = 700, SH = 44;
// References: the bare track, and the track with the whole bar over it.
constexpr int TRACK_X = 100, TRACK_Y = 500, FULL_Y = 600;

class GalvorSliderTest : public TandoTest::GameBundleTest {
protected:
    GalvorSlider* Place(const std::wstring& label)
    {
        GalvorSlider* slider = Own(new GalvorSlider(label, 2, &mListener));
        slider->Resize(SX, SY, SW, SH);
        App()->mWidgetManager->AddWidget(slider);
        return slider;
    }
    PixelImage Draw()
    {
        return DrawScreen(Pixel{0, 0, 0, 255}, [](Graphics& g) {
            g.DrawImage(Res().IMAGE_DLG_SLIDER, TRACK_X, TRACK_Y);
            g.DrawImage(Res().IMAGE_DLG_SLIDER, TRACK_X, FULL_Y);
            g.DrawImage(
                Res().IMAGE_DLG_SLIDERHILIGHT,
                TRACK_X + Tando::Layout().GALVOR_BUTTON_SLIDER_OFFSET_X - Tando::Layout().GALVOR_BUTTON_SLIDER_X,
                FULL_Y + Tando::Layout().GALVOR_BUTTON_SLIDER_OFFSET_Y - Tando::Layout().GALVOR_BUTTON_SLIDER_Y);
        });
    }
    // The screen pixel of the track picture's pixel (x, y) and its reference.
    static Pixel Track(const PixelImage& image, int x, int y)
    {
        return image.At(SX + Tando::Layout().GALVOR_BUTTON_SLIDER_X + x,
                        SY + Tando::Layout().GALVOR_BUTTON_SLIDER_Y + y);
    }
    static Pixel TrackRef(const PixelImage& image, int x, int y) { return image.At(TRACK_X + x, TRACK_Y + y); }
    // Columns of the bar's middle row that show the bar: the count from the left.
    static int FilledColumns(const PixelImage& image)
    {
        const int row = Res().IMAGE_DLG_SLIDERHILIGHT->GetHeight() / 2;
        const int barLeft = Tando::Layout().GALVOR_BUTTON_SLIDER_OFFSET_X - Tando::Layout().GALVOR_BUTTON_SLIDER_X;
        const int barTop = Tando::Layout().GALVOR_BUTTON_SLIDER_OFFSET_Y - Tando::Layout().GALVOR_BUTTON_SLIDER_Y;
        int filled = 0;
        for (int x = 0; x < Res().IMAGE_DLG_SLIDERHILIGHT->GetWidth(); ++x) {
            Pixel got = Track(image, barLeft + x, barTop + row);
            bool bar = got == image.At(TRACK_X + barLeft + x, FULL_Y + barTop + row);
            bool track = got == TrackRef(image, barLeft + x, barTop + row);
            EXPECT_TRUE(bar || track) << "column " << x;
            if (bar && !track) {
                EXPECT_EQ(filled, x) << "the bar fills from the left without gaps";
                ++filled;
            }
        }
        return filled;
    }
    // A thumb of the orb's size that draws nothing, so the bar's end shows.
    std::unique_ptr<Image> ClearThumb()
    {
        const int w = Res().IMAGE_DLG_SLIDERORB->GetWidth(), h = Res().IMAGE_DLG_SLIDERORB->GetHeight();
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0u);
        return std::make_unique<Image>(PIXEL_FORMAT_RGBA8888, w, h, pixels.data());
    }

    SliderTestListener mListener;
};

TEST_F(GalvorSliderTest, BarFillsFromHalfAThumbToTheBarLessHalfAThumb)
{
    GalvorSlider* slider = Place(L"");
    std::unique_ptr<Image> thumb = ClearThumb();
    slider->mThumbImage = thumb.get();
    const int half = thumb->GetWidth() / 2;
    const int bar = Res().IMAGE_DLG_SLIDERHILIGHT->GetWidth();
    struct Case {
        double value;
        int filled;
    };
    for (Case c : {Case{0.0, half}, Case{1.0, bar - half}, Case{0.5, half + (bar - 2 * half) / 2},
                   Case{0.25, static_cast<int>((bar - 2 * half) * 0.25 + half)}}) {
        SCOPED_TRACE(c.value);
        slider->SetValue(c.value);
        EXPECT_EQ(FilledColumns(Draw()), c.filled);
    }
}

TEST_F(GalvorSliderTest, TrackLiesLeftOfTheWidgetUnclippedAndTheThumbAtTheValue)
{
    GalvorSlider* slider = Place(L"");
    EXPECT_FALSE(slider->mClip);
    EXPECT_EQ(slider->mThumbImage, Res().IMAGE_DLG_SLIDERORB);
    slider->SetValue(0.5);
    PixelImage image = Draw();
    // The track's left end, well outside the widget.
    EXPECT_EQ(CountDifferences(image, SX + Tando::Layout().GALVOR_BUTTON_SLIDER_X,
                               SY + Tando::Layout().GALVOR_BUTTON_SLIDER_Y, TRACK_X, TRACK_Y, 100,
                               Res().IMAGE_DLG_SLIDER->GetHeight(), 0),
              0);
    // The thumb: drawn over the track at the value's place.
    const int tw = Res().IMAGE_DLG_SLIDERORB->GetWidth(), th = Res().IMAGE_DLG_SLIDERORB->GetHeight();
    const int thumbX = SX + (SW - tw) / 2, thumbY = SY + (SH - th) / 2;
    EXPECT_NE(image.At(thumbX + tw / 2, thumbY + th / 2), image.At(thumbX - 20, thumbY + th / 2));
}

TEST_F(GalvorSliderTest, LabelIsWrittenOnTheTrackInTheLabelColours)
{
    GalvorSlider* slider = Place(L"MUSIC");
    SetButtonFontColor(3, 1.0f);
    PixelImage labelled = Draw();
    ImageFont* font = dynamic_cast<ImageFont*>(Res().FONT_BUTTON);
    EXPECT_EQ(std::next(font->mFontData->mFontLayerList.begin(), 1)->mColorMult, Color(101, 243, 248, 255));
    slider->mLabel.clear();
    PixelImage plain = Draw();
    // The label is centred on the track's text point.
    const int cx = SX + Tando::Layout().GALVOR_BUTTON_SLIDER_X + Tando::Layout().GALVOR_BUTTON_TEXT_OFFSET_X;
    const int width = Res().FONT_BUTTON->StringWidth(L"MUSIC");
    int inside = 0, outside = 0;
    for (int y = SY + Tando::Layout().GALVOR_BUTTON_SLIDER_Y;
         y < SY + Tando::Layout().GALVOR_BUTTON_SLIDER_Y + Res().IMAGE_DLG_SLIDER->GetHeight(); ++y) {
        for (int x = cx - width; x < cx + width; ++x) {
            bool changed = labelled.At(x, y) != plain.At(x, y);
            bool inLabel = x >= cx - width / 2 - 4 && x < cx + width / 2 + 4;
            (inLabel ? inside : outside) += changed;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(GalvorSliderTest, DisabledSliderIsGreyed)
{
    GalvorSlider* slider = Place(L"");
    slider->SetDisabled(true);
    PixelImage image = Draw();
    int compared = 0;
    for (int x = 20; x < 300; x += 7) {
        Pixel ref = TrackRef(image, x, Res().IMAGE_DLG_SLIDER->GetHeight() / 2);
        Pixel got = Track(image, x, Res().IMAGE_DLG_SLIDER->GetHeight() / 2);
        EXPECT_NEAR(got.r, ref.r * 100 / 255, 2);
        EXPECT_NEAR(got.g, ref.g * 100 / 255, 2);
        EXPECT_NEAR(got.b, ref.b * 100 / 255, 2);
        ++compared;
    }
    EXPECT_GT(compared, 30);
    // Enabled again, the track is itself.
    slider->SetDisabled(false);
    image = Draw();
    EXPECT_EQ(Track(image, 50, 30), TrackRef(image, 50, 30));
}

} // namespace
