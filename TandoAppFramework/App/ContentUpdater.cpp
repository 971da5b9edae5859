/*
 * Holds one process-wide maker function and calls it to build a content updater on request.
 */
#include "TandoAppFramework/App/ContentUpdater.h"

#include <atomic>

namespace Tando {

namespace {

std::atomic<ContentUpdater::Maker> gContentUpdaterMaker{nullptr};

} // namespace

void ContentUpdater::SetMaker(Maker maker)
{
    gContentUpdaterMaker = maker;
}

ContentUpdater* ContentUpdater::Make()
{
    // Loaded once, so the null test and the call use the same pointer.
    Maker maker = gContentUpdaterMaker.load();
    return maker ? maker() : nullptr;
}

} // namespace Tando
