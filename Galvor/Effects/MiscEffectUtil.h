#pragma once

// Stateless drawing helpers of the screen effects.

namespace Tando {

class CurvedVal;
class Graphics;
class Image;

class MiscEffectUtil {
public:
    // Most strips one dream drawing takes; a taller image is drawn down to
    // the last of them.
    static constexpr int MAX_DREAM_STRIPS = 1024;

    // The image at (x, y) cut into horizontal strips of stripHeight pixels,
    // each shifted sideways along a sine of `waves` periods over the height;
    // the wave's phase and amplitude are the curves read at `input`, times
    // their scales. Drawn in the current drawing colour, in one batch.
    static void DrawDreamImage(Graphics* g, Image* image, double phaseScale, double amplitudeScale, double input, int x,
                               int y, CurvedVal& amplitude, CurvedVal& phase, int stripHeight, float waves);
};

} // namespace Tando
