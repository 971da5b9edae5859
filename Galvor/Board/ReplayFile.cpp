/*
 * Turns replay files into captions, times and blocks and back. ReadFile loads the bytes and hands
 * them to Read, which fills the fields and leaves its verdict in mFault. Write builds the complete
 * file in memory before it touches the disk, then puts it in place through a temporary file.
 * RewriteCaption joins the two, so an older file comes out in the current layout with its blocks
 * copied byte for byte.
 */
#include "Galvor/Board/ReplayFile.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "DataLib/DataReader.h"
#include "DataLib/DataReaderException.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Records/PlayerFile.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "Win32Fakery/AtomicFile.h"

namespace Tando {

namespace {

// Shares nothing of a replay's name, so the replay list never shows a save
// under way.
const char REPLAYFILE_TEMP_STEM[] = ".replay-";

} // namespace

const char* ReplayFile::Reason(Fault fault)
{
    switch (fault) {
    case Fault::None: return "it can be played";
    case Fault::Unreadable: return "it cannot be read";
    case Fault::Newer: return "it was saved by a newer version of the game";
    case Fault::Damaged: return "it is damaged";
    case Fault::NoShot: return "it holds no shot";
    }
    // Reached just by a value outside the enum, which is described as damage.
    return "it is damaged";
}

bool ReplayFile::Read(const uint8_t* data, size_t size)
{
    *this = ReplayFile();
    // Damaged is assumed from the start, so the early returns and the catch below need not set it.
    // The paths that end otherwise overwrite it.
    mFault = Fault::Damaged;
    DataReader reader;
    reader.OpenMemory(data, size, false);
    try {
        mVersion = reader.ReadLong();
        if (mVersion > VERSION) {
            mFault = Fault::Newer;
            return false;
        }
        // The block takes the whole buffer, the version word just read included. Caption and time
        // keep their defaults, as such a file has none.
        if (mVersion < FIRST_BLOCK_VERSION) {
            mHasHeader = true;
            mBlockCount = 1;
            mBlocks.emplace_back(data, data + size);
            mFault = Fault::None;
            return true;
        }
        if (mVersion >= FIRST_CAPTION_VERSION) {
            reader.ReadString(mCaption);
            mTime = reader.ReadLong();
        }
        mHasHeader = true;
        mBlockCount = reader.ReadShort();
        for (uint32_t i = 0; i < mBlockCount; ++i) {
            const uint32_t length = reader.ReadLong();
            // The second limit keeps the cast to int from turning negative: 0x80000000 would
            // otherwise reach CanReadBytes as a negative count. Blocks stored before a bad length
            // stay in mBlocks.
            if (length > size || length > 0x7FFFFFFFu || !reader.CanReadBytes(static_cast<int>(length)))
                return false;
            const uint8_t* bytes = static_cast<const uint8_t*>(reader.ReadBytesFromMem(length));
            mBlocks.emplace_back(bytes, bytes + length);
        }
    } catch (const DataReaderException&) {
        return false;
    }
    // This build writes nothing after the last block: bytes there mean the
    // count was lowered or bytes were added, and the blocks read are not
    // what was saved. Older builds' files are read as they always were.
    if (mVersion == VERSION && reader.CanReadBytes(1))
        return false;
    // A file with a block count of 0 is whole, so the answer is true even with NoShot. A caller
    // that needs a shot must look at mFault too, as RewriteCaption does.
    mFault = mBlocks.empty() ? Fault::NoShot : Fault::None;
    return true;
}

bool ReplayFile::ReadFile(const std::string& path)
{
    *this = ReplayFile();
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(path, bytes)) {
        mFault = Fault::Unreadable;
        return false;
    }
    return Read(bytes.data(), bytes.size());
}

std::string ReplayFile::Folder()
{
    return PlayerFile::UserDataDir() + "replays/";
}

std::string ReplayFile::PathForId(int id)
{
    return Folder() + "Replay" + std::to_string(id) + ".qvr";
}

bool ReplayFile::Write(const std::string& path, const std::wstring& caption, uint32_t time,
                       const std::vector<Block>& blocks)
{
    // The count is stored in 16 bits: 65537 blocks would be written as 1, and the reader would
    // lose the rest.
    if (blocks.size() > 0xFFFF)
        return false;
    DataWriter bytes;
    bytes.OpenMemory(64);
    bytes.WriteLong(VERSION);
    // 16383 characters of 4 bytes make 65532 bytes, which still fits the caption's 16-bit byte
    // count. A longer caption is cut, not refused.
    bytes.WriteString(caption.size() > MAX_CAPTION_CHARS ? caption.substr(0, MAX_CAPTION_CHARS) : caption);
    bytes.WriteLong(time);
    bytes.WriteShort(static_cast<uint16_t>(blocks.size()));
    for (const Block& block : blocks) {
        if (block.size() > 0xFFFFFFFFu)
            return false;
        bytes.WriteLong(static_cast<uint32_t>(block.size()));
        bytes.WriteBytes(block.data(), block.size());
    }

    // The folder must exist before OpenBeside, which puts the temporary file next to the final
    // one.
    const std::string folder = GetFileDir(path, false);
    if (!folder.empty())
        MkDir(folder);
    // The temporary file shares nothing of the replay's name, so the
    // replay list never shows a save under way.
    AtomicFile file;
    if (!file.OpenBeside(path, REPLAYFILE_TEMP_STEM, 0666)) {
        Log(LogLevel::Warning, "Replay", "cannot write %s: %s", path.c_str(), std::strerror(file.GetError()));
        return false;
    }
    // The result of this write is not looked at here: Commit's answer decides whether the save
    // succeeded.
    file.Write(bytes.GetDataPtr(), bytes.GetDataLen());
    if (!file.Commit()) {
        Log(LogLevel::Warning, "Replay", "cannot write %s: %s", path.c_str(), std::strerror(file.GetError()));
        return false;
    }
    return true;
}

// Uses the same stem that Write gives its temporary files. If the two differed, leftovers would no
// longer be recognised.
int ReplayFile::RemoveInterruptedWrites()
{
    return AtomicFile::RemoveLeftovers(Folder(), REPLAYFILE_TEMP_STEM);
}

uint32_t ReplayFile::ModificationTime(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || info.st_mtime < 0)
        return 0;
    return static_cast<uint32_t>(info.st_mtime);
}

bool ReplayFile::RewriteCaption(const std::string& path, const std::wstring& caption)
{
    ReplayFile file;
    if (!file.ReadFile(path)) {
        Log(LogLevel::Warning, "Replay", "cannot read %s for a new caption", path.c_str());
        return false;
    }
    // A file without a shot is not one this game wrote: it is left as it is.
    if (file.mFault != Fault::None) {
        Log(LogLevel::Warning, "Replay", "%s holds no shot: its caption is not changed", path.c_str());
        return false;
    }
    // Taken before Write replaces the file, because the new file gets a modification time of its
    // own. Versions 50 to 83 have blocks but no stored time, so they need this as much as the bare
    // ones.
    const uint32_t time = file.mVersion < FIRST_CAPTION_VERSION ? ModificationTime(path) : file.mTime;
    return Write(path, caption, time, file.mBlocks);
}

} // namespace Tando
