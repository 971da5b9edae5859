#pragma once

// Creates (or overwrites) the file of a new entry from bytes carried in the
// archive.

#include "DiffArcLib/DiffInstruction.h"

#include <cstdint>
#include <vector>

namespace DiffArchive {

class AddFileInstruction : public DiffInstruction {
public:
    explicit AddFileInstruction(CabinetEntry* newEntry);

    // Keeps a copy of the bytes; null gives empty data.
    void SetFileData(const unsigned char* data, uint32_t size);
    uint32_t GetFileSize() const { return static_cast<uint32_t>(mData.size()); }
    const unsigned char* GetFileData() const { return mData.data(); }

    void Execute(const std::wstring& folder) override;
    bool VerifyInitialState(const std::wstring& folder) override;
    bool VerifyFinalState(const std::wstring& folder) override;

private:
    std::vector<unsigned char> mData;
};

} // namespace DiffArchive
