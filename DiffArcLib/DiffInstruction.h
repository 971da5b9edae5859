#pragma once

// One step of a differential archive, applied to a content folder. The
// entries point into the archive's own cabinets and are not owned.

#include "DiffArcLib/CabinetEntry.h"

#include <string>

namespace DiffArchive {

class DiffInstruction {
public:
    DiffInstruction(CabinetEntry* oldEntry, CabinetEntry* newEntry);
    virtual ~DiffInstruction();

    DiffInstruction(const DiffInstruction&) = delete;
    DiffInstruction& operator=(const DiffInstruction&) = delete;

    virtual void Execute(const std::wstring& folder) = 0;
    virtual bool VerifyInitialState(const std::wstring& folder) = 0;
    virtual bool VerifyFinalState(const std::wstring& folder) = 0;

    CabinetEntry* GetOldEntry() const { return mOldEntry; }
    CabinetEntry* GetNewEntry() const { return mNewEntry; }

    // Whether the file at path can be read whole and its SHA-256 equals the
    // entry's digest.
    static bool VerifyFileHash(const std::wstring& path, const CabinetEntry* entry);

protected:
    // The path of the entry's file below folder; false (and nothing to
    // touch) when there is no entry or its name would leave the folder.
    static bool EntryPath(const CabinetEntry* entry, const std::wstring& folder, std::wstring* path);

    CabinetEntry* mOldEntry;
    CabinetEntry* mNewEntry;
};

} // namespace DiffArchive
