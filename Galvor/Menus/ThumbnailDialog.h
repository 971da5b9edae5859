#pragma once

// The details card a picker opens over itself when a thumbnail is tapped: its
// face (title, framed thumbnail, details, PLAY and BACK) is rendered off
// screen, then the card flips open out of the thumbnail while the screen
// behind darkens, and flips back into it on BACK. Subclasses draw the face in
// DrawContent. Main thread only.

#include "Galvor/Effects/ImageFlipper.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Base/TRect.h"

namespace Tando {

class GalvorButton;
class Graphics;
class MemoryImage;
class ThumbnailDialogListener;

class ThumbnailDialog : public GalvorDialog {
public:
    static constexpr int PLAY_ID = 1000;
    static constexpr int BACK_ID = 1001;
    static constexpr int FLIP_TICKS = 25;
    static constexpr int VEIL_ALPHA = 130;

    ThumbnailDialogListener* mListener; // not owned
    TRect<int> mThumbRect;
    TRect<int> mContentRect;
    TRect<int> mCardRect;
    int mCaptionWidth = 0;
    // Not copied: the owner keeps the text alive while the card shows it.
    const wchar_t* mCaption = L"";
    GalvorButton* mPlayButton; // child; hidden while a flip runs
    GalvorButton* mBackButton; // child; hidden while a flip runs
    ImageFlipper mFlipper;
    MemoryImage* mPicture = nullptr; // the face; owned; made on the first Show

    ThumbnailDialog(int id, ThumbnailDialogListener* listener);
    ~ThumbnailDialog() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;
    // The face: panel, frame and title; subclasses draw on after it.
    virtual void DrawContent(Graphics* g);

    // The owner adds the card to the widget manager and sizes it first.
    void Show();
    void Hide();
    bool IsAnimating() const;
    // Black over the screen behind: clear to 130 while opening, back while
    // closing.
    int GetVeilAlpha() const;
    // Renders the face into the picture and returns it.
    MemoryImage* GetPicture();
    void DrawThumbFrame(Graphics* g);
    void SetCaption(const wchar_t* text);
};

} // namespace Tando
