#pragma once

// Rebuilds a file from its old content and replacement blocks: the stretch
// of the old file before each block is copied, the block's bytes are
// written and its old length is skipped; the rest of the old file follows.

#include "DiffArcLib/DiffInstruction.h"

#include <cstdint>
#include <vector>

namespace DiffArchive {

class ChangeFileInstruction : public DiffInstruction {
public:
    struct ChangeBlockInfo {
        uint32_t oldOffset;
        uint32_t oldLength;
        uint32_t reserved;
        uint32_t size;
        std::vector<unsigned char> data; // size bytes
    };

    ChangeFileInstruction(CabinetEntry* oldEntry, CabinetEntry* newEntry);

    // Appends a copy of the block.
    void AddChangeBlock(const ChangeBlockInfo& info);
    const std::vector<ChangeBlockInfo>& GetBlocks() const { return mBlocks; }

    void Execute(const std::wstring& folder) override;
    bool VerifyInitialState(const std::wstring& folder) override;
    bool VerifyFinalState(const std::wstring& folder) override;

private:
    // Writes the rebuilt file to out; false on any short read or write, or
    // when a block lies past the end of the old file.
    bool Rebuild(FILE* old, FILE* out) const;

    std::vector<ChangeBlockInfo> mBlocks;
};

} // namespace DiffArchive
