/*
 * Checks a text-entry widget in two ways. Some tests call its change, clear and draw methods
 * directly, with a listener that records what it is asked and can refuse it. Others put the widget
 * in a widget tree and give it the focus, so that the edit manager takes it as its delegate and
 * the shell's native field takes over the text; the bridge functions then play the shell calling
 * back. The manager and the native field are reached through static getters and outlive each test,
 * so the fixture resets both when a test ends.
 */
#include "TandoAppFramework/Widgets/EditWidget.h"

#include "LinuxShell/NativeTextField.h"
#include "LinuxShell/SDLPlatformBackend.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/EditListener.h"
#include "TandoAppFramework/Widgets/EditManager.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

// The edit manager reaches the shell's text field through its back end.
[[maybe_unused]] static const bool sBackendInstalled = (SDLPlatformBackend::Install(), true);

using Tando::Color;
using Tando::EditManager;
using Tando::EditWidget;

namespace {

using Log = std::vector<std::string>;

// A font of 10-pixel characters, ascent 15, line height 20, that records
// what it draws.
class RecordingFont : public Tando::Font {
public:
    RecordingFont()
    {
        // In a widget 40 high these give a centred baseline of (40 - 20) / 2 + 15 = 25, the y that
        // the drawing test expects.
        mAscent = 15;
        mHeight = 20;
    }
    int StringWidth(const std::wstring& text) override { return 10 * static_cast<int>(text.size()); }
    void DrawString(Tando::Graphics*, int x, int y, const std::wstring& text, const Color& color,
                    const Tando::TRect<int>&) override
    {
        // Wide text is narrowed one character at a time, which is exact for plain ASCII such as
        // these tests draw.
        mDrawn->push_back(std::string(text.begin(), text.end()) + " at " + std::to_string(x) + "," + std::to_string(y) +
                          " in " + std::to_string(color.mRed) + "," + std::to_string(color.mGreen) + "," +
                          std::to_string(color.mBlue));
    }
    Font* Duplicate() override { return new RecordingFont(*this); }

    // Shared with the copies, which the widget owns.
    std::shared_ptr<Log> mDrawn = std::make_shared<Log>();
};

class RecordingListener final : public Tando::EditListener {
public:
    void EditWidgetText(int id, const std::wstring& text) override
    {
        mReports.push_back(std::to_string(id) + ":" + std::string(text.begin(), text.end()));
    }
    // Digits are refused only once a test sets mNoDigits; the widget's id plays no part in the
    // answer.
    bool AllowChar(int, wchar_t ch) override { return !(mNoDigits && std::iswdigit(static_cast<wint_t>(ch))); }
    bool AllowText(int, const std::wstring& text) override
    {
        // Recorded before the answer is given, so a refused text is in the log too.
        mTexts.push_back(std::string(text.begin(), text.end()));
        return text != mRefusedText;
    }
    bool ShouldClear() override { return mAllowClear; }

    bool mNoDigits = false;
    bool mAllowClear = true;
    // A control character that the tests never enter, so no text is refused by default. An empty
    // default would make AllowText turn down an empty result.
    std::wstring mRefusedText = L"\x1";
    Log mReports;
    Log mTexts;
};

class EditWidgetTest : public TandoTest::WidgetTreeFixture {
protected:
    EditWidgetTest()
        : mEdit(7, &mListener)
    {
        mEdit.Resize(100, 305, 200, 40);
    }
    ~EditWidgetTest() override
    {
        // mEdit is destroyed after this body but before the base fixture, so the tree has to let
        // go of it here. This runs for tests that never added it as well. Ending the editing and
        // emptying the field then leaves the shared objects idle for the next test.
        mManager->RemoveWidget(&mEdit);
        EditManager::GetManager()->EndEditing();
        NativeTextField::Get()->SetText(L"");
    }

    // The native field holds this text, and the widget too.
    void Hold(const std::wstring& text)
    {
        // Both are written by hand because the tests that call this give mEdit no focus, and it is
        // with the focus that SetText is expected to reach the field.
        mEdit.mText = text;
        NativeTextField::Get()->SetText(text);
    }

    // Declared before mEdit, so it is constructed before the widget that takes its address and
    // destroyed after it.
    RecordingListener mListener;
    EditWidget mEdit;
};

TEST_F(EditWidgetTest, StartsIdleWithItsColours)
{
    EXPECT_EQ(mEdit.mId, 7);
    EXPECT_EQ(mEdit.mMaxChars, -1);
    EXPECT_EQ(mEdit.mPasswordChar, 0);
    EXPECT_FALSE(mEdit.mEditing);
    EXPECT_TRUE(mEdit.WantsFocus());
    // Asserted, because the lookups below go up to index 4. In the focus test, index 0 becomes the
    // field's background and index 2 its text colour.
    ASSERT_EQ(mEdit.mColors.size(), 5u);
    EXPECT_EQ(mEdit.GetColor(0), Color(255, 255, 255));
    EXPECT_EQ(mEdit.GetColor(1), Color(0, 0, 0));
    EXPECT_EQ(mEdit.GetColor(2), Color(0, 0, 0));
    EXPECT_EQ(mEdit.GetColor(4), Color(255, 255, 255));
}

// The location is clamped to the text first and the length to what is left after it, each on its
// own. With "ABCD", -3+1 becomes 0+1 and replaces the A, giving "ZBCD"; 1+-2 becomes 1+0 and
// inserts, giving "AZBCD".
TEST_F(EditWidgetTest, ChangesSpliceTheTextAndRangesOutsideItAreClamped)
{
    struct Case {
        const wchar_t* text;
        int location, length;
        const wchar_t* replacement;
        const wchar_t* expected;
    } cases[] = {
        {L"ABCD", 1, 2, L"X", L"AXD"},
        {L"ABCD", 4, 0, L"E", L"ABCDE"},
        {L"ABCD", 3, 1, L"", L"ABC"},
        {L"ABCD", 0, 0, L"xy", L"xyABCD"},
        {L"", 0, 0, L"a", L"a"},
        // Past the end: the range is cut at the text.
        {L"ABCD", 9, 0, L"E", L"ABCDE"},
        {L"ABCD", 2, 50, L"Z", L"ABZ"},
        {L"ABCD", -3, 1, L"Z", L"ZBCD"},
        {L"ABCD", 1, -2, L"Z", L"AZBCD"},
    };
    for (const Case& c : cases) {
        Hold(c.text);
        EXPECT_TRUE(mEdit.ShouldChangeCharacters(c.location, c.length, c.replacement));
        EXPECT_EQ(mEdit.mText, c.expected) << c.text << " " << c.location << "+" << c.length;
    }

    // A long text keeps its whole tail after an edit near its start.
    std::wstring longText(300, L'z');
    Hold(longText);
    // The result has 1 + 1 + 299 = 301 characters: the cut to 255 belongs to the end of editing,
    // not to single changes.
    EXPECT_TRUE(mEdit.ShouldChangeCharacters(1, 0, L"A"));
    EXPECT_EQ(mEdit.mText, L"z" + std::wstring(L"A") + std::wstring(299, L'z'));
}

// The limit looks at the length before the change. At 8 characters an insertion is refused, but at
// 7 a paste of three is accepted and leaves 10, so mMaxChars is no upper bound on the length of
// mText.
TEST_F(EditWidgetTest, TheLimitRefusesOnlyGrowthOfAFullField)
{
    struct Case {
        const wchar_t* field;
        int location, length;
        const wchar_t* replacement;
        bool accepted;
    } cases[] = {
        {L"abcdefgh", 8, 0, L"i", false}, // full: typing is refused
        {L"abcdefgh", 7, 1, L"", true},   // deleting is fine
        {L"abcdefgh", 2, 3, L"X", true},  // replacing a selection too
        {L"abcdefg", 7, 0, L"xyz", true}, // below the limit a paste goes in whole
    };
    mEdit.mMaxChars = 8;
    for (const Case& c : cases) {
        Hold(c.field);
        EXPECT_EQ(mEdit.ShouldChangeCharacters(c.location, c.length, c.replacement), c.accepted) << c.field;
        if (!c.accepted) {
            EXPECT_EQ(mEdit.mText, c.field);
        }
    }
    // The default of -1 sets no limit either: the splice test grows a 300-character text with it.
    mEdit.mMaxChars = 0;
    Hold(L"abcdefghij");
    EXPECT_TRUE(mEdit.ShouldChangeCharacters(10, 0, L"k")) << "0 means no limit";
}

// The order is fixed: the inserted characters are asked about first, then the resulting text, and
// mText changes only when both pass. In "ab1" the digit alone sinks the paste.
TEST_F(EditWidgetTest, TheOwnerMayRefuseACharacterOrTheResultingText)
{
    mListener.mNoDigits = true;
    Hold(L"name");
    EXPECT_FALSE(mEdit.ShouldChangeCharacters(4, 0, L"ab1"));
    EXPECT_EQ(mEdit.mText, L"name") << "the whole paste is refused";
    EXPECT_TRUE(mListener.mTexts.empty()) << "the text is not asked about after a refused character";

    mListener.mRefusedText = L"names";
    EXPECT_FALSE(mEdit.ShouldChangeCharacters(4, 0, L"s"));
    EXPECT_EQ(mEdit.mText, L"name");
    EXPECT_TRUE(mEdit.ShouldChangeCharacters(4, 0, L"d"));
    EXPECT_EQ(mEdit.mText, L"named");
    // The listener is shown the whole result, "name" plus the insertion, and not the inserted
    // letter.
    EXPECT_EQ(mListener.mTexts, (Log{"names", "named"}));
}

TEST_F(EditWidgetTest, ClearingEmptiesTheTextWhenTheOwnerAgrees)
{
    mEdit.mText = L"abc";
    mListener.mAllowClear = false;
    EXPECT_FALSE(mEdit.ShouldClear());
    EXPECT_EQ(mEdit.mText, L"abc");
    mListener.mAllowClear = true;
    EXPECT_TRUE(mEdit.ShouldClear());
    EXPECT_EQ(mEdit.mText, L"");

    // A widget built without a listener must still work. It falls back on one that agrees to
    // clearing and, as the digit below shows, to typing.
    EditWidget plain(1, nullptr);
    plain.mText = L"xyz";
    EXPECT_TRUE(plain.ShouldClear()) << "the default listener agrees";
    EXPECT_EQ(plain.mText, L"");
    EXPECT_TRUE(plain.ShouldChangeCharacters(0, 0, L"1"));
}

TEST_F(EditWidgetTest, APasswordCharacterMasksTheDisplayedText)
{
    mEdit.mText = L"abc";
    EXPECT_EQ(mEdit.GetDisplayString(), L"abc");
    mEdit.mPasswordChar = L'*';
    EXPECT_EQ(mEdit.GetDisplayString(), L"***");
    // The mask has one character per character of the text and follows its present length, so four
    // letters give four stars.
    mEdit.SetText(L"abcd");
    EXPECT_EQ(mEdit.GetDisplayString(), L"****");
}

TEST_F(EditWidgetTest, FocusHandsEditingToTheFieldAndLosingItTakesItBack)
{
    NativeTextField* field = NativeTextField::Get();
    EditManager* manager = EditManager::GetManager();
    // The settings are made before the focus arrives, since that is when the field is expected to
    // receive them.
    mEdit.mText = L"start";
    mEdit.mMaxChars = 5;
    mEdit.mKeyboardType = 4;
    mEdit.mReturnKeyType = 9;
    mEdit.SetColor(0, Color(1, 2, 3));
    mEdit.SetColor(2, Color(4, 5, 6));
    mManager->AddWidget(&mEdit);

    // The point lies inside the widget, which spans 100 to 300 across and 305 to 345 down.
    Tap(150, 320);
    ASSERT_EQ(mManager->mFocusWidget, &mEdit);
    EXPECT_TRUE(mEdit.mEditing);
    EXPECT_TRUE(manager->IsEditing());
    EXPECT_EQ(manager->GetDelegate(), &mEdit);
    EXPECT_TRUE(field->IsShown());
    EXPECT_EQ(field->GetText(), L"start");
    EXPECT_EQ(field->mLogicalRect, Tando::TRect<int>(100, 305, 200, 40));
    EXPECT_EQ(field->mBackgroundColor, Color(1, 2, 3));
    EXPECT_EQ(field->mTextColor, Color(4, 5, 6));
    EXPECT_EQ(field->mKeyboardType, 4);
    EXPECT_EQ(field->mReturnKeyType, 9);
    EXPECT_TRUE(field->mReturnKeyAutomatic);

    mEdit.SetText(L"new");
    EXPECT_EQ(field->GetText(), L"new") << "with the focus the field follows";

    // Losing the focus detaches the delegate and hides the field. With no delegate, a change
    // arriving through the bridge is refused.
    mManager->SetFocus(nullptr);
    EXPECT_FALSE(mEdit.mEditing);
    EXPECT_FALSE(manager->IsEditing());
    EXPECT_EQ(manager->GetDelegate(), nullptr);
    EXPECT_FALSE(field->IsShown());
    EXPECT_TRUE(mListener.mReports.empty()) << "losing the focus reports nothing";
    EXPECT_FALSE(TandoAppBridge_ShouldChangeCharacters(0, 0, L"x"));
}

TEST_F(EditWidgetTest, EndOfEditingReportsTheFieldsTextCutTo255)
{
    mManager->AddWidget(&mEdit);
    mManager->SetFocus(&mEdit);
    // Only the field is given text. mEdit.mText is not assigned here, so what is reported must
    // have been fetched from the field.
    NativeTextField::Get()->SetText(std::wstring(300, L'q'));
    TandoAppBridge_EditingEnded();
    EXPECT_FALSE(mEdit.mEditing);
    EXPECT_EQ(mEdit.mText, std::wstring(255, L'q'));
    EXPECT_EQ(mListener.mReports, (Log{"7:" + std::string(255, 'q')}));
}

TEST_F(EditWidgetTest, DrawsItsTextCentredOnTheFontWhereverItIsPlaced)
{
    RecordingFont font;
    mEdit.SetFont(&font);
    mEdit.SetColor(2, Color(9, 8, 7));
    mEdit.mText = L"abc";
    Tando::Graphics g;

    // The expected position is the same for each y because the widget draws in its own
    // coordinates.
    for (int y : {305, 0, 600}) {
        mEdit.Resize(100, y, 200, 40);
        font.mDrawn->clear();
        mEdit.Draw(&g);
        EXPECT_EQ(*font.mDrawn, (Log{"abc at 4,25 in 9,8,7"})) << "at y " << y;
    }

    mEdit.mPasswordChar = L'*';
    font.mDrawn->clear();
    mEdit.Draw(&g);
    EXPECT_EQ(*font.mDrawn, (Log{"*** at 4,25 in 9,8,7"}));

    // Set by hand, without focus or manager, so the flag alone has to suppress the drawing.
    mEdit.mEditing = true;
    font.mDrawn->clear();
    mEdit.Draw(&g);
    EXPECT_TRUE(font.mDrawn->empty()) << "the field draws while editing";
}

TEST_F(EditWidgetTest, ADeletedWidgetStopsBeingTheFieldsListener)
{
    EditWidget* doomed = new EditWidget(3, &mListener);
    doomed->Resize(0, 0, 50, 20);
    mManager->AddWidget(doomed);
    mManager->SetFocus(doomed);
    ASSERT_EQ(EditManager::GetManager()->GetDelegate(), doomed);
    // Deleted while it has the focus and without RemoveWidget, so destruction itself must withdraw
    // the delegate. Otherwise the manager would keep a dangling pointer and the bridge call below
    // would go through it.
    delete doomed;
    EXPECT_EQ(EditManager::GetManager()->GetDelegate(), nullptr);
    EXPECT_FALSE(EditManager::GetManager()->IsEditing());
    EXPECT_FALSE(TandoAppBridge_ShouldChangeCharacters(0, 0, L"x"));
}

} // namespace
