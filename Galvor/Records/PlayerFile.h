#pragma once

// What every player file of the game shares: where the files live, reading a
// whole file within a size limit, replacing one only by a complete new one
// (through the one atomic-replace helper), keeping a file of a newer format
// aside before it is replaced, bounding every count read from a file by the
// bytes left, and the one-byte-per-character form of player names.
//
// Player files are copied between machines and can be damaged: nothing read
// from one may decide how much memory is taken beyond what its bytes allow.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tando {

class DataSync;

class PlayerFile {
public:
    // No player file of this game comes near this size.
    static constexpr size_t MAX_FILE_BYTES = 16u * 1024u * 1024u;
    // The serialiser's limit on a list's count.
    static constexpr uint32_t MAX_LIST_COUNT = 100000;

    // The documents folder followed by "userdata/"; "userdata/" alone when no
    // documents folder can be named.
    static std::string UserDataDir();

    // The whole regular file, at most MAX_FILE_BYTES; false (out unchanged)
    // when it cannot be read whole.
    [[nodiscard]] static bool Read(const std::string& path, std::vector<uint8_t>& out);

    // Makes the folders, then replaces the file by one holding exactly the
    // bytes. On false the old file is whole and unchanged.
    [[nodiscard]] static bool Write(const std::string& path, const void* data, size_t length);

    // Removes the temporary files that writes cut short left in the player
    // files' folder; answers how many.
    static int RemoveInterruptedWrites();

    // As Write, but first moves an existing file whose leading 4-byte version
    // is above newestVersion to path + ".v<N>.bak" (one log line), so that a
    // newer build's file is never written over. False, with nothing written,
    // when it cannot be moved.
    [[nodiscard]] static bool WriteVersioned(const std::string& path, const void* data, size_t length,
                                             int newestVersion);

    // Whether anything (a file, a folder, a link) has the path's name.
    static bool Exists(const std::string& path);

    // Moves a player file that cannot be read (damaged, cut short, of an
    // unknown old format, unreadable) out of the way of the next save, to
    // path + ".damaged" or, when that is taken, ".damaged-2" and on: nothing
    // is written over. Says so in the log at error level, naming `what` (the
    // kind of file: "profile list", "player file").
    // False when it cannot be moved (logged too).
    static bool KeepDamaged(const std::string& path, const char* what);

    // A damaged file kept aside, for the player to be told once.
    struct KeptAside {
        std::string mWhat;  // as given to KeepDamaged
        std::string mPath;  // where it was
        std::string mAside; // where it is now
    };
    // The files kept aside since the last call, oldest first; the list is
    // emptied. Safe from any thread.
    static std::vector<KeptAside> TakeKeptAside();

    // Reading only: throws DataReaderException unless count elements of at
    // least minBytesEach bytes can still be read. Writing: nothing.
    static void CheckCount(DataSync& sync, uint32_t count, size_t minBytesEach);
    // Syncs a 4-byte count and checks it as CheckCount does.
    static uint32_t SyncCount(DataSync& sync, size_t count, size_t minBytesEach);

    // Names are stored one byte per character (Latin-1): characters above 255
    // become '?', so a name always narrows and widens back the same way.
    static std::string NarrowName(const std::wstring& name);
    static std::wstring WidenName(const std::string& name);
};

} // namespace Tando
