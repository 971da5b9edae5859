#include "tools/bundle/PicturePainter.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/BoardArt.h"
#include "tools/bundle/CharacterArt.h"
#include "tools/bundle/DialogArt.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/InterfaceArt.h"
#include "tools/bundle/OverlayArt.h"
#include "tools/bundle/PickerArt.h"
#include "tools/bundle/PlayEffectsArt.h"
#include "tools/bundle/ReplayArt.h"
#include "tools/bundle/ResultsArt.h"
#include "tools/bundle/SceneArt.h"
#include "tools/bundle/ScreenLayoutValues.h"
#include "tools/bundle/StoryArt.h"
#include "tools/bundle/TrophyArt.h"

#include <algorithm>
#include <cmath>

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const char* const LABEL_FACE = "DejaVuSans-Bold.ttf";

namespace Layout = ScreenLayout;

void DrawMark(cairo_t* cr, int mark, double cx, double cy, double r)
{
    if (mark <= 0)
        return;
    cairo_save(cr);
    SetColor(cr, 0xFFFFFF, 0.95);
    cairo_set_line_width(cr, std::max(1.5, r * 0.22));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (mark) {
    case 1:
        cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * PI_D);
        cairo_stroke(cr);
        break;
    case 2:
        cairo_move_to(cr, cx - r * 0.5, cy);
        cairo_line_to(cr, cx + r * 0.5, cy);
        cairo_move_to(cr, cx, cy - r * 0.5);
        cairo_line_to(cr, cx, cy + r * 0.5);
        cairo_stroke(cr);
        break;
    case 3:
        cairo_move_to(cr, cx, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.55, cy);
        cairo_line_to(cr, cx, cy + r * 0.55);
        cairo_line_to(cr, cx - r * 0.55, cy);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    default: DrawStar(cr, cx, cy, r * 0.6, r * 0.25, 5, 0xFFFFFF, 0.95); break;
    }
    cairo_restore(cr);
}

// White fading to clear over the height; the game tints it.
void DrawShade(cairo_t* cr, double w, double h, bool solidAtBottom)
{
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, h);
    // Solid for the part the game draws past the view's edge (its first
    // fifth and more), then eased out within a few pixels of the view, so
    // rows at rest and their titles stand clear of it.
    const double stops[][2] = {{0.0, 0.9}, {0.3, 0.8}, {0.42, 0.35}, {0.52, 0.08}, {0.6, 0.0}, {1.0, 0.0}};
    for (const auto& stop : stops)
        AddStop(fade, solidAtBottom ? 1.0 - stop[0] : stop[0], 0xFFFFFF, stop[1]);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

// A rounded bar with a lighter core; its caps fit the top and bottom thirds.
void DrawIndicator(cairo_t* cr, double w, double h, uint32_t rgb)
{
    SetColor(cr, Darken(rgb, 0.5), 0.55);
    RoundedRectPath(cr, 0.5, 0.5, w - 1, h - 1, (w - 1) / 2);
    cairo_fill(cr);
    SetColor(cr, rgb, 0.9);
    RoundedRectPath(cr, 2, 2, w - 4, h - 4, (w - 4) / 2);
    cairo_fill(cr);
}

// One look of a pack's button: a framed scene of pegs under the pack's
// name; the lit look is brighter with a glowing rim.
void DrawPackFace(cairo_t* cr, double y, double w, double h, const PictureSpec& design, bool lit)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, 0, y);
    const uint32_t body = lit ? Lighten(design.mColor, 0.2) : design.mColor;
    const double r = h * 0.14;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(fill, 0.0, Lighten(body, 0.25));
    AddStop(fill, 0.55, body);
    AddStop(fill, 1.0, Darken(design.mColor2, lit ? 0.0 : 0.2));
    cairo_set_source(cr, fill);
    RoundedRectPath(cr, 4, 4, w - 8, h - 8, r);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 4.0);
    SetColor(cr, lit ? 0xFFE070 : Lighten(design.mColor, 0.5), 1.0);
    cairo_stroke(cr);

    // A row of pegs in the four kinds and a falling ball, varied by the pack.
    const double pegR = h * 0.07;
    for (int i = 0; i < 9; ++i) {
        const double px = w * (0.1 + 0.1 * i);
        const double py = h * (0.72 + ((i + static_cast<int>(design.mSeed % 2)) % 2) * 0.1);
        DrawPeg(cr, px, py, pegR, KindColor(i % 4 + 1, false), lit && i % 3 == 0);
    }
    DrawBall(cr, w * (design.mSeed % 2 ? 0.68 : 0.32), h * 0.52, pegR * 0.9);
    if (lit)
        DrawGlow(cr, w / 2, h * 0.3, h * 0.45, 0xFFE070, 0.35);
    DrawTextCentered(cr, "DejaVuSans-Bold.ttf", static_cast<int>(h * 0.3), design.mLabel, w / 2, h * 0.3, w * 0.85,
                     0xFFFFFF, 3);
    cairo_restore(cr);
}

// One cel of a cel-grid style, in the cel's own coordinates.
void PaintCel(const PictureSpec& design, cairo_t* cr, double w, double h, int cel)
{
    double cx = w / 2;
    double cy = h / 2;
    double r = std::min(w, h) / 2;
    switch (design.mStyle) {
    case PictureStyle::PEG:
        DrawPeg(cr, cx, cy, r, design.mColor, design.mLit);
        DrawMark(cr, design.mMark, cx, cy, r * 0.8);
        break;
    case PictureStyle::GLOW:
        // Later cels fade, so a cel grid of glows reads as a pulse.
        DrawGlow(cr, cx, cy, r, design.mColor, 1.0 - 0.7 * cel / std::max(1, design.mRows * design.mCols));
        break;
    case PictureStyle::LAUNCHER: DrawLauncher(cr, w, h, design.mColor); break;
    case PictureStyle::OVERLAY: PaintOverlayCel(design, cr, w, h, cel); break;
    case PictureStyle::STORY: PaintStoryCel(design.mLabel, cr, w, h, cel); break;
    case PictureStyle::EFFECT: PaintPlayEffectCel(design, cr, w, h, cel); break;
    case PictureStyle::STAR: DrawStar(cr, cx, cy, r * 0.95, r * 0.42, 5, design.mColor, 1.0); break;
    case PictureStyle::PANEL: {
        DrawFrame(cr, 0, 0, w, h, design.mColor, design.mColor2, 0.9);
        std::string label = design.mLabel.empty() ? design.mId : design.mLabel;
        if (design.mRows * design.mCols > 1) {
            label.push_back(' ');
            label.append(std::to_string(cel));
        }
        DrawTextCentered(cr, LABEL_FACE, std::max(8, static_cast<int>(h / 5)), label, cx, cy, w * 0.9, 0xFFFFFF, 1);
        break;
    }
    default: break;
    }
}

void PaintWhole(const PictureSpec& design, cairo_t* cr)
{
    double w = design.mWidth;
    double h = design.mHeight;
    switch (design.mStyle) {
    case PictureStyle::BALL: DrawBall(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.5); break;
    case PictureStyle::BALL_SHADOW: DrawSoftShadow(cr, w / 2, h / 2, w / 2, h / 2, 0.6); break;
    case PictureStyle::BRICK:
        DrawBrick(cr, 0, 0, w, h, design.mColor, design.mLit);
        DrawMark(cr, design.mMark, w / 2, h / 2, h * 0.4);
        break;
    case PictureStyle::BUCKET: DrawBucket(cr, w, h, design.mColor); break;
    case PictureStyle::BOARD: DrawBoardBackground(cr, w, h, design.mColor, design.mSeed); break;
    case PictureStyle::FRAME: DrawFrame(cr, 0, 0, w, h, design.mColor, design.mColor2, design.mParam / 100.0); break;
    case PictureStyle::BUTTON: {
        // Three looks unless mParam says two: then normal over pressed.
        int looks = design.mParam == 2 ? 2 : 3;
        double cel = h / looks;
        for (int look = 0; look < looks; ++look)
            DrawButtonFace(cr, 0, look * cel, w, cel, design.mColor, looks == 2 && look == 1 ? 2 : look);
        break;
    }
    case PictureStyle::CHECKBOX4:
    case PictureStyle::CHECKBOX3: {
        int looks = design.mStyle == PictureStyle::CHECKBOX4 ? 4 : 3;
        double cel = h / looks;
        for (int look = 0; look < looks; ++look)
            DrawCheckFace(cr, 0, look * cel, w, cel, look >= 2, look % 2 == 1);
        break;
    }
    case PictureStyle::SLIDER_TRACK: {
        double split = std::clamp(static_cast<double>(design.mParam), 0.0, w);
        if (split > 0)
            DrawFrame(cr, 0, 0, split, h, design.mColor, design.mColor2, 0.85);
        DrawGroove(cr, split, h * 0.3, w - split, h * 0.4);
        break;
    }
    case PictureStyle::SLIDER_FILL: DrawGrooveFill(cr, 0, 0, w, h, design.mColor); break;
    case PictureStyle::SHADE: DrawShade(cr, w, h, design.mParam == 1); break;
    case PictureStyle::INDICATOR: DrawIndicator(cr, w, h, design.mColor); break;
    case PictureStyle::PACK_BUTTON:
        DrawPackFace(cr, 0, w, h / 2, design, false);
        DrawPackFace(cr, h / 2, w, h / 2, design, true);
        break;
    case PictureStyle::FIGURE:
        if (design.mId.find("CHARSEL_") != std::string::npos) {
            const PortraitArea area = PortraitShownArea(design.mParam, w, h);
            cairo_save(cr);
            cairo_translate(cr, area.mX, area.mY);
            DrawFigurePicture(cr, area.mW, area.mH, design.mParam);
            cairo_restore(cr);
        } else {
            const PortraitArea area = FramedPortraitArea(design.mId, w, h);
            cairo_save(cr);
            cairo_translate(cr, area.mX, area.mY);
            DrawFigurePicture(cr, area.mW, area.mH, design.mParam);
            cairo_restore(cr);
        }
        break;
    case PictureStyle::SLIDER_ORB: DrawOrb(cr, w / 2, h / 2, std::min(w, h) / 2, design.mColor); break;
    case PictureStyle::SCENE: DrawScenePiece(cr, design.mLabel, w, h); break;
    case PictureStyle::ARTWORK: {
        const std::string prefix = "IMAGE_";
        const std::string name =
            design.mId.compare(0, prefix.size(), prefix) == 0 ? design.mId.substr(prefix.size()) : design.mId;
        if (PaintBoardArt(name, cr, w, h) || PaintInterfaceArt(name, cr, w, h))
            break;
        if (!PaintDialogArt(name, cr, w, h) && !PaintPickerArt(name, cr, w, h) && !PaintResultsArt(name, cr, w, h) &&
            !PaintReplayArt(name, cr, w, h))
            PaintTrophyArt(name, cr, w, h);
        break;
    }
    default: break;
    }
}

bool PainterIsCelStyle(PictureStyle style)
{
    return style == PictureStyle::PEG || style == PictureStyle::GLOW || style == PictureStyle::STAR ||
           style == PictureStyle::PANEL || style == PictureStyle::LAUNCHER || style == PictureStyle::OVERLAY ||
           style == PictureStyle::STORY || style == PictureStyle::EFFECT;
}

} // namespace

PortraitArea PortraitShownArea(int character, double w, double h)
{
    using namespace Layout;
    if (character < 0 || character > 10)
        return {0, 0, w, h};
    // The character dialog and the story screen draw a portrait at its
    // character's offsets (the story screen scaled) and clip it at the
    // screen's left edge less a margin; the duel mirrors it at the right
    // edge the same way. The figure keeps to what stays in view.
    const size_t c = static_cast<size_t>(character);
    const double storyScale = CHARACTER_IMAGE_STORY_SCREEN_SCALE[c];
    const double left =
        std::max({0.0, static_cast<double>(CHAR_DIALOG_CHAR_SEL_CLIP_X - CHARACTER_IMAGE_DUEL_OFFSET_X[c]),
                  (CHAR_DIALOG_CHAR_SEL_CLIP_X - CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[c]) / storyScale});
    const double top = std::max({0.0, static_cast<double>(-CHARACTER_IMAGE_DUEL_OFFSET_Y[c]),
                                 -CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[c] / storyScale});
    const double x = std::ceil(left);
    const double y = std::ceil(top);
    // Below the portrait the dialog's first row of character buttons starts:
    // the figure stands on a line a little above it.
    constexpr int aboveButtons = 8;
    const double bottom =
        std::min(h, static_cast<double>(CHAR_DIALOG_CHAR_BUTTON_Y - aboveButtons - CHARACTER_IMAGE_DUEL_OFFSET_Y[c]));
    return {x, y, std::max(1.0, w - x), std::max(1.0, bottom - y)};
}

PortraitArea FramedPortraitArea(const std::string& id, double w, double h)
{
    using namespace Layout;
    // The credits and the profile list draw Wexu's portrait, the extra-games
    // screen Brusko's, at fixed places left of and above their dialog's
    // frame, which is drawn at the dialog's content insets: the figure keeps
    // a little inside that frame.
    constexpr int rim = 4;
    int placeX = 0;
    int placeY = 0;
    if (id.find("WEXU_LARGE") != std::string::npos) {
        placeX = std::min(CREDITS_SCR_WEXU_IMG_X, USER_DIALOG_WEXU_IMG_X);
        placeY = CREDITS_SCR_WEXU_IMG_Y;
    } else if (id.find("BRUSKO_LARGE") != std::string::npos) {
        placeX = CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[7];
        placeY = CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[7];
    } else {
        return {0, 0, w, h};
    }
    const double x = std::max(0, GALVOR_DIALOG_INSET_X + rim - placeX);
    const double y = std::max(0, GALVOR_DIALOG_INSET_Y + rim - placeY);
    return {x, y, std::max(1.0, w - x), std::max(1.0, h - y)};
}

// A character's figure facing out of the picture, with its eyes filled in
// (the figures leave them open for the moving pupils).
void DrawFigurePicture(cairo_t* cr, double w, double h, int character)
{
    Figure figure = DrawFigure(character);
    const int frame = FIGURE_FRAMES / 2;
    const double scale = std::min(w / FIGURE_WIDTH, h / FIGURE_HEIGHT);
    cairo_save(cr);
    cairo_translate(cr, (w - FIGURE_WIDTH * scale) / 2, h - FIGURE_HEIGHT * scale);
    cairo_scale(cr, scale, scale);
    FromWindow(cr, figure);
    for (const FigureEye& eye : figure.mFrames[static_cast<size_t>(frame)].mEyes) {
        cairo_save(cr);
        cairo_translate(cr, eye.mX, eye.mY);
        cairo_scale(cr, eye.mRx, eye.mRy);
        cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
        cairo_restore(cr);
        SetColor(cr, 0xFFFFFF, 1.0);
        cairo_fill(cr);
        SetColor(cr, 0x101018, 1.0);
        cairo_arc(cr, eye.mX, eye.mY, std::min(eye.mRx, eye.mRy) * 0.5, 0, 2 * PI_D);
        cairo_fill(cr);
    }
    cairo_set_source_surface(cr, figure.mStrip.Surface(), 0, -static_cast<double>(frame * FIGURE_HEIGHT));
    cairo_rectangle(cr, 0, 0, FIGURE_WIDTH, FIGURE_HEIGHT);
    cairo_fill(cr);
    cairo_restore(cr);
}

uint32_t KindColor(int kind, bool colorBlind)
{
    // Colour-blind colours keep the kinds apart by brightness as well.
    static const uint32_t NORMAL[] = {0x9A9A9A, 0x2F7BFF, 0xFF7A1A, 0xB04BFF, 0x36D03A};
    static const uint32_t BLIND[] = {0x9A9A9A, 0x1F5FD0, 0xFFC21A, 0x7A2A9A, 0x9CF0FF};
    int index = kind >= 1 && kind <= 4 ? kind : 0;
    return colorBlind ? BLIND[index] : NORMAL[index];
}

void PaintPictureAt(const PictureSpec& design, Canvas& canvas, int x, int y)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, design.mWidth, design.mHeight);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    if (PainterIsCelStyle(design.mStyle)) {
        int rows = std::max(1, design.mRows);
        int cols = std::max(1, design.mCols);
        double w = static_cast<double>(design.mWidth / cols);
        double h = static_cast<double>(design.mHeight / rows);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                cairo_save(cr);
                cairo_rectangle(cr, col * w, row * h, w, h);
                cairo_clip(cr);
                cairo_translate(cr, col * w, row * h);
                PaintCel(design, cr, w, h, row * cols + col);
                cairo_restore(cr);
            }
        }
    } else {
        PaintWhole(design, cr);
    }
    cairo_restore(cr);
}

Canvas PaintPicture(const PictureSpec& design)
{
    Canvas canvas(design.mWidth, design.mHeight);
    PaintPictureAt(design, canvas, 0, 0);
    return canvas;
}

} // namespace ZindleBundle
