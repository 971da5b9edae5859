#pragma once

// The full-screen prompt asking the player to rate the game: a character
// with a speech bubble, a title, a text and three answers. Each answer goes
// to the launch tracker, which remembers it; no store page opens here.

#include <string>

#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Base/TRect.h"

namespace Tando {

class ScreenApp;
class GalvorButton;

class RateViewController : public GalvorDialog {
public:
    static constexpr int DIALOG_ID = DIALOG_RATE;
    enum { RATE_NOW_ID = 0, RATE_LATER_ID = 1, NO_THANKS_ID = 2 };

    explicit RateViewController(ScreenApp* app);
    ~RateViewController() override;

    RateViewController(const RateViewController&) = delete;
    RateViewController& operator=(const RateViewController&) = delete;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int w, int h) override;
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;

    ScreenApp* mApp;
    std::wstring mBodyText;
    TRect<int> mTextRect;
    TRect<int> mBoxRect;
    float mOverlayAlpha = 0.0f;  // of the dark cover, up to 100
    float mOverlayFading = 1.0f; // non-zero while the cover fades in
    GalvorButton* mRateNowButton;
    GalvorButton* mRateLaterButton;
    GalvorButton* mNoThanksButton;

private:
    void Close();
};

} // namespace Tando
