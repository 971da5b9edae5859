/*
 * Writes the bytes held in mData to the path of the new entry below a given folder, creating the
 * parent directory first. Execute reports nothing itself: when it gives up early, VerifyFinalState
 * has to show it by comparing the file with the entry's hash.
 */
#include "DiffArcLib/AddFileInstruction.h"

#include "DiffArcLib/TandoCommon.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cstdio>

namespace DiffArchive {

AddFileInstruction::AddFileInstruction(CabinetEntry* newEntry)
    : DiffInstruction(nullptr, newEntry)
{
}

void AddFileInstruction::SetFileData(const unsigned char* data, uint32_t size)
{
    mData.clear();
    if (data != nullptr)
        mData.assign(data, data + size);
}

void AddFileInstruction::Execute(const std::wstring& folder)
{
    std::wstring path;
    if (!EntryPath(mNewEntry, folder, &path))
        return;
    TandoCommon::MkDir(TandoCommon::GetFileDir(path));
    Win32Emulation::SetFileAttributesW(path.c_str(), 0x80);
    FILE* file = Win32Emulation::_wfopen(path.c_str(), L"wb");
    if (file == nullptr)
        return;
    // With empty data the write is skipped, but the open has already created the empty file.
    const size_t written = mData.empty() ? 0 : std::fwrite(mData.data(), 1, mData.size(), file);
    // A short file fails the final check by its digest; a failed close may
    // hide a lost write, so it removes the file outright.
    if (std::fclose(file) != 0 || written != mData.size()) {
        Win32Emulation::DeleteFileW(path.c_str());
        return;
    }
    // The entry's own attributes come last, once the contents are written and the file is closed.
    Win32Emulation::SetFileAttributesW(path.c_str(), mNewEntry->GetAttributes());
}

// Nothing has to hold beforehand, because Execute creates or overwrites the file.
bool AddFileInstruction::VerifyInitialState(const std::wstring&)
{
    return true;
}

bool AddFileInstruction::VerifyFinalState(const std::wstring& folder)
{
    std::wstring path;
    if (!EntryPath(mNewEntry, folder, &path))
        return false;
    return VerifyFileHash(path, mNewEntry);
}

} // namespace DiffArchive
