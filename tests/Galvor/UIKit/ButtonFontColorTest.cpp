// Recolouring the shared button font from the table of colour sets.

#include "Galvor/UIKit/ButtonFontColor.h"

#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/FontLayer.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "support/FixedMetricsFont.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <vector>

using namespace Tando;

namespace {

// An unloaded font given bare layers, bound as FONT_BUTTON while it lives.
class ButtonFontFixture {
public:
    // Remembers the current FONT_BUTTON in the initialiser list, before the body rebinds it. With
    // nested fixtures, the inner one must go first, or the wrong font is put back.
    explicit ButtonFontFixture(int layers)
        : mFont(static_cast<TandoAppBase*>(nullptr), "none"),
          mSaved(Res().FONT_BUTTON)
    {
        // Layers get different marker values in each channel, so a test can tell a colour that was
        // written from one left alone, and multiply from add.
        for (int i = 0; i < layers; ++i) {
            mFont.mFontData->mFontLayerList.emplace_back(mFont.mFontData);
            FontLayer& layer = mFont.mFontData->mFontLayerList.back();
            layer.mColorMult = Color(1, 2, 3, 4);
            layer.mColorAdd = Color(5, 6, 7, 8);
        }
        Res().FONT_BUTTON = &mFont;
    }
    // The body of a destructor runs before members are destroyed, so FONT_BUTTON points away from
    // mFont before mFont goes.
    ~ButtonFontFixture() { Res().FONT_BUTTON = mSaved; }

    // Steps through the list from its front; i must be below the layer count given to the
    // constructor, since nothing checks for the end.
    FontLayer& Layer(int i) { return *std::next(mFont.mFontData->mFontLayerList.begin(), i); }

    ImageFont mFont;

private:
    Font* mSaved;
};

// Compares channel by channel without aborting, so one failing call reports each wrong channel and
// the test goes on.
void ExpectColor(const Color& actual, int r, int g, int b, int a)
{
    EXPECT_EQ(actual.mRed, r);
    EXPECT_EQ(actual.mGreen, g);
    EXPECT_EQ(actual.mBlue, b);
    EXPECT_EQ(actual.mAlpha, a);
}

TEST(ButtonFontColor, StandardSetAtFullAlphaColoursEachLayer)
{
    ButtonFontFixture font(3);
    SetButtonFontColor(3, 1.0f);
    ExpectColor(font.Layer(0).mColorMult, 130, 28, 1, 255);
    ExpectColor(font.Layer(1).mColorMult, 255, 243, 163, 255);
    // The third layer only adds: its multiply colour keeps its hue, loses its alpha.
    ExpectColor(font.Layer(2).mColorMult, 1, 2, 3, 0);
    ExpectColor(font.Layer(2).mColorAdd, 255, 204, 0, 90);
    // The first two layers' add colours are not the table's to set.
    ExpectColor(font.Layer(0).mColorAdd, 5, 6, 7, 8);
}

TEST(ButtonFontColor, AlphaFactorScalesEveryAlphaTruncated)
{
    ButtonFontFixture font(3);
    SetButtonFontColor(0, 0.5f);
    ExpectColor(font.Layer(0).mColorMult, 86, 7, 0, 102);
    // 255 * 0.5 is 127.5 and arrives as 127: the fraction is dropped, not rounded.
    ExpectColor(font.Layer(1).mColorMult, 255, 186, 2, 127);
    ExpectColor(font.Layer(2).mColorAdd, 252, 94, 0, 45);

    // Recolours the same font a second time; a factor of 0 must replace the alphas left by the
    // first call.
    SetButtonFontColor(16, 0.0f);
    EXPECT_EQ(font.Layer(0).mColorMult.mAlpha, 0);
    EXPECT_EQ(font.Layer(1).mColorMult.mAlpha, 0);
    EXPECT_EQ(font.Layer(2).mColorAdd.mAlpha, 0);
}

TEST(ButtonFontColor, EverySetOfTheTableIsReachable)
{
    // Each set's layer 1 colour as the table gives it.
    const int layer1[17][3] = {
        {255, 186, 2},   {250, 200, 65},  {246, 253, 66},  {255, 243, 163}, {255, 250, 218}, {255, 255, 255},
        {211, 246, 92},  {211, 246, 92},  {243, 177, 253}, {245, 179, 255}, {251, 84, 234},  {254, 148, 231},
        {253, 182, 247}, {101, 243, 248}, {255, 255, 255}, {194, 246, 255}, {255, 253, 228},
    };
    ButtonFontFixture font(3);
    // The bound comes from the header while the rows are written out above, so a set added to the
    // table needs a row here too, or the loop reads past the array.
    for (int set = 0; set < BUTTON_FONT_COLOR_COUNT; ++set) {
        SCOPED_TRACE(set);
        SetButtonFontColor(set, 1.0f);
        ExpectColor(font.Layer(1).mColorMult, layer1[set][0], layer1[set][1], layer1[set][2], 255);
    }
}

TEST(ButtonFontColor, SetOutsideTheTableIsRefusedAndLeavesTheFont)
{
    ButtonFontFixture font(3);
    // Valid sets run from 0 to BUTTON_FONT_COLOR_COUNT - 1, so -1 and the count itself are the
    // nearest misses and the INT limits the farthest.
    for (int set : {-1, BUTTON_FONT_COLOR_COUNT, BUTTON_FONT_COLOR_NONE + 1, 1000, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(set);
        // A new capture for each value keeps the message of one refusal out of the next
        // comparison.
        TandoTest::LogCapture log;
        SetButtonFontColor(set, 1.0f);
        for (int i = 0; i < 3; ++i) {
            ExpectColor(font.Layer(i).mColorMult, 1, 2, 3, 4);
            ExpectColor(font.Layer(i).mColorAdd, 5, 6, 7, 8);
        }
        EXPECT_EQ(log.Take(), "Refused button font colour set " + std::to_string(set) + "\n");
    }
}

TEST(ButtonFontColor, OnlyTheLayersTheFontHasAreSet)
{
    struct Case {
        int layers;
        int coloured; // layers given table colours
    };
    // Only the four-layer case reaches the last loop, which then checks layer 3; in the other
    // cases coloured equals layers and the loop is empty.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{4, 3}}) {
        SCOPED_TRACE(c.layers);
        ButtonFontFixture font(c.layers);
        SetButtonFontColor(4, 1.0f);
        // The guards keep Layer() from walking past the end of a shorter list.
        if (c.layers > 0)
            ExpectColor(font.Layer(0).mColorMult, 179, 39, 2, 255);
        if (c.layers > 1)
            ExpectColor(font.Layer(1).mColorMult, 255, 250, 218, 255);
        if (c.layers > 2)
            ExpectColor(font.Layer(2).mColorAdd, 255, 228, 0, 90);
        // Layers past the third keep their own colours.
        for (int i = c.coloured; i < c.layers; ++i) {
            ExpectColor(font.Layer(i).mColorMult, 1, 2, 3, 4);
            ExpectColor(font.Layer(i).mColorAdd, 5, 6, 7, 8);
        }
    }
}

// There is nothing to expect here: the test passes when both calls return, first with no font
// bound and then with a font that has no layers to colour.
TEST(ButtonFontColor, WithoutALayeredButtonFontNothingHappens)
{
    Font* saved = Res().FONT_BUTTON;
    Res().FONT_BUTTON = nullptr;
    SetButtonFontColor(3, 1.0f); // the font's group is not bound yet
    TandoTest::FixedMetricsFont plain;
    Res().FONT_BUTTON = &plain;
    SetButtonFontColor(3, 1.0f);
    // Must be put back by hand, as no fixture is used and plain dies at the end of this scope.
    Res().FONT_BUTTON = saved;
}

} // namespace
