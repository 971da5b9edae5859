// Least forms of the application's screen switches that the results dialog,
// the help screen and the rate prompt call, until those screens exist.

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Results/AppRequestLog.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

void Request(const std::string& request)
{
    Log(LogLevel::Info, "GalvorApp", "Screen request: %s", request.c_str());
    AppRequestLog::Record(request);
}

} // namespace

void GalvorApp::EndHelpScreen()
{
    Request("EndHelpScreen");
}

} // namespace Tando
