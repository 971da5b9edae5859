#pragma once

#include <vector>

namespace Tando {

class Graphics;

// The ring of sparks around a charged peg or ball. Sparks live a fixed number
// of updates; while spawning, one new spark starts each update.
class LightningSparkEffect {
public:
    static const int SPARK_LIFE = 20;
    static const int MAX_SPARKS = 8;

    LightningSparkEffect();
    ~LightningSparkEffect();

    // Ages the sparks, drops expired ones and, with spawn, starts a new one.
    void Update(bool spawn);
    int GetSparkCount() const { return static_cast<int>(mSparkAges.size()); }
    // Sparks round the board point (x, y).
    void Draw(Graphics* g, int x, int y);
    void SetScale(float scale) { mScale = scale; }
    float GetScale() const { return mScale; }

private:
    std::vector<int> mSparkAges;
    float mScale;
};

} // namespace Tando
