/*
 * Builds and destroys the application object without adding steps to TandoAppBase's.
 */
#include "TandoAppFramework/App/TandoApp.h"

namespace Tando {

TandoApp::TandoApp() = default;

TandoApp::~TandoApp() = default;

} // namespace Tando
