/*
 * Tests a slider by two routes: touches sent through a widget tree, and quads read back from the
 * vertex batch after drawing. The touch tests look at the slider's value and drag state directly
 * and compare them with what a recording listener collected, so a changed value and a report of it
 * are checked apart. The drawing tests call Draw on a slider that was never added to a manager,
 * and tell from position, width and source x which part of a pattern image landed where.
 */
#include "TandoAppFramework/Widgets/Slider.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Widgets/SliderListener.h"
#include "support/ImageDrawTestSupport.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingSliderListener final : public Tando::SliderListener {
public:
    std::vector<double> mValues;
    void SliderVal(int id, double value) override
    {
        // The id given to the slider's constructor has to come back with the report.
        EXPECT_EQ(id, 3);
        mValues.push_back(value);
    }
};

typedef std::vector<double> Values;

// A slider 220 wide at (100, 100) with a 20 x 20 thumb: the thumb travels 200 pixels.
class SliderTest : public TandoTest::WidgetTreeFixture {
protected:
    SliderTest()
        : mSlider(nullptr, &mThumb, 3, &mListener)
    {
        mThumb.mWidth = 20;
        mThumb.mHeight = 20;
        mSlider.Resize(100, 100, 220, 30);
        mManager->AddWidget(&mSlider);
    }
    // Runs before the members are destroyed, so the manager no longer has the slider in its tree
    // when the slider goes.
    ~SliderTest() override { mManager->RemoveWidget(&mSlider); }

    // The slider is given the addresses of these two, so they are declared before it: built
    // earlier and destroyed later.
    Tando::Image mThumb;
    RecordingSliderListener mListener;
    Tando::Slider mSlider;
};

TEST_F(SliderTest, TapOnTheTrackJumpsAtOnceAndReportsOnRelease)
{
    Began(100 + 110, 110); // x = width / 2, away from the thumb at 0..19
    EXPECT_DOUBLE_EQ(mSlider.mValue, 0.5);
    EXPECT_FALSE(mSlider.mDragging);
    EXPECT_TRUE(mListener.mValues.empty());
    Ended(100 + 110, 110);
    EXPECT_EQ(mListener.mValues, (Values{0.5}));
}

TEST_F(SliderTest, DraggingPastEitherEndStopsAtTheEndAndReportsOnlyChanges)
{
    Began(105, 110); // on the thumb, 5 pixels into it
    EXPECT_TRUE(mSlider.mDragging);
    EXPECT_EQ(mSlider.mDragOffset, 5);
    // The pointer is 55 pixels into the slider; less the grab offset of 5, the thumb's left edge
    // is at 50, and 50 / 200 = 0.25.
    Moved(100 + 5 + 50, 110);
    Moved(100 + 5 + 300, 110); // past the right end
    Moved(100 + 5 + 400, 110); // further: no change, no report
    EXPECT_DOUBLE_EQ(mSlider.mValue, 1.0);
    Moved(100 - 300, 110); // past the left end
    Moved(100 - 400, 110);
    EXPECT_DOUBLE_EQ(mSlider.mValue, 0.0);
    Ended(100 - 400, 110);
    // Three moves changed the value and gave 0.25, 1.0 and 0.0. The moves further past an end
    // added nothing, and the last 0.0 is the report on release.
    EXPECT_EQ(mListener.mValues, (Values{0.25, 1.0, 0.0, 0.0}));
    EXPECT_FALSE(mSlider.mDragging);
}

TEST_F(SliderTest, DragEndingWhereItBeganReportsTheValueOnceOnRelease)
{
    mSlider.SetValue(0.5); // thumb at 100..119
    Began(100 + 110, 110);
    // Only y changes, so the thumb stays at 100 / 200 = 0.5 and the move reports nothing; the
    // single entry comes from the release.
    Moved(100 + 110, 111);
    Ended(100 + 110, 111);
    EXPECT_EQ(mListener.mValues, (Values{0.5}));
}

TEST_F(SliderTest, SetValueClampsAndDoesNotReport)
{
    const double cases[][2] = {{1.5, 1.0}, {-0.5, 0.0}, {0.25, 0.25}};
    for (const auto& c : cases) {
        mSlider.SetValue(c[0]);
        EXPECT_DOUBLE_EQ(mSlider.mValue, c[1]);
    }
    EXPECT_TRUE(mListener.mValues.empty());
    EXPECT_TRUE(mSlider.HasTransparencies());
}

TEST_F(SliderTest, SliderNoWiderThanItsThumbCannotMoveButStillReports)
{
    // The travel is 20 - 20 = 0, so no pointer position can be turned into a share of it. The
    // value has to stay at 0.0 in both directions.
    mSlider.Resize(100, 100, 20, 30);
    mSlider.SetValue(0.0);
    Began(110, 110); // on the thumb, which fills the slider
    EXPECT_TRUE(mSlider.mDragging);
    Moved(115, 110);
    Moved(90, 110);
    EXPECT_DOUBLE_EQ(mSlider.mValue, 0.0);
    Ended(90, 110);
    EXPECT_EQ(mListener.mValues, (Values{0.0}));
}

// The track is drawn from three cels side by side (each 10 x 10 here); the
// quads in the batch show which cel went where.
class SliderDrawTest : public TandoTest::ImageDrawTest {
protected:
    void SetUp() override
    {
        TandoTest::ImageDrawTest::SetUp();
        Tando::SetTextureSides(Tando::TextureSides::POWER_OF_TWO);
        Tando::FlushGraphics();
    }

    std::vector<TandoTest::BatchQuad> DrawQuads(Tando::Slider& slider)
    {
        Tando::Graphics g(nullptr);
        slider.Draw(&g);
        std::vector<TandoTest::BatchVertexF> batch = TandoTest::ReadBatch();
        std::vector<TandoTest::BatchQuad> quads;
        // A quad takes six vertices, and the bound i + 5 keeps a short remainder from being read
        // as one. 32 and 16 are the power-of-two texture sides that hold the 30 x 10 and 20 x 10
        // images.
        for (size_t i = 0; i + 5 < batch.size(); i += 6)
            quads.push_back(TandoTest::QuadAt(batch, static_cast<int>(i), 32, 16));
        return quads;
    }
};

// Destination x, width and source x of each quad.
struct Piece {
    float x;
    float w;
    float srcX;
};

void ExpectPieces(const std::vector<TandoTest::BatchQuad>& quads, const std::vector<Piece>& pieces)
{
    // A wrong count ends the helper here, before the loop could index past the shorter list.
    ASSERT_EQ(quads.size(), pieces.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].x, pieces[i].x) << i;
        EXPECT_EQ(quads[i].w, pieces[i].w) << i;
        EXPECT_NEAR(quads[i].srcX, pieces[i].srcX, 0.07) << i;
    }
}

TEST_F(SliderDrawTest, TwoCelsWideDrawsBothEndsAndNoMiddle)
{
    auto track = TandoTest::MakePatternImage(30, 10);
    Tando::Slider slider(track.get(), nullptr, 3, nullptr);
    // The ends take 10 + 10 of the 20 pixels, which leaves nothing for the middle: the second quad
    // starts at source x 20, the third cel.
    slider.Resize(0, 0, 20, 10);
    ExpectPieces(DrawQuads(slider), {{0, 10, 0}, {10, 10, 20}});
}

TEST_F(SliderDrawTest, WiderTrackTilesTheMiddleAndTheClipCutsTheLastTile)
{
    auto track = TandoTest::MakePatternImage(30, 10);
    Tando::Slider slider(track.get(), nullptr, 3, nullptr);
    slider.Resize(0, 0, 45, 10);
    // Middle tiles at 10, 20 and 30; the clip (10 .. 35) cuts the last to 5.
    ExpectPieces(DrawQuads(slider), {{0, 10, 0}, {10, 10, 10}, {20, 10, 10}, {30, 5, 10}, {35, 10, 20}});
}

TEST_F(SliderDrawTest, ThumbSitsAtTheValuesShareOfItsTravel)
{
    auto thumb = TandoTest::MakePatternImage(20, 10);
    Tando::Slider slider(nullptr, thumb.get(), 3, nullptr);
    slider.Resize(0, 0, 220, 30);
    slider.SetValue(0.25);
    std::vector<TandoTest::BatchQuad> quads = DrawQuads(slider);
    ASSERT_EQ(quads.size(), 1u);
    // The travel is 220 - 20 = 200, and a quarter of it is 50. Vertically the thumb is centred:
    // (30 - 10) / 2 = 10.
    EXPECT_EQ(quads[0].x, 50);
    EXPECT_EQ(quads[0].y, 10);
}

} // namespace
