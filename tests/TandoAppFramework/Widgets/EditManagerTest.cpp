/*
 * Checks the edit manager between its two neighbours, the shell's native text field and a delegate
 * that hears about editing. Calls on the manager are verified by reading the field, and events
 * from the field are imitated by calling the TandoAppBridge functions, which lead to the delegate.
 * The manager and the field are shared by all the tests here, so state would leak from one to the
 * next without TearDown. The back end is installed by a static initialiser, before any test asks
 * for either of them.
 */
#include "TandoAppFramework/Widgets/EditManager.h"

#include "LinuxShell/NativeTextField.h"
#include "LinuxShell/SDLPlatformBackend.h"
#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/Widgets/EditManagerDelegate.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

// The edit manager reaches the shell's text field through its back end.
[[maybe_unused]] static const bool sBackendInstalled = (SDLPlatformBackend::Install(), true);

using Tando::EditManager;

namespace {

class RecordingDelegate : public Tando::EditManagerDelegate {
public:
    void EditingEnded() override { ++mEnded; }
    // Keeps the arguments of the latest call and returns mAnswer, so a test can choose whether the
    // change is allowed.
    bool ShouldChangeCharacters(int start, int length, const wchar_t* text) override
    {
        ++mChanges;
        mStart = start;
        mLength = length;
        mText = text;
        return mAnswer;
    }
    bool ShouldClear() override
    {
        ++mClears;
        return mAnswer;
    }

    int mEnded = 0;
    int mChanges = 0;
    int mClears = 0;
    int mStart = -1;
    int mLength = -1;
    // Starts as something other than an empty string, so that a deletion, which passes an empty
    // one, can be told from no call at all.
    std::wstring mText = L"unset";
    bool mAnswer = true;
};

class EditManagerTest : public ::testing::Test {
protected:
    // Ends editing first, which also lets go of the delegate, and then clears the text that the
    // shared field would otherwise carry into the next test.
    void TearDown() override
    {
        mManager->EndEditing();
        mField->SetText(L"");
    }

    EditManager* mManager = EditManager::GetManager();
    NativeTextField* mField = NativeTextField::Get();
};

TEST_F(EditManagerTest, GetTextIsBoundedAndKeepsItsBuffer)
{
    mField->SetText(L"");
    const wchar_t* empty = mManager->GetText();
    EXPECT_EQ(std::wstring(empty), L"");

    mField->SetText(L"hello");
    const wchar_t* hello = mManager->GetText();
    // The pointers are compared, not the texts. A caller that wants to keep the text has to copy
    // it before calling GetText again, as the loop below does with std::wstring.
    EXPECT_EQ(hello, empty) << "one buffer, overwritten by each call";
    EXPECT_EQ(std::wstring(hello), L"hello");

    struct Case {
        size_t length;
        size_t expected;
    } cases[] = {{254, 254}, {255, 255}, {256, 255}, {5000, 255}};
    for (const Case& c : cases) {
        std::wstring text(c.length, L'x');
        text[0] = L'A';
        mField->SetText(text);
        std::wstring got = mManager->GetText();
        EXPECT_EQ(got.size(), c.expected) << c.length;
        EXPECT_EQ(got, text.substr(0, c.expected));
    }
}

// The emoji lies above U+FFFF and counts as two 16-bit units, so a, b, the emoji and c make 2 + 2
// + 1 = 5. The field still gets the text unchanged.
TEST_F(EditManagerTest, TextLengthCountsSixteenBitUnits)
{
    mManager->SetText(L"ab\U0001F600c");
    EXPECT_EQ(mField->GetText(), L"ab\U0001F600c");
    EXPECT_EQ(mManager->GetTextLength(), 5);
    mManager->SetText(L"");
    EXPECT_EQ(mManager->GetTextLength(), 0);
}

// With no delegate the answer to both questions is no, and the end of editing is dropped without a
// call through a null pointer.
TEST_F(EditManagerTest, WithoutAListenerChangesAndClearsAreRefused)
{
    EXPECT_FALSE(TandoAppBridge_ShouldChangeCharacters(0, 0, L"a"));
    EXPECT_FALSE(TandoAppBridge_EditShouldClear());
    TandoAppBridge_EditingEnded(); // reaches nobody
}

TEST_F(EditManagerTest, TheListenerHearsTheFieldUntilEditingEnds)
{
    RecordingDelegate listener;
    mManager->SetDelegate(&listener);
    mManager->BeginEditing();
    EXPECT_TRUE(mManager->IsEditing());
    EXPECT_TRUE(mField->IsShown());

    EXPECT_TRUE(TandoAppBridge_ShouldChangeCharacters(2, 1, L""));
    EXPECT_EQ(listener.mStart, 2);
    EXPECT_EQ(listener.mLength, 1);
    EXPECT_EQ(listener.mText, L"") << "a deletion passes an empty string";
    listener.mAnswer = false;
    EXPECT_FALSE(TandoAppBridge_ShouldChangeCharacters(0, 0, L"xy"));
    EXPECT_EQ(listener.mText, L"xy");
    EXPECT_FALSE(TandoAppBridge_EditShouldClear());
    TandoAppBridge_EditingEnded();
    EXPECT_EQ(listener.mEnded, 1);

    // EndEditing also disconnects the delegate. The three bridge calls that follow get the default
    // refusals, and the counters stay at two changes, one clear and one end.
    mManager->EndEditing();
    EXPECT_FALSE(mManager->IsEditing());
    EXPECT_FALSE(mField->IsShown());
    EXPECT_EQ(listener.mEnded, 1) << "hiding the field reports to nobody";
    EXPECT_FALSE(TandoAppBridge_ShouldChangeCharacters(0, 0, L"a"));
    EXPECT_FALSE(TandoAppBridge_EditShouldClear());
    TandoAppBridge_EditingEnded();
    EXPECT_EQ(listener.mChanges, 2);
    EXPECT_EQ(listener.mClears, 1);
    EXPECT_EQ(listener.mEnded, 1);
}

// Screens less than 768 high divide the position by height / 320, so 640 gives 2 and 767 about
// 2.4. From 768 upwards the scale is 1. The rows at 767 and 768 pin down that boundary.
TEST_F(EditManagerTest, BoundsScaleOnSmallScreensAndTurnWithTheOrientation)
{
    TandoTest::TestApplication app;
    struct Case {
        int width, height;
        float scale;
    } scales[] = {
        {480, 320, 1.0f}, {960, 640, 2.0f}, {1024, 767, 767.0f / 320.0f}, {1024, 768, 1.0f}, {2048, 1536, 1.0f}};
    app.mOrientation = UI_ORIENTATION_PORTRAIT;
    for (const Case& c : scales) {
        app.mWidth = c.width;
        app.mHeight = c.height;
        mManager->SetBounds(101, 51, 41, 21);
        float x = 0, y = 0;
        // The field is placed by its centre, worked out in whole numbers: 101 + 41 / 2 = 121 and
        // 51 + 21 / 2 = 61. The odd sizes make the rounding visible.
        app.MapLogicalPointToScreenPoint(121, 61, &x, &y);
        EXPECT_FLOAT_EQ(mField->mCenterX, x / c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(mField->mCenterY, y / c.scale) << c.width << "x" << c.height;
        // The frame carries the size alone and starts at zero, since the position is held by the
        // centre. The logical rectangle is kept as it was passed in, unscaled.
        EXPECT_EQ(mField->mFrame, Tando::TRect<float>(0, 0, 41, 21));
        EXPECT_EQ(mField->mLogicalRect, Tando::TRect<int>(101, 51, 41, 21));
    }

    struct Turn {
        UI_ORIENTATION orientation;
        float angle;
    } turns[] = {{UI_ORIENTATION_PORTRAIT, 0.0f},
                 {UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, std::numbers::pi_v<float>},
                 {UI_ORIENTATION_LANDSCAPE_LEFT, std::numbers::pi_v<float> / 2},
                 {UI_ORIENTATION_LANDSCAPE_RIGHT, -std::numbers::pi_v<float> / 2},
                 {UI_ORIENTATION_FACE_UP, 0.0f}};
    app.mWidth = 1024;
    app.mHeight = 768;
    // SetBounds is what reads the orientation, so it has to be called again after each turn. Face
    // up has no direction of its own and gets no rotation.
    for (const Turn& t : turns) {
        app.mOrientation = t.orientation;
        mManager->SetBounds(0, 0, 10, 10);
        EXPECT_EQ(mField->mRotation, t.angle) << static_cast<int>(t.orientation);
    }
    mManager->EndEditing();
    EXPECT_EQ(mField->mRotation, 0.0f) << "ending resets the transform";
}

TEST_F(EditManagerTest, ColoursAndSettingsReachTheField)
{
    mManager->SetTextColor(Tando::Color(255, 0, 51, 255));
    mManager->SetBackgroundColor(Tando::Color(10, 20, 30, 128));
    EXPECT_EQ(mField->mTextColor, Tando::Color(255, 0, 51, 255));
    EXPECT_EQ(mField->mBackgroundColor, Tando::Color(10, 20, 30, 128));
    // The setters pass plain numbers through to the field. The four values differ from one
    // another, so a setter that wrote to the wrong property would be noticed.
    mManager->SetKeyboardType(6);
    mManager->SetAutoCapitalizationType(2);
    mManager->SetBorderStyle(3);
    mManager->SetReturnKeyType(9);
    mManager->SetEnablesReturnKeyAutomatically(true);
    EXPECT_EQ(mField->mKeyboardType, 6);
    EXPECT_EQ(mField->mAutoCapitalizationType, 2);
    EXPECT_EQ(mField->mBorderStyle, 3);
    EXPECT_EQ(mField->mReturnKeyType, 9);
    EXPECT_TRUE(mField->mReturnKeyAutomatic);
}

} // namespace
