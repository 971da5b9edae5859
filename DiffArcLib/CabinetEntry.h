#pragma once

// One file of a cabinet: its path relative to the content folder, the
// SHA-256 digest of its content, its attribute word and its index.

#include "DiffArcLib/Sha256.h"

#include <cstdint>
#include <string>

namespace DiffArchive {

class CabinetEntry {
public:
    explicit CabinetEntry(const std::wstring& name);

    const std::wstring& GetName() const { return mName; }
    void GetFileHash(unsigned char* out) const;
    void SetFileHash(const unsigned char* digest);
    uint32_t GetAttributes() const { return mAttributes; }
    void SetAttributes(uint32_t attributes) { mAttributes = attributes; }
    int GetIndex() const { return mIndex; }

private:
    friend class FileCabinet; // only the cabinet files an entry under an index

    std::wstring mName; // as read, case kept
    unsigned char mDigest[SHA256_DIGEST_SIZE];
    uint32_t mAttributes;
    int mIndex;
};

} // namespace DiffArchive
