#pragma once

// Drawing routines shared by the game's screens, dialogs, play field and
// effects. They draw through the given context and keep no state. A picture
// that is not bound (null) draws nothing.

#include "TandoAppFramework/Base/TRect.h"

namespace Tando {

class Graphics;
class Image;

// The picture as a nine-part box filling dest: corners unscaled, edges and
// centre stretched. The caller's colour, tint and draw mode apply.
void MyDrawImageBox(Graphics* g, const TRect<int>& dest, Image* image);

// The dark, half-transparent text box (IMAGE_DLG_TEXTRECT) behind a scroll
// view: the rectangle grown by `grow` on each side. Nothing without the
// picture; leaves image colourising off.
void DrawTextBackdrop(Graphics* g, const TRect<int>& rect, int grow);

// The frame around the play screen, its fast-forward and fire corners lit
// while the board drawing it holds them down.
void DrawScreenFrame(Graphics* g, bool fireDown, bool fastForwardHeld);
// The cels the frame's fast-forward and fire corners show: the second while
// held, else the first.
struct ScreenFrameCels {
    TRect<int> mFastForward;
    TRect<int> mFire;
};
ScreenFrameCels ScreenFrameCornerCels(const Image& ff, const Image& fire, bool fireDown, bool fastForwardHeld);

// The whole picture stretched over the ellipse's bounding box, tinted. Leaves
// fast stretching on.
void DrawEllipse(Graphics* g, float cx, float cy, float rx, float ry, Image* image);
// The picture (or its src part) centred on the point: unscaled when it is
// exactly 2 * (radius + padding) each way, else stretched to that square.
void DrawCircle(Graphics* g, float cx, float cy, float radius, Image* image, TRect<int>* src, int padding);

// Outlines in the current colour: `thickness` concentric rings of `segments`
// lines each. Nothing for a segment count below 1.
void DrawEllipse(Graphics* g, int cx, int cy, int rx, int ry, int thickness, int segments);
void DrawCircle(Graphics* g, int cx, int cy, int radius, int thickness, int segments);

// The striped background of a game-styled dialog: colours 0xAARRGGBB (alpha 0
// is opaque). Leaves the stripe colour set.
void DrawDialogFill(Graphics* g, const TRect<int>& rect, int stripeColor, int fillColor);

// The thumbnail of a level stretched to dest; stages 0-10 are the base pack,
// 11 and up the second pack, five levels each. Nothing when the level lies
// outside the pack's thumbnail sheets or its sheet is not bound.
void DrawLevelThumbnail(Graphics* g, int stage, int level, const TRect<int>& dest);

} // namespace Tando
