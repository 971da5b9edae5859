/*
 * Keeps entries in two maps: the one keyed by upper-cased name owns them, the one keyed by index
 * points at the same objects. An entry is created by name first and can be given an index
 * afterwards.
 */
#include "DiffArcLib/FileCabinet.h"

#include "DiffArcLib/TandoCommon.h"

namespace DiffArchive {

FileCabinet::~FileCabinet()
{
    RemoveAllEntries();
}

CabinetEntry* FileCabinet::FindEntry(const std::wstring& name) const
{
    const auto it = mNameLookup.find(TandoCommon::StringToUpper(name));
    return it == mNameLookup.end() ? nullptr : it->second;
}

bool FileCabinet::AddEntry(const std::wstring& name, CabinetEntry** entry)
{
    if (FindEntry(name) != nullptr)
        return false;
    CabinetEntry* created = new CabinetEntry(name);
    mNameLookup[TandoCommon::StringToUpper(name)] = created;
    *entry = created;
    return true;
}

bool FileCabinet::SetIndex(CabinetEntry* entry, int index)
{
    // Compares pointers, so an entry of another cabinet is refused even when its name matches.
    if (entry == nullptr || FindEntry(entry->GetName()) != entry)
        return false;
    if (mIndexLookup.count(index) != 0)
        return false;
    mIndexLookup[index] = entry;
    entry->mIndex = index;
    return true;
}

CabinetEntry* FileCabinet::GetIndexedEntry(int index) const
{
    const auto it = mIndexLookup.find(index);
    return it == mIndexLookup.end() ? nullptr : it->second;
}

void FileCabinet::RemoveAllEntries()
{
    // Deletes through the name map alone; an indexed entry is in both maps.
    for (auto& named : mNameLookup)
        delete named.second;
    mNameLookup.clear();
    mIndexLookup.clear();
}

} // namespace DiffArchive
