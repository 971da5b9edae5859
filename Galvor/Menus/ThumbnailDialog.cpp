/*
 * Lays out a two-button card centred on the screen and switches between two ways of drawing it: a
 * flip of a prepared bitmap while it opens or closes, and live drawing once it stands open. Resize
 * has to run before Show, because Show renders the face at the card rectangle's size. From then on
 * Update drives the card: it advances the flipper and, when a flip ends, either reveals the
 * buttons or tells the listener that the card has closed. The flipper's percentage and direction
 * are the state that Update, Draw and the veil share.
 */
#include "Galvor/Menus/ThumbnailDialog.h"

#include <algorithm>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/ThumbnailDialogListener.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// Fixed margins of the card inside the screen.
constexpr int CARD_INSET_X = 58;
constexpr int CARD_INSET_Y = 25;
const Color PANEL_COLOR(20, 24, 50);
const Color CAPTION_COLOR(57, 165, 66);

std::wstring ThumbnailText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

// Each button takes its own image's size: its top half at rest, its bottom
// half pressed. The blue one's size for both would cut the orange image,
// which is wider and of another height.
GalvorButton* MakeCardButton(Image* image, int id, ButtonListener* listener, const std::wstring& label)
{
    GalvorButton* button = new GalvorButton(image, id, listener);
    button->mButtonImage = image;
    button->mOverImage = image;
    button->mDownImage = image;
    button->mLabel = label;
    if (Res().FONT_BUTTON != nullptr)
        button->SetFont(Res().FONT_BUTTON);
    button->SetColor(0, Color::White);
    button->SetColor(1, Color::White);
    button->mFontColor = BUTTON_FONT_COLOR_STANDARD;
    button->mClickSound = Res().SOUND_BUTTON1;
    // Without an image the button gets no size. Halving is in whole pixels, so an image 81 high
    // gives two halves of 40 and its last row is left out.
    const int width = image != nullptr ? image->GetWidth() : 0;
    const int half = image != nullptr ? image->GetHeight() / 2 : 0;
    button->Resize(0, 0, width, half);
    button->mNormalRect = TRect<int>(0, 0, width, half);
    button->mOverRect = TRect<int>(0, 0, width, half);
    button->mDownRect = TRect<int>(0, half, width, half);
    // Update reveals the button once the opening flip has ended.
    button->mVisible = false;
    return button;
}

} // namespace

ThumbnailDialog::ThumbnailDialog(int id, ThumbnailDialogListener* listener)
    : GalvorDialog(id, true, L"", L"", L"", ButtonsNone),
      mListener(listener)
{
    mPlayButton = MakeCardButton(Res().IMAGE_MM_BUTTON_BLUE, PLAY_ID, this, ThumbnailText(1011, L"PLAY"));
    mBackButton = MakeCardButton(Res().IMAGE_BUTTON_ORANGE, BACK_ID, this, ThumbnailText(1010, L"BACK"));
    AddWidget(mPlayButton);
    AddWidget(mBackButton);
}

ThumbnailDialog::~ThumbnailDialog()
{
    RemoveAllWidgets(true, false);
    // The picture is not a child widget, so it needs its own delete. It is still null if the card
    // was never shown, which delete accepts.
    delete mPicture;
}

void ThumbnailDialog::Resize(int x, int y, int width, int height)
{
    // The card is the dialog's frame; the rest of the widget is the veil
    // over the screen behind. Its face ends a margin below its buttons: as
    // tall as the screen it was mostly empty, and the picker's title showed
    // as a strip above it. It stands centred on the screen.
    const int buttonH = std::max(mPlayButton->mHeight, mBackButton->mHeight);
    // Measured as if the card began at CARD_INSET_Y. With a screen height of 480, the button
    // position at 300, buttons 50 high and an inflate offset of 10, faceBottom is 385, cardH 360,
    // cardY 60 and shift 35. The buttons then run from 335 to 385 and the card ends at 420.
    const int faceBottom =
        Tando::Layout().THUMBNAIL_DIALOG_BUTTON_Y + buttonH + Tando::Layout().INFLATE_OFFSET + CARD_INSET_Y;
    // On a low screen the card is cut to what the two insets leave, and to zero if they leave
    // nothing.
    const int cardH = std::clamp(faceBottom - CARD_INSET_Y, 0, std::max(0, height - 2 * CARD_INSET_Y));
    const int cardY = (height - cardH) / 2;
    // The layout's button position assumes a card at CARD_INSET_Y, so both buttons must move by
    // the same amount as the card.
    const int shift = cardY - CARD_INSET_Y;
    mContentInsets = Insets(CARD_INSET_X, cardY, CARD_INSET_X, height - cardY - cardH);
    GalvorDialog::Resize(x, y, width, height);
    mCardRect = TRect<int>(CARD_INSET_X, cardY, width - 2 * CARD_INSET_X, cardH);
    Image* cell = Res().IMAGE_LS_THUMBNAILS_ZINDLE;
    const int cellW = cell != nullptr ? cell->GetCelWidth() : 0;
    const int cellH = cell != nullptr ? cell->GetCelHeight() : 0;
    const int captionH = Res().FONT_OVERLOAD16 != nullptr ? Res().FONT_OVERLOAD16->GetHeight() : 0;
    // Everything here hangs on mCardRect, and mContentRect below hangs on this rectangle, so the
    // three must be set in this order.
    mThumbRect = TRect<int>(
        mCardRect.mX + Tando::Layout().THUMBNAIL_DIALOG_INSET_X - Tando::Layout().IPAD_THUMB_FRAME_OFFSET_X,
        mCardRect.mY + captionH + Tando::Layout().THUMBNAIL_DIALOG_INSET_Y +
            Tando::Layout().THUMBNAIL_DIALOG_RECT_OFFSET_Y,
        cellW - Tando::Layout().IPAD_THUMB_FRAME_OFFSET_W, cellH - Tando::Layout().IPAD_THUMB_FRAME_OFFSET_H);
    const int contentX = mThumbRect.mX + mThumbRect.mWidth + Tando::Layout().THUMBNAIL_DIALOG_CONTENT_X;
    const int cardRight = mCardRect.mX + mCardRect.mWidth;
    // The details fill what is left to the right of the thumbnail, with the same gap before them
    // as between them and the card's edge.
    mContentRect = TRect<int>(contentX, mThumbRect.mY,
                              cardRight - Tando::Layout().THUMBNAIL_DIALOG_CONTENT_X - contentX, mThumbRect.mHeight);
    mPlayButton->Resize(cardRight - mPlayButton->mWidth - Tando::Layout().THUMBNAIL_DIALOG_BUTTON_INSET_X,
                        Tando::Layout().THUMBNAIL_DIALOG_BUTTON_Y + shift, mPlayButton->mWidth, mPlayButton->mHeight);
    mBackButton->Resize(mCardRect.mX + Tando::Layout().THUMBNAIL_DIALOG_BUTTON_INSET_X,
                        Tando::Layout().THUMBNAIL_DIALOG_BUTTON_Y + shift, mBackButton->mWidth, mBackButton->mHeight);
}

void ThumbnailDialog::SetCaption(const wchar_t* text)
{
    // The width is measured here and reused at each draw, so a changed text needs another call
    // even if it sits at the same address.
    mCaption = text != nullptr ? text : L"";
    mCaptionWidth = Res().FONT_OVERLOAD16 != nullptr ? Res().FONT_OVERLOAD16->StringWidth(mCaption) : 0;
}

bool ThumbnailDialog::IsAnimating() const
{
    return mFlipper.GetPercentComplete() != 100.0f;
}

MemoryImage* ThumbnailDialog::GetPicture()
{
    if (mPicture == nullptr) {
        // The bitmap keeps the size the card has at the first call; later calls clear it and draw
        // the new face into it.
        mPicture = new MemoryImage();
        mPicture->Create(mCardRect.mWidth, mCardRect.mHeight, PIXEL_FORMAT_RGBA8888);
    }
    mPicture->Clear();
    Graphics g(mPicture);
    // DrawContent works in dialog coordinates. Moving the origin puts the card's top left corner
    // at pixel (0, 0) of the bitmap, so one routine serves both the bitmap and the screen.
    g.Translate(-mCardRect.mX, -mCardRect.mY);
    DrawContent(&g);
    return mPicture;
}

void ThumbnailDialog::Show()
{
    Image* thumb = nullptr;
    TRect<int> thumbRect;
    if (mListener != nullptr)
        mListener->GetThumbnailInfo(&thumb, &thumbRect);
    // Whatever DrawContent reads must be set before this point, because the flip shows this
    // rendering and not later changes. Without a listener the flip starts from a null image.
    MemoryImage* face = GetPicture();
    mFlipper.StartFlip(thumb, thumbRect, face, mCardRect, ImageFlipper::FLIP_FORWARD, FLIP_TICKS);
}

void ThumbnailDialog::Hide()
{
    Image* thumb = nullptr;
    TRect<int> thumbRect;
    if (mListener != nullptr)
        mListener->GetThumbnailInfo(&thumb, &thumbRect);
    // Hidden at once, before the closing flip; Update shows them again only after a forward one.
    mPlayButton->mVisible = false;
    mBackButton->mVisible = false;
    // The face as it was at Show: it is not rendered again.
    mFlipper.StartFlip(mPicture, mCardRect, thumb, thumbRect, ImageFlipper::FLIP_REVERSED, FLIP_TICKS);
}

void ThumbnailDialog::Update()
{
    // The card flips instead of sliding: the game dialog's slide is left out.
    Dialog::Update();
    mFlipper.Update();
    if (mFlipper.GetPercentComplete() != 100.0f)
        return;
    // The listener is expected to take the card out of the widget manager here: while the card
    // stays there, Closed is called again on each further update.
    if (mFlipper.mDirection == ImageFlipper::FLIP_REVERSED) {
        if (mListener != nullptr)
            mListener->Closed();
        return;
    }
    // Said once a flip, when the buttons first take taps.
    if (!mPlayButton->mVisible)
        Log(LogLevel::Debug, "Menus", "Details card open");
    mPlayButton->mVisible = true;
    mBackButton->mVisible = true;
}

int ThumbnailDialog::GetVeilAlpha() const
{
    // At 25 percent this gives 32, the fraction being dropped: the veil is 32 while opening and
    // 130 - 32 = 98 while closing.
    const int veil = static_cast<int>(mFlipper.GetPercentComplete() / 100.0f * VEIL_ALPHA);
    return mFlipper.mDirection == ImageFlipper::FLIP_REVERSED ? VEIL_ALPHA - veil : veil;
}

void ThumbnailDialog::Draw(Graphics* g)
{
    if (mDimScreen) {
        g->SetColor(Color(0, 0, 0, GetVeilAlpha()));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    // Once open, the face is drawn afresh each time, so a subclass can animate it, which the
    // bitmap could not show.
    if (mFlipper.GetPercentComplete() == 100.0f)
        DrawContent(g);
    else
        mFlipper.Draw(g);
}

void ThumbnailDialog::DrawContent(Graphics* g)
{
    g->SetColor(PANEL_COLOR);
    g->FillRect(mCardRect.mX + Tando::Layout().INFLATE_OFFSET, mCardRect.mY + Tando::Layout().INFLATE_OFFSET,
                mCardRect.mWidth - 2 * Tando::Layout().INFLATE_OFFSET,
                mCardRect.mHeight - 2 * Tando::Layout().INFLATE_OFFSET);
    g->SetColor(Color::White);
    MyDrawImageBox(g, mCardRect, Res().IMAGE_DLG_SELECTORFRAME);
    if (Res().FONT_OVERLOAD16 == nullptr)
        return;
    g->SetColor(CAPTION_COLOR);
    g->SetFont(Res().FONT_OVERLOAD16);
    // Centred on the whole dialog, which is also the card's centre because its side insets are
    // equal. A title 200 wide in a dialog 960 wide starts at 480 - 100 = 380.
    g->DrawString(mCaption, mWidth / 2 - mCaptionWidth / 2,
                  mThumbRect.mY - Res().FONT_OVERLOAD16->GetMaxCharHeight() / 2);
}

void ThumbnailDialog::DrawThumbFrame(Graphics* g)
{
    const TRect<int>& r = mThumbRect;
    // The corner pieces take the panel's colour and cover the picture's corners, so this has to
    // run after the picture is drawn. Tinting goes off again before the frame, which keeps its own
    // colours. The panel colour stays set on return.
    g->SetColorizeImages(true);
    g->SetColor(PANEL_COLOR);
    if (Res().IMAGE_DLG_THUMBCORNER_TL != nullptr)
        g->DrawImage(Res().IMAGE_DLG_THUMBCORNER_TL, r.mX, r.mY);
    if (Res().IMAGE_DLG_THUMBCORNER_TR != nullptr)
        g->DrawImage(Res().IMAGE_DLG_THUMBCORNER_TR, r.mX + r.mWidth - Res().IMAGE_DLG_THUMBCORNER_TR->GetWidth(),
                     r.mY);
    if (Res().IMAGE_DLG_THUMBCORNER_BL != nullptr)
        g->DrawImage(Res().IMAGE_DLG_THUMBCORNER_BL, r.mX,
                     r.mY + r.mHeight - Res().IMAGE_DLG_THUMBCORNER_BL->GetHeight());
    if (Res().IMAGE_DLG_THUMBCORNER_BR != nullptr)
        g->DrawImage(Res().IMAGE_DLG_THUMBCORNER_BR, r.mX + r.mWidth - Res().IMAGE_DLG_THUMBCORNER_BR->GetWidth(),
                     r.mY + r.mHeight - Res().IMAGE_DLG_THUMBCORNER_BR->GetHeight());
    g->SetColorizeImages(false);
    if (Res().IMAGE_DLG_THUMBFRAME != nullptr)
        g->DrawImage(Res().IMAGE_DLG_THUMBFRAME, r.mX, r.mY);
}

void ThumbnailDialog::ButtonDepress(int id)
{
    // PLAY leaves the card as it is and lets the listener decide what happens to it; any other id
    // closes it.
    if (id == PLAY_ID) {
        if (mListener != nullptr)
            mListener->PlayPressed();
        return;
    }
    Hide();
}

} // namespace Tando
