// Minimal form for now: a dialog is a widget the application can register, remove and delete.

#include "TandoAppFramework/Dialog.h"

namespace Tando {

Dialog::Dialog() = default;

Dialog::~Dialog() = default;

} // namespace Tando
