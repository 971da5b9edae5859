#pragma once

// Windows-style file, folder-search, temporary-file and tick-count functions
// over POSIX, so code written against the Windows file API runs unchanged.
// Wide (wchar_t, UTF-32) paths are converted to UTF-8 for the file system.
// Every function reports failure by its result and never throws.

#include <cstdint>
#include <cstdio>
#include <string>

namespace Win32Emulation {

typedef void* HANDLE;

// The search handle that names no search (all bits set).
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

constexpr unsigned int MAX_PATH = 260;

// Attribute bits of a find record. Only READONLY, HIDDEN, DIRECTORY and
// DEVICE are ever reported; ARCHIVE and REPARSE_POINT exist for callers.
constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr uint32_t FILE_ATTRIBUTE_DEVICE = 0x40;
constexpr uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

// MoveFileExW flags.
constexpr uint32_t MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr uint32_t MOVEFILE_COPY_ALLOWED = 0x2; // a move across file systems may copy, then delete
constexpr uint32_t MOVEFILE_WRITE_THROUGH = 0x8;

// 100-nanosecond intervals since 1601-01-01, low part first.
struct FILETIME {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};

struct _WIN32_FIND_DATAA {
    uint32_t dwFileAttributes;
    FILETIME ftCreationTime; // from the status-change time
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    uint32_t nFileSizeHigh;
    uint32_t nFileSizeLow;
    uint32_t dwReserved0;
    uint32_t dwReserved1;
    char cFileName[1040]; // UTF-8, terminated
};

struct _WIN32_FIND_DATAW {
    uint32_t dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    uint32_t nFileSizeHigh;
    uint32_t nFileSizeLow;
    uint32_t dwReserved0;
    uint32_t dwReserved1;
    wchar_t cFileName[MAX_PATH]; // terminated
};

typedef _WIN32_FIND_DATAA WIN32_FIND_DATAA;
typedef _WIN32_FIND_DATAW WIN32_FIND_DATAW;

// Seconds since 1970-01-01 as a file time.
FILETIME MAKE_FILETIME(int64_t seconds);

// The tick counter's clock: what source answers, or the steady clock while it
// is null (the default). The framework's SetAbsoluteTimeSource steers this
// clock along with its own.
void SetTimeSource(double (*source)());
// Restarts the tick counter's origin at the present.
void SetGenesis();
// Milliseconds since the origin on the monotonic clock; 0 before it,
// 4294967295 when the count no longer fits.
uint32_t GetTickCount();

// Attributes are not kept on this system: both change nothing and fail.
bool SetFileAttributesA(const char* path, uint32_t attributes);
bool SetFileAttributesW(const wchar_t* path, uint32_t attributes);

// Creates a new empty file named folder + prefix + six random characters
// ("\\" in the folder read as "/", an empty folder is the working folder, an
// empty prefix is "tmp"). False when it cannot be created or the name would
// not fit in 1023 bytes. The created name goes to *outName when given.
[[nodiscard]] bool GetTempFileName(const std::string& folder, const std::string& prefix, std::string* outName);
// Wide form. The number is ignored. outName, when given, must hold 1024 wide
// characters: the name never needs more (terminator included).
[[nodiscard]] bool GetTempFileNameW(const wchar_t* folder, const wchar_t* prefix, unsigned int number,
                                    wchar_t* outName);
// The temporary folder ($TMPDIR, else /tmp), ending in "/", terminated.
// Returns the characters written with the terminator, or 0 when there is no
// usable folder or it does not fit in count characters (the buffer then holds
// the empty string when count > 0).
uint32_t GetTempPathW(uint32_t count, wchar_t* buffer);

FILE* _wfopen(const wchar_t* path, const wchar_t* mode);

// True when the file was removed or did not exist.
bool DeleteFileA(const char* path);
bool DeleteFileW(const wchar_t* path);

// Renames; without MOVEFILE_REPLACE_EXISTING an existing target makes it
// fail. With MOVEFILE_COPY_ALLOWED a move to another file system copies the
// file and then deletes the source.
[[nodiscard]] bool MoveFileExW(const wchar_t* from, const wchar_t* to, uint32_t flags);

// Copies the file's bytes; the target gets mode 0700. An existing target is
// replaced only by a complete copy, and with failIfExists it is never
// touched. On failure no partial target remains.
[[nodiscard]] bool CopyFileA(const char* from, const char* to, bool failIfExists);
[[nodiscard]] bool CopyFileW(const wchar_t* from, const wchar_t* to, bool failIfExists);

// "folder/pattern" (shell pattern; "*.*" or empty means every entry, "." and
// ".." included). Returns the search with the first match in *data, or
// INVALID_HANDLE_VALUE when the folder cannot be opened or nothing matches.
HANDLE FindFirstFileA(const char* path, WIN32_FIND_DATAA* data);
HANDLE FindFirstFileW(const wchar_t* path, WIN32_FIND_DATAW* data);
bool FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
bool FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data);
bool FindClose(HANDLE search);

} // namespace Win32Emulation

// Writes the text and a line break to the console; null does nothing.
void OutputDebugStringA(const char* text);
