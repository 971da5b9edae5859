#pragma once

// The framework's intermediate application class between the base and the
// game's application class. It adds nothing but one text member.

#include "TandoAppFramework/App/TandoAppBase.h"

#include <string>

namespace Tando {

class TandoApp : public TandoAppBase {
public:
    TandoApp();
    ~TandoApp() override;

    std::string mAppText; // empty; the framework does not read it
};

} // namespace Tando
