/*
 * Composes frame pictures, a pointer and wrapped text into one image, then animates that image in
 * and out. The setters recompute the text size and the attach point, the spot on the pointer that
 * Move lays on the owner's coordinates, and mark the image dirty. The next Update rebuilds it,
 * counts down delays and expiry and advances the curves, while Draw only scales, shifts and fades
 * the finished image. The states run from hidden through appearing, shown and hiding back to
 * hidden. A rebuild can still change mY and the attach point, so the position is settled only
 * after that Update.
 */
#include "Galvor/Results/SpeechBubble.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Text/Font.h"

#include <algorithm>
#include <memory>

namespace Tando {

namespace {

// A quarter second in, a fifth of a second out; the bubble pops up a little
// from below and sinks as it fades.
const char* const APPEAR_ALPHA = "b#0,1,0.01,0.25,#         ~~";
const char* const APPEAR_SCALE = "b#0.6,1,0.01,0.25,#    ~c    ~~";
const char* const APPEAR_OFFSET = "b#12,0,0.01,0.25,#         ~~";
const char* const HIDE_ALPHA = "b#1,0,0.01,0.2,#         ~~";
const char* const HIDE_SCALE = "b#1,0.8,0.01,0.2,#         ~~";
const char* const HIDE_OFFSET = "b#0,8,0.01,0.2,#         ~~";

} // namespace

// The pictures must stand in the order of the FRAME_ indexes, since the rest of the class picks
// them from mFrame by those.
SpeechBubble::SpeechBubble()
    : mFrame{Res().IMAGE_TR_QUORLS_SPEECH_BR, Res().IMAGE_TR_QUORLS_SPEECH_BL, Res().IMAGE_TR_QUORLS_SPEECH_B,
             Res().IMAGE_TR_QUORLS_SPEECH_TL, Res().IMAGE_TR_QUORLS_SPEECH_T,  Res().IMAGE_TR_QUORLS_SPEECH_TR,
             Res().IMAGE_TR_QUORLS_SPEECH_L,  Res().IMAGE_TR_QUORLS_SPEECH_R,  Res().IMAGE_TR_QUORLS_SPEECH_C,
             Res().IMAGE_TR_QUORLS_SPEECH_BP, Res().IMAGE_TR_QUORLS_SPEECH_LP, Res().IMAGE_TR_QUORLS_SPEECH_RP,
             Res().IMAGE_TR_QUORLS_SPEECH_TP},
      mTextColour(Color::White)
{
    mAppearAlpha.SetCurve(APPEAR_ALPHA);
    mAppearScale.SetCurve(APPEAR_SCALE);
    mAppearOffset.SetCurve(APPEAR_OFFSET);
    mHideAlpha.SetCurve(HIDE_ALPHA);
    mHideScale.SetCurve(HIDE_SCALE);
    mHideOffset.SetCurve(HIDE_OFFSET);
    // Taken from FONT_STAGE whatever font SetText receives. Measuring and writing both use this
    // value, so the measured height fits the written lines.
    mLineSpacing = Res().FONT_STAGE != nullptr ? Res().FONT_STAGE->GetMaxCharHeight() : 0;
}

SpeechBubble::~SpeechBubble()
{
    delete mImage;
}

int SpeechBubble::ImgW(int index) const
{
    // A missing picture counts as size 0, so the layout sums still work without it.
    return mFrame[index] != nullptr ? mFrame[index]->GetWidth() : 0;
}

int SpeechBubble::ImgH(int index) const
{
    return mFrame[index] != nullptr ? mFrame[index]->GetHeight() : 0;
}

void SpeechBubble::SetText(const std::wstring& text, Font& font, const Color& colour)
{
    mText = text;
    // Only the address is kept, so the font must outlive its use by this bubble.
    mFont = &font;
    mTextColour = colour;
    refreshTextBounds();
}

void SpeechBubble::SetFontPadding(int x, int y)
{
    mPadX = x;
    mPadY = y;
    refreshTextBounds();
}

void SpeechBubble::SetTextMaxWidth(int width)
{
    mTextMaxWidth = width;
    refreshTextBounds();
}

void SpeechBubble::SetFontJustification(int justification)
{
    mJustification = justification;
    refreshTextBounds();
}

void SpeechBubble::SetMinTextHeight(int height)
{
    mMinTextHeight = height;
    refreshTextBounds();
}

void SpeechBubble::refreshTextBounds()
{
    // With an empty text the last width and height stay, and only the attach point is worked out
    // again.
    if (!mText.empty()) {
        // The bubble is always as wide as allowed; only its height follows the text.
        mTextWidth = mTextMaxWidth;
        int height = 0;
        if (mFont != nullptr) {
            Graphics measure;
            measure.SetFont(mFont);
            // Padding comes off both sides before wrapping and is added back to the height: with a
            // maximum width of 200, padding 10 and 5 and a text that wraps to 40 high, the text
            // area is 200 by 50.
            height = measure.GetWordWrappedHeight(mTextWidth - 2 * mPadX, mText, mLineSpacing, nullptr, -1);
        }
        mTextHeight = height + 2 * mPadY;
    }
    refreshAttachPoint();
}

// Only enlarges: the text area is at least as wide as the centre picture and as high as the set
// minimum.
void SpeechBubble::ensureMins()
{
    mTextWidth = std::max(mTextWidth, ImgW(FRAME_C));
    mTextHeight = std::max(mTextHeight, mMinTextHeight);
}

// Finds the attach point relative to the bubble's top left corner, not counting the room a left or
// top pointer adds to the image. mX and mY are left alone, so a bubble already placed needs
// another Move to bring its tip back to the owner's point.
void SpeechBubble::refreshAttachPoint()
{
    ensureMins();
    const int W = mTextWidth;
    const int H = mTextHeight;
    float x = 0.0f, y = 0.0f;
    switch (mArrowPlacement) {
    case ARROW_LEFT_TOP:
        x = Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_LEFT_X;
        // The point is the pointer's bottom edge: with a corner 20 high, a pointer 30 high and a
        // layout offset of 10, y is 60, and RefreshImage draws the pointer from 30 to 60.
        y = ImgH(FRAME_TL) + ImgH(FRAME_LP) + Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_LEFT_Y;
        break;
    case ARROW_LEFT_BOTTOM:
        x = Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_LEFT_X;
        y = H + ImgH(FRAME_TL) + ImgH(FRAME_LP) - Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_LEFT_Y;
        break;
    case ARROW_RIGHT_TOP:
        x = ImgW(FRAME_L) + ImgW(FRAME_RP) + W + Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_RIGHT_X;
        y = ImgH(FRAME_TL) + ImgH(FRAME_TR) + Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_RIGHT_Y;
        break;
    case ARROW_RIGHT_BOTTOM:
        x = ImgW(FRAME_L) + ImgW(FRAME_RP) + W + Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_RIGHT_X;
        y = H + ImgH(FRAME_TL) + ImgH(FRAME_TR) - Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_RIGHT_Y;
        break;
    case ARROW_TOP_LEFT:
        x = ImgW(FRAME_TL) - ImgW(FRAME_TP) + Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X;
        y = Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y;
        break;
    case ARROW_TOP_RIGHT:
        x = ImgW(FRAME_TL) - ImgW(FRAME_TP) + W - Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X;
        y = Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y;
        break;
    case ARROW_BOTTOM_LEFT:
        x = ImgW(FRAME_BL) - ImgW(FRAME_BP) + Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X;
        y = ImgH(FRAME_TL) + ImgH(FRAME_BP) + H - Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y;
        break;
    case ARROW_BOTTOM_RIGHT:
        x = ImgW(FRAME_BL) - ImgW(FRAME_BP) + W - Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X;
        y = ImgH(FRAME_TL) + ImgH(FRAME_BP) + H - Tando::Layout().PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y;
        break;
    default: break;
    }
    mAttachX = x + static_cast<float>(mArrowOffsetX);
    mAttachY = y + static_cast<float>(mArrowOffsetY);
    mDirty = true;
}

void SpeechBubble::SetArrowPlacement(EArrowPlacement placement, int offsetX, int offsetY)
{
    mArrowPlacement = placement;
    mArrowOffsetX = offsetX;
    mArrowOffsetY = offsetY;
    refreshAttachPoint();
}

void SpeechBubble::Move(int x, int y, EArrowPlacement placement, int offsetX, int offsetY)
{
    // ARROW_KEEP with two zero offsets leaves placement and offsets as they were. In any other
    // case both offsets are replaced, so a new placement with zeros clears the old ones.
    if (placement != ARROW_KEEP || offsetX != 0 || offsetY != 0)
        SetArrowPlacement(placement == ARROW_KEEP ? mArrowPlacement : placement, offsetX, offsetY);
    // The attach point lands on (x, y): with the point at (10, 60), a move to (300, 200) gives mX
    // = 290 and mY = 140.
    mX = static_cast<int>(static_cast<float>(x) - mAttachX);
    mY = static_cast<int>(static_cast<float>(y) - mAttachY);
}

TRect<int> SpeechBubble::GetExtents()
{
    // Covers the corners and the text area but not the pointer, for which RefreshImage adds room
    // itself.
    return TRect<int>(mX, mY, ImgW(FRAME_TL) + mTextWidth + ImgW(FRAME_BR),
                      ImgH(FRAME_TL) + mTextHeight + ImgH(FRAME_BR));
}

bool SpeechBubble::Show(int delay)
{
    // The state stays hidden during a delay, so a second Show in that time is accepted and
    // replaces the waiting one.
    if (mState != STATE_HIDDEN)
        return false;
    setState(STATE_APPEARING, delay);
    return true;
}

bool SpeechBubble::Hide(int delay)
{
    // A bubble that is still appearing refuses to hide; the caller has to ask again once it is
    // shown.
    if (mState != STATE_SHOWN)
        return false;
    setState(STATE_HIDING, delay);
    return true;
}

void SpeechBubble::setState(EState state, int delay)
{
    // A delay only notes the change and counts in updates: with 3, the third Update carries it
    // out. There is one slot, so a later request overwrites an earlier one.
    if (delay > 0) {
        mPendingState = state;
        mPendingTicks = delay;
        return;
    }
    // An immediate change also drops a waiting one, even when the state turns out to be the same.
    mPendingTicks = 0;
    if (state == mState)
        return;
    mState = state;
    // The curves are reused for every showing, so they are set back to their start before Update
    // advances them.
    if (state == STATE_APPEARING) {
        mAppearScale.SetInVal(0.0);
        mAppearOffset.SetInVal(0.0);
        mAppearAlpha.SetInVal(0.0);
    } else if (state == STATE_HIDING) {
        mHideScale.SetInVal(0.0);
        mHideOffset.SetInVal(0.0);
        mHideAlpha.SetInVal(0.0);
    }
}

void SpeechBubble::Update()
{
    // Rebuilding here lets several setter calls share one rebuild. It also happens while the
    // bubble is hidden, so the image is ready before it appears.
    if (mImage == nullptr || mDirty)
        RefreshImage();
    if (mPendingTicks > 0) {
        --mPendingTicks;
        // The switch below already sees the new state, so its curves take their first step in this
        // same update.
        if (mPendingTicks == 0)
            setState(mPendingState, 0);
    }
    switch (mState) {
    case STATE_APPEARING:
        mAppearScale.IncInVal();
        mAppearOffset.IncInVal();
        mAppearAlpha.IncInVal();
        // The scale curve alone decides the end; an offset or alpha curve that ran longer would
        // stop partway.
        if (mAppearScale.IsFinished())
            setState(STATE_SHOWN, 0);
        break;
    case STATE_SHOWN:
        // A positive count runs down to 0 and then hides the bubble, while a negative one keeps it
        // up. Reaching 0 also cuts short a delayed Hide, because Hide(0) clears the wait.
        if (mExpireTicks > 0)
            --mExpireTicks;
        if (mExpireTicks == 0)
            Hide(0);
        break;
    case STATE_HIDING:
        mHideScale.IncInVal();
        mHideOffset.IncInVal();
        mHideAlpha.IncInVal();
        if (mHideScale.IsFinished())
            setState(STATE_HIDDEN, 0);
        break;
    default: break;
    }
}

void SpeechBubble::RefreshImage()
{
    mDirty = false;
    delete mImage;
    mImage = nullptr;
    ensureMins();
    const int W = mTextWidth;
    const int H = mTextHeight;
    // ox and oy shift the body to make room for a left or top pointer, and extraW and extraH
    // enlarge the image. With a body 240 wide and a left pointer 30 wide, the image is 270 wide
    // and the body starts at x = 30.
    int ox = 0, oy = 0, extraW = 0, extraH = 0;
    switch (mArrowPlacement) {
    case ARROW_LEFT_TOP:
    case ARROW_LEFT_BOTTOM:
        ox = ImgW(FRAME_LP);
        extraW = ImgW(FRAME_LP);
        break;
    case ARROW_RIGHT_TOP:
    case ARROW_RIGHT_BOTTOM: extraW = ImgW(FRAME_RP); break;
    case ARROW_TOP_LEFT:
    case ARROW_TOP_RIGHT:
        oy = ImgH(FRAME_TP);
        extraH = ImgH(FRAME_TP);
        break;
    case ARROW_BOTTOM_LEFT:
    case ARROW_BOTTOM_RIGHT: extraH = ImgH(FRAME_BP); break;
    default: break;
    }
    const TRect<int> extents = GetExtents();
    const int imageW = extents.mWidth + extraW;
    const int imageH = extents.mHeight + extraH;
    // mImage stays null here, so Draw shows nothing and the next Update tries again.
    if (imageW <= 0 || imageH <= 0)
        return;
    mImage = new MemoryImage();
    mImage->Create(imageW, imageH, PIXEL_FORMAT_RGBA8888);
    std::unique_ptr<Graphics> g(mImage->GetGraphics());
    g->SetColor(Color::White);

    // These make neighbouring pieces overlap. With HZ = 2, a left corner 20 wide and W = 100, the
    // top edge runs from 18 to 120 and the right corner starts at 118. VT is taken off twice by
    // the bottom row, once for the sides' start and once for its own.
    const int HZ = Tando::Layout().PROGRESS_SPEECH_IPAD_OFFSET_HORZ;
    const int VT = Tando::Layout().PROGRESS_SPEECH_IPAD_OFFSET_VERT;
    auto draw = [&](int index, int x, int y) {
        if (mFrame[index] != nullptr)
            g->DrawImage(mFrame[index], x, y);
    };
    auto stretch = [&](int index, int x, int y, int w, int h) {
        if (mFrame[index] != nullptr && w > 0 && h > 0)
            g->DrawImage(mFrame[index], x, y, w, h);
    };
    int y = oy;
    draw(FRAME_TL, ox, y);
    stretch(FRAME_T, ox + ImgW(FRAME_TL) - HZ, y, W + HZ, ImgH(FRAME_T));
    draw(FRAME_TR, ox + ImgW(FRAME_TL) - HZ + W, y);
    y = oy + ImgH(FRAME_TL) - VT;
    stretch(FRAME_L, ox, y, ImgW(FRAME_L), H);
    stretch(FRAME_C, ox + ImgW(FRAME_L) - HZ, y, W + HZ, H);
    stretch(FRAME_R, ox + ImgW(FRAME_L) - HZ + W, y, ImgW(FRAME_R), H);
    y = oy + ImgH(FRAME_TL) - VT + H - VT;
    draw(FRAME_BL, ox, y);
    stretch(FRAME_B, ox + ImgW(FRAME_BL) - HZ, y, W + HZ, ImgH(FRAME_B));
    draw(FRAME_BR, ox + ImgW(FRAME_BL) - HZ + W, y);

    const int ax = static_cast<int>(static_cast<float>(ox) + mAttachX);
    const int ay0 = static_cast<int>(static_cast<float>(oy) + mAttachY);
    switch (mArrowPlacement) {
    case ARROW_TOP_LEFT:
    case ARROW_TOP_RIGHT: draw(FRAME_TP, ax, ay0); break;
    case ARROW_BOTTOM_LEFT:
    // The attach point is the bottom pointer's lower edge, so the picture goes up by its own
    // height.
    case ARROW_BOTTOM_RIGHT: draw(FRAME_BP, ax, ay0 - ImgH(FRAME_BP)); break;
    case ARROW_LEFT_TOP:
    case ARROW_LEFT_BOTTOM:
    case ARROW_RIGHT_TOP:
    case ARROW_RIGHT_BOTTOM: {
        const bool left = mArrowPlacement == ARROW_LEFT_TOP || mArrowPlacement == ARROW_LEFT_BOTTOM;
        const int pointer = left ? FRAME_LP : FRAME_RP;
        const int ay = ay0 - ImgH(pointer);
        // The pointer stays on the straight part of the side; the bubble moves
        // instead, so the tip stays where the owner put it.
        const int low = ImgH(FRAME_TR) + oy - 5;
        const bool nearTop = mArrowPlacement == ARROW_LEFT_TOP || mArrowPlacement == ARROW_RIGHT_TOP;
        // With corners 20 high and H = 60, the pointer's top is kept between 15 and 55 for the
        // upper placements and between 15 and 80 for the lower ones. If the area is so low that
        // high falls below low, low wins.
        const int high = ImgH(FRAME_TR) + oy + H - (nearTop ? 25 : 0);
        const int top = std::max(low, std::min(ay, high));
        if (left)
            draw(FRAME_LP, ax, top);
        else
            draw(FRAME_RP, ax - ImgW(FRAME_RP), top);
        // Opposite changes keep mY + mAttachY the same: a pointer moved down from 10 to 15 adds 5
        // to mAttachY and takes 5 from mY. A later Move then uses the corrected point.
        const int shift = top - ay;
        mAttachY += static_cast<float>(shift);
        mY -= shift;
        break;
    }
    default: break;
    }

    if (mFont != nullptr && !mText.empty()) {
        g->SetColor(mTextColour);
        g->SetFont(mFont);
        // The width has to equal the one measured in refreshTextBounds, or the lines would break
        // elsewhere and the height would no longer fit.
        const TRect<int> rect(ox + ImgW(FRAME_TL) + mPadX, oy + ImgH(FRAME_TL) + mPadY, W - 2 * mPadX, H - 2 * mPadY);
        g->WriteWordWrapped(rect, mText, mLineSpacing, mJustification, nullptr, -1, nullptr, nullptr);
    }
}

void SpeechBubble::Draw(Graphics* g, int offsetX, int offsetY)
{
    if (mState == STATE_HIDDEN || mImage == nullptr)
        return;
    // A shown bubble also uses the appear curves, which rest where the appearing ended.
    const bool hiding = mState == STATE_HIDING;
    CurvedVal& offset = hiding ? mHideOffset : mAppearOffset;
    CurvedVal& scale = hiding ? mHideScale : mAppearScale;
    CurvedVal& alpha = hiding ? mHideAlpha : mAppearAlpha;
    int x = mX + offsetX;
    int y = static_cast<int>(static_cast<double>(mY + offsetY) + offset.GetOutVal());
    // The body starts one pointer width inside the image, so the image moves left by that much and
    // the body stays at mX.
    if (mArrowPlacement == ARROW_LEFT_TOP || mArrowPlacement == ARROW_LEFT_BOTTOM)
        x -= ImgW(FRAME_LP);
    if (mArrowPlacement == ARROW_TOP_LEFT || mArrowPlacement == ARROW_TOP_RIGHT)
        y -= ImgH(FRAME_TL);
    const double s = scale.GetOutVal();
    const int a = static_cast<int>(alpha.GetOutVal() * 255.0);
    // Clamped so that a curve value outside 0 to 1 still gives a valid alpha.
    g->SetColor(Color(255, 255, 255, std::clamp(a, 0, 255)));
    g->SetColorizeImages(true);
    const double w = mImage->GetWidth();
    const double h = mImage->GetHeight();
    // Scales around the centre: at s = 0.6 an image 200 wide is drawn 120 wide and 40 further
    // right.
    g->DrawImage(mImage, static_cast<int>(x + w * (1.0 - s) / 2.0), static_cast<int>(y + h * (1.0 - s) / 2.0),
                 static_cast<int>(w * s), static_cast<int>(h * s));
    // Tint and colour are set back so that the fade does not carry over to what is drawn next with
    // g.
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

} // namespace Tando
