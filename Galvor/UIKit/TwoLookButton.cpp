/*
 * Builds a GalvorButton whose frames are the two halves of one image, one above the other. The
 * button's size and its three source rectangles come from the same width and half height, so they
 * have to change together.
 */
#include "Galvor/UIKit/TwoLookButton.h"

#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

GalvorButton* MakeTwoLookButton(Image* image, int id, ButtonListener* listener, const std::wstring& label)
{
    GalvorButton* button = new GalvorButton(image, id, listener);
    button->mLabel = label;
    button->mButtonImage = image;
    button->mComponentImage = image;
    const int w = image != nullptr ? image->GetWidth() : 0;
    // An image 81 high gives frames of 40 and leaves the last row unused; a null image gives an
    // empty button.
    const int h = image != nullptr ? image->GetHeight() / 2 : 0;
    button->Resize(0, 0, w, h);
    button->mNormalRect = TRect<int>(0, 0, w, h);
    button->mOverRect = TRect<int>(0, 0, w, h);
    button->mDownRect = TRect<int>(0, h, w, h);
    // The caption needs a font to be drawn at all.
    if (Res().FONT_BUTTON != nullptr)
        button->SetFont(Res().FONT_BUTTON);
    button->SetColor(0, Color(255, 255, 255));
    button->SetColor(1, Color(255, 255, 255));
    button->mClickSound = Res().SOUND_BUTTON1;
    return button;
}

} // namespace Tando
