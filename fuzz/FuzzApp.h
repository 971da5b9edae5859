#pragma once

// One application for the targets whose readers fill or consult it (property
// maps, settings, resource folder). Made at first use with its settings and
// resource folders in the scratch folder, so no run touches the user's files.

namespace Tando {
class Board;
class TandoAppBase;
} // namespace Tando

#include <cstdlib>

#include "Galvor/Effects/Emitter.h"

namespace ZindleFuzz {

Tando::TandoAppBase* App();
// Empties what the properties reader fills, so runs do not pile up.
void ClearAppProperties();

// Hands every emitter a small blank picture, so the emitters a file makes
// emit their particles and meet the pools' bound. Installed at first use.
void InstallEmitterPictures();
// Runs every emitter among the objects a few steps, then aborts when the
// particles of all emitters exceed their bound.
template <typename Objects>
void RunEmitters(Objects& objects);
// Forgets the pictures handed out; called once no emitter holds one.
void ClearEmitterPictures();
// The updates a shot and what follows it up to the next turn take at most:
// the kill-ball timer ends the flight, and a shot's hit pegs go one by one.
// Played on every level of the content, the longest of some 3,000 shots took
// about 3,500 updates to the next turn or the level's end (a last shot and
// its finale): the bound stands well above any shot a game can hold, and a
// board that never moves on fails within seconds.
constexpr int MAX_SHOT_UPDATES = 30000;
// Runs a board whose rules are in a shot, or in what follows it, until the
// next turn or the level's end; aborts when that takes more than
// MAX_SHOT_UPDATES updates. A board in any other state is left as it is.
void RunShotToItsEnd(Tando::Board& board);

template <typename Objects>
void RunEmitters(Objects& objects)
{
    for (int step = 0; step < 3; ++step) {
        for (auto& object : objects) {
            if (object->mType == Tando::PHYSOBJ_TYPE_EMITTER)
                static_cast<Tando::Emitter*>(object.get())->Update();
        }
        if (Tando::Emitter::GetParticlesInAll() > Tando::Emitter::MAX_PARTICLES_IN_ALL)
            std::abort();
    }
}

} // namespace ZindleFuzz
