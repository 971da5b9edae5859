/*
 * Loads a difference archive and applies it to a folder. LoadFromFile checks three plain header
 * words, unpacks the rest through ZipIn and parses the old cabinet, the new cabinet and then the
 * instructions, which refer to cabinet entries by index. RunInstructions works on a temporary copy
 * of the target, checking all instructions before and after they execute, and only then swaps the
 * copy in. Loading must have returned true before instructions are run, since a failed load can
 * leave part of the contents behind.
 */
#include "DiffArcLib/Archive.h"

#include "DiffArcLib/AddFileInstruction.h"
#include "DiffArcLib/ChangeFileInstruction.h"
#include "DiffArcLib/RemoveFileInstruction.h"
#include "DiffArcLib/TandoCommon.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <sys/stat.h>
#include <vector>

namespace DiffArchive {

namespace {

// Tags are compared as little-endian words, so the first letter is the lowest byte: D is 0x44, the
// last two digits here.
constexpr uint32_t TAG_DIFF = 0x46464944; // "DIFF"
constexpr uint32_t TAG_ARCH = 0x48435241; // "ARCH"
constexpr uint32_t TAG_DELE = 0x454C4544; // "DELE"
constexpr uint32_t TAG_ADD = 0x20444441;  // "ADD "
constexpr uint32_t TAG_CHNG = 0x474E4843; // "CHNG"

// Smallest records, to refuse counts that the bytes left cannot hold.
constexpr unsigned long MIN_ENTRY_BYTES = 4 + 4 + 32 + 4;
// The shortest instruction is a tag and one index.
constexpr unsigned long MIN_INSTRUCTION_BYTES = 4 + 4;
// Four words precede the data of a change block: old offset, old length, reserved and size.
constexpr unsigned long BLOCK_HEADER_BYTES = 16;

// Builds the word from single bytes, lowest first, so the result does not depend on the machine's
// byte order: 01 02 00 00 gives 513. On failure the value is left untouched.
bool ReadWord(FILE* file, uint32_t* value)
{
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    *value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    return true;
}

bool ReadWord(ZipIn* input, uint32_t* value)
{
    unsigned char bytes[4];
    if (input->ReadData(bytes, 4, 1) != 1)
        return false;
    *value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    return true;
}

// Reads exactly size bytes; a length larger than what is left fails before
// anything is allocated.
bool ReadBytes(ZipIn* input, uint32_t size, std::vector<unsigned char>* out)
{
    if (size > input->GetDataAvailable())
        return false;
    out->resize(size);
    return size == 0 || input->ReadData(out->data(), 1, size) == size;
}

} // namespace

Archive::Archive()
    : mMaxBodySize(ZipIn::DEFAULT_OUTPUT_LIMIT)
{
}

Archive::~Archive()
{
    Reset();
}

// The archive owns its instructions, and these refer to entries of the two cabinets, so all three
// are emptied together.
void Archive::Reset()
{
    mOldCabinet.RemoveAllEntries();
    mNewCabinet.RemoveAllEntries();
    for (DiffInstruction* instruction : mInstructions)
        delete instruction;
    mInstructions.clear();
}

bool Archive::LoadFromFile(const std::wstring& path)
{
    Reset();
    FILE* file = Win32Emulation::_wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    uint32_t diff = 0;
    uint32_t arch = 0;
    uint32_t version = 1;
    if (!ReadWord(file, &diff) || diff != TAG_DIFF || !ReadWord(file, &arch) || arch != TAG_ARCH ||
        !ReadWord(file, &version) || version != 0) {
        std::fclose(file);
        return false;
    }
    // From here the callee owns the stream and closes it on every path.
    return LoadFileVersion0(file);
}

bool Archive::LoadFileVersion0(FILE* file)
{
    ZipIn input(2);
    input.SetOutputLimit(mMaxBodySize);
    unsigned char buffer[2048];
    // The whole file is fed in before any parsing, so the later checks against GetDataAvailable
    // measure what is left of the complete body.
    while (!std::feof(file)) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        if (std::ferror(file) || (n > 0 && input.AddData(buffer, 1, n) < n)) {
            std::fclose(file);
            return false;
        }
    }
    input.Flush();
    std::fclose(file);
    // A body cut short by the size cap must not parse as a shorter archive.
    if (input.LimitReached())
        return false;

    // The order is that of the body, and both cabinets must be filled before the instructions look
    // up their entries.
    if (!ReadCabinetVersion0(&input, &mOldCabinet) || !ReadCabinetVersion0(&input, &mNewCabinet))
        return false;
    if (!ReadInstructions(&input))
        return false;
    // Bytes left over after the last instruction make the load fail.
    return input.GetDataAvailable() == 0;
}

bool Archive::ReadInstructions(ZipIn* input)
{
    uint32_t count = 0;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow: with 80 bytes
    // left, more than 10 instructions are refused.
    if (!ReadWord(input, &count) || count > input->GetDataAvailable() / MIN_INSTRUCTION_BYTES)
        return false;

    std::vector<unsigned char> data;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t tag = 0;
        if (!ReadWord(input, &tag))
            return false;
        if (tag == TAG_DELE) {
            uint32_t oldIndex = 0;
            if (!ReadWord(input, &oldIndex))
                return false;
            CabinetEntry* oldEntry = mOldCabinet.GetIndexedEntry(static_cast<int>(oldIndex));
            if (oldEntry == nullptr)
                return false;
            mInstructions.push_back(new RemoveFileInstruction(oldEntry));
        } else if (tag == TAG_CHNG) {
            uint32_t oldIndex = 0;
            uint32_t newIndex = 0;
            uint32_t blocks = 0;
            if (!ReadWord(input, &oldIndex))
                return false;
            CabinetEntry* oldEntry = mOldCabinet.GetIndexedEntry(static_cast<int>(oldIndex));
            if (oldEntry == nullptr || !ReadWord(input, &newIndex))
                return false;
            CabinetEntry* newEntry = mNewCabinet.GetIndexedEntry(static_cast<int>(newIndex));
            if (newEntry == nullptr || !ReadWord(input, &blocks) ||
                blocks > input->GetDataAvailable() / BLOCK_HEADER_BYTES)
                return false;
            // The instruction joins mInstructions only after its last block is read, so until then
            // a failure must delete it here.
            ChangeFileInstruction* change = new ChangeFileInstruction(oldEntry, newEntry);
            for (uint32_t b = 0; b < blocks; ++b) {
                ChangeFileInstruction::ChangeBlockInfo info{};
                // The || chain reads the fields in file order and stops at the first failure.
                if (!ReadWord(input, &info.oldOffset) || !ReadWord(input, &info.oldLength) ||
                    !ReadWord(input, &info.reserved) || !ReadWord(input, &info.size) ||
                    !ReadBytes(input, info.size, &info.data)) {
                    delete change;
                    return false;
                }
                change->AddChangeBlock(info);
            }
            mInstructions.push_back(change);
        } else if (tag == TAG_ADD) {
            uint32_t newIndex = 0;
            uint32_t size = 0;
            if (!ReadWord(input, &newIndex))
                return false;
            CabinetEntry* newEntry = mNewCabinet.GetIndexedEntry(static_cast<int>(newIndex));
            if (newEntry == nullptr || !ReadWord(input, &size) || !ReadBytes(input, size, &data))
                return false;
            AddFileInstruction* add = new AddFileInstruction(newEntry);
            // SetFileData copies the bytes, so the same vector can be reused for the next
            // instruction.
            add->SetFileData(data.data(), size);
            mInstructions.push_back(add);
        } else {
            // Records carry no overall length, so an unknown tag cannot be skipped and ends the
            // load.
            return false;
        }
    }
    return true;
}

// Each record holds an index, attributes, a digest, a name length in 16-bit units and then the
// name. The length is checked against half the bytes left before the name buffer is sized.
bool Archive::ReadCabinetVersion0(ZipIn* input, FileCabinet* cabinet)
{
    uint32_t count = 0;
    if (!ReadWord(input, &count) || count > input->GetDataAvailable() / MIN_ENTRY_BYTES)
        return false;

    std::vector<unsigned char> units;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        uint32_t attributes = 0;
        unsigned char digest[SHA256_DIGEST_SIZE];
        uint32_t length = 0;
        if (!ReadWord(input, &index) || !ReadWord(input, &attributes) ||
            input->ReadData(digest, 1, SHA256_DIGEST_SIZE) != SHA256_DIGEST_SIZE || !ReadWord(input, &length) ||
            length > input->GetDataAvailable() / 2)
            return false;
        units.resize(size_t(length) * 2);
        if (length > 0 && input->ReadData(units.data(), 2, length) != length)
            return false;
        std::wstring name;
        name.reserve(length);
        // Joins two bytes into one unit, low byte first: 41 00 gives the letter A.
        for (uint32_t u = 0; u < length; ++u)
            name += static_cast<wchar_t>(units[2 * u] | (units[2 * u + 1] << 8));

        // Names become paths below the folder the archive is applied to.
        if (!TandoCommon::IsSafeRelativePath(name))
            return false;
        CabinetEntry* entry = nullptr;
        if (!cabinet->AddEntry(name, &entry))
            return false;
        entry->SetAttributes(attributes);
        entry->SetFileHash(digest);
        if (!cabinet->SetIndex(entry, static_cast<int>(index)))
            return false;
    }
    return true;
}

// RUN_NOT_APPLIED means that no instruction was executed: the copy could not be prepared or an
// initial check failed. RUN_FINAL_FAILED means that the instructions ran on the copy, but a final
// check or the swap failed.
int Archive::RunInstructions(const std::wstring& target)
{
    wchar_t tempFolder[4096] = {0};
    Win32Emulation::GetTempPathW(4096, tempFolder);
    if (tempFolder[0] == 0)
        return RUN_NOT_APPLIED;

    // A private folder of a fresh name: mkdir is exclusive, and a taken name
    // moves on to the next number. The start comes from the system's entropy,
    // so the program's shared generators are left alone.
    std::random_device entropy;
    uint32_t n = ((entropy() << 16) | (entropy() & 0xFFFF)) + 0x01000000u;
    std::wstring work;
    bool made = false;
    // Mode 0700 keeps the folder to its owner. Errors other than a taken name end the search at
    // once, because another number would not help.
    for (int attempt = 0; attempt < 4096 && !made; ++attempt, ++n) {
        work = TandoCommon::GetPathFrom(TandoCommon::StrFormat(L"tmp%08X", n), std::wstring(tempFolder));
        if (mkdir(TandoCommon::WStringToUTF8String(work).c_str(), 0700) == 0)
            made = true;
        else if (errno != EEXIST)
            return RUN_NOT_APPLIED;
    }
    if (!made)
        return RUN_NOT_APPLIED;
    const std::string workPath = TandoCommon::WStringToUTF8String(work);

    int result = RUN_OK;
    if (!TandoCommon::CopyDirectory(target, work)) {
        result = RUN_NOT_APPLIED;
    } else {
        // All initial states are checked before the first Execute, since one instruction's changes
        // could upset the check of a later one.
        for (DiffInstruction* instruction : mInstructions) {
            if (!instruction->VerifyInitialState(work)) {
                result = RUN_NOT_APPLIED;
                break;
            }
        }
    }
    if (result == RUN_OK) {
        // Execute returns no result, so the loop after it is where a failed instruction shows.
        for (DiffInstruction* instruction : mInstructions)
            instruction->Execute(work);
        for (DiffInstruction* instruction : mInstructions) {
            if (!instruction->VerifyFinalState(work)) {
                result = RUN_FINAL_FAILED;
                break;
            }
        }
    }
    // The target changes only by one swap, after every check passed.
    if (result == RUN_OK && !TandoCommon::ReplaceDirectory(workPath, TandoCommon::WStringToUTF8String(target), true))
        result = RUN_FINAL_FAILED;
    // Reached on success and failure alike; the early returns above happen before the work folder
    // exists.
    TandoCommon::RemoveTree(workPath);
    return result;
}

} // namespace DiffArchive
