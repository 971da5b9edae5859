/*
 * Paints the shared parts of the game's screens: nine-part boxes, the play frame, round pictures,
 * line outlines, dialog fills and level thumbnails. Pictures come from the caller or from the
 * handles Res() gives, and are tested for null before their size is read. DrawTextBackdrop only
 * sets colour and tint and leaves the slicing to MyDrawImageBox; the integer DrawEllipse and
 * DrawCircle both end in DrawOutline. Colour, tint and stretching are settings of the Graphics
 * context, so whatever a routine leaves set also applies to the caller's next draw.
 */
#include "Galvor/Foundation/GameDrawing.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

#include <cmath>

namespace Tando {

// The source cels of the fire and fast-forward corners. DrawScreenFrame sets both again before it
// draws with them, so no held state carries over from one frame to the next.
TRect<int> srcRectFire;
TRect<int> srcRectFF;

namespace {

// Levels per stage, and the first stage of the second pack.
constexpr int LEVELS_PER_STAGE = 5;
// Stages 0-10 come before it, so the second pack's levels start at running number 11 * 5 = 55.
constexpr int FIRST_SECOND_PACK_STAGE = 11;

// Draws each ring as a closed polygon whose corners are truncated to whole pixels. The rings
// differ by one pixel in both radii.
void DrawOutline(Graphics* g, int cx, int cy, int rx, int ry, int thickness, int segments)
{
    // With 0 segments the angle below would be 0 / 0, which has no whole-number value to convert
    // to.
    if (segments < 1)
        return;
    // Centres the rings on the given radii: thickness 3 gives offsets -1, 0, 1, and thickness 4
    // gives -2 to 1, the extra ring lying inside. A thickness of 0 draws nothing.
    const int half = thickness / 2;
    for (int o = -half; o < thickness - half; ++o) {
        int prevX = 0;
        int prevY = 0;
        // Runs up to and including segments, so the last point lies at the full turn and closes
        // the ring. The first point has no predecessor and only starts the line.
        for (int j = 0; j <= segments; ++j) {
            const float angle = static_cast<float>(j) * TWO_PI_F / static_cast<float>(segments);
            const int px = static_cast<int>(static_cast<double>(rx + o) * std::cos(static_cast<double>(angle)));
            const int py = static_cast<int>(static_cast<double>(ry + o) * std::sin(static_cast<double>(angle)));
            if (j != 0)
                g->DrawLine(cx + px, cy + py, cx + prevX, cy + prevY);
            prevX = px;
            prevY = py;
        }
    }
}

} // namespace

void DrawTextBackdrop(Graphics* g, const TRect<int>& rect, int grow)
{
    if (Res().IMAGE_DLG_TEXTRECT == nullptr)
        return;
    // The colour reaches a picture only while colourising is on, so both are set before the box is
    // drawn.
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, 127));
    MyDrawImageBox(g, TRect<int>(rect.mX - grow, rect.mY - grow, rect.mWidth + 2 * grow, rect.mHeight + 2 * grow),
                   Res().IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);
}

void MyDrawImageBox(Graphics* g, const TRect<int>& dest, Image* image)
{
    if (!image)
        return;
    const int W = image->GetWidth();
    const int H = image->GetHeight();
    // The middle part takes what the division leaves over, so the three parts add up to the
    // picture: a width of 32 splits into 10, 12 and 10.
    const int cw = W / 3;
    const int ch = H / 3;
    const int mw = W - 2 * cw;
    const int mh = H - 2 * ch;
    const int x = dest.mX;
    const int y = dest.mY;
    const int w = dest.mWidth;
    const int h = dest.mHeight;

    // Corners are placed inward from dest's edges at their own size. Dest should be at least 2 *
    // cw by 2 * ch, or the stretched lengths below turn negative.
    g->DrawImage(image, x, y, TRect<int>(0, 0, cw, ch));
    g->DrawImage(image, x + w - cw, y, TRect<int>(cw + mw, 0, cw, ch));
    g->DrawImage(image, x, y + h - ch, TRect<int>(0, ch + mh, cw, ch));
    g->DrawImage(image, x + w - cw, y + h - ch, TRect<int>(cw + mw, ch + mh, cw, ch));

    // The side edges stretch only in height, the top and bottom edges only in width, and the
    // centre both ways.
    g->DrawImage(image, TRect<int>(x, y + ch, cw, h - 2 * ch), TRect<int>(0, ch, cw, mh));
    g->DrawImage(image, TRect<int>(x + w - cw, y + ch, cw, h - 2 * ch), TRect<int>(cw + mw, ch, cw, mh));
    g->DrawImage(image, TRect<int>(x + cw, y, w - 2 * cw, ch), TRect<int>(cw, 0, mw, ch));
    g->DrawImage(image, TRect<int>(x + cw, y + h - ch, w - 2 * cw, ch), TRect<int>(cw, ch + mh, mw, ch));
    g->DrawImage(image, TRect<int>(x + cw, y + ch, w - 2 * cw, h - 2 * ch), TRect<int>(cw, ch, mw, mh));
}

void DrawScreenFrame(Graphics* g, bool fireDown, bool fastForwardHeld)
{
    Image* left = Res().IMAGE_SCREENFRAMELEFT;
    Image* top = Res().IMAGE_SCREENFRAMETOP;
    Image* bottom = Res().IMAGE_SCREENFRAMEBOTTOM;
    Image* right = Res().IMAGE_SCREENFRAMERIGHT;
    Image* ff = Res().IMAGE_SCREENFRAMEFF;
    Image* fire = Res().IMAGE_SCREENFRAMEFIRE;
    // The pieces place each other; without all of them there is no frame.
    if (!left || !top || !bottom || !right || !ff || !fire)
        return;

    g->DrawImage(left, -10, -10);
    g->DrawImage(top, left->GetWidth(), -10);
    // The left piece starts at -10, so its lower edge is at its height - 10; this y makes the
    // bottom piece end on the same line.
    g->DrawImage(bottom, left->GetWidth() - 10, left->GetHeight() - bottom->GetHeight() - 10);
    g->DrawImage(right, left->GetWidth() + top->GetWidth() - 10, -10);

    srcRectFF = ff->GetCelRect(0);
    srcRectFire = fire->GetCelRect(0);
    if (fireDown)
        srcRectFire = fire->GetCelRect(1);
    if (fastForwardHeld)
        srcRectFF = ff->GetCelRect(1);

    g->DrawImage(ff, 0, 0, srcRectFF);
    // Only half the picture's height is taken off, as the picture holds two cels one above the
    // other: at 200 pixels tall, the corner starts at 668 and ends at 768.
    g->DrawImage(fire, 1024 - fire->GetWidth(), 768 - fire->GetHeight() / 2, srcRectFire);
}

void DrawEllipse(Graphics* g, float cx, float cy, float rx, float ry, Image* image)
{
    if (!image)
        return;
    const TRect<int> src(0, 0, image->GetWidth(), image->GetHeight());
    const TRect<int> dest(static_cast<int>(cx - rx), static_cast<int>(cy - ry), static_cast<int>(rx + rx),
                          static_cast<int>(ry + ry));
    // The caller's tint setting is kept here and put back after the draw.
    const bool tinted = g->GetColorizeImages();
    g->SetFastStretch(true);
    g->SetColorizeImages(true);
    g->DrawImage(image, dest, src);
    g->SetColorizeImages(tinted);
}

void DrawCircle(Graphics* g, float cx, float cy, float radius, Image* image, TRect<int>* src, int padding)
{
    if (!image)
        return;
    const TRect<int> part = src ? *src : TRect<int>(0, 0, image->GetWidth(), image->GetHeight());
    const float r = radius + static_cast<float>(padding);
    const float sw = static_cast<float>(part.mWidth);
    const float sh = static_cast<float>(part.mHeight);
    // Compares exactly: a 40 x 40 part with radius 18 and padding 2 gives r = 20 and is drawn
    // unscaled, while any other size goes through the stretch below.
    if (sw == r + r && sh == r + r) {
        const float x = static_cast<float>(static_cast<double>(cx) + static_cast<double>(sw) / -2.0);
        const float y = static_cast<float>(static_cast<double>(cy) + static_cast<double>(sh) / -2.0);
        // The 3D path keeps the fractional position; the other truncates it to whole pixels.
        if (g->Is3D())
            g->DrawImageF(image, x, y, part);
        else
            g->DrawImage(image, static_cast<int>(x), static_cast<int>(y), part);
        return;
    }
    const TRect<int> dest(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(r + r),
                          static_cast<int>(r + r));
    g->DrawImage(image, dest, part);
}

void DrawEllipse(Graphics* g, int cx, int cy, int rx, int ry, int thickness, int segments)
{
    DrawOutline(g, cx, cy, rx, ry, thickness, segments);
}

void DrawCircle(Graphics* g, int cx, int cy, int radius, int thickness, int segments)
{
    DrawOutline(g, cx, cy, radius, radius, thickness, segments);
}

void DrawDialogFill(Graphics* g, const TRect<int>& rect, int stripeColor, int fillColor)
{
    const TRect<int> inner(
        rect.mX + Tando::Layout().DIALOG_FILL_MARGIN_LEFT, rect.mY + Tando::Layout().DIALOG_FILL_MARGIN_TOP,
        rect.mWidth - Tando::Layout().DIALOG_FILL_MARGIN_LEFT - Tando::Layout().DIALOG_FILL_MARGIN_RIGHT,
        rect.mHeight - Tando::Layout().DIALOG_FILL_MARGIN_BOTTOM - Tando::Layout().DIALOG_FILL_MARGIN_TOP);
    g->SetColor(Color(fillColor));
    g->FillRect(inner);
    g->SetColor(Color(stripeColor));
    // Stripes go over the fill, so the fill must be drawn first. The spacing has to be above 0, or
    // sy would never reach the lower edge.
    for (int sy = inner.mY + Tando::Layout().DIALOG_FILL_STRIPES_OFFSET_Y; sy < inner.mY + inner.mHeight;
         sy += Tando::Layout().DIALOG_FILL_STRIPES_SPACING_Y)
        g->FillRect(inner.mX, sy, inner.mWidth, Tando::Layout().DIALOG_FILL_STRIPES_THICKNESS);
}

void DrawLevelThumbnail(Graphics* g, int stage, int level, const TRect<int>& dest)
{
    const bool base = stage < FIRST_SECOND_PACK_STAGE;
    Image* sheet = base ? Res().IMAGE_LS_THUMBNAILS_ZINDLE : Res().IMAGE_LS_THUMBNAILS_QUORLS;
    // Wide, so that stage and level numbers from saved files cannot overflow.
    long long index = static_cast<long long>(stage) * LEVELS_PER_STAGE + level;
    // Makes the number relative to its own pack: stage 12, level 3 is 63, less 55 gives 8.
    if (!base)
        index -= FIRST_SECOND_PACK_STAGE * LEVELS_PER_STAGE;
    if (!sheet || index < 0)
        return;
    const long long firstCount = sheet->GetColumns() * sheet->GetRows();
    // Numbers beyond the first sheet carry on in the second: with 25 cels in the first, index 27
    // becomes cel 2 there.
    if (index > firstCount - 1) {
        sheet = base ? Res().IMAGE_LS_THUMBNAILS_ZINDLE2 : Res().IMAGE_LS_THUMBNAILS_QUORLS2;
        index -= firstCount;
        // Past the second sheet's cels there is no thumbnail to draw.
        if (!sheet || index >= sheet->GetColumns() * sheet->GetRows())
            return;
    }
    // Read again because sheet may now be the second one. Cels count along the rows: with 5
    // columns, index 8 is column 3, row 1.
    const int columns = sheet->GetColumns();
    g->DrawImageCel(sheet, dest, static_cast<int>(index % columns), static_cast<int>(index / columns));
}

} // namespace Tando
