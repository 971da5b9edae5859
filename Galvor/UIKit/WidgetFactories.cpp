/*
 * Creates dialog widgets and gives them their images, fonts, colours, sounds and sizes. Where a
 * picture holds several frames, its size is divided by their number, and both the widget's size
 * and its source rectangles follow from the result. The functions build on each other: MakeButton
 * finishes with SetupButton, MakeRadioButton goes through MakeCheckbox2 to MakeCheckbox, and
 * DrawEditBox takes its frame from EditBoxRect. The factories return raw pointers and keep none of
 * them.
 */
#include "Galvor/UIKit/WidgetFactories.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/ButtonFontColor.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/GalvorListWidget.h"
#include "Galvor/UIKit/SimpleButton.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/EditWidget.h"

namespace Tando {

namespace {

// The platform text field's settings, passed through unchanged.
constexpr RETURN_KEY_TYPE RETURN_KEY_DONE = 9;
constexpr AUTO_CAPITALIZATION_TYPE AUTO_CAPITALIZE_WORDS = 1;

// A null image counts as 0 wide, so the factories can do their sums without a picture.
int ImageWidth(Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int ImageHeight(Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}

} // namespace

// The frames are cut from mComponentImage, so it has to be set before this call. Their order is
// normal, over, down: a vertical picture 90 high gives frames starting at 0, 30 and 60.
void SetupButton(DialogButton* button, bool horizontal)
{
    if (button == nullptr)
        return;
    const int w = ImageWidth(button->mComponentImage);
    const int h = ImageHeight(button->mComponentImage);
    if (horizontal) {
        const int cell = w / 3;
        button->mNormalRect = TRect<int>(0, 0, cell, h);
        button->mOverRect = TRect<int>(cell, 0, cell, h);
        button->mDownRect = TRect<int>(2 * cell, 0, cell, h);
    } else {
        const int cell = h / 3;
        button->mNormalRect = TRect<int>(0, 0, w, cell);
        button->mOverRect = TRect<int>(0, cell, w, cell);
        button->mDownRect = TRect<int>(0, 2 * cell, w, cell);
    }
    if (Res().FONT_BUTTON != nullptr)
        button->SetFont(Res().FONT_BUTTON);
    button->SetColor(0, Color(255, 255, 255));
    button->SetColor(1, Color(255, 255, 255));
}

GalvorButton* MakeButton(int id, ButtonListener* listener, const std::wstring& label, Image* image)
{
    if (image == nullptr)
        image = Res().IMAGE_DLG_BUTTON3;
    GalvorButton* button = new GalvorButton(image, id, listener);
    button->mLabel = label;
    // A third of the height, to match the vertical frames that SetupButton cuts.
    button->Resize(0, 0, ImageWidth(image), ImageHeight(image) / 3);
    button->mFontColor = BUTTON_FONT_COLOR_STANDARD;
    button->mClickSound = Res().SOUND_BUTTON1;
    SetupButton(button, false);
    return button;
}

GalvorButton* MakeEmbeddedButton(int id, ButtonListener* listener, Image* image, bool glow)
{
    const int w = ImageWidth(image);
    const int h = ImageHeight(image);
    const int columns = image != nullptr ? image->mColumns : 1;
    const int rows = image != nullptr ? image->mRows : 1;
    // Two frames are assumed, stacked unless the image has more than one column. A 200 by 80
    // picture gives cells of 200 by 40 with one column, and of 100 by 80 with two.
    int cellWidth = w;
    int cellHeight = h / 2;
    if (columns > 1) {
        cellWidth = w / 2;
        cellHeight = h;
    }
    const bool singleCell = columns <= 1 && rows <= 1;
    // A glowing button may have a picture with just one look, which is then used whole.
    if (glow && singleCell) {
        cellWidth = w;
        cellHeight = h;
    }

    GalvorButton* button = new GalvorButton(image, id, listener);
    button->Resize(0, 0, cellWidth, cellHeight);
    button->mFontColor = BUTTON_FONT_COLOR_NONE;
    button->mClickSound = Res().SOUND_BUTTON1;
    button->mNormalRect = TRect<int>(0, 0, cellWidth, cellHeight);
    button->mOverRect = TRect<int>(0, 0, cellWidth, cellHeight);
    // A cell as high as the picture means the frames lie side by side, so the pressed one is to
    // the right; otherwise it is below.
    if (cellHeight == h)
        button->mDownRect = TRect<int>(cellWidth, 0, cellWidth, cellHeight);
    else
        button->mDownRect = TRect<int>(0, cellHeight, cellWidth, cellHeight);
    if (glow) {
        button->mGlow = true;
        // A glowing button keeps its face when pressed. With a single-cell picture this is needed,
        // as the rectangle set above starts at x = w, past the picture's edge.
        button->mDownRect = button->mOverRect;
    }
    return button;
}

SimpleButton* MakeSimpleButton(int id, ButtonListener* listener, Image* image, int extraWidth, int extraHeight)
{
    SimpleButton* button = new SimpleButton(image, id, listener);
    // The extra size enlarges the button, not the picture, which SimpleButton centres: 20 extra on
    // a width of 40 puts it at x = 10.
    button->Resize(0, 0, ImageWidth(image) + extraWidth, ImageHeight(image) + extraHeight);
    return button;
}

GalvorCheckbox* MakeCheckbox(int id, CheckboxListener* listener, int style)
{
    Image* image = style == 0 ? Res().IMAGE_DLG_BUTTON1 : Res().IMAGE_DLG_BUTTON2;
    // A style 0 picture 160 high has cells of 40 starting at 0, 40, 80 and 120. The other styles
    // have no fourth look, so mCheckedHiliteRect is left alone for them.
    const int looks = style == 0 ? 4 : 3;
    const int w = ImageWidth(image);
    const int cell = ImageHeight(image) / looks;

    GalvorCheckbox* box = new GalvorCheckbox(image, image, id, listener);
    box->mUncheckedRect = TRect<int>(0, 0, w, cell);
    box->mUncheckedHiliteRect = TRect<int>(0, cell, w, cell);
    box->mCheckedRect = TRect<int>(0, 2 * cell, w, cell);
    if (style == 0)
        box->mCheckedHiliteRect = TRect<int>(0, 3 * cell, w, cell);
    box->mStyle = style;
    box->Resize(0, 0, w, cell);
    box->mClickSound = Res().SOUND_BUTTON2;
    return box;
}

GalvorCheckbox* MakeCheckbox2(int id, CheckboxListener* listener, const std::wstring& label, int style)
{
    GalvorCheckbox* box = MakeCheckbox(id, listener, style);
    box->mLabel = label;
    const int labelWidth = box->mFont != nullptr ? box->mFont->StringWidth(label) : 0;
    // Widens the box for its label and keeps the height of one cell: a label 100 wide gives 160 in
    // style 0 and 130 in the others.
    box->Resize(box->mX, box->mY, labelWidth + (style == 0 ? 60 : 30), box->mHeight);
    return box;
}

GalvorCheckbox* MakeRadioButton(int id, CheckboxListener* listener, const std::wstring& label, int style)
{
    GalvorCheckbox* box = MakeCheckbox2(id, listener, label, style);
    box->mRadio = true;
    return box;
}

void SetupEditWidget(EditWidget* field, bool compact)
{
    if (Res().FONT_PLAIN != nullptr)
        field->SetFont(Res().FONT_PLAIN);
    // Colours 0 and 1 have an alpha of 0, so they hide nothing drawn beneath the field.
    field->SetColor(0, Color(0, 0, 0, 0));
    field->SetColor(1, Color(0, 0, 0, 0));
    field->SetColor(2, Color(0, 0, 0));
    field->SetColor(3, Color(0, 0, 128));
    field->SetColor(4, Color(255, 255, 255));
    field->mReturnKeyType = RETURN_KEY_DONE;
    field->mAutoCapitalizationType = AUTO_CAPITALIZE_WORDS;
    int height = Tando::Layout().DIALOG_EDIT_ITEM_HEIGHT;
    if (!compact)
        height += Tando::Layout().DIALOG_SAVE_REPLAY_EDIT_EXT_CHAR_OFFSET_FIX;
    // Only the height is set here; the place and width stay as the owner chose them.
    field->Resize(field->mX, field->mY, field->mWidth, height);
}

EditWidget* CreateEditWidget(int id, EditListener* listener, bool compact)
{
    EditWidget* field = new EditWidget(id, listener);
    SetupEditWidget(field, compact);
    return field;
}

// The box is the field's rectangle moved left and up by the pads and made larger by its own width
// and height constants. A positive extraShift moves the box further up without changing its size.
TRect<int> EditBoxRect(const EditWidget* field, int extraShift)
{
    return TRect<int>(field->mX - Tando::Layout().DIALOG_EDIT_BOX_PAD_X,
                      field->mY - Tando::Layout().DIALOG_EDIT_BOX_PAD_Y -
                          Tando::Layout().DIALOG_SAVE_REPLAY_EDIT_EXT_CHAR_OFFSET_FIX - extraShift,
                      field->mWidth + Tando::Layout().DIALOG_EDIT_BOX_PAD_W,
                      field->mHeight + Tando::Layout().DIALOG_EDIT_BOX_PAD_H);
}

void DrawEditBox(Graphics* g, EditWidget* field, int extraShift)
{
    if (Res().IMAGE_DLG_TEXTBOX == nullptr)
        return;
    TRect<int> box = EditBoxRect(field, extraShift);
    // Takes out the translation that drawing adds again: with mTransX at 100, a box at 120 is
    // passed as 20 and lands at 120.
    box.mX = static_cast<int>(static_cast<float>(box.mX) - g->mTransX);
    box.mY = static_cast<int>(static_cast<float>(box.mY) - g->mTransY);
    g->DrawImageBox(box, Res().IMAGE_DLG_TEXTBOX);
}

GalvorListWidget* MakeListWidget(int id, ListListener* listener)
{
    GalvorListWidget* list = new GalvorListWidget(id, Res().FONT_OVERLOAD12OUTLINE, listener);
    // Five colours: a selected row keeps its own text colour.
    static const int LIST_COLORS[5][4] = {
        {0, 0, 0, 0}, {128, 0, 0, 255}, {255, 255, 80, 255}, {255, 255, 255, 255}, {0, 67, 244, 255},
    };
    // The count has to match the rows of the table above.
    list->SetColors(LIST_COLORS, 5);
    list->mFrame = false;
    // Replaces the font's height as the row height.
    list->mRowHeight = Tando::Layout().DIALOG_LIST_ITEM_HEIGHT;
    return list;
}

} // namespace Tando
