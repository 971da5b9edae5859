/*
 * Checks a checkbox from two sides: how touches and SetChecked change its state and reach the
 * listener, and what it draws in each state. The first fixture puts box 4 into a widget tree and
 * logs callbacks as strings. The second needs no tree: it calls Draw directly and then reads
 * either the vertex batch or the finished pixels. Reading the batch depends on its being empty
 * beforehand, which is why it is flushed in SetUp and again after each reading.
 */
#include "TandoAppFramework/Widgets/Checkbox.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Widgets/CheckboxListener.h"
#include "support/ImageDrawTestSupport.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingCheckboxListener final : public Tando::CheckboxListener {
public:
    std::vector<std::string> mLog;
    void CheckboxChecked(int id, bool checked) override
    {
        mLog.push_back(std::to_string(id) + (checked ? " on" : " off"));
    }
};

typedef std::vector<std::string> Lines;

class CheckboxTest : public TandoTest::WidgetTreeFixture {
protected:
    // Built without images, as the touch tests need none. The box covers 10 to 39 on both axes, so
    // (20, 20) is inside it.
    CheckboxTest()
        : mBox(nullptr, nullptr, 4, &mListener)
    {
        mBox.Resize(10, 10, 30, 30);
        mManager->AddWidget(&mBox);
    }
    // Takes the box out of the manager's list of plain pointers before the member is destroyed.
    ~CheckboxTest() override { mManager->RemoveWidget(&mBox); }

    RecordingCheckboxListener mListener;
    Tando::Checkbox mBox;
};

// The state flips when the finger goes down, unlike a button, which fires on release. The log is
// checked again after Ended to show that the release adds nothing, and a second full tap flips the
// box back.
TEST_F(CheckboxTest, TouchDownTogglesAndReleaseDoesNothing)
{
    EXPECT_TRUE(mBox.mShowFinger);
    Began(20, 20);
    EXPECT_TRUE(mBox.IsChecked());
    EXPECT_EQ(mListener.mLog, (Lines{"4 on"}));
    Ended(20, 20);
    EXPECT_EQ(mListener.mLog, (Lines{"4 on"}));

    Tap(20, 20);
    EXPECT_FALSE(mBox.IsChecked());
    EXPECT_EQ(mListener.mLog, (Lines{"4 on", "4 off"}));
}

TEST_F(CheckboxTest, SetCheckedTellsTheListenerOnlyWhenAsked)
{
    struct Case {
        bool start;
        bool set;
        bool tell;
        Lines heard;
    };
    const Case cases[] = {
        {false, true, false, {}},
        {false, true, true, {"4 on"}},
        {true, true, true, {"4 on"}}, // told even though nothing changed
        {true, false, true, {"4 off"}},
    };
    for (const Case& c : cases) {
        // Written directly to the field, so that preparing a row cannot itself reach the listener.
        mBox.mChecked = c.start;
        mListener.mLog.clear();
        mBox.SetChecked(c.set, c.tell);
        EXPECT_EQ(mBox.IsChecked(), c.set);
        EXPECT_EQ(mListener.mLog, c.heard);
    }
}

// Neither a touch nor SetChecked with its tell flag on may call through a null listener; in both
// cases the state still changes.
TEST_F(CheckboxTest, WorksWithoutAListener)
{
    Tando::Checkbox box(nullptr, nullptr, 5, nullptr);
    box.Resize(100, 100, 20, 20);
    mManager->AddWidget(&box);
    Tap(105, 105);
    EXPECT_TRUE(box.IsChecked());
    box.SetChecked(false, true);
    EXPECT_FALSE(box.IsChecked());
    mManager->RemoveWidget(&box);
}

class CheckboxDrawTest : public TandoTest::ImageDrawTest {
protected:
    // The base class's SetUp has to run first. Power-of-two sides then make a 40 x 20 image occupy
    // a 64 x 32 texture, the size Quads assumes, and the flush drops anything already waiting in
    // the batch.
    void SetUp() override
    {
        TandoTest::ImageDrawTest::SetUp();
        Tando::SetTextureSides(Tando::TextureSides::POWER_OF_TWO);
        Tando::FlushGraphics();
    }

    // Source rectangles of the quads a draw puts in the batch, in pixels of a
    // 64 x 32 texture.
    static std::vector<TandoTest::BatchQuad> Quads(Tando::Checkbox& box)
    {
        Tando::Graphics g(nullptr);
        box.Draw(&g);
        std::vector<TandoTest::BatchVertexF> batch = TandoTest::ReadBatch();
        std::vector<TandoTest::BatchQuad> quads;
        // A quad takes six vertices. The bound of i + 5 stops QuadAt from reading past the end: 12
        // vertices give starts 0 and 6, and an empty batch gives no quads.
        for (size_t i = 0; i + 5 < batch.size(); i += 6)
            quads.push_back(TandoTest::QuadAt(batch, static_cast<int>(i), 64, 32));
        // Empties the batch so that the next call sees its own quads alone.
        Tando::FlushGraphics();
        return quads;
    }
    // Adding 0.5 before the cast rounds to the nearest pixel. Texture coordinates are fractions,
    // so a width may come back as 19.999, which a bare cast would turn into 19.
    static std::vector<Tando::TRect<int>> Sources(Tando::Checkbox& box)
    {
        std::vector<Tando::TRect<int>> sources;
        for (const TandoTest::BatchQuad& q : Quads(box))
            sources.emplace_back(static_cast<int>(q.srcX + 0.5f), static_cast<int>(q.srcY + 0.5f),
                                 static_cast<int>(q.srcW + 0.5f), static_cast<int>(q.srcH + 0.5f));
        return sources;
    }
};

typedef std::vector<Tando::TRect<int>> Rects;

TEST_F(CheckboxDrawTest, CelRectanglesDrawBothStatesFromTheUncheckedImage)
{
    // The strip holds two 20 x 20 cels. The checked image stays null, so the checked state too has
    // to come from the unchecked image, with its source starting at x 20.
    auto strip = TandoTest::MakePatternImage(40, 20);
    Tando::Checkbox box(strip.get(), nullptr, 1, nullptr);
    box.Resize(0, 0, 20, 20);
    box.mUncheckedRect = Tando::TRect<int>(0, 0, 20, 20);
    box.mCheckedRect = Tando::TRect<int>(20, 0, 20, 20);
    EXPECT_EQ(Sources(box), (Rects{Tando::TRect<int>(0, 0, 20, 20)}));
    box.SetChecked(true, false);
    EXPECT_EQ(Sources(box), (Rects{Tando::TRect<int>(20, 0, 20, 20)}));
}

TEST_F(CheckboxDrawTest, TwoImagesDrawWholeAndOneImageAloneDrawsNothing)
{
    auto unchecked = TandoTest::MakePatternImage(20, 20);
    auto checked = TandoTest::MakePatternImage(40, 20);
    Tando::Checkbox box(unchecked.get(), checked.get(), 1, nullptr);
    box.Resize(0, 0, 20, 20);
    // Told apart by their sizes: each is drawn whole at its own size.
    std::vector<TandoTest::BatchQuad> quads = Quads(box);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].w, 20);
    box.SetChecked(true, false);
    quads = Quads(box);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].w, 40);

    // Just the checked image is given, and no cel rectangles, so the unchecked box has nothing to
    // show and adds no quads to the batch.
    Tando::Checkbox half(nullptr, checked.get(), 1, nullptr);
    half.Resize(0, 0, 20, 20);
    EXPECT_TRUE(Sources(half).empty());
}

TEST_F(CheckboxDrawTest, DrawnLookWithoutImagesIsOutlineFillAndCross)
{
    Tando::Checkbox box(nullptr, nullptr, 1, nullptr);
    box.Resize(0, 0, 20, 20);
    box.SetChecked(true, false);
    Tando::Graphics g(nullptr);
    box.Draw(&g);
    // The pixels are sampled where the parts do not overlap: (0, 0) and (19, 10) lie on the border
    // of the 20 x 20 box, (5, 12) is beside the cross, and (10, 10) is where its strokes meet.
    TandoTest::PixelImage screen = ReadScreen();
    EXPECT_EQ(screen.At(0, 0), (TandoTest::Pixel{255, 255, 255, 255})); // outline
    EXPECT_EQ(screen.At(19, 10), (TandoTest::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(screen.At(5, 12), (TandoTest::Pixel{80, 80, 80, 255}));   // fill
    EXPECT_EQ(screen.At(10, 10), (TandoTest::Pixel{255, 255, 0, 255})); // cross
}

} // namespace
