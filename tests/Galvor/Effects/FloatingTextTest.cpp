// Floating texts: ids, life, fades, blink, key frames, spin, following an
// object, the lines as shown, and the record in the saved board.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DataLib/DataReader.h"
#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Effects/FloatingTextPatMgr.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "support/AppServices.h"
#include "support/DataLibBytes.h"
#include "support/FixedMetricsFont.h"

using namespace Tando;
using DataLibTest::Bytes;

namespace {

// Font 6 (the rules' standard) and font 18 (the fallback) measure 10 pixels
// a character, 20 a line; the phrase rewriter is registered.
class FloatingTextTest : public ::testing::Test {
protected:
    // Font slots and game services are shared by the whole process, so the old values are kept for
    // TearDown to put back. Install returns the set that was active before.
    void SetUp() override
    {
        mServices.mRewritePhrases = true;
        mSavedServices = GameServices::Install(&mServices);
        mSaved6 = Res().FONT_OVERLOAD12OUTLINE;
        mSaved18 = Res().FONT_PLAIN;
        Res().FONT_OVERLOAD12OUTLINE = &mFont;
        Res().FONT_PLAIN = &mWide;
    }
    // Runs before the fixture's members are destroyed. Without it the shared font slots and
    // services would point into a dead fixture, and the next test would measure with them.
    void TearDown() override
    {
        Res().FONT_OVERLOAD12OUTLINE = mSaved6;
        Res().FONT_PLAIN = mSaved18;
        GameServices::Install(mSavedServices);
    }

    // The font id has to be set before SetText, because SetText measures the lines at once with
    // the font the text has then.
    FloatingText* Text(const std::string& text)
    {
        FloatingText* t = mTexts.AddText();
        t->mFontId = 6;
        t->SetText(text);
        return t;
    }

    TandoTest::FixedMetricsFont mFont{10, 16, 20};
    // At 12 pixels a character against mFont's 10, a measured width tells which font was used:
    // "abc" is 36 wide here and 30 in mFont.
    TandoTest::FixedMetricsFont mWide{12, 16, 24};
    Font* mSaved6 = nullptr;
    Font* mSaved18 = nullptr;
    // The phrase rewriter is on.
    GameServices mServices;
    const GameServices* mSavedServices = nullptr;
    FloatingTextMgr mTexts;
};

// Declared early because the id test loads a hand-made record, while the definition sits with the
// other record helpers further down.
void ReadTexts(FloatingTextMgr& texts, const Bytes& bytes, int version);

// The loaded record holds only the counter 0xFFFFFFFF and a text count of 0. The next id would
// wrap to 0, which is skipped, so the new text gets 1.
TEST_F(FloatingTextTest, IdsCountUpAndSkipZero)
{
    EXPECT_EQ(mTexts.AddText()->mId, 1);
    EXPECT_EQ(mTexts.AddText()->mId, 2);
    // A saved board whose counter is about to wrap.
    ReadTexts(mTexts, DataLibTest::Concat({DataLibTest::Long(0xFFFFFFFFu), DataLibTest::Long(0)}), 86);
    EXPECT_EQ(mTexts.AddText()->mId, 1);
    mTexts.Clear();
    EXPECT_FALSE(mTexts.AnyActive());
    EXPECT_EQ(mTexts.AddText()->mId, 2); // the counter outlives Clear
    EXPECT_EQ(mTexts.GetTextById(7), nullptr);
    mTexts.EraseText(7); // nothing happens
    FloatingText* t = mTexts.AddText();
    t->mX = 3.0f;
    EXPECT_EQ(mTexts.GetTextById(t->mId), t);
    // This erases text 3, added just above. Text 2 is still in the list, which is why AnyActive
    // stays true at the end.
    mTexts.EraseText(t->mId);
    EXPECT_EQ(mTexts.GetTextById(3), nullptr);
    EXPECT_TRUE(mTexts.AnyActive());
}

// A text of duration 100 survives 100 updates and is removed by the next one. Starting at age -10
// adds ten waiting updates, which gives 110.
TEST_F(FloatingTextTest, LivesThroughItsDurationAndWaitsOutANegativeAge)
{
    struct Row {
        int duration, age;
        int updatesAlive; // updates that keep it
    } rows[] = {{100, 0, 100}, {100, -10, 110}, {1, 0, 1}};
    for (const Row& r : rows) {
        FloatingTextMgr texts;
        FloatingText* t = texts.AddText();
        t->mDuration = r.duration;
        t->mAge = r.age;
        t->mVelY = 1.0f;
        int alive = 0;
        // The limit of 1000 ends the loop if a text never expires, so such a failure shows up as a
        // wrong count and not as a hang.
        while (texts.AnyActive() && alive < 1000) {
            texts.Update();
            if (texts.AnyActive())
                ++alive;
        }
        EXPECT_EQ(alive, r.updatesAlive) << r.duration << " " << r.age;
    }
    // A delayed text does not move; duration 0 lives on.
    FloatingText* waiting = mTexts.AddText();
    waiting->mAge = -5;
    waiting->mVelX = 1.0f;
    // Four updates take the age from -5 to -1, still below 0, so the velocity of 1 has not yet
    // been applied.
    for (int i = 0; i < 4; ++i)
        waiting->Update();
    EXPECT_EQ(waiting->mX, 0.0f);
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(waiting->Update());
}

// While position keys are running, x comes from the keys alone and the velocity adds nothing. Once
// the last key is passed the velocity takes over, so update 11 of the first row gives 100 + 1.
TEST_F(FloatingTextTest, MoveToInterpolatesFromBirthThenDrifts)
{
    struct Row {
        const char* name;
        int startAge;
        bool hold;
        std::vector<float> xs; // x after each update from the start age
    } rows[] = {
        // Ten ticks from 0 to 100, then the drift of 1 a tick.
        {"move", 0, false, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 101}},
        // Held for 3 ticks first, then moved over 10.
        {"hold", 0, true, {0, 0, 0, 10, 20}},
        // A first key at age 50 times its segment from the text's birth.
        {"late", 50, false, {85.0f, 86.666664f, 88.333336f}},
    };
    for (const Row& r : rows) {
        FloatingText t;
        t.mAge = r.startAge;
        t.mVelX = 1.0f;
        // The hold must be queued before the move, since MoveTo starts where the last key ends:
        // three updates at 0, then 100 / 10 a tick.
        if (r.hold)
            t.HoldPos(3);
        // For the late row the target key falls on tick 50 + 10 = 60, and the segment is measured
        // from tick 0. The first update reaches age 51, so x is 100 * 51 / 60 = 85.
        t.MoveTo(100.0f, 0.0f, 10);
        for (size_t i = 0; i < r.xs.size(); ++i) {
            t.Update();
            EXPECT_NEAR(t.mX, r.xs[i], 1e-3) << r.name << " update " << i + 1;
        }
    }
    FloatingText t;
    t.MoveTo(50.0f, 60.0f, 10);
    // With no keys yet, MoveTo adds two: a starting key for where the text is now, and the target
    // ten ticks later.
    ASSERT_EQ(t.mPosKeys.size(), 2u);
    EXPECT_EQ(t.mPosKeys[0].mTick, 0);
    EXPECT_EQ(t.mPosKeys[1].mTick, 10);
    EXPECT_EQ(t.mPosKeys[1].mPos.y, 60.0f);
}

// Halfway through the 30 ticks from 5 to 1 the scale is 5 - 4 * 15 / 30 = 3. After the last key
// its value is held, however many updates follow.
TEST_F(FloatingTextTest, ScaleKeysInterpolateFromOne)
{
    FloatingText shrink;
    shrink.AddScale(5.0f, 0);
    EXPECT_EQ(shrink.mScale, 5.0f); // a key at tick 0 shows at once
    shrink.AddScale(1.0f, 30);
    for (int i = 0; i < 15; ++i)
        shrink.Update();
    EXPECT_FLOAT_EQ(shrink.mScale, 3.0f);
    for (int i = 0; i < 20; ++i)
        shrink.Update();
    EXPECT_FLOAT_EQ(shrink.mScale, 1.0f);

    FloatingText grow;
    // No key stands at tick 0 here, so the scale starts from the default 1 and one tick in ten
    // gives 1 + 1 / 10 = 1.1.
    grow.AddScale(2.0f, 10);
    EXPECT_EQ(grow.mScale, 1.0f);
    grow.Update();
    EXPECT_FLOAT_EQ(grow.mScale, 1.1f);
    for (int i = 0; i < 20; ++i)
        grow.Update();
    EXPECT_FLOAT_EQ(grow.mScale, 2.0f);
}

TEST_F(FloatingTextTest, SpinFinishesItsTurnAfterTheEndTickAndRestsUpright)
{
    FloatingText t;
    t.mSpinSpeed = 0.3f;
    t.mSpinEndTick = 10;
    int restedAt = -1;
    for (int i = 0; i < 100 && restedAt < 0; ++i) {
        t.Update();
        // The age check keeps an angle of 0 at the very start from being taken for the rest
        // position.
        if (t.mAge > 1 && t.mAngle == 0.0f)
            restedAt = t.mAge;
    }
    // 0.3 a tick passes 2 pi on tick 21: the turn in progress at tick 10.
    EXPECT_EQ(restedAt, 21);
    // More updates after the stop must leave the angle at 0; the spin speed is still set but must
    // not start another turn.
    for (int i = 0; i < 10; ++i)
        t.Update();
    EXPECT_EQ(t.mAngle, 0.0f);

    FloatingText back;
    // A backward spin is wrapped into the range from 0 to 2 pi, so the first step from 0 gives 2
    // pi - 0.5 and not -0.5.
    back.mSpinSpeed = -0.5f;
    back.mSpinEndTick = 100;
    back.Update();
    EXPECT_NEAR(back.mAngle, 6.2831855f - 0.5f, 1e-5);
}

// The text takes over the object's movement, not its position. SetRefObj notes where the object
// is, so the first update, with the ball still at rest, changes nothing.
TEST_F(FloatingTextTest, FollowsItsObjectFromWhereItWasWhenSet)
{
    SmartPtr<PhysObj> ball(new Ball(false));
    ball->SetPos(100.0f, 100.0f);
    FloatingText t;
    t.mX = 10.0f;
    t.mY = 20.0f;
    t.SetRefObj(ball.get());
    t.Update();
    EXPECT_EQ(t.mX, 10.0f);
    // The ball moves by +5 and -3, so the text goes from 10, 20 to 15, 17.
    ball->SetPos(105.0f, 97.0f);
    t.Update();
    EXPECT_EQ(t.mX, 15.0f);
    EXPECT_EQ(t.mY, 17.0f);
    // Clearing the reference ends the following: the ball's jump to 0, 0 must not pull the text
    // along.
    t.SetRefObj(nullptr);
    ball->SetPos(0.0f, 0.0f);
    t.Update();
    EXPECT_EQ(t.mX, 15.0f);
}

TEST_F(FloatingTextTest, BlinksBy30TickSpansAndFadesInAndOut)
{
    // The drawing decides: a blinking text is hidden while (countdown / 30)
    // is even. Counted here through the rule the drawing applies.
    FloatingText t;
    t.mBlinkTicks = 120;
    std::vector<int> shownFrom;
    bool shown = false;
    // Each update takes one off the countdown. 120 / 30 = 4 is hidden, 119 to 90 give 3 and show,
    // 89 to 60 hide, 59 to 30 show, 29 to 1 hide, and 0 means no blink, so the text stays visible.
    // The 121st pass is the one that sees 0.
    for (int i = 0; i < 121; ++i) {
        const bool now = t.mBlinkTicks == 0 || (t.mBlinkTicks / 30) % 2 != 0;
        if (now && !shown)
            shownFrom.push_back(t.mBlinkTicks);
        shown = now;
        t.Update();
    }
    EXPECT_EQ(shownFrom, (std::vector<int>{119, 59, 0}));
    EXPECT_EQ(t.mBlinkTicks, 0);
}

// A newline at the end opens one more, empty line: it has width 0 but still counts 20 pixels of
// height. The text's width is that of its widest line. Raw and shown sizes agree here because
// nothing is translated or rewritten.
TEST_F(FloatingTextTest, LinesAreMeasuredOncePerText)
{
    FloatingText* t = Text("ab\ncdef\n");
    EXPECT_EQ(t->mRawLines, (std::vector<std::string>{"ab", "cdef", ""}));
    EXPECT_EQ(t->mLineWidths, (std::vector<int>{20, 40, 0}));
    EXPECT_EQ(t->mWidth, 40);
    EXPECT_EQ(t->mRawWidth, 40);
    EXPECT_EQ(t->mHeight, 60); // three lines of 20
    EXPECT_EQ(t->mRawHeight, 60);
    EXPECT_FALSE(t->mColorCodes);
    EXPECT_EQ(t->GetRawText(), "ab\ncdef\n");

    // Colour codes take no width.
    FloatingText* coded = Text("a^FF0000^bc^oldclr^");
    EXPECT_TRUE(coded->mColorCodes);
    // Only the letters a, b and c count, so the width is 3 * 10.
    EXPECT_EQ(coded->mLineWidths, std::vector<int>{30});
}

TEST_F(FloatingTextTest, LinesAreLocalisedByTableOrPattern)
{
    TandoApp app;
    // Passing the fixture's services along keeps phrase rewriting on next to the string table, and
    // the next text needs both.
    TandoTest::AppServices services(app, mServices);
    app.mStringProperties["WELCOME"] = L"Willkommen";
    app.mStringProperties["TWO\nLINES"] = L"Zwei";

    // The first line is found in the table by its key, the second is rewritten by a phrase
    // pattern. Raw and shown forms are measured separately: 7 characters become 10, and 5 become 6
    // with the separator.
    FloatingText* line = Text("WELCOME\n+1500");
    EXPECT_EQ(line->mLines, (std::vector<std::wstring>{L"Willkommen", L"+1,500"}));
    EXPECT_EQ(line->mRawLines[1], "+1500");
    EXPECT_EQ(line->mLineWidths, (std::vector<int>{100, 60}));
    EXPECT_EQ(line->mRawLineWidths, (std::vector<int>{70, 50}));

    // A text that is a key only as a whole.
    FloatingText* whole = Text("TWO\nLINES");
    EXPECT_EQ(whole->mLines, std::vector<std::wstring>{L"Zwei"});
    // The shown text is one line of 20 while the raw text keeps its two lines, so the two heights
    // differ.
    EXPECT_EQ(whole->mHeight, 20);
    EXPECT_EQ(whole->mRawHeight, 40);

    // The orange tip matches only as a whole.
    const std::string tip =
        "You have ^FF8800^3 ORANGE PEGS^oldclr^ to go!\nClear all of the ^FF8800^orange pegs^oldclr^ to win!";
    app.mLocTable.SetString(168, L"Noch %d %S", true);
    FloatingText* orange = Text(tip);
    // The format's %d takes the number and %S the last word of the phrase. Both raw lines are
    // replaced by this single shown one.
    EXPECT_EQ(orange->mLines, std::vector<std::wstring>{L"Noch 3 PEGS"});

    // A line that matched on its own keeps its result: the whole is not tried.
    FloatingText* perLine = Text("3 Turns\n+5");
    // Both lines come out as they went in, yet they count as matched, since a pattern may accept a
    // text without changing it.
    EXPECT_EQ(perLine->mLines, (std::vector<std::wstring>{L"3 Turns", L"+5"}));
}

// The game's localised texts share the table under their numeric ids; a
// number on the field (a peg's value, a shot's score) stays a number.
TEST_F(FloatingTextTest, NumbersAreNeverLookedUpAsTextIds)
{
    TandoApp app;
    TandoTest::AppServices services(app, mServices);
    // Entries under 10 and 700 do exist, so a plain lookup would turn a score into a caption. A
    // key such as A700 is not a bare number and is still looked up.
    app.mStringProperties["10"] = L"Style Shots:";
    app.mStringProperties["700"] = L"Challenge";
    app.mStringProperties["A700"] = L"Keyed";

    struct Case {
        const char* text;
        std::vector<std::wstring> lines;
    };
    const Case kCases[] = {
        {"700", {L"700"}},
        {"10", {L"10"}},
        {"140 x 5 Pegs\n700", {L"140 x 5 Pegs", L"700"}},
        {"A700", {L"Keyed"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text(c.text)->mLines, c.lines);
    }
}

// ---- the record ----

Bytes WriteTexts(FloatingTextMgr& texts, int version)
{
    DataWriter writer;
    writer.OpenMemory(256);
    DataSync sync(writer);
    // The version has to be set before SyncState, because it decides which fields are in the
    // record.
    sync.SetVersion(version);
    texts.SyncState(sync);
    // SyncPointers comes after the records on both the writing and the reading side; the two
    // orders must stay the same for the bytes to match.
    sync.SyncPointers();
    return DataLibTest::MemoryBytes(writer);
}

// Mirrors WriteTexts step for step. A record that is cut short or holds impossible values leaves
// through a DataReaderException, which callers here expect.
void ReadTexts(FloatingTextMgr& texts, const Bytes& bytes, int version)
{
    DataReader reader;
    reader.OpenMemory(bytes.data(), bytes.size(), false);
    DataSync sync(reader);
    sync.SetVersion(version);
    texts.SyncState(sync);
    sync.SyncPointers();
}

Bytes FloatBytes(float f)
{
    uint32_t bits = 0;
    // Copies the float's bit pattern, since a cast through an integer pointer would be undefined.
    // 1.0f becomes 0x3F800000, written like any other 4-byte value.
    std::memcpy(&bits, &f, 4);
    return DataLibTest::Long(bits);
}

TEST_F(FloatingTextTest, AStreamRefusedHalfWayLeavesTheTextsAsTheyWere)
{
    Text("first");
    Text("second");
    const Bytes bytes = WriteTexts(mTexts, 86);
    // Cut inside the second record.
    const Bytes cut(bytes.begin(), bytes.end() - 6);
    // The target already holds a text and a counter of its own, so that a partial load would show.
    // The stream's counter is 2; had it been taken over, the next id would be 3 and not 2.
    FloatingTextMgr back;
    FloatingText* kept = back.AddText();
    kept->mFontId = 6;
    kept->SetText("kept");
    const int ids = kept->mId;
    EXPECT_THROW(ReadTexts(back, cut, 86), DataReaderException);
    ASSERT_EQ(back.GetTexts().size(), 1u);
    EXPECT_EQ(back.GetTexts().front().GetRawText(), "kept");
    EXPECT_EQ(back.AddText()->mId, ids + 1); // the counter is unchanged
}

TEST_F(FloatingTextTest, RecordIsByteExactAtTheCurrentVersion)
{
    FloatingText* t = Text("hi");
    t->mColor = 0xFFFF00;
    t->mDuration = 100;
    t->mVelY = -0.1f;
    t->mLayer = 2;
    t->mFadeOutTicks = 30;
    t->mDesignFontOffset = true;
    using DataLibTest::B;
    using DataLibTest::Concat;
    using DataLibTest::Long;
    // Lists are preceded by their count, and a string by a 2-byte length, low byte first. Optional
    // values are announced by a flag byte: 0x02 means that only the fade-out follows. Moving or
    // resizing a field breaks the reading of boards saved in this layout.
    const Bytes want = Concat({Long(1),           Long(1),             // counter, one text
                               Long(1),           B({2, 0, 'h', 'i'}), // lines
                               Long(1),           Long(20),            // raw widths
                               Long(20),          Long(20),            // raw height, width
                               B({0, 0}),                              // alignment
                               Long(1),           Long(6),
                               Long(0xFFFF00),    Long(0),
                               Long(100),         Long(0),
                               Long(0),           FloatBytes(0.0f),
                               FloatBytes(0.0f),  FloatBytes(0.0f),
                               FloatBytes(-0.1f), Long(0),
                               Long(0),           FloatBytes(1.0f), // no keys, scale 1
                               B({0x02}),         Long(30),         // fade-out only
                               Long(2),                             // layer
                               B({0x01})});                         // the design offset bit
    // Comparing hex strings makes a failure print both records, so the differing byte can be
    // found.
    EXPECT_EQ(DataLibTest::Hex(WriteTexts(mTexts, 86)), DataLibTest::Hex(want));
}

TEST_F(FloatingTextTest, RecordKeepsKeysTipSpinAndFollowedObject)
{
    SmartPtr<PhysObj> ball(new Ball(false));
    ball->SetPos(30.0f, 40.0f);
    FloatingText* t = Text("+1500\nline");
    // A text still waiting, with a negative age, must come back with the same delay left.
    t->mAge = -7;
    t->MoveTo(10.0f, 20.0f, 5);
    t->AddScale(2.0f, 10);
    t->mFadeInTicks = 4;
    t->mTipKind = 3;
    t->mTipSpanStart = 1;
    t->mTipSpanEnd = 2;
    t->mTipSpanHeight = 3;
    t->mSpinSpeed = 0.3f;
    t->mAngle = 1.0f;
    t->mSpinEndTick = 10;
    t->mBackShade = true;
    t->mHAlign = -1;
    t->mVAlign = 1;
    t->SetRefObj(ball.get());
    // The board writes its objects before the texts, which name them.
    DataWriter writer;
    writer.OpenMemory(256);
    {
        DataSync sync(writer);
        sync.SetVersion(86);
        // The ball goes through the same DataSync as the texts. Only then can the text's reference
        // to it be stored and later matched to the loaded ball.
        DataSync_SyncSmartPtrFactory<PhysObj>(sync, ball);
        mTexts.SyncState(sync);
        sync.SyncPointers();
    }
    const Bytes bytes = DataLibTest::MemoryBytes(writer);
    FloatingTextMgr back;
    SmartPtr<PhysObj> ballBack;
    {
        DataReader reader;
        reader.OpenMemory(bytes.data(), bytes.size(), false);
        DataSync sync(reader);
        sync.SetVersion(86);
        // Reads in the order of writing: object, texts, then pointers.
        DataSync_SyncSmartPtrFactory<PhysObj>(sync, ballBack);
        back.SyncState(sync);
        sync.SyncPointers();
    }
    ASSERT_EQ(back.GetTexts().size(), 1u);
    const FloatingText& r = back.GetTexts().front();
    EXPECT_EQ(r.mAge, -7);
    EXPECT_EQ(r.mPosKeys.size(), 2u);
    // The move was added at age -7 but its target key is on tick 5, so a negative age counts as 0
    // when keys are placed.
    EXPECT_EQ(r.mPosKeys[1].mTick, 5);
    ASSERT_EQ(r.mScaleKeys.size(), 1u);
    EXPECT_EQ(r.mScaleKeys[0].mScale, 2.0f);
    EXPECT_EQ(r.mFadeInTicks, 4);
    EXPECT_EQ(r.mTipKind, 3);
    EXPECT_EQ(r.mTipSpanHeight, 3);
    EXPECT_EQ(r.mSpinSpeed, 0.3f);
    EXPECT_EQ(r.mAngle, 1.0f);
    EXPECT_EQ(r.mSpinEndTick, 10);
    EXPECT_TRUE(r.mBackShade);
    EXPECT_EQ(r.mHAlign, -1);
    EXPECT_EQ(r.mVAlign, 1);
    // The reference must lead to the newly loaded ball, not to the original, which is still alive
    // in this test.
    EXPECT_EQ(r.mRefObj.get(), ballBack.get());
    // The last seen position is saved too, so the first update after loading does not make the
    // text jump.
    EXPECT_EQ(r.mRefLastX, 30.0f);
    // The shown lines are rebuilt from the raw text on loading.
    EXPECT_EQ(r.mLines, (std::vector<std::wstring>{L"+1,500", L"line"}));
    EXPECT_EQ(back.AddText()->mId, 2); // the counter came back as 1
}

// Each row writes and reads at the same version, so a field the version lacks comes back as its
// default. The spin is kept at 35 but gone at 32, the layer is kept at 32 but gone at 26, the
// fade-in is kept at 26 but gone at 25, and the keys are kept at 25 but gone at 19.
TEST_F(FloatingTextTest, OlderRecordsReadAtEachGate)
{
    FloatingText* t = Text("old");
    t->MoveTo(10.0f, 20.0f, 5);
    t->mFadeInTicks = 4;
    t->mBackShade = true;
    t->mLayer = 3;
    t->mSpinSpeed = 0.2f;
    t->mSpinEndTick = 9;
    struct Row {
        int version;
        size_t keys;
        int fadeIn;
        int layer;
        float spin;
    } rows[] = {
        {86, 2, 4, 3, 0.2f}, {35, 2, 4, 3, 0.2f}, {32, 2, 4, 3, 0.0f}, {26, 2, 4, 0, 0.0f},
        {25, 2, 0, 0, 0.0f}, {19, 0, 0, 0, 0.0f}, {15, 0, 0, 0, 0.0f},
    };
    for (const Row& r : rows) {
        const Bytes bytes = WriteTexts(mTexts, r.version);
        FloatingTextMgr back;
        ReadTexts(back, bytes, r.version);
        ASSERT_EQ(back.GetTexts().size(), 1u) << r.version;
        const FloatingText& b = back.GetTexts().front();
        EXPECT_EQ(b.mPosKeys.size(), r.keys) << r.version;
        EXPECT_EQ(b.mFadeInTicks, r.fadeIn) << r.version;
        EXPECT_EQ(b.mBackShade, r.version >= 26) << r.version;
        EXPECT_EQ(b.mLayer, r.layer) << r.version;
        EXPECT_EQ(b.mSpinSpeed, r.spin) << r.version;
        EXPECT_EQ(b.mLines, std::vector<std::wstring>{L"old"}) << r.version;
    }
    // Versions 16 to 25 carry a retired value, 4 bytes more than 15.
    EXPECT_EQ(WriteTexts(mTexts, 16).size(), WriteTexts(mTexts, 15).size() + 4);
}

// The id is replaced on loading and the raw text is then measured again: three characters at 12
// pixels give 36, where font 6 would give 30.
TEST_F(FloatingTextTest, AFontIdOutOfRangeFallsBackToThePlainFont)
{
    for (int id : {-1, 26, 1000}) {
        FloatingTextMgr texts;
        FloatingText* t = texts.AddText();
        t->mFontId = id;
        t->SetText("abc");
        FloatingTextMgr back;
        ReadTexts(back, WriteTexts(texts, 86), 86);
        ASSERT_EQ(back.GetTexts().size(), 1u);
        EXPECT_EQ(back.GetTexts().front().mFontId, 18) << id;
        EXPECT_EQ(back.GetTexts().front().mWidth, 36) << id; // measured in that font
    }
}

TEST_F(FloatingTextTest, DamagedRecordsAreRefused)
{
    FloatingText* t = Text("+1500");
    // Keys and a fade put the variable parts of the record into the stream, so that the cuts below
    // fall inside them as well.
    t->MoveTo(10.0f, 20.0f, 5);
    t->mFadeOutTicks = 3;
    const Bytes bytes = WriteTexts(mTexts, 86);
    // Tries each prefix from the empty stream up to two bytes short of the whole.
    for (size_t n = 0; n + 1 < bytes.size(); ++n) {
        FloatingTextMgr back;
        EXPECT_THROW(ReadTexts(back, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)), 86),
                     DataReaderException)
            << n;
    }
    using DataLibTest::Concat;
    using DataLibTest::Long;
    // Hand-made records, each with one bad value at its place in the layout. A thousand lines need
    // at least 2000 bytes for their lengths, but 64 follow. The key count 0xFFFFFFFF reads as -1.
    // The age 0x7FFFFFFF is the largest int, so one more tick would overflow; the rest of that
    // record is well formed, which leaves the age as the reason for refusal.
    struct Row {
        const char* name;
        Bytes bytes;
    } rows[] = {
        {"text count", Concat({Long(0), Long(0x7FFFFFFF), Bytes(64, 0)})},
        {"line count", Concat({Long(0), Long(1), Long(200000), Bytes(64, 0)})},
        {"lines the stream cannot hold", Concat({Long(0), Long(1), Long(1000), Bytes(64, 0)})},
        {"negative keys", Concat({Long(0), Long(1), Long(0), Long(0), Long(0), Long(0), Bytes(2, 0), Bytes(28, 0),
                                  Bytes(16, 0), Long(0xFFFFFFFFu), Bytes(64, 0)})},
        {"age", Concat({Long(0), Long(1), Long(0), Long(0), Long(0), Long(0), Bytes(2, 0), Bytes(20, 0),
                        Long(0x7FFFFFFF), Long(0), Bytes(16, 0), Long(0), Long(0), FloatBytes(1.0f), Bytes(8, 0)})},
    };
    for (const Row& r : rows) {
        FloatingTextMgr back;
        EXPECT_THROW(ReadTexts(back, r.bytes, 86), DataReaderException) << r.name;
    }
}

} // namespace
