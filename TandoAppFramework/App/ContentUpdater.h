#pragma once

// The keeper of the game's downloadable content as the application base owns
// it. The content library, a layer above the framework, implements it; the
// game registers a maker before it builds its application, and without one
// the application has no content updater.

namespace Tando {

class ContentUpdater {
public:
    using Maker = ContentUpdater* (*)();

    virtual ~ContentUpdater() = default;

    // The maker the application base calls once, in its constructor; null
    // makes none.
    static void SetMaker(Maker maker);
    // A new updater, owned by the caller; null without a maker.
    static ContentUpdater* Make();
};

} // namespace Tando
