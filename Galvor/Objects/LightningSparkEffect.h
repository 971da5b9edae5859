#pragma once

#include <utility>
#include <vector>

namespace Tando {

class Graphics;

// Little sparks crackling at a point: at most three at a time, each playing
// the spark animation once over its life, forwards or backwards.
class LightningSparkEffect {
public:
    LightningSparkEffect();
    ~LightningSparkEffect();

    // Ages the sparks and, with spawn, now and then starts one.
    void Update(bool spawn);
    int GetSparkCount() const { return static_cast<int>(mSparks.size()); }
    // The sparks at the board point (x, y).
    void Draw(Graphics* g, int x, int y);
    void SetScale(float scale) { mScale = scale; }
    float GetScale() const { return mScale; }

    int mSparkLife;
    float mScale;
    // (angle, remaining life); a negative angle plays backwards.
    std::vector<std::pair<float, int>> mSparks;
};

} // namespace Tando
