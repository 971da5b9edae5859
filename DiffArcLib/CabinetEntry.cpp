/*
 * Copies digests in and out of an entry whole, so the caller's buffer must hold SHA256_DIGEST_SIZE
 * bytes in either direction.
 */
#include "DiffArcLib/CabinetEntry.h"

#include <cstring>

namespace DiffArchive {

CabinetEntry::CabinetEntry(const std::wstring& name)
    : mName(name),
      mDigest{},
      mAttributes(0),
      mIndex(0)
{
}

void CabinetEntry::GetFileHash(unsigned char* out) const
{
    std::memcpy(out, mDigest, SHA256_DIGEST_SIZE);
}

void CabinetEntry::SetFileHash(const unsigned char* digest)
{
    std::memcpy(mDigest, digest, SHA256_DIGEST_SIZE);
}

} // namespace DiffArchive
