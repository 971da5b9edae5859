// The story screen on the generated bundle: the typing timeline and its
// pauses, the slot chosen by the profile's wins, the colour from slot 0,
// the scroll view that follows a long text, the tap, the second pack's
// interlude and the line its second text starts on, the bundle's stories
// read as sentences, the ending page's credit list, rockets, bursts and
// particle life, the credits' wrap, the dissolve drawn only in the second
// pack; and pictures of the pages for a person to look at.

#include "Galvor/Menus/StoryScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/TypingTextWidget.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"
#include "TandoAppFramework/Widgets/ScrollWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/ImageDrawTestSupport.h"
#include "support/LevelPackServices.h"
#include "support/MenuBundleFixture.h"
#include "support/PlayFieldStaging.h"
#include "support/RecordingFont.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

// Makes one entry of a story slot. The number matters only in some places, such as the text colour
// taken from slot 0, so most callers leave it at -1.
StoryData StoryLine(const wchar_t* text, int number = -1)
{
    StoryData data;
    data.mText = text;
    data.mNumber = number;
    return data;
}

// What the typed text draws, as a player reads it: the runs of one line
// joined as drawn, the lines by a line break. *lastY: the last line's pen y.
std::wstring ReadTypedText(TypingTextWidget* text, TandoTest::RecordingFont* font, int* lastY = nullptr)
{
    // Each call logs into a fresh vector, so the result holds this one draw and nothing of earlier
    // ones. The widget's own font is put back right after the draw.
    std::vector<TandoTest::DrawnText> drawn;
    font->mLog = &drawn;
    Font* real = text->mFont;
    text->mFont = font;
    Graphics g;
    text->Draw(&g);
    text->mFont = real;
    std::wstring read;
    for (size_t i = 0; i < drawn.size(); ++i) {
        // The drawn runs carry no line breaks; a change of the pen's y between two runs is what
        // marks a new line.
        if (i > 0 && drawn[i].y != drawn[i - 1].y)
            read += L'\n';
        read += drawn[i].text;
    }
    if (lastY != nullptr)
        *lastY = drawn.empty() ? -1 : drawn.back().y;
    return read;
}

// Lets a drawn text be compared with its source whatever the wrapping did, since a wrap puts a
// line break where the source has a space. Line breaks count as white space here and go too.
std::wstring WithoutSpaces(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text)
        if (!std::iswspace(c))
            out.push_back(c);
    return out;
}

// The tests share one application, sApp, and change its stage records, pack and profile. SetUp
// therefore keeps a copy of every story slot and TearDown puts everything back, so that a test
// does not depend on those run before it.
class StoryScreenTest : public TandoTest::MenuBundleTest {
protected:
    static void SetUpTestSuite() { OpenMenusForStory(); }

    void SetUp() override
    {
        MenuBundleTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // asked for here before sApp is used.
        if (HasFatalFailure())
            return;
        // The resource groups stay loaded in the shared application, so only the first test that
        // gets here has to load them.
        for (const char* group : {"CharSelect", "CharInGame"}) {
            if (!sApp->mResourceManager->IsGroupLoaded(group)) {
                ASSERT_TRUE(sApp->mResourceManager->LoadResources(group)) << group;
                ASSERT_TRUE(ExtractResourcesByName(sApp->mResourceManager, group, true)) << group;
            }
        }
        mProfile.mName = "Ada";
        sApp->SetLevelPack(0);
        sApp->SetCurProfile(&mProfile);
        sApp->SetLevelPack(0);
        // Copies all slots of the 23 stages of both packs, stage by stage and slot by slot.
        // TearDown reads them back with a running index, so both loops must keep the same order.
        mSaved.clear();
        for (int s = 0; s < 23; ++s)
            for (int slot = 0; slot < StageInfo::NUM_STORY_SLOTS; ++slot)
                mSaved.push_back(Stage(s)->mStories[slot]);
    }

    void TearDown() override
    {
        // The screens are removed and their delayed deletion carried out before the story lists
        // they show are replaced.
        sApp->CleanupScreens(true, true);
        sApp->ProcessSafeDeleteList();
        size_t i = 0;
        for (int s = 0; s < 23; ++s)
            for (int slot = 0; slot < StageInfo::NUM_STORY_SLOTS; ++slot)
                Stage(s)->mStories[slot] = mSaved[i++];
        sApp->SetAceTrophyPending(false);
        // The profile is a member of the fixture and is destroyed with it, while sApp lives on; it
        // must not keep pointing there.
        sApp->SetCurProfile(nullptr);
        sApp->SetLevelPack(0);
        MenuBundleTest::TearDown();
    }

    static StageInfo* Stage(int s) { return sApp->Stages()->GetStageInfo(s); }

    // Opens the story page of a stage, which the screen takes from the profile's last stage. A
    // stage of the other pack needs SetLevelPack first. The tests reach the ending with stage 11
    // in the base pack and not through the flag. Returns null, with a recorded failure, if no
    // story screen came up.
    StoryScreen* Show(int stage, bool ending = false)
    {
        mProfile.SetmLastStageStage(stage);
        sApp->ShowStoryScreen(ending, false);
        sApp->Mover()->Clear();
        auto* screen = dynamic_cast<StoryScreen*>(sApp->CurStoryScreen());
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // One update step of the screen and then of its typed text, in the
    // order the widget tree runs them.
    static void Tick(StoryScreen* screen)
    {
        screen->Update();
        // The ending page has no typed text, so only the screen is updated there.
        if (screen->mTypingText != nullptr)
            screen->mTypingText->Update();
    }

    // Updates until NEXT shows, at most `limit`; the count.
    static int UpdatesUntilNext(StoryScreen* screen, int limit = 5000)
    {
        // Counts from 1, so the result is the number of updates run; -1 means NEXT did not show
        // within the limit.
        for (int i = 1; i <= limit; ++i) {
            Tick(screen);
            if (screen->mTypingDone)
                return i;
        }
        return -1;
    }

    PlayerInfo mProfile;
    std::vector<std::vector<StoryData>> mSaved;
};

TEST(TypingTextWidget, PausesFollowThePunctuation)
{
    EXPECT_EQ(TypingTextWidget::DelayAfter(L'!'), 20);
    EXPECT_EQ(TypingTextWidget::DelayAfter(L'?'), 20);
    EXPECT_EQ(TypingTextWidget::DelayAfter(L','), 10);
    EXPECT_EQ(TypingTextWidget::DelayAfter(L'.'), 10);
    EXPECT_EQ(TypingTextWidget::DelayAfter(L'a'), 2);
    EXPECT_EQ(TypingTextWidget::DelayAfter(L' '), 2);

    const TandoTest::LevelPackServices basePack(0);
    TypingTextWidget text(nullptr);
    text.mTexts[0] = L"Hi, yo!";
    // Each character takes its pause plus one update.
    const struct {
        // A character with pause d is followed by the next one d + 1 updates later: H at 1, i at
        // 4, the comma at 7, then the space at 7 + 11 = 18, y at 21, o at 24 and the exclamation
        // mark at 27. The entries at 3, 17 and 26 check the last update before a character
        // appears.
        int update, typed;
    } timeline[] = {{1, 1}, {3, 1}, {4, 2}, {7, 3}, {17, 3}, {18, 4}, {21, 5}, {24, 6}, {26, 6}, {27, 7}};
    int update = 0;
    for (const auto& at : timeline) {
        while (update < at.update) {
            text.Update();
            ++update;
        }
        EXPECT_EQ(text.mTypedCount, at.typed) << "update " << at.update;
    }
    // The text counts as done with its last character, while that character's own pause is still
    // to run.
    EXPECT_TRUE(text.IsDone());
    EXPECT_EQ(text.mDelay, 20);
    text.Finish();
    // Finish() sets a count far above the length of a text and does not measure it, so mTypedCount
    // equals the number of characters only while the text is typed normally.
    EXPECT_EQ(text.mTypedCount, 10000000);
    EXPECT_EQ(text.mDelay, 0);
}

TEST_F(StoryScreenTest, SlotAndHeaderFollowTheAdventureWins)
{
    StageInfo* stage = Stage(2);
    stage->mStories[0] = {StoryLine(L"Header")};
    stage->mStories[1] = {StoryLine(L"First")};
    stage->mStories[2] = {StoryLine(L"Second")};
    stage->mStories[3] = {StoryLine(L"Third")};
    stage->mStories[4] = {StoryLine(L"Fourth")};
    // Up to 3 wins the slot is wins + 1. With more wins it is drawn from slots 2 to 4, so a set of
    // slots is allowed. The last case empties slot 3, which 2 wins would choose, and the screen
    // goes back to slot 1.
    const struct {
        int wins;
        bool emptyChosen;
        std::set<int> slots;
    } cases[] = {{0, false, {1}},       {1, false, {2}},       {2, false, {3}}, {3, false, {4}},
                 {5, false, {2, 3, 4}}, {9, false, {2, 3, 4}}, {2, true, {1}}};
    for (const auto& c : cases) {
        // A fixed seed for each case makes the random choice of slot the same on every run.
        srandom(static_cast<unsigned>(c.wins * 7 + 1));
        mProfile.mPacks[0].mAdventureWinCount = c.wins;
        // Set anew for each case, since the case with the empty slot changes the shared stage
        // record.
        stage->mStories[3] = c.emptyChosen ? std::vector<StoryData>{} : std::vector<StoryData>{StoryLine(L"Third")};
        StoryScreen* screen = Show(2);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(c.slots.count(screen->mStorySlot), 1u) << c.wins << " wins gave " << screen->mStorySlot;
        // Compared with the slot the screen reports, because after many wins the test cannot know
        // which one was drawn.
        EXPECT_EQ(screen->mTypingText->mTexts[0], stage->mStories[screen->mStorySlot][0].mText);
        EXPECT_FALSE(screen->mIsWinScreen);
        EXPECT_FALSE(screen->mContinueLink->mVisible);
    }
}

TEST_F(StoryScreenTest, SlotZeroNumberPicksTheTextColour)
{
    StageInfo* stage = Stage(1);
    stage->mStories[1] = {StoryLine(L"Story")};
    // The header's text is not typed; only its number is used, for the colour. Number 5 has a
    // colour of its own, and 3 gives the one of GetColorForCharacter.
    stage->mStories[0] = {StoryLine(L"Header", 5)};
    StoryScreen* screen = Show(1);
    // The constant does not fit a signed int, so it is cast to the type that ToInt() is compared
    // in.
    EXPECT_EQ(screen->mTypingText->mColor.ToInt(), static_cast<int>(0xFFFFAC32u));
    stage->mStories[0] = {StoryLine(L"Header", 3)};
    screen = Show(1);
    EXPECT_EQ(screen->mTypingText->mColor.ToInt(), Color(GetColorForCharacter(3, 0, false)).ToInt());
}

TEST_F(StoryScreenTest, NextComesAfterTheTextAndSlidesIn)
{
    Stage(0)->mStories[1] = {StoryLine(L"Go.")};
    StoryScreen* screen = Show(0);
    EXPECT_FALSE(screen->mNextButton->mVisible);
    // The button waits beyond the left edge of the screen, from where it slides in once the text
    // is through.
    EXPECT_LT(screen->mNextButton->mX, 0);
    // Three characters with their pauses, the 20-update pause the first
    // start delay inserts, and the update that shows NEXT.
    const int updates = UpdatesUntilNext(screen);
    // The bounds are 17 and 59 updates. They leave room for how the start delay and the typing
    // overlap, so the test does not fix an exact count.
    EXPECT_GT(updates, 3 + 2 + 2 + 10);
    EXPECT_LT(updates, 3 + 2 + 2 + 10 + 20 + 20 + 2);
    EXPECT_TRUE(screen->mNextButton->mVisible);
    EXPECT_GT(screen->mNextButton->mBlinkCounter, 0);
    const int x = screen->mNextButton->mX;
    Tick(screen);
    // The slide moves 30 units per update and is cut off at the final position, so the last step
    // may be shorter.
    EXPECT_EQ(screen->mNextButton->mX, std::min(x + 30, Tando::Layout().STORY_OK_BT_X));
    for (int i = 0; i < 100; ++i)
        Tick(screen);
    EXPECT_EQ(screen->mNextButton->mX, Tando::Layout().STORY_OK_BT_X);
    EXPECT_EQ(screen->mNextButton->mY, Tando::Layout().STORY_OK_BT_Y);
}

TEST_F(StoryScreenTest, TapShowsTheWholeTextAndNextAtTheNextUpdate)
{
    std::wstring longText;
    // Long enough to be taller than the text area, which is what brings in the scroll view and the
    // automatic scrolling.
    for (int i = 0; i < 60; ++i)
        longText += L"A long story line that goes on and on, and on. ";
    Stage(0)->mStories[1] = {StoryLine(longText.c_str())};
    StoryScreen* screen = Show(0);
    ASSERT_NE(screen->mTextScroller, nullptr);
    EXPECT_GT(screen->mTypingText->mHeight, Tando::Layout().STORY_TEXT_H);
    EXPECT_TRUE(screen->mAutoScroll);
    for (int i = 0; i < 50; ++i)
        Tick(screen);
    EXPECT_FALSE(screen->mTypingDone);
    // The third argument is the click count, and 0 must not finish the text.
    screen->MouseDown(10, 10, 0); // not a tap
    Tick(screen);
    EXPECT_FALSE(screen->mTypingDone);
    // The tap is given to the text widget, which lies over the page, and must have the same effect
    // as one on the page itself.
    screen->mTypingText->MouseDown(5, 5, 1);
    // The tap completes the text at once, but it is the screen's own Update that notices this and
    // shows NEXT, hence the Tick before the next checks.
    EXPECT_TRUE(screen->mTypingText->IsDone());
    Tick(screen);
    EXPECT_TRUE(screen->mTypingDone);
    EXPECT_FALSE(screen->mAutoScroll);
    EXPECT_TRUE(screen->mNextButton->mVisible);
}

TEST_F(StoryScreenTest, StageOnePastTheLastShowsTheEnding)
{
    // The base pack has the stages 0 to 10, so 11 is one past its end. The screen then shows the
    // ending and works with the record of stage 10.
    StoryScreen* screen = Show(11);
    EXPECT_TRUE(screen->mIsWinScreen);
    EXPECT_EQ(screen->mTypingText, nullptr);
    EXPECT_TRUE(screen->mContinueLink->mVisible);
    EXPECT_EQ(screen->mStageInfo, Stage(10));
    EXPECT_NE(Res().IMAGE_STORY_WIN, nullptr);
    EXPECT_EQ(screen->mContinueLink->mUnderlineSize, 2);
}

TEST_F(StoryScreenTest, SecondPackInterludeRunsBetweenTheTexts)
{
    sApp->SetLevelPack(1);
    StageInfo* stage = Stage(13);
    stage->mStories[0] = {StoryLine(L"Header")};
    // The first text outlasts the first pause.
    const std::wstring first = L"Once upon a time, far away.";
    stage->mStories[1] = {StoryLine(first.c_str())};
    stage->mStories[2] = {StoryLine(L"Two.")};
    StoryScreen* screen = Show(13);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mPhase, 0);
    EXPECT_GT(screen->mSparkles.mWidth, 0);
    bool sawPhaseOne = false, sawInterlude = false;
    // The phase is looked at after every update, as phases 1 and 2 pass by and only phase 3 can
    // still be seen at the end. The limit keeps a stuck page from looping forever.
    for (int i = 0; i < 2000 && !screen->mTypingDone; ++i) {
        Tick(screen);
        sawPhaseOne = sawPhaseOne || screen->mPhase == 1;
        // Phase 2 alone does not prove the interlude; the typed count must also stand exactly at
        // the end of the first text.
        if (screen->mPhase == 2 && screen->mTypingText->mTypedCount == static_cast<int>(first.size()))
            sawInterlude = true;
    }
    EXPECT_TRUE(sawPhaseOne);
    EXPECT_TRUE(sawInterlude);
    EXPECT_TRUE(screen->mTypingDone);
    EXPECT_EQ(screen->mPhase, 3);
    EXPECT_TRUE(screen->mFrameFade.IsFinished());
}

TEST_F(StoryScreenTest, SecondTextTypesOnALineOfItsOwnAfterTheInterlude)
{
    sApp->SetLevelPack(1);
    StageInfo* stage = Stage(13);
    // The first text wraps once in the recording font's 64 characters.
    const std::wstring first = L"Once upon a time, far away, there lived a small Quorl in a big old hive.";
    const std::wstring second = L"It hummed.";
    stage->mStories[1] = {StoryLine(first.c_str())};
    stage->mStories[2] = {StoryLine(second.c_str())};
    StoryScreen* screen = Show(13);
    ASSERT_NE(screen, nullptr);
    TypingTextWidget* text = screen->mTypingText;
    std::vector<TandoTest::DrawnText> unused;
    TandoTest::RecordingFont font(&unused);
    const int firstSize = static_cast<int>(first.size());
    const int total = firstSize + static_cast<int>(second.size());
    int typed = 0;
    bool pausedAfterFirst = false;
    for (int i = 0; i < 5000 && !screen->mTypingDone; ++i) {
        Tick(screen);
        // Most updates only run down a pause. The page is read again only when a character has
        // been added, so every prefix of the two texts is checked once.
        if (text->mTypedCount == typed)
            continue;
        typed = text->mTypedCount;
        ASSERT_LE(typed, total);
        // Every typed character is drawn, and nothing else but the break
        // that comes with the second text's first character.
        const std::wstring shown = typed <= firstSize
                                       ? first.substr(0, static_cast<size_t>(typed))
                                       : first + L'\n' + second.substr(0, static_cast<size_t>(typed - firstSize));
        const std::wstring read = ReadTypedText(text, &font);
        // Compared without white space, because the first text also wraps within itself and the
        // expected string does not contain that break.
        EXPECT_EQ(WithoutSpaces(read), WithoutSpaces(shown)) << typed;
        // The two texts would meet as ".I" if the second one went on in the line of the first.
        EXPECT_EQ(read.find(L".I"), std::wstring::npos) << typed;
        // The typed line: the first text's two lines, then the third (a
        // typed space already belongs to the next word's line).
        const int line = static_cast<int>(std::count(read.begin(), read.end(), L'\n'));
        if (shown.back() != L' ') {
            EXPECT_EQ(text->mLastLine, line) << typed;
        }
        EXPECT_EQ(text->IsDone(), typed == total) << typed;
        if (typed == firstSize) {
            EXPECT_EQ(line, 1);
            // The interlude's pause holds both the typing and the screen.
            EXPECT_EQ(text->mDelay, 50);
            EXPECT_EQ(screen->mStartDelay, 50);
            pausedAfterFirst = true;
        }
        if (typed == firstSize + 1) {
            EXPECT_EQ(read.substr(read.size() - 3), L".\nI");
            EXPECT_EQ(text->mLastLine, 2);
        }
    }
    // The checks of the pause sit inside a condition, so this makes sure that they ran at all.
    EXPECT_TRUE(pausedAfterFirst);
    EXPECT_TRUE(screen->mTypingDone);
    EXPECT_EQ(text->mTypedCount, total);
    // The height it asked for ends with the last line it draws.
    int lastY = 0;
    ReadTypedText(text, &font, &lastY);
    // The 4 units on both sides cancel out: the preferred height equals the last line's pen
    // position plus the font's descent, so the last line is not cut off.
    EXPECT_EQ(text->GetPreferredHeight(text->mWidth, -1) - 4, lastY - 4 + font.GetDescent());
    // Typed through at once by a tap: the same page.
    text->Finish();
    EXPECT_EQ(ReadTypedText(text, &font),
              L"Once upon a time, far away, there lived a small Quorl in a big\nold hive.\nIt hummed.");
}

TEST_F(StoryScreenTest, EveryStoryOfTheBundleReadsAsSentencesWhereItsTextsMeet)
{
    // Each story of both packs as its page draws it typed through: every
    // sentence end is followed by a space or a line break, above all where
    // the second pack's two texts meet. The base pack's stories after 0 to
    // 3 wins come from their own slots.
    std::vector<TandoTest::DrawnText> unused;
    TandoTest::RecordingFont font(&unused);
    // The stage ranges are inclusive and cover all 23 stages. The second pack is run with one win
    // count only, so that each of its stages adds just one seam to the total below.
    const struct {
        int pack, first, last;
        std::vector<int> wins;
    } packs[] = {{0, 0, 10, {0, 1, 2, 3}}, {1, 11, 22, {0}}};
    int seams = 0;
    for (const auto& p : packs) {
        sApp->SetLevelPack(p.pack);
        for (int s = p.first; s <= p.last; ++s) {
            for (int wins : p.wins) {
                mProfile.mPacks[p.pack].mAdventureWinCount = wins;
                StoryScreen* screen = Show(s);
                ASSERT_NE(screen, nullptr);
                TypingTextWidget* text = screen->mTypingText;
                ASSERT_NE(text, nullptr) << s;
                // The finale's later slots open its ending lists with an
                // empty gap: its page types its own story.
                ASSERT_FALSE(text->mTexts[0].empty()) << "stage " << s + 1 << ", " << wins << " wins";
                // The tap completes the text, so a single draw shows the whole story, including
                // the second text where there is one.
                screen->MouseDown(10, 10, 1);
                if (s == 11) {
                    // The second pack's first page, for a person to read.
                    for (int i = 0; i < 60; ++i)
                        Tick(screen);
                    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "story_page_quorls_first").empty());
                }
                // The real font is replaced for this draw only, so the pages written as pictures
                // keep their normal look.
                const std::wstring read = ReadTypedText(text, &font);
                // All of it is drawn, so the check below reads every word.
                EXPECT_EQ(WithoutSpaces(read), WithoutSpaces(text->mTexts[0] + text->mTexts[1])) << s;
                for (size_t i = 0; i + 1 < read.size(); ++i) {
                    const wchar_t c = read[i];
                    // Only a letter right after the mark counts as glued. Runs of dots, digits and
                    // closing quotes after a sentence end are left alone.
                    if ((c == L'.' || c == L'!' || c == L'?') && std::iswalpha(read[i + 1]))
                        ADD_FAILURE() << "stage " << s + 1 << ", " << wins << " wins: glued at \""
                                      << read.substr(i > 10 ? i - 10 : 0, 20) << "\" in \"" << read << "\"";
                }
                // A story with an empty second text has no seam. The stages 11 to 22 give one
                // each, which makes the 12 expected at the end and shows that the seams were
                // really looked at.
                seams += text->mTexts[1].empty() ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(seams, 12) << "every stage of the second pack has two texts";
}

TEST_F(StoryScreenTest, SecondPackTapEndsTheInterludeAndStopsTheSparkles)
{
    sApp->SetLevelPack(1);
    StoryScreen* screen = Show(12);
    // One tap skips the first two phases and clears the pause, so the page is at once in the state
    // that otherwise follows the interlude.
    screen->MouseDown(100, 100, 1);
    EXPECT_EQ(screen->mPhase, 2);
    EXPECT_EQ(screen->mStartDelay, 0);
    EXPECT_TRUE(screen->mFrameFade.IsFinished());
    // With the rate at 0 no new sparkles are made.
    EXPECT_EQ(screen->mSparkles.mRateCurve.mOutMax, 0.0);
    // The stage before the last: no sparkles run at all.
    screen = Show(21);
    screen->MouseDown(100, 100, 1);
    for (int i = 0; i < 30; ++i)
        Tick(screen);
    EXPECT_TRUE(screen->mSparkles.mParticles.empty());
}

TEST_F(StoryScreenTest, EndingChoosesTheCreditListByProgress)
{
    const int challenges = sApp->Trophies()->GetNumTrophiesCurGame();
    const int levels = sApp->Stages()->GetNumLevelsCurGame();
    ASSERT_GT(challenges, 0);
    ASSERT_GT(levels, 0);
    // Fills a set with n entries, so that a case can state its progress as a number won: all
    // challenges or one short, all levels or just one.
    auto fillIds = [](std::set<int>& set, int n) {
        set.clear();
        for (int i = 0; i < n; ++i)
            set.insert(i);
    };
    auto fillNames = [](PlayerInfo::NameSet& set, int n) {
        set.clear();
        for (int i = 0; i < n; ++i)
            set.insert("level" + std::to_string(i));
    };
    // Challenges and levels both complete give list 2, and acing every level does not change that.
    // Only the pending flag leads to list 3, and in the last row it does so although one challenge
    // is missing.
    const struct {
        bool trophies, cleared, aced, flag;
        int list;
    } cases[] = {
        {false, false, false, false, 0}, {true, false, false, false, 1}, {true, true, false, false, 2},
        {true, true, true, false, 2},    {true, true, true, true, 3},    {false, true, true, true, 3},
    };
    StoryScreen* screen = Show(11);
    for (const auto& c : cases) {
        fillIds(mProfile.GetmTrophySet(), c.trophies ? challenges : challenges - 1);
        fillNames(mProfile.GetmClearedLevelSet(), c.cleared ? levels : 1);
        fillNames(mProfile.GetmAcedLevelSet(), c.aced ? levels : 0);
        sApp->SetAceTrophyPending(c.flag);
        EXPECT_EQ(screen->ChooseCreditList(), c.list) << c.trophies << c.cleared << c.aced << c.flag;
    }
    // An empty list falls back to list 0.
    Stage(10)->mStories[3].clear();
    EXPECT_EQ(screen->ChooseCreditList(), 0);
}

TEST_F(StoryScreenTest, EveryEndingListOnTheBundleOpensWithItsTrophyOrItsHeading)
{
    // The first entry of a list is never drawn, so the first line a player
    // reads is the second: the trophy, or the credits list's pack heading.
    const struct {
        int pack;
        int stage;
        const wchar_t* heading;
    } packs[] = {{0, 10, L"the Zindle adventure"}, {1, 22, L"the Quorls adventure"}};
    for (const auto& p : packs) {
        sApp->SetLevelPack(p.pack);
        StageInfo* stage = Stage(p.stage);
        for (int list = 0; list < StageInfo::NUM_STORY_SLOTS; ++list) {
            const std::vector<StoryData>& lines = stage->mStories[list];
            // Fatal, because the second entry is read right below.
            ASSERT_GE(lines.size(), 2u) << p.stage << " list " << list;
            if (list == 1)
                EXPECT_EQ(lines[1].mText, p.heading) << p.stage;
            else
                EXPECT_EQ(lines[1].mText.substr(0, 1), L"$") << p.stage << " list " << list << ": " << lines[1].mText;
        }
    }
}

TEST_F(StoryScreenTest, NameLinesAreReplacedInTheListItself)
{
    // The line "@" stands for the player's name, which the fixture sets to "Ada".
    Stage(10)->mStories[0] = {StoryLine(L"never drawn", 1), StoryLine(L"@", 0), StoryLine(L"$trophy"),
                              StoryLine(L"", 2)};
    StoryScreen* screen = Show(11);
    screen->mCreditsScroll = 150.0f;
    Graphics g;
    // Drawing itself writes the name into the stage record, so the marker is gone for later draws.
    // This is why the fixture has to save and restore the lists.
    screen->DrawWin(&g);
    EXPECT_EQ(Stage(10)->mStories[0][1].mText, L"Ada");
    EXPECT_EQ(Stage(10)->mStories[0][0].mText, L"never drawn");
}

TEST_F(StoryScreenTest, TrophyLinesShowTheListsCelAndTakeItsHeightAndTwoPads)
{
    // Everything won: the base pack's list 2, with two trophy lines.
    for (int i = 0; i < sApp->Trophies()->GetNumTrophiesCurGame(); ++i)
        mProfile.GetmTrophySet().insert(i);
    for (int i = 0; i < sApp->Stages()->GetNumLevelsCurGame(); ++i)
        mProfile.GetmClearedLevelSet().insert("level" + std::to_string(i));
    // The same lines go into lists 0 and 2, so the two draws compared below differ only in the cel
    // they use. A bare "$" and one with text after it must both draw the trophy.
    const std::vector<StoryData> lines = {StoryLine(L"never drawn", 1), StoryLine(L"$"), StoryLine(L"$trophy")};
    Stage(10)->mStories[0] = lines;
    Stage(10)->mStories[2] = lines;
    StoryScreen* screen = Show(11);
    ASSERT_EQ(screen->ChooseCreditList(), 2);
    Image* trophies = Res().IMAGE_STORY_TROPHIES;
    ASSERT_NE(trophies, nullptr);
    const int celW = trophies->GetCelWidth();
    const int celH = trophies->GetCelHeight();
    const int pad = Tando::Layout().STORY_TROPHY_PAD_TOP;
    // The list starts where the second trophy ends 10 units above the box's
    // bottom; the first one is cut by the box's top.
    const int top = Tando::Layout().STORY_CONTENTS_Y + Tando::Layout().STORY_CONTENTS_H - 10 - (2 * celH + 3 * pad);
    // These guard the geometry the test relies on: if the layout changed so that the first trophy
    // began inside the box, it would not be cut and the checks below would mean something else.
    ASSERT_GE(top, 0);
    ASSERT_LT(top + pad, Tando::Layout().STORY_CONTENTS_Y);
    // The list's top is drawn at 455/600 of the display height less the scroll, so this scroll
    // value puts it exactly at the wanted position.
    screen->mCreditsScroll = static_cast<float>(static_cast<int>(Tando::PhysicalDisplayHeight() * 455 / 600.0) - top);

    // The quads of the cel's width that the ending draws.
    auto trophyQuads = [&] {
        Graphics g;
        // Flushed first so that the batch holds nothing but this draw, and read before the second
        // flush empties it.
        Tando::FlushGraphics();
        screen->DrawWin(&g);
        const std::vector<TandoTest::BatchVertexF> batch = TandoTest::ReadBatch();
        Tando::FlushGraphics();
        std::vector<TandoTest::BatchQuad> quads;
        // A quad is two triangles, hence six vertices. Text is drawn in the same batch, so only
        // quads as wide as the cel are kept.
        for (size_t i = 0; i + 6 <= batch.size(); i += 6) {
            const TandoTest::BatchQuad q = TandoTest::QuadAt(batch, static_cast<int>(i), 1, 1);
            if (q.w == celW)
                quads.push_back(q);
        }
        return quads;
    };
    const std::vector<TandoTest::BatchQuad> listTwo = trophyQuads();
    ASSERT_EQ(listTwo.size(), 2u);
    const float x =
        static_cast<float>(Tando::Layout().STORY_CONTENTS_X + Tando::Layout().STORY_CONTENTS_W / 2 - celW / 2);
    EXPECT_EQ(listTwo[0].x, x);
    EXPECT_EQ(listTwo[0].y, static_cast<float>(Tando::Layout().STORY_CONTENTS_Y)) << "cut by the box";
    // The cut takes away only the upper part; the lower edge stays where the whole picture would
    // end.
    EXPECT_EQ(listTwo[0].y + listTwo[0].h, static_cast<float>(top + pad + celH));
    EXPECT_EQ(listTwo[1].x, x);
    EXPECT_EQ(listTwo[1].y, static_cast<float>(top + pad + celH + 2 * pad));
    EXPECT_EQ(listTwo[1].h, static_cast<float>(celH));

    // Cel 2 of the picture: against list 0's cel 0, its texture coordinates
    // are as many cels over as the cel rectangles are.
    mProfile.GetmTrophySet().clear();
    ASSERT_EQ(screen->ChooseCreditList(), 0);
    const std::vector<TandoTest::BatchQuad> listZero = trophyQuads();
    ASSERT_EQ(listZero.size(), 2u);
    const TRect<int> two = trophies->GetCelRect(2);
    const TRect<int> zero = trophies->GetCelRect(0);
    // Dividing by the quad's texture width turns the difference into a number of cels, whatever
    // the size of the texture. The second trophy is used because the first is cut and covers only
    // part of its cel.
    EXPECT_NEAR((listTwo[1].srcX - listZero[1].srcX) / listZero[1].srcW, static_cast<float>(two.mX - zero.mX) / celW,
                1e-3);
    EXPECT_NEAR((listTwo[1].srcY - listZero[1].srcY) / listZero[1].srcH, static_cast<float>(two.mY - zero.mY) / celH,
                1e-3);
}

TEST_F(StoryScreenTest, RocketsLeaveAfterTwoHundredUpdatesAndBurst)
{
    StoryScreen* screen = Show(11);
    srandom(42);
    // 199 updates pass with the life at -1, which means no rocket has been launched yet; the 200th
    // launches one.
    for (int i = 1; i < 200; ++i) {
        screen->UpdateWin();
        ASSERT_EQ(screen->mRocketLife, -1) << i;
    }
    screen->UpdateWin();
    EXPECT_GE(screen->mRocketLife, Tando::Layout().ROCKET_MIN_LIFE);
    EXPECT_LT(screen->mRocketLife, Tando::Layout().ROCKET_MIN_LIFE + Tando::Layout().ROCKET_LIFE_MODIFIER);
    EXPECT_EQ(screen->mRocketVY, -4.0f);
    const float half = static_cast<float>(sApp->mWidth / 2);
    // The rocket starts in either half of the screen. Taking off the half's width gives the offset
    // within it, which runs from a quarter of the half to its end; the 1 allows for rounding.
    const float offset = screen->mRocketX >= half ? screen->mRocketX - half : screen->mRocketX;
    EXPECT_GE(offset, half / 4 - 1);
    EXPECT_LT(offset, half);
    // The life counts down during the flight, so its starting value is kept to know how many
    // updates to run.
    const int flight = screen->mRocketLife;
    for (int i = 0; i < flight; ++i)
        screen->UpdateWin();
    // A burst rocket stands at 0 and not at the -1 from before the first launch. The burst also
    // draws the delay to the next launch, from 1 to 250 updates.
    EXPECT_EQ(screen->mRocketLife, 0);
    EXPECT_GE(screen->mLaunchDelay, 1);
    EXPECT_LE(screen->mLaunchDelay, 250);
    EXPECT_GT(screen->mParticles.size(), 300u);
}

TEST_F(StoryScreenTest, BurstsHaveOneColourAndTwoSizes)
{
    StoryScreen* screen = Show(11);
    std::set<size_t> sizes;
    // Tries one seed after the other until both sizes have come up, so the test does not rely on
    // what a certain seed gives.
    for (unsigned seed = 1; seed < 40 && sizes.size() < 2; ++seed) {
        // The list holds plain pointers that the screen owns, so they must be deleted before the
        // list is cleared or they would leak.
        for (Particle* p : screen->mParticles)
            delete p;
        screen->mParticles.clear();
        srandom(seed);
        screen->SpawnFireworks();
        sizes.insert(screen->mParticles.size());
        std::set<int> colours;
        for (const Particle* p : screen->mParticles) {
            colours.insert(p->mColor);
            EXPECT_GE(p->mLife, 70);
            EXPECT_LT(p->mLife, 100);
        }
        EXPECT_EQ(colours.size(), 1u);
        EXPECT_TRUE(*colours.begin() == 0x55FF22 || *colours.begin() == 0x3355FF || *colours.begin() == 0xFF5511);
    }
    EXPECT_EQ(sizes, (std::set<size_t>{314u, 322u}));
}

TEST_F(StoryScreenTest, ParticlesAreFreedAtTheEndOfTheirLife)
{
    StoryScreen* screen = Show(11);
    srandom(5);
    screen->SpawnFireworks();
    // The longest life is 99 updates, so 150 are enough for all of them. A particle still in the
    // list must not be older than its life, since it is freed in the same update that ends it.
    for (int i = 0; i < 150; ++i) {
        screen->UpdateParticles();
        for (const Particle* p : screen->mParticles)
            ASSERT_LE(p->mAge, p->mLife);
    }
    EXPECT_TRUE(screen->mParticles.empty());
}

TEST_F(StoryScreenTest, CreditsStartAgainAfterTheirLength)
{
    StoryScreen* screen = Show(11);
    // The scroll grows by 0.25 per update: from 0.3 short of the length to 0.05 short, and with
    // the next step past it, where it starts again at exactly 0.
    screen->mCreditsScroll = static_cast<float>(Tando::Layout().STORY_CREDITS_LENGTH) - 0.3f;
    screen->UpdateWin();
    EXPECT_NEAR(screen->mCreditsScroll, Tando::Layout().STORY_CREDITS_LENGTH - 0.05, 0.01);
    screen->UpdateWin();
    EXPECT_EQ(screen->mCreditsScroll, 0.0f);
}

TEST_F(StoryScreenTest, DissolveIsDrawnOnlyInTheSecondPackAndOnlyWhileItFades)
{
    for (int pack : {0, 1}) {
        sApp->SetLevelPack(pack);
        StoryScreen* screen = Show(pack == 0 ? 3 : 14);
        screen->StartDreamTransition();
        ASSERT_NE(screen->mSnapshot, nullptr);
        EXPECT_EQ(Tando::LastDrawTarget, 0) << "the capture hands the screen back";
        EXPECT_TRUE(screen->mDreaming);
        EXPECT_FALSE(screen->mNextButton->mVisible);
        // The fade's length is in seconds, at 100 updates each. The board is held until 50
        // updates, half a second, before the fade ends.
        EXPECT_EQ(screen->DreamHoldUpdates(), static_cast<int>(screen->mDreamFade.mInMax * 100) - 50);
        EXPECT_EQ(screen->mSnapshot->GetWidth(), sApp->mWidgetManager->mWidth);
        EXPECT_EQ(screen->mSnapshot->GetHeight(), sApp->mWidgetManager->mHeight);
        // The page itself in the first pack; in the second, the snapshot
        // in 2-unit strips while the fade runs, and nothing after it.
        Graphics g;
        Tando::FlushGraphics();
        screen->Draw(&g);
        // Each strip is a quad of two triangles with three vertices, so a height of 768 would give
        // 384 strips and 2304 vertices.
        const size_t stripVertices = static_cast<size_t>(sApp->mWidgetManager->mHeight / 2) * 2 * 3;
        if (pack == 0) {
            const TandoTest::PixelImage page = Capture();
            // A coarse grid of samples is enough to tell a drawn page from a black screen.
            long lit = 0;
            for (int y = 300; y < 400; y += 10)
                for (int x = 300; x < 700; x += 10)
                    lit += page.At(x, y).r + page.At(x, y).g + page.At(x, y).b;
            EXPECT_GT(lit, 0);
        } else {
            EXPECT_EQ(TandoTest::ReadBatch().size(), stripVertices);
            Tando::FlushGraphics();
            // The fade is read from the application's update count, so moving that count on is
            // enough to end it. The 2 extra updates make up for the cut to a whole number.
            sApp->mUpdateCount += static_cast<int>(screen->mDreamFade.mInMax * 100) + 2;
            screen->Draw(&g);
            EXPECT_TRUE(TandoTest::ReadBatch().empty());
        }
        // The page is removed within the loop, so that the second pack does not start with the
        // first one's transition still showing.
        sApp->CleanupScreens(true, true);
        sApp->ProcessSafeDeleteList();
    }
}

TEST_F(StoryScreenTest, DissolveShowsTheCapturedPageFadingAndThenNothing)
{
    sApp->SetLevelPack(1);
    StoryScreen* screen = Show(14);
    // Lets the typing and the slide-in go on for a while, so that the captured page has visible
    // content.
    for (int i = 0; i < 400; ++i)
        Tick(screen);
    const TandoTest::PixelImage page = DrawScreen();
    const int w = page.width;
    const int h = page.height;
    const long pageSum = TandoTest::SumRGB(page, 0, 0, w, h);
    ASSERT_GT(pageSum, 0);

    screen->StartDreamTransition();
    // The capture is the page as the screen showed it.
    const TandoTest::PixelImage shot = TandoTest::ReadTarget(screen->mSnapshot);
    auto differing = [&](const TandoTest::PixelImage& a, const TandoTest::PixelImage& b) {
        long count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TandoTest::Pixel p = a.At(x, y);
                const TandoTest::Pixel q = b.At(x, y);
                // Differences of up to 8 per channel count as equal, as drawing through a snapshot
                // may round the colours slightly.
                count += std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8;
            }
        return count;
    };
    EXPECT_LT(differing(shot, page), static_cast<long>(w) * h / 100);

    auto frameAt = [&](double seconds) {
        // Sets the clock relative to the start of the dissolve, so a frame at any moment can be
        // drawn without running the updates in between.
        sApp->mUpdateCount = screen->mDreamStartTick + static_cast<int>(seconds * 100.0);
        return DrawScreen();
    };
    const double end = screen->mDreamFade.mInMax;
    // Opaque and still at its start: the page again.
    ASSERT_EQ(screen->mDreamFade.GetOutVal(0.0), 1.0);
    ASSERT_EQ(screen->mDreamWaveAmp.GetOutVal(0.0), 0.0);
    EXPECT_LT(differing(frameAt(0.0), page), static_cast<long>(w) * h / 100);
    // Half through, the page at half its opacity, waving.
    const TandoTest::PixelImage middle = frameAt(end / 2);
    const long middleSum = TandoTest::SumRGB(middle, 0, 0, w, h);
    // Half the opacity over black should give about half the brightness. The range of 30 to 70
    // percent leaves room for what the waving moves off the page.
    EXPECT_GT(middleSum, pageSum * 3 / 10);
    EXPECT_LT(middleSum, pageSum * 7 / 10);
    // Brightness alone could not tell a faded page from an unchanged darker one, so more than a
    // tenth of the pixels must differ as well.
    EXPECT_GT(differing(middle, page), static_cast<long>(w) * h / 10);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(middle, "story_dissolve").empty());
    // Past its fade neither the dissolve nor the page is drawn.
    EXPECT_EQ(TandoTest::SumRGB(frameAt(end + 0.02), 0, 0, w, h), 0);
}

TEST_F(StoryScreenTest, BoardUnderTheDissolveStandsStillUntilItIsNearlyThrough)
{
    sApp->SetLevelPack(1);
    StoryScreen* screen = Show(14);
    sApp->ShowBoard({.reset = true, .dream = true, .loaded = false});
    Board* board = sApp->CurBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(sApp->CurStoryScreen(), screen) << "the page stays above the board";
    EXPECT_TRUE(screen->mDreaming);
    const int hold = screen->DreamHoldUpdates();
    ASSERT_GT(hold, 0);
    // Board and page must agree on the length of the hold, or the board would start too early or
    // stay still after the page has gone.
    EXPECT_EQ(PlayFieldStaging::HeldSteps(*board), hold);

    // No input reaches the rules and no dialog opens while it is held.
    LogicMgr* logic = board->GetLogicMgr();
    // The aim is the visible trace that input would leave in the rules, so it is noted before any
    // input is sent.
    const float angle = logic->AimAngle();
    _Touch touch{};
    touch.location = TPoint<float>(300.0f, 500.0f);
    touch.previousLocation = touch.location;
    touch.tapCount = 1;
    board->TouchBegan(&touch);
    board->TouchMoved(&touch);
    board->TouchEnded(&touch);
    board->KeyDown(static_cast<KeyCode>(37));
    board->MouseWheel(5);
    board->ButtonDepress(0);
    EXPECT_EQ(logic->AimAngle(), angle);
    EXPECT_EQ(sApp->GetDialog(19), nullptr);

    const int tick = board->Tick();
    // Each held update takes one step off the hold and leaves the tick alone. After exactly this
    // many the board is free, and the next update is the first to count.
    for (int i = 0; i < hold; ++i)
        board->Update();
    EXPECT_EQ(board->Tick(), tick) << "no update ran while held";
    EXPECT_FALSE(board->IsHeldStill());
    board->Update();
    EXPECT_EQ(board->Tick(), tick + 1);
    // The same press that did nothing before now opens the dialog, which shows that it was the
    // hold that stopped it.
    board->ButtonDepress(0);
    EXPECT_NE(sApp->GetDialog(19), nullptr) << "input works once the hold is over";
    // The application is shared with the tests that follow, so the dialog is closed and the pause
    // lifted again.
    sApp->KillDialog(19);
    sApp->PauseBoard(false);
}

TEST_F(StoryScreenTest, PagesAreWrittenAsPictures)
{
    StoryScreen* screen = Show(2);
    // The tap completes the text, and the updates after it give NEXT time to slide in.
    screen->MouseDown(10, 10, 1);
    for (int i = 0; i < 60; ++i)
        Tick(screen);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "story_page").empty());

    sApp->SetLevelPack(1);
    screen = Show(15);
    for (int i = 0; i < 400; ++i)
        Tick(screen);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "story_page_quorls").empty());

    sApp->SetLevelPack(0);
    // The rockets and bursts are random, so a fixed seed keeps the picture the same from run to
    // run.
    srandom(3);
    screen = Show(11);
    // The first rocket leaves only after 200 updates, so the page has to run well beyond that to
    // show any fireworks.
    for (int i = 0; i < 700; ++i)
        Tick(screen);
    const TandoTest::PixelImage ending = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(ending, "story_ending").empty());
    // The credit box's navy over the page picture.
    const TandoTest::Pixel box = ending.At(Tando::Layout().STORY_CONTENTS_X + 5, Tando::Layout().STORY_CONTENTS_Y + 5);
    EXPECT_GT(box.b, box.r);
}

} // namespace
