#pragma once

// A push button drawn from one image holding two frames, the plain face and
// the lit face. Untouched, the lit face pulses over the plain one (two
// seconds a cycle); held, the lit face shows alone, and the pulse starts
// again from dark after the press. Main thread only.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/ButtonWidget.h"

namespace Tando {

class ButtonListener;
class Graphics;
class Image;

class GameButton : public ButtonWidget {
public:
    static constexpr float GLOW_STEP = 0.009f;
    static constexpr float GLOW_MAX = 0.9f;

    Image* mImage; // not owned
    bool mStacked; // frames one above the other, else side by side
    TRect<int> mPlainRect;
    TRect<int> mLitRect;
    int mUpdateCnt = 0;
    float mGlow = 0.0f; // opacity of the lit face over the plain one
    bool mRising = true;

    // The owner sizes the button to one frame.
    GameButton(Image* image, int id, ButtonListener* listener, bool stacked);
    ~GameButton() override;

    void Update() override;
    void Draw(Graphics* g) override;
};

} // namespace Tando
