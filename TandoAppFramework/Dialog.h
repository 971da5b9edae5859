#pragma once

// Minimal form for now: a dialog is a widget the application can register, remove and delete.

#include "TandoAppFramework/ButtonListener.h"
#include "TandoAppFramework/Widget.h"

namespace Tando {

class Dialog : public Widget, public ButtonListener {
public:
    Dialog();
    ~Dialog() override;
};

} // namespace Tando
