#pragma once

// A speech balloon for the Quorls trophy room: a nine-part frame with an
// optional pointer on one side and word-wrapped text inside, composed once
// into an off-screen image and drawn with appear and hide animations (fade,
// scale about the centre, vertical slide). The owner places it by the tip of
// its pointer, shows and hides it with optional delays, lets it expire, and
// updates and draws it each tick. Not a widget. Main thread only.

#include "Galvor/Effects/CurvedVal.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"

#include <string>

namespace Tando {

class Font;
class Graphics;
class Image;
class MemoryImage;

class SpeechBubble {
public:
    enum EState { STATE_HIDDEN = 0, STATE_APPEARING = 1, STATE_SHOWN = 2, STATE_HIDING = 3 };
    enum EArrowPlacement {
        ARROW_NONE = 0,
        ARROW_LEFT_TOP = 1,
        ARROW_LEFT_BOTTOM = 2,
        ARROW_RIGHT_TOP = 3,
        ARROW_RIGHT_BOTTOM = 4,
        ARROW_TOP_LEFT = 5,
        ARROW_TOP_RIGHT = 6,
        ARROW_BOTTOM_LEFT = 7,
        ARROW_BOTTOM_RIGHT = 8,
        ARROW_KEEP = 9, // Move only: keep the current placement
    };
    // Indexes of the frame images.
    enum {
        FRAME_BR = 0,
        FRAME_BL,
        FRAME_B,
        FRAME_TL,
        FRAME_T,
        FRAME_TR,
        FRAME_L,
        FRAME_R,
        FRAME_C,
        FRAME_BP,
        FRAME_LP,
        FRAME_RP,
        FRAME_TP,
        FRAME_COUNT
    };

    SpeechBubble();
    ~SpeechBubble();
    SpeechBubble(const SpeechBubble&) = delete;
    SpeechBubble& operator=(const SpeechBubble&) = delete;

    void SetText(const std::wstring& text, Font& font, const Color& colour);
    void SetFontPadding(int x, int y);
    void SetTextMaxWidth(int width);
    void SetFontJustification(int justification);
    void SetMinTextHeight(int height);
    void SetArrowPlacement(EArrowPlacement placement, int offsetX, int offsetY);
    // Puts the pointer's tip at (x, y).
    void Move(int x, int y, EArrowPlacement placement, int offsetX, int offsetY);
    // The frame on screen, without the pointer.
    TRect<int> GetExtents();
    bool Show(int delay);
    bool Hide(int delay);
    bool IsHidden() const { return mState == STATE_HIDDEN; }
    bool IsStatePending() const { return mPendingTicks > 0; }
    void SetExpireTime(int ticks) { mExpireTicks = ticks; }
    void Update();
    void Draw(Graphics* g, int offsetX, int offsetY);
    void RefreshImage();

    CurvedVal mAppearAlpha, mAppearScale, mAppearOffset;
    CurvedVal mHideAlpha, mHideScale, mHideOffset;
    Image* mFrame[FRAME_COUNT]; // borrowed resource images
    float mAttachX = 0.0f, mAttachY = 0.0f;
    EArrowPlacement mArrowPlacement = ARROW_NONE;
    MemoryImage* mImage = nullptr; // owned
    bool mDirty = false;
    int mExpireTicks = -1;
    EState mPendingState = STATE_HIDDEN;
    int mPendingTicks = 0;
    int mTextWidth = 0, mTextHeight = 0;
    int mMinTextHeight = 0;
    int mTextMaxWidth = 200;
    int mArrowOffsetX = 0, mArrowOffsetY = 0;
    int mJustification = -1;
    int mX = 0, mY = 0;
    EState mState = STATE_HIDDEN;
    std::wstring mText;
    int mLineSpacing = 0;
    Font* mFont = nullptr; // borrowed
    Color mTextColour;
    int mPadX = -5, mPadY = -5;

private:
    void refreshTextBounds();
    void ensureMins();
    void refreshAttachPoint();
    void setState(EState state, int delay);
    int ImgW(int index) const;
    int ImgH(int index) const;
};

} // namespace Tando
