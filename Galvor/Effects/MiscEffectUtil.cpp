/*
 * Draws an image as a rippling stack of horizontal strips. The two curves are read once per call,
 * then each strip becomes two textured triangles that go out in a single batch.
 */
#include "Galvor/Effects/MiscEffectUtil.h"

#include <cmath>

#include "Galvor/Effects/CurvedVal.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/TriVertex.h"

namespace Tando {

void MiscEffectUtil::DrawDreamImage(Graphics* g, Image* image, double phaseScale, double amplitudeScale, double input,
                                    int x, int y, CurvedVal& amplitude, CurvedVal& phase, int stripHeight, float waves)
{
    if (g == nullptr || image == nullptr || stripHeight < 1)
        return;
    const int imageW = image->GetWidth();
    const int imageH = image->GetHeight();
    if (imageW <= 0 || imageH <= 0)
        return;
    // Rounds down: an image 100 high in strips of 8 gives 12 strips, covering 96 rows.
    int strips = static_cast<int>(static_cast<double>(imageH) / stripHeight);
    // The cap keeps the writes inside the fixed triangle array below.
    if (strips > MAX_DREAM_STRIPS)
        strips = MAX_DREAM_STRIPS;
    if (strips <= 0)
        return;
    const double wavePhase = phase.GetOutVal(input) * phaseScale;
    const double amp = amplitude.GetOutVal(input) * amplitudeScale;
    const float wavesPi = waves * PI_F;

    TriVertex triangles[2 * MAX_DREAM_STRIPS][3];
    for (int i = 0; i < strips; ++i) {
        // Whole-pixel shift of this strip. With one wave, four strips, phase 0 and amp 10.5 the
        // offsets are 0, 10, 0 and -10.
        const int offset = static_cast<int>(std::sin(2.0 * wavesPi * i / strips + wavePhase) * amp);
        // Each strip is also stretched by amp on both sides. As the offset never exceeds a
        // non-negative amp, the strip still covers x to x + imageW, and the wave opens no gaps at
        // the edges.
        const float left = static_cast<float>(x + offset - amp);
        const float right = static_cast<float>(x + offset + imageW + amp);
        const float top = static_cast<float>(y + stripHeight * i);
        const float bottom = static_cast<float>(y + stripHeight * (i + 1));
        const float v0 = static_cast<float>(stripHeight * i) / static_cast<float>(imageH);
        const float v1 = static_cast<float>(stripHeight * (i + 1)) / static_cast<float>(imageH);
        const TriVertex topLeft(left, top, 0.0f, v0);
        const TriVertex topRight(right, top, 1.0f, v0);
        const TriVertex bottomLeft(left, bottom, 0.0f, v1);
        const TriVertex bottomRight(right, bottom, 1.0f, v1);
        triangles[2 * i][0] = topLeft;
        triangles[2 * i][1] = topRight;
        triangles[2 * i][2] = bottomLeft;
        triangles[2 * i + 1][0] = topRight;
        triangles[2 * i + 1][1] = bottomRight;
        triangles[2 * i + 1][2] = bottomLeft;
    }
    g->DrawTrianglesTex(image, triangles, 2 * strips);
}

} // namespace Tando
