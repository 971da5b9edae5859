/*
 * Gives the concrete steps their two shared checks: resolving an entry's name to a path below the
 * content folder, and comparing a file's SHA-256 with an entry's digest. Both answer false for a
 * null entry, which a one-sided step has on its missing side.
 */
#include "DiffArcLib/DiffInstruction.h"

#include "DiffArcLib/TandoCommon.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cstdio>
#include <cstring>

namespace DiffArchive {

DiffInstruction::DiffInstruction(CabinetEntry* oldEntry, CabinetEntry* newEntry)
    : mOldEntry(oldEntry),
      mNewEntry(newEntry)
{
}

DiffInstruction::~DiffInstruction() {}

bool DiffInstruction::EntryPath(const CabinetEntry* entry, const std::wstring& folder, std::wstring* path)
{
    if (entry == nullptr || !TandoCommon::IsSafeRelativePath(entry->GetName()))
        return false;
    *path = TandoCommon::GetPathFrom(entry->GetName(), folder);
    // The path is already stored when this check fails, so callers may use it only after true.
    return TandoCommon::IsInsideFolder(*path, folder);
}

bool DiffInstruction::VerifyFileHash(const std::wstring& path, const CabinetEntry* entry)
{
    if (entry == nullptr)
        return false;
    FILE* file = Win32Emulation::_wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;

    sha256_ctx ctx;
    sha256_begin(&ctx);
    unsigned char buffer[2048];
    while (!std::feof(file)) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        if (std::ferror(file)) {
            std::fclose(file);
            return false;
        }
        // A 4096-byte file takes two full reads and a third with n = 0, which sets end-of-file.
        sha256_hash(buffer, n, &ctx);
    }
    std::fclose(file);

    unsigned char digest[SHA256_DIGEST_SIZE];
    unsigned char expected[SHA256_DIGEST_SIZE];
    sha256_end(digest, &ctx);
    entry->GetFileHash(expected);
    return std::memcmp(digest, expected, SHA256_DIGEST_SIZE) == 0;
}

} // namespace DiffArchive
