#include "Win32Fakery/Win32Emulation.h"

#include "Win32Fakery/AtomicFile.h"
#include "Win32Fakery/Log.h"
#include "Win32Fakery/Utf8.h"
#include "Win32Fakery/Utf8Text.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Win32Emulation {

namespace {

std::atomic<double (*)()> gTimeSource{nullptr};

// The clock of the fixed-step update (monotonic), in seconds, so that changes
// of the wall clock never move the tick counter.
double AbsoluteTime()
{
    if (double (*source)() = gTimeSource.load())
        return source();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Function-local so that any static initialiser that asks for ticks sees an
// origin already set.
std::atomic<double>& Genesis()
{
    static std::atomic<double> gGenesis(AbsoluteTime());
    return gGenesis;
}

// Sets the origin at program start, during static initialisation.
const bool gGenesisSet = (Genesis(), true);

std::string ToUtf8(const wchar_t* text)
{
    return text == nullptr ? std::string() : WideToUtf8(text);
}

bool IsInvalidHandle(HANDLE search)
{
    return search == nullptr || search == INVALID_HANDLE_VALUE;
}

// The folder part of a path up to and including its last '/' (empty without
// one), and the part after it.
void SplitSearchPath(const std::string& path, std::string* folder, std::string* pattern)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder->clear();
        *pattern = path;
    } else {
        *folder = path.substr(0, slash + 1);
        *pattern = path.substr(slash + 1);
    }
}

// Hands the rest of src to put in 8 KB blocks; false when a read or put fails.
template <typename Put>
bool ReadBlocks(int src, Put put)
{
    char block[8192];
    for (;;) {
        const ssize_t got = read(src, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (!put(block, static_cast<size_t>(got)))
            return false;
    }
}

} // namespace

// The search record behind a search handle.
struct __emulateFFF {
    DIR* mDir;
    std::string mPattern;
    std::string mFolder; // ends in "/"
};

namespace {

// Reads entries until one matches the pattern and can be stat'ed, and fills
// the common fields of the record. False when none is left.
bool NextMatch(__emulateFFF* search, std::string* name, uint32_t* attributes, struct stat* status)
{
    for (;;) {
        const dirent* entry = readdir(search->mDir);
        if (entry == nullptr)
            return false;
        if (fnmatch(search->mPattern.c_str(), entry->d_name, 0) != 0)
            continue;
        if (stat((search->mFolder + entry->d_name).c_str(), status) != 0)
            continue;
        *name = entry->d_name;
        break;
    }

    uint32_t bits = 0;
    if (S_ISDIR(status->st_mode))
        bits |= FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISCHR(status->st_mode) || S_ISBLK(status->st_mode))
        bits |= FILE_ATTRIBUTE_DEVICE;
    if ((status->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        bits |= FILE_ATTRIBUTE_READONLY;
    if (!name->empty() && (*name)[0] == '.')
        bits |= FILE_ATTRIBUTE_HIDDEN;
    *attributes = bits;
    return true;
}

template <typename FindData>
void FillCommon(FindData* data, uint32_t attributes, const struct stat& status)
{
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = attributes;
    data->ftCreationTime = MAKE_FILETIME(status.st_ctime);
    data->ftLastAccessTime = MAKE_FILETIME(status.st_atime);
    data->ftLastWriteTime = MAKE_FILETIME(status.st_mtime);
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    data->nFileSizeHigh = static_cast<uint32_t>(size >> 32);
    data->nFileSizeLow = static_cast<uint32_t>(size & 0xFFFFFFFFu);
}

// The search's next matching entry: its name, and the record with the common
// fields filled in. False for a bad handle or record, or when none is left.
template <typename FindData>
bool NextEntry(HANDLE handle, FindData* data, std::string* name)
{
    if (IsInvalidHandle(handle) || data == nullptr)
        return false;
    uint32_t attributes;
    struct stat status;
    if (!NextMatch(static_cast<__emulateFFF*>(handle), name, &attributes, &status))
        return false;
    FillCommon(data, attributes, status);
    return true;
}

// Opens the search; null when the folder cannot be opened.
__emulateFFF* OpenSearch(const std::string& path)
{
    std::string folder, pattern;
    SplitSearchPath(path, &folder, &pattern);
    // assign(1, ...) rather than = "*": GCC 12 warns falsely (-Wrestrict) on the
    // literal assignment at -O2.
    if (pattern == "*.*" || pattern.empty())
        pattern.assign(1, '*');

    __emulateFFF* search = new __emulateFFF;
    search->mFolder = folder;
    search->mDir = opendir(folder.c_str());
    if (search->mDir == nullptr) {
        delete search;
        return nullptr;
    }
    search->mPattern = pattern;
    return search;
}

void CloseSearch(__emulateFFF* search)
{
    closedir(search->mDir);
    delete search;
}

} // namespace

FILETIME MAKE_FILETIME(int64_t seconds)
{
    const uint64_t value = static_cast<uint64_t>(seconds) * 10000000ull + 116444736000000000ull;
    FILETIME time;
    time.dwLowDateTime = static_cast<uint32_t>(value & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<uint32_t>(value >> 32);
    return time;
}

void SetTimeSource(double (*source)())
{
    gTimeSource = source;
}

void SetGenesis()
{
    Genesis().store(AbsoluteTime());
}

uint32_t GetTickCount()
{
    const double ms = (AbsoluteTime() - Genesis().load()) * 1000.0;
    if (!(ms > 0.0))
        return 0;
    if (ms >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(ms);
}

bool SetFileAttributesA(const char*, uint32_t)
{
    return false;
}

bool SetFileAttributesW(const wchar_t*, uint32_t)
{
    return false;
}

bool GetTempFileName(const std::string& folder, const std::string& prefix, std::string* outName)
{
    std::string dir = folder;
    for (char& c : dir) {
        if (c == '\\')
            c = '/';
    }
    const std::string pre = prefix.empty() ? std::string("tmp") : prefix;

    if (dir.empty()) {
        char cwd[1024];
        if (getcwd(cwd, sizeof cwd) == nullptr)
            return false;
        dir = cwd;
    }
    if (dir.back() != '/')
        dir += '/';

    char name[1024];
    const int length = snprintf(name, sizeof name, "%s%sXXXXXX", dir.c_str(), pre.c_str());
    // A name cut short would create a file in the wrong place.
    if (length < 0 || static_cast<size_t>(length) >= sizeof name)
        return false;

    const int fd = mkstemp(name);
    if (fd < 0)
        return false;
    close(fd);
    if (outName != nullptr)
        *outName = name;
    return true;
}

bool GetTempFileNameW(const wchar_t* folder, const wchar_t* prefix, unsigned int, wchar_t* outName)
{
    std::string name;
    if (!GetTempFileName(ToUtf8(folder), ToUtf8(prefix), &name))
        return false;

    // A name that does not come back whole from UTF-8 would send the caller
    // to another file than the one just created.
    const std::wstring wide = Utf8ToWide(name);
    if (WideToUtf8(wide) != name) {
        unlink(name.c_str());
        return false;
    }
    if (outName != nullptr)
        std::wmemcpy(outName, wide.c_str(), wide.size() + 1);
    return true;
}

uint32_t GetTempPathW(uint32_t count, wchar_t* buffer)
{
    const char* env = getenv("TMPDIR");
    std::string dir = (env != nullptr && env[0] != 0) ? env : "/tmp";
    if (dir.back() != '/')
        dir += '/';

    const std::wstring wide = Utf8ToWide(dir);
    const bool usable = WideToUtf8(wide) == dir;
    // The folder goes out only whole and terminated.
    if (buffer == nullptr || !usable || static_cast<uint64_t>(wide.size()) + 1 > count) {
        if (buffer != nullptr && count > 0)
            buffer[0] = 0;
        return 0;
    }
    std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
    return static_cast<uint32_t>(wide.size() + 1);
}

FILE* _wfopen(const wchar_t* path, const wchar_t* mode)
{
    return fopen(Utf8(path), Utf8(mode));
}

bool DeleteFileA(const char* path)
{
    if (path == nullptr)
        return false;
    return remove(path) == 0 || errno == ENOENT;
}

bool DeleteFileW(const wchar_t* path)
{
    return DeleteFileA(Utf8(path));
}

bool MoveFileExW(const wchar_t* from, const wchar_t* to, uint32_t flags)
{
    if (from == nullptr || to == nullptr)
        return false;
    const std::string source = ToUtf8(from);
    const std::string target = ToUtf8(to);
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;

    bool moved;
    if (replace) {
        // The rename is what puts the new bytes in the target's place: they
        // must be on disk before it, and the rename itself after it.
        // A source that cannot be opened is left to the rename to report.
        const int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const bool synced = fsync(fd) == 0 || errno == EINVAL;
            close(fd);
            if (!synced)
                return false;
        }
        moved = rename(source.c_str(), target.c_str()) == 0;
        if (moved)
            Tando::AtomicFile::SyncFolderOf(target);
    } else {
        // Atomic test-and-rename where the file system supports it.
        moved = renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
        if (!moved && (errno == EINVAL || errno == ENOSYS)) {
            if (access(target.c_str(), F_OK) == 0)
                return false;
            moved = rename(source.c_str(), target.c_str()) == 0;
        }
    }
    if (moved)
        return true;

    // The temporary folder is often another file system than the data.
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) != 0) {
        struct stat status;
        if (stat(source.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return false;
        if (!CopyFileA(source.c_str(), target.c_str(), !replace))
            return false;
        return DeleteFileA(source.c_str());
    }
    return false;
}

bool CopyFileA(const char* from, const char* to, bool failIfExists)
{
    if (from == nullptr || to == nullptr)
        return false;

    const int src = open(from, O_RDONLY | O_CLOEXEC);
    if (src < 0)
        return false;

    if (failIfExists) {
        // O_EXCL makes the existence test and the creation one step.
        const int dst = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
        if (dst < 0) {
            close(src);
            return false;
        }
        bool ok =
            ReadBlocks(src, [dst](const char* data, size_t n) { return Tando::AtomicFile::WriteAll(dst, data, n); }) &&
            fsync(dst) == 0;
        if (close(dst) != 0)
            ok = false;
        close(src);
        if (!ok)
            unlink(to);
        return ok;
    }

    // Replacing: the target is replaced only by a complete copy (and a file
    // copied onto itself keeps its bytes).
    Tando::AtomicFile copy;
    if (!copy.Open(to, ".copy-", 0700)) {
        close(src);
        return false;
    }
    bool ok = fchmod(copy.GetFd(), 0700) == 0 && ReadBlocks(src, [&copy](const char* data, size_t n) {
                  copy.Write(data, n);
                  return !copy.HasFailed();
              });
    close(src);
    if (!ok) {
        copy.Discard();
        return false;
    }
    return copy.Commit();
}

bool CopyFileW(const wchar_t* from, const wchar_t* to, bool failIfExists)
{
    if (from == nullptr || to == nullptr)
        return false;
    return CopyFileA(ToUtf8(from).c_str(), ToUtf8(to).c_str(), failIfExists);
}

HANDLE FindFirstFileA(const char* path, WIN32_FIND_DATAA* data)
{
    if (path == nullptr)
        return INVALID_HANDLE_VALUE;
    __emulateFFF* search = OpenSearch(path);
    if (search == nullptr)
        return INVALID_HANDLE_VALUE;
    if (FindNextFileA(search, data))
        return search;
    CloseSearch(search);
    errno = ENOENT;
    return INVALID_HANDLE_VALUE;
}

HANDLE FindFirstFileW(const wchar_t* path, WIN32_FIND_DATAW* data)
{
    if (path == nullptr)
        return INVALID_HANDLE_VALUE;
    __emulateFFF* search = OpenSearch(ToUtf8(path));
    if (search == nullptr)
        return INVALID_HANDLE_VALUE;
    if (FindNextFileW(search, data))
        return search;
    CloseSearch(search);
    return INVALID_HANDLE_VALUE;
}

bool FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data)
{
    std::string name;
    if (!NextEntry(handle, data, &name))
        return false;
    // Entry names are at most 255 bytes; the rest of the field stays zero.
    std::memcpy(data->cFileName, name.data(), std::min<size_t>(name.size(), 1024));
    return true;
}

bool FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* data)
{
    std::string name;
    if (!NextEntry(handle, data, &name))
        return false;
    const std::wstring wide = Utf8ToWide(name);
    std::wmemcpy(data->cFileName, wide.c_str(), std::min<size_t>(wide.size(), MAX_PATH - 1));
    return true;
}

bool FindClose(HANDLE handle)
{
    if (IsInvalidHandle(handle))
        return false;
    CloseSearch(static_cast<__emulateFFF*>(handle));
    return true;
}

} // namespace Win32Emulation

void OutputDebugStringA(const char* text)
{
    if (text == nullptr)
        return;
    Tando::Log(Tando::LogLevel::Debug, "Win32", "%s", text);
}
