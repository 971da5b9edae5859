/*
 * Shows a button from two equal frames of one image, cut as rectangles in the constructor. Update
 * moves mGlow up and down between 0 and GLOW_MAX, and Draw uses it as the opacity of the lit frame
 * over the plain one, or draws the lit frame alone while the button is down.
 */
#include "Galvor/UIKit/GameButton.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

GameButton::GameButton(Image* image, int id, ButtonListener* listener, bool stacked)
    : ButtonWidget(id, listener),
      mImage(image),
      mStacked(stacked)
{
    const int w = image != nullptr ? image->GetWidth() : 0;
    const int h = image != nullptr ? image->GetHeight() : 0;
    if (stacked) {
        mPlainRect = TRect<int>(0, 0, w, h / 2);
        mLitRect = TRect<int>(0, h / 2, w, h / 2);
    } else {
        mPlainRect = TRect<int>(0, 0, w / 2, h);
        mLitRect = TRect<int>(w / 2, 0, w / 2, h);
    }
    mShowFinger = true;
}

GameButton::~GameButton()
{
    mImage = nullptr;
}

void GameButton::Update()
{
    ButtonWidget::Update();
    ++mUpdateCnt;
    if (IsButtonDown()) {
        mGlow = 0.0f;
        mRising = true;
    } else if (mRising) {
        // At 0.009 a step the climb to 0.9 takes about 100 updates, and the fall as many.
        mGlow += GLOW_STEP;
        if (mGlow >= GLOW_MAX) {
            mGlow = GLOW_MAX;
            mRising = false;
        }
    } else {
        mGlow -= GLOW_STEP;
        if (mGlow <= 0.0f) {
            mGlow = 0.0f;
            mRising = true;
        }
    }
}

void GameButton::Draw(Graphics* g)
{
    if (mImage == nullptr)
        return;
    if (IsButtonDown()) {
        g->DrawImage(mImage, 0, 0, mLitRect);
        return;
    }
    const Color savedColor = g->GetColor();
    const bool savedColorize = g->GetColorizeImages();
    g->DrawImage(mImage, 0, 0, mPlainRect);
    g->SetColorizeImages(true);
    // At the peak 0.9 * 255 is cut to 229, so the plain face still shows through a little.
    g->SetColor(Color(255, 255, 255, static_cast<int>(mGlow * 255)));
    g->DrawImage(mImage, 0, 0, mLitRect);
    g->SetColorizeImages(savedColorize);
    g->SetColor(savedColor);
}

} // namespace Tando
