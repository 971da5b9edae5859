/*
 * Moves a particle at its old velocity before gravity adds to it, and draws random lifetimes.
 */
#include "Galvor/Menus/Particle.h"

#include <cstdlib>

namespace Tando {

void Particle::Update()
{
    ++mAge;
    mX += mVX;
    mY += mVY;
    mVY += 0.01f;
}

int GetParticleDuration()
{
    return static_cast<int>(random() % 30) + 70;
}

} // namespace Tando
