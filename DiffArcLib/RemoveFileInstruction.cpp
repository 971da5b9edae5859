/*
 * Deletes an old entry's file and confirms that it is gone; there is no new entry, so the base
 * gets null for it.
 */
#include "DiffArcLib/RemoveFileInstruction.h"

#include "DiffArcLib/TandoCommon.h"
#include "Win32Fakery/Win32Emulation.h"

namespace DiffArchive {

RemoveFileInstruction::RemoveFileInstruction(CabinetEntry* oldEntry)
    : DiffInstruction(oldEntry, nullptr)
{
}

void RemoveFileInstruction::Execute(const std::wstring& folder)
{
    std::wstring path;
    if (!EntryPath(mOldEntry, folder, &path))
        return;
    // The result is ignored here because VerifyFinalState looks at the file itself.
    Win32Emulation::DeleteFileW(path.c_str());
}

bool RemoveFileInstruction::VerifyInitialState(const std::wstring&)
{
    return true;
}

bool RemoveFileInstruction::VerifyFinalState(const std::wstring& folder)
{
    std::wstring path;
    if (!EntryPath(mOldEntry, folder, &path))
        return false;
    // Ends as soon as the file is gone.
    for (int waits = 0; waits < 10 && TandoCommon::FileExists(path); ++waits)
        TandoCommon::Sleep(100);
    return !TandoCommon::FileExists(path);
}

} // namespace DiffArchive
