#pragma once

// A differential archive: the old and the new state of a content folder as
// two cabinets of file entries with SHA-256 digests, and the add, change and
// remove steps that turn one into the other.
//
// File: "DIFF", "ARCH", version 0 (three little-endian u32), then one zlib
// stream holding the old cabinet, the new cabinet, the instruction count and
// the instructions. Every length read from the body is checked against the
// bytes left before anything is allocated, and every name must be a safe
// relative path.

#include "DiffArcLib/FileCabinet.h"
#include "DiffArcLib/ZipIn.h"

#include <cstdio>
#include <list>
#include <string>

namespace DiffArchive {

class DiffInstruction;

class Archive {
public:
    // Result codes of RunInstructions.
    static constexpr int RUN_OK = 0;
    static constexpr int RUN_NOT_APPLIED = 1;  // target untouched, nothing applied
    static constexpr int RUN_FINAL_FAILED = 2; // applied to the copy only; target untouched

    Archive();
    ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // True when the whole file was a valid archive. Starts from empty.
    bool LoadFromFile(const std::wstring& path);
    // Reads the body of a version-0 archive from a file positioned after the
    // header; always closes the file.
    bool LoadFileVersion0(FILE* file);
    bool ReadCabinetVersion0(ZipIn* input, FileCabinet* cabinet);

    // Applies the archive to a private working copy of target and, when every
    // file reached its new state, puts the copy in the target's place by a
    // rename. 0 done; 1 nothing applied; 2 a new-state check (or putting the
    // result in place) failed. The target is untouched unless 0 comes back.
    int RunInstructions(const std::wstring& target);

    // The most decompressed body bytes a load accepts.
    void SetMaxBodySize(size_t bytes) { mMaxBodySize = bytes; }

    const FileCabinet& GetOldCabinet() const { return mOldCabinet; }
    const FileCabinet& GetNewCabinet() const { return mNewCabinet; }
    const std::list<DiffInstruction*>& GetInstructions() const { return mInstructions; }

private:
    void Reset();
    bool ReadInstructions(ZipIn* input);

    FileCabinet mOldCabinet;
    FileCabinet mNewCabinet;
    std::list<DiffInstruction*> mInstructions; // owned
    size_t mMaxBodySize;
};

} // namespace DiffArchive
