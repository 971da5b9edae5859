/*
 * Keeps a list of spark ages, oldest first, and draws one stroke for each. Update must run once
 * per tick, since age is counted in calls.
 */
#include "Galvor/Effects/LightningSparkEffect.h"

#include <cmath>

#include "Galvor/Foundation/LayoutConstants.h"
#include "TandoAppFramework/Graphics/Graphics.h"

namespace Tando {

LightningSparkEffect::LightningSparkEffect()
    : mScale(1.0f)
{
    mSparkAges.reserve(MAX_SPARKS);
}

LightningSparkEffect::~LightningSparkEffect() {}

void LightningSparkEffect::Update(bool spawn)
{
    for (int& age : mSparkAges)
        ++age;
    // Ageing comes before spawning, so a new spark is first drawn at age 0. Eight updates fill the
    // list; then none starts until the oldest reaches 20.
    size_t kept = 0;
    for (size_t i = 0; i < mSparkAges.size(); ++i)
        if (mSparkAges[i] < SPARK_LIFE)
            mSparkAges[kept++] = mSparkAges[i];
    mSparkAges.resize(kept);
    if (spawn && mSparkAges.size() < static_cast<size_t>(MAX_SPARKS))
        mSparkAges.push_back(0);
}

void LightningSparkEffect::Draw(Graphics* g, int x, int y)
{
    // Each spark a short white stroke out from the centre, turned by its age.
    const float radius = 10.0f * mScale;
    const int cx = x * gPhysicalDisplayHeight / 600;
    const int cy = y * gPhysicalDisplayHeight / 600;
    for (size_t i = 0; i < mSparkAges.size(); ++i) {
        // The index sets sparks an eighth of a turn apart, and age adds 0.1 radian per update.
        const float a = static_cast<float>(i) * 0.785398f + static_cast<float>(mSparkAges[i]) * 0.1f;
        g->DrawLine(cx, cy, cx + static_cast<int>(std::cos(a) * radius), cy - static_cast<int>(std::sin(a) * radius));
    }
}

} // namespace Tando
