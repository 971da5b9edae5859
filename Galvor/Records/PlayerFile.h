#pragma once

// What every player file of the game shares: where the files live, reading a
// whole file within a size limit, replacing one only by a complete new one
// (through the one atomic-replace helper), keeping a file this build cannot
// take as its own (damaged, or a newer build's) aside and saying so, bounding
// every count read from a file by the bytes left, and the
// one-byte-per-character form of player names.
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

    // What a file found in the player's folder is to this build: one it
    // reads, a newer build's (a plausible version and a header that reads),
    // or damaged (anything else, random bytes among them).
    enum class Verdict { Own, Newer, Damaged };
    // Judges a whole file of one kind.
    typedef Verdict (*Judge)(const std::vector<uint8_t>& bytes);

    // Later builds step a format's version by one at a time: a version
    // further than this above the newest known is damage, not a newer build.
    static constexpr int NEWER_VERSIONS = 1000;
    // The leading 4-byte little-endian version; false when shorter.
    static bool LeadingVersion(const std::vector<uint8_t>& bytes, int32_t& version);
    // Whether a version could be a newer build's, newest being this build's.
    static bool IsNewerVersion(int32_t version, int newestVersion);

    // As Write, but an existing file that `judge` does not call Own (or that
    // cannot be read), or that KeepAside could not move before, is first
    // kept aside (KeepAside), so that no file this build cannot take as its
    // own is written over. False, with nothing written, when it cannot be
    // moved.
    [[nodiscard]] static bool WriteOwn(const std::string& path, const void* data, size_t length, const char* what,
                                       Judge judge);

    // Whether anything (a file, a folder, a link) has the path's name.
    static bool Exists(const std::string& path);

    // A player file set apart, or one that could not be: for the player to
    // be told once.
    struct KeptAside {
        std::string mWhat;  // as given to KeepAside
        std::string mPath;  // where it was
        std::string mAside; // where it is now; empty when it could not be moved
        Verdict mWhy = Verdict::Damaged;
        // What a file that reads names and this build does not have
        // ("level", "challenge"); empty when its bytes alone decided.
        std::string mUnknown;
        // The level a saved game is on, where the game knows it but will not
        // continue it there (an adventure's game off the adventure's place).
        std::string mLevel;
        // A saved game of an older build that this one does not continue.
        bool mOlder = false;
        // Why the file could not be moved (the system's words).
        std::string mError;
        // The file was not there at all (a profile list whose players' own
        // files were).
        bool mMissing = false;
        // Players a profile list put on one player file: the file, the names
        // and the one it is now listed under.
        struct Shared {
            std::string mFile;
            std::vector<std::string> mNames;
            std::string mKeeper;
        };
        std::vector<Shared> mShared;
        // No screen shows what the file holds (the statistics): said in the
        // log only, never to the player.
        bool mLogOnly = false;
    };

    // Moves a player file this build cannot take as its own out of the way
    // of the next save: nothing is written over. A damaged one (cut short,
    // of an unknown old format, unreadable) goes to path + ".damaged", a
    // newer build's to path + ".v<version>.bak", one that reads but names
    // what this build does not have (note.mUnknown) or will not continue
    // (note.mLevel, note.mOlder) to path + ".bak"; when
    // that name is taken, a "-2", "-3" ... is added. Says so in the log
    // (error level for damage), naming `what` (the kind of file: "profile
    // list", "player file", "saved game"), and keeps it for the player to be
    // told (TakeKeptAside), with the rest of `note`. False when it cannot be
    // moved: logged, and kept for the player too, with no aside.
    static bool KeepAside(const std::string& path, const char* what, Verdict why, int32_t version, KeptAside note);
    static bool KeepAside(const std::string& path, const char* what, Verdict why, int32_t version = 0);
    // Keeps a notice for the player as it is (TakeKeptAside).
    static void Tell(KeptAside note);

private:
    // Remembers a file KeepAside could not move, for WriteOwn, and tells
    // the player the first time.
    static void Unkept(KeptAside note);

public:
    // The files kept aside since the last call, oldest first; the list is
    // emptied. Safe from any thread.
    static std::vector<KeptAside> TakeKeptAside();

    // Whether a name is one the game gives a player file of the prefix and
    // suffix ("user", ".dat"), as written ("user7.dat": no leading zero, no
    // id 0) or as kept aside ("user7.dat.damaged", "user7.dat.v2.bak-3");
    // its id then.
    static bool IdOfName(const std::string& name, const char* prefix, const char* suffix, uint32_t& id,
                         bool keptAsideToo);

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
