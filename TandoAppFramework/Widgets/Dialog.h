#pragma once

// The framework's message box: a framed panel with a header line, word-wrapped
// body text, an optional footer line and up to two buttons, which reports its
// answer by button id (1000 or 1001) to its dialog listener, by default the
// application. Its buttons are not its children: they join the widget manager
// as top-level widgets directly above the dialog, so a dialog is added to the
// manager itself and the buttons are placed in the manager's coordinates.
//
// The owner sets mLinesFont (and mHeaderFont when there is a header or a
// footer) before the dialog is drawn or measured.

#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/Insets.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <string>

namespace Tando {

class DialogButton;
class DialogListener;
class Font;
class Graphics;
class Image;

class Dialog : public Widget, public ButtonListener {
public:
    enum {
        ButtonsNone = 0,
        ButtonsYesNo = 1,
        ButtonsOkCancel = 2,
        ButtonsFooter = 3, // one button captioned with the footer text
    };
    enum {
        ButtonIdYes = 1000,
        ButtonIdNo = 1001,
    };
    static constexpr int kNoResult = 0x7FFFFFFF;

    DialogListener* mDialogListener; // not owned
    Image* mComponentImage;          // nine-part frame; null: the plain drawn frame
    DialogButton* mYesButton;        // owned; button 1000
    DialogButton* mNoButton;         // owned; button 1001
    std::wstring mHeader;
    std::wstring mFooter;
    std::wstring mLines;
    int mButtonMode;
    Font* mHeaderFont;      // owned copy
    Font* mLinesFont;       // owned copy
    int mTextAlign;         // body: -1 left, 0 centred, 1 right
    int mLineSpacingOffset; // added to the body font's line spacing
    int mButtonHeight;
    Insets mContentInsets;    // between the bounds and the frame box
    Insets mBackgroundInsets; // between the frame box and the content
    int mSpaceAfterHeader;
    bool mDragging;
    int mDragGrabX; // grab point inside the dialog while dragging
    int mDragGrabY;
    int mId;
    bool mIsModal;
    int mResult;            // answering button id; kNoResult until answered
    int mButtonHorzSpacing; // gap between the two buttons
    int mButtonSidePadding; // extra inset of the two-button row on each side

    // The defaults make a modeless dialog with id 0, no images, no text and no buttons.
    Dialog(Image* componentImage = nullptr, Image* buttonImage = nullptr, int id = 0, bool isModal = false,
           const std::wstring& header = std::wstring(), const std::wstring& lines = std::wstring(),
           const std::wstring& footer = std::wstring(), int buttonMode = ButtonsNone);
    ~Dialog() override;

    void AddedToManager(WidgetManager* manager) override;
    // May run more than once for one removal.
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    void SetColor(int index, const Color& color) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // Each button keeps its own copy.
    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal();

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonDownTick(int id) override;

    // Fonts are the owner's to set; nothing is loaded here.
    void EnsureFonts();
};

} // namespace Tando
