#include "DiffArcLib/ChangeFileInstruction.h"

#include "DiffArcLib/TandoCommon.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cstdio>

namespace DiffArchive {

namespace {

// Copies exactly count bytes; false when the source ends first or a write
// comes up short.
bool CopyBytes(FILE* from, FILE* to, uint64_t count)
{
    unsigned char buffer[2048];
    while (count > 0) {
        const size_t want = count < sizeof buffer ? static_cast<size_t>(count) : sizeof buffer;
        const size_t got = std::fread(buffer, 1, want, from);
        if (got != want)
            return false;
        if (std::fwrite(buffer, 1, got, to) != got)
            return false;
        count -= got;
    }
    return true;
}

} // namespace

ChangeFileInstruction::ChangeFileInstruction(CabinetEntry* oldEntry, CabinetEntry* newEntry)
    : DiffInstruction(oldEntry, newEntry)
{
}

void ChangeFileInstruction::AddChangeBlock(const ChangeBlockInfo& info)
{
    mBlocks.push_back(info);
}

bool ChangeFileInstruction::Rebuild(FILE* old, FILE* out) const
{
    uint64_t position = 0;
    for (const ChangeBlockInfo& block : mBlocks) {
        if (block.oldOffset > position) {
            if (!CopyBytes(old, out, block.oldOffset - position))
                return false;
            position = block.oldOffset;
        }
        if (!block.data.empty() && std::fwrite(block.data.data(), 1, block.data.size(), out) != block.data.size())
            return false;
        if (block.oldLength > 0 && fseeko(old, static_cast<off_t>(block.oldLength), SEEK_CUR) != 0)
            return false;
        position += block.oldLength;
    }

    unsigned char buffer[2048];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, old);
        if (got > 0 && std::fwrite(buffer, 1, got, out) != got)
            return false;
        if (got < sizeof buffer)
            return std::feof(old) != 0 && std::ferror(old) == 0;
    }
}

void ChangeFileInstruction::Execute(const std::wstring& folder)
{
    std::wstring path;
    std::wstring oldPath;
    if (!EntryPath(mNewEntry, folder, &path) || !EntryPath(mOldEntry, folder, &oldPath))
        return;

    wchar_t tempFolder[1024] = {0};
    wchar_t tempName[1024] = {0};
    Win32Emulation::GetTempPathW(1024, tempFolder);
    if (tempFolder[0] == 0 || !Win32Emulation::GetTempFileNameW(tempFolder, L"TMP", 0, tempName))
        return;

    FILE* out = Win32Emulation::_wfopen(tempName, L"wb");
    if (out == nullptr) {
        Win32Emulation::DeleteFileW(tempName);
        return;
    }
    // The old content is read where the old-state check found it: under the
    // old entry's name, which a renaming change does not share with the new.
    FILE* old = Win32Emulation::_wfopen(oldPath.c_str(), L"rb");
    if (old == nullptr) {
        std::fclose(out);
        Win32Emulation::DeleteFileW(tempName);
        return;
    }

    const bool rebuilt = Rebuild(old, out);
    std::fclose(old);
    const bool closed = std::fclose(out) == 0;

    // A file that did not come out whole, or not as the archive says, is
    // dropped: the old file stays and the final check reports the step.
    if (rebuilt && closed && VerifyFileHash(tempName, mNewEntry)) {
        // A renaming change may move the file into a folder of its own.
        TandoCommon::MkDir(TandoCommon::GetFileDir(path));
        if (Win32Emulation::MoveFileExW(tempName, path.c_str(),
                                        Win32Emulation::MOVEFILE_REPLACE_EXISTING |
                                            Win32Emulation::MOVEFILE_COPY_ALLOWED |
                                            Win32Emulation::MOVEFILE_WRITE_THROUGH))
            Win32Emulation::SetFileAttributesW(path.c_str(), mNewEntry->GetAttributes());
    }
    Win32Emulation::DeleteFileW(tempName);
}

bool ChangeFileInstruction::VerifyInitialState(const std::wstring& folder)
{
    std::wstring path;
    if (!EntryPath(mOldEntry, folder, &path))
        return false;
    return VerifyFileHash(path, mOldEntry);
}

bool ChangeFileInstruction::VerifyFinalState(const std::wstring& folder)
{
    std::wstring path;
    if (!EntryPath(mNewEntry, folder, &path))
        return false;
    return VerifyFileHash(path, mNewEntry);
}

} // namespace DiffArchive
