#pragma once

// Removes the file of an old entry.

#include "DiffArcLib/DiffInstruction.h"

namespace DiffArchive {

class RemoveFileInstruction : public DiffInstruction {
public:
    explicit RemoveFileInstruction(CabinetEntry* oldEntry);

    void Execute(const std::wstring& folder) override;
    // Always true: a file already gone is what the step wants.
    bool VerifyInitialState(const std::wstring& folder) override;
    // The file is gone; a file system that reports a deleted file for a
    // short while is given up to ten waits of 100 ms.
    bool VerifyFinalState(const std::wstring& folder) override;
};

} // namespace DiffArchive
