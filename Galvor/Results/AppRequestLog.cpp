/*
 * Keeps one process-wide list of request strings, which Record appends to and Take hands over.
 */
#include "Galvor/Results/AppRequestLog.h"

#include "TandoAppFramework/Base/Log.h"

namespace Tando {

namespace {

// Built on first use, so no caller depends on static initialisation order.
std::vector<std::string>& Requests()
{
    static std::vector<std::string> requests;
    return requests;
}

} // namespace

void AppRequestLog::Record(const std::string& request)
{
    Requests().push_back(request);
}

std::vector<std::string> AppRequestLog::Take()
{
    std::vector<std::string> taken;
    // Trading places with an empty vector empties the record without copying strings.
    taken.swap(Requests());
    return taken;
}

} // namespace Tando
