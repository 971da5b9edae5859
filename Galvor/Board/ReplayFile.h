#pragma once

// A replay file: a small header (version, the player's caption, the save
// time) and blocks, each one sync point of the board (its saved-board stream
// and the shot's input log). Files below the block layout are one bare
// sync point, version word included.
//
// Replay files are passed between players, so they are hostile input: every
// length is checked against the bytes left, a file newer than this build is
// refused, and nothing read from a file names a path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tando {

class ReplayFile {
public:
    typedef std::vector<uint8_t> Block;

    static constexpr uint32_t VERSION = 86;
    // Below this the whole file is one sync point.
    static constexpr uint32_t FIRST_BLOCK_VERSION = 50;
    // From this on the header holds a caption and a save time.
    static constexpr uint32_t FIRST_CAPTION_VERSION = 84;
    // A caption's byte count is a u16 of 4 bytes a character.
    static constexpr size_t MAX_CAPTION_CHARS = 0xFFFF / 4;

    // What keeps a file from being played or given a new caption.
    enum class Fault {
        None,
        Unreadable, // missing, or cannot be read whole from the disk
        Newer,      // written by a newer build
        Damaged,    // its read ends before its last byte, or runs short
        NoShot,     // whole, but it holds no sync point to play
    };
    // The fault in words, as a player is told why: "it is damaged".
    static const char* Reason(Fault fault);

    // Reads a file's bytes. False when the file is newer than this build, its
    // header is cut short, a block is shorter than its length says, or (in a
    // file of this build's version) bytes follow the last block; what was
    // read before the fault stays (the version, then the caption and time
    // when mHasHeader, then every whole block). mFault says which.
    bool Read(const uint8_t* data, size_t size);
    // Reads the file at path; false, with nothing read, when it cannot be
    // read whole.
    bool ReadFile(const std::string& path);

    // The documents folder's "userdata/replays/", and the file of a replay id.
    static std::string Folder();
    static std::string PathForId(int id);
    // The name pattern of the replay folder's files.
    static const char* NamePattern() { return "*.qvr*"; }

    // Writes a file of the current layout, making the folders first. The file
    // appears only whole: false, with no file and no temporary file left,
    // when any write or the final rename fails.
    [[nodiscard]] static bool Write(const std::string& path, const std::wstring& caption, uint32_t time,
                                    const std::vector<Block>& blocks);
    // Removes the temporary files that writes cut short left in the replay
    // folder; answers how many.
    static int RemoveInterruptedWrites();
    // Gives the file a new caption, keeping its save time (an older file's
    // modification time) and every block; a file below the block layout
    // becomes the single block of a current file. False, with the file
    // unchanged, when it cannot be read whole, holds no shot or cannot be
    // written.
    [[nodiscard]] static bool RewriteCaption(const std::string& path, const std::wstring& caption);
    // The file's modification time in seconds since 1970; 0 when unknown.
    static uint32_t ModificationTime(const std::string& path);

    uint32_t mVersion = 0;
    bool mHasHeader = false; // the caption and time (or the bare stream) were read
    std::wstring mCaption;   // from FIRST_CAPTION_VERSION
    uint32_t mTime = 0;      // from FIRST_CAPTION_VERSION
    uint32_t mBlockCount = 0;
    std::vector<Block> mBlocks;
    Fault mFault = Fault::None;
};

} // namespace Tando
