/*
 * Keeps up to three short-lived sparks and draws them around one point from a strip of image
 * cells. A spark is an angle and the updates it has left; Update ages the sparks and sometimes
 * adds one, and Draw picks the cell from the life left. The angle's sign holds the direction in
 * which the cells are played.
 */
#include "Galvor/Objects/LightningSparkEffect.h"

#include <cmath>
#include <cstdlib>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

namespace {

// How long a spark lives (updates).
constexpr int LIGHTNING_SPARK_LIFE = 40;

} // namespace

LightningSparkEffect::LightningSparkEffect()
    : mSparkLife(40),
      mScale(1.0f)
{
}

LightningSparkEffect::~LightningSparkEffect() {}

void LightningSparkEffect::Update(bool spawn)
{
    mSparkLife = LIGHTNING_SPARK_LIFE;
    size_t kept = 0;
    for (size_t i = 0; i < mSparks.size(); ++i) {
        // The survivors are moved to the front in order, and the resize then drops the rest.
        if (--mSparks[i].second > 0)
            mSparks[kept++] = mSparks[i];
    }
    mSparks.resize(kept);
    // A spark is added in about one of ten updates while fewer than three live. This comes after
    // the ageing, so a new one starts with its full 40.
    if (spawn && random() % 10 == 0 && mSparks.size() <= 2) {
        float angle = static_cast<float>(static_cast<double>(random()) / 2147483647.0) * PI_F * 2.0f;
        if (random() % 2 == 0)
            angle = -angle;
        mSparks.emplace_back(angle, mSparkLife);
    }
}

void LightningSparkEffect::Draw(Graphics* g, int x, int y)
{
    Image* image = Res().IMAGE_LIGHTNING_BALLSPARK;
    if (!image || mSparks.empty())
        return;
    const int n = image->mColumns < 1 ? 1 : image->mColumns;
    const int cellWidth = image->GetWidth() / n;
    // Updates per cell, rounded up: 8 cells give 5 and 6 cells give 7. Life counts down, so the
    // cells run from last to first.
    const int per = static_cast<int>(std::ceil(static_cast<float>(mSparkLife) / static_cast<float>(n)));
    const float k = static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFFFF, 200));
    g->SetDrawMode(1);
    for (const std::pair<float, int>& spark : mSparks) {
        int cell = per > 0 ? spark.second / per : 0;
        // A spark at full life would read one past the last cell.
        if (cell > n - 1)
            cell = n - 1;
        // A negative angle mirrors the index, so these sparks run from the first cell to the last.
        if (spark.first < 0.0f)
            cell = n - cell - 1;
        const TRect<int> src(cell * cellWidth, 0, cellWidth, image->GetHeight());
        Transform t;
        t.Scale(mScale, mScale);
        t.RotateRad(std::fabs(static_cast<float>(static_cast<int>(spark.first))));
        g->DrawImageTransformF(image, t, src, static_cast<float>(x) * k, static_cast<float>(y) * k);
    }
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
    g->SetColor(Color(0xFFFFFF));
}

} // namespace Tando
