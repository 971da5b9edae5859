#pragma once

// The files of one state of a content folder, looked up by name (without
// regard to letter case) and by index. Owns its entries.

#include "DiffArcLib/CabinetEntry.h"

#include <map>
#include <string>

namespace DiffArchive {

class FileCabinet {
public:
    FileCabinet() = default;
    virtual ~FileCabinet();

    FileCabinet(const FileCabinet&) = delete;
    FileCabinet& operator=(const FileCabinet&) = delete;

    // Null when no entry has the name (compared upper-cased).
    CabinetEntry* FindEntry(const std::wstring& name) const;
    // False when an entry of that name exists; otherwise creates one and
    // stores it through entry.
    bool AddEntry(const std::wstring& name, CabinetEntry** entry);
    // False when the entry is not in this cabinet or the index is taken.
    bool SetIndex(CabinetEntry* entry, int index);
    CabinetEntry* GetIndexedEntry(int index) const;
    void RemoveAllEntries();

    size_t GetEntryCount() const { return mNameLookup.size(); }

private:
    std::map<std::wstring, CabinetEntry*> mNameLookup; // owns the entries
    std::map<int, CabinetEntry*> mIndexLookup;
};

} // namespace DiffArchive
