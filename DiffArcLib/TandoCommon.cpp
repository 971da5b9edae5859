/*
 * Gathers path resolution, folder tree operations, text conversion, name checks and formatting.
 * Wide paths are converted to UTF-8 before they reach the file system. The tree operations build
 * on each other: replacing a folder uses copying and removal, and removal uses clearing. They look
 * at links with lstat, so that a link is handled as itself and not as what it points at. No state
 * is kept between calls, but the folder operations work in several steps and do not lock the tree
 * against other processes.
 */
#include "DiffArcLib/TandoCommon.h"

#include "Win32Fakery/Win32Emulation.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace TandoCommon {

namespace {

template <class S>
bool IsSeparator(typename S::value_type c)
{
    return c == '\\' || c == '/';
}

// Splits a drive or share off the base, then consumes leading segments of the path while adjusting
// the rest of the base, and finally joins the three parts. With base "a/b" and path "../c/d", work
// goes from "a/b/" to "a/" to "a/c/", and the result is "a/c/d".
template <class S>
S GetPathFromT(const S& pathIn, const S& base)
{
    using C = typename S::value_type;
    const bool backslash = pathIn.find(C('\\')) != S::npos || base.find(C('\\')) != S::npos;
    const C sep = backslash ? C('\\') : C('/');

    if (pathIn.size() >= 2 && (pathIn[1] == C(':') || (pathIn[0] == sep && pathIn[1] == sep)))
        return pathIn;

    S path = pathIn;
    S work = base;
    S prefix;
    // The prefix is set aside so that ".." cannot eat into it and a rooted path keeps it: "\x\y"
    // against "C:\dir" gives "C:\x\y".
    if (work.size() >= 2 && work[1] == C(':')) {
        prefix = work.substr(0, 2);
        work.erase(0, 2);
    } else if (work.size() >= 2 && work[0] == sep && work[1] == sep) {
        const size_t server = work.find(sep, 2);
        if (server != S::npos) {
            const size_t share = work.find(sep, server + 1);
            if (share != S::npos) {
                prefix = work.substr(0, share);
                work.erase(0, share);
            }
        }
    }

    // From here on work is either empty or ends in a separator; the search for its last name below
    // relies on that.
    if (!work.empty() && !IsSeparator<S>(work.back()))
        work += sep;

    while (!work.empty()) {
        size_t end = 0;
        while (end < path.size() && !IsSeparator<S>(path[end]))
            ++end;
        // The last piece has no separator after it and is appended as it stands, so a path of just
        // ".." is not resolved.
        if (end == path.size())
            break;
        const S segment = path.substr(0, end);
        path.erase(0, end + 1);

        if (segment.size() == 1 && segment[0] == C('.'))
            continue;
        if (segment.size() == 2 && segment[0] == C('.') && segment[1] == C('.')) {
            size_t start = 0;
            // Starts before the closing separator and finds where the last name begins: for "a/b/"
            // start becomes 2 and the name is "b".
            for (size_t i = work.size() - 1; i >= 1; --i) {
                if (IsSeparator<S>(work[i - 1])) {
                    start = i;
                    break;
                }
            }
            const S name = work.size() - 1 > start ? work.substr(start, work.size() - 1 - start) : S();
            // A base that already climbs, such as "../", has no name to drop, so another ".." is
            // added: "../../".
            if (name.size() == 2 && name[0] == C('.') && name[1] == C('.')) {
                work += name;
                work += sep;
            } else {
                work.resize(start);
            }
            continue;
        }
        // An empty segment means that the path began with a separator, so it replaces the base's
        // folders.
        if (segment.empty()) {
            work = S(1, sep);
            break;
        }
        work += segment;
        work += sep;
        // The first ordinary name ends the resolving; later "." and ".." segments stay in the
        // result.
        break;
    }

    S result = prefix + work + path;
    const C other = backslash ? C('/') : C('\\');
    for (C& c : result) {
        if (c == other)
            c = sep;
    }
    return result;
}

// Folder operations work on real file-system paths, where only the slash
// separates: a backslash is an ordinary character of a name here.
std::string JoinName(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Also false when lstat fails, for example because the path is missing.
bool IsLink(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

std::string GetPathFrom(const std::string& path, const std::string& base)
{
    return GetPathFromT(path, base);
}

std::wstring GetPathFrom(const std::wstring& path, const std::wstring& base)
{
    return GetPathFromT(path, base);
}

std::wstring GetFileDir(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::wstring();
    return path.substr(0, slash);
}

bool MkDir(const std::string& path)
{
    // For "a/b/c" this makes "a" and "a/b", and the call after the loop makes the whole path.
    // Index 0 is skipped because the prefix before a leading slash is empty. Folders that already
    // exist make mkdir fail, which is harmless here.
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '/' && i > 0)
            mkdir(path.substr(0, i).c_str(), 0700);
    }
    mkdir(path.c_str(), 0700);
    return true;
}

bool MkDir(const std::wstring& path)
{
    return MkDir(WStringToUTF8String(path));
}

// Recurses into subfolders, each level with its own search handle and find data. What was copied
// before a failure stays in the target, so a caller that needs all or nothing must clean up, as
// ReplaceDirectory does.
bool CopyDirectory(const std::string& source, const std::string& target)
{
    Win32Emulation::WIN32_FIND_DATAA data;
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA(JoinName(source, "*.*").c_str(), &data);
    if (search == nullptr || search == Win32Emulation::INVALID_HANDLE_VALUE)
        return false;

    MkDir(target);
    bool result = true;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string from = JoinName(source, name);
        const std::string to = JoinName(target, name);
        // The search reports what a link points at; a link is refused like
        // the reparse point it would be elsewhere.
        if ((data.dwFileAttributes &
             (Win32Emulation::FILE_ATTRIBUTE_DEVICE | Win32Emulation::FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
            IsLink(from)) {
            result = false;
        } else if ((data.dwFileAttributes & Win32Emulation::FILE_ATTRIBUTE_DIRECTORY) != 0) {
            result = CopyDirectory(from, to);
        } else {
            // The false argument allows an existing target file to be overwritten.
            result = Win32Emulation::CopyFileA(from.c_str(), to.c_str(), false);
        }
    } while (result && Win32Emulation::FindNextFileA(search, &data));

    Win32Emulation::FindClose(search);
    return result;
}

bool CopyDirectory(const std::wstring& source, const std::wstring& target)
{
    return CopyDirectory(WStringToUTF8String(source), WStringToUTF8String(target));
}

// Depth first: a subfolder is emptied by the recursive call before rmdir, which only removes empty
// folders. The length check turns away "/" and ".".
bool ClearDir(const std::string& path)
{
    if (path.size() < 2)
        return false;

    std::string dir = path;
    if (dir.back() != '/')
        dir += '/';

    Win32Emulation::WIN32_FIND_DATAA data;
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA((dir + "*").c_str(), &data);
    if (search == Win32Emulation::INVALID_HANDLE_VALUE)
        return false;

    bool result = true;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string entry = dir + name;

        // Clearing through a link to a folder would delete files outside this
        // tree, so a link is removed as itself.
        if (!IsLink(entry) && (data.dwFileAttributes & Win32Emulation::FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (ClearDir(entry)) {
                if (rmdir(entry.c_str()) != 0)
                    result = false;
            } else {
                result = false;
            }
        } else {
            // Attributes are not kept here; the call fails and that is fine.
            Win32Emulation::SetFileAttributesA(entry.c_str(), Win32Emulation::FILE_ATTRIBUTE_ARCHIVE);
            if (!Win32Emulation::DeleteFileA(entry.c_str()))
                result = false;
        }
    } while (Win32Emulation::FindNextFileA(search, &data));

    Win32Emulation::FindClose(search);
    return result;
}

bool RemoveTree(const std::string& path)
{
    if (path.size() < 2)
        return false;
    struct stat status;
    // lstat makes a link to a folder fail the S_ISDIR test below, so the link itself is unlinked
    // and its target stays.
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;
    const bool cleared = ClearDir(path);
    // rmdir comes first in the expression so that it is tried even when clearing reported a
    // failure.
    return rmdir(path.c_str()) == 0 && cleared;
}

bool ReplaceDirectory(const std::string& source, const std::string& target, bool moveSource)
{
    std::string folder = target;
    // Without this, "x/data/" would give an empty name after the last slash.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.size() < 2)
        return false;
    const size_t slash = folder.find_last_of('/');
    const std::string parent = slash == std::string::npos ? std::string(".") : folder.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);

    // Built in the target's own parent so that the later renames stay within one file system.
    // mkdtemp writes the unique ending into the string itself.
    std::string fresh = JoinName(parent, "." + name + ".newXXXXXX");
    if (mkdtemp(fresh.data()) == nullptr)
        return false;
    // Renaming a folder onto an empty one is allowed, so the source takes the place of the fresh
    // folder. When that fails, for example across file systems, the tree is copied and the source
    // stays where it is.
    bool moved = moveSource && rename(source.c_str(), fresh.c_str()) == 0;
    const bool built = moved || CopyDirectory(source, fresh);
    // Undoes the build: a moved source goes back where it came from.
    auto dropFresh = [&]() {
        if (!moved || rename(fresh.c_str(), source.c_str()) != 0)
            RemoveTree(fresh);
    };
    if (!built) {
        dropFresh();
        return false;
    }

    struct stat status;
    const bool hadOld = lstat(folder.c_str(), &status) == 0;
    std::string aside;
    if (hadOld) {
        aside = JoinName(parent, "." + name + ".oldXXXXXX");
        if (mkdtemp(aside.data()) == nullptr) {
            dropFresh();
            return false;
        }
        // The empty folder from mkdtemp reserves the name, and the rename replaces it. A target
        // that is a file or a link cannot be renamed onto a folder, so it ends here in failure.
        if (rename(folder.c_str(), aside.c_str()) != 0) {
            rmdir(aside.c_str());
            dropFresh();
            return false;
        }
    }
    // Target does not exist between the two renames; if this one fails, the old tree is renamed
    // back.
    if (rename(fresh.c_str(), folder.c_str()) != 0) {
        if (hadOld)
            rename(aside.c_str(), folder.c_str());
        dropFresh();
        return false;
    }
    if (hadOld)
        RemoveTree(aside);
    return true;
}

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool FileExists(const std::wstring& path)
{
    struct stat status;
    return lstat(WStringToUTF8String(path).c_str(), &status) == 0;
}

void Sleep(unsigned long milliseconds)
{
    usleep(static_cast<useconds_t>(milliseconds * 1000));
}

std::wstring StringToWString(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    // Going through unsigned char matters where char is signed: byte 0xE9 becomes 0x00E9 and not a
    // sign-extended value.
    for (char c : text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

std::string WStringToString(const std::wstring& text, bool* exact)
{
    if (exact != nullptr)
        *exact = true;
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (static_cast<uint32_t>(c) > 0xFF && exact != nullptr)
            *exact = false;
        // For example 0x20AC is cut to 0xAC, and exact tells the caller about the loss.
        out += static_cast<char>(static_cast<uint32_t>(c) & 0xFF);
    }
    return out;
}

std::wstring StringToUpper(const std::wstring& text)
{
    std::wstring out = text;
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

bool IsSafeRelativePath(const std::wstring& name)
{
    if (name.empty() || name[0] == L'/')
        return false;
    if (name.size() >= 2 && name[1] == L':')
        return false;
    for (wchar_t c : name) {
        // The cast turns a negative wchar_t into a large number, which the upper bound then
        // refuses.
        const uint32_t value = static_cast<uint32_t>(c);
        if (value < 0x20 || value == 0x7F || value == '\\' || value >= 0x110000)
            return false;
    }
    size_t start = 0;
    // Running while start equals the size lets a trailing slash be seen: "a/" yields a last, empty
    // part and is refused.
    while (start <= name.size()) {
        size_t end = name.find(L'/', start);
        if (end == std::wstring::npos)
            end = name.size();
        const std::wstring part = name.substr(start, end - start);
        if (part.empty() || part == L"." || part == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

bool IsInsideFolder(const std::wstring& path, const std::wstring& folder)
{
    std::wstring root = folder;
    while (root.size() > 1 && root.back() == L'/')
        root.pop_back();
    if (root.empty() || path.size() <= root.size() + 1)
        return false;
    // The slash check keeps out siblings that share the beginning: "/data/files2" has 's' where
    // "/data/file" needs a '/'. The size check above keeps this index in range.
    if (path.compare(0, root.size(), root) != 0 || path[root.size()] != L'/')
        return false;
    return IsSafeRelativePath(path.substr(root.size() + 1));
}

// vswprintf returns a negative value when the buffer is too small, without telling the size
// needed, so the text is tried in ever larger buffers. The arguments are copied for each try
// because formatting uses up a va_list.
std::wstring vformat(const wchar_t* format, va_list arguments)
{
    wchar_t local[160];
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vswprintf(local, 160, format, copy);
    va_end(copy);
    if (length >= 0)
        return std::wstring(local, static_cast<size_t>(length));

    std::vector<wchar_t> heap;
    size_t size = 160;
    // The sizes run from 320 to 1310720 characters. The limit is needed because a conversion error
    // is also negative and would never succeed; the result is then empty.
    for (int attempt = 0; attempt < 13; ++attempt) {
        size *= 2;
        heap.resize(size + 1);
        va_copy(copy, arguments);
        const int n = std::vswprintf(heap.data(), size, format, copy);
        va_end(copy);
        if (n >= 0)
            return std::wstring(heap.data(), static_cast<size_t>(n));
    }
    return std::wstring();
}

std::wstring StrFormat(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = vformat(format, arguments);
    va_end(arguments);
    return text;
}

} // namespace TandoCommon
