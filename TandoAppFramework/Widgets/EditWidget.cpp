/*
 * Shows a line of text and, while it has the focus, hands the editing to the native field through
 * EditManager. GotFocus copies the text and style into the field and makes this widget its
 * delegate. Each proposed change then comes back through ShouldChangeCharacters, which keeps mText
 * in step and lets the listener refuse. EditingEnded takes over the field's final text and reports
 * it. While mEditing is set the widget leaves its own box undrawn, and the field is drawn from
 * DrawOverlay instead.
 */
#include "TandoAppFramework/Widgets/EditWidget.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/EditListener.h"

#include <algorithm>
#include <memory>

namespace Tando {

namespace {

// Background, outline, text, and two rows the widget does not use.
const int gEditWidgetColors[5][3] = {
    {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255},
};

// The owner's questions fall back to these defaults when it has none.
class DefaultEditListener final : public EditListener {};
DefaultEditListener gDefaultEditListener;

} // namespace

EditWidget::EditWidget(int id, EditListener* listener)
    : mId(id),
      mFont(nullptr),
      mListener(listener),
      mMaxChars(-1),
      mPasswordChar(0),
      mEditing(false),
      mReturnKeyAlwaysEnabled(false),
      mKeyboardType(0),
      mAutoCapitalizationType(0),
      mBorderStyle(0),
      mReturnKeyType(0)
{
    SetColors(gEditWidgetColors, 5);
}

EditWidget::~EditWidget()
{
    // A widget deleted while the field still edits for it must not stay the
    // field's listener.
    EditManager* manager = EditManager::GetManager();
    if (manager->GetDelegate() == this)
        manager->EndEditing();
    delete mFont;
}

void EditWidget::Update()
{
    Widget::Update();
}

void EditWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
}

void EditWidget::Resize(const TRect<int>& rect)
{
    Widget::Resize(rect);
}

bool EditWidget::WantsFocus()
{
    return true;
}

void EditWidget::SetFont(Font* font)
{
    if (!font)
        return;
    // Copied before the old font is deleted, so passing in the widget's current font works.
    Font* copy = font->Duplicate();
    delete mFont;
    mFont = copy;
    // The field draws with this widget's copy while it edits for it.
    EditManager* manager = EditManager::GetManager();
    if (manager->GetDelegate() == this)
        manager->SetFont(mFont);
}

void EditWidget::SetText(const std::wstring& text)
{
    mText = text;
    // While focused, the field holds its own copy of the text, which has to be replaced as well.
    if (mHasFocus)
        EditManager::GetManager()->SetText(mText);
    MarkDirty();
}

const std::wstring& EditWidget::GetDisplayString()
{
    if (mPasswordChar == 0)
        return mText;
    // The mask is one character repeated, so while that character stays the same a new text of
    // equal length needs no new mask.
    if (mPasswordDisplayText.size() != mText.size())
        mPasswordDisplayText.assign(mText.size(), mPasswordChar);
    return mPasswordDisplayText;
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    mEditing = true;

    EditManager* manager = EditManager::GetManager();
    TPoint<int> pos = GetAbsPos();
    manager->SetBounds(pos.mX, pos.mY, mWidth, mHeight);
    manager->SetText(mText);
    manager->SetTextColor(GetColor(2));
    manager->SetBackgroundColor(GetColor(0));
    manager->SetFont(mFont);
    manager->SetDelegate(this);
    // The sense is inverted: the field is asked to manage the return key itself unless the owner
    // wants it enabled at all times.
    manager->SetEnablesReturnKeyAutomatically(!mReturnKeyAlwaysEnabled);
    manager->SetKeyboardType(mKeyboardType);
    manager->SetAutoCapitalizationType(mAutoCapitalizationType);
    manager->SetBorderStyle(mBorderStyle);
    manager->SetReturnKeyType(mReturnKeyType);
    // Comes last, so that the field is already placed, filled and styled when it appears.
    manager->BeginEditing();
}

void EditWidget::LostFocus()
{
    EditManager* manager = EditManager::GetManager();
    // Only the widget the field edits for may end its editing.
    if (manager->GetDelegate() == this || mEditing)
        manager->EndEditing();
    mEditing = false;
    Widget::LostFocus();
}

bool EditWidget::ShouldChangeCharacters(int location, int length, const wchar_t* replacement)
{
    EditManager* manager = EditManager::GetManager();
    if (!replacement)
        replacement = L"";
    // Zero or a negative limit, such as the initial -1, means no limit. A length of 0 is a pure
    // insertion, which is refused once the field is full; deleting or replacing characters is
    // still let through to the checks below.
    if (mMaxChars > 0 && manager->GetTextLength() >= mMaxChars && length == 0)
        return false;

    // A range reaching past the text is clamped to it.
    const int oldLength = static_cast<int>(mText.size());
    // The location is limited first because the room left for the length depends on it. In
    // "hello", location 3 with length 10 becomes location 3 with length 2.
    location = std::clamp(location, 0, oldLength);
    length = std::clamp(length, 0, oldLength - location);

    EditListener* listener = mListener ? mListener : &gDefaultEditListener;
    std::wstring previous = mText;
    std::wstring inserted(replacement);
    // The new text is stored before the listener is asked, so a listener that looks at the widget
    // sees the proposal; a refusal puts the previous text back. Replacing 3 characters at 1 in
    // "hello" with "u" gives "huo".
    mText = previous.substr(0, static_cast<size_t>(location)) + inserted +
            previous.substr(static_cast<size_t>(location + length));

    for (wchar_t ch : inserted) {
        if (!listener->AllowChar(mId, ch)) {
            mText = previous;
            return false;
        }
    }
    // Asked once for the whole result, after the single characters. A deletion inserts nothing, so
    // this is the one question it meets.
    if (!listener->AllowText(mId, mText)) {
        mText = previous;
        return false;
    }
    MarkDirty();
    return true;
}

bool EditWidget::ShouldClear()
{
    EditListener* listener = mListener ? mListener : &gDefaultEditListener;
    bool clear = listener->ShouldClear();
    if (clear) {
        // Emptied here so that mText matches the field, which clears itself once this returns
        // true.
        mText.clear();
        MarkDirty();
    }
    return clear;
}

void EditWidget::EditingEnded()
{
    mEditing = false;
    // Copied into mText at once, because the returned buffer is shared and the next GetText call
    // overwrites it. It also brings GetText's length limit with it.
    mText = EditManager::GetManager()->GetText();
    if (mListener)
        mListener->EditWidgetText(mId, mText);
}

void EditWidget::Draw(Graphics* g)
{
    if (mEditing) {
        // The native field draws itself above the tree.
        if (mManager)
            DeferOverlay(kTextFieldOverlayPriority);
        return;
    }

    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);

    if (mFont) {
        // Font and text colour are set on a second Graphics made from g and freed at the end of
        // this block.
        std::unique_ptr<Graphics> text(g->Create());
        text->SetFont(mFont);
        text->SetColor(GetColor(2));
        // Centres the line's height and then goes down to the baseline: height 30, font height 20
        // and ascent 15 give 5 + 15 = 20.
        int baseline = (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent();
        text->DrawString(GetDisplayString(), 4, baseline);
    }

    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

void EditWidget::DrawOverlay(Graphics* g, int priority)
{
    // Editing may have ended between Draw's request and this call, so the flag is tested again.
    if (!mEditing || priority != kTextFieldOverlayPriority)
        return;
    // The field was placed by absolute position in GotFocus, so this widget's translation must not
    // be added a second time. Working on a copy leaves the caller's translation and clipping as
    // they were.
    Graphics screen(*g);
    screen.mTransX = 0;
    screen.mTransY = 0;
    screen.ClearClipRect();
    EditManager::GetManager()->DrawTextField(&screen);
}

} // namespace Tando
