#include "Galvor/UIKit/GalvorScrollWidget.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

GalvorScrollWidget::GalvorScrollWidget()
{
    EnableIndicators(Res().IMAGE_DLG_SCROLL_INDICATOR);
}

GalvorScrollWidget::~GalvorScrollWidget() = default;

void GalvorScrollWidget::Draw(Graphics* g)
{
    const Color color = g->GetColor();
    ScrollWidget::Draw(g);
    g->SetColor(color);
    if (mManager != nullptr)
        DeferOverlay(0);
}

void GalvorScrollWidget::DrawOverlay(Graphics* g)
{
    const TRect<int> savedClip = g->mClipRect;
    const Color savedColor = g->GetColor();
    const bool savedColorize = g->GetColorizeImages();

    // The overlay pass translates by this view's place in its holder only;
    // the holder's own place puts the shadows on the view's real edges, and
    // the clip follows them so the rows past the edges are cut.
    const int holderX = mParent != nullptr ? mParent->mX : 0;
    const int holderY = mParent != nullptr ? mParent->mY : 0;
    g->SetClipRect(holderX, holderY, mWidth, mHeight);
    g->SetColorizeImages(true);
    g->SetColor(Color(mShadowTint));
    if (mDrawTopShadow && Res().IMAGE_DLG_SCROLLSHADOW_TOP != nullptr) {
        const int h = Res().IMAGE_DLG_SCROLLSHADOW_TOP->GetHeight();
        g->DrawImage(Res().IMAGE_DLG_SCROLLSHADOW_TOP, holderX,
                     holderY - Tando::Layout().GALVOR_SCROLL_WIDGET_CORNER_ALPHA_OFFSET_Y, mWidth, h);
    }
    if (mDrawBottomShadow && Res().IMAGE_DLG_SCROLLSHADOW_BOTTOM != nullptr) {
        const int h = Res().IMAGE_DLG_SCROLLSHADOW_BOTTOM->GetHeight();
        g->DrawImage(Res().IMAGE_DLG_SCROLLSHADOW_BOTTOM, holderX,
                     holderY + mHeight + Tando::Layout().GALVOR_SCROLL_WIDGET_CORNER_ALPHA_OFFSET_Y - h, mWidth, h);
    }
    g->SetColorizeImages(savedColorize);
    g->SetColor(savedColor);
    g->mClipRect = savedClip;
}

} // namespace Tando
