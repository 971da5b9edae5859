/*
 * Writes a file's new contents to an exclusively created temporary file and swaps it in by rename.
 * Write gathers bytes and passes them to WriteAll; Commit or Discard ends the save and readies the
 * object for another Open. The first error stays in mError, makes later writes do nothing and
 * turns Commit into a clean-up, until the next opening resets it. A separate folder scan deletes
 * temporary files whose save never finished.
 */
#include "Win32Fakery/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tando {

namespace {

// Small writes gather here, so a record written a byte at a time costs no
// system call per byte.
const size_t BUFFER_BYTES = 64 * 1024;
const int NAME_ATTEMPTS = 100;

const int SUFFIX_LENGTH = 6;
const char SUFFIX_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Atomic, so two threads that read the same clock value still mix in different counts.
std::atomic<unsigned long> gNameCounter{0};

// Six name characters that differ between processes, threads and attempts.
std::string UniqueSuffix()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long mix = (static_cast<unsigned long long>(getpid()) << 32) ^
                             static_cast<unsigned long long>(now.tv_nsec) ^
                             (static_cast<unsigned long long>(gNameCounter++) * 0x9E3779B97F4A7C15ull);
    std::string suffix;
    for (int i = 0; i < SUFFIX_LENGTH; ++i) {
        // Mixed again before each character, so the six are not all drawn from one value; the
        // modulus is 62, the alphabet without its terminator.
        mix ^= mix >> 29;
        mix *= 0xBF58476D1CE4E5B9ull;
        suffix += SUFFIX_ALPHABET[mix % (sizeof(SUFFIX_ALPHABET) - 1)];
    }
    return suffix;
}

// Gives "a" for "a/b", "/" for "/b" and "." for "b", so the result is never empty.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Whether name is what a temporary file of marker is called: anything, the
// marker, then exactly the six suffix characters.
bool IsLeftoverName(const std::string& name, const std::string& marker)
{
    // With marker ".tmp" the tail is 4 + 6 = 10, so "a.cfg.tmpAb3dE9" (15 characters) is compared
    // from index 5. The length test comes first because the subtraction would wrap on a shorter
    // name. An empty marker matches nothing, or else six plain characters at the end would be
    // enough.
    const size_t tail = marker.size() + SUFFIX_LENGTH;
    if (marker.empty() || name.size() < tail || name.compare(name.size() - tail, marker.size(), marker) != 0)
        return false;
    for (size_t i = name.size() - SUFFIX_LENGTH; i < name.size(); ++i) {
        // strchr also finds the alphabet's terminating zero, hence the separate test.
        if (name[i] == '\0' || std::strchr(SUFFIX_ALPHABET, name[i]) == nullptr)
            return false;
    }
    return true;
}

} // namespace

AtomicFile::AtomicFile()
    : mFd(-1),
      mError(0)
{
}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Open(const std::string& target, const std::string& infix, mode_t mode)
{
    return OpenTemp(target, target + infix, mode);
}

bool AtomicFile::OpenBeside(const std::string& target, const std::string& stem, mode_t mode)
{
    return OpenTemp(target, FolderOf(target) + "/" + stem, mode);
}

bool AtomicFile::OpenTemp(const std::string& target, const std::string& tempStem, mode_t mode)
{
    Discard();
    mError = 0;
    if (target.empty()) {
        mError = ENOENT;
        return false;
    }
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        std::string temp = tempStem + UniqueSuffix();
        // O_EXCL refuses a name that exists, so no other file is overwritten and the suffix need
        // only be probably unique.
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            mFd = fd;
            mTargetPath = target;
            mTempPath = temp;
            mBuffer.reserve(BUFFER_BYTES);
            return true;
        }
        // Only a taken name is worth another try.
        if (errno != EEXIST)
            break;
    }
    mError = errno;
    return false;
}

void AtomicFile::Fail(int error)
{
    // Keeps the first cause. Zero means no error here, so a failure that left errno at 0 is
    // recorded as EIO.
    if (mError == 0)
        mError = error != 0 ? error : EIO;
}

bool AtomicFile::Flush()
{
    if (mError == 0 && !mBuffer.empty() && !WriteAll(mFd, mBuffer.data(), mBuffer.size()))
        Fail(errno);
    mBuffer.clear();
    return mError == 0;
}

void AtomicFile::Write(const void* data, size_t n)
{
    if (mFd < 0 || mError != 0 || n == 0)
        return;
    // With 60000 bytes waiting, 10000 more would pass 65536, so the 60000 go out first and the
    // 10000 are buffered. A block of 70000 skips the buffer; the flush before it keeps the bytes
    // in order.
    if (mBuffer.size() + n > BUFFER_BYTES) {
        if (!Flush())
            return;
        if (n >= BUFFER_BYTES) {
            if (!WriteAll(mFd, data, n))
                Fail(errno);
            return;
        }
    }
    const char* bytes = static_cast<const char*>(data);
    mBuffer.insert(mBuffer.end(), bytes, bytes + n);
}

bool AtomicFile::Commit(int* keptFd)
{
    if (keptFd)
        *keptFd = -1;
    if (mFd < 0)
        return false;
    bool ok = Flush();
    // Synced before the rename, so the target's name cannot come to stand for data that has not
    // reached the disk.
    if (ok && fsync(mFd) != 0) {
        Fail(errno);
        ok = false;
    }
    int kept = -1;
    if (ok && keptFd) {
        // Duplicated before the rename, while a failure can still leave the target untouched. The
        // copy outlives the close of mFd and shares its file offset.
        kept = fcntl(mFd, F_DUPFD_CLOEXEC, 0);
        if (kept < 0) {
            Fail(errno);
            ok = false;
        }
    }
    if (close(mFd) != 0 && ok) {
        Fail(errno);
        ok = false;
    }
    mFd = -1;
    if (ok && rename(mTempPath.c_str(), mTargetPath.c_str()) != 0) {
        Fail(errno);
        ok = false;
    }
    if (!ok) {
        if (kept >= 0)
            close(kept);
        unlink(mTempPath.c_str());
    } else {
        // The new file is complete and in place: a failure here has nothing
        // left to undo.
        SyncFolderOf(mTargetPath);
        if (keptFd)
            *keptFd = kept;
    }
    mTempPath.clear();
    mTargetPath.clear();
    mBuffer.clear();
    return ok;
}

void AtomicFile::Discard()
{
    if (mFd < 0)
        return;
    close(mFd);
    unlink(mTempPath.c_str());
    mFd = -1;
    mTempPath.clear();
    mTargetPath.clear();
    mBuffer.clear();
}

bool AtomicFile::WriteAll(int fd, const void* bytes, size_t length)
{
    const char* data = static_cast<const char*>(bytes);
    while (length > 0) {
        // write may take fewer bytes than asked, so the loop advances by what went out. A zero
        // result sets no errno, so EIO is supplied for callers that hand errno to Fail.
        const ssize_t written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

int AtomicFile::RemoveLeftovers(const std::string& folder, const std::string& marker)
{
    const int folderFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return errno == ENOENT ? 0 : -1;
    // closedir also closes the descriptor given to fdopendir, so the scan gets a duplicate and
    // folderFd stays open for the calls below.
    const int scanFd = dup(folderFd);
    DIR* dir = scanFd >= 0 ? fdopendir(scanFd) : nullptr;
    if (!dir) {
        if (scanFd >= 0)
            close(scanFd);
        close(folderFd);
        return -1;
    }
    // Names are gathered first, so the folder is not changed while readdir walks it.
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(dir)) {
        if (IsLeftoverName(entry->d_name, marker))
            leftovers.push_back(entry->d_name);
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& name : leftovers) {
        struct stat info {};
        // A folder or a link of that name is nobody's save under way.
        if (fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (unlinkat(folderFd, name.c_str(), 0) == 0)
            ++removed;
    }
    if (removed > 0)
        (void)fsync(folderFd); // best effort: a leftover seen again is removed again
    close(folderFd);
    return removed;
}

void AtomicFile::SyncFolderOf(const std::string& path)
{
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)fsync(fd); // best effort, as documented
    close(fd);
}

} // namespace Tando
