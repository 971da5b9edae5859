#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

namespace Tando {

// Replaces a file only by a complete new one. The bytes go to a temporary file
// beside the target (the same folder, so the rename cannot cross file
// systems); Commit syncs it, renames it over the target and syncs the folder,
// so after a crash the target is the old file or the new one, never a part.
// Dropped without Commit, or after any failed step, the temporary file is
// removed and the target stays as it was.
class AtomicFile {
public:
    AtomicFile();
    ~AtomicFile();

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Discards a file under way, then creates target + infix + six characters
    // with mode (less the umask). False when it cannot be made; GetError tells why.
    [[nodiscard]] bool Open(const std::string& target, const std::string& infix, mode_t mode);
    // As Open, but the temporary file is named stem + six characters in the
    // target's folder, so that it shares no part of the target's name (a
    // folder listed by a name pattern never shows it).
    [[nodiscard]] bool OpenBeside(const std::string& target, const std::string& stem, mode_t mode);
    // Buffered. The first failure sticks: later writes are dropped and Commit
    // fails.
    void Write(const void* data, size_t n);
    // Writes the buffer, syncs, renames over the target, syncs the folder.
    // With keptFd, *keptFd gets a read-write descriptor of the committed file,
    // which the caller closes. False when nothing was open or any step up to
    // the rename failed; the temporary file is then gone and the target kept.
    [[nodiscard]] bool Commit(int* keptFd = nullptr);
    // Removes the temporary file; nothing when none is open.
    void Discard();

    bool IsOpen() const { return mFd >= 0; }
    bool HasFailed() const { return mError != 0; }
    // The errno of the first failure, 0 while all went well.
    int GetError() const { return mError; }
    // The temporary file, for fchmod and the like; -1 when none is open.
    int GetFd() const { return mFd; }
    const std::string& GetTempPath() const { return mTempPath; }

    // Writes all bytes, going on after short writes and interruptions; false
    // (errno set) on the first error.
    [[nodiscard]] static bool WriteAll(int fd, const void* data, size_t length);
    // Makes a rename or creation in the folder of path durable. Best effort.
    static void SyncFolderOf(const std::string& path);
    // Removes the temporary files that saves cut short (a kill, a power cut)
    // left in folder: the regular files whose names end in marker and the six
    // name characters Open and OpenBeside add (marker is Open's infix or
    // OpenBeside's stem). Nothing else is touched. Answers how many went; -1
    // when the folder cannot be read (a missing folder holds none: 0).
    static int RemoveLeftovers(const std::string& folder, const std::string& marker);

private:
    bool OpenTemp(const std::string& target, const std::string& tempStem, mode_t mode);
    bool Flush();
    void Fail(int error);

    int mFd;
    int mError;
    std::string mTargetPath;
    std::string mTempPath;
    std::vector<char> mBuffer;
};

} // namespace Tando
