#pragma once

// What every particle emitter of one game shares: the particles they hold
// (bounded for all of them together) and how many emitters are alive (they
// split the fast-forward work). The game's services own one; an emitter keeps
// the one it was made with.

#include <atomic>

namespace Tando {

struct ParticleCounts {
    std::atomic<int> mParticles{0};
    std::atomic<int> mEmitters{0};
};

} // namespace Tando
