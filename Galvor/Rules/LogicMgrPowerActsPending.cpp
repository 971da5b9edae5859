// The least form of the single powers' acts and the power caption that the
// power dispatch calls; each does nothing more than a plain turn needs until
// the whole operation replaces it.

#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"

namespace Tando {

void LogicMgr::DoMultiball(Ball*, PhysObj*) {}

void LogicMgr::DoExploder(Ball*, PhysObj*) {}

void LogicMgr::DoFeverTron(Ball*, PhysObj*) {}

void LogicMgr::DoSlotMachine(Ball*, PhysObj*) {}

void LogicMgr::ClearFlipperSpace() {}

std::wstring MakeNextTurnString(const std::wstring& name, int turns, bool next)
{
    if (turns <= 0)
        return std::wstring();
    if (turns == 1)
        return name + L"\nNext Turn";
    const std::wstring count = std::to_wstring(turns);
    return next ? name + L"\nNext " + count + L" Turns" : name + L"\n" + count + L" Turns";
}

} // namespace Tando
