/*
 * Drives typing from SDL's event queue through the native text field into an edit widget, and
 * checks that both hold the same text. A tap gives the widget the focus and shows the field, which
 * then takes text and a few keys, subject to the widget's limit and its owner's veto. Return hides
 * the field and reports the text to the owner, while the edit manager goes on editing until the
 * focus is lost. The field and the manager outlive a single test, so the fixture resets them when
 * it is destroyed.
 */
#include "LinuxShell/NativeTextField.h"

#include "LinuxShell/SDLPlatformBackend.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/EditListener.h"
#include "TandoAppFramework/Widgets/EditManager.h"
#include "TandoAppFramework/Widgets/EditWidget.h"
#include "support/WidgetTreeFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

// The edit manager reaches the field through the shell's back end.
[[maybe_unused]] static const bool sBackendInstalled = (SDLPlatformBackend::Install(), true);

using Tando::EditManager;
using Tando::EditWidget;

namespace {

using Log = std::vector<std::string>;

// Cuts each wide character down to one char, which keeps ASCII intact; the texts compared through
// it are ASCII.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Plays the widget's listener: it logs a report as id and text, such as "4:pass", and can veto
// digits.
class Owner final : public Tando::EditListener {
public:
    void EditWidgetText(int id, const std::wstring& text) override
    {
        mReports.push_back(std::to_string(id) + ":" + Narrow(text));
    }
    // Refuses '0' to '9' while mNoDigits is set and accepts everything else.
    bool AllowChar(int, wchar_t ch) override { return !(mNoDigits && ch >= L'0' && ch <= L'9'); }

    bool mNoDigits = false;
    Log mReports;
};

// A font of 10-pixel characters, ascent 15, line height 20, recording what it draws.
class RecordingFont : public Tando::Font {
public:
    RecordingFont()
    {
        mAscent = 15;
        mHeight = 20;
    }
    // A fixed width per character makes positions predictable: "hi" is 20 pixels wide.
    int StringWidth(const std::wstring& text) override { return 10 * static_cast<int>(text.size()); }
    void DrawString(Tando::Graphics*, int x, int y, const std::wstring& text, const Tando::Color&,
                    const Tando::TRect<int>&) override
    {
        mDrawn->push_back(Narrow(text) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    // The copy shares mDrawn with its source, since copying a shared_ptr copies the pointer and
    // not the log. Drawing through the widget's font can so be read, or cleared, from either
    // object. The caller gets a new object to own.
    Font* Duplicate() override { return new RecordingFont(*this); }
    std::shared_ptr<Log> mDrawn = std::make_shared<Log>();
};

// An edit widget at (100, 300, 200, 40) on the fixture's screen, with SDL's
// event queue up. Keys and text go through SDL's queue into the field's
// handler, as the shell's event loop passes them.
class NativeTextFieldTest : public TandoTest::WidgetTreeFixture {
protected:
    // The event subsystem is enough for the queue, so no window is opened.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    NativeTextFieldTest()
        : mEdit(4, &mOwner)
    {
        // The id 4 given to the widget above is the number that starts the owner's reports.
        mEdit.Resize(100, 300, 200, 40);
        mEdit.SetFont(&mFont);
        mManager->AddWidget(&mEdit);
    }
    ~NativeTextFieldTest() override
    {
        // The widget is a member and dies after this body, so it has to leave the manager first.
        // Ending the edit, emptying the field and flushing the queue keep text and events from
        // reaching the next test.
        mManager->RemoveWidget(&mEdit);
        EditManager::GetManager()->EndEditing();
        NativeTextField::Get()->SetText(L"");
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // The point lies inside the widget, which covers x 100 to 300 and y 300 to 340, so the tap
    // gives it the focus.
    void Focus() { Tap(150, 320); }

    // Pushes the event, then runs the queue through the field's handler;
    // returns how many events the field took.
    int Push(SDL_Event event)
    {
        SDL_PushEvent(&event);
        int taken = 0;
        SDL_Event out;
        // Empties the queue, including events SDL may have added itself; those the field refuses
        // are dropped and not counted.
        while (SDL_PollEvent(&out)) {
            if (NativeTextField_HandleEvent(out))
                ++taken;
        }
        return taken;
    }
    int Type(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array, so a longer string would be cut to fit, with
        // its terminator kept.
        SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
        return Push(event);
    }
    int Key(SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.state = SDL_PRESSED;
        return Push(event);
    }

    NativeTextField* mField = NativeTextField::Get();
    Owner mOwner;
    RecordingFont mFont;
    EditWidget mEdit;
};

TEST_F(NativeTextFieldTest, TypingGoesThroughTheWidgetIntoTheField)
{
    EXPECT_EQ(Type("x"), 0) << "a hidden field takes nothing";
    Focus();
    EXPECT_TRUE(SDL_IsTextInputActive());

    EXPECT_EQ(Type("ab"), 1);
    EXPECT_EQ(Type("\xC3\xA9"), 1); // UTF-8 for e-acute
    EXPECT_EQ(mField->GetText(), L"ab\u00E9");
    EXPECT_EQ(mEdit.mText, L"ab\u00E9");

    // One Backspace removes the whole accented letter, as the field holds decoded characters and
    // not the two UTF-8 bytes.
    EXPECT_EQ(Key(SDLK_BACKSPACE), 1);
    EXPECT_EQ(mField->GetText(), L"ab");
    EXPECT_EQ(mEdit.mText, L"ab");
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(Key(SDLK_BACKSPACE), 1) << "Backspace on an empty field is still the field's";
    EXPECT_EQ(mField->GetText(), L"");
    EXPECT_EQ(Key(SDLK_a), 0) << "other keys are left to the shell";
}

TEST_F(NativeTextFieldTest, TheLimitAndTheOwnerRefuseTypedText)
{
    mEdit.mMaxChars = 3;
    mOwner.mNoDigits = true;
    Focus();
    Type("ab");
    Type("7");
    EXPECT_EQ(mField->GetText(), L"ab") << "the owner refuses digits";
    Type("c");
    Type("d");
    EXPECT_EQ(mField->GetText(), L"abc");
    EXPECT_EQ(mEdit.mText, L"abc");
    Key(SDLK_BACKSPACE);
    // The limit is tested against the text already there: "ab" has 2 characters, below 3, so "xyz"
    // goes in and makes 5. Before that, "d" was refused because "abc" had reached 3.
    Type("xyz");
    EXPECT_EQ(mField->GetText(), L"abxyz") << "below the limit a longer text goes in whole";
}

TEST_F(NativeTextFieldTest, ReturnEndsEditingAndReportsTheText)
{
    // The mask affects drawing alone: the widget's text and the report below still read "pass".
    mEdit.mPasswordChar = L'*';
    Focus();
    Type("pass");
    EXPECT_EQ(Key(SDLK_RETURN), 1);
    EXPECT_FALSE(mField->IsShown());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_FALSE(mEdit.mEditing);
    EXPECT_EQ(mEdit.mText, L"pass");
    EXPECT_EQ(mOwner.mReports, (Log{"4:pass"}));
    EXPECT_TRUE(EditManager::GetManager()->IsEditing()) << "until the widget loses the focus";
    EXPECT_EQ(Type("more"), 0);
    EXPECT_EQ(mEdit.mText, L"pass");

    // The widget draws again, masked.
    Tando::Graphics g;
    mFont.mDrawn->clear();
    mEdit.Draw(&g);
    ASSERT_FALSE(mEdit.mFont == nullptr);
    // The baseline fits a 20-pixel line centred in the 40-pixel widget: 10 above it plus the
    // ascent of 15 is 25. The graphics is not translated, so these are widget coordinates.
    EXPECT_EQ(*static_cast<RecordingFont*>(mEdit.mFont)->mDrawn, (Log{"**** at 4,25"}));

    mManager->SetFocus(nullptr);
    EXPECT_FALSE(EditManager::GetManager()->IsEditing());
    // Losing the focus ends the manager's editing without reporting the text a second time.
    EXPECT_EQ(mOwner.mReports.size(), 1u);
}

TEST_F(NativeTextFieldTest, AnAutomaticReturnKeyWaitsForText)
{
    Focus();
    ASSERT_TRUE(mField->mReturnKeyAutomatic);
    Key(SDLK_RETURN);
    EXPECT_TRUE(mField->IsShown()) << "disabled on an empty field";
    EXPECT_TRUE(mOwner.mReports.empty());
    // Dropping the focus and tapping again starts a new edit under the changed setting.
    mManager->SetFocus(nullptr);

    mEdit.mReturnKeyAlwaysEnabled = true;
    Focus();
    Key(SDLK_KP_ENTER);
    EXPECT_FALSE(mField->IsShown());
    // Once allowed, Return on an empty field reports the empty text after the id.
    EXPECT_EQ(mOwner.mReports, (Log{"4:"}));
}

TEST_F(NativeTextFieldTest, TheFieldDrawsItselfOverTheWidgetWhileEditing)
{
    mEdit.mText = L"hi";
    Focus();
    Tando::Graphics g;
    // Moves the origin to the widget's corner, so its text offset (4, 25) lands at (104, 325) on
    // the screen.
    g.Translate(100, 300);
    auto* copy = static_cast<RecordingFont*>(mEdit.mFont);
    copy->mDrawn->clear();
    mEdit.Draw(&g);
    EXPECT_TRUE(copy->mDrawn->empty()) << "the widget stops drawing";
    mEdit.DrawOverlay(&g, EditWidget::kTextFieldOverlayPriority);
    EXPECT_EQ(*copy->mDrawn, (Log{"hi at 104,325"})) << "in screen coordinates over the widget";

    // In a frame, through the overlay the widget defers.
    copy->mDrawn->clear();
    // A full frame must give one entry, which shows that widget and field do not both draw the
    // text.
    mManager->DrawScreen();
    EXPECT_EQ(*copy->mDrawn, (Log{"hi at 104,325"}));

    mManager->SetFocus(nullptr);
    copy->mDrawn->clear();
    mEdit.DrawOverlay(&g, EditWidget::kTextFieldOverlayPriority);
    EXPECT_TRUE(copy->mDrawn->empty());
}

} // namespace
