#pragma once

// The eleven characters' figures and their configuration: for each, a strip
// of frames stacked top to bottom that turns from facing left to facing
// right, the eye mask (eye holes transparent) and the pupil-walk mask (where
// a pupil may wander transparent) at the strip's size, a pupil picture, and
// "characters/1024x768/characters.cfg" with the eye centres of every frame.

#include "tools/bundle/Canvas.h"

#include <string>
#include <vector>

namespace ZindleBundle {

const int FIGURE_FRAMES = 5;
const int FIGURE_WIDTH = 160;
const int FIGURE_HEIGHT = 220;
// The configuration gives eye centres in units the reader multiplies by this.
const double EYE_UNIT = 0.63;

struct FigureEye {
    double mX, mY;   // centre in frame pixels
    double mRx, mRy; // the eye hole's half axes
};

struct FigureFrame {
    std::vector<FigureEye> mEyes; // one or two
};

// Where a figure as drawn stands in its frames: scaled by mScale about the
// frame's middle column, the row the figure begins at on the frame's row
// mTop.
struct FigurePlace {
    double mTop;
    double mScale;
};

struct Figure {
    Canvas mStrip;
    Canvas mEyeMask;
    Canvas mWalkMask;
    Canvas mPupil;
    std::vector<FigureFrame> mFrames;
    FigurePlace mPlace;
};

// Undoes the placing of the figure in its frames: drawn after it, a frame
// shows its figure at the size the figure is drawn.
void FromWindow(cairo_t* cr, const Figure& figure);

Figure DrawFigure(int character);

// The file names inside "characters/1024x768/", without extension.
std::string FigureName(int character);

std::wstring CharactersConfig(const std::vector<Figure>& figures);

// Writes every figure's pictures and the configuration into the bundle being
// made in dir.
bool BuildCharacterContent(const std::string& dir, std::string* error);

// The review sheet: every frame of every figure beside its two masks.
bool WriteCharacterSheet(const std::string& path, std::string* error);

} // namespace ZindleBundle
